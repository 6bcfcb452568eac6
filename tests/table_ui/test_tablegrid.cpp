// The report grid offscreen: its model, header sorting, line selection by mouse and keyboard,
// painting, the coloured variant and column widths.
#include "colouredtablegrid.h"
#include "tablegrid.h"
#include "tablemodel.h"
#include "uitesting.h"
#include "zentroperror.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Physical columns: ID (hidden), "ФИО", "Табельный номер", "Часы", colour (hidden).
enum { kId, kName, kNumber, kHours, kColour };
// Grid columns count the visible ones only.
enum { gName, gNumber, gHours };

// Five people in an order that no column sorts. Ascending by name the physical rows go 1, 3, 4, 2,
// 0; by number 2, 0, 4, 3, 1; and by hours 1, 2, 0, 4, 3, the orders the sorting tests expect.
struct TPeople {
    TPeople() {
        // Hidden columns stay in the table but not in the grid, which is why each g index runs one
        // below its k counterpart.
        table.AddColumn(std::make_unique<TIntegerColumn>())->SetVisible(false);
        table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("ФИО");
        table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("Табельный номер");
        table.AddColumn(std::make_unique<TIntegerColumn>())->Name = QStringLiteral("Часы");
        // The last column holds colours as integers for the coloured grid.
        table.AddColumn(std::make_unique<TOnlyIntegerColumn>())->SetVisible(false);
        table.AddRow({10, QStringLiteral("Сидоров"), QStringLiteral("0002"), 30, 0x0000FF});
        table.AddRow({11, QStringLiteral("Андреев"), QStringLiteral("0005"), 10, 0xFF0000});
        table.AddRow({12, QStringLiteral("Петров"), QStringLiteral("0001"), 20, 0x00FF00});
        table.AddRow({13, QStringLiteral("Борисов"), QStringLiteral("0004"), 50, 0x00FFFF});
        table.AddRow({14, QStringLiteral("Волков"), QStringLiteral("0003"), 40, 0xFFFFFF});
    }
    TPhisicalTable table;
};
// The physical row of Петров, the person whose position the sorting tests follow.
constexpr int kPetrov = 2;

// The physical rows in the grid's order.
std::vector<int> Order(const THeaderedTableGrid& grid) {
    std::vector<int> rows;
    // GetRealIndex maps a grid line to its physical row.
    for (int line = 0; line < grid.Model().rowCount(); ++line)
        rows.push_back(grid.GetRealIndex(line));
    return rows;
}

// Lines, not physical rows, that the grid reports as selected, in ascending order.
std::vector<int> SelectedLines(const THeaderedTableGrid& grid) {
    std::vector<int> lines;
    for (int line = 0; line < grid.Model().rowCount(); ++line)
        if (grid.GetSelected(line))
            lines.push_back(line);
    return lines;
}

// A grid on screen (offscreen) showing the people with wide columns.
struct TShownGrid {
    // Columns of 150 in a 600-wide grid keep all three in view, so Cell and ClickHeader hit real
    // cells. Exposure is awaited so that clicks and grabs work offscreen.
    explicit TShownGrid(TTableGridOptions options = tgoTwoColor) {
        grid.SetOptions(options);
        grid.SetTable(&people.table);
        for (int column = 0; column < grid.Model().columnCount(); ++column)
            grid.setColumnWidth(column, 150);
        grid.resize(600, 300);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // A point in viewport coordinates: the centre of the cell at that line and grid column, where
    // mouse events are sent.
    QPoint Cell(int line, int column = gName) const {
        return grid.visualRect(grid.Model().index(line, column)).center();
    }
    void Click(int line, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, Cell(line));
    }
    // Clicks the middle of the header section. sectionViewportPosition accounts for horizontal
    // scrolling, so the click lands correctly after the grid has scrolled sideways.
    void ClickHeader(int column) {
        QHeaderView* header = grid.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // The colour a line shows near the right end of a cell, clear of the text and focus frame.
    QColor LineColour(int line, int column = gNumber) {
        // Grabbing the viewport repaints it, so the colour reflects the grid's state at the call.
        const QRect cell = grid.visualRect(grid.Model().index(line, column));
        return grid.viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.center().y());
    }

    TPeople people;
    THeaderedTableGrid grid;
};

// The highlight colour the painting tests expect for the current or selected line.
const QColor kNavy(0, 0, 128);

