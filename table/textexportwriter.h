#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// A delimited text file: one line per row, the texts of a row separated by the column delimiter
// (Divider), rows separated by the row delimiter (SuperDivider). Rows come from DoNeedData, which
// derived writers override, or from the OnNeedData callback. Texts are written in Windows-1251,
// one byte per character ('?' for what the code page cannot hold), without quoting: a delimiter
// inside a text is written as it is.
class TTextwithDividers {
public:
    // Fills the current row (SetColumnData) and clears isLast when more rows follow.
    using TOnNeedData = std::function<void(TTextwithDividers& sender, int param, bool& isLast)>;

    TTextwithDividers();
    virtual ~TTextwithDividers();
    TTextwithDividers(const TTextwithDividers&) = delete;
    TTextwithDividers& operator=(const TTextwithDividers&) = delete;

    // The file of the last SaveToFile.
    const QString& FileName() const { return fFileName; }
    const QString& Divider() const { return fDivider; }
    void SetDivider(const QString& value) { fDivider = value; }
    const QString& SuperDivider() const { return fSuperDivider; }
    void SetSuperDivider(const QString& value) { fSuperDivider = value; }
    // The column delimiter after the last column of every row.
    bool StopWithDivider() const { return fStopWithDivider; }
    void SetStopWithDivider(bool value) { fStopWithDivider = value; }
    // The column delimiter before the first column of every row.
    bool StartwithDivider() const { return fStartwithDivider; }
    void SetStartwithDivider(bool value) { fStartwithDivider = value; }
    // The row delimiter after the last row too.
    bool StopWithSuperDivider() const { return fStopWithSuperDivider; }
    void SetStopWithSuperDivider(bool value) { fStopWithSuperDivider = value; }
    const TOnNeedData& OnNeedData() const { return fOnNeedData; }
    void SetOnNeedData(TOnNeedData value) { fOnNeedData = std::move(value); }
    // The row being written, from 0; -1 before the first SaveToFile.
    int Row() const { return fRow; }
    int Param() const { return fParam; }
    void SetParam(int value) { fParam = value; }

    int ColumnCount() const { return static_cast<int>(fColumnsData.size()); }
    // The row gets that many empty texts.
    void SetColumnCount(int value);
    // A text of the current row; outside the row: empty on read, ignored on write.
    const QString& GetColumnData(int index) const;
    void SetColumnData(int index, const QString& value);

    // Writes every row to the file, which is created or replaced whole; on any error the folder
    // keeps what it had and the error passes on.
    void SaveToFile(const QString& fileName);
    // The same bytes in memory.
    QByteArray SaveToBytes();

protected:
    // Sets isLast and runs OnNeedData when there is one.
    virtual void DoNeedData(bool& isLast);
    // Texts of the current row, for derived writers.
    std::vector<QString>& RowData() { return fColumnsData; }

private:
    // Appends the rows to out, handing every full block to flush (which empties out).
    template <typename Flush> void WriteRows(QByteArray& out, Flush flush);

    std::vector<QString> fColumnsData;
    QString fFileName;
    QString fDivider = QStringLiteral(",");
    QString fSuperDivider = QStringLiteral("\r\n");
    bool fStopWithDivider = false;
    bool fStartwithDivider = false;
    bool fStopWithSuperDivider = true;
    int fRow = -1;
    int fParam = 0;
    TOnNeedData fOnNeedData;
};
