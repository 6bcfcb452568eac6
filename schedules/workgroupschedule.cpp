/*
 * Keeps one work group's schedule state, read through one page statement and its transaction, and
 * runs schedule changes against that state. Load reads the group row, then the pattern's type and
 * length, then the pattern's time intervals, and assigns the members only after every query has
 * succeeded; Reload repeats this with the stored group id. MonthMarks and WriteChange both call
 * EnsureTransaction first, because the statement's transaction may not be active. WriteChange
 * commits or rolls back retaining, lets the conflict helper decide whether the write counted, and
 * reloads the group afterwards so the members match the database.
 */
#include "workgroupschedule.h"

#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "scheduleperiod.h"
#include "schedulerows.h"
#include "translation.h"

#include <QScopeGuard>

namespace {

// Rolls back what the failed change did; the error that made it fail is the one to report.
void RollbackRetainingQuietly(TFbTransaction& transaction) {
    // Skips the rollback when the failed step has already ended the transaction; an EFbError from
    // the rollback itself is swallowed, while other exception types still pass out.
    try {
        if (transaction.InTransaction())
            transaction.RollbackRetaining();
    } catch (const EFbError&) {
    }
}

} // namespace

TWorkGroupSchedule::TWorkGroupSchedule(TFbStatement* statement)
    : fStatement(statement),
      fPatternIntervals(std::make_unique<TMultiIntervalList>(TSchedulePeriod::kMinutesPerDay, kMul)) {
    // A statement without a transaction is refused here, so every later Transaction() call can
    // dereference it without a check.
    if (!fStatement || !fStatement->Transaction())
        throw EZentropError(QStringLiteral("Требуется IBSQL"));
}

TWorkGroupSchedule::~TWorkGroupSchedule() = default;

TFbTransaction& TWorkGroupSchedule::Transaction() const {
    return *fStatement->Transaction();
}

void TWorkGroupSchedule::EnsureTransaction() {
    if (!Transaction().InTransaction())
        Transaction().StartTransaction();
}

void TWorkGroupSchedule::Load(int groupId) {
    EnsureTransaction();
    TFbStatement& q = *fStatement;
    // The guard closes the statement on every exit, including the throw for a missing group; the
    // explicit Close calls below free it between the three queries.
    const auto close = qScopeGuard([&q] { q.Close(); });
    q.SetSQL(QStringLiteral("select WG_SP_ID,WG_PATTERNDAY,WG_LAST,WG_START from WORKGROUPS where WG_ID=%1")
                 .arg(groupId));
    q.ExecQuery();
    if (q.Eof())
        throw EWorkGroupError(TranslateText(QStringLiteral("Рабочая группа не существует")));
    std::optional<int> patternId;
    if (!q.Field(0).IsNull())
        patternId = q.Field(0).AsInteger();
    std::optional<int> patternDay;
    if (!q.Field(1).IsNull())
        patternDay = q.Field(1).AsInteger();
    std::optional<QDate> last;
    if (!q.Field(2).IsNull())
        last = q.Field(2).AsTimestamp().ToDate();
    // WG_START is read without a null check, unlike the three optional columns above, where NULL
    // becomes an empty optional.
    const QDate start = q.Field(3).AsTimestamp().ToDate();
    q.Close();

    bool periodic = false;
    int length = 1;
    if (patternId) {
        q.SetSQL(QStringLiteral("select SP_TYPE,SP_LENGTH from W$SHEDULE_PATTERNS where SP_ID=%1")
                     .arg(*patternId));
        q.ExecQuery();
        if (q.Eof()) {
            patternId.reset(); // a pattern in use cannot be deleted; should it be gone, there is none
        } else {
            // SP_TYPE is compared after trimming, so a padded "P" still counts as periodic; any
            // other value means not periodic.
            periodic = q.Field(0).AsString().trimmed() == u"P";
            // Lengths of zero or less are raised to 1 so the axis below is never empty; e.g.
            // SP_LENGTH 7 gives 7 × 1440 = 10080 minutes.
            length = std::max(1, q.Field(1).AsInteger());
        }
        q.Close();
    }
    // Built in a local so that a failing interval query leaves the previously loaded list in
    // place.
    auto intervals = std::make_unique<TMultiIntervalList>(length * TSchedulePeriod::kMinutesPerDay, kMul);
    if (patternId) {
        q.SetSQL(
            QStringLiteral("select PT_START_TIME,PT_LENGTH,PT_TYPE from W$PATTERN_TIMES where PT_SP_ID=%1")
                .arg(*patternId));
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const int startTime = q.Field(0).AsInteger();
            // Each row becomes the half-open span [PT_START_TIME, PT_START_TIME + PT_LENGTH) on
            // the pattern axis, with PT_TYPE as its interval type.
            intervals->Add(TMinuteInterval{startTime, startTime + q.Field(1).AsInteger()},
                           static_cast<int16_t>(q.Field(2).AsInteger()), 0);
        }
    }

    // Assigned only here, after all queries have succeeded, so an exception anywhere above leaves
    // the previous group fully intact.
    fGroupId = groupId;
    fPatternId = patternId;
    fPeriodic = periodic;
    fPatternLength = length;
    fPatternIntervals = std::move(intervals);
    fStart = start;
    fLast = last;
    fPatternDay = patternDay;
}

