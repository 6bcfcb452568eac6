#pragma once

#include <QHash>
#include <QString>

#include <vector>

class TFbStatement;

// The people of OWNER by personnel number, read with one query, for matching the numbers that a
// file or a command line gives.
class TPersonnelNumbers {
public:
    // tabFieldName is the options' personnel-number column, one of the OWNER columns the options
    // accept; anything that is no plain column name is refused (EDeviationError), since it goes
    // into the statement's text.
    TPersonnelNumbers(TFbStatement& statement, const QString& tabFieldName);

    // The person with that number (outer blanks ignored): the one current person, else the one
    // archived person. -1 when there is none or more than one, with the reason in problem.
    int Find(const QString& number, QString* problem) const;

private:
    struct TPerson {
        int Id = 0;
        bool Archived = false;
    };
    QHash<QString, std::vector<TPerson>> fPeople;
};