// A key going down or up with the modifiers held, nothing else: QTest's key clicks press and
// release the modifier keys around each key, as a user holding Shift would not.
void SendKey(QWidget& widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // sendEvent delivers synchronously, so the grid has reacted by the time SendKey returns.
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Press and release of key with Shift reported as held but without Shift's own key events, so a
// Shift pressed by SendKey stays held across several keys.
void HeldShiftClick(QWidget& widget, Qt::Key key) {
    SendKey(widget, QEvent::KeyPress, key, Qt::ShiftModifier);
    SendKey(widget, QEvent::KeyRelease, key, Qt::ShiftModifier);
}

TEST(TableGridModelTest, StaysConsistentWhileBindingSortingAndRereading) {
    QStringList failures;
    // The message handler must be a plain function pointer, so the lambda cannot capture; a static
    // pointer carries the list to it.
    static QStringList* sink = nullptr;
    sink = &failures;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            // Only the tester's category is collected; other messages are dropped while the
            // handler is installed.
            if (QByteArray(context.category) == "qt.modeltest")
                *sink << message;
        });
    {
        // The inner block destroys the grid and the tester before the previous handler is
        // restored, so reports made during their destruction are still collected.
        TPeople people;
        THeaderedTableGrid grid;
        // Warning mode reports problems as messages instead of aborting, so all of them end up in
        // failures.
        QAbstractItemModelTester tester(&grid.Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        grid.SetTable(&people.table);
        EXPECT_EQ(grid.Model().columnCount(), 3);
        EXPECT_EQ(grid.Model().headerData(gNumber, Qt::Horizontal).toString(),
                  QStringLiteral("Табельный номер"));
        // Sorting by two columns in turn, a custom sort, a new row, another table and no table
        // each change the model while the tester watches.
        grid.SetSort(gName, true);
        grid.SetSort(gHours, false);
        grid.SetCustomSort(
            [&people](int a, int b) { return people.table.Columns(kNumber).CompareData(a, b); });
        people.table.AddRow({15, QStringLiteral("Яковлев"), QStringLiteral("0006"), 5, 0});
        grid.UpdateData();
        EXPECT_EQ(grid.Model().rowCount(), 6);
        TPhisicalTable other;
        other.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("Другое");
        grid.SetTable(&other);
        grid.SetTable(nullptr);
        // Unbinding leaves an empty model.
        EXPECT_EQ(grid.Model().rowCount(), 0);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(failures, QStringList());
}

TEST(TableGridTest, BindingShowsVisibleColumnsAndMakesTheFirstLineCurrent) {
    TShownGrid shown;
    THeaderedTableGrid& grid = shown.grid;
    EXPECT_EQ(grid.Table(), &shown.people.table);
    EXPECT_EQ(grid.Model().columnCount(), 3);
    EXPECT_EQ(grid.Model().index(0, gName).data().toString(), QStringLiteral("Сидоров"));
    // Binding makes the first line current, both as a line and as a physical row.
    EXPECT_EQ(grid.RealRow(), 0);
    EXPECT_EQ(grid.Row(), 0);
    // No row header and no grid lines.
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_FALSE(grid.showGrid());
    // The line height is the height of two tall capitals plus 4, taken from the current font.
    auto lineHeight = [&grid] {
        return grid.fontMetrics().size(Qt::TextSingleLine, QStringLiteral("ЙЩ")).height() + 4;
    };
    EXPECT_EQ(grid.rowHeight(0), lineHeight());
    QFont larger = grid.font();
    larger.setPointSize(larger.pointSize() * 2);
    // After the font is doubled the height is recomputed from it, so the row height follows the
    // font.
    grid.setFont(larger);
    EXPECT_EQ(grid.rowHeight(0), lineHeight());
    EXPECT_EQ(grid.LineHeight(), lineHeight());
    // The header carries an object name, which lets it be found among the grid's children.
    EXPECT_EQ(FindNamed<QHeaderView>(grid, QStringLiteral("tableGridHeader")), grid.horizontalHeader());
    EXPECT_FALSE(grid.accessibleName().isEmpty());
}

TEST(TableGridTest, HeaderClicksSortAscendingThenToggleAndKeepTheCurrentPerson) {
    TShownGrid shown;
    THeaderedTableGrid& grid = shown.grid;
    // Петров is made current, and every step checks that he stays current as the order changes.
    grid.SetRealRow(kPetrov);
    grid.setFocus();
    // Sorting must not report a change of the current row, since the person stays the same.
    QSignalSpy rowChanges(&grid, &THeaderedTableGrid::CurrentRowChanged);
    QSignalSpy clicks(&grid, &THeaderedTableGrid::HeaderSectionClicked);
    const struct {
        int column;
        bool ascending;
        std::vector<int> order;
    } steps[] = {
        {gName, true, {1, 3, 4, 2, 0}},   {gName, false, {0, 2, 4, 3, 1}},   {gName, true, {1, 3, 4, 2, 0}},
        {gNumber, true, {2, 0, 4, 3, 1}}, {gNumber, false, {1, 3, 4, 0, 2}}, {gHours, true, {1, 2, 0, 4, 3}},
    };
    // Each step is one header click. A new column starts ascending and a second click on the same
    // column toggles it, so the name column gives 1, 3, 4, 2, 0, then 0, 2, 4, 3, 1.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.column);
        shown.ClickHeader(step.column);
        EXPECT_EQ(Order(grid), step.order);
        EXPECT_EQ(grid.SortColumnIndex(), step.column);
        EXPECT_EQ(grid.SortAscending(), step.ascending);
        EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), step.column);
        EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(),
                  step.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Row() keeps the physical row, while RealRow() follows the line Петров now occupies.
        EXPECT_EQ(grid.Row(), kPetrov);
        EXPECT_EQ(grid.RealRow(), grid.View().RealToIndex(kPetrov));
        // takeFirst consumes the click reported for this step, one per click.
        EXPECT_EQ(clicks.takeFirst().at(0).toInt(), step.column);
    }
    EXPECT_EQ(rowChanges.count(), 0);
}

