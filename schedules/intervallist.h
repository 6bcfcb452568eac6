#pragma once

#include "intervalerror.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Every schedule is held as an ordered list of typed minute intervals on a bounded minute axis.
// Each element also carries a coarser pixel coordinate so that the schedule controls draw and drag
// intervals without deriving positions again. Interval type 0 is work time, type 1 an inter-shift
// interval; the lists themselves give the types no meaning.

// A span of minutes [Start, Finish), or a pair of pixels for the pixel operations.
struct TMinuteInterval {
    int32_t Start = 0;
    int32_t Finish = 0;

    friend bool operator==(const TMinuteInterval&, const TMinuteInterval&) = default;
};

// One stored element.
struct TPracticMinuteInterval {
    int32_t Start = 0;
    int32_t Finish = 0;
    int32_t PixelStart = 0;  // derived from Start
    int32_t PixelFinish = 0; // derived from Finish
    int32_t Index = 0;       // the element's own position, kept up to date
    int16_t IntervalType = 0;
    int32_t UserData = 0;
};

// The base list: intervals in any place, overlaps allowed. Refusals raise EIntervalError (bad
// intervals) or ERangeError (bad index) and leave the list as it was. Events are called
// synchronously, after the change.
class TMultiIntervalList {
public:
    // Raised after an element's position changed.
    using TNotifyEvent = std::function<void(TMultiIntervalList& sender)>;
    // Raised after an element was deleted (param = its index) or inserted (param = its new index).
    using TOneParamEvent = std::function<void(TMultiIntervalList& sender, int param)>;

    // Longer intervals are refused, in minutes (22 days 18:07).
    static constexpr int32_t MaxIntervalLength = 32767;
    // The open ends of MaxIntervals and MaxPixels.
    static constexpr int32_t NoLowerBound = INT32_MIN;
    static constexpr int32_t NoUpperBound = 2147483646;

    // max: length of the minute axis (at least 2); mul: minutes per pixel (at least 1).
    TMultiIntervalList(int32_t max, int32_t mul);
    virtual ~TMultiIntervalList() = default;
    TMultiIntervalList(const TMultiIntervalList&) = delete;
    TMultiIntervalList& operator=(const TMultiIntervalList&) = delete;

    virtual int GetCount() const;
    int Count() const { return GetCount(); }
    int32_t Mul() const { return fMul; }
    int32_t MaxTime() const { return fMax; }
    // Length of the pixel axis: MaxTime / Mul rounded up.
    int32_t MaxPixel() const { return fMaxPixels; }
    // The elements in list order, for loops that read many of them.
    std::span<const TPracticMinuteInterval> Items() const { return fIntervals; }

    virtual TMinuteInterval GetInterval(int index) const;
    // Moves element index to another place in minutes, within GetMaxInterval(index).
    virtual void SetInterval(int index, TMinuteInterval value);
    // The gap before element index, index in [0, Count]: from the end of the element before
    // (or 0) to the start of this one (or MaxTime).
    virtual TMinuteInterval GetFreeInterval(int index) const;
    // The widest minute range element index may be moved to: from the end of the element before
    // to the start of the one after, both rounded up to whole pixels; open at the list's ends.
    virtual TMinuteInterval GetMaxInterval(int index) const;
    virtual TMinuteInterval GetPixels(int index) const;
    // Moves element index to another place in pixels, within GetMaxPixels(index).
    virtual void SetPixels(int index, TMinuteInterval value);
    // The widest pixel range element index may be moved to.
    virtual TMinuteInterval GetMaxPixels(int index) const;
    virtual int16_t GetIntervalType(int index) const;
    virtual void SetIntervalType(int index, int16_t value);
    int32_t GetUserData(int index) const;
    void SetUserData(int index, int32_t value);

