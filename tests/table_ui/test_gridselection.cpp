// The line selection rules of the report grid as gestures on lines, without a widget.
#include "gridselection.h"
#include "table.h"
#include "zentroperror.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 10;

// A table of kLines rows with the numbers 0.. in insertion order.
struct TLines {
    // One integer column whose value in each row is the row's index, so in insertion order line i
    // shows row i.
    TLines() {
        table.AddColumn(std::make_unique<TIntegerColumn>());
        for (int row = 0; row < kLines; ++row)
            table.AddRow({row});
        view.SetData(&table);
    }
    TPhisicalTable table;
    // view keeps a pointer to table, which is declared first and therefore destroyed after view.
    TTable view;
};

// Collects the lines one by one through Selected, so the per-line flags can be compared with
// SelCount.
std::set<int> SelectedLines(const TGridSelection& selection) {
    std::set<int> lines;
    for (int line = 0; line < kLines; ++line)
        if (selection.Selected(line))
            lines.insert(line);
    return lines;
}

// Plays a gesture script: "P3" press on line 3, "M5" drag to line 5, "R5" release on line 5
// ("R-1" outside the lines), "K4" arrow key to line 4; a trailing "s" holds Shift. "S" releases
// Shift, "SP" presses Space.
void Play(TGridSelection& selection, const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        // The size check keeps the one-letter step "S" from being read as Shift. "SPs" gives body
        // "SP" with Shift, and "R3s" gives "R3". A trailing "s" on P or M is parsed but not passed
        // on.
        const bool shift = step.size() > 1 && step.back() == 's';
        const std::string body = shift ? step.substr(0, step.size() - 1) : step;
        if (body == "S")
            selection.ShiftReleased();
        else if (body == "SP")
            selection.Space(shift);
        else if (body[0] == 'P')
            selection.MousePress(std::stoi(body.substr(1)));
        else if (body[0] == 'M')
            selection.MouseMove(std::stoi(body.substr(1)));
        else if (body[0] == 'R')
            selection.MouseRelease(std::stoi(body.substr(1)), shift);
        else if (body[0] == 'K')
            selection.KeyMove(std::stoi(body.substr(1)), shift);
        else
            FAIL() << "unknown step " << step;
    }
}

// current is the current line before the steps; selected and currentAfter are the expected
// results.
struct TGestureCase {
    const char* name;
    int current;
    std::vector<std::string> steps;
    std::set<int> selected;
    int currentAfter;
};

TEST(GridSelectionTest, GesturesGiveTheSelectedLinesAndTheCurrentLine) {
    const TGestureCase cases[] = {
        {"a press selects the line current before it", 0, {"P5"}, {0}, 5},
        {"a plain click clears the selection", 0, {"P3", "R3"}, {}, 3},
        {"a plain click after shift-clicks clears them", 0, {"P3", "R3s", "P6", "R6"}, {}, 6},
        {"a shift-click takes the old current line and the clicked one", 0, {"P3", "R3s"}, {0, 3}, 3},
        {"further shift-clicks add lines", 0, {"P3", "R3s", "P5", "R5s"}, {0, 3, 5}, 5},
        {"a shift-click on a selected line unselects it", 0, {"P3", "R3s", "P3", "R3s"}, {0}, 3},
        {"a shift-click on the current line of no selection selects and toggles it", 4, {"P4", "R4s"}, {}, 4},
        {"a drag replaces the selection", 0, {"P3", "R3s", "P5", "M6", "M7", "R7"}, {5, 6, 7}, 7},
        {"a drag upwards", 0, {"P7", "M6", "M5", "R5"}, {5, 6, 7}, 5},
        {"a drag with Shift adds its lines", 0, {"P3", "R3s", "P5", "M7", "R7s"}, {0, 3, 5, 6, 7}, 7},
        {"a drag back to its first line toggles nothing",
         0,
         {"P3", "R3s", "P5", "M6", "M5", "R5s"},
         {0, 3},
         5},
        {"a drag back to its first line without Shift clears",
         0,
         {"P3", "R3s", "P5", "M6", "M5", "R5"},
         {},
         5},
        {"a release outside the lines ends the range where the drag was",
         0,
         {"P2", "M4", "R-1"},
         {2, 3, 4},
         4},
        {"Shift with arrows, then releasing Shift, selects the range", 2, {"K3s", "K4s", "S"}, {2, 3, 4}, 4},
        {"a keyboard range upwards is added to the selection",
         0,
         {"P8", "R8s", "K7s", "K6s", "S"},
         {0, 6, 7, 8},
         6},
        {"arrows without Shift select nothing", 2, {"K3", "K4", "S"}, {}, 4},
        {"releasing Shift without a keyboard range does nothing", 2, {"S"}, {}, 2},
        {"Space with Shift toggles the current line", 2, {"SPs"}, {2}, 2},
        {"Space with Shift twice", 2, {"SPs", "SPs"}, {}, 2},
        {"Space without Shift clears the selection", 0, {"P3", "R3s", "SP"}, {}, 3},
        {"Space on a range of several lines does nothing", 2, {"K3s", "SPs", "SP", "S"}, {2, 3}, 3},
        {"Space after a keyboard range back to one line is not undone by Shift",
         2,
         {"K3s", "K2s", "SPs", "S"},
         {2},
         2},
    };
    for (const TGestureCase& gesture : cases) {
        SCOPED_TRACE(gesture.name);
        TLines lines;
        TGridSelection selection;
        // Each case starts from fresh lines and a fresh selection at its own current line.
        selection.SetView(&lines.view, gesture.current);
        Play(selection, gesture.steps);
        EXPECT_EQ(SelectedLines(selection), gesture.selected);
        // The selection's own count must agree with the number of flagged lines.
        EXPECT_EQ(selection.SelCount(), static_cast<int>(gesture.selected.size()));
        EXPECT_EQ(selection.Current(), gesture.currentAfter);
    }
}

