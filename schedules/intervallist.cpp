/*
 * Keeps ordered, typed minute intervals with a pixel projection for the schedule controls, plus
 * two stricter variants. Every insertion goes through InsertAt, which renumbers the elements,
 * derives pixels from minutes (RecalcPixels) and raises OnGrow. A move in minutes goes through
 * StoreInterval; a move in pixels derives the minutes back (RecalcMinutes). Both raise OnChange.
 * An element's pixels are clamped against its neighbours' pixels when they are derived.
 * TIntervalList checks the axis before delegating; TGluedIntervalList refuses overlaps and merges
 * touching intervals of its glue type.
 */
#include "intervallist.h"


#include <QString>

#include <algorithm>

namespace {

QString InvalidIntervalText() {
    return QStringLiteral("Неправильный интервал");
}
QString StartAfterFinishText() {
    return QStringLiteral("Начало интервала превышает конец интервала");
}
QString TooLongText() {
    return QStringLiteral("Длина интервала больше 22 дней");
}
QString EmptyText() {
    return QStringLiteral("Длина интервала равна 0");
}

// Saturates instead of wrapping, so a pixel times mul beyond the int32 range becomes INT32_MAX or
// INT32_MIN.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Division rounding toward minus infinity, where C++ "/" truncates toward zero. For example,
// FloorDiv(-7, 3) is -3 while -7 / 3 is -2. b must be positive.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// a / b rounded to the nearest integer, halves to the even neighbour; b > 0.
int32_t RoundDiv(int64_t a, int64_t b) {
    // Examples: 7/2 gives q 3 and twiceRest 2 == b with q odd, so 4. 5/2 gives q 2 with q even, so
    // it stays 2. 8/3 gives q 2 and twiceRest 4 > 3, so 3.
    int64_t q = FloorDiv(a, b);
    const int64_t twiceRest = 2 * (a - q * b);
    if (twiceRest > b || (twiceRest == b && (q & 1) != 0))
        ++q;
    return ClampToInt32(q);
}

// a / b rounded up to a whole number, then multiplied by b again; b > 0.
int32_t CeilToMultiple(int64_t a, int64_t b) {
    // Ceiling through floor of the negation: for a 7, b 5, FloorDiv(-7, 5) is -2, so the result is
    // 2 × 5 = 10. An exact multiple such as 10 stays 10.
    return ClampToInt32(-FloorDiv(-a, b) * b);
}

bool TooLong(int64_t start, int64_t finish) {
    // The length is computed in 64 bits so extreme ends cannot overflow; a length of exactly
    // MaxIntervalLength is still accepted.
    return finish - start > TMultiIntervalList::MaxIntervalLength;
}

} // namespace

TMultiIntervalList::TMultiIntervalList(int32_t max, int32_t mul) : fMul(mul), fMax(max) {
    if (mul <= 0)
        throw EZentropError(QStringLiteral("Mul должен быть больше 0"));
    if (max <= 1)
        throw EZentropError(QStringLiteral("Max должен быть больше 1"));
    // The pixel axis is max divided by mul, rounded up. For example, max 1440 and mul 7 give (1440
    // + 6) / 7 = 206 pixels.
    fMaxPixels = static_cast<int32_t>((int64_t(max) + mul - 1) / mul);
}

int TMultiIntervalList::GetCount() const {
    return static_cast<int>(fIntervals.size());
}

void TMultiIntervalList::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount())
        throw ERangeError::InvalidIndex();
}

TMinuteInterval TMultiIntervalList::GetInterval(int index) const {
    CheckIndex(index);
    const TPracticMinuteInterval& item = fIntervals[index];
    return {item.Start, item.Finish};
}