    // The index of the first element that ends after minute (the element it lies in, or the one
    // after the gap it lies in); Count when there is none. isWorkInterval tells whether the minute
    // lies inside that element.
    virtual int IndexbyMinutes(int32_t minute, bool& isWorkInterval) const;
    int IndexbyMinutes(int32_t minute) const;
    // The element or gap under pixel: the index of the first element that the pixel is before
    // (a gap) or inside (isWorkInterval, PixelFinish inclusive); Count for the gap after the last
    // element; -1 off the axis.
    virtual int IndexbyPixel(int32_t pixel, bool& isWorkInterval) const;
    virtual int32_t MinuteByPixel(int32_t pixel) const;
    // Not provided: always raises.
    virtual int32_t PixelByMinute(int32_t minute) const;

    // Inserts an interval before the first element that ends after its start and returns the
    // index at which it now stands (-1 when it was dropped as empty). Only the length is
    // checked; empty elements are then dropped (see the implementation).
    virtual int Add(TMinuteInterval interval, int16_t intervalType, int32_t userData);
    int Add(int32_t start, int32_t finish, int16_t intervalType = 0, int32_t userData = 0) {
        return Add(TMinuteInterval{start, finish}, intervalType, userData);
    }
    // Replaces the elements by copies of source's, which must have the same axis.
    virtual void Assign(const TMultiIntervalList& source);
    // Deletes every element, last first, one OnDelete each.
    virtual void Clear();
    virtual void Delete(int index);

    // Sum of the lengths of all elements, whatever their type; overlaps count twice.
    int64_t CalcTotalTime() const;

    const TNotifyEvent& OnChange() const { return fOnChange; }
    void SetOnChange(TNotifyEvent handler) { fOnChange = std::move(handler); }
    const TOneParamEvent& OnDelete() const { return fOnDelete; }
    void SetOnDelete(TOneParamEvent handler) { fOnDelete = std::move(handler); }
    const TOneParamEvent& OnGrow() const { return fOnGrow; }
    void SetOnGrow(TOneParamEvent handler) { fOnGrow = std::move(handler); }

protected:
    // Derives the pixels of element index from its minutes, kept clear of its neighbours' pixels.
    virtual void RecalcPixels(int index);
    // Derives the minutes of element index from its pixels; an end beyond the axis keeps its minute.
    virtual void RecalcMinutes(int index);

    void CheckIndex(int index) const;
    // The checks every move makes before it looks at the neighbours: not inverted, not too long,
    // not empty.
    static void CheckShape(TMinuteInterval value);
    // Stores new minutes of element index, derives its pixels and raises OnChange.
    void StoreInterval(int index, TMinuteInterval value);
    // Opens a slot at index for a new element, derives its pixels and raises OnGrow.
    void InsertAt(int index, TMinuteInterval interval, int16_t intervalType, int32_t userData);

private:
    int DropEmpty(int addedIndex, bool inMinutes);
    void Renumber(int from);
    void RaiseChange();
    void RaiseGrow(int index);
    void RaiseDelete(int index);

    int32_t fMul;
    int32_t fMax;
    int32_t fMaxPixels;
    std::vector<TPracticMinuteInterval> fIntervals;
    TNotifyEvent fOnChange;
    TOneParamEvent fOnDelete;
    TOneParamEvent fOnGrow;
};

// Intervals confined to the axis [0, MaxTime].
class TIntervalList : public TMultiIntervalList {
public:
    using TMultiIntervalList::Add;
    using TMultiIntervalList::TMultiIntervalList;

    int Add(TMinuteInterval interval, int16_t intervalType, int32_t userData) override;
    void SetInterval(int index, TMinuteInterval value) override;
    void SetPixels(int index, TMinuteInterval value) override;
};

// Intervals that never overlap the one after them; touching intervals of the glue type merge
// as they are added.
class TGluedIntervalList : public TMultiIntervalList {
public:
    using TMultiIntervalList::Add;

    TGluedIntervalList(int32_t max, int32_t mul) : TMultiIntervalList(max, mul) {}

    int16_t GlueType() const { return fGlueType; }
    void SetGlueType(int16_t value) { fGlueType = value; }

    // Refuses an interval that overlaps a stored one. An interval of the glue type that touches
    // a glue-type element extends that element (the following one first) and returns its index;
    // any other is inserted in order.
    int Add(TMinuteInterval interval, int16_t intervalType, int32_t userData) override;

private:
    int16_t fGlueType = 1;
};
