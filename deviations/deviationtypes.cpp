/*
 * Reads the deviation catalogue into a list ordered by its display text and finds entries in it by
 * id or by code. The returned indexes refer to that sorted order, so they match the positions the
 * lists show.
 */
#include "deviationtypes.h"

#include "fbstatement.h"
#include "timetext.h"

#include <algorithm>

QString TDeviationType::Text() const {
    return u'(' + Code + QStringLiteral(") ") + FullName;
}

std::vector<TDeviationType> LoadDeviationTypes(TFbStatement& statement) {
    std::vector<TDeviationType> types;
    statement.Close();
    statement.SetSQL(QStringLiteral("select DV_ID,DV_FULLNAME,DV_CODE,DV_ID from DEVIATIONS order by 2"));
    // Fields go in as 0 → Id, 2 → Code, 1 → FullName, following the member order of TDeviationType
    // rather than the column order of the select.
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        types.push_back(
            {statement.Field(0).AsInteger(), statement.Field(2).AsString(), statement.Field(1).AsString()});
    statement.Close();
    // The lists show the entries sorted by their text, so the code decides first.
    std::stable_sort(types.begin(), types.end(), [](const TDeviationType& a, const TDeviationType& b) {
        // stable_sort keeps the database's name order among entries whose texts compare equal.
        return CompareLocaleText(a.Text(), b.Text()) < 0;
    });
    return types;
}

int IndexOfDeviationType(const std::vector<TDeviationType>& types, int id) {
    const auto found =
        std::find_if(types.begin(), types.end(), [id](const TDeviationType& type) { return type.Id == id; });
    return found == types.end() ? -1 : static_cast<int>(found - types.begin());
}

int IndexOfDeviationCode(const std::vector<TDeviationType>& types, const QString& code) {
    // Both sides are trimmed, so " ab " from a file matches a stored code "AB  ". A blank code
    // never matches any type.
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return -1;
    const auto found = std::find_if(types.begin(), types.end(), [&wanted](const TDeviationType& type) {
        return type.Code.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    });
    return found == types.end() ? -1 : static_cast<int>(found - types.begin());
}