TEST(TableGridTest, ARefusedHeaderClickKeepsOrderArrowAndScroll) {
    TShownGrid shown;
    THeaderedTableGrid& grid = shown.grid;
    // Descending by number gives 1, 3, 4, 0, 2, kept as sorted.
    grid.SetSort(gNumber, false);
    const std::vector<int> sorted = Order(grid);
    std::vector<int> asked;
    // The handler is asked before sorting and refuses only the name column.
    grid.SetOnHeaderSectionClicking([&asked](int column, bool& allow) {
        asked.push_back(column);
        allow = column != gName;
    });
    QSignalSpy clicks(&grid, &THeaderedTableGrid::HeaderSectionClicked);
    shown.ClickHeader(gName);
    EXPECT_EQ(asked, std::vector<int>{gName});
    // A refused click leaves the order, the arrow and the direction unchanged and reports nothing.
    EXPECT_EQ(Order(grid), sorted);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), gNumber);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(clicks.count(), 0);

    // An allowed click keeps the grid scrolled sideways where it was.
    grid.resize(220, 200);
    for (int column = 0; column < 3; ++column)
        grid.setColumnWidth(column, 200);
    grid.horizontalScrollBar()->setValue(1);
    const int scroll = grid.horizontalScrollBar()->value();
    // Only a positive scroll can show that the click does not reset it.
    ASSERT_GT(scroll, 0);
    shown.ClickHeader(gNumber);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), scroll);
    // Clicking the column already sorted descending toggles it to ascending.
    EXPECT_EQ(grid.SortAscending(), true);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(TableGridTest, PresortCustomSortAndUnsortSetTheArrowAsGiven) {
    TShownGrid shown;
    THeaderedTableGrid& grid = shown.grid;
    grid.SetRealRow(kPetrov);
    // A presort only declares the order: the rows stay in physical order while the arrow shows
    // hours descending.
    grid.SetPresort(gHours, false);
    EXPECT_EQ(Order(grid), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), gHours);
    // The next click on the presorted column switches its direction.
    shown.ClickHeader(gHours);
    // 1, 2, 0, 4, 3 is ascending by hours.
    EXPECT_EQ(Order(grid), (std::vector<int>{1, 2, 0, 4, 3}));

    const TColumn& numbers = shown.people.table.Columns(kNumber);
    // Negating the comparison sorts the numbers descending: 1, 3, 4, 0, 2. A custom sort has no
    // column, so the arrow is removed.
    grid.SetCustomSort([&numbers](int a, int b) { return -numbers.CompareData(a, b); });
    EXPECT_EQ(Order(grid), (std::vector<int>{1, 3, 4, 0, 2}));
    EXPECT_EQ(grid.SortColumnIndex(), -1);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), -1);
    EXPECT_EQ(grid.Row(), kPetrov);

    // A comparator that throws lets the exception out of SetCustomSort. The grid falls back to
    // physical order and keeps the current person.
    EXPECT_THROW(grid.SetCustomSort([](int, int) -> int { throw EZentropError(QStringLiteral("сбой")); }),
                 EZentropError);
    EXPECT_EQ(Order(grid), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid.Row(), kPetrov);

    grid.SetSort(gName, true);
    // -1 removes the sort and returns the grid to physical order.
    grid.SetSort(-1, true);
    EXPECT_EQ(Order(grid), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid.SortColumnIndex(), -1);
    EXPECT_EQ(grid.Row(), kPetrov);
}

