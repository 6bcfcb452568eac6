/*
 * Implements the people picker's searches. A text search collects every matching view row once per
 * request and hands the matches out in turn. A card search turns the typed codes into a number,
 * queries the card's owner, and maps the owner ID to a view row through the owner column and the
 * view's index mapping.
 */
#include "peoplesearch.h"

#include "fbstatement.h"
#include "peopletable.h"
#include "table.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace {

const QString kCardOwnerSQL = QStringLiteral(
    "select CA_OW_ID from cards where (CA_VALUE=:CARDCODE) and (CA_ARCHIVE = 0) and (CA_STATE < 2)");

// Family codes are shifted above the 16 bits of the card code.
constexpr double kFamilyFactor = 65536.0;

// A typed number: the program's own form first, then the Russian one with a decimal comma.
std::optional<double> ReadNumber(const QString& text) {
    // A text the C locale rejects is tried again with the Russian locale. Infinite or NaN results
    // are rejected.
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale(QLocale::Russian).toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

const TColumn& OwnerColumn(const TTable& view) {
    return view.Data()->Columns(pcOwnerID);
}

} // namespace

bool PeopleTextMatches(const QString& cell, const QString& text, bool matchCase) {
    // The whole cell has to match, not a part of it.
    return matchCase ? cell == text : cell.toUpper() == text.toUpper();
}

TPeopleTextSearch::TPeopleTextSearch(int column, QString notFoundText, QString notFoundCaption)
    : fColumn(column), fNotFoundText(std::move(notFoundText)), fNotFoundCaption(std::move(notFoundCaption)) {}

TPeopleTextSearch TPeopleTextSearch::FamilyName() {
    return {pcLastName, QStringLiteral("Человек с такой фамилией не найден"),
            QStringLiteral("Поиск человека по фамилии")};
}

TPeopleTextSearch TPeopleTextSearch::PersonnelNumber() {
    return {pcPersonnelNumber, QStringLiteral("Человек с таким табельным номером не найден"),
            QStringLiteral("Поиск человека по табельному номеру")};
}

int TPeopleTextSearch::Find(const TTable& view, const TTextSearchRequest& request) {
    fRequest = request;
    fMatches.clear();
    fNext = 0;
    const int rows = view.RowCount();
    if (rows > 0) {
        const TColumn& column = view.Data()->Columns(fColumn);
        for (int step = 0; step < rows; ++step) {
            // Upward with 5 rows visits 4, 3, 2, 1, 0. The cell is read at the physical row, but
            // the view row is the one stored.
            const int row = request.Direction == sdDown ? step : rows - 1 - step;
            if (PeopleTextMatches(column.GetString(view.IndexedToReal(row)), request.Text, request.MatchCase))
                fMatches.push_back(row);
        }
    }
    return FindNext(view, request);
}

int TPeopleTextSearch::FindNext(const TTable& view, const TTextSearchRequest& request) {
    // The first call always rescans, because an empty fRequest never equals a request. The matches
    // are kept until the request changes, so edits to the view in between are not seen.
    if (fRequest != request)
        return Find(view, request);
    if (fNext >= fMatches.size())
        return -1;
    return fMatches[fNext++];
}

ECardNumberError::ECardNumberError(TField field)
    : EAppError(QStringLiteral("Неправильный номер карты.")), fField(field) {}

double CardNumber(const QString& familyCode, const QString& cardCode) {
    const std::optional<double> code = ReadNumber(cardCode);
    // Example: family "3" and code "10" give 3 × 65536 + 10 = 196618. The family is checked before
    // the code, so when both are bad the family field is reported.
    if (familyCode.trimmed().isEmpty()) {
        if (!code)
            throw ECardNumberError(ECardNumberError::cfCardCode);
        return *code;
    }
    const std::optional<double> family = ReadNumber(familyCode);
    if (!family)
        throw ECardNumberError(ECardNumberError::cfFamilyCode);
    if (!code)
        throw ECardNumberError(ECardNumberError::cfCardCode);
    return *family * kFamilyFactor + *code;
}

int CardOwner(TFbStatement& statement, double cardNumber) {
    statement.SetSQL(kCardOwnerSQL);
    statement.ParamByName(QStringLiteral("CARDCODE")).SetDouble(cardNumber);
    statement.ExecQuery();
    // Only the first row is read. No row, or a NULL owner, gives -1.
    const int owner = statement.Eof() || statement.Field(0).IsNull() ? -1 : statement.Field(0).AsInteger();
    statement.Close();
    return owner;
}

TCardSearchResult FindCardRow(TFbStatement& statement, const TTable& view, double cardNumber) {
    const int owner = CardOwner(statement, cardNumber);
    if (owner < 0)
        return {-1, QStringLiteral("Карта с таким номером не найдена")};
    const int row = PersonViewRow(view, owner);
    if (row < 0)
        return {-1, QStringLiteral("Нет человека с таким номером карты")};
    return {row, QString()};
}

QString CardSearchCaption() {
    return QStringLiteral("Поиск человека по номеру карты");
}

int PersonViewRow(const TTable& view, int ownerID) {
    // Without data the view cannot show anyone. An owner missing from the owner column also gives
    // -1, without mapping.
    if (!view.Data())
        return -1;
    const int phisical = OwnerColumn(view).IndexOfData(ownerID);
    return phisical < 0 ? -1 : view.RealToIndex(phisical);
}

int PersonAtViewRow(const TTable& view, int row) {
    // The row must be a valid view row; nothing here checks its range.
    return OwnerColumn(view).GetData(view.IndexedToReal(row)).toInt();
}
