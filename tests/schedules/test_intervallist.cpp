// Minute interval lists: ordering, pixel axis, checks with their messages, gluing and events.
#include "intervallist.h"
#include "printers.h"
#include "zentroperror.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Shorthand for a minute interval built from its start and finish, used for every expected value
// below.
TMinuteInterval I(int32_t start, int32_t finish) {
    return {start, finish};
}

// Reads every interval back through GetInterval in list order, so comparing the result also checks
// the order the list keeps.
std::vector<TMinuteInterval> Minutes(const TMultiIntervalList& list) {
    std::vector<TMinuteInterval> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list.GetInterval(i));
    return result;
}

// Every element's Index must equal its position.
void ExpectIndexesInPlace(const TMultiIntervalList& list) {
    // Reads the stored Index field through Items() directly, not a value a lookup would compute.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items()[i].Index, i);
}

// Records the list's events as "change", "grow N" and "delete N".
struct EventLog {
    // One entry per event, in the order the list fired them; tests compare the whole sequence.
    std::vector<std::string> entries;

    // Each handler also checks that the list passes itself as sender. The handlers hold this and a
    // reference to list, so the log must stay where it was built for as long as the list can fire.
    // Tests build it after their setup adds so that only the step under test is logged.
    explicit EventLog(TMultiIntervalList& list) {
        list.SetOnChange([this, &list](TMultiIntervalList& sender) {
            EXPECT_EQ(&sender, &list);
            entries.push_back("change");
        });
        list.SetOnGrow([this, &list](TMultiIntervalList& sender, int index) {
            EXPECT_EQ(&sender, &list);
            entries.push_back("grow " + std::to_string(index));
        });
        list.SetOnDelete([this, &list](TMultiIntervalList& sender, int index) {
            EXPECT_EQ(&sender, &list);
            entries.push_back("delete " + std::to_string(index));
        });
    }
};

} // namespace

TEST(IntervalListAxis, PixelAxisIsTheMinuteAxisDividedByMulRoundedUp) {
    struct Case {
        int32_t max, mul, maxPixel;
    };
    // MaxPixel is the axis length divided by Mul and rounded up: 1441 / 5 = 288.2 gives 289 and 2
    // / 5 = 0.4 gives 1, while 1440 / 5 = 288 stays exact. The INT32_MAX case shows that rounding
    // up does not overflow with Mul 1.
    for (const Case c : {Case{1440, 5, 288}, Case{1441, 5, 289}, Case{1444, 5, 289}, Case{2, 5, 1},
                         Case{2, 1, 2}, Case{31 * 1440, 5, 8928}, Case{INT32_MAX, 1, INT32_MAX}}) {
        SCOPED_TRACE(testing::Message() << "Create(" << c.max << ", " << c.mul << ")");
        const TMultiIntervalList list(c.max, c.mul);
        EXPECT_EQ(list.MaxPixel(), c.maxPixel);
        EXPECT_EQ(list.MaxTime(), c.max);
        EXPECT_EQ(list.Mul(), c.mul);
        EXPECT_EQ(list.Count(), 0);
    }
    // A glued list glues type 1 unless it is told otherwise.
    EXPECT_EQ(TGluedIntervalList(1440, 5).GlueType(), 1);
}

TEST(IntervalListAxis, RefusesANonPositiveMulFirstThenAnAxisShorterThanTwo) {
    struct Case {
        int32_t max, mul;
        const char* message;
    };
    // Mul is checked before Max: the (0, 0) case reports Mul although Max is bad too. A Max of 1
    // is refused, so the axis needs at least two minutes.
    for (const Case c :
         {Case{1440, 0, "Mul должен быть больше 0"}, Case{1440, -5, "Mul должен быть больше 0"},
          Case{0, 0, "Mul должен быть больше 0"}, Case{1, 5, "Max должен быть больше 1"},
          Case{-1440, 5, "Max должен быть больше 1"}}) {
        SCOPED_TRACE(testing::Message() << "Create(" << c.max << ", " << c.mul << ")");
        // All three list classes share the same constructor checks and messages.
        ExpectError<EZentropError>([&] { TMultiIntervalList list(c.max, c.mul); }, c.message);
        ExpectError<EZentropError>([&] { TGluedIntervalList list(c.max, c.mul); }, c.message);
        ExpectError<EZentropError>([&] { TIntervalList list(c.max, c.mul); }, c.message);
    }
}