TEST(TableGridTest, UpdateDataRereadsRowsAndColumnsAndTakesTheSortFromTheView) {
    TShownGrid shown;
    THeaderedTableGrid& grid = shown.grid;
    // Range mode, so that UpdateData can be seen to clear the selection.
    grid.SetOptions(tgoRangeSelect | tgoTwoColor);
    grid.SetSort(gName, false);
    grid.SelectAll();
    grid.SetRealRow(3);
    QSignalSpy rowChanges(&grid, &THeaderedTableGrid::CurrentRowChanged);

    shown.people.table.AddRow({15, QStringLiteral("Яковлев"), QStringLiteral("0006"), 5, 0});
    grid.UpdateData();
    EXPECT_EQ(grid.Model().rowCount(), 6);
    EXPECT_EQ(Order(grid), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(grid.SortColumnIndex(), -1);
    EXPECT_EQ(grid.SelCount(), 0);
    EXPECT_EQ(grid.RealRow(), 0);
    ASSERT_EQ(rowChanges.count(), 1);
    EXPECT_EQ(rowChanges.takeFirst().at(0).toInt(), 0);

    // With SetKeepSort the view's sort survives UpdateData. Names descending puts the new Яковлев
    // first, giving 5, 0, 2, 4, 3, 1.
    grid.SetKeepSort(true);
    grid.SetSort(gName, false);
    grid.UpdateData();
    EXPECT_EQ(Order(grid), (std::vector<int>{5, 0, 2, 4, 3, 1}));
    EXPECT_EQ(grid.SortColumnIndex(), gName);
    EXPECT_FALSE(grid.SortAscending());

    // A report that rebuilds its columns: the grid shows the new ones.
    shown.people.table.Clear();
    // The columns are removed after the rows and replaced by a single one.
    shown.people.table.SetColumnCount(0);
    shown.people.table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("Итого");
    shown.people.table.AddRow({QStringLiteral("08:00")});
    grid.UpdateData();
    EXPECT_EQ(grid.Model().columnCount(), 1);
    EXPECT_EQ(grid.Model().index(0, 0).data().toString(), QStringLiteral("08:00"));
    // Grabbing makes the grid paint once against the rebuilt columns.
    grid.viewport()->grab();
}

TEST(TableGridTest, MouseSelectsLinesInRangeMode) {
    TShownGrid shown(tgoRangeSelect | tgoTwoColor);
    THeaderedTableGrid& grid = shown.grid;
    QSignalSpy changes(&grid, &THeaderedTableGrid::SelChange);
    QSignalSpy rowChanges(&grid, &THeaderedTableGrid::CurrentRowChanged);

    shown.Click(2, Qt::ShiftModifier);
    EXPECT_EQ(SelectedLines(grid), (std::vector<int>{0, 2}));
    EXPECT_EQ(grid.SelCount(), 2);
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(rowChanges.count(), 1);
    EXPECT_EQ(rowChanges.takeFirst().at(0).toInt(), 2);

    // A drag from a cell of the second column: the range replaces the selection and the first
    // column becomes current.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, shown.Cell(1, gNumber));
    QTest::mouseMove(grid.viewport(), shown.Cell(2));
    QTest::mouseMove(grid.viewport(), shown.Cell(3));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, shown.Cell(3));
    EXPECT_EQ(SelectedLines(grid), (std::vector<int>{1, 2, 3}));
    // The current index is in column 0 of the last line reached, though the drag started in the
    // number column.
    EXPECT_EQ(grid.currentIndex(), grid.Model().index(3, 0));
    EXPECT_EQ(changes.count(), 2);

    // A plain click drops the whole selection and moves the current row.
    shown.Click(4);
    EXPECT_EQ(grid.SelCount(), 0);
    EXPECT_EQ(grid.RealRow(), 4);
    EXPECT_EQ(changes.count(), 3);

    // Removing range selection clears the flags.
    shown.Click(1, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelCount(), 2);
    grid.SetOptions(tgoTwoColor);
    EXPECT_EQ(grid.SelCount(), 0);
    // Two changes since the last check: the Shift-click and the clearing of the flags.
    EXPECT_EQ(changes.count(), 5);
}

