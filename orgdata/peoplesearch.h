#pragma once

#include "apperror.h"

#include <QString>

#include <optional>
#include <vector>

class TFbStatement;
class TTable;

// The searches of the people picker, without its windows: by family name and by personnel number
// over a column of the people table, and by card number through the CARDS table. Rows are rows of
// the picker's view (TTable) of the people table. The texts here are untranslated; windows pass
// them through the translation hook.

enum TSearchDirection { sdDown, sdUp };

// What the text search window asks for.
struct TTextSearchRequest {
    QString Text;
    bool MatchCase = false; // "Учитывать регистр"
    TSearchDirection Direction = sdDown;

    bool operator==(const TTextSearchRequest&) const = default;
};

// Whether a cell matches the searched text: the whole value, exactly with matchCase, else after
// upper-casing both.
bool PeopleTextMatches(const QString& cell, const QString& text, bool matchCase);

// One text search of the picker over one physical column of the people table. Every row takes
// part; the matches are collected top to bottom ("вниз") or bottom to top ("вверх"), the first is
// the answer of Find and FindNext steps through the rest.
class TPeopleTextSearch {
public:
    TPeopleTextSearch(int column, QString notFoundText, QString notFoundCaption);
    // "Поиск по фамилии" over OW_LASTNAME.
    static TPeopleTextSearch FamilyName();
    // "Поиск по табельному номеру" over OW_IDENT2.
    static TPeopleTextSearch PersonnelNumber();

    int Column() const { return fColumn; }

    // Collects the matching view rows and returns the first; -1 when none matches.
    int Find(const TTable& view, const TTextSearchRequest& request);
    // "Найти далее": the match after the one returned last, -1 past the last match. A request
    // that differs from the collected one (or the first request) searches anew, as Find does.
    int FindNext(const TTable& view, const TTextSearchRequest& request);
    // The rows collected by the last search, in the order they are visited.
    const std::vector<int>& Matches() const { return fMatches; }

    // The warning shown when nothing (more) is found, and its caption.
    const QString& NotFoundText() const { return fNotFoundText; }
    const QString& NotFoundCaption() const { return fNotFoundCaption; }

private:
    int fColumn;
    QString fNotFoundText;
    QString fNotFoundCaption;
    std::optional<TTextSearchRequest> fRequest;
    std::vector<int> fMatches;
    std::size_t fNext = 0;
};

// A card number the user typed that is not a number: "Неправильный номер карты.".
class ECardNumberError : public EAppError {
public:
    enum TField { cfFamilyCode, cfCardCode };
    ECardNumberError(TField field);
    // The edit holding the text that is not a number.
    TField Field() const { return fField; }

private:
    TField fField;
};

// The number of a card from "Код семейства:" and "Код карты:": family × 65536 + code when a
// family code is given, else the card code alone. Blanks around the texts are ignored. Raises
// ECardNumberError for a text that is not a number.
double CardNumber(const QString& familyCode, const QString& cardCode);

// The OW_ID of the person holding the active card of that number (not archived, state below 2),
// -1 when there is no such card or it belongs to nobody. The number is bound as a parameter.
int CardOwner(TFbStatement& statement, double cardNumber);

// Where the card search lands: the view row of the card's owner, or the warning saying why there
// is none ("Карта с таким номером не найдена", "Нет человека с таким номером карты").
struct TCardSearchResult {
    int Row = -1;
    QString NotFoundText;
};
TCardSearchResult FindCardRow(TFbStatement& statement, const TTable& view, double cardNumber);
// The caption of the card search's warnings: "Поиск человека по номеру карты".
QString CardSearchCaption();

// The view row showing the person, -1 when the view has none.
int PersonViewRow(const TTable& view, int ownerID);
// The OW_ID of the person shown at a view row.
int PersonAtViewRow(const TTable& view, int row);
