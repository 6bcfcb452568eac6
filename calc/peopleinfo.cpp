/*
 * Bounds-checked access to a person's day results, the non-const overload reusing the const one.
 */
#include "peopleinfo.h"

#include "zentroperror.h"

#include <utility>

TDayTimeInfo& TTimePeopleInfo::GetDayTimeInfo(int index) {
    return const_cast<TDayTimeInfo&>(std::as_const(*this).GetDayTimeInfo(index));
}

const TDayTimeInfo& TTimePeopleInfo::GetDayTimeInfo(int index) const {
    // Indices run 0..kMaxReportDays-1, whatever the period's length.
    if (index < 0 || index >= kMaxReportDays)
        throw ERangeError::InvalidIndex(index);
    return fDays[static_cast<std::size_t>(index)];
}
