#pragma once

#include "scheduledaytable.h"
#include "schedulerows.h"

#include <memory>
#include <optional>
#include <vector>

// Creating a work group's schedule for a period from its pattern ("Создать расп."), in the steps
// the page goes through around its creation dialog:
//
//   TScheduleCreation creation(schedule, period);
//   if (creation.Prepare() != scDone)
//       return;                                  // refused or not confirmed
//   dialog: "Первый день шаблона:" 1 … creation.PatternLength(), preset SuggestedFirstDay() + 1
//   creation.Generate(chosen - 1);               // on "ОК"; an error leaves the dialog open
//   creation.Write();
class TScheduleCreation : public TSchedulePeriodRows {
public:
    TScheduleCreation(TWorkGroupSchedule& schedule, const TSchedulePeriod& period);
    ~TScheduleCreation();

    // Refuses a group without a pattern and a period that begins before the schedule's start
    // (warnings, scRefused); asks CONFIRM_SHEDULERECREATE when the period begins before the last
    // generated day and CONFIRM_SHEDULERECREATECLEAR when the period already holds intervals
    // (scDeclined unless "Да"); reads the period's rows, whose overlaps the result list refuses
    // ("Неправильный интервал", passed on); computes the suggested first pattern day and the day
    // table. scDone: ready to generate.
    TScheduleChangeResult Prepare();

    int PatternLength() const { return fSchedule.PatternLength(); }
    // 0-based; the dialog shows it plus one.
    int SuggestedFirstDay() const { return fSuggestedFirstDay; }
    const TDayTable& DayTable() const { return *fDayTable; }

    // Generates anew into the result list from firstDay (0-based, 0 … PatternLength() − 1, else
    // ERangeError). Errors leave the creation ready for another try.
    void Generate(int firstDay);
    // The generated schedule on the period's axis.
    const TGluedIntervalList& Result() const { return *fResult; }
    // What WG_PATTERNDAY receives.
    int PatternDay() const { return fPatternDay; }

    // Writes WG_LAST (the period's last day) and WG_PATTERNDAY, and the period's rows, recycling
    // the keys of the rows read by Prepare, in one transaction (WriteChange). Rows that reached
    // over the period's edges keep their parts outside the period.
    TScheduleChangeResult Write();

private:
    std::unique_ptr<TGluedIntervalList> fResult;
    std::unique_ptr<TDayTable> fDayTable;
    std::vector<TScheduleInterval> fOutside; // parts of the period's rows outside it
    int fSuggestedFirstDay = 0;
    int fPatternDay = 0;
    bool fGenerated = false;
};

// The whole creation without a dialog: firstDay (0-based) or else the suggested one.
TScheduleChangeResult CreateSchedule(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                     std::optional<int> firstDay = {});
