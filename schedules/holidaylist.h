#pragma once

#include "patternpage.h"

#include <QDate>
#include <QString>

#include <span>
#include <vector>

class TFbStatement;

// One row of W$HOLIDAYS: a calendar date and its holiday type (1 and up; type 0 is kept for the
// weekends in the pattern reactions).
struct THoliday {
    QDate Date;
    int Type = 1;
};

// The holidays page: the holidays in date order, its information line and the four actions
// below the grid. Each action is committed retaining on its own and reloads the rows, however it
// ended; the page then selects the affected date again (IndexOfDate).
class THolidayList : public TTemplatePage<THoliday> {
public:
    // statement: the page's statement ("Требуется IBSQL" without one); reload: the session's step
    // after an update conflict (none: the transaction is restarted).
    explicit THolidayList(TFbStatement* statement, TReloadAfterConflict reload = {})
        : TTemplatePage(statement, std::move(reload)) {}

    // Reads every holiday, in date order.
    static std::vector<THoliday> ReadAll(TFbStatement& statement);
    void Load() override;

    // The row of the date, -1 when there is none.
    int IndexOfDate(const QDate& date) const;

    // The grid's column captions, translated.
    static QString DateCaption();
    static QString TypeCaption();

    // The dates of the holidays of a type as the information lines show them: joined by ", ",
    // the first twelve only and then "..."; empty when there are none.
    static QString TypeDates(std::span<const THoliday> holidays, int type);
    // The line below the grid for the type in the spin box.
    QString InformationLine(int type) const;

    // "Добавить": a holiday on date. A date that already has one, and a day outside the program's
    // (IsProgramDay), are refused with their messages.
    TChangeResult Add(const QDate& date, int type);
    // "Заменить": the holiday of current moves to date with type. Moving onto another holiday's
    // date, or onto a day outside the program's, is refused with its message; a holiday keeps its
    // own day whatever it is.
    TChangeResult Replace(const QDate& current, const QDate& date, int type);
    // "Удалить": the holidays of the dates (the selected rows, or the current one); no question.
    TChangeResult Delete(std::span<const QDate> dates);
    // "Заменить тип": gives the holidays of the dates another type.
    TChangeResult ReplaceType(std::span<const QDate> dates, int type);
};
