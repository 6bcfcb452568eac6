/*
 * Tests a physical table that stores its cells column by column. Adding or removing a row touches
 * every column, and every failed change must leave all columns at their old length and content. A
 * failure can be a refusal up front for the wrong number of values, or a throw from one column
 * partway through. The fixture builds three rows across text, integer and date columns, one row
 * holding nulls, and ExpectUntouched re-checks that state after each failed change. A column
 * subclass that throws at a set size forces a failure after some columns have already grown.
 */
#include "phisicaltable.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Expected text of the error for a row whose value count differs from the column count; it is
// compared whole, so any change to the message wording breaks these tests.
const QString kShapeMessage =
    QStringLiteral("Кол-во колонок в добавляемых данных не совпадает с ко-вом колонок в таблице");

// A text column that refuses to grow beyond a number of cells, to make a table change fail halfway.
class TLimitedColumn : public TColumn {
public:
    explicit TLimitedColumn(int limit) : fLimit(limit) {}
    // Throws once the column already holds fLimit cells, before the base class adds anything: with
    // a limit of 6, a column of 3 cells takes three more nulls and the fourth call throws.
    int AddNull() override {
        if (Count() >= fLimit)
            throw EZentropError(QStringLiteral("полно"));
        return TColumn::AddNull();
    }

private:
    int fLimit;
};

// Name, surname, age: three rows.
class PhisicalTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddNamedColumn<TColumn>(fTable, "Фамилия");
        AddNamedColumn<TIntegerColumn>(fTable, "Возраст");
        AddNamedColumn<TDateTimeColumn>(fTable, "Дата");
        fTable.AddRow({QStringLiteral("Петров"), 41, QDate(2024, 1, 9)});
        // The nulls in the integer and date columns let later checks tell a null cell from a real
        // value.
        fTable.AddRow({QStringLiteral("Иванов"), QVariant(), QVariant()});
        fTable.AddRow({QStringLiteral("Сидоров"), 29, QDate(2024, 1, 10)});
    }
    // The table is unchanged: its shape and every cell.
    void ExpectUntouched() {
        ASSERT_EQ(fTable.RowCount(), 3);
        ASSERT_EQ(fTable.ColumnCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fTable.Columns(i).Count(), 3) << i;
        // Only the text and integer columns are compared cell by cell; the date column is checked
        // by its count alone.
        EXPECT_EQ(Texts(fTable.Columns(0)),
                  (std::vector<QString>{QStringLiteral("Петров"), QStringLiteral("Иванов"),
                                        QStringLiteral("Сидоров")}));
        // The null in row 1 must read back as an empty QString, not as "0".
        EXPECT_EQ(Texts(fTable.Columns(1)),
                  (std::vector<QString>{QStringLiteral("41"), QString(), QStringLiteral("29")}));
    }

    TPhisicalTable fTable;
};

} // namespace

TEST_F(PhisicalTableTest, RowsFillTheColumnsInOrder) {
    ExpectUntouched();
    // QDate(2024, 1, 10) from the third row prints as day.month.year.
    EXPECT_EQ(fTable.Columns(2).GetString(2), QStringLiteral("10.01.2024"));
    EXPECT_TRUE(fTable.Columns(1).IsNull(1));
    // Each column must know its own position and the table that owns it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fTable.Columns(i).Index(), i);
        EXPECT_EQ(fTable.Columns(i).Table(), &fTable);
    }
}

