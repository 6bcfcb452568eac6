#pragma once

#include "intervallist.h"
#include "typedlists.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One work group prepared for one report period: its work intervals and inter-shift intervals in
// period minutes, and the zones that are not its workplace. People without a work group are
// computed against an empty group: no intervals, only zone 0 as non-work zone.
class TWorkGroup {
public:
    // Bit 0 of Flags: "Игнорировать промежуточные входы-выходы", a shift counts from its first
    // entry to its last exit.
    static constexpr std::uint32_t wgfIgnoreIntermediatePasses = 1;

    // Both interval lists are made with the axis length maxMinutes; -1 leaves them out until
    // SetMaxMinutes gives the group its period.
    explicit TWorkGroup(int maxMinutes);
    virtual ~TWorkGroup();
    TWorkGroup(const TWorkGroup&) = delete;
    TWorkGroup& operator=(const TWorkGroup&) = delete;

    // A new axis length discards both interval lists and makes new, empty ones (none for an
    // axis below 2 minutes); the same length keeps them.
    void SetMaxMinutes(int maxMinutes);
    int MaxMinutes() const { return fMaxMinutes; }

    // Whether a zone is a workplace of the group. Zone 0 (outside) never is.
    bool IsWorkZone(int zoneNumber) const { return fNotWorkZones.IndexOf(zoneNumber) < 0; }
    bool IgnoresIntermediatePasses() const { return (Flags & wgfIgnoreIntermediatePasses) != 0; }

    // Zones that are not a workplace; always holds zone 0.
    TIntegerList& NotWorkZones() { return fNotWorkZones; }
    const TIntegerList& NotWorkZones() const { return fNotWorkZones; }
    // Inter-shift intervals (type 1) with the sentinels at both ends of the period; null while
    // the group has no axis.
    TGluedIntervalList* ShiftIntervals() const { return fShiftIntervals.get(); }
    // Work intervals (type 0), ordered by start; null while the group has no axis.
    TMultiIntervalList* Intervals() const { return fIntervals.get(); }

    int ID = -1;
    QString Name;
    std::uint32_t Flags = 0;

private:
    TIntegerList fNotWorkZones;
    std::unique_ptr<TGluedIntervalList> fShiftIntervals;
    std::unique_ptr<TMultiIntervalList> fIntervals;
    int fMaxMinutes = -1;
};

// The work groups of a report; the list owns them (and so cannot be copied).
class TWorkGroupsList {
public:
    virtual ~TWorkGroupsList();

    // Appends the group and returns its index.
    virtual int AddGroup(std::unique_ptr<TWorkGroup> group);
    virtual void Clear();
    // Index of the first group with this ID, -1 when none.
    virtual int IndexOf(int id) const;

    TWorkGroup* GetGroupbyID(int id) const;
    // Raises "Недопустимый индекс массива (index)" outside 0..count-1.
    TWorkGroup& GetGroups(int index) const;
    int GetGroupCount() const { return static_cast<int>(fGroups.size()); }

private:
    std::vector<std::unique_ptr<TWorkGroup>> fGroups;
};

// People come in ID order and colleagues tend to share a group, so the group added last is
// remembered: looking it up again costs no search.
class TCachedWorkGroupsList : public TWorkGroupsList {
public:
    TCachedWorkGroupsList() { DropCache(); }

    int AddGroup(std::unique_ptr<TWorkGroup> group) override;
    void Clear() override;
    // The remembered index when id is the last added group's; otherwise the search of the base
    // list, which does not change what is remembered.
    int IndexOf(int id) const override;
    void DropCache();

private:
    int fLastID = -1;
    int fLastIndex = -1;
};