TEST(GridSelectionTest, HighlightsTheCurrentLineAloneTheSelectionAndARangeInProgress) {
    TLines lines;
    TGridSelection selection;
    selection.SetView(&lines.view, 2);
    auto highlighted = [&selection] {
        std::set<int> result;
        for (int line = 0; line < kLines; ++line)
            if (selection.Highlighted(line))
                result.insert(line);
        return result;
    };
    // With nothing selected, only the current line is highlighted.
    EXPECT_EQ(highlighted(), (std::set<int>{2}));

    Play(selection, {"P5", "M7"});
    EXPECT_TRUE(selection.Ranging());
    EXPECT_EQ(highlighted(), (std::set<int>{2, 5, 6, 7}));

    Play(selection, {"R7s"});
    EXPECT_FALSE(selection.Ranging());
    EXPECT_EQ(highlighted(), (std::set<int>{2, 5, 6, 7}));

    // With lines selected the current line is not highlighted by itself.
    Play(selection, {"K9"});
    // K9 moves the current line to 9, which is not highlighted because lines are selected.
    EXPECT_EQ(highlighted(), (std::set<int>{2, 5, 6, 7}));
    Play(selection, {"K8s"});
    // K8s starts a keyboard range from 9 to 8, highlighted while Shift is held.
    EXPECT_EQ(highlighted(), (std::set<int>{2, 5, 6, 7, 8, 9}));
}

TEST(GridSelectionTest, AllInvertClearAndPhysicalFlagsKeepTheCount) {
    TLines lines;
    TGridSelection selection;
    selection.SetView(&lines.view, 0);
    selection.SetPhisSelected(3, true);
    // Setting the same flag twice counts once, so the count is 2. InvertAll then leaves 10 - 2 =
    // 8.
    selection.SetPhisSelected(3, true);
    selection.SetPhisSelected(4, true);
    EXPECT_EQ(selection.SelCount(), 2);
    selection.InvertAll();
    EXPECT_EQ(selection.SelCount(), kLines - 2);
    // The flags are read back from the view, which shows that the selection writes through to the
    // rows.
    EXPECT_FALSE(lines.view.PhisicalSelected(3));
    EXPECT_TRUE(lines.view.PhisicalSelected(5));
    selection.SelectAll();
    EXPECT_EQ(selection.SelCount(), kLines);
    selection.ClearAll();
    EXPECT_EQ(selection.SelCount(), 0);
    EXPECT_EQ(SelectedLines(selection), std::set<int>{});
    // Index kLines is one past the last row and must throw.
    EXPECT_THROW(selection.SetPhisSelected(kLines, true), ERangeError);
}

TEST(GridSelectionTest, FlagsBelongToPhysicalRowsOfASortedView) {
    TLines lines;
    lines.view.SetSort(0, false); // line 0 shows row 9, line 1 row 8 …
    TGridSelection selection;
    selection.SetView(&lines.view, 0);
    Play(selection, {"P0", "M2", "R2"});
    EXPECT_TRUE(lines.view.PhisicalSelected(9));
    EXPECT_TRUE(lines.view.PhisicalSelected(7));
    EXPECT_FALSE(lines.view.PhisicalSelected(0));

    // Back in insertion order the same rows are selected, now at the last lines; Reset counts them.
    lines.view.SetSort(-1, true);
    selection.Reset(0);
    EXPECT_EQ(selection.SelCount(), 3);
    EXPECT_EQ(SelectedLines(selection), (std::set<int>{7, 8, 9}));
}

TEST(GridSelectionTest, AMoveFromOutsideEndsAKeyboardRange) {
    TLines lines;
    TGridSelection selection;
    selection.SetView(&lines.view, 2);
    Play(selection, {"K3s", "K4s"});
    // Moving the current line from outside ends the keyboard range without applying it.
    // ShiftReleased then returns false and nothing is selected.
    selection.Follow(8);
    EXPECT_FALSE(selection.Ranging());
    EXPECT_FALSE(selection.ShiftReleased());
    EXPECT_EQ(selection.SelCount(), 0);
}

TEST(GridSelectionTest, AnEmptyGridHasNothingToSelect) {
    TPhisicalTable table;
    // A table with one column and no rows.
    table.AddColumn(std::make_unique<TColumn>());
    TTable view;
    view.SetData(&table);
    TGridSelection selection;
    selection.SetView(&view, -1);
    selection.Space(true);
    selection.SelectAll();
    selection.InvertAll();
    EXPECT_EQ(selection.SelCount(), 0);
    EXPECT_FALSE(selection.Highlighted(0));
}

} // namespace
