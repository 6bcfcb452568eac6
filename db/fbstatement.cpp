/*
 * Prepares and runs one SQL statement on an attachment inside a transaction, binds its named
 * parameters and reads the columns of the current row. Prepare turns named parameters into
 * positions, prepares the text encoded as WIN1251 and records each output column's type, scale and
 * offsets in the row buffer. The TFbParam setters only store values; ExecQuery builds an input
 * message in the bound values' own types, then opens a cursor for a select and fetches the first
 * row, or executes the statement, which leaves at most one row. TFbField reads and converts a
 * column of that row. Generation counters of the attachment and of the transaction decide whether
 * a handle may still be freed or closed, or may only be released.
 */
#include "fbstatement.h"

#include "fbapi.h"
#include "fbdatabase.h"
#include "fbshutdown.h"
#include "fbtransaction.h"
#include "sqlparams.h"
#include "win1251.h"

#include <ibase.h>

#include <cmath>
#include <cstring>

using namespace Firebird;

namespace {

// The character set id given to text parameters, so that the server reads their bytes as WIN1251.
constexpr unsigned kCharsetWin1251 = 52;

// Turns a column scale into a factor: scale -2 gives 0.01, so a stored 12345 reads as 123.45.
double PowerOfTen(int scale) { return std::pow(10.0, scale); }

// Room for a text parameter: grows in powers of two so that the input format rarely changes.
unsigned TextCapacity(qsizetype length) {
    // Starts at 32 and doubles until the text fits: 0 or 32 bytes give 32, 40 bytes give 64, 70
    // bytes give 128.
    unsigned capacity = 32;
    while (capacity < length)
        capacity *= 2;
    return capacity;
}

// Copies the bytes out, so a value is read correctly even at an offset that is not aligned for T.
template <typename T> T Load(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Always throws, with code 0, naming the column and the type asked for.
[[noreturn]] void ConversionError(const QString& column, const QString& target) {
    throw EFbError(0, QStringLiteral("Значение столбца %1 нельзя преобразовать в %2").arg(column, target));
}

} // namespace

// The client library objects of the statement, kept out of the header.
struct TFbStatement::TPrivate {
    IStatement* Statement = nullptr;
    IResultSet* Cursor = nullptr;
    IMessageMetadata* OutMeta = nullptr;
    IMessageMetadata* InMeta = nullptr; // the format our bound values are sent in
    // Two entries per parameter: the index of the bound value's type and, for text only, its
    // capacity (0 otherwise).
    std::vector<int> InSignature;       // types and text capacities InMeta was built for
    std::vector<int> Signature;         // the same for the values bound now
    // Held in 8-byte words, so the message buffer is aligned for any field it holds.
    std::vector<std::uint64_t> InBuffer;
    // The type the server reports at prepare; ExecQuery uses it to choose between opening a cursor
    // and executing.
    unsigned StatementType = 0;
    unsigned AttachmentGeneration = 0; // of the attachment the statement was prepared on
    unsigned CursorGeneration = 0;     // of the transaction the cursor was opened in
    // Lets Next and Close tell whether the transaction the cursor was opened in has ended since.
    TFbTransaction* CursorTransaction = nullptr;

