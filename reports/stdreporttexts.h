#pragma once

#include "peopleinfo.h"
#include "reportrequest.h"

#include <QString>

#include <span>

// The texts of the standard working-time report ("Рабочее время") made from a person's days.

// A day cell: first entry, " - ", last exit, "  " presence, " (" worked time ")", each part as
// the switches ask ("08:01 - 17:05  09:04 (08:00)"; a missing entry or exit reads "--:--").
QString StdDayCellText(const TDayTimeInfo& day, const TCalcSwitches& calc);

// "Общее время" and "Среднее время" of a person.
struct TStdTotals {
    QString All;     // TotAllTime: "176:30:00(160:00:00)", "176:30:00" or "(160:00:00)"
    QString Average; // TotSredTime: the same shape from the daily averages
    bool operator==(const TStdTotals&) const = default;
};

// The presence sum (days with presence are counted for its average) and the worked sum (days both
// scheduled and worked are counted for its average) of the given days, written as H:MM:SS. The
// total is empty when the sum it starts with is zero, and so is the average then.
TStdTotals StdReportTotals(std::span<const TDayTimeInfo> days, const TCalcSwitches& calc);

// The legend box's text: "Содержимое ячейки:", a sample cell made of the parts' names and, when
// entries or exits are shown, what "--:--" means.
QString StdLegendText(const TCalcSwitches& calc);
