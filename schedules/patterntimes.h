#pragma once

#include "intervallist.h"

#include <QString>
#include <QStringView>

#include <optional>

// The time fields and the selection of the interval editors (a whole pattern, or one day of a
// reaction).
//
// A field of the pattern editor shows a time of day only; the day of the pattern it belongs to is
// kept beside it. The day interval editor's fields carry no day: they show and read minutes with
// MinutesToStr / StrToMinutes of timetext.h.

struct TPatternTimeField {
    int Day = 0;  // 0 = the pattern's first day
    QString Text; // "hh:mm", the hour within that day
};

// The field of a minute of the pattern: 1500 is day 1, "01:00"; 1440 is day 1, "00:00".
TPatternTimeField PatternTimeToField(int minute);
// The minute a field stands for: (day × 24 + hour) × 60 + minutes. A text that is no time raises
// the conversion error of StrToMinutes.
int PatternFieldToMinutes(int day, QStringView text);

// What the fields and the "Изменить" / "Удалить" buttons show for the slider's selection: an
// interval shows itself and may be changed or deleted; a gap shows its extent and may not.
struct TIntervalSelection {
    std::optional<TMinuteInterval> Shown; // none: nothing selected, the fields keep their text
    bool CanChange = false;
};

// index and isWorkInterval as IndexbyPixel gives them; index -1 is "nothing selected".
TIntervalSelection SelectionFields(const TMultiIntervalList& list, int index, bool isWorkInterval);
