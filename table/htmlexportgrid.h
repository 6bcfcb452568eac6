#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// An HTML page holding one table: optional text lines before it (the preface) and after it (the
// PS), a caption, and rows asked for one by one. The page is rendered in memory, in Windows-1251
// (the charset the META element declares by default), one element per line, lines ending in CR LF.
// Texts (title, text lines, cells, font faces) are escaped, so names holding "&", "<" or quotes show
// as they are.

enum THTMLAlign { HA_LEFT, HA_RIGHT, HA_TOP, HA_BOTTOM, HA_CENTER, HA_DEFAULT };
// The heading level around a text block; HN_NO_HEADER writes none.
enum THTMLHeaderNumber { HN_NO_HEADER, HN_1, HN_2, HN_3, HN_4, HN_5, HN_6 };

// Integer attribute not set.
inline constexpr int kHTMLNotSet = 0xFFFFF;
// A border that writes nothing on the table and "BORDER=0" on a cell.
inline constexpr int kHTMLNoBorder = 0xFFFFE;
// Colour not set, which is also white: white cannot be written.
inline constexpr quint32 kHTMLNoColor = 0xFFFFFF;

// Colours are 0x00BBGGRR values (red in the low byte).
struct THTMLFontProps {
    QString FACE;
    quint32 COLOR = kHTMLNoColor;
    QString SIZE;
};

struct THTMLCaptionProps {
    THTMLAlign Align = HA_DEFAULT;
    THTMLAlign Valign = HA_DEFAULT;
    THTMLHeaderNumber HNumber = HN_NO_HEADER;
    THTMLFontProps FontProps;
};

struct THTMLGridProps {
    THTMLAlign Align = HA_DEFAULT;
    quint32 Bgcolor = kHTMLNoColor;
    int Border = kHTMLNotSet;
    quint32 Bordercolor = kHTMLNoColor;
    int Cellpadding = kHTMLNotSet;
    int Cellspacing = kHTMLNotSet;
    int Height = kHTMLNotSet;
    THTMLAlign Valign = HA_DEFAULT;
    int Width = kHTMLNotSet;
    THTMLFontProps FontProps;
};

struct THTMLRowProps {
    THTMLAlign Align = HA_DEFAULT;
    quint32 Bgcolor = kHTMLNoColor;
    quint32 Bordercolor = kHTMLNoColor;
    THTMLAlign VAlign = HA_DEFAULT;
    THTMLFontProps FontProps;
};

struct THTMLCellProps {
    THTMLAlign Align = HA_DEFAULT;
    quint32 Bgcolor = kHTMLNoColor;
    int Border = kHTMLNotSet;
    quint32 Bordercolor = kHTMLNoColor;
    int Colspan = kHTMLNotSet;
    bool Nowrap = false;
    int Rowspan = kHTMLNotSet;
    THTMLAlign Valign = HA_DEFAULT;
    int Width = kHTMLNotSet;
    THTMLFontProps FontProps;
};

// Per-column overrides of the cell props: every field set here replaces the cell's.
class THTMLColProps {
public:
    THTMLCellProps ColProps;
};

class THTMLGrid {
public:
    // Fills the current row (SetValue) and its props; clears isLast when more rows follow.
    using TNeedStringData =
        std::function<void(THTMLGrid& sender, int param, bool& isLast, THTMLRowProps& rowProps)>;
    // Adjusts the props of one cell of the current row.
    using TNeedCellProps = std::function<void(THTMLGrid& sender, int colNumber, THTMLCellProps& cellProps)>;

    THTMLGrid();
    virtual ~THTMLGrid();
    THTMLGrid(const THTMLGrid&) = delete;
    THTMLGrid& operator=(const THTMLGrid&) = delete;

    int Param() const { return fParam; }
    void SetParam(int value) { fParam = value; }
    // Only declared in the META element; the bytes are always Windows-1251.
    const QString& Charset() const { return fCharset; }
    void SetCharset(const QString& value) { fCharset = value; }
    // Whether the page is a whole document (HTML, HEAD, BODY) or the table block alone.
    bool IsNewDoc() const { return fIsNewDoc; }
    void SetIsNewDoc(bool value) { fIsNewDoc = value; }
    const QString& Title() const { return fTitle; }
    void SetTitle(const QString& value) { fTitle = value; }
    const QStringList& Preface() const { return fPreface; }
    void SetPreface(const QStringList& lines) { fPreface = lines; }
    const QStringList& Caption() const { return fCaption; }
    void SetCaption(const QStringList& lines) { fCaption = lines; }
    const QStringList& PS() const { return fPS; }
    void SetPS(const QStringList& lines) { fPS = lines; }

    THTMLGridProps& GridProps() { return fGridProps; }
    THTMLCaptionProps& CaptionProps() { return fCaptionProps; }
    THTMLCaptionProps& PrefaceProps() { return fPrefaceProps; }
    THTMLCaptionProps& PSProps() { return fPSProps; }

    int ColCount() const { return static_cast<int>(fColProps.size()); }
    // Column props grow with defaults or shrink to value; the row texts become empty.
    void SetColCount(int value);
    // The attributes of the TABLE element.
    QString GridParamString() const;
    // The row being written, 0 = the first.
    int RowNumber() const { return fCurRowNumber; }
    const TNeedStringData& OnNeedData() const { return fOnNeedData; }
    void SetOnNeedData(TNeedStringData value) { fOnNeedData = std::move(value); }
    const TNeedCellProps& OnNeedCellProps() const { return fOnNeedCellProps; }
    void SetOnNeedCellProps(TNeedCellProps value) { fOnNeedCellProps = std::move(value); }

    // A text of the current row; outside the row: empty on read, ignored on write.
    const QString& GetValue(int index) const;
    void SetValue(int index, const QString& value);
    // nullptr outside the columns.
    THTMLColProps* GetColProps(int index) const;

    // Renders the page and writes it to the file, created or replaced whole: on any error the
    // folder keeps what it had. An empty file name does nothing.
    void SaveToFile(const QString& fileName);
    // Renders the page and puts it into stream in place of what it held; nullptr does nothing.
    void SaveToStream(QByteArray* stream);

protected:
    // Sets isLast and runs OnNeedData when there is one.
    virtual void DoNeedData(bool& isLast);
    // Texts of the current row, for derived grids.
    std::vector<QString>& RowData() { return fRowData; }

private:
    void Render();

    QByteArray fData;
    QStringList fCaption;
    QStringList fPreface;
    QStringList fPS;
    std::vector<QString> fRowData;
    std::vector<std::unique_ptr<THTMLColProps>> fColProps;
    THTMLRowProps fCurRowProps;
    THTMLCellProps fCurCellProps;
    bool fIsNewDoc = true;
    TNeedCellProps fOnNeedCellProps;
    TNeedStringData fOnNeedData;
    int fCurRowNumber = 0;
    int fParam = 0;
    QString fTitle;
    QString fCharset = QStringLiteral("Windows-1251");
    THTMLCaptionProps fCaptionProps;
    THTMLCaptionProps fPrefaceProps;
    THTMLCaptionProps fPSProps;
    THTMLGridProps fGridProps;
};