TEST(TableGridTest, DraggingBelowTheLinesScrollsAndExtendsTheRange) {
    TPhisicalTable table;
    table.AddColumn(std::make_unique<TIntegerColumn>())->Name = QStringLiteral("№");
    for (int row = 0; row < 100; ++row)
        table.AddRow({row});
    THeaderedTableGrid grid;
    grid.SetOptions(tgoRangeSelect);
    grid.SetTable(&table);
    // The height counts the header too, so fewer than ten lines fit fully; lastInView is therefore
    // measured instead of assumed.
    grid.resize(200, 10 * grid.LineHeight());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QRect viewport = grid.viewport()->rect();
    auto inFullView = [&grid, viewport](int line) {
        return viewport.contains(grid.visualRect(grid.Model().index(line, 0)));
    };
    int lastInView = 0;
    while (inFullView(lastInView + 1))
        ++lastInView;
    // 20 pixels below the viewport's lower edge, outside every line.
    const QPoint below(20, viewport.height() + 20);

    QTest::mousePress(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.Model().index(2, 0)).center());
    QTest::mouseMove(grid.viewport(), below);
    // Moving below extends the range by one line, the first line not fully shown, and scrolls it
    // into full view.
    EXPECT_EQ(grid.RealRow(), lastInView + 1);
    EXPECT_TRUE(inFullView(lastInView + 1));
    // Held still below the lines, the grid goes on scrolling a line at a time, the last line of the
    // range in full view.
    QTest::qWait(300);
    const int reached = grid.RealRow();
    // After 300 ms the grid has scrolled further on its own. The exact number of lines depends on
    // timing, so only a lower bound is checked.
    EXPECT_GT(reached, lastInView + 2);
    EXPECT_TRUE(inFullView(reached));
    EXPECT_FALSE(inFullView(reached + 1));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(grid.SelCount(), reached - 2 + 1);
    EXPECT_TRUE(grid.GetSelected(2));
    EXPECT_TRUE(grid.GetSelected(reached));
    EXPECT_FALSE(grid.GetSelected(reached + 1));
}

TEST(TableGridTest, KeyboardSelectsLinesInRangeMode) {
    TShownGrid shown(tgoRangeSelect | tgoTwoColor);
    THeaderedTableGrid& grid = shown.grid;
    // The current cell starts in the number column, which later moves keep.
    grid.setCurrentIndex(grid.Model().index(1, gNumber));
    QSignalSpy changes(&grid, &THeaderedTableGrid::SelChange);

    // Shift goes down here and stays held. While it is held the range is not applied, though each
    // move reports a change.
    SendKey(grid, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    HeldShiftClick(grid, Qt::Key_Down);
    HeldShiftClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid.SelCount(), 0);
    EXPECT_EQ(changes.count(), 2);
    SendKey(grid, QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_EQ(SelectedLines(grid), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(changes.count(), 3);

    // Left and Right do nothing; neither emits.
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.currentIndex(), grid.Model().index(3, gNumber));
    EXPECT_EQ(changes.count(), 3);

    QTest::keyClick(&grid, Qt::Key_Down);
    HeldShiftClick(grid, Qt::Key_Space);
    EXPECT_EQ(SelectedLines(grid), (std::vector<int>{1, 2, 3, 4}));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.SelCount(), 0);
    EXPECT_EQ(changes.count(), 6);

    // An owner's key handler replaces the rules: Space is its own, arrows move plainly.
    std::vector<int> handled;
    // The handler sees key presses only: one Up is recorded though a press and a release were
    // sent, and nothing is recorded for Shift's release. Returning true keeps Space from the grid.
    grid.SetKeyHandler([&handled](QKeyEvent& event) {
        handled.push_back(event.key());
        return event.key() == Qt::Key_Space;
    });
    // All five lines are selected, so a Space that reached the grid would clear them.
    grid.SelectAll();
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.SelCount(), 5);
    HeldShiftClick(grid, Qt::Key_Up);
    SendKey(grid, QEvent::KeyRelease, Qt::Key_Shift);
    // Shift+Up is not taken by the owner and moves one line up plainly, selecting nothing.
    EXPECT_EQ(grid.RealRow(), 3);
    EXPECT_EQ(grid.SelCount(), 5);
    EXPECT_EQ(handled, (std::vector<int>{Qt::Key_Space, Qt::Key_Up}));
    // The handler captures a local vector, so it is removed before that vector goes out of scope.
    grid.SetKeyHandler({});
}