    // Clearing the signature as well means the next BuildInputMessage cannot find a fit and builds
    // a new format.
    void ReleaseInput() {
        if (InMeta)
            InMeta->release();
        InMeta = nullptr;
        InSignature.clear();
    }
};

// ---- TFbStatement ---------------------------------------------------------------------------

TFbStatement::TFbStatement(TFbDatabase& database, TFbTransaction* transaction)
    : fDatabase(database), fTransaction(transaction), d(std::make_unique<TPrivate>()) {}

// Any exception from releasing the statement is swallowed, so none escapes the destructor.
TFbStatement::~TFbStatement() {
    try {
        Unprepare();
    } catch (...) {
    }
}

bool TFbStatement::Prepared() const { return d->Statement != nullptr; }

// True while a cursor is open or while the single row of an executed statement is still current.
bool TFbStatement::Open() const { return d->Cursor != nullptr || fSingletonRow; }

// The cursor belongs to the old transaction, so it is closed; the prepared statement is kept for
// the new one.
void TFbStatement::SetTransaction(TFbTransaction* transaction) {
    Close();
    fTransaction = transaction;
}

// Dropping the prepared statement also drops the columns, parameter names and bound values; the
// next use prepares the new text.
void TFbStatement::SetSQL(const QString& sql) {
    Unprepare();
    fSql = sql;
}

void TFbStatement::CheckTransaction() const {
    if (!fTransaction || !fTransaction->InTransaction())
        throw EFbError(0, QStringLiteral("Транзакция не активна"));
}

// Does nothing once prepared. An active transaction is required because the statement is prepared
// with the transaction's handle.
void TFbStatement::Prepare() {
    if (Prepared())
        return;
    CheckTransaction();
    const TParsedSql parsed = ParseNamedParams(fSql);
    const QByteArray text = Win1251::Encode(parsed.Text);
    FbApi::TStatus status;
    IStatement* statement =
        fDatabase.Attachment()->prepare(&status, fTransaction->Handle(), text.size(), text.constData(),
                                        FbApi::kDialect, IStatement::PREPARE_PREFETCH_METADATA);
    status.Check();
    // Stored before the remaining steps, so that if one of them throws, Unprepare still frees the
    // statement.
    d->Statement = statement;
    // Recorded so that Unprepare can tell whether this attachment is still the one the statement
    // was made on.
    d->AttachmentGeneration = fDatabase.Generation();
    d->StatementType = statement->getType(&status);
    IMessageMetadata* out = statement->getOutputMetadata(&status);
    status.Check();
    d->OutMeta = out;
    const unsigned count = out->getCount(&status);
    fColumns.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        TColumn& column = fColumns[i];
        column.Name = Win1251::Decode(out->getAlias(&status, i));
        column.Type = static_cast<int>(out->getType(&status, i));
        column.SubType = out->getSubType(&status, i);
        column.Scale = out->getScale(&status, i);
        column.Length = out->getLength(&status, i);
        column.Offset = out->getOffset(&status, i);
        column.NullOffset = out->getNullOffset(&status, i);
    }
    // One element per 8 bytes of the output message, rounded up: a 21-byte message takes 3.
    fRow.assign((out->getMessageLength(&status) + 7) / 8, 0);
    status.Check();
    fParamNames = parsed.Names;
    // Every parameter starts as NULL after a prepare, so values bound before it are not carried
    // over.
    fParamValues.assign(fParamNames.size(), std::monostate{});
}

// The cursor is closed first, then the input and output formats are released, then the statement
// itself.
void TFbStatement::Unprepare() {
    Close();
    d->ReleaseInput();
    if (d->OutMeta)
        d->OutMeta->release();
    d->OutMeta = nullptr;
    if (d->Statement) {
        // A statement of an attachment that is gone can only be released.
        FbApi::TStatus status;
        // Freed on the server only while the same attachment is connected; otherwise the object is
        // only released.
        if (fDatabase.Connected() && d->AttachmentGeneration == fDatabase.Generation())
            d->Statement->free(&status);
        else
            d->Statement->release();
        // If free failed, the object is released instead, so that it does not stay held.
        if (status.Failed())
            d->Statement->release();
    }
    d->Statement = nullptr;
    fColumns.clear();
    fParamNames.clear();
    fParamValues.clear();
}

// Prepares first, so that the count comes from the parsed SQL text.
int TFbStatement::ParamCount() {
    Prepare();
    return static_cast<int>(fParamNames.size());
}

// Positions start at 0.
TFbParam TFbStatement::Param(int position) {
    Prepare();
    if (position < 0 || position >= ParamCount())
        throw EFbError(0, QStringLiteral("Недопустимый номер параметра: %1").arg(position));
    return TFbParam(*this, {position});
}

// The name is compared in upper case. A name used more than once in the SQL yields all its
// positions, so one setter binds every occurrence.
TFbParam TFbStatement::ParamByName(const QString& name) {
    Prepare();
    const QString key = name.toUpper();
    std::vector<int> positions;
    for (int i = 0; i < ParamCount(); ++i)
        if (fParamNames[i] == key)
            positions.push_back(i);
    if (positions.empty())
        throw EFbError(0, QStringLiteral("Параметр %1 не найден").arg(name));
    return TFbParam(*this, std::move(positions));
}