TEST(MultiIntervalListAdd, InsertsBeforeTheFirstElementThatEndsAfterTheNewStart) {
    struct Case {
        const char* what;
        std::vector<TMinuteInterval> held;
        TMinuteInterval added;
        int index;
        std::vector<TMinuteInterval> result;
    };
    // The insertion point is the first element whose finish is later than the new start. In
    // "touching both" the first element ends at 200, not after it, so the new one goes to index 1.
    // In "inside a wider one", (0, 600) ends after 100, so the new interval goes first although it
    // starts later. Overlaps are accepted in this list.
    const std::vector<Case> cases = {
        {"empty list", {}, I(600, 700), 0, {I(600, 700)}},
        {"before a later one", {I(600, 700)}, I(100, 200), 0, {I(100, 200), I(600, 700)}},
        {"after the last", {I(100, 200)}, I(300, 400), 1, {I(100, 200), I(300, 400)}},
        {"touching both",
         {I(100, 200), I(600, 700)},
         I(200, 600),
         1,
         {I(100, 200), I(200, 600), I(600, 700)}},
        {"inside a wider one", {I(0, 600)}, I(100, 200), 0, {I(100, 200), I(0, 600)}},
        {"overlapping the start", {I(100, 200)}, I(50, 150), 0, {I(50, 150), I(100, 200)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMultiIntervalList list(1440, 5);
        for (const TMinuteInterval held : c.held)
            list.Add(held, 0, 0);
        EventLog log(list);
        EXPECT_EQ(list.Add(c.added, 0, 0), c.index);
        EXPECT_EQ(Minutes(list), c.result);
        // Exactly one grow event carrying the insertion index, and no change event.
        EXPECT_THAT(log.entries, ElementsAre("grow " + std::to_string(c.index)));
        ExpectIndexesInPlace(list);
    }
}

TEST(MultiIntervalListAdd, KeepsTypeAndUserDataWhichChangeWithoutEvents) {
    TMultiIntervalList list(1440, 5);
    // The third argument is the type, and the fourth is the value GetUserData reads back.
    list.Add(0, 60, 1, 42);
    EventLog log(list);
    EXPECT_EQ(list.GetIntervalType(0), 1);
    EXPECT_EQ(list.GetUserData(0), 42);
    list.SetIntervalType(0, 7);
    list.SetUserData(0, -3);
    EXPECT_EQ(list.GetIntervalType(0), 7);
    EXPECT_EQ(list.GetUserData(0), -3);
    EXPECT_EQ(list.GetInterval(0), I(0, 60));
    // Setting the type or the user data fires none of the three events.
    EXPECT_THAT(log.entries, IsEmpty());
}

TEST(MultiIntervalListAdd, RefusesOnlyIntervalsLongerThan32767Minutes) {
    TMultiIntervalList list(1440, 5);
    list.Add(0, 10);
    EventLog log(list);
    // Each of these is at least 32768 minutes long. Refusing INT32_MIN to INT32_MAX shows that the
    // length does not wrap round to a small value. A refusal leaves both the list and the log
    // untouched.
    for (const TMinuteInterval tooLong : {I(0, 32768), I(-20000, 12768), I(INT32_MIN, INT32_MAX)}) {
        SCOPED_TRACE(testing::PrintToString(tooLong));
        ExpectError<EIntervalError>([&] { list.Add(tooLong, 0, 0); }, "Длина интервала больше 22 дней");
    }
    EXPECT_THAT(Minutes(list), ElementsAre(I(0, 10)));
    EXPECT_THAT(log.entries, IsEmpty());

    // Anything else goes in: the longest allowed, beyond the axis, inverted.
    list.Add(20, 32787);
    list.Add(-100, 5000);
    list.Add(500, 100);
    EXPECT_EQ(list.Count(), 4);
}

TEST(MultiIntervalListAdd, AnInterShiftIntervalSweepsAwayIntervalsShorterThanAPixel) {
    TMultiIntervalList list(1440, 5);
    EventLog log(list);
    // 300 / 5 = 60 and 302 / 5 = 60.4, which rounds to 60, so the element is zero pixels wide; a
    // type-0 add does not drop it.
    EXPECT_EQ(list.Add(300, 302, 0), 0); // two minutes: kept, but both ends fall on pixel 60
    EXPECT_EQ(list.GetPixels(0), I(60, 60));

    // The inter-shift interval went in at 1; the dropped element moved it to 0, and listeners
    // hear of the drop.
    EXPECT_EQ(list.Add(400, 500, 1), 0);
    EXPECT_THAT(Minutes(list), ElementsAre(I(400, 500)));
    // The log was built before the first add, so that add's grow is recorded too; the sweep's
    // delete comes after the grow of the new interval.
    EXPECT_THAT(log.entries, ElementsAre("grow 0", "grow 1", "delete 0"));
    ExpectIndexesInPlace(list);
}

TEST(MultiIntervalListAdd, AWorkIntervalDropsOnlyEmptyElementsAndMayDropItself) {
    TMultiIntervalList list(1440, 5);
    list.Add(300, 302, 0);
    EventLog log(list);
    // 400 to 400 is zero minutes long. It is inserted at index 1 after 300-302, reported, deleted
    // again, and Add returns -1. The zero-pixel 300-302 stays, because a type-0 add drops only
    // elements of zero minutes.
    EXPECT_EQ(list.Add(400, 400, 0), -1);
    EXPECT_THAT(Minutes(list), ElementsAre(I(300, 302)));
    EXPECT_THAT(log.entries, ElementsAre("grow 1", "delete 1"));

    // A type other than 0 is measured in pixels: under one pixel it goes at once, and takes the
    // two-minute work interval with it.
    EXPECT_EQ(list.Add(700, 702, 1), -1);
    // 700 / 5 = 140 and 702 / 5 = 140.4, so the new interval is zero pixels wide, and the sweep
    // removes both it and 300-302.
    EXPECT_THAT(Minutes(list), IsEmpty());
}

TEST(MultiIntervalListPixels, EndsAreRoundedHalfToEvenAndMarkedOffTheAxis) {
    struct Case {
        int32_t max, mul;
        TMinuteInterval minutes, pixels;
    };
    // Ends are divided by Mul and rounded half to even, as the 0.5, 1.5 and 2.5 cases show. A
    // start before the axis becomes -1 and a finish past MaxTime becomes MaxPixel + 1 (51 for a
    // 100-minute axis at Mul 2). A finish before the axis is still just rounded.
    for (const Case c : {
             Case{1440, 5, I(12, 13), I(2, 3)},    // 2.4 and 2.6
             Case{1440, 5, I(0, 1440), I(0, 288)}, // the whole axis
             Case{100, 2, I(1, 3), I(0, 2)},       // 0.5 and 1.5
             Case{100, 2, I(5, 7), I(2, 4)},       // 2.5 and 3.5
             Case{100, 2, I(-3, 9), I(-1, 4)},     // before the axis: -1
             Case{100, 2, I(90, 101), I(45, 51)},  // after the axis: MaxPixel + 1
             Case{100, 2, I(-10, -3), I(-1, -2)},  // -1.5 rounds to -2
         }) {
        SCOPED_TRACE(testing::PrintToString(c.minutes));
        TMultiIntervalList list(c.max, c.mul);
        list.Add(c.minutes, 0, 0);
        EXPECT_EQ(list.GetPixels(0), c.pixels);
    }
    const TMultiIntervalList list(1440, 5);
    // MinuteByPixel multiplies back: 7 * 5 = 35.
    EXPECT_EQ(list.MinuteByPixel(7), 35);
    ExpectError<EZentropError>([&] { list.PixelByMinute(35); }, "Function not implemented");
}

TEST(MultiIntervalListPixels, StayClearOfTheNextElementAndAreDerivedAgainAfterADeletion) {
    TMultiIntervalList list(1440, 5);
    list.Add(0, 10);
    list.Add(22, 30);
    // 22 / 5 = 4.4 rounds to 4, and 30 / 5 = 6.
    EXPECT_EQ(list.GetPixels(1), I(4, 6));
    // The room ends at 22 rounded up to a whole pixel, 25; pixel 5 is held back to the next start.
    list.SetInterval(0, I(0, 25));
    // 25 / 5 would be pixel 5, but the finish pixel is capped at the next element's start pixel,
    // 4.
    EXPECT_EQ(list.GetPixels(0), I(0, 4));
    list.Delete(1);
    // With the next element gone, the pixels are derived again from the minutes, and the finish
    // reaches 25 / 5 = 5.
    EXPECT_EQ(list.GetPixels(0), I(0, 5));
}

TEST(MultiIntervalListRoom, MaxIntervalsRoundNeighboursUpToWholePixelsAndAreOpenAtTheEnds) {
    TMultiIntervalList list(1440, 5);
    list.Add(-12, -7);
    list.Add(0, 62);
    list.Add(200, 300);
    list.Add(401, 500);
    const int32_t low = TMultiIntervalList::NoLowerBound;
    const int32_t high = TMultiIntervalList::NoUpperBound;
    // NoLowerBound is INT32_MIN, and NoUpperBound is one below INT32_MAX.
    EXPECT_EQ(low, INT32_MIN);
    EXPECT_EQ(high, 2147483646);

    // An element's room runs from the previous finish to the next start, each rounded up to a
    // multiple of Mul, and it is open on a side with no neighbour. For element 2, 62 rounds up to
    // 65 and 401 up to 405.
    EXPECT_EQ(list.GetMaxInterval(0), I(low, 0));
    EXPECT_EQ(list.GetMaxInterval(1), I(-5, 200)); // -7 rounds up to -5
    EXPECT_EQ(list.GetMaxInterval(2), I(65, 405));
    EXPECT_EQ(list.GetMaxInterval(3), I(300, high));

    // -12 lies before the axis, so the start is -1, and -7 / 5 = -1.4 rounds to -1.
    EXPECT_EQ(list.GetPixels(0), I(-1, -1));
    EXPECT_EQ(list.GetPixels(1), I(0, 12));
    // Pixel rooms come from the neighbours' own pixels, not from the minute rooms divided by Mul.
    // For element 2 they are element 1's finish pixel 12 and element 3's start pixel 80 (401 / 5 =
    // 80.2), where dividing the minute room would give 13 and 81.
    EXPECT_EQ(list.GetMaxPixels(0), I(low, 0));
    EXPECT_EQ(list.GetMaxPixels(1), I(-1, 40));
    EXPECT_EQ(list.GetMaxPixels(2), I(12, 80));
    EXPECT_EQ(list.GetMaxPixels(3), I(60, high));
}

TEST(MultiIntervalListRoom, FreeIntervalsAreTheGapsIncludingTheOneAfterTheLast) {
    TMultiIntervalList list(1440, 5);
    // Free interval i is the gap before element i, from the previous finish (or 0) to that
    // element's start. Index Count is the gap from the last finish to MaxTime, so an empty list
    // has one gap that covers the whole axis.
    EXPECT_EQ(list.GetFreeInterval(0), I(0, 1440));
    list.Add(0, 62);
    list.Add(200, 300);
    // The first element starts at 0, so the gap before it is empty rather than missing.
    EXPECT_EQ(list.GetFreeInterval(0), I(0, 0));
    EXPECT_EQ(list.GetFreeInterval(1), I(62, 200));
    EXPECT_EQ(list.GetFreeInterval(2), I(300, 1440));
    // Valid indexes here run from 0 to Count, one more than for the elements.
    ExpectError<ERangeError>([&] { list.GetFreeInterval(3); }, "Недопустимый индекс массива");
    ExpectError<ERangeError>([&] { list.GetFreeInterval(-1); }, "Недопустимый индекс массива");
}

TEST(MultiIntervalListRoom, EveryIndexedOperationRefusesABadIndex) {
    using Operation = std::function<void(TMultiIntervalList&, int)>;
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"GetInterval", [](TMultiIntervalList& l, int i) { l.GetInterval(i); }},
        {"SetInterval", [](TMultiIntervalList& l, int i) { l.SetInterval(i, I(600, 610)); }},
        {"GetPixels", [](TMultiIntervalList& l, int i) { l.GetPixels(i); }},
        {"SetPixels", [](TMultiIntervalList& l, int i) { l.SetPixels(i, I(120, 122)); }},
        {"GetMaxInterval", [](TMultiIntervalList& l, int i) { l.GetMaxInterval(i); }},
        {"GetMaxPixels", [](TMultiIntervalList& l, int i) { l.GetMaxPixels(i); }},
        {"GetIntervalType", [](TMultiIntervalList& l, int i) { l.GetIntervalType(i); }},
        {"SetIntervalType", [](TMultiIntervalList& l, int i) { l.SetIntervalType(i, 1); }},
        {"GetUserData", [](TMultiIntervalList& l, int i) { l.GetUserData(i); }},
        {"SetUserData", [](TMultiIntervalList& l, int i) { l.SetUserData(i, 1); }},
        {"Delete", [](TMultiIntervalList& l, int i) { l.Delete(i); }},
    };
    TMultiIntervalList list(1440, 5);
    list.Add(0, 60);
    list.Add(100, 160);
    EventLog log(list);
    // Both -1 and Count are refused for each of the eleven operations, and no refusal changes the
    // list or fires an event.
    for (const auto& [name, operation] : operations) {
        for (const int index : {-1, 2}) {
            SCOPED_TRACE(testing::Message() << name << "(" << index << ")");
            ExpectError<ERangeError>([&] { operation(list, index); }, "Недопустимый индекс массива");
        }
    }
    EXPECT_THAT(Minutes(list), ElementsAre(I(0, 60), I(100, 160)));
    EXPECT_THAT(log.entries, IsEmpty());
}

