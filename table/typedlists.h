#pragma once

#include "zentroperror.h"

#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

// The largest Count and Capacity of every typed list.
inline constexpr int kMaxListSize = 0x7FFFFFF;

// A count or capacity out of range, in the lists and the tables built on them.
[[noreturn]] inline void RaiseArraySizeError() {
    throw EZentropError(QStringLiteral("Неверный размер массива"));
}

// How a full typed list enlarges its capacity: by a quarter above LargeAbove, by MediumStep above
// MediumAbove, otherwise by SmallStep.
struct TListGrowth {
    int LargeAbove;
    int MediumAbove;
    int MediumStep;
    int SmallStep;

    constexpr int Step(int capacity) const {
        if (capacity > LargeAbove)
            return capacity / 4;
        return capacity > MediumAbove ? MediumStep : SmallStep;
    }
};

// A growable contiguous array of plain values. Count and Capacity are managed exactly (not left
// to std::vector), so the growth steps and limits are the ones every caller sees.
template <typename T, TListGrowth Growth> class TTypedList {
public:
    using value_type = T;

    TTypedList() = default;
    TTypedList(std::initializer_list<T> items) {
        SetCapacity(static_cast<int>(items.size()));
        std::copy(items.begin(), items.end(), fList.get());
        fCount = static_cast<int>(items.size());
    }
    TTypedList(const TTypedList& other) { Assign(other); }
    TTypedList& operator=(const TTypedList& other) {
        Assign(other);
        return *this;
    }
    TTypedList(TTypedList&& other) noexcept
        : fList(std::move(other.fList)), fCount(std::exchange(other.fCount, 0)),
          fCapacity(std::exchange(other.fCapacity, 0)) {}
    TTypedList& operator=(TTypedList&& other) noexcept {
        fList = std::move(other.fList);
        fCount = std::exchange(other.fCount, 0);
        fCapacity = std::exchange(other.fCapacity, 0);
        return *this;
    }

    int Count() const { return fCount; }
    // Growing fills the new elements with zero (false); shrinking drops elements from the end.
    void SetCount(int value) {
        if (value < 0 || value > kMaxListSize)
            RaiseArraySizeError();
        if (value > fCapacity)
            SetCapacity(value);
        if (value > fCount)
            std::fill(fList.get() + fCount, fList.get() + value, T{});
        fCount = value;
    }
    int Capacity() const { return fCapacity; }
    void SetCapacity(int value) {
        if (value < fCount || value > kMaxListSize)
            RaiseArraySizeError();
        if (value == fCapacity)
            return;
        std::unique_ptr<T[]> list;
        if (value > 0) {
            list = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(value));
            std::copy(fList.get(), fList.get() + fCount, list.get());
        }
        fList = std::move(list);
        fCapacity = value;
    }

    T Get(int index) const {
        CheckIndex(index);
        return fList[index];
    }
    void Put(int index, T item) {
        CheckIndex(index);
        fList[index] = item;
    }
    T operator[](int index) const { return Get(index); }
    T& operator[](int index) {
        CheckIndex(index);
        return fList[index];
    }

    // Appends and returns the new element's index.
    int Add(T item) {
        if (fCount == fCapacity)
            Grow();
        fList[fCount] = item;
        return fCount++;
    }
    // 0 <= index <= Count.
    void Insert(int index, T item) {
        if (index < 0 || index > fCount)
            throw ERangeError::InvalidIndex();
        if (fCount == fCapacity)
            Grow();
        std::copy_backward(fList.get() + index, fList.get() + fCount, fList.get() + fCount + 1);
        fList[index] = item;
        ++fCount;
    }
    void Delete(int index) {
        CheckIndex(index);
        std::copy(fList.get() + index + 1, fList.get() + fCount, fList.get() + index);
        --fCount;
    }
    void Exchange(int index1, int index2) {
        CheckIndex(index1);
        CheckIndex(index2);
        std::swap(fList[index1], fList[index2]);
    }
    // First exact match (doubles compare for exact equality), -1 when there is none.
    int IndexOf(T item) const {
        const T* found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    // Copies count and contents.
    void Assign(const TTypedList& other) {
        if (this == &other)
            return;
        fCount = 0;
        if (other.fCount > fCapacity)
            SetCapacity(other.fCount);
        std::copy(other.begin(), other.end(), fList.get());
        fCount = other.fCount;
    }
    // Count and capacity become 0.
    void Clear() {
        fList.reset();
        fCount = 0;
        fCapacity = 0;
    }
    // One growth step. Near the limit the capacity stops at the limit itself, so the list can hold
    // exactly kMaxListSize elements before Add fails.
    void Grow() {
        int capacity = fCapacity + Growth.Step(fCapacity);
        if (fCapacity < kMaxListSize)
            capacity = std::min(capacity, kMaxListSize);
        SetCapacity(capacity);
    }

    // Unchecked access to the elements in use, for loops over the whole list.
    T* Data() { return fList.get(); }
    const T* Data() const { return fList.get(); }
    const T* begin() const { return fList.get(); }
    const T* end() const { return fList.get() + fCount; }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= fCount)
            throw ERangeError::InvalidIndex();
    }

    std::unique_ptr<T[]> fList;
    int fCount = 0;
    int fCapacity = 0;
};

inline constexpr TListGrowth kNumberListGrowth{64, 8, 16, 4};
inline constexpr TListGrowth kBooleanListGrowth{256, 32, 64, 16};

// 32-bit signed integers; among others the IDs of the people selected for a report.
class TIntegerList : public TTypedList<qint32, kNumberListGrowth> {
public:
    using TTypedList::TTypedList;
};

class TDoubleList : public TTypedList<double, kNumberListGrowth> {
public:
    using TTypedList::TTypedList;
};

class TBooleanList : public TTypedList<bool, kBooleanListGrowth> {
public:
    using TTypedList::TTypedList;
};