// The order of the tests decides the message: an inverted interval reports that before its length,
// and an empty one such as 5..5 is reported last.
void TMultiIntervalList::CheckShape(TMinuteInterval value) {
    if (value.Start > value.Finish)
        throw EIntervalError(StartAfterFinishText());
    if (TooLong(value.Start, value.Finish))
        throw EIntervalError(TooLongText());
    if (value.Start == value.Finish)
        throw EIntervalError(EmptyText());
}

void TMultiIntervalList::SetInterval(int index, TMinuteInterval value) {
    CheckIndex(index);
    CheckShape(value);
    // The room uses the neighbours' minutes rounded up to whole pixels. With mul 5 and the
    // previous element ending at minute 7, the earliest allowed start is 10. The latest allowed
    // finish is the next element's start rounded up the same way.
    const TMinuteInterval room = GetMaxInterval(index);
    if (value.Start < room.Start || value.Finish > room.Finish)
        throw EIntervalError(InvalidIntervalText());
    StoreInterval(index, value);
}

void TMultiIntervalList::StoreInterval(int index, TMinuteInterval value) {
    fIntervals[index].Start = value.Start;
    fIntervals[index].Finish = value.Finish;
    // Only this element's pixels are derived again, and this happens before OnChange so listeners
    // see both coordinates current.
    RecalcPixels(index);
    RaiseChange();
}

TMinuteInterval TMultiIntervalList::GetFreeInterval(int index) const {
    if (index < 0 || index > GetCount())
        throw ERangeError::InvalidIndex();
    // Uses raw minutes, unlike GetMaxInterval. On an empty list, index 0 gives the whole axis
    // 0..fMax.
    return {index == 0 ? 0 : fIntervals[index - 1].Finish,
            index == GetCount() ? fMax : fIntervals[index].Start};
}

TMinuteInterval TMultiIntervalList::GetMaxInterval(int index) const {
    CheckIndex(index);
    return {index == 0 ? NoLowerBound : CeilToMultiple(fIntervals[index - 1].Finish, fMul),
            index == GetCount() - 1 ? NoUpperBound : CeilToMultiple(fIntervals[index + 1].Start, fMul)};
}

TMinuteInterval TMultiIntervalList::GetPixels(int index) const {
    CheckIndex(index);
    const TPracticMinuteInterval& item = fIntervals[index];
    return {item.PixelStart, item.PixelFinish};
}

void TMultiIntervalList::SetPixels(int index, TMinuteInterval value) {
    CheckIndex(index);
    if (value.Start > value.Finish)
        throw EIntervalError(StartAfterFinishText());
    // The length is checked in minutes; an end off the pixel axis keeps its minute.
    const TPracticMinuteInterval& item = fIntervals[index];
    // For the length check, an end off the pixel axis is measured with the element's current
    // minute for that end. Otherwise the pixel is multiplied by mul, e.g. pixels 10..20 with mul 5
    // give a length of 50 minutes.
    const int64_t start = value.Start >= 0 ? int64_t(value.Start) * fMul : item.Start;
    const int64_t finish = value.Finish <= fMaxPixels ? int64_t(value.Finish) * fMul : item.Finish;
    if (TooLong(start, finish))
        throw EIntervalError(TooLongText());
    // Emptiness is judged in pixels: equal pixels mean no extent on the drawing.
    if (value.Start == value.Finish)
        throw EIntervalError(EmptyText());
    const TMinuteInterval room = GetMaxPixels(index);
    if (value.Start < room.Start || value.Finish > room.Finish)
        throw EIntervalError(InvalidIntervalText());

    // The pixels are stored as given and the minutes follow from them. A minute off the pixel grid
    // therefore snaps to a multiple of mul: start 52 moved to pixel 10 with mul 5 becomes 50.
    fIntervals[index].PixelStart = value.Start;
    fIntervals[index].PixelFinish = value.Finish;
    RecalcMinutes(index);
    RaiseChange();
}

TMinuteInterval TMultiIntervalList::GetMaxPixels(int index) const {
    CheckIndex(index);
    return {index == 0 ? NoLowerBound : fIntervals[index - 1].PixelFinish,
            index == GetCount() - 1 ? NoUpperBound : fIntervals[index + 1].PixelStart};
}

