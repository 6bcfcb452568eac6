/*
 * Tests a view that shows a physical table's visible columns and orders its rows through an index,
 * without copying cells. Each view column maps to a physical column and each view row to a
 * physical row, and reads and writes go through to the table. Sorting by a column or by a callback
 * is a selection sort that starts again from insertion order on each call. The tests pin down its
 * exact order of equal keys against a plain reference sort. Selection flags belong to physical
 * rows, and row changes reach the view only through UpdateContents, which drops the sort unless
 * KeepSort is set.
 */
#include "table.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>

namespace {

// The physical rows in the view's order.
std::vector<int> Order(const TTable& view) {
    // Maps view rows 0, 1, … to their physical rows, so {1, 2, 0} means view row 0 shows physical
    // row 1.
    std::vector<int> rows;
    for (int row = 0; row < view.RowCount(); ++row)
        rows.push_back(view.IndexedToReal(row));
    return rows;
}

// Columns: key (integer), label (text), hidden note (text), amount (double).
class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddNamedColumn<TIntegerColumn>(fTable, "Ключ");
        AddNamedColumn<TColumn>(fTable, "Текст");
        // The hidden note leaves the view showing physical columns 0, 1 and 3 as its columns 0, 1
        // and 2.
        AddNamedColumn<TColumn>(fTable, "Примечание")->SetVisible(false);
        AddNamedColumn<TDoubleColumn>(fTable, "Сумма");
    }
    // Label and amount come from the row count before the add, so the third row gets "r2" and 1.0
    // and both follow insertion order whatever the key.
    void AddRows(std::initializer_list<QVariant> keys) {
        for (const QVariant& key : keys)
            fTable.AddRow(
                {key, QStringLiteral("r%1").arg(fTable.RowCount()), QVariant(), 0.5 * fTable.RowCount()});
    }

    TPhisicalTable fTable;
    TTable fView;
};

} // namespace

TEST_F(TableViewTest, NewViewIsEmptyAndUnsorted) {
    // A view with no table reports no rows or columns, no sorting column (-1) and ascending order.
    EXPECT_EQ(fView.Data(), nullptr);
    EXPECT_EQ(fView.RowCount(), 0);
    EXPECT_EQ(fView.ColumnCount(), 0);
    EXPECT_EQ(fView.SortingColumnIndex(), -1);
    EXPECT_TRUE(fView.SortAscending());
    EXPECT_FALSE(fView.KeepSort());
    EXPECT_EQ(ErrorText<ERangeError>([&] { fView.Columns(0); }), kRangeMessage);
}

TEST_F(TableViewTest, ShowsTheVisibleColumnsWithoutCopyingCells) {
    AddRows({3, 1, 2});
    fView.SetData(&fTable);
    ASSERT_EQ(fView.ColumnCount(), 3);
    const int phisical[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fView.Columns(i).Index(), i);
        // PhisIndex skips the hidden note, so view column 2 is physical column 3.
        EXPECT_EQ(fView.Columns(i).PhisIndex(), phisical[i]);
        EXPECT_EQ(fView.Columns(i).Name(), fTable.Columns(phisical[i]).Name);
        EXPECT_EQ(fView.Columns(i).ColType(), fTable.Columns(phisical[i]).ColType());
    }
    // The view reads the physical cell itself; writes through the view land in the table.
    EXPECT_EQ(&fView.Columns(1).GetString(2), &fTable.Columns(1).GetString(2));
    fView.SetSort(0, true); // view row 0 now shows physical row 1
    // View row 0 is physical row 1 after the sort, so the write lands there and not in physical
    // row 0.
    fView.Columns(1).SetString(0, QStringLiteral("первый"));
    EXPECT_EQ(fTable.Columns(1).GetString(1), QStringLiteral("первый"));

    // Showing the hidden column renumbers the view and keeps the existing view columns.
    TIndexColumn* first = &fView.Columns(0);
    fTable.Columns(2).SetVisible(true);
    fTable.Columns(0).SetVisible(false);
    // Visibility changes reach the view only here; the object at view column 0 is kept and now
    // maps to physical column 1.
    fView.UpdatePhisicalData();
    ASSERT_EQ(fView.ColumnCount(), 3);
    EXPECT_EQ(&fView.Columns(0), first);
    EXPECT_EQ(fView.Columns(0).PhisIndex(), 1);
    EXPECT_EQ(fView.Columns(1).PhisIndex(), 2);

    // Detaching the table empties the view's columns and rows.
    fView.SetData(nullptr);
    EXPECT_EQ(fView.ColumnCount(), 0);
    EXPECT_EQ(fView.RowCount(), 0);
}

