#pragma once

#include <QString>

// The logged-in operator, as XSTART_APP returned it. The login is kept upper-cased and the
// password lower-cased, the way they were sent. An empty record has empty texts and zero numbers.
struct TIBNOperator {
    QString Lgn;      // login
    QString Pwd;      // password
    int ID = 0;       // OP_ID
    QString Nickname; // ROP_NICKNAME
    int Right1 = 0;   // RRIGHT: bit mask of the operator's rights
    int Right2 = 0;   // RGRADE: the operator's grade

    void Clear() { *this = TIBNOperator(); }
    bool operator==(const TIBNOperator&) const = default;
};