// Before a prepare it parses the SQL text itself, so it can be asked without an active
// transaction.
bool TFbStatement::HasParam(const QString& name) const {
    return fParamNames.contains(name.toUpper()) ||
           (!Prepared() && ParseNamedParams(fSql).Names.contains(name.toUpper()));
}

// The positions come from Param or ParamByName, which have already checked them.
void TFbStatement::Bind(const std::vector<int>& positions, TValue value) {
    for (int position : positions)
        fParamValues[position] = value;
}

// Reuses the last input format while it still fits. Example: a 40-byte text is sent with capacity
// 64; a later 50-byte text also needs 64 and fits, while a 70-byte text needs 128 and forces a new
// format. A change in any value's type forces one too.
void TFbStatement::BuildInputMessage() {
    FbApi::TStatus status;
    const unsigned count = static_cast<unsigned>(fParamValues.size());
    // The signature tells whether the last format still fits the bound values; its buffer is
    // kept, so that a statement executed row after row allocates nothing here.
    std::vector<int>& signature = d->Signature;
    signature.assign(count * 2, 0);
    for (unsigned i = 0; i < count; ++i) {
        const TValue& value = fParamValues[i];
        signature[2 * i] = static_cast<int>(value.index());
        if (const QByteArray* text = std::get_if<QByteArray>(&value))
            signature[2 * i + 1] = static_cast<int>(TextCapacity(text->size()));
    }
    // It fits only with a format already built, the same number of parameters, the same types and
    // capacities no larger than before.
    bool fits = d->InMeta && signature.size() == d->InSignature.size();
    for (unsigned i = 0; fits && i < count; ++i)
        fits = signature[2 * i] == d->InSignature[2 * i] && signature[2 * i + 1] <= d->InSignature[2 * i + 1];
    if (!fits) {
        d->ReleaseInput();
        // Starts from the server's own description, which a NULL parameter keeps unchanged.
        IMessageMetadata* original = d->Statement->getInputMetadata(&status);
        status.Check();
        IMetadataBuilder* builder = original->getBuilder(&status);
        original->release();
        status.Check();
        // Each bound value travels in its own type; the server converts it to the parameter's.
        for (unsigned i = 0; i < count; ++i) {
            const auto describe = [&](unsigned type, unsigned length) {
                builder->setType(&status, i, type);
                builder->setLength(&status, i, length);
                // The scale is set to 0 because integers and doubles carry their value unscaled.
                builder->setScale(&status, i, 0);
            };
            switch (fParamValues[i].index()) {
            case 0: break; // NULL: the server's own description stays
            case 1: describe(SQL_INT64, sizeof(std::int64_t)); break;
            case 2: describe(SQL_DOUBLE, sizeof(double)); break;
            case 3:
                // Declared with the capacity rather than the actual length, so that later texts up
                // to that size reuse the format.
                describe(SQL_VARYING, static_cast<unsigned>(signature[2 * i + 1]));
                builder->setCharSet(&status, i, kCharsetWin1251);
                break;
            case 4: describe(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)); break;
            case 5: describe(SQL_BLOB, sizeof(ISC_QUAD)); break;
            }
        }
        IMessageMetadata* built = builder->getMetadata(&status);
        builder->release();
        status.Check();
        d->InMeta = built;
        d->InSignature = signature;
        // Sized in 8-byte words and zeroed whenever the format changes.
        d->InBuffer.assign((built->getMessageLength(&status) + 7) / 8, 0);
        status.Check();
    }
    // Fills the values into the message. The null indicator is -1 for NULL and 0 otherwise; a NULL
    // leaves its data area untouched.
    unsigned char* buffer = reinterpret_cast<unsigned char*>(d->InBuffer.data());
    for (unsigned i = 0; i < count; ++i) {
        const TValue& value = fParamValues[i];
        unsigned char* data = buffer + d->InMeta->getOffset(&status, i);
        auto* isNull = reinterpret_cast<short*>(buffer + d->InMeta->getNullOffset(&status, i));
        *isNull = value.index() == 0 ? -1 : 0;
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            std::memcpy(data, number, sizeof *number);
        } else if (const auto* real = std::get_if<double>(&value)) {
            std::memcpy(data, real, sizeof *real);
        } else if (const auto* text = std::get_if<QByteArray>(&value)) {
            // A VARYING field is a 2-byte length followed by the bytes; the capacity chosen above
            // leaves room for them.
            const auto length = static_cast<std::uint16_t>(text->size());
            std::memcpy(data, &length, sizeof length);
            std::memcpy(data + sizeof length, text->constData(), length);
        } else if (const auto* stamp = std::get_if<TFbTimestamp>(&value)) {
            ISC_TIMESTAMP raw{stamp->Date, stamp->Time};
            std::memcpy(data, &raw, sizeof raw);
        } else if (const auto* blob = std::get_if<TFbBlobId>(&value)) {
            ISC_QUAD raw{static_cast<ISC_LONG>(blob->High), blob->Low};
            std::memcpy(data, &raw, sizeof raw);
        }
    }
    // The status of the offset lookups in the loop is checked once, here.
    status.Check();
}

