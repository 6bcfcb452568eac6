/*
 * Reads every OWNER row with a non-empty personnel number into a hash of people keyed by the
 * trimmed number, so each later Find is one hash lookup, and resolves a number by preferring a
 * person who is not archived.
 */
#include "personnelnumbers.h"

#include "deviationoperator.h"
#include "fbstatement.h"
#include "sqlidentifier.h"
#include "translation.h"

#include <algorithm>

TPersonnelNumbers::TPersonnelNumbers(TFbStatement& statement, const QString& tabFieldName) {
    // The column name is spliced into the query text, so it is checked before the statement is
    // built.
    if (!IsPlainSqlName(tabFieldName))
        throw EDeviationError(
            TranslateText(QStringLiteral("Недопустимый столбец табельного номера: %1")).arg(tabFieldName));
    statement.Close();
    statement.SetSQL(
        QStringLiteral("select OW_ID, %1, OW_ARCHIVE from OWNER where %1 is not null").arg(tabFieldName));
    for (statement.ExecQuery(); !statement.Eof(); statement.Next()) {
        // Numbers that are blank after trimming are skipped; a person counts as archived only when
        // OW_ARCHIVE is non-null and non-zero.
        const QString number = statement.Field(1).AsString().trimmed();
        if (!number.isEmpty())
            fPeople[number].push_back({statement.Field(0).AsInteger(),
                                       !statement.Field(2).IsNull() && statement.Field(2).AsInteger() != 0});
    }
    statement.Close();
}

int TPersonnelNumbers::Find(const QString& number, QString* problem) const {
    const QString key = number.trimmed();
    const auto found = fPeople.constFind(key);
    if (found == fPeople.constEnd()) {
        *problem = TranslateText(QStringLiteral("неизвестный табельный номер «%1»")).arg(key);
        return -1;
    }
    const std::vector<TPerson>& people = *found;
    const auto current =
        std::count_if(people.begin(), people.end(), [](const TPerson& p) { return !p.Archived; });
    // Numbers of people who left are often given again; a current person takes precedence.
    const bool archivedOnly = current == 0;
    // Example: one current and two archived people give current 1, which is accepted; two archived
    // people alone give 2, which is ambiguous.
    if ((archivedOnly ? people.size() : static_cast<std::size_t>(current)) > 1) {
        *problem =
            TranslateText(QStringLiteral("табельный номер «%1» есть у нескольких сотрудников")).arg(key);
        return -1;
    }
    // A match always exists here, since the hash holds no empty lists and the count above is
    // exactly one.
    const auto person = std::find_if(people.begin(), people.end(),
                                     [&](const TPerson& p) { return archivedOnly || !p.Archived; });
    return person->Id;
}
