#pragma once

#include "reportparams.h"

#include <array>

// What a report's setup hands to its builder: the engine's parameters and the report's own choices.
// Each report reads the fields it needs; the choices below default to the setup dialogs' built-in
// settings.

// "Считать в отчете" of the working-time reports: what a day cell shows.
struct TCalcSwitches {
    bool Enter = true; // "Время первого прихода" (CalcFE)
    bool Exit = true;  // "Время последнего ухода" (CalcLE)
    bool Time = true; // "Время, проведенное на территории предприятия" (CalcTime)
    bool Zentrop = true; // "Рабочее время" (CalcWT)

    bool Any() const { return Enter || Exit || Time || Zentrop; }
    bool operator==(const TCalcSwitches&) const = default;
};

// "Видимые колонки": "ФИО" (always shown), "Табельный номер", "Подразделение".
using TColVisibling = std::array<bool, 3>;
inline constexpr TColVisibling kAllColumnsVisible{true, true, true};

struct TReportRequest {
    TCreatingReportParams Params;
    TCalcSwitches Calc;
    TColVisibling ColVisibling = kAllColumnsVisible;
};