// A safe point: a requested stop throws before any work. Any earlier cursor or pending row is
// closed first.
void TFbStatement::ExecQuery() {
    TFbShutdown::CheckPoint();
    Close();
    Prepare();
    CheckTransaction();
    BuildInputMessage();
    FbApi::TStatus status;
    void* input = d->InBuffer.data();
    ITransaction* transaction = fTransaction->Handle();
    switch (d->StatementType) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd: {
        // A select opens a cursor tied to the current transaction and to that transaction's
        // generation.
        IResultSet* cursor =
            d->Statement->openCursor(&status, transaction, d->InMeta, input, d->OutMeta, 0);
        status.Check();
        d->Cursor = cursor;
        d->CursorTransaction = fTransaction;
        d->CursorGeneration = fTransaction->Generation();
        fEof = false;
        // Fetches the first row at once, so that right after ExecQuery the first row is current,
        // or Eof is set for an empty result.
        Next();
        break;
    }
    default: {
        // Any other statement is executed directly; when it has output columns, its single row is
        // written into the row buffer.
        const bool hasRow = !fColumns.empty();
        d->Statement->execute(&status, transaction, d->InMeta, input, hasRow ? d->OutMeta : nullptr,
                              hasRow ? fRow.data() : nullptr);
        status.Check();
        // The row stays readable until the next Next(), which ends it.
        fSingletonRow = hasRow;
        fEof = !hasRow;
        break;
    }
    }
}

bool TFbStatement::Next() {
    // After an executed statement the row was current since ExecQuery, so the first Next only ends
    // it and returns false.
    if (fSingletonRow) {
        fSingletonRow = false;
        fEof = true;
        return false;
    }
    if (!d->Cursor || fEof)
        return false;
    // The safe point comes only before a real fetch, not on the early returns above.
    TFbShutdown::CheckPoint();
    // The transaction has ended or started anew since the cursor was opened: the cursor is
    // released and the call fails.
    if (!d->CursorTransaction->InTransaction() || d->CursorGeneration != d->CursorTransaction->Generation()) {
        Close();
        throw EFbError(0, QStringLiteral("Транзакция не активна"));
    }
    FbApi::TStatus status;
    const int result = d->Cursor->fetchNext(&status, fRow.data());
    status.Check();
    // Only RESULT_OK means a row was fetched; any other result ends the cursor, since errors have
    // already been thrown by the check above.
    fEof = result != IStatus::RESULT_OK;
    return !fEof;
}