TEST(MultiIntervalListMove, SetIntervalChecksShapeBeforeRoomAndChangesNothingOnRefusal) {
    struct Case {
        int index;
        TMinuteInterval value;
        const char* message;
    };
    // Where a case breaks several rules, the message shows which check runs first: the order of
    // the ends, then a length over 32767, then zero length, and only then the room between the
    // neighbours. (40000, 0) is reported as inverted rather than too long. (1, (199, 400)) starts
    // before element 0's finish at 200.
    const std::vector<Case> refused = {
        {0, I(150, 100), "Начало интервала превышает конец интервала"},
        {0, I(40000, 0), "Начало интервала превышает конец интервала"},
        {0, I(0, 32768), "Длина интервала больше 22 дней"}, // also outside its room
        {0, I(150, 150), "Длина интервала равна 0"},
        {0, I(50, 301), "Неправильный интервал"},
        {1, I(199, 400), "Неправильный интервал"},
    };
    TMultiIntervalList list(1440, 5);
    list.Add(100, 200);
    list.Add(300, 400);
    EventLog log(list);
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.index << " " << testing::PrintToString(c.value));
        ExpectError<EIntervalError>([&] { list.SetInterval(c.index, c.value); }, c.message);
    }
    EXPECT_THAT(Minutes(list), ElementsAre(I(100, 200), I(300, 400)));
    EXPECT_THAT(log.entries, IsEmpty());

    // Up to the next element, and past the axis at the end of a base list.
    list.SetInterval(0, I(0, 300));
    list.SetInterval(1, I(300, 1500));
    EXPECT_THAT(Minutes(list), ElementsAre(I(0, 300), I(300, 1500)));
    EXPECT_EQ(list.GetPixels(0), I(0, 60));
    // 1500 lies past the 1440-minute axis, so the finish pixel is MaxPixel + 1 = 289.
    EXPECT_EQ(list.GetPixels(1), I(60, 289));
    // Each accepted SetInterval fires one change event.
    EXPECT_THAT(log.entries, ElementsAre("change", "change"));
}

