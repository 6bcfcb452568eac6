/*
 * Implements report columns as per-row arrays. TColumn keeps only texts in fData; TTypedColumn
 * adds fValues, a typed list kept the same length as fData, so each add, delete and clear changes
 * both. Integer, double and date-time columns differ in how a variant is converted (ToValue and
 * the cellvalues functions) and which text is stored beside the value. AddData throws on a value
 * that cannot be converted, while SetData, through StoreOrNull, makes the cell null instead.
 * Sorting uses CompareData; lookups use IndexOfData or the case-insensitive IndexOfString on the
 * texts.
 */
#include "columns.h"

#include "cellvalues.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Integer texts stored through SetData: Russian digit grouping, "1 234 567".
const QLocale& NumberLocale() {
    // Built once on first use and shared by every integer column's SetData.
    static const QLocale locale(QLocale::Russian);
    return locale;
}

template <typename T> QVariant NullOf() {
    // A QVariant holding no value, so isNull() is true while typeId() still names the column's
    // type.
    return QVariant(QMetaType::fromType<T>());
}

// Below for sorting. A NaN (the program writes none, but a text cell can read as one) comes after
// every number and equals another NaN, so that the order stays consistent.
template <typename Value> bool SortsBelow(Value value1, Value value2) {
    if constexpr (std::is_floating_point_v<Value>)
        if (std::isnan(value1) || std::isnan(value2))
            return !std::isnan(value1);
    return value1 < value2;
}

} // namespace

// ---- TColumn

TColumn::TColumn() : TColumn(ctString) {}

TColumn::TColumn(TColumnType type) : fColType(type) {}

TColumn::~TColumn() = default;

void TColumn::SetCount(int value) {
    // Negative counts and counts above kMaxListSize go to RaiseArraySizeError before any row
    // changes.
    if (value < 0 || value > kMaxListSize)
        RaiseArraySizeError();
    int count = GetCount();
    if (value == count)
        return;
    if (value == 0) {
        ClearData();
    } else if (value < count) {
        // Rows are removed from the end one at a time through the virtual DeleteData, so typed
        // columns drop each value and its text together.
        while (count > value)
            DeleteData(--count);
    } else {
        // Reserving once means padding from 10 to 10000 rows does not reallocate the text array
        // again and again. Each AddNull is virtual, so typed columns grow fValues as well.
        fData.reserve(static_cast<std::size_t>(value));
        while (count < value) {
            AddNull();
            ++count;
        }
    }
}

int TColumn::GetCount() const {
    return static_cast<int>(fData.size());
}

int TColumn::AddNull() {
    fData.emplace_back();
    return GetCount() - 1;
}

void TColumn::SetNull(int index) {
    CheckIndex(index);
    // A plain column has no value part, so an empty text alone makes the cell null.
    fData[static_cast<std::size_t>(index)] = QString();
}

bool TColumn::IsNull(int index) const {
    return GetString(index).isEmpty();
}

int TColumn::AddData(const QVariant& value) {
    fData.push_back(ValueToText(value));
    return GetCount() - 1;
}

void TColumn::DeleteData(int index) {
    CheckIndex(index);
    fData.erase(fData.begin() + index);
}

QVariant TColumn::GetData(int index) const {
    const QString& text = GetString(index);
    // An empty text reads back as a null QString variant rather than an empty one, in line with
    // IsNull.
    return text.isEmpty() ? NullOf<QString>() : QVariant(text);
}

void TColumn::SetData(int index, const QVariant& value) {
    // The variant's text form is stored: a double 1.5 is kept as "1,5", and a null variant as the
    // empty text.
    SetString(index, ValueToText(value));
}

void TColumn::ClearData() {
    fData.clear();
}

int TColumn::CompareData(int index1, int index2) const {
    // Code units, no locale: "B" before "a", "Ё" (1025) before "А" (1040).
    return QString::compare(GetString(index1), GetString(index2), Qt::CaseSensitive);
}

