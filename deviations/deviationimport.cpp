/*
 * Imports deviations from a text file: the bytes are decoded and cut into lines, and each line is
 * matched to a person by personnel number and to a deviation type by code. Only when no line has a
 * problem are all rows inserted with one prepared statement. Resolved rows point into the line
 * vector, so it must not change size while they are in use. The insert is committed or rolled back
 * as a whole, and the transaction stays open either way.
 */
#include "deviationimport.h"

#include "deviationtypes.h"
#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "importlines.h"
#include "personnelnumbers.h"
#include "serverexception.h"
#include "translation.h"
#include "win1251.h"

#include <QStringDecoder>

namespace {

// The person and type of every good line, or the problems that leave the line out.
struct TResolvedLine {
    const TImportLine* Line = nullptr;
    // PersonId stays -1 and TypeId stays 0 when the line has no personnel number or no code.
    int PersonId = -1;
    int TypeId = 0;
};

std::vector<TResolvedLine> Resolve(std::vector<TImportLine>& lines, const TPersonnelNumbers& people,
                                   const std::vector<TDeviationType>& types) {
    std::vector<TResolvedLine> resolved;
    resolved.reserve(lines.size());
    for (TImportLine& line : lines) {
        // Lines whose cells do not match are skipped without a lookup and never become rows.
        if (!line.CellsMatch)
            continue;
        TResolvedLine row{&line};
        // Named in cell order, before the problems of the later cells.
        QStringList problems;
        if (!line.PersonnelNumber.isEmpty()) {
            QString problem;
            row.PersonId = people.Find(line.PersonnelNumber, &problem);
            if (row.PersonId < 0)
                problems << problem;
        }
        if (!line.Code.isEmpty()) {
            const int type = IndexOfDeviationCode(types, line.Code);
            if (type < 0)
                problems << TranslateText(QStringLiteral("неизвестный код отклонения «%1»")).arg(line.Code);
            else
                row.TypeId = types[static_cast<std::size_t>(type)].Id;
        }
        // New problems go before those the line already had, so a line with an unknown personnel
        // number and a bad code lists the number first, then the code, then the earlier ones.
        line.Problems = problems + line.Problems;
        if (line.Good())
            resolved.push_back(row);
    }
    return resolved;
}

// All rows in the statement's transaction with one prepared insert; committed retaining, rolled
// back retaining on any failure.
void Insert(TFbStatement& statement, const std::vector<TResolvedLine>& rows, int creatorId) {
    TFbTransaction& transaction = *statement.Transaction();
    try {
        statement.Close();
        statement.SetSQL(QStringLiteral("insert into OWNERDEVIATIONS "
                                        "(OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_CREATOR_ID,OD_WORKONLY) "
                                        "values (?,?,?,?,?,?)"));
        statement.Prepare();
        TFbParam person = statement.Param(0);
        TFbParam type = statement.Param(1);
        TFbParam start = statement.Param(2);
        TFbParam finish = statement.Param(3);
        TFbParam creator = statement.Param(4);
        TFbParam workOnly = statement.Param(5);
        // The creator is the same for every row and is bound once before the loop; the other five
        // parameters are bound again for each row.
        creator.SetInteger(creatorId);
        for (const TResolvedLine& row : rows) {
            person.SetInteger(row.PersonId);
            type.SetInteger(row.TypeId);
            start.SetDateTime(row.Line->Start);
            finish.SetDateTime(row.Line->Finish);
            workOnly.SetInteger(row.Line->WorkOnly ? 1 : 0);
            statement.ExecQuery();
        }
        statement.Close();
        // Retaining keeps the transaction open for the caller's statement after the commit.
        transaction.CommitRetaining();
    } catch (const EFbError& error) {
        statement.Close();
        if (transaction.InTransaction())
            transaction.RollbackRetaining();
        // A server exception raised by PSQL code is shown as a deviation error with formatted
        // text; any other error is rethrown unchanged after the rollback.
        if (error.ErrorCode() == EFbError::PsqlException)
            throw EDeviationError(FormatServerException(error.Message()));
        throw;
    } catch (...) {
        statement.Close();
        if (transaction.InTransaction())
            transaction.RollbackRetaining();
        throw;
    }
}

} // namespace

TDeviationImportResult ImportDeviations(TFbStatement& statement, const TDeviationOperator& op,
                                        const QByteArray& file, const QString& tabFieldName) {
    RequireRight(op, orEditDeviations);
    std::vector<TImportLine> lines = ReadImportLines(DecodeImportText(file));
    TFbTransaction* transaction = statement.Transaction();
    if (!transaction)
        throw EDeviationError(TranslateText(QStringLiteral("Требуется IBSQL")));
    if (!transaction->InTransaction())
        transaction->StartTransaction();

    const TPersonnelNumbers people(statement, tabFieldName);
    const std::vector<TDeviationType> types = LoadDeviationTypes(statement);
    const std::vector<TResolvedLine> rows = Resolve(lines, people, types);

    TDeviationImportResult result;
    for (const TImportLine& line : lines)
        if (!line.Good())
            result.Errors.push_back({line.Line, line.Problems.join(QStringLiteral("; "))});
    // Any bad line means nothing is inserted: the caller gets only the errors, and Imported is not
    // set here.
    if (!result.Errors.empty() || rows.empty())
        return result;
    Insert(statement, rows, op.OwnerID);
    result.Imported = static_cast<int>(rows.size());
    return result;
}

QString DecodeImportText(const QByteArray& file) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(file);
    // Text that is not valid UTF-8 is read as WIN1251 instead; a leading byte order mark is
    // removed in both cases.
    if (utf8.hasError())
        text = Win1251::Decode(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