TEST(MultiIntervalListMove, SetPixelsChecksTheLengthInMinutesAndDerivesTheMinutes) {
    TMultiIntervalList wide(100000, 5);
    wide.Add(100, 200);
    // 6554 pixels is 32770 minutes, over the 32767 limit, while 6553 is 32765 and is accepted: the
    // length is checked after the pixels are turned back into minutes.
    ExpectError<EIntervalError>([&] { wide.SetPixels(0, I(0, 6554)); }, "Длина интервала больше 22 дней");
    ExpectError<EIntervalError>([&] { wide.SetPixels(0, I(30, 20)); },
                                "Начало интервала превышает конец интервала");
    ExpectError<EIntervalError>([&] { wide.SetPixels(0, I(25, 25)); }, "Длина интервала равна 0");
    wide.SetPixels(0, I(0, 6553));
    EXPECT_EQ(wide.GetInterval(0), I(0, 32765));

    TMultiIntervalList list(1440, 5);
    list.Add(100, 200);   // pixels 20-40
    list.Add(1000, 1100); // pixels 200-220
    EventLog log(list);
    // Element 1 starts at pixel 200 and element 0 ends at pixel 40, so each of these reaches into
    // the neighbour's pixels and is refused.
    ExpectError<EIntervalError>([&] { list.SetPixels(0, I(20, 201)); }, "Неправильный интервал");
    ExpectError<EIntervalError>([&] { list.SetPixels(1, I(39, 220)); }, "Неправильный интервал");
    EXPECT_THAT(log.entries, IsEmpty());

    // Pixels are multiplied back by Mul: 2 and 20 give 10 and 100, and 40 gives 200. An end on the
    // neighbour's own end pixel is accepted.
    list.SetPixels(0, I(2, 20));
    list.SetPixels(1, I(40, 220));
    EXPECT_THAT(Minutes(list), ElementsAre(I(10, 100), I(200, 1100)));
    EXPECT_EQ(list.GetPixels(1), I(40, 220));
    EXPECT_THAT(log.entries, ElementsAre("change", "change"));

    // An end beyond the axis keeps its minute.
    TMultiIntervalList overhanging(1440, 5);
    overhanging.Add(1400, 1500);
    // 1500 is past the axis, so the finish is the marker 289.
    EXPECT_EQ(overhanging.GetPixels(0), I(280, 289));
    overhanging.SetPixels(0, I(270, 289));
    // Only the start comes from the pixels, 270 * 5 = 1350; the marker finish leaves 1500
    // unchanged.
    EXPECT_EQ(overhanging.GetInterval(0), I(1350, 1500));
}