TEST_F(TableViewTest, IntegerSortPutsNullBeforeZero) {
    // Keys 5, null, 0, 3 sit in physical rows 0 to 3; ascending gives null, 0, 3, 5, which is rows
    // 1, 2, 3, 0.
    AddRows({5, QVariant(), 0, 3});
    fView.SetData(&fTable);
    fView.SetSort(0, true);
    EXPECT_EQ(Order(fView), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(fView.SortingColumnIndex(), 0);
    EXPECT_TRUE(fView.SortAscending());
    // Descending sorts the insertion order again, not the ascending result; the null comes last
    // and shows as an empty string.
    fView.SetSort(0, false);
    EXPECT_EQ(Order(fView), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_FALSE(fView.SortAscending());
    std::vector<QString> shown;
    for (int row = 0; row < fView.RowCount(); ++row)
        shown.push_back(fView.Columns(0).GetString(row));
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("0"),
                                           QString()}));
}

// The selection sort is not stable; these orders of equal keys are the ones it must yield.
TEST_F(TableViewTest, EqualKeysComeInTheSelectionSortsOrder) {
    // Each case gives keys by physical row, a direction and the expected rows in view order. For
    // {2, 1, 2, 1} ascending, pass 0 takes the first 1 (row 1) and swaps row 0 into slot 1. Pass 1
    // takes row 3 and swaps row 0 on to slot 3, giving {1, 3, 2, 0}.
    const struct {
        std::vector<int> keys;
        bool ascending;
        std::vector<int> order;
    } cases[] = {
        {{2, 2, 1}, true, {2, 1, 0}}, // the exchange moves the first 2 behind the second
        {{1, 1, 2}, false, {2, 1, 0}},      {{1, 2, 1, 2}, true, {0, 2, 1, 3}},
        {{2, 1, 2, 1}, true, {1, 3, 2, 0}}, {{7, 7, 7}, true, {0, 1, 2}}, // all equal: nothing moves
        {{7, 7, 7}, false, {0, 1, 2}},      {{3, 1, 2}, true, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        // Clear keeps the columns, so each case refills the same table and attaches the view
        // again.
        fTable.Clear();
        for (int key : c.keys)
            AddRows({key});
        fView.SetData(&fTable);
        fView.SetSort(0, c.ascending);
        EXPECT_EQ(Order(fView), c.order)
            << ::testing::PrintToString(c.keys) << (c.ascending ? " asc" : " desc");
    }
}

// The plain selection sort, O(n²): the order the view's sort must give for every input.
std::vector<int> PlainSelectionSort(const std::vector<int>& keys, bool ascending) {
    // Each pass finds the first row with the smallest key (largest when descending), because the
    // strict comparison never moves m to a later equal key. The swap into slot i can carry the
    // displaced row behind its equals.
    std::vector<int> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    // Writing i + 1 < size keeps the unsigned bound from wrapping on an empty vector; 0 or 1 keys
    // come back unchanged.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        std::size_t m = i;
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (ascending ? keys[rows[m]] > keys[rows[j]] : keys[rows[m]] < keys[rows[j]])
                m = j;
        std::swap(rows[i], rows[m]);
    }
    return rows;
}

