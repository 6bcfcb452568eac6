/*
 * Reads, lists and changes the holiday table behind the holidays page. ReadAll returns the rows in
 * date order; Load keeps them in fRows, where IndexOfDate and InformationLine search them. Each of
 * the four actions builds one SQL statement from quoted dates and passes it to ChangeBy. Add and
 * Replace also pass a Duplicate message for a date that is already taken. A date outside the
 * program's days is refused with a message box before any statement is built, except that Replace
 * lets a holiday keep its own date.
 */
#include "holidaylist.h"

#include "fbstatement.h"
#include "messagebox.h"
#include "scheduleperiod.h"
#include "translation.h"

#include <algorithm>

using namespace TemplateSql;

namespace {

// The information lines name at most this many dates.
constexpr int kShownDates = 12;

// Joins the quoted form of each date with commas and no spaces, for an SQL "in (…)" list. An empty
// span gives an empty string, which is why Delete and ReplaceType return before calling it.
QString QuotedDates(std::span<const QDate> dates) {
    QString text;
    for (const QDate& date : dates) {
        if (!text.isEmpty())
            text += u',';
        text += QuotedDate(date);
    }
    return text;
}

// A day outside the program's is refused before anything is written, in the words and with the
// icon of a date already taken.
TChangeResult RefusedDay(const QString& action) {
    // The message is the action text, then the reason, then the program's day range. crRefused is
    // returned without any statement being run.
    AppMessageBox(action + TranslateText(QStringLiteral(" т.к. дата праздника должна быть ")) +
                      ProgramDaysText(),
                  mbIconError | mbOK);
    return crRefused;
}

} // namespace

std::vector<THoliday> THolidayList::ReadAll(TFbStatement& statement) {
    std::vector<THoliday> holidays;
    // "order by 1" sorts on the date column, so the rows come out in date order for the grid and
    // for TypeDates.
    Execute(statement, QStringLiteral("SELECT HD_DATE, HD_TYPE FROM W$HOLIDAYS order by 1"));
    for (; !statement.Eof(); statement.Next())
        holidays.push_back({statement.Field(0).AsDate(), statement.Field(1).AsInteger()});
    statement.Close();
    return holidays;
}

void THolidayList::Load() {
    fRows = ReadAll(fStatement);
}

int THolidayList::IndexOfDate(const QDate& date) const {
    const auto found = std::find_if(fRows.begin(), fRows.end(),
                                    [&date](const THoliday& holiday) { return holiday.Date == date; });
    // A linear search over the loaded rows; the result is the row's position in fRows.
    return found == fRows.end() ? -1 : static_cast<int>(found - fRows.begin());
}

QString THolidayList::DateCaption() {
    return TranslateText(QStringLiteral("Дата"));
}

QString THolidayList::TypeCaption() {
    return TranslateText(QStringLiteral("Тип"));
}

QString THolidayList::TypeDates(std::span<const THoliday> holidays, int type) {
    QString text;
    int shown = 0;
    for (const THoliday& holiday : holidays) {
        if (holiday.Type != type)
            continue;
        // The limit is tested only when one more matching date turns up. Exactly twelve matches
        // therefore print without "…", while a thirteenth appends "…" directly after the twelfth
        // date, with no comma, and stops.
        if (shown == kShownDates) {
            text += QStringLiteral("...");
            break;
        }
        // shown++ counts the date about to be appended, so the separator goes before every date
        // except the first.
        if (shown++ > 0)
            text += QStringLiteral(", ");
        text += holiday.Date.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return text;
}

QString THolidayList::InformationLine(int type) const {
    const QString dates = TypeDates(fRows, type);
    // No holiday of this type gives its own sentence instead of an empty date list.
    if (dates.isEmpty())
        return TranslateText(QStringLiteral("Праздников такого типа еще нет."));
    return TranslateText(QStringLiteral("Праздники аналогичного типа: ")) + dates + u'.';
}

TChangeResult THolidayList::Add(const QDate& date, int type) {
    const QString quoted = QuotedDate(date);
    // The program-day test comes first, so a date that is both outside the program's days and
    // already taken gets the out-of-range message.
    if (!IsProgramDay(date))
        return RefusedDay(TranslateText(QStringLiteral("Невозможно добавить праздник ")) + quoted);
    return ChangeBy(
        QStringLiteral("insert into w$holidays (HD_DATE,HD_TYPE) values (%1,%2)").arg(quoted).arg(type),
        Duplicate(TranslateText(QStringLiteral("Невозможно добавить праздник ")) + quoted +
                  TranslateText(QStringLiteral(" т.к. праздник с такой датой уже существует"))));
}

TChangeResult THolidayList::Replace(const QDate& current, const QDate& date, int type) {
    const QString quoted = QuotedDate(date);
    // When the date is unchanged the program-day test is skipped, so a holiday can have its type
    // changed even if its day is no longer one of the program's.
    if (date != current && !IsProgramDay(date))
        return RefusedDay(TranslateText(QStringLiteral("Невозможно изменить дату праздника на ")) + quoted);
    // The row is found by its current date; Duplicate supplies the message used when the new date
    // belongs to another holiday.
    return ChangeBy(
        QStringLiteral("update w$holidays set HD_DATE=%1,HD_TYPE=%2 where HD_DATE=%3")
            .arg(quoted)
            .arg(type)
            .arg(QuotedDate(current)),
        Duplicate(TranslateText(QStringLiteral("Невозможно изменить дату праздника на ")) + quoted +
                  TranslateText(QStringLiteral(" т.к. такой праздник c такой датой уже существует"))));
}

TChangeResult THolidayList::Delete(std::span<const QDate> dates) {
    // An empty selection reports crDone without running anything, which also avoids an empty "in
    // ()" list.
    if (dates.empty())
        return crDone;
    return ChangeBy(QStringLiteral("delete from w$holidays where HD_DATE in (%1)").arg(QuotedDates(dates)));
}

TChangeResult THolidayList::ReplaceType(std::span<const QDate> dates, int type) {
    // As in Delete, nothing selected means nothing to run and the result is crDone.
    if (dates.empty())
        return crDone;
    return ChangeBy(QStringLiteral("update w$holidays set HD_TYPE=%1 where HD_DATE in (%2)")
                        .arg(type)
                        .arg(QuotedDates(dates)));
}