TEST(MultiIntervalListSearch, FindsTheElementOrGapUnderAMinuteOrAPixel) {
    TMultiIntervalList list(1440, 5);
    list.Add(100, 200); // pixels 20-40
    list.Add(300, 400); // pixels 60-80
    struct Case {
        int32_t at;
        int index;
        bool inside;
    };
    const auto expect = [](const char* what, auto search, std::initializer_list<Case> cases) {
        for (const Case c : cases) {
            SCOPED_TRACE(testing::Message() << what << " " << c.at);
            // Starts as the opposite of the expected value, so the check proves that the search
            // wrote it.
            bool inside = !c.inside;
            EXPECT_EQ(search(c.at, inside), c.index);
            EXPECT_EQ(inside, c.inside);
        }
    };
    // A minute inside an element gives that element's index with inside set. A finish is not
    // inside, so 200 falls in the gap before element 1. A minute in a gap gives the index of the
    // element after it, which is Count after the last element.
    expect("minute", [&](int32_t at, bool& inside) { return list.IndexbyMinutes(at, inside); },
           {{-5, 0, false},
            {50, 0, false},
            {100, 0, true},
            {199, 0, true},
            {200, 1, false},
            {350, 1, true},
            {400, 2, false},
            {5000, 2, false}});
    // The last pixel of an element counts as inside; off the pixel axis there is nothing.
    expect("pixel", [&](int32_t at, bool& inside) { return list.IndexbyPixel(at, inside); },
           {{-1, -1, false},
            {0, 0, false},
            {20, 0, true},
            {40, 0, true},
            {41, 1, false},
            {80, 1, true},
            {81, 2, false},
            {288, 2, false},
            {289, -1, false}});
}