QString TWorkGroupSchedule::InformationText() const {
    if (!HasPattern())
        return TranslateText(QStringLiteral("Рабочая группа не связана с шаблоном расписания.\r\n"
                                            "Создание расписания по шаблону невозможно."));
    if (!fPatternDay)
        return TranslateText(QStringLiteral("Для этой группы расписание еще не создавалось"));
    // When WG_LAST is NULL, the heading and the line break are returned with no date after them.
    return TranslateText(
               QStringLiteral("Последний день, заполненный с помощью создания расписания по шаблону:")) +
           QStringLiteral("\r\n") + (fLast ? ShortDateText(*fLast) : QString());
}

std::vector<bool> TWorkGroupSchedule::MonthMarks(int year, int month) {
    const QDate first(year, month, 1);
    // The period runs from the 1st to the last day of the month; e.g. February 2024 gives 29 days
    // and 29 flags.
    const TSchedulePeriod period(first, first.addDays(first.daysInMonth() - 1));
    std::vector<bool> marks(period.Days(), false);
    EnsureTransaction();
    TFbStatement& q = *fStatement;
    const auto close = qScopeGuard([&q] { q.Close(); });
    SelectPeriodRows(q, QStringLiteral("WT_DAY,WT_TIME"), fGroupId, period);
    for (; !q.Eof(); q.Next()) {
        // Ticks are counted from the period's start, so a row that began before the 1st gets a
        // negative value.
        const int64_t s = period.TicksOf(q.Field(0).AsTimestamp());
        const int64_t e = s + int64_t(q.Field(1).AsInteger()) * TSchedulePeriod::kTicksPerMinute;
        // FloorDiv rather than plain division keeps negative ticks on the earlier day; the loop
        // below then clips that day to 0.
        const int64_t firstDay = TSchedulePeriod::FloorDiv(s, TSchedulePeriod::kTicksPerDay);
        int64_t lastDay = TSchedulePeriod::FloorDiv(e, TSchedulePeriod::kTicksPerDay);
        // E.g. a row at 22:00 on day 3 lasting 120 minutes ends at tick 4 × kTicksPerDay; lastDay
        // drops from 4 to 3, so only day 3 is marked.
        if (e == lastDay * TSchedulePeriod::kTicksPerDay)
            --lastDay; // ends at midnight: the day that begins there is not touched
        for (int64_t day = std::max<int64_t>(firstDay, 0);
             day <= std::min<int64_t>(lastDay, period.Days() - 1); ++day)
            marks[static_cast<std::size_t>(day)] = true;
    }
    return marks;
}

TScheduleChangeResult TWorkGroupSchedule::WriteChange(const std::function<void()>& write) {
    bool written = false;
    try {
        // The helper's boolean decides between scDone and scReloaded; the lambda runs one attempt,
        // and the session's conflict step is handed to the helper.
        written = WriteOrReloadOnConflict(
            *fStatement,
            [&] {
                EnsureTransaction();
                try {
                    write();
                    // The statement is closed before committing so that no open cursor remains
                    // when the transaction is committed.
                    fStatement->Close();
                    Transaction().CommitRetaining();
                } catch (...) {
                    // The statement is closed before the rollback, and the exception is rethrown
                    // so the outer handler sees the original error.
                    fStatement->Close();
                    RollbackRetainingQuietly(Transaction());
                    throw;
                }
            },
            fReloadAfterConflict);
    } catch (const EFbError& error) {
        // A foreign-key violation (a referenced row gone meanwhile) is absorbed: the transaction
        // is refreshed through the session callback or restarted, and `written` stays false. Any
        // other database error triggers a quiet reload and then propagates.
        if (error.ErrorCode() != EFbError::ForeignKey) {
            ReloadQuietly();
            throw;
        }
        if (fReloadAfterConflict)
            fReloadAfterConflict(*fStatement);
        else
            RestartStatementTransaction(*fStatement);
    }
    // Runs after both success and the foreign-key case; when the group has been deleted, Load
    // throws EWorkGroupError from here.
    Reload();
    return written ? scDone : scReloaded;
}

// Only EZentropError is swallowed, so the error that WriteChange is already propagating is not
// replaced by a failed reload.
void TWorkGroupSchedule::ReloadQuietly() {
    try {
        Reload();
    } catch (const EZentropError&) {
    }
}

TScheduleActions ScheduleActions(const TWorkGroupSchedule& schedule, const std::vector<bool>& monthMarks,
                                 int firstDay, int lastDay) {
    TScheduleActions actions;
    // A negative first day or a reversed range means no selection, and every action stays false.
    if (firstDay < 0 || lastDay < firstDay)
        return actions;
    actions.Create = schedule.HasPattern();
    actions.Edit = true;
    // Days past the end of the marks are ignored; e.g. with 30 marks, a selection of 28…31 checks
    // only days 28 and 29.
    for (int day = firstDay; day <= lastDay && day < static_cast<int>(monthMarks.size()); ++day)
        actions.Clear = actions.Clear || monthMarks[static_cast<std::size_t>(day)];
    return actions;
}

QString WorkGroupGoneText() {
    return TranslateText(
        QStringLiteral("Страница будет закрыта, т.к. редактируемая рабочая группа в базе данных "
                       "уже не существует. Вероятно, она была удалена другим пользователем."));
}