int TColumn::IndexOfData(const QVariant& data) const {
    // The variant is matched through the same text form SetData stores, then searched for
    // regardless of letter case.
    return data.isValid() ? IndexOfString(ValueToText(data)) : -1;
}

void TColumn::SetString(int index, const QString& value) {
    CheckIndex(index);
    fData[static_cast<std::size_t>(index)] = value;
}

int TColumn::IndexOfString(const QString& data) const {
    const auto found = std::find_if(fData.begin(), fData.end(), [&data](const QString& text) {
        // Letter case is ignored here, unlike in CompareData, so "abc" finds a row holding "ABC".
        return text.compare(data, Qt::CaseInsensitive) == 0;
    });
    return found == fData.end() ? -1 : static_cast<int>(found - fData.begin());
}

// ---- TTypedColumn

template <typename List> int TTypedColumn<List>::GetCount() const {
    return fValues.Count();
}

template <typename List> int TTypedColumn<List>::AddValue(Value value, QString text) {
    const int index = fValues.Add(value);
    try {
        // The value is appended first. If appending its text throws, the value is removed again so
        // both arrays keep the same length.
        fData.push_back(std::move(text));
    } catch (...) {
        fValues.Delete(index);
        throw;
    }
    return index;
}

template <typename List> int TTypedColumn<List>::AddNull() {
    return AddValue(Value{}, QString());
}

template <typename List> void TTypedColumn<List>::SetNull(int index) {
    fValues.Put(index, Value{});
    fData[static_cast<std::size_t>(index)] = QString();
}

template <typename List> bool TTypedColumn<List>::IsNull(int index) const {
    // Both parts must be empty. An integer cell holding 0 with the text "0" is not null, but a
    // TOnlyIntegerColumn cell holding 0 is.
    return fValues.Get(index) == Value{} && fData[static_cast<std::size_t>(index)].isEmpty();
}

template <typename List> void TTypedColumn<List>::DeleteData(int index) {
    fValues.Delete(index);
    fData.erase(fData.begin() + index);
}

template <typename List> void TTypedColumn<List>::ClearData() {
    fValues.Clear();
    fData.clear();
}

