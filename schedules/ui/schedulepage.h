#pragma once

#include "helptopics.h"
#include "mainpage.h"
#include "updateconflict.h"
#include "workgroupschedule.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class TMonthMap;
class TSchedulePeriod;

// Changes the group's schedule for a period and says how it ended; the page's "Изменить расп."
// runs the interval editor through one of these.
using TScheduleAction = std::function<TScheduleChangeResult(TWorkGroupSchedule& schedule,
                                                            const TSchedulePeriod& period, QWidget* parent)>;

// The schedule of one work group: "Расписание на" a month and year, the month's calendar with the
// days that hold rows in grey, the legend, the information line about the last creation from the
// pattern, and "Создать расп.", "Изменить расп.", "Очистить расп." acting on the selected days
// (also from the calendar's menu; a double-click edits). After each change the marks are read
// again; when the group has vanished the page says so and asks to be closed.
class TfrSchedulePage : public QWidget, public TMainPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = htSchedulePage;

    // statement: the main window's read-write statement (EZentropError "Требуется IBSQL" without
    // one); the group is loaded at once (EWorkGroupError when there is none). editSchedule: what
    // "Изменить расп." runs; requestClose: how the page asks the main window to close it.
    TfrSchedulePage(TFbStatement* statement, int groupId, TScheduleAction editSchedule,
                    std::function<void()> requestClose, QWidget* parent = nullptr,
                    TReloadAfterConflict reload = {});
    ~TfrSchedulePage() override;

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    bool Refresh() override;

    TWorkGroupSchedule& Schedule() { return fSchedule; }
    TMonthMap& Map() const { return *fMap; }
    // Shows that month and reads its marks, as the month drop-down and the year do.
    void ShowMonth(int year, int month);
    // The selected days as a period; none without a selection.
    std::optional<TSchedulePeriod> SelectedPeriod() const;

    // The buttons' actions.
    void CreateSchedule();
    void EditSchedule();
    void ClearSchedule();

private:
    QWidget* BuildMonthRow();
    QWidget* BuildButtons();
    QWidget* BuildLegend();
    void BuildMenu();
    QPushButton* ActionButton(QWidget* parent, const char* verb, const char* name);
    void ReadMarks();
    void UpdateActions();
    void ShowInformation();
    // Runs a change of the schedule on the selected days, then shows the group as it now is.
    void RunChange(const TScheduleAction& change);
    void GroupGone();

    TWorkGroupSchedule fSchedule;
    TScheduleAction fEditSchedule;
    std::function<void()> fRequestClose;
    std::vector<bool> fMarks;
    QComboBox* fMonth = nullptr;
    QSpinBox* fYear = nullptr;
    TMonthMap* fMap = nullptr;
    QLabel* fInformation = nullptr;
    QPushButton* fCreate = nullptr;
    QPushButton* fEdit = nullptr;
    QPushButton* fClear = nullptr;
    QMenu* fMenu = nullptr;
    QAction* fEditAction = nullptr;
    QAction* fClearAction = nullptr;
};

// The page of the work group context.ID; editSchedule runs "Изменить расп.". Nullptr when the page
// cannot be opened (the reason was shown).
std::unique_ptr<TMainPage> OpenSchedulePage(const TPageContext& context, TScheduleAction editSchedule,
                                            TReloadAfterConflict reload = {});