TEST(MultiIntervalListDelete, RenumbersAndReportsEachDeletionClearGoesLastFirst) {
    TMultiIntervalList list(1440, 5);
    list.Add(0, 60);
    list.Add(100, 160);
    list.Add(200, 260);
    EventLog log(list);
    // Deleting the middle element shifts the last one down, and its Index follows.
    list.Delete(1);
    EXPECT_THAT(Minutes(list), ElementsAre(I(0, 60), I(200, 260)));
    ExpectIndexesInPlace(list);
    list.Add(300, 360);
    // Clear deletes from the last element down to index 0 and fires one delete event for each.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THAT(log.entries, ElementsAre("delete 1", "grow 2", "delete 2", "delete 1", "delete 0"));
    // The total of an empty list is 0.
    EXPECT_EQ(list.CalcTotalTime(), 0);
}

TEST(MultiIntervalListAssign, CopiesEveryFieldOfAListOnTheSameAxis) {
    TMultiIntervalList source(1440, 5);
    source.Add(0, 10);
    source.Add(22, 30, 1, 9);
    source.SetInterval(0, I(0, 25)); // pixels held back to [0, 4]: copied as they are

    TIntervalList target(1440, 5);
    target.Add(500, 600);
    EventLog log(target);
    // The target's own element is deleted first, then each source element is added, so the copy
    // fires deletes and grows but no change events.
    target.Assign(source);
    ASSERT_EQ(target.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TPracticMinuteInterval& copy = target.Items()[i];
        const TPracticMinuteInterval& original = source.Items()[i];
        EXPECT_EQ(I(copy.Start, copy.Finish), I(original.Start, original.Finish));
        EXPECT_EQ(I(copy.PixelStart, copy.PixelFinish), I(original.PixelStart, original.PixelFinish));
        EXPECT_EQ(copy.Index, i);
        EXPECT_EQ(copy.IntervalType, original.IntervalType);
        EXPECT_EQ(copy.UserData, original.UserData);
    }
    // The held-back pixel finish 4 is copied as it is, not derived again from 25 minutes, which
    // would give 5.
    EXPECT_EQ(target.GetPixels(0), I(0, 4));
    EXPECT_THAT(log.entries, ElementsAre("delete 0", "grow 0", "grow 1"));

    // Assigning a list to itself keeps it.
    target.Assign(target);
    EXPECT_EQ(target.Count(), 2);
}

