#pragma once

#include "typedlists.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

class TCustomPhisicalTable;

enum TColumnType { ctString, ctInteger, ctDouble, ctDateTime };

// One column of a report table: a text per row. Typed columns keep a value per row beside the
// text, which is what the grid, the prints and the exports show. Cells live in contiguous per-column
// arrays; a cell costs no heap block of its own beyond its text.
//
// A cell is null when its text is empty and, in typed columns, its value is 0. A null cell reads
// back from GetData as a null variant of the column's type (QVariant::isNull()).
class TColumn {
public:
    TColumn();
    virtual ~TColumn();
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    int Count() const { return GetCount(); }
    // Pads with null cells or deletes rows from the end.
    void SetCount(int value);
    TColumnType ColType() const { return fColType; }
    // Position in the owning table, -1 for a column no table owns.
    int Index() const { return fIndex; }
    TCustomPhisicalTable* Table() const { return fTable; }
    bool Visible() const { return fVisible; }
    void SetVisible(bool value) { fVisible = value; }

    virtual int GetCount() const;
    // Appends a null cell and returns its row.
    virtual int AddNull();
    virtual void SetNull(int index);
    virtual bool IsNull(int index) const;
    // Appends a cell; a null value appends a null cell. Returns the new row.
    virtual int AddData(const QVariant& value);
    virtual void DeleteData(int index);
    virtual QVariant GetData(int index) const;
    virtual void SetData(int index, const QVariant& value);
    virtual void ClearData();
    // Negative, zero or positive as physical row index1 sorts before, with or after index2.
    virtual int CompareData(int index1, int index2) const;
    // First row holding Data, -1 when none; an unassigned (invalid) variant finds nothing.
    virtual int IndexOfData(const QVariant& data) const;

    // The text of a cell, whatever the column's type.
    const QString& GetString(int index) const {
        CheckIndex(index);
        return fData[static_cast<std::size_t>(index)];
    }
    void SetString(int index, const QString& value);
    // First row whose text equals Data regardless of letter case, -1 when none.
    int IndexOfString(const QString& data) const;

    // The caption shown in headers, exports and prints.
    QString Name;

protected:
    explicit TColumn(TColumnType type);
    void CheckIndex(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= fData.size())
            throw ERangeError::InvalidIndex();
    }
    // The texts, one per row.
    std::vector<QString> fData;

private:
    friend class TCustomPhisicalTable;

    TColumnType fColType;
    TCustomPhisicalTable* fTable = nullptr;
    int fIndex = -1;
    bool fVisible = true;
};

// What the integer and the double columns share: a typed value per row beside the text.
template <typename List> class TTypedColumn : public TColumn {
public:
    using Value = typename List::value_type;

    int GetCount() const override;
    int AddNull() override;
    void SetNull(int index) override;
    bool IsNull(int index) const override;
    void DeleteData(int index) override;
    void ClearData() override;
    // Values in order; equal values with exactly one empty text put the empty one first.
    int CompareData(int index1, int index2) const override;
    // Unassigned finds nothing, null finds the first null cell, any other value is converted to
    // the column's type and found exactly.
    int IndexOfData(const QVariant& data) const override;

protected:
    explicit TTypedColumn(TColumnType type) : TColumn(type) {}
    // Appends a value with its text; on failure nothing is appended.
    int AddValue(Value value, QString text);
    // Stores the converted value with the text textOf(value, passed variant). A null value, or one
    // the conversion refuses, makes the cell null instead of failing; a bad index still fails.
    template <typename TextOf> void StoreOrNull(int index, const QVariant& value, TextOf textOf);
    // The conversion of a variant to the column's value type.
    virtual Value ToValue(const QVariant& value) const = 0;

    List fValues;
};

extern template class TTypedColumn<TIntegerList>;
extern template class TTypedColumn<TDoubleList>;

class TIntegerColumn : public TTypedColumn<TIntegerList> {
public:
    TIntegerColumn();

    // The value with its decimal text ("1234").
    int AddData(const QVariant& value) override;
    QVariant GetData(int index) const override;
    // The value with its text in the Russian number format ("1 234"). A value that cannot be an
    // integer makes the cell null instead of failing.
    void SetData(int index, const QVariant& value) override;

    // The typed value only; the text stays as it is.
    qint32 GetInteger(int index) const { return fValues.Get(index); }
    void SetInteger(int index, qint32 value) { fValues.Put(index, value); }
    int IndexOfInteger(qint32 data) const { return fValues.IndexOf(data); }

protected:
    qint32 ToValue(const QVariant& value) const override;
};

// An integer column whose texts stay empty: row colours, indexes and other hidden numbers.
// A cell holding 0 is therefore null.
class TOnlyIntegerColumn : public TIntegerColumn {
public:
    // A value that cannot be an integer fails and appends nothing.
    int AddData(const QVariant& value) override;
    // A value that cannot be an integer fails and leaves the cell as it was.
    void SetData(int index, const QVariant& value) override;
};

class TDoubleColumn : public TTypedColumn<TDoubleList> {
public:
    TDoubleColumn();

    // The value, with the text form of the value passed in (a date shows as a date).
    int AddData(const QVariant& value) override;
    QVariant GetData(int index) const override;
    // As AddData; a value that cannot be a number makes the cell null instead of failing.
    void SetData(int index, const QVariant& value) override;

    double GetDouble(int index) const { return fValues.Get(index); }
    void SetDouble(int index, double value) { fValues.Put(index, value); }
    int IndexOfDouble(double data) const { return fValues.IndexOf(data); }

protected:
    explicit TDoubleColumn(TColumnType type);
    double ToValue(const QVariant& value) const override;
};

// Date-times stored as date-time doubles (days since 30.12.1899, time as the fraction).
class TDateTimeColumn : public TDoubleColumn {
public:
    TDateTimeColumn();

    // A QDateTime, or a null variant for a null cell.
    QVariant GetData(int index) const override;

    QDateTime GetDateTime(int index) const;
    void SetDateTime(int index, const QDateTime& value);
};
