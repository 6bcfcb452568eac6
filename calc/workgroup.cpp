/*
 * Gives work groups their period axis and keeps them in an owning list with lookup by ID. The
 * cached list skips the search for the group added last. A group's two interval lists exist only
 * after SetMaxMinutes gives an axis of at least 2 minutes, and they are rebuilt empty whenever
 * that length changes.
 */
#include "workgroup.h"

#include "zentroperror.h"

namespace {

// The schedule controls draw these lists at 5 minutes per pixel; the calculation keeps the scale.
constexpr int kMinutesPerPixel = 5;

} // namespace

TWorkGroup::TWorkGroup(int maxMinutes) {
    // Zone 0 goes in first, so every group, loaded or empty, treats it as non-work.
    fNotWorkZones.Add(0);
    SetMaxMinutes(maxMinutes);
}

TWorkGroup::~TWorkGroup() = default;

void TWorkGroup::SetMaxMinutes(int maxMinutes) {
    // The same length keeps the lists and the intervals already in them, so setting the period's
    // length again loses nothing.
    if (maxMinutes == fMaxMinutes)
        return;
    // The old lists are dropped first, so an axis below 2 (such as -1 from the constructor) leaves
    // both null.
    fShiftIntervals.reset();
    fIntervals.reset();
    if (maxMinutes >= 2) { // the shortest axis an interval list accepts
        fShiftIntervals = std::make_unique<TGluedIntervalList>(maxMinutes, kMinutesPerPixel);
        fIntervals = std::make_unique<TMultiIntervalList>(maxMinutes, kMinutesPerPixel);
    }
    fMaxMinutes = maxMinutes;
}

TWorkGroupsList::~TWorkGroupsList() = default;

int TWorkGroupsList::AddGroup(std::unique_ptr<TWorkGroup> group) {
    fGroups.push_back(std::move(group));
    return GetGroupCount() - 1;
}

void TWorkGroupsList::Clear() {
    fGroups.clear();
}

// A linear search where the first match wins, so a later group with a repeated ID is never found
// by ID.
int TWorkGroupsList::IndexOf(int id) const {
    for (int i = 0; i < GetGroupCount(); ++i)
        if (fGroups[static_cast<std::size_t>(i)]->ID == id)
            return i;
    return -1;
}

TWorkGroup* TWorkGroupsList::GetGroupbyID(int id) const {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : fGroups[static_cast<std::size_t>(index)].get();
}

TWorkGroup& TWorkGroupsList::GetGroups(int index) const {
    if (index < 0 || index >= GetGroupCount())
        throw ERangeError::InvalidIndex(index);
    return *fGroups[static_cast<std::size_t>(index)];
}

int TCachedWorkGroupsList::AddGroup(std::unique_ptr<TWorkGroup> group) {
    const int id = group->ID;
    const int index = TWorkGroupsList::AddGroup(std::move(group));
    // The new group is remembered, so the next lookup of its ID returns this index without a
    // search.
    fLastIndex = index;
    fLastID = id;
    return index;
}

void TCachedWorkGroupsList::Clear() {
    TWorkGroupsList::Clear();
    DropCache();
}

int TCachedWorkGroupsList::IndexOf(int id) const {
    // A miss falls through to the base search and leaves the remembered group unchanged.
    if (id == fLastID)
        return fLastIndex;
    return TWorkGroupsList::IndexOf(id);
}

void TCachedWorkGroupsList::DropCache() {
    fLastID = -1;
    fLastIndex = -1;
}