TEST(TableGridTest, PlainModeMovesTheCurrentCellAndSelectsNothing) {
    TShownGrid shown;
    THeaderedTableGrid& grid = shown.grid;
    QSignalSpy changes(&grid, &THeaderedTableGrid::SelChange);
    // In plain mode a Shift-click just moves the current row.
    shown.Click(2, Qt::ShiftModifier);
    EXPECT_EQ(grid.RealRow(), 2);
    EXPECT_EQ(grid.SelCount(), 0);
    // Right moves the current cell, unlike in range mode.
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.currentIndex(), grid.Model().index(2, gNumber));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.SelCount(), 0);
    // Two changes are reported over the click and the two keys, though nothing was selected.
    EXPECT_EQ(changes.count(), 2);
}

TEST(TableGridTest, SelectAllInvertAndClearEmitEachTime) {
    TShownGrid shown(tgoRangeSelect);
    THeaderedTableGrid& grid = shown.grid;
    QSignalSpy changes(&grid, &THeaderedTableGrid::SelChange);
    grid.SetPhisSelected(kPetrov, true);
    // Inverting with only Петров selected selects the other four.
    grid.InvertAll();
    EXPECT_EQ(grid.SelCount(), 4);
    EXPECT_FALSE(grid.GetSelected(kPetrov));
    grid.SelectAll();
    EXPECT_EQ(grid.SelCount(), 5);
    grid.ClearAll();
    EXPECT_EQ(grid.SelCount(), 0);
    // Four calls give three changes: SetPhisSelected is not counted, only the three
    // whole-selection operations.
    EXPECT_EQ(changes.count(), 3);
}

TEST(TableGridTest, DoubleClickNamesTheVisibleColumnAndLine) {
    TShownGrid shown;
    QSignalSpy doubleClicks(&shown.grid, &THeaderedTableGrid::CellDoubleClicked);
    // What a double-click delivers: a click, then a double-click event and its release.
    QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {}, shown.Cell(3, gHours));
    QTest::mouseDClick(shown.grid.viewport(), Qt::LeftButton, {}, shown.Cell(3, gHours));
    QTest::mouseRelease(shown.grid.viewport(), Qt::LeftButton, {}, shown.Cell(3, gHours));
    ASSERT_EQ(doubleClicks.count(), 1);
    // The arguments are the grid column, then the line, not physical indices.
    EXPECT_EQ(doubleClicks.at(0).at(0).toInt(), gHours);
    EXPECT_EQ(doubleClicks.at(0).at(1).toInt(), 3);
}

TEST(TableGridTest, PaintsTwoColoursHighlightsAndTheEmptyGrid) {
    TShownGrid shown(tgoRangeSelect | tgoTwoColor);
    THeaderedTableGrid& grid = shown.grid;
    // Nothing selected: the current line is highlighted, the others alternate.
    EXPECT_EQ(shown.LineColour(0), kNavy);
    EXPECT_EQ(shown.LineColour(1), QColor(255, 255, 200));
    EXPECT_EQ(shown.LineColour(2), QColor(243, 243, 243));
    // SetPhisSelected takes a physical row, so the line's physical index is looked up first.
    grid.SetPhisSelected(grid.GetRealIndex(3), true);
    // Once any line is selected, the highlight goes to the selected lines and the current line
    // shows its alternate colour.
    EXPECT_EQ(shown.LineColour(0), QColor(243, 243, 243));
    EXPECT_EQ(shown.LineColour(3), kNavy);

    // Without options the grid paints no alternate colours.
    grid.SetOptions({});
    EXPECT_EQ(shown.LineColour(2), QColor(Qt::white));
    // Plain mode highlights the current cell only.
    EXPECT_EQ(shown.LineColour(0, gName), kNavy);
    EXPECT_EQ(shown.LineColour(0, gNumber), QColor(Qt::white));

    TPhisicalTable empty;
    empty.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("ФИО");
    // An empty table leaves no current line, -1 in both terms, and the viewport shows the
    // palette's base colour.
    grid.SetTable(&empty);
    EXPECT_EQ(grid.RealRow(), -1);
    EXPECT_EQ(grid.Row(), -1);
    const QImage image = grid.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), grid.palette().color(QPalette::Base));
}