int16_t TMultiIntervalList::GetIntervalType(int index) const {
    CheckIndex(index);
    return fIntervals[index].IntervalType;
}

void TMultiIntervalList::SetIntervalType(int index, int16_t value) {
    CheckIndex(index);
    fIntervals[index].IntervalType = value;
}

int32_t TMultiIntervalList::GetUserData(int index) const {
    CheckIndex(index);
    return fIntervals[index].UserData;
}

void TMultiIntervalList::SetUserData(int index, int32_t value) {
    CheckIndex(index);
    fIntervals[index].UserData = value;
}

int TMultiIntervalList::IndexbyMinutes(int32_t minute, bool& isWorkInterval) const {
    isWorkInterval = false;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const TPracticMinuteInterval& item = fIntervals[i];
        // Example with elements [60,120) and [200,300): minute 100 gives 0 and inside; minute 150
        // gives 1 and not inside (the gap before it); minute 300 gives 2, which is Count.
        if (minute < item.Start || minute < item.Finish) {
            isWorkInterval = item.Start <= minute && minute < item.Finish;
            return i;
        }
    }
    return count;
}

int TMultiIntervalList::IndexbyMinutes(int32_t minute) const {
    bool inside;
    return IndexbyMinutes(minute, inside);
}

int TMultiIntervalList::IndexbyPixel(int32_t pixel, bool& isWorkInterval) const {
    isWorkInterval = false;
    if (pixel < 0)
        return -1;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        // A pixel before the element's PixelStart lies in the gap in front of it.
        if (pixel < fIntervals[i].PixelStart)
            return i;
        // PixelFinish counts as inside, so a pixel that is one element's PixelFinish and the next
        // one's PixelStart resolves to the earlier element.
        if (pixel <= fIntervals[i].PixelFinish) {
            isWorkInterval = true;
            return i;
        }
    }
    // After the last element, pixels up to fMaxPixels inclusive are the trailing gap; any pixel
    // beyond that is off the axis.
    return pixel <= fMaxPixels ? count : -1;
}

int32_t TMultiIntervalList::MinuteByPixel(int32_t pixel) const {
    return ClampToInt32(int64_t(pixel) * fMul);
}

int32_t TMultiIntervalList::PixelByMinute(int32_t) const {
    throw EZentropError(QStringLiteral("Function not implemented"));
}

void TMultiIntervalList::RecalcPixels(int index) {
    TPracticMinuteInterval& item = fIntervals[index];
    // A start before the axis gets pixel -1, and a finish past fMax gets fMaxPixels + 1, one pixel
    // beyond each edge.
    if (item.Start < 0) {
        item.PixelStart = -1;
    } else {
        // Rounds to the nearest pixel, then raises the result to the previous element's
        // PixelFinish. With mul 5, start 52 rounds to 10 (10.4); if the previous PixelFinish is
        // 12, the start becomes 12.
        int32_t pixel = RoundDiv(item.Start, fMul);
        if (index > 0)
            pixel = std::max(pixel, fIntervals[index - 1].PixelFinish);
        item.PixelStart = pixel;
    }
    if (item.Finish > fMax) {
        item.PixelFinish = fMaxPixels + 1;
    } else {
        // The finish rounds the same way and is lowered to the next element's PixelStart if it
        // would pass it.
        int32_t pixel = RoundDiv(item.Finish, fMul);
        if (index < GetCount() - 1)
            pixel = std::min(pixel, fIntervals[index + 1].PixelStart);
        item.PixelFinish = pixel;
    }
}