void TFbStatement::Close() {
    // Even without a cursor, closing ends a pending single row and marks the end.
    fSingletonRow = false;
    fEof = true;
    if (!d->Cursor)
        return;
    // When the transaction has ended it took the cursor with it; the object is only released.
    FbApi::TStatus status;
    // Same rule as in Unprepare: closed on the server only if its transaction is still the same
    // one; a failed close falls back to a release.
    if (d->CursorTransaction->InTransaction() && d->CursorGeneration == d->CursorTransaction->Generation())
        d->Cursor->close(&status);
    else
        d->Cursor->release();
    if (status.Failed())
        d->Cursor->release();
    d->Cursor = nullptr;
}

const TFbStatement::TColumn& TFbStatement::Column(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EFbError(0, QStringLiteral("Недопустимый номер столбца: %1").arg(index));
    return fColumns[index];
}

TFbField TFbStatement::Field(int index) const {
    // Called only for its range check; the column itself is not needed here.
    Column(index);
    return TFbField(*this, index);
}

// Compared without regard to case; with duplicate aliases the first one wins; -1 when none
// matches.
int TFbStatement::FieldIndex(const QString& name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (fColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFbField TFbStatement::FieldByName(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw EFbError(0, QStringLiteral("Столбец %1 не найден").arg(name));
    return TFbField(*this, index);
}

// ---- TFbParam -------------------------------------------------------------------------------

void TFbParam::SetNull() { fStatement.Bind(fPositions, std::monostate{}); }
void TFbParam::SetInteger(std::int64_t value) { fStatement.Bind(fPositions, value); }
void TFbParam::SetDouble(double value) { fStatement.Bind(fPositions, value); }
// The text is encoded to WIN1251 when bound, so the bytes stored are the ones sent.
void TFbParam::SetString(const QString& value) { fStatement.Bind(fPositions, Win1251::Encode(value)); }
void TFbParam::SetDateTime(const QDateTime& value) {
    fStatement.Bind(fPositions, TFbTimestamp::FromDateTime(value));
}
void TFbParam::SetDate(const QDate& value) { fStatement.Bind(fPositions, TFbTimestamp::FromDate(value)); }
void TFbParam::SetTimestamp(TFbTimestamp value) { fStatement.Bind(fPositions, value); }
void TFbParam::SetBlob(TFbBlobId value) { fStatement.Bind(fPositions, value); }

// ---- TFbField -------------------------------------------------------------------------------

const unsigned char* TFbField::Data() const {
    // Points into the current row, so it is valid only until the next fetch or execution.
    return reinterpret_cast<const unsigned char*>(fStatement.fRow.data()) + fStatement.fColumns[fIndex].Offset;
}

QString TFbField::Name() const { return fStatement.fColumns[fIndex].Name; }
int TFbField::SqlType() const { return fStatement.fColumns[fIndex].Type; }
int TFbField::Scale() const { return fStatement.fColumns[fIndex].Scale; }

bool TFbField::IsNull() const {
    const auto& column = fStatement.fColumns[fIndex];
    // A non-zero null indicator means NULL.
    return Load<short>(reinterpret_cast<const unsigned char*>(fStatement.fRow.data()) + column.NullOffset) != 0;
}

std::int64_t TFbField::AsInt64() const {
    // NULL reads as 0, as it does in AsDouble.
    if (IsNull())
        return 0;
    const auto& column = fStatement.fColumns[fIndex];
    const unsigned char* p = Data();
    std::int64_t raw;
    switch (column.Type) {
    case SQL_SHORT: raw = Load<std::int16_t>(p); break;
    case SQL_LONG: raw = Load<std::int32_t>(p); break;
    case SQL_INT64: raw = Load<std::int64_t>(p); break;
    // Any non-zero byte counts as true.
    case SQL_BOOLEAN: raw = *p ? 1 : 0; break;
    case SQL_DOUBLE:
    case SQL_FLOAT:
        // Rounded to the nearest integer, halves away from zero: 2.5 gives 3.
        return std::llround(AsDouble());
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        const std::string_view text = AsRawText();
        // Surrounding blanks, such as the padding of a CHAR column, are trimmed before parsing, so
        // "  42  " gives 42.
        const std::int64_t value = QByteArray(text.data(), text.size()).trimmed().toLongLong(&ok);
        if (!ok)
            ConversionError(column.Name, QStringLiteral("целое число"));
        return value;
    }
    default:
        ConversionError(column.Name, QStringLiteral("целое число"));
    }
    // A negative scale is applied and the result rounded: a stored 12345 with scale -2 is 123.45,
    // which gives 123.
    if (column.Scale < 0)
        return std::llround(static_cast<double>(raw) * PowerOfTen(column.Scale));
    return raw;
}

// Narrowed from 64 bits to int by a plain cast.
int TFbField::AsInteger() const { return static_cast<int>(AsInt64()); }

double TFbField::AsDouble() const {
    if (IsNull())
        return 0;
    const auto& column = fStatement.fColumns[fIndex];
    const unsigned char* p = Data();
    switch (column.Type) {
    case SQL_DOUBLE: return Load<double>(p);
    case SQL_FLOAT: return Load<float>(p);
    // Scaled integers are multiplied by the factor: a stored 12345 with scale -2 gives 123.45.
    case SQL_SHORT: return Load<std::int16_t>(p) * PowerOfTen(column.Scale);
    case SQL_LONG: return Load<std::int32_t>(p) * PowerOfTen(column.Scale);
    case SQL_INT64: return static_cast<double>(Load<std::int64_t>(p)) * PowerOfTen(column.Scale);
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        const std::string_view text = AsRawText();
        // Parsed from the trimmed bytes; other types without a case below throw.
        const double value = QByteArray(text.data(), text.size()).trimmed().toDouble(&ok);
        if (!ok)
            ConversionError(column.Name, QStringLiteral("число"));
        return value;
    }
    default:
        ConversionError(column.Name, QStringLiteral("число"));
    }
}

