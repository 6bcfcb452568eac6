/*
 * Runs a query and copies its result set into a new table. Each column's kind is chosen once from
 * the field's SQL type and scale. Every row is then converted cell by cell into a reused buffer
 * and appended. The statement is closed after the last row.
 */
#include "querytotable.h"

#include "fbstatement.h"
#include "fbvalues.h"
#include "win1251.h"

#include <QVariant>

#include <vector>

namespace {

enum TCellKind { ckText, ckInteger, ckDouble, ckDateTime, ckDate, ckTime, ckEmpty };

// Integers with a scale are fixed-point numbers: an integer column would drop their fraction.
TCellKind KindOf(const TFbField& field) {
    switch (field.SqlType()) {
    case FbSqlType::Varying:
    case FbSqlType::Text:
        return ckText;
    case FbSqlType::Double:
    case FbSqlType::Float:
        return ckDouble;
    case FbSqlType::Long:
    case FbSqlType::Short:
        // A negative scale makes the stored integer a fixed-point value. For example, scale -2
        // would show 1234 as 12.34, so such columns become doubles.
        return field.Scale() < 0 ? ckDouble : ckInteger;
    case FbSqlType::Timestamp:
        return ckDateTime;
    case FbSqlType::Date:
        return ckDate;
    case FbSqlType::Time:
        return ckTime;
    default:
        // Other types get a plain column whose cells are always null.
        return ckEmpty;
    }
}

std::unique_ptr<TColumn> ColumnOf(TCellKind kind) {
    switch (kind) {
    case ckInteger:
        return std::make_unique<TIntegerColumn>();
    case ckDouble:
        return std::make_unique<TDoubleColumn>();
    case ckDateTime:
    case ckDate:
    case ckTime:
        return std::make_unique<TDateTimeColumn>();
    default:
        return std::make_unique<TColumn>();
    }
}

QString RightTrimmed(std::string_view text) {
    // Trailing blanks are removed before the Windows-1251 decode.
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return Win1251::Decode(text);
}

QVariant CellOf(const TFbField& field, TCellKind kind) {
    // A NULL field gives an empty QVariant whatever the column kind.
    if (field.IsNull())
        return {};
    switch (kind) {
    case ckText:
        return RightTrimmed(field.AsRawText());
    case ckInteger:
        return field.AsInteger();
    case ckDouble:
        return field.AsDouble();
    case ckDateTime:
        return field.AsDateTime();
    case ckDate:
        return field.AsDate();
    case ckTime:
        // A time alone is attached to the fixed date built here, so it fits a date-time column.
        return QDateTime(QDate(1899, 12, 30), field.AsTimestamp().ToTime()); // a time of day alone
    case ckEmpty:
        break;
    }
    return {};
}

} // namespace

std::unique_ptr<TPhisicalTable> QueryToTable(TFbStatement& statement, const QString& sql) {
    statement.SetSQL(sql);
    statement.ExecQuery();
    auto table = std::make_unique<TPhisicalTable>();
    const int count = statement.FieldCount();
    std::vector<TCellKind> kinds;
    kinds.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Kinds are taken from the field descriptions before the first row and reused for every
        // row.
        const TFbField field = statement.Field(i);
        kinds.push_back(KindOf(field));
        table->AddColumn(ColumnOf(kinds.back()))->Name = field.Name();
    }
    // Every cell of the buffer is overwritten on each row, so no value carries over from the
    // previous row.
    std::vector<QVariant> row(static_cast<std::size_t>(count)); // reused for every row
    for (; !statement.Eof(); statement.Next()) {
        for (int i = 0; i < count; ++i)
            row[static_cast<std::size_t>(i)] = CellOf(statement.Field(i), kinds[static_cast<std::size_t>(i)]);
        table->AddRow(row);
    }
    // The statement is closed only after every row has been read.
    statement.Close();
    return table;
}
