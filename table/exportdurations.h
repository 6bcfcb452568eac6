#pragma once

#include "exportsettings.h"

#include <QString>
#include <QStringView>

#include <optional>

class TColumn;

// Durations in report cells, for the exports' time formats. Reports write a duration as a text cell
// of its own: hours and minutes, with seconds where a sum or an average has them ("8:30", "08:00",
// "176:30:00"; hours not wrapped at 24, a minus when negative). A moment of the day is either a
// date-time column or a part of a longer text ("08:01 - 17:05", "08:55 (00:05)"). So a text cell
// that holds nothing but a duration is one, and every other cell keeps its text.

struct TCellDuration {
    qint64 Seconds = 0;
    // Written with its seconds ("176:30:00"), not only hours and minutes.
    bool WithSeconds = false;
};

// The duration that the whole text stands for: [-]H…:MM or [-]H…:MM:SS, minutes and seconds below
// 60. Nothing for any other text.
std::optional<TCellDuration> ParseCellDuration(QStringView text);

// The number an export writes for the duration: days with tfHM (a spreadsheet's time of day and
// duration), hours with tfHours, whole minutes (rounded to the nearest) with tfMinutes.
double DurationInTimeFormat(qint64 seconds, TTimeFormat format);

// The duration as a text: hours with digits decimals (kept to 0..9), the Russian decimal comma and
// no digit grouping ("8,5000") with tfHours; whole minutes ("510") with tfMinutes; hours, minutes
// and, when it had them, seconds ("8:30", "176:30:00") with tfHM.
QString FormattedDuration(const TCellDuration& duration, TTimeFormat format, int digits);

// The text a text export writes for a cell: a duration of a text column in the chosen time format,
// every other cell (and every cell with tfHM) as its text.
QString ExportCellText(const TColumn& column, int row, TTimeFormat format, int digits);