void TMultiIntervalList::RecalcMinutes(int index) {
    TPracticMinuteInterval& item = fIntervals[index];
    // Only ends that lie on the axis in minutes are replaced; the product of pixel and mul
    // saturates to int32.
    if (item.Start >= 0)
        item.Start = ClampToInt32(int64_t(item.PixelStart) * fMul);
    if (item.Finish <= fMax)
        item.Finish = ClampToInt32(int64_t(item.PixelFinish) * fMul);
}

void TMultiIntervalList::InsertAt(int index, TMinuteInterval interval, int16_t intervalType,
                                  int32_t userData) {
    // Index is set to the insertion position; Renumber then fixes every element shifted behind it.
    TPracticMinuteInterval item;
    item.Start = interval.Start;
    item.Finish = interval.Finish;
    item.Index = index;
    item.IntervalType = intervalType;
    item.UserData = userData;
    fIntervals.insert(fIntervals.begin() + index, item);
    Renumber(index + 1);
    // Pixels are derived after the element is in place, so the clamp sees both of its new
    // neighbours.
    RecalcPixels(index);
    RaiseGrow(index);
}

void TMultiIntervalList::RaiseChange() {
    if (fOnChange)
        fOnChange(*this);
}

void TMultiIntervalList::RaiseGrow(int index) {
    if (fOnGrow)
        fOnGrow(*this, index);
}

void TMultiIntervalList::RaiseDelete(int index) {
    if (fOnDelete)
        fOnDelete(*this, index);
}

void TMultiIntervalList::Renumber(int from) {
    for (int i = from; i < GetCount(); ++i)
        fIntervals[i].Index = i;
}

int TMultiIntervalList::Add(TMinuteInterval interval, int16_t intervalType, int32_t userData) {
    if (TooLong(interval.Start, interval.Finish))
        throw EIntervalError(TooLongText());
    // The position comes from the start: an interval starting inside an existing element goes
    // before it. Adding [90,100) to a list holding [60,120) gives index 0.
    const int index = fIntervals.empty() ? 0 : IndexbyMinutes(interval.Start);
    InsertAt(index, interval, intervalType, userData);
    // Work intervals (type 0) are tested for emptiness in minutes; every other type is tested in
    // pixels.
    return DropEmpty(index, intervalType == 0);
}

// Drops the elements without extent: in minutes after a work interval was added, in pixels after
// any other type (so an inter-shift interval also sweeps away intervals shorter than a pixel).
// Each dropped element is reported through OnDelete, the highest index first, so that listeners
// keep their indices; returns where the added element now stands, -1 when it went too.
int TMultiIntervalList::DropEmpty(int addedIndex, bool inMinutes) {
    for (int i = GetCount() - 1; i >= 0; --i) {
        const TPracticMinuteInterval& item = fIntervals[i];
        const bool empty = inMinutes ? item.Start == item.Finish : item.PixelStart == item.PixelFinish;
        if (!empty)
            continue;
        fIntervals.erase(fIntervals.begin() + i);
        Renumber(i);
        // Keeps the returned index on the added element. For example, if the element was added at
        // 3 and element 1 is dropped, the result is 2; if element 3 itself is dropped, the result
        // is -1.
        if (i == addedIndex)
            addedIndex = -1;
        else if (i < addedIndex)
            --addedIndex;
        RaiseDelete(i);
    }
    return addedIndex;
}

void TMultiIntervalList::Assign(const TMultiIntervalList& source) {
    if (&source == this)
        return;
    // The axes must match exactly because the elements are copied together with their stored
    // pixels, not derived again.
    if (source.fMul != fMul || source.fMax != fMax || source.fMaxPixels != fMaxPixels)
        throw EIntervalError(QStringLiteral("У интервалов разный масштабный коэффициент или длина"));
    // Clear raises one OnDelete per old element and each copy raises one OnGrow, so listeners
    // follow every element one at a time.
    Clear();
    fIntervals.reserve(source.fIntervals.size());
    for (const TPracticMinuteInterval& item : source.fIntervals) {
        fIntervals.push_back(item);
        RaiseGrow(GetCount() - 1);
    }
}