// A DATE comes back with time 0 and a TIME with date 0; NULL gives an empty timestamp.
TFbTimestamp TFbField::AsTimestamp() const {
    if (IsNull())
        return {};
    const auto& column = fStatement.fColumns[fIndex];
    const unsigned char* p = Data();
    switch (column.Type) {
    case SQL_TIMESTAMP: {
        const auto raw = Load<ISC_TIMESTAMP>(p);
        return {raw.timestamp_date, raw.timestamp_time};
    }
    case SQL_TYPE_DATE: return {Load<ISC_DATE>(p), 0};
    case SQL_TYPE_TIME: return {0, Load<ISC_TIME>(p)};
    default:
        ConversionError(column.Name, QStringLiteral("дату"));
    }
}

QDateTime TFbField::AsDateTime() const {
    if (IsNull())
        return {};
    const auto& column = fStatement.fColumns[fIndex];
    if (column.Type == SQL_TEXT || column.Type == SQL_VARYING) {
        // Text columns must hold the form dd.MM.yyyy hh:mm:ss; anything else throws.
        const QDateTime value = QDateTime::fromString(AsString().trimmed(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        if (!value.isValid())
            ConversionError(column.Name, QStringLiteral("дату"));
        return value;
    }
    return AsTimestamp().ToDateTime();
}

// Takes the date part of AsDateTime, dropping the time.
QDate TFbField::AsDate() const { return IsNull() ? QDate() : AsDateTime().date(); }

// A view into the row buffer, valid until the next fetch. VARYING skips its 2-byte length; TEXT
// spans the declared length, padding included; NULL and other types give an empty view.
std::string_view TFbField::AsRawText() const {
    if (IsNull())
        return {};
    const auto& column = fStatement.fColumns[fIndex];
    const unsigned char* p = Data();
    if (column.Type == SQL_VARYING)
        return {reinterpret_cast<const char*>(p) + 2, Load<std::uint16_t>(p)};
    if (column.Type == SQL_TEXT)
        return {reinterpret_cast<const char*>(p), column.Length};
    return {};
}

QString TFbField::AsString() const {
    if (IsNull())
        return {};
    const auto& column = fStatement.fColumns[fIndex];
    switch (column.Type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return Win1251::Decode(AsRawText());
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A negative scale sets the number of decimals: a stored 12345 with scale -2 gives
        // "123.45".
        if (column.Scale < 0)
            return QString::number(AsDouble(), 'f', -column.Scale);
        return QString::number(AsInt64());
    case SQL_BOOLEAN:
        return AsInt64() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case SQL_DOUBLE:
    case SQL_FLOAT:
        // At most 15 significant digits, so a double prints without noise in its last digits.
        return QString::number(AsDouble(), 'g', 15);
    case SQL_TIMESTAMP:
        return AsDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case SQL_TYPE_DATE:
        return AsDate().toString(QStringLiteral("dd.MM.yyyy"));
    case SQL_TYPE_TIME:
        return AsTimestamp().ToTime().toString(QStringLiteral("hh:mm:ss"));
    case SQL_BLOB: {
        // Reads the whole blob on every call, in the statement's current transaction, and decodes
        // it as WIN1251 text.
        const QByteArray bytes = AsBlob();
        return Win1251::Decode(std::string_view(bytes.constData(), bytes.size()));
    }
    default:
        ConversionError(column.Name, QStringLiteral("строку"));
    }
}

TFbBlobId TFbField::AsBlobId() const {
    // NULL gives an empty id, which AsBlob then reads as an empty array.
    if (IsNull())
        return {};
    const auto& column = fStatement.fColumns[fIndex];
    if (column.Type != SQL_BLOB)
        ConversionError(column.Name, QStringLiteral("blob"));
    const auto raw = Load<ISC_QUAD>(Data());
    return {static_cast<std::uint32_t>(raw.gds_quad_high), raw.gds_quad_low};
}

// Returns an empty array for NULL or an empty id without reaching the server; otherwise it needs
// an active transaction.
QByteArray TFbField::AsBlob() const {
    const TFbBlobId id = AsBlobId();
    if (id.IsEmpty())
        return {};
    fStatement.CheckTransaction();
    return FbReadBlob(fStatement.fDatabase, *fStatement.fTransaction, id);
}

// ---- blobs ----------------------------------------------------------------------------------

QByteArray FbReadBlob(TFbDatabase& database, TFbTransaction& transaction, TFbBlobId id) {
    FbApi::TStatus status;
    ISC_QUAD quad{static_cast<ISC_LONG>(id.High), id.Low};
    IBlob* blob = database.Attachment()->openBlob(&status, transaction.Handle(), &quad, 0, nullptr);
    status.Check();
    QByteArray bytes;
    // RESULT_SEGMENT means the segment was longer than the buffer; its rest comes with the next
    // call, so both results append.
    char segment[32768];
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(&status, sizeof segment, segment, &length);
        if (result == IStatus::RESULT_OK || result == IStatus::RESULT_SEGMENT)
            bytes.append(segment, length);
        else
            break;
    }
    // The error is built from the status before the blob is released, then thrown.
    if (status.Failed()) {
        EFbError error = FbApi::ErrorFromStatus(&status);
        blob->release();
        throw error;
    }
    // Only a read that ended without error gets here, so the blob is closed rather than released.
    blob->close(&status);
    status.Check();
    return bytes;
}

TFbBlobId FbCreateBlob(TFbDatabase& database, TFbTransaction& transaction, const QByteArray& bytes) {
    FbApi::TStatus status;
    // Filled in by createBlob with the new blob's id, which is returned at the end.
    ISC_QUAD quad{};
    IBlob* blob = database.Attachment()->createBlob(&status, transaction.Handle(), &quad, 0, nullptr);
    status.Check();
    constexpr qsizetype kSegment = 32768;
    // Writes at most 32768 bytes per segment and stops at the first failure: 70000 bytes go as
    // 32768, 32768 and 4464. An empty array writes no segment and creates an empty blob.
    for (qsizetype at = 0; at < bytes.size() && !status.Failed(); at += kSegment)
        blob->putSegment(&status, static_cast<unsigned>(std::min(kSegment, bytes.size() - at)),
                         bytes.constData() + at);
    // Closed only if every segment was written; on a failure the blob is released below instead.
    if (!status.Failed())
        blob->close(&status);
    if (status.Failed()) {
        EFbError error = FbApi::ErrorFromStatus(&status);
        blob->release();
        throw error;
    }
    return {static_cast<std::uint32_t>(quad.gds_quad_high), quad.gds_quad_low};
}
