/*
 * Both comparisons decode Windows-1251 and compare case-insensitively, so map ordering and
 * equality agree.
 */
#include "ibntypes.h"

#include "win1251.h"

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    return Win1251::Decode(a).compare(Win1251::Decode(b), Qt::CaseInsensitive) == 0;
}

bool TTextLessIgnoringCase::operator()(std::string_view a, std::string_view b) const {
    return Win1251::Decode(a).compare(Win1251::Decode(b), Qt::CaseInsensitive) < 0;
}