TEST(MultiIntervalListAssign, RefusesAListOnAnotherAxis) {
    TMultiIntervalList target(1440, 5);
    target.Add(0, 60);
    // Both Max and Mul are compared: a different length, a different Mul, or a length that differs
    // by one minute is refused, and the target keeps its element.
    for (const auto& [max, mul] : {std::pair{2880, 5}, std::pair{1440, 10}, std::pair{1441, 5}}) {
        SCOPED_TRACE(testing::Message() << max << ", " << mul);
        const TMultiIntervalList other(max, mul);
        ExpectError<EIntervalError>([&] { target.Assign(other); },
                                    "У интервалов разный масштабный коэффициент или длина");
    }
    EXPECT_THAT(Minutes(target), ElementsAre(I(0, 60)));
}

TEST(MultiIntervalList, CalcTotalTimeAddsAllLengthsWhateverTheirTypeAndOverlap) {
    TMultiIntervalList list(1440, 5);
    list.Add(0, 60, 0);
    list.Add(30, 90, 1);
    // 60 + 60 = 120: the overlap from 30 to 60 is counted twice, and the type plays no part.
    EXPECT_EQ(list.CalcTotalTime(), 120);
}

TEST(IntervalList, ConfinesIntervalsToTheAxis) {
    TIntervalList list(1440, 5);
    // TIntervalList accepts only intervals inside 0 to MaxTime and refuses an end on either side
    // past it.
    for (const TMinuteInterval outside : {I(-1, 10), I(0, 1441), I(-5, 1500)}) {
        SCOPED_TRACE(testing::PrintToString(outside));
        ExpectError<EIntervalError>([&] { list.Add(outside, 0, 0); }, "Неправильный интервал");
    }
    ExpectError<EIntervalError>([&] { list.Add(-1, 10); }, "Неправильный интервал"); // the short form too
    // The whole axis, with the finish equal to MaxTime, is accepted.
    EXPECT_EQ(list.Add(0, 1440), 0);
    list.SetInterval(0, I(0, 720));
    list.Add(720, 1440);
    ExpectError<EIntervalError>([&] { list.SetInterval(0, I(-1, 100)); }, "Неправильный интервал");
    ExpectError<EIntervalError>([&] { list.SetInterval(1, I(720, 1441)); }, "Неправильный интервал");
    ExpectError<EIntervalError>([&] { list.SetPixels(0, I(-1, 10)); }, "Неправильный интервал");
    // Pixel 289 is past MaxPixel 288 and is refused here, although the base list takes it as the
    // off-axis marker; 288 is accepted and gives 1440.
    ExpectError<EIntervalError>([&] { list.SetPixels(1, I(144, 289)); }, "Неправильный интервал");
    list.SetPixels(1, I(144, 288));
    EXPECT_THAT(Minutes(list), ElementsAre(I(0, 720), I(720, 1440)));
}