TEST_F(TableViewTest, EveryOrderOfEqualKeysIsThePlainSelectionSorts) {
    // A fixed seed draws the same keys on every run, so a failure can be reproduced.
    std::mt19937 random(20261213);
    // One distinct value makes every key equal, while 1000 makes most keys distinct; row counts
    // reach from 2 to 500.
    for (const int distinct : {1, 2, 3, 10, 1000}) {
        for (const int count : {2, 3, 17, 64, 65, 500}) {
            std::vector<int> keys(static_cast<std::size_t>(count));
            for (int& key : keys)
                key = std::uniform_int_distribution<int>(0, distinct - 1)(random);
            fTable.Clear();
            for (int key : keys)
                AddRows({key});
            fView.SetData(&fTable);
            for (const bool ascending : {true, false}) {
                // Both directions are checked against a sort of insertion order, so the second
                // SetSort must not build on the order the first one left.
                fView.SetSort(0, ascending);
                EXPECT_EQ(Order(fView), PlainSelectionSort(keys, ascending))
                    << count << " rows of " << distinct << " keys" << (ascending ? " asc" : " desc");
            }
        }
    }
}

// A number column holding NaN (a text cell read as "nan") still sorts consistently: after the numbers.
TEST_F(TableViewTest, NaNSortsAfterEveryNumber) {
    // Rows 1 and 3 hold NaN; ascending puts -1, 0 and 2.5 first and the NaNs after them.
    for (const double amount : {2.5, std::nan(""), -1.0, std::nan(""), 0.0})
        fTable.AddRow({1, QString(), QVariant(), amount});
    fView.SetData(&fTable);
    fView.SetSort(2, true); // the amount: the note column is hidden
    EXPECT_EQ(Order(fView), (std::vector<int>{2, 4, 0, 3, 1})); // the exchanges reorder the two NaNs
    fView.SetSort(2, false);
    // Descending puts the NaNs first, then 2.5, 0 and -1.
    EXPECT_EQ(Order(fView), (std::vector<int>{1, 3, 0, 4, 2}));
}

TEST_F(TableViewTest, TextSortComparesCodeUnits) {
    AddRows({1, 2, 3, 4});
    const char* texts[] = {"a", "Андреев", "B", "Ёлкин"};
    for (int row = 0; row < 4; ++row)
        fTable.Columns(1).SetString(row, QString::fromUtf8(texts[row]));
    fView.SetData(&fTable);
    // Code-unit order puts capital Latin before small Latin and both before Cyrillic. Ё (U+0401)
    // precedes А (U+0410), so Russian names do not come out alphabetically.
    fView.SetSort(1, true);
    EXPECT_EQ(Order(fView), (std::vector<int>{2, 0, 3, 1})); // "B", "a", "Ёлкин", "Андреев"
}

TEST_F(TableViewTest, SortIndexBeyondTheColumnsIsRefused) {
    AddRows({2, 1});
    fView.SetData(&fTable);
    fView.SetSort(0, false);
    // ColumnCount() is one past the last view column; the refusal keeps the column, direction and
    // order from the previous SetSort.
    EXPECT_EQ(ErrorText<ERangeError>([&] { fView.SetSort(fView.ColumnCount(), true); }), kRangeMessage);
    EXPECT_EQ(fView.SortingColumnIndex(), 0);
    EXPECT_FALSE(fView.SortAscending());
    EXPECT_EQ(Order(fView), (std::vector<int>{0, 1}));

    // Keys 2 and 1 sorted descending already match insertion order, so only the ascending sort
    // below can show that -1 restores it.
    fView.SetSort(-1, true);
    EXPECT_EQ(Order(fView), (std::vector<int>{0, 1}));
    fView.SetSort(0, true);
    // After the ascending sort has shown {1, 0}, -1 turns sorting off and goes back to insertion
    // order.
    fView.SetSort(-1, false);
    EXPECT_EQ(Order(fView), (std::vector<int>{0, 1}));
    EXPECT_EQ(fView.SortingColumnIndex(), -1);
}

