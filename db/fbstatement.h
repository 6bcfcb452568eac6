#pragma once

#include "fbvalues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

class TFbDatabase;
class TFbTransaction;
class TFbStatement;

// One column of the current row. Reading a value does not allocate, except for the QString or
// QByteArray a caller asks for.
class TFbField {
public:
    TFbField(const TFbStatement& statement, int index) : fStatement(statement), fIndex(index) {}

    QString Name() const; // the column's alias
    int SqlType() const;
    int Scale() const;
    bool IsNull() const;

    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    TFbTimestamp AsTimestamp() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QString AsString() const;
    // The stored bytes of a text column (WIN1251), without conversion.
    std::string_view AsRawText() const;
    TFbBlobId AsBlobId() const;
    // The whole blob the column refers to, read in the statement's transaction.
    QByteArray AsBlob() const;

private:
    const unsigned char* Data() const;

    const TFbStatement& fStatement;
    int fIndex;
};

// A parameter position (or all positions of one name) to bind a value to.
class TFbParam {
public:
    TFbParam(TFbStatement& statement, std::vector<int> positions)
        : fStatement(statement), fPositions(std::move(positions)) {}

    void SetNull();
    void SetInteger(std::int64_t value);
    void SetDouble(double value);
    void SetString(const QString& value);
    void SetDateTime(const QDateTime& value);
    void SetDate(const QDate& value);
    void SetTimestamp(TFbTimestamp value);
    void SetBlob(TFbBlobId value);

private:
    TFbStatement& fStatement;
    std::vector<int> fPositions;
};

// A statement on an attachment, run in a transaction. One object serves many texts in turn:
// setting a new text closes and forgets the previous one. The statement may outlive the end of
// its transaction and its attachment (its cursor and prepared form are then dropped), but not
// the objects themselves.
//
//   TFbStatement q(database, &transaction);
//   q.SetSQL("select OW_ID, OW_LASTNAME from OWNER where OW_WG_ID = :ID");
//   q.ParamByName("ID").SetInteger(3);
//   for (q.ExecQuery(); !q.Eof(); q.Next())
//       use(q.Field(0).AsInteger(), q.FieldByName("OW_LASTNAME").AsString());
class TFbStatement {
public:
    TFbStatement(TFbDatabase& database, TFbTransaction* transaction = nullptr);
    ~TFbStatement();
    TFbStatement(const TFbStatement&) = delete;
    TFbStatement& operator=(const TFbStatement&) = delete;

    TFbDatabase& Database() const { return fDatabase; }
    TFbTransaction* Transaction() const { return fTransaction; }
    void SetTransaction(TFbTransaction* transaction);

    void SetSQL(const QString& sql);
    const QString& SQL() const { return fSql; }
    void Prepare();
    bool Prepared() const;

    int ParamCount(); // prepares the statement when needed
    TFbParam Param(int position);
    // Every position of the name (written without the colon, letter case ignored).
    TFbParam ParamByName(const QString& name);
    bool HasParam(const QString& name) const;

    // Executes; for a statement that returns rows the first row becomes current (Eof() tells
    // whether there was none).
    void ExecQuery();
    bool Eof() const { return fEof; }
    bool Open() const;
    // Moves to the next row; false at the end.
    bool Next();
    void Close();

    int FieldCount() const { return static_cast<int>(fColumns.size()); }
    TFbField Field(int index) const;
    TFbField FieldByName(const QString& name) const;
    int FieldIndex(const QString& name) const; // -1 when there is no such column

private:
    friend class TFbField;
    friend class TFbParam;

    struct TColumn {
        QString Name;
        int Type = 0;
        int SubType = 0;
        int Scale = 0;
        unsigned Length = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };
    using TValue = std::variant<std::monostate, std::int64_t, double, QByteArray, TFbTimestamp, TFbBlobId>;

    void Unprepare();
    void CheckTransaction() const;
    void BuildInputMessage();
    void Bind(const std::vector<int>& positions, TValue value);
    const TColumn& Column(int index) const;

    TFbDatabase& fDatabase;
    TFbTransaction* fTransaction;
    QString fSql;
    QStringList fParamNames;
    std::vector<TValue> fParamValues;

    // The client library's objects, kept out of this header.
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
    bool fSingletonRow = false; // EXECUTE PROCEDURE returned its one row
    bool fEof = true;
    std::vector<TColumn> fColumns;
    std::vector<std::uint64_t> fRow; // 8-byte aligned output buffer
};

// Whole-blob helpers.
QByteArray FbReadBlob(TFbDatabase& database, TFbTransaction& transaction, TFbBlobId id);
TFbBlobId FbCreateBlob(TFbDatabase& database, TFbTransaction& transaction, const QByteArray& bytes);
