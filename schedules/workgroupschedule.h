#pragma once

#include "intervallist.h"
#include "updateconflict.h"
#include "zentroperror.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TFbStatement;
class TFbTransaction;

// The work group a schedule is kept for does not exist (any more).
class EWorkGroupError : public EZentropError {
public:
    using EZentropError::EZentropError;
};

// How a change of a group's schedule ended.
enum TScheduleChangeResult {
    scDone,     // written and committed
    scRefused,  // refused with a warning, which was shown
    scDeclined, // a question was answered with anything but "Да"
    scReloaded, // another user's change came first: reported (an update conflict) or not (a
                // vanished reference); nothing was written, the transaction was refreshed and
                // the group reloaded
};

// Which actions the schedule page offers for a selection of days.
struct TScheduleActions {
    bool Create = false;
    bool Edit = false;
    bool Clear = false;
};

// The state of one work group that the schedule page works with: the group, its pattern and the
// bookkeeping of the last generation, read through the page's statement on its read-write
// transaction. Creating, editing and clearing (schedulecreation.h, scheduleedit.h,
// scheduleclearing.h) write through the same statement and reload the group afterwards.
class TWorkGroupSchedule {
public:
    // The group's pattern intervals are held on an axis of L × 1440 minutes with this scale, as
    // every schedule list of the program.
    static constexpr int32_t kMul = 5;

    // statement: the page's statement; without one the page cannot work ("Требуется IBSQL").
    explicit TWorkGroupSchedule(TFbStatement* statement);
    ~TWorkGroupSchedule();
    TWorkGroupSchedule(const TWorkGroupSchedule&) = delete;
    TWorkGroupSchedule& operator=(const TWorkGroupSchedule&) = delete;

    TFbStatement& Statement() const { return *fStatement; }
    TFbTransaction& Transaction() const;
    // Starts the statement's transaction when it is not active.
    void EnsureTransaction();
    // The session's step after an update conflict (TdmMaster::ReloadAfterConflict in the
    // program); without one the transaction is only restarted.
    void SetReloadAfterConflict(TReloadAfterConflict reload) { fReloadAfterConflict = std::move(reload); }

    // Reads the group, its pattern and the pattern's intervals; EWorkGroupError "Рабочая группа
    // не существует" when there is no such group. The state changes only when all was read.
    void Load(int groupId);
    void Reload() { Load(fGroupId); }

    int GroupId() const { return fGroupId; }
    bool HasPattern() const { return fPatternId.has_value(); }
    const std::optional<int>& PatternId() const { return fPatternId; }
    bool Periodic() const { return fPeriodic; }
    // SP_LENGTH of the pattern (1 without a pattern).
    int PatternLength() const { return fPatternLength; }
    // Over PatternLength() × 1440 minutes, Mul 5; empty without a pattern.
    const TMultiIntervalList& PatternIntervals() const { return *fPatternIntervals; }
    const QDate& Start() const { return fStart; }
    const std::optional<QDate>& Last() const { return fLast; }
    const std::optional<int>& PatternDay() const { return fPatternDay; }

    // The page's information line about the pattern and the last generation.
    QString InformationText() const;
    // One flag per day of the month: whether a row of the group's schedule (of any type) meets
    // that day. A row ending exactly at midnight does not mark the day that begins there.
    std::vector<bool> MonthMarks(int year, int month);

    // Runs a change of the group's rows in the statement's transaction and commits it
    // (retaining); on any error rolls back (retaining). An update conflict is reported and the
    // transaction refreshed, a vanished reference (the group deleted meanwhile) only refreshes it;
    // the group is reloaded in every case, which raises EWorkGroupError when it is gone. Other
    // errors pass on (after a reload whose own failure is left to the next one).
    TScheduleChangeResult WriteChange(const std::function<void()>& write);

private:
    void ReloadQuietly();

    TFbStatement* fStatement;
    TReloadAfterConflict fReloadAfterConflict;
    int fGroupId = 0;
    std::optional<int> fPatternId;
    bool fPeriodic = false;
    int fPatternLength = 1;
    std::unique_ptr<TMultiIntervalList> fPatternIntervals;
    QDate fStart;
    std::optional<QDate> fLast;
    std::optional<int> fPatternDay;
};

// Create needs a pattern, edit only a selection, clear a marked day among the selected ones.
// monthMarks: the calendar's marks; firstDay … lastDay: the selected days of the month, 0-based
// (firstDay < 0: no selection).
TScheduleActions ScheduleActions(const TWorkGroupSchedule& schedule, const std::vector<bool>& monthMarks,
                                 int firstDay, int lastDay);

// Shown when the group disappears under the page, which then closes.
QString WorkGroupGoneText();