TEST(GluedIntervalList, GluesTouchingIntervalsOfTheGlueTypeAndRefusesOverlaps) {
    struct Case {
        const char* what;
        std::vector<std::pair<TMinuteInterval, int16_t>> held;
        TMinuteInterval added;
        int16_t type;
        int index;
        std::vector<TMinuteInterval> result;
        std::vector<std::string> events;
    };
    // When the new interval touches a neighbour and both have the glue type, that neighbour grows
    // to cover it: Add returns the neighbour's index and fires change instead of grow. Between two
    // such neighbours the following one takes it, so (0, 60) is left as it was. If either side has
    // another type, nothing is glued.
    const std::vector<Case> cases = {
        {"after a glue-type element", {{I(0, 60), 1}}, I(60, 120), 1, 0, {I(0, 120)}, {"change"}},
        {"before a glue-type element", {{I(60, 120), 1}}, I(0, 60), 1, 0, {I(0, 120)}, {"change"}},
        {"between two: the following one takes it",
         {{I(0, 60), 1}, {I(120, 180), 1}},
         I(60, 120),
         1,
         1,
         {I(0, 60), I(60, 180)},
         {"change"}},
        {"another type touching", {{I(0, 60), 1}}, I(60, 120), 0, 1, {I(0, 60), I(60, 120)}, {"grow 1"}},
        {"touching another type", {{I(0, 60), 0}}, I(60, 120), 1, 1, {I(0, 60), I(60, 120)}, {"grow 1"}},
        {"in a gap",
         {{I(0, 60), 1}, {I(200, 260), 1}},
         I(100, 150),
         1,
         1,
         {I(0, 60), I(100, 150), I(200, 260)},
         {"grow 1"}},
        // The neighbour ends off the pixel grid: the merge must not be held to pixel rounding.
        {"after an element ending off the grid",
         {{I(0, 62), 0}, {I(100, 200), 1}},
         I(62, 100),
         1,
         1,
         {I(0, 62), I(62, 200)},
         {"change"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGluedIntervalList list(1440, 5);
        for (const auto& [interval, type] : c.held)
            list.Add(interval, type, 0);
        EventLog log(list);
        EXPECT_EQ(list.Add(c.added, c.type, 0), c.index);
        EXPECT_EQ(Minutes(list), c.result);
        EXPECT_EQ(log.entries, c.events);
        ExpectIndexesInPlace(list);
    }
}

TEST(GluedIntervalList, RefusalsLeaveTheListAsItWas) {
    struct Case {
        TMinuteInterval added;
        const char* message;
    };
    TGluedIntervalList list(1440, 5);
    list.Add(0, 60, 1, 0);
    list.Add(100, 200, 1, 0);
    list.Add(1000, 33700, 1, 0); // no length check on insertion
    EventLog log(list);
    // Each case is refused before anything changes. 900 to 1000 would glue to 1000-33700 and make
    // 900 to 33700, which is 32800 minutes and over the limit.
    for (const Case c : {
             Case{I(30, 90), "Неправильный интервал"},   // starts inside
             Case{I(60, 101), "Неправильный интервал"},  // runs into the next
             Case{I(0, 60), "Неправильный интервал"},    // the same again
             Case{I(120, 150), "Неправильный интервал"}, // inside
             Case{I(150, 100), "Начало интервала превышает конец интервала"},
             Case{I(900, 1000), "Длина интервала больше 22 дней"}, // merged it would be too long
         }) {
        SCOPED_TRACE(testing::PrintToString(c.added));
        ExpectError<EIntervalError>([&] { list.Add(c.added, 1, 0); }, c.message);
    }
    EXPECT_THAT(Minutes(list), ElementsAre(I(0, 60), I(100, 200), I(1000, 33700)));
    EXPECT_THAT(log.entries, IsEmpty());
}

TEST(GluedIntervalList, KeepsShortIntervalsAndGluesTheTypeItIsGiven) {
    TGluedIntervalList list(1440, 5);
    list.Add(300, 302, 0, 0);
    list.Add(400, 500, 1, 0);
    // Unlike the multi list, this type-1 add does not sweep away the two-minute element.
    EXPECT_THAT(Minutes(list), ElementsAre(I(300, 302), I(400, 500)));

    list.SetGlueType(0);
    // With glue type 0, 302-310 touches the type-0 element 300-302 and extends it to 300-310 at
    // index 0. 500-560 of type 1 no longer glues, so it goes in as a new element at index 2.
    EXPECT_EQ(list.Add(302, 310, 0, 0), 0);
    EXPECT_EQ(list.Add(500, 560, 1, 0), 2);
    EXPECT_THAT(Minutes(list), ElementsAre(I(300, 310), I(400, 500), I(500, 560)));
}