TEST_F(TableViewTest, UserSortOrdersByACallbackOverPhysicalRows) {
    AddRows({20, 30, 40, 10});
    fView.SetData(&fTable);
    fView.SetSort(0, false);
    const TColumn& keys = fTable.Columns(0);
    // Odd tens first (30, 10), then even ones (40, 20), in the selection sort's order of equals.
    fView.SetUserSort([&keys](int row1, int row2) {
        // The callback gets physical rows, and a positive result places row1 after row2. Tens 2,
        // 3, 4 and 1 give even flags 1, 0, 1, 0, and the selection sort yields rows 1, 3, 2, 0.
        const int key1 = keys.GetData(row1).toInt() / 10, key2 = keys.GetData(row2).toInt() / 10;
        return (key1 % 2 == 0) - (key2 % 2 == 0);
    });
    EXPECT_EQ(Order(fView), (std::vector<int>{1, 3, 2, 0}));
    // A user sort clears the column sort: no sorting column, and ascending again.
    EXPECT_EQ(fView.SortingColumnIndex(), -1);
    EXPECT_TRUE(fView.SortAscending());

    // row2 - row1 ranks higher physical rows first, which reverses insertion order.
    fView.SetUserSort([](int row1, int row2) { return row2 - row1; });
    EXPECT_EQ(Order(fView), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(TableViewTest, UserSortThatFailsLeavesInsertionOrder) {
    AddRows({1, 2, 3, 4});
    fView.SetData(&fTable);
    fView.SetSort(0, false);
    // Four rows need 3 + 2 + 1 = 6 comparisons, so the throw on the fourth call comes partway
    // through the sort.
    int calls = 0;
    EXPECT_THROW(fView.SetUserSort([&calls](int row1, int row2) {
        if (++calls == 4)
            throw std::runtime_error("сбой сравнения");
        return row2 - row1;
    }),
                 std::runtime_error);
    // The exception reaches the caller, and the view is left in insertion order with its sort
    // state reset, not half sorted.
    EXPECT_EQ(Order(fView), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(fView.SortingColumnIndex(), -1);
    EXPECT_TRUE(fView.SortAscending());
}

TEST_F(TableViewTest, SelectionFollowsThePhysicalRow) {
    AddRows({3, 1, 2});
    fView.SetData(&fTable);
    fView.SetSort(0, true); // shows 1, 2, 0
    // View row 0 shows physical row 1, so selecting it flags physical row 1; flagging physical row
    // 0 shows up at view row 2.
    fView.SetSelected(0, true);
    EXPECT_TRUE(fView.PhisicalSelected(1));
    fView.SetPhisicalSelected(0, true);
    EXPECT_TRUE(fView.Selected(2));
    EXPECT_FALSE(fView.Selected(1));
    fView.SetSort(0, false); // shows 0, 2, 1: the flags move with their rows
    EXPECT_TRUE(fView.Selected(0));
    EXPECT_TRUE(fView.Selected(2));

    AddRows({0});
    // Without KeepSort, taking in the new row clears every selection flag and returns to insertion
    // order.
    fView.UpdateContents();
    for (int row = 0; row < fView.RowCount(); ++row)
        EXPECT_FALSE(fView.PhisicalSelected(row)) << row;
    EXPECT_EQ(Order(fView), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(fView.SortingColumnIndex(), -1);
    EXPECT_TRUE(fView.SortAscending());

    // The view now has 4 rows, so index 4 is one past the end.
    EXPECT_EQ(ErrorText<ERangeError>([&] { fView.Selected(4); }), kRangeMessage);
    EXPECT_EQ(ErrorText<ERangeError>([&] { fView.SetPhisicalSelected(-1, true); }), kRangeMessage);
}

TEST_F(TableViewTest, KeepSortSortsAgainAfterTheRowsChange) {
    AddRows({3, 1, 2});
    fView.SetKeepSort(true);
    fView.SetData(&fTable);
    fView.SetSort(0, false);
    AddRows({4});
    // With KeepSort the new row joins the descending order: keys 3, 1, 2, 4 give rows 3, 0, 2, 1.
    fView.UpdateContents();
    EXPECT_EQ(Order(fView), (std::vector<int>{3, 0, 2, 1}));
    EXPECT_EQ(fView.SortingColumnIndex(), 0);
    EXPECT_FALSE(fView.SortAscending());

    // Hiding columns can leave the kept index beyond the view: the refresh falls back to insertion
    // order instead of failing.
    fView.SetSort(2, true);
    fTable.Columns(1).SetVisible(false);
    // View column 2 was the amount; with the label hidden, only two view columns remain.
    fView.UpdatePhisicalData();
    ASSERT_EQ(fView.ColumnCount(), 2);
    EXPECT_EQ(fView.SortingColumnIndex(), -1);
    EXPECT_EQ(Order(fView), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TableViewTest, RowsMapBothWays) {
    AddRows({3, 1, 2});
    fView.SetData(&fTable);
    fView.SetSort(0, true); // shows 1, 2, 0
    EXPECT_EQ(fView.IndexedToReal(2), 0);
    EXPECT_EQ(fView.RealToIndex(0), 2);
    EXPECT_EQ(fView.RealToIndex(1), 0);

    AddRows({5}); // not shown until UpdateContents
    // A physical row the view has not taken in yet maps to -1. An out-of-range view row throws,
    // whether through the mapping or through a column's cells.
    EXPECT_EQ(fView.RealToIndex(3), -1);
    EXPECT_EQ(ErrorText<ERangeError>([&] { fView.IndexedToReal(3); }), kRangeMessage);
    EXPECT_EQ(ErrorText<ERangeError>([&] { fView.Columns(0).GetString(3); }), kRangeMessage);
}

TEST_F(TableViewTest, TypedAccessUsesTheStoredValueOrConvertsTheCell) {
    AddRows({42});
    // The date lands in physical column 4, which is view column 3 because the note stays hidden.
    fTable.AddColumn(std::make_unique<TDateTimeColumn>())->SetData(0, QDate(2024, 1, 9));
    fView.SetData(&fTable);
    TIndexColumn& key = fView.Columns(0);
    TIndexColumn& label = fView.Columns(1);
    TIndexColumn& amount = fView.Columns(2);
    TIndexColumn& date = fView.Columns(3);

    key.SetInteger(0, 43); // the stored value only: the text stays "42"
    EXPECT_EQ(key.GetInteger(0), 43);
    EXPECT_EQ(key.GetString(0), QStringLiteral("42"));
    // GetDouble follows the stored integer, not the text.
    EXPECT_EQ(key.GetDouble(0), 43.0);

    label.SetInteger(0, 1234); // a text column stores the text
    EXPECT_EQ(label.GetString(0), QStringLiteral("1234"));
    EXPECT_EQ(label.GetInteger(0), 1234);
    // A text cell in day.month.year form converts to a date at midnight, but not to a double.
    label.SetString(0, QStringLiteral("09.01.2024"));
    EXPECT_EQ(label.GetDateTime(0), QDateTime(QDate(2024, 1, 9), QTime(0, 0)));
    EXPECT_THROW(label.GetDouble(0), EConvertError);

    amount.SetDouble(0, 2.75);
    EXPECT_EQ(amount.GetDouble(0), 2.75);
    // 2.75 reads back as 3, so the integer conversion rounds rather than truncates.
    EXPECT_EQ(amount.GetInteger(0), 3);

    const double day = date.GetDouble(0); // date-time doubles as stored
    date.SetDateTime(0, QDateTime(QDate(2024, 1, 9), QTime(12, 0)));
    // Doubles count days, so noon adds 0.5 to the midnight value.
    EXPECT_EQ(date.GetDouble(0), day + 0.5);
    EXPECT_EQ(date.GetDateTime(0), QDateTime(QDate(2024, 1, 9), QTime(12, 0)));
}