void TMultiIntervalList::Clear() {
    for (int i = GetCount() - 1; i >= 0; --i)
        Delete(i);
}

void TMultiIntervalList::Delete(int index) {
    CheckIndex(index);
    fIntervals.erase(fIntervals.begin() + index);
    Renumber(index);
    // The elements now on either side of the removed one get their pixels derived again, so they
    // may widen into the freed pixels.
    if (index > 0)
        RecalcPixels(index - 1);
    if (index < GetCount())
        RecalcPixels(index);
    RaiseDelete(index);
}

int64_t TMultiIntervalList::CalcTotalTime() const {
    int64_t total = 0;
    for (const TPracticMinuteInterval& item : fIntervals)
        total += int64_t(item.Finish) - item.Start;
    return total;
}

namespace {

void CheckOnAxis(int64_t start, int64_t finish, int64_t axisEnd) {
    // Both ends must lie in [0, axisEnd], with axisEnd included. For SetPixels the axis end is
    // MaxPixel, so the pixel pair is tested on the pixel axis.
    if (start < 0 || finish > axisEnd)
        throw EIntervalError(InvalidIntervalText());
}

} // namespace

int TIntervalList::Add(TMinuteInterval interval, int16_t intervalType, int32_t userData) {
    // The base Add only tests the length, so the axis is checked here first.
    CheckOnAxis(interval.Start, interval.Finish, MaxTime());
    return TMultiIntervalList::Add(interval, intervalType, userData);
}

void TIntervalList::SetInterval(int index, TMinuteInterval value) {
    CheckOnAxis(value.Start, value.Finish, MaxTime());
    TMultiIntervalList::SetInterval(index, value);
}

void TIntervalList::SetPixels(int index, TMinuteInterval value) {
    CheckOnAxis(value.Start, value.Finish, MaxPixel());
    TMultiIntervalList::SetPixels(index, value);
}

int TGluedIntervalList::Add(TMinuteInterval interval, int16_t intervalType, int32_t userData) {
    // An inverted interval would slip past the overlap test below and cut a neighbour short.
    if (interval.Start > interval.Finish)
        throw EIntervalError(StartAfterFinishText());
    const std::span<const TPracticMinuteInterval> items = Items();
    const int count = GetCount();
    // With elements [0,60) and [120,180), adding [60,120) gives index 1; that element's start 120
    // is not before the finish 120, so the interval passes.
    const int index = count == 0 ? 0 : IndexbyMinutes(interval.Start);
    // Everything before index ends at or before the new start; the element at index must not
    // begin before the new finish. Touching is allowed.
    if (index < count && items[index].Start < interval.Finish)
        throw EIntervalError(InvalidIntervalText());

    if (intervalType == fGlueType) {
        // Neither merge can overlap a neighbour (checked above), so the merged interval is only
        // checked for its shape, not against the pixel-rounded room of SetInterval, which would
        // refuse a neighbour ending off the pixel grid.
        const auto extend = [this](int at, TMinuteInterval merged) {
            CheckShape(merged);
            StoreInterval(at, merged);
            return at;
        };
        // The following element is tried first. For example, [60,120) between glue elements [0,60)
        // and [120,180) turns the latter into [60,180), and [0,60) stays separate. A merge keeps
        // the existing element's type and UserData, and the new userData is not stored.
        if (index < count && items[index].IntervalType == fGlueType && items[index].Start == interval.Finish)
            return extend(index, {interval.Start, items[index].Finish});
        if (index > 0 && items[index - 1].IntervalType == fGlueType &&
            items[index - 1].Finish == interval.Start)
            return extend(index - 1, {items[index - 1].Start, interval.Finish});
    }
    // Intervals of other types, and glue intervals that touch no glue element, are inserted as
    // they are; unlike the base Add, no empty elements are dropped afterwards.
    InsertAt(index, interval, intervalType, userData);
    return index;
}
