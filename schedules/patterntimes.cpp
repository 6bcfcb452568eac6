/*
 * Converts pattern minutes to day-and-time field pairs and back, and picks what the slider's
 * selection shows.
 */
#include "patterntimes.h"

#include "timetext.h"

namespace {

constexpr int kDay = 1440;

} // namespace

TPatternTimeField PatternTimeToField(int minute) {
    const int hours = minute / 60;
    return {hours / 24, MinutesToStr((hours % 24) * 60 + minute % 60)};
}

int PatternFieldToMinutes(int day, QStringView text) {
    return day * kDay + StrToMinutes(text);
}

TIntervalSelection SelectionFields(const TMultiIntervalList& list, int index, bool isWorkInterval) {
    // An index equal to Count is allowed; it names the gap after the last interval, never an
    // editable one.
    if (index < 0 || index > list.Count())
        return {};
    if (isWorkInterval && index < list.Count())
        return {list.GetInterval(index), true};
    return {list.GetFreeInterval(index), false};
}