TEST_F(PhisicalTableTest, ColumnAddedToAFilledTableHoldsNullCells) {
    // AddColumn pads the new column with null cells up to the current row count and returns its
    // pointer; the index is 3 because three columns already exist.
    TColumn* added = fTable.AddColumn(std::make_unique<TDoubleColumn>());
    EXPECT_EQ(added->Index(), 3);
    ASSERT_EQ(added->Count(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(added->GetData(row).isNull()) << row;
}

TEST_F(PhisicalTableTest, RowOfTheWrongShapeIsRefusedBeforeAnythingIsAdded) {
    // Two values for three columns, then four, are both refused before any column gets a cell, so
    // ExpectUntouched still finds three cells everywhere.
    EXPECT_EQ(ErrorText<EZentropError>([&] {
                  fTable.AddRow({QStringLiteral("Козлов"), 30});
              }),
              kShapeMessage);
    ExpectUntouched();
    EXPECT_EQ(ErrorText<EZentropError>([&] {
                  fTable.AddRow({QStringLiteral("Козлов"), 30, QVariant(), 1});
              }),
              kShapeMessage);
    ExpectUntouched();
}

TEST_F(PhisicalTableTest, RowThatFailsHalfwayIsTakenBackFromEveryColumn) {
    // The text column takes its cell, the integer column refuses "сорок".
    EXPECT_THROW(fTable.AddRow({QStringLiteral("Козлов"), QStringLiteral("сорок"), QVariant()}),
                 EConvertError);
    ExpectUntouched();
    // A valid row afterwards lands at row 3 in both columns, which only holds if the failed
    // attempt took its text cell back out of column 0.
    fTable.AddRow(QVariantList{QStringLiteral("Козлов"), 40, QVariant()});
    EXPECT_EQ(fTable.Columns(0).GetString(3), QStringLiteral("Козлов"));
    EXPECT_EQ(fTable.Columns(1).GetString(3), QStringLiteral("40"));
}

TEST_F(PhisicalTableTest, RowCountPadsCutsAndRollsBack) {
    // Growing pads every column with nulls; shrinking back to 3 cuts only the padding and keeps
    // the original cells.
    fTable.SetRowCount(5);
    EXPECT_EQ(fTable.Columns(2).Count(), 5);
    EXPECT_TRUE(fTable.Columns(0).IsNull(4));
    fTable.SetRowCount(3);
    ExpectUntouched();

    // The last column cannot hold 10 cells: the columns padded before it are cut back.
    fTable.AddColumn(std::make_unique<TLimitedColumn>(6));
    // Columns 0 to 2 reach 10 cells, and column 3 throws on its seventh. The rollback cuts every
    // column back to 3, and deleting the limited column restores the fixture's shape.
    EXPECT_THROW(fTable.SetRowCount(10), EZentropError);
    EXPECT_EQ(fTable.Columns(3).Count(), 3);
    fTable.DeleteColumn(3);
    ExpectUntouched();

    // A negative count is refused with the size message and changes nothing.
    EXPECT_EQ(ErrorText<EZentropError>([&] { fTable.SetRowCount(-1); }), kSizeMessage);
    ExpectUntouched();
}

TEST_F(PhisicalTableTest, DeleteRowAndClear) {
    // Removing the middle row shifts the later row up in every column, so the second date becomes
    // row 1 and index 2 is now out of range.
    fTable.DeleteRow(1);
    EXPECT_EQ(fTable.RowCount(), 2);
    EXPECT_EQ(Texts(fTable.Columns(1)), (std::vector<QString>{QStringLiteral("41"), QStringLiteral("29")}));
    EXPECT_EQ(fTable.Columns(2).GetString(1), QStringLiteral("10.01.2024"));
    EXPECT_EQ(ErrorText<ERangeError>([&] { fTable.DeleteRow(2); }), kRangeMessage);

    // Clear empties the rows but keeps the columns, so a row of three values fits again.
    fTable.Clear();
    EXPECT_EQ(fTable.RowCount(), 0);
    EXPECT_EQ(fTable.ColumnCount(), 3);
    EXPECT_EQ(fTable.Columns(1).Count(), 0);
    fTable.AddRow({QStringLiteral("Новиков"), 33, QVariant()});
    EXPECT_EQ(fTable.RowCount(), 1);
}

TEST_F(PhisicalTableTest, ColumnsAreRenumberedReplacedAndFoundByName) {
    // Deleting column 0 renumbers the rest, so the date column now answers to index 1.
    fTable.DeleteColumn(0);
    EXPECT_EQ(fTable.ColumnCount(), 2);
    EXPECT_EQ(fTable.Columns(0).Name, QStringLiteral("Возраст"));
    EXPECT_EQ(fTable.Columns(1).Index(), 1);
    EXPECT_EQ(fTable.ColumnByName(QStringLiteral("Дата")), &fTable.Columns(1));
    EXPECT_EQ(fTable.ColumnByName(QStringLiteral("дата")), nullptr); // names are case-sensitive

    // SetColumns puts a new column object in the slot, gives it that index and this table, and
    // pads it to the 3 existing rows.
    TColumn* replacement = fTable.SetColumns(0, std::make_unique<TOnlyIntegerColumn>());
    EXPECT_EQ(&fTable.Columns(0), replacement);
    EXPECT_EQ(replacement->Index(), 0);
    EXPECT_EQ(replacement->Table(), &fTable);
    EXPECT_EQ(replacement->Count(), 3);

    // Growing adds text-typed columns padded to the row count; shrinking drops trailing columns
    // and keeps the cells of the rest.
    fTable.SetColumnCount(4);
    EXPECT_EQ(fTable.Columns(3).ColType(), ctString);
    EXPECT_EQ(fTable.Columns(3).Count(), 3);
    EXPECT_EQ(fTable.Columns(3).Index(), 3);
    fTable.SetColumnCount(1);
    EXPECT_EQ(fTable.ColumnCount(), 1);
    EXPECT_EQ(fTable.Columns(0).Count(), 3);

    // With one column left only index 0 is valid, so 1 is as far out of range as -1.
    for (int bad : {-1, 1}) {
        EXPECT_EQ(ErrorText<ERangeError>([&] { fTable.Columns(bad); }), kRangeMessage);
        EXPECT_EQ(ErrorText<ERangeError>([&] { fTable.DeleteColumn(bad); }), kRangeMessage);
        EXPECT_EQ(ErrorText<ERangeError>([&] { fTable.SetColumns(bad, std::make_unique<TColumn>()); }),
                  kRangeMessage);
    }
}

TEST_F(PhisicalTableTest, AllAndVisibleColumns) {
    fTable.Columns(1).SetVisible(false);
    // Both helpers resize the vector to the count they return, so the five prefilled slots shrink
    // to three, then to two; a null table gives 0 and an empty vector.
    std::vector<TColumn*> columns{nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(GetAllColumns(&fTable, columns), 3);
    EXPECT_EQ(columns, (std::vector<TColumn*>{&fTable.Columns(0), &fTable.Columns(1), &fTable.Columns(2)}));
    EXPECT_EQ(GetVisibleColumns(&fTable, columns), 2);
    EXPECT_EQ(columns, (std::vector<TColumn*>{&fTable.Columns(0), &fTable.Columns(2)}));
    EXPECT_EQ(GetVisibleColumns(nullptr, columns), 0);
    EXPECT_TRUE(columns.empty());
}
