/*
 * Tests for the typed lists of integers, doubles and booleans: how their capacity grows, in-place
 * edits, exact-match search, resizing, copying, and how they refuse bad indexes and sizes. Two
 * local helpers do the shared work. One records each capacity a list passes through while it is
 * filled. The other copies a list into a std::vector so that whole contents can be compared in a
 * single assertion.
 */
#include "tablehelpers.h"
#include "typedlists.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Builds an empty list and adds default values one at a time. It records a capacity only when it
// differs from the last one, so the result starts with the empty list's capacity and then lists
// each grown capacity once.
template <typename List> std::vector<int> CapacitiesWhileAdding(int additions) {
    List list;
    std::vector<int> capacities{list.Capacity()};
    for (int i = 0; i < additions; ++i) {
        list.Add({});
        if (list.Capacity() != capacities.back())
            capacities.push_back(list.Capacity());
    }
    return capacities;
}

// Copies the list through its begin and end iterators, so any list that offers value_type and
// iteration can be compared with a plain vector.
template <typename List> std::vector<typename List::value_type> Items(const List& list) {
    return std::vector<typename List::value_type>(list.begin(), list.end());
}

} // namespace

TEST(TypedLists, GrowInTheirOwnSteps) {
    // The expected steps for numbers are 4 up to capacity 12, then 16 up to 76, then a quarter of
    // the capacity: 76 + 19 = 95, 95 + 23 = 118. Booleans take steps of 16, then 64, then 304 + 76
    // = 380.
    const std::vector<int> numbers{0, 4, 8, 12, 28, 44, 60, 76, 95, 118};
    EXPECT_EQ(CapacitiesWhileAdding<TIntegerList>(100), numbers);
    EXPECT_EQ(CapacitiesWhileAdding<TDoubleList>(100), numbers);
    EXPECT_EQ(CapacitiesWhileAdding<TBooleanList>(310),
              (std::vector<int>{0, 16, 32, 48, 112, 176, 240, 304, 380}));

    // Insert into a full list grows by the same step.
    TIntegerList list{1, 2, 3, 4};
    ASSERT_EQ(list.Capacity(), 4);
    list.Insert(0, 0);
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ(Items(list), (std::vector<qint32>{0, 1, 2, 3, 4}));
}

TEST(TypedLists, EditInPlace) {
    TIntegerList list;
    EXPECT_EQ(list.Add(10), 0);
    EXPECT_EQ(list.Add(30), 1);
    list.Insert(1, 20);
    list.Insert(3, 40); // at Count: appends
    EXPECT_EQ(Items(list), (std::vector<qint32>{10, 20, 30, 40}));
    // Trace: {10,20,30,40} exchanged becomes {40,20,30,10}; deleting 1 gives {40,30,10}; Put gives
    // {45,30,10}; the reference adds 1 to give {45,31,10}.
    list.Exchange(0, 3);
    list.Delete(1);
    list.Put(0, 45);
    list[1] += 1;
    EXPECT_EQ(Items(list), (std::vector<qint32>{45, 31, 10}));
    EXPECT_EQ(list.IndexOf(10), 2);
    EXPECT_EQ(list.IndexOf(20), -1);
}

TEST(TypedLists, IndexOfFindsTheFirstExactMatch) {
    TDoubleList doubles{0.1 + 0.2, 0.3, 0.3};
    EXPECT_EQ(doubles.IndexOf(0.3), 1); // 0.1 + 0.2 is not 0.3
    TBooleanList flags{false, true, true};
    EXPECT_EQ(flags.IndexOf(true), 1);
    EXPECT_EQ(TBooleanList{}.IndexOf(false), -1);
}

TEST(TypedLists, CountFillsWithZeroAndCutsFromTheEnd) {
    TIntegerList list{7, 8, 9};
    list.SetCount(2);
    EXPECT_EQ(Items(list), (std::vector<qint32>{7, 8}));
    list.SetCount(6); // beyond the capacity: exactly the count is allocated
    EXPECT_EQ(list.Capacity(), 6);
    EXPECT_EQ(Items(list), (std::vector<qint32>{7, 8, 0, 0, 0, 0}));

    TBooleanList flags{true, true};
    flags.SetCount(1);
    // Shrinking to 1 drops the second true, so growing again fills both new places with false
    // rather than bringing the old value back.
    flags.SetCount(3);
    EXPECT_EQ(Items(flags), (std::vector<bool>{true, false, false}));
}

TEST(TypedLists, AssignCopyAndClear) {
    TDoubleList source{1.5, -2.5};
    TDoubleList target{9, 9, 9, 9, 9};
    // Assign replaces the whole contents, so the target goes from five elements to the source's
    // two.
    target.Assign(source);
    EXPECT_EQ(Items(target), (std::vector<double>{1.5, -2.5}));

    TDoubleList copy = source;
    copy.Put(0, 0);
    EXPECT_EQ(source.Get(0), 1.5); // copies do not share elements

    source.Clear();
    EXPECT_EQ(source.Count(), 0);
    // Clear frees the storage as well as the count, and the list stays usable afterwards.
    EXPECT_EQ(source.Capacity(), 0);
    EXPECT_EQ(source.Add(3), 0);
}

TEST(TypedLists, RefuseIndexesOutsideTheList) {
    TIntegerList list{1, 2, 3};
    const struct {
        const char* call;
        std::function<void()> action;
    } cases[] = {
        {"Get(-1)", [&] { list.Get(-1); }},
        {"Get(Count)", [&] { list.Get(3); }},
        {"Put(Count)", [&] { list.Put(3, 0); }},
        {"operator[](Count)", [&] { list[3] = 0; }},
        {"Insert(-1)", [&] { list.Insert(-1, 0); }},
        {"Insert(Count + 1)", [&] { list.Insert(4, 0); }},
        {"Delete(Count)", [&] { list.Delete(3); }},
        {"Exchange(0, Count)", [&] { list.Exchange(0, 3); }},
        {"Exchange(-1, 0)", [&] { list.Exchange(-1, 0); }},
    };
    // Each call must raise ERangeError with kRangeMessage and leave the list unchanged. Insert at
    // Count is allowed (see EditInPlace), so only Count + 1 is out of range for it.
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorText<ERangeError>(c.action), kRangeMessage) << c.call;
        EXPECT_EQ(Items(list), (std::vector<qint32>{1, 2, 3})) << c.call;
    }
}

TEST(TypedLists, RefuseSizesOutsideTheLimits) {
    TBooleanList list{true, false, true};
    const struct {
        const char* call;
        std::function<void()> action;
    } cases[] = {
        {"SetCount(-1)", [&] { list.SetCount(-1); }},
        {"SetCount(limit + 1)", [&] { list.SetCount(kMaxListSize + 1); }},
        {"SetCapacity(-1)", [&] { list.SetCapacity(-1); }},
        {"SetCapacity(limit + 1)", [&] { list.SetCapacity(kMaxListSize + 1); }},
        {"SetCapacity(Count - 1)", [&] { list.SetCapacity(2); }},
    };
    for (const auto& c : cases) {
        // Sizes below zero, above kMaxListSize, or a capacity below the current count all raise
        // EZentropError with kSizeMessage, and the elements stay as they were.
        EXPECT_EQ(ErrorText<EZentropError>(c.action), kSizeMessage) << c.call;
        EXPECT_EQ(Items(list), (std::vector<bool>{true, false, true})) << c.call;
    }
    EXPECT_EQ(kMaxListSize, 134217727);
}