TEST(TableGridTest, TheColourColumnPaintsEveryLineAndMustHoldIntegers) {
    TPeople people;
    TColouredTableGrid grid;
    // The colour column is given as a physical index before the table is bound.
    grid.SetColorColumnIndex(kColour);
    grid.SetTable(&people.table);
    grid.setColumnWidth(gName, 150);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.viewport()->grab().toImage();
    auto colour = [&](int line) {
        const QRect cell = grid.visualRect(grid.Model().index(line, gName));
        return image.pixelColor(cell.right() - 3, cell.center().y());
    };
    EXPECT_EQ(colour(0), QColor(255, 0, 0)); // 255 is red in 0x00BBGGRR, current line included
    // 0xFF0000 in that byte order is blue.
    EXPECT_EQ(colour(1), QColor(0, 0, 255));
    EXPECT_EQ(colour(2), QColor(0, 255, 0));

    try {
        // A text column is refused with an exception, and the earlier colour column stays.
        grid.SetColorColumnIndex(kName);
        ADD_FAILURE() << "a text column was taken";
    } catch (const EZentropError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Column must be TIntegerColumn type"));
    }
    EXPECT_EQ(grid.ColorColumnIndex(), kColour);

    // Another table whose column there holds texts: bound all the same, uncoloured.
    TPhisicalTable texts;
    for (int column = 0; column <= kColour; ++column)
        texts.AddColumn(std::make_unique<TColumn>());
    texts.AddRow({QString("a"), QString("b"), QString("c"), QString("d"), QString("e")});
    // Binding a table whose colour column holds texts throws. The table is bound all the same, and
    // colouring is turned off with index -1.
    EXPECT_THROW(grid.SetTable(&texts), EZentropError);
    EXPECT_EQ(grid.ColorColumnIndex(), -1);
    EXPECT_EQ(grid.Table(), &texts);
    EXPECT_EQ(grid.Model().rowCount(), 1);
}

TEST(TableGridTest, AutoWidthFitsTextsAndCaptionsWithRoomForTheArrow) {
    TPhisicalTable table;
    table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("Подразделение предприятия");
    table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("Отдел кадров и учёта");
    table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("Т");
    // Column 2's caption is a single letter, so its widest cell decides its width in both modes.
    table.AddRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("08:55 - 18:03  09:08")});
    table.AddRow({QStringLiteral("ab"), QString(), QStringLiteral("08:55")});
    THeaderedTableGrid grid;
    grid.SetTable(&table);
    // Column 0 is the sorted one, which gets room for the arrow.
    grid.SetSort(0, true);
    const QFontMetrics cells = grid.fontMetrics();
    const QFontMetrics captions = grid.horizontalHeader()->fontMetrics();

    // Without captions each column fits its widest cell plus 4, for column 0 the text ab.
    grid.AutoWidth(false);
    EXPECT_EQ(grid.columnWidth(0), cells.horizontalAdvance(QStringLiteral("ab")) + 4);
    EXPECT_EQ(grid.columnWidth(2), cells.horizontalAdvance(QStringLiteral("08:55 - 18:03  09:08")) + 4);

    grid.AutoWidth(true);
    // With captions the sorted column gets 40 beyond its caption and an unsorted one 16, so the
    // arrow's room is 24. Column 2's cell text is still wider than its caption plus margin.
    EXPECT_EQ(grid.columnWidth(0), captions.horizontalAdvance(table.Columns(0).Name) + 40);
    EXPECT_EQ(grid.columnWidth(1), captions.horizontalAdvance(table.Columns(1).Name) + 16);
    EXPECT_EQ(grid.columnWidth(2), cells.horizontalAdvance(QStringLiteral("08:55 - 18:03  09:08")) + 4);

    // A double-click on a divider fits that column with its caption.
    grid.setColumnWidth(1, 10);
    // Emitting the header's signal stands in for the double-click, and the grid refits column 1
    // from 10 back to its caption width.
    emit grid.horizontalHeader()->sectionHandleDoubleClicked(1);
    EXPECT_EQ(grid.columnWidth(1), captions.horizontalAdvance(table.Columns(1).Name) + 16);
}

} // namespace