template <typename List> int TTypedColumn<List>::CompareData(int index1, int index2) const {
    const Value value1 = fValues.Get(index1);
    const Value value2 = fValues.Get(index2);
    // Testing both directions separates differing values from equal ones. Two NaN values fail both
    // tests and fall through to the text check.
    if (SortsBelow(value1, value2) || SortsBelow(value2, value1)) {
        if constexpr (std::is_integral_v<Value>) {
            // The difference, kept within int so that extreme values keep their sign.
            const qint64 difference = static_cast<qint64>(value1) - value2;
            return static_cast<int>(std::clamp<qint64>(difference, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
        } else {
            return SortsBelow(value1, value2) ? -1 : 1;
        }
    }
    const bool empty1 = fData[static_cast<std::size_t>(index1)].isEmpty();
    const bool empty2 = fData[static_cast<std::size_t>(index2)].isEmpty();
    // With equal values, the cell with the empty text sorts first, so a null 0 comes before a
    // stored "0".
    if (empty1 == empty2)
        return 0;
    return empty1 ? -1 : 1;
}

template <typename List> int TTypedColumn<List>::IndexOfData(const QVariant& data) const {
    if (!data.isValid())
        return -1;
    if (data.isNull()) {
        // A null variant is matched by IsNull rather than by value, because a value of 0 alone
        // does not make a typed cell null.
        for (int i = 0; i < fValues.Count(); ++i)
            if (IsNull(i))
                return i;
        return -1;
    }
    // ToValue may throw EConvertError, so a variant that cannot become the column's type raises an
    // error instead of returning -1.
    return fValues.IndexOf(ToValue(data));
}

template <typename List>
template <typename TextOf>
void TTypedColumn<List>::StoreOrNull(int index, const QVariant& value, TextOf textOf) {
    // The index is checked outside the try, so a bad index still raises ERangeError; only
    // conversion failures are caught.
    CheckIndex(index);
    try {
        if (IsNullValue(value)) {
            SetNull(index);
            return;
        }
        const Value converted = ToValue(value);
        fValues.Put(index, converted);
        // textOf receives both the converted value and the variant as passed. Integer columns
        // format the number, and double columns keep the passed variant's own text.
        fData[static_cast<std::size_t>(index)] = textOf(converted, value);
    } catch (const EConvertError&) {
        // ToValue fails before anything is written, so the cell is simply made null.
        SetNull(index);
    }
}

// Explicit instantiations for both lists; the header's extern declarations keep other files from
// compiling these members again.
template class TTypedColumn<TIntegerList>;
template class TTypedColumn<TDoubleList>;

// ---- TIntegerColumn

TIntegerColumn::TIntegerColumn() : TTypedColumn(ctInteger) {}

int TIntegerColumn::AddData(const QVariant& value) {
    if (IsNullValue(value))
        return AddNull();
    const qint32 number = ValueToInteger(value);
    return AddValue(number, QString::number(number));
}

QVariant TIntegerColumn::GetData(int index) const {
    return IsNull(index) ? NullOf<qint32>() : QVariant(fValues.Get(index));
}

void TIntegerColumn::SetData(int index, const QVariant& value) {
    StoreOrNull(index, value, [](qint32 number, const QVariant&) { return NumberLocale().toString(number); });
}

qint32 TIntegerColumn::ToValue(const QVariant& value) const {
    return ValueToInteger(value);
}

// ---- TOnlyIntegerColumn

int TOnlyIntegerColumn::AddData(const QVariant& value) {
    // A null variant converts to 0 with an empty text, which appends a null cell. A value that
    // cannot be an integer throws before AddValue, so nothing is appended.
    return AddValue(ValueToInteger(value), QString());
}

void TOnlyIntegerColumn::SetData(int index, const QVariant& value) {
    // Only the value changes. The text stays empty, so writing 0 makes the cell null again.
    SetInteger(index, ValueToInteger(value));
}

// ---- TDoubleColumn

TDoubleColumn::TDoubleColumn() : TDoubleColumn(ctDouble) {}

TDoubleColumn::TDoubleColumn(TColumnType type) : TTypedColumn(type) {}

int TDoubleColumn::AddData(const QVariant& value) {
    if (IsNullValue(value))
        return AddNull();
    // The text comes from the variant as passed. A QDate stores its date-time double with a
    // "dd.MM.yyyy" text, while an integer 2 stores "2".
    return AddValue(ValueToDouble(value), ValueToText(value));
}

QVariant TDoubleColumn::GetData(int index) const {
    return IsNull(index) ? NullOf<double>() : QVariant(fValues.Get(index));
}

void TDoubleColumn::SetData(int index, const QVariant& value) {
    StoreOrNull(index, value, [](double, const QVariant& passed) { return ValueToText(passed); });
}

double TDoubleColumn::ToValue(const QVariant& value) const {
    return ValueToDouble(value);
}

// ---- TDateTimeColumn

TDateTimeColumn::TDateTimeColumn() : TDoubleColumn(ctDateTime) {}

QVariant TDateTimeColumn::GetData(int index) const {
    return IsNull(index) ? NullOf<QDateTime>() : QVariant(GetDateTime(index));
}

QDateTime TDateTimeColumn::GetDateTime(int index) const {
    // The double is converted on each read; a value outside DoubleToDateTime's range gives an
    // invalid QDateTime.
    return DoubleToDateTime(fValues.Get(index));
}

void TDateTimeColumn::SetDateTime(int index, const QDateTime& value) {
    // Only the value is written and the cell's text is left as it was. An invalid QDateTime stores
    // 0.
    fValues.Put(index, DateTimeToDouble(value));
}
