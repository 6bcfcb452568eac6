#pragma once

#include <QString>

#include <vector>

class TFbStatement;

// A type of the deviation catalogue DEVIATIONS.
struct TDeviationType {
    int Id = 0;
    QString Code;
    QString FullName;
    // "(" + DV_CODE + ") " + DV_FULLNAME, as both deviation dialogs list it.
    QString Text() const;
};

// "select DV_ID,DV_FULLNAME,DV_CODE,DV_ID from DEVIATIONS order by 2", sorted by Text().
std::vector<TDeviationType> LoadDeviationTypes(TFbStatement& statement);

// The index of the type with that id or code (codes compared ignoring case and outer blanks);
// -1 when there is none.
int IndexOfDeviationType(const std::vector<TDeviationType>& types, int id);
int IndexOfDeviationCode(const std::vector<TDeviationType>& types, const QString& code);
