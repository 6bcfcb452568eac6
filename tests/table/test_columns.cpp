/*
 * Tests the column classes a table is built from: first over every kind in kKinds for the shared
 * behaviour (nulls, searching, range and size errors, resizing), then kind by kind for how each
 * keeps a text beside its typed value. The integer column shows that AddData and SetData differ:
 * AddData writes the text without grouping and throws on bad input, while SetData groups digits
 * and empties the cell instead of failing. Typed setters change the value and leave the text as it
 * was. Comparisons and searches are checked for letter case, code-unit order and ties.
 */
#include "columns.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// The group separator of the integer texts: 1234 set through SetData reads "1", this no-break
// space, then "234".
const QString kNbsp(QChar(0x00A0));

// One column kind with what every kind is expected to share.
struct TColumnKind {
    const char* name;
    std::function<std::unique_ptr<TColumn>()> make;
    TColumnType type;
    QMetaType nullType; // the type of the null variant GetData returns
    QVariant sample;    // a value the column stores as a non-null cell
};

// Both integer classes report ctInteger; each kind's null reads back as a null variant of its own
// storage type.
const TColumnKind kKinds[] = {
    {"TColumn", [] { return std::make_unique<TColumn>(); }, ctString, QMetaType::fromType<QString>(),
     QStringLiteral("x")},
    {"TIntegerColumn", [] { return std::make_unique<TIntegerColumn>(); }, ctInteger,
     QMetaType::fromType<qint32>(), 5},
    {"TOnlyIntegerColumn", [] { return std::make_unique<TOnlyIntegerColumn>(); }, ctInteger,
     QMetaType::fromType<qint32>(), 5},
    {"TDoubleColumn", [] { return std::make_unique<TDoubleColumn>(); }, ctDouble,
     QMetaType::fromType<double>(), 2.5},
    {"TDateTimeColumn", [] { return std::make_unique<TDateTimeColumn>(); }, ctDateTime,
     QMetaType::fromType<QDateTime>(), QDateTime(QDate(2024, 1, 2), QTime(8, 30))},
};

} // namespace

TEST(Columns, NullCellsOfEveryKind) {
    for (const TColumnKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const auto column = kind.make();
        EXPECT_EQ(column->ColType(), kind.type);
        // A column made on its own reports index -1 and is visible.
        EXPECT_EQ(column->Index(), -1);
        EXPECT_TRUE(column->Visible());

        // AddNull and AddData return the index of the row they added.
        EXPECT_EQ(column->AddNull(), 0);
        EXPECT_EQ(column->AddData(kind.sample), 1);
        EXPECT_EQ(column->AddData(QVariant()), 2);              // unassigned
        EXPECT_EQ(column->AddData(QVariant(kind.nullType)), 3); // a database NULL
        // Rows 0, 2 and 3 were made null in three ways and read back the same: a valid but null
        // variant of the column's type.
        for (int row : {0, 2, 3}) {
            EXPECT_TRUE(column->IsNull(row)) << row;
            const QVariant data = column->GetData(row);
            EXPECT_TRUE(data.isValid() && data.isNull()) << row;
            EXPECT_EQ(data.metaType(), kind.nullType) << row;
        }
        EXPECT_FALSE(column->IsNull(1));
        EXPECT_EQ(column->GetData(1), kind.sample);

        // Once row 1 is null, the sample is no longer found anywhere.
        column->SetNull(1);
        EXPECT_TRUE(column->IsNull(1));
        EXPECT_EQ(column->IndexOfData(kind.sample), -1);

        // Null cells and unassigned searches.
        column->SetData(2, kind.sample);
        // A typed null finds the first null row, 0, while an unassigned QVariant matches no row at
        // all.
        EXPECT_EQ(column->IndexOfData(kind.sample), 2);
        EXPECT_EQ(column->IndexOfData(QVariant(kind.nullType)), 0);
        EXPECT_EQ(column->IndexOfData(QVariant()), -1);

        // -1 and 4 lie just outside rows 0 to 3; every accessor raises the same range error.
        for (const auto& bad : {-1, 4}) {
            EXPECT_EQ(ErrorText<ERangeError>([&] { column->GetData(bad); }), kRangeMessage);
            EXPECT_EQ(ErrorText<ERangeError>([&] { column->SetData(bad, kind.sample); }), kRangeMessage);
            EXPECT_EQ(ErrorText<ERangeError>([&] { column->DeleteData(bad); }), kRangeMessage);
            EXPECT_EQ(ErrorText<ERangeError>([&] { column->IsNull(bad); }), kRangeMessage);
        }
    }
}

// Growing pads with null rows and shrinking drops rows from the end; a negative count raises the
// size error, checked through the EZentropError type.
TEST(Columns, CountPadsWithNullsAndCutsFromTheEnd) {
    for (const TColumnKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const auto column = kind.make();
        column->AddData(kind.sample);
        // From one row to three: rows 1 and 2 are added as nulls.
        column->SetCount(3);
        EXPECT_EQ(column->Count(), 3);
        EXPECT_FALSE(column->IsNull(0));
        EXPECT_TRUE(column->IsNull(2));
        column->SetCount(1);
        EXPECT_EQ(column->GetData(0), kind.sample);
        column->DeleteData(0);
        EXPECT_EQ(column->Count(), 0);
        EXPECT_EQ(ErrorText<EZentropError>([&] { column->SetCount(-1); }), kSizeMessage);
    }
}

// The same value gets different texts depending on how it was stored.
TEST(Columns, IntegerTextsFromAddDataAndSetData) {
    TIntegerColumn column;
    column.AddData(1234);
    EXPECT_EQ(column.GetString(0), QStringLiteral("1234")); // no grouping
    column.AddData(QStringLiteral("-1234567"));
    EXPECT_EQ(column.GetString(1), QStringLiteral("-1234567"));

    // SetData groups digits, unlike AddData above.
    column.SetData(0, 1234);
    EXPECT_EQ(column.GetString(0), QStringLiteral("1") + kNbsp + QStringLiteral("234"));
    // 2.5 rounds half to even, giving 2.
    column.SetData(1, 2.5); // stored as 2; the text shows what is stored
    EXPECT_EQ(column.GetInteger(1), 2);
    EXPECT_EQ(column.GetString(1), QStringLiteral("2"));

    // A value that cannot be an integer empties the cell instead of failing.
    for (const QVariant& value : {QVariant(QStringLiteral("abc")), QVariant(1e12), QVariant()}) {
        // The cell is set to 1 first, so each case shows a non-null cell being emptied.
        column.SetData(0, 1);
        EXPECT_NO_THROW(column.SetData(0, value));
        EXPECT_TRUE(column.IsNull(0)) << value.toString().toStdString();
    }
    // AddData passes the failure on and adds nothing.
    EXPECT_THROW(column.AddData(QStringLiteral("abc")), EConvertError);
    // Still the two rows added before the failed AddData.
    EXPECT_EQ(column.Count(), 2);

    // The typed accessors leave the text alone.
    column.SetInteger(1, 77);
    // The text keeps "2" although the value is now 77.
    EXPECT_EQ(column.GetString(1), QStringLiteral("2"));
    EXPECT_EQ(column.GetData(1), QVariant(77));
    EXPECT_EQ(column.IndexOfInteger(77), 1);
}

// A column that keeps no text at all: GetString is always empty here, and a cell holding 0 counts
// as null.
TEST(Columns, OnlyIntegerCellsHaveNoText) {
    TOnlyIntegerColumn column;
    column.AddData(7);
    column.AddData(0);
    EXPECT_EQ(column.GetString(0), QString());
    EXPECT_EQ(column.GetData(0), QVariant(7));
    EXPECT_FALSE(column.IsNull(0));
    EXPECT_TRUE(column.IsNull(1)); // 0 without a text is null

    column.SetData(1, 9);
    EXPECT_EQ(column.GetString(1), QString());
    EXPECT_EQ(column.GetInteger(1), 9);

    // Unlike TIntegerColumn, SetData also throws on text that is not a number, and the cell keeps
    // its value, 7.
    EXPECT_THROW(column.AddData(QStringLiteral("abc")), EConvertError);
    EXPECT_EQ(column.Count(), 2);
    EXPECT_THROW(column.SetData(0, QStringLiteral("abc")), EConvertError);
    EXPECT_EQ(column.GetInteger(0), 7);
}

// Double and date texts keep the form of the value passed in, not a reformatted one.
TEST(Columns, DoubleAndDateTimeTextsShowTheValuePassedIn) {
    TDoubleColumn numbers;
    numbers.AddData(1.5);
    numbers.AddData(QStringLiteral("2,25"));
    EXPECT_EQ(Texts(numbers), (std::vector<QString>{QStringLiteral("1,5"), QStringLiteral("2,25")}));
    EXPECT_EQ(numbers.GetDouble(1), 2.25);
    EXPECT_EQ(numbers.IndexOfDouble(2.25), 1);
    // The searched text "1,5" is converted to 1.5 before matching, so row 0 is found.
    EXPECT_EQ(numbers.IndexOfData(QStringLiteral("1,5")), 0);
    // Text that is not a number empties the cell instead of throwing.
    numbers.SetData(0, QStringLiteral("нет"));
    EXPECT_TRUE(numbers.IsNull(0));

    TDateTimeColumn dates;
    const QDate day(2024, 3, 8);
    dates.AddData(day);
    dates.AddData(QDateTime(day, QTime(9, 15)));
    EXPECT_EQ(Texts(dates),
              (std::vector<QString>{QStringLiteral("08.03.2024"), QStringLiteral("08.03.2024 09:15:00")}));
    // A date is stored as that date at midnight.
    EXPECT_EQ(dates.GetData(0), QVariant(QDateTime(day, QTime(0, 0))));
    // 8 March 2024 is day 45359 (29 February being 45351), and 09:15 adds 9.25 / 24 of a day.
    EXPECT_EQ(dates.GetDouble(1), 45359.0 + 9.25 / 24);

    dates.SetDateTime(0, QDateTime(day, QTime(12, 0)));
    EXPECT_EQ(dates.GetString(0), QStringLiteral("08.03.2024")); // the text is not touched
    EXPECT_EQ(dates.GetDateTime(0), QDateTime(day, QTime(12, 0)));
    // The search compares the stored value, not the text.
    EXPECT_EQ(dates.IndexOfData(QDateTime(day, QTime(9, 15))), 1);
}

// Searching returns the first row that matches without regard to letter case, so the all-capitals
// row 1 is found before the lowercase row 2; a number searched in a text column matches nothing.
TEST(Columns, TextSearchIgnoresLetterCase) {
    TColumn column;
    for (const char* text : {"Петров", "ИВАНОВ", "иванов", ""})
        column.AddData(QString::fromUtf8(text));
    EXPECT_EQ(column.IndexOfString(QStringLiteral("Иванов")), 1);
    EXPECT_EQ(column.IndexOfData(QStringLiteral("петров")), 0);
    EXPECT_EQ(column.IndexOfData(QStringLiteral("Сидоров")), -1);
    EXPECT_EQ(column.IndexOfData(QVariant(QMetaType::fromType<QString>())), 3); // null: first empty text
    EXPECT_EQ(column.IndexOfData(12), -1);
}

// Texts compare code unit by code unit, not by language rules: 'B' (66) comes before 'a' (97), and
// the lowercase Cyrillic letter (1072) after its capital (1040). A prefix comes before the longer
// text, and a null text before "0".
TEST(Columns, TextsCompareByCodeUnits) {
    const struct {
        QString first;
        QString second;
        int sign;
    } cases[] = {
        {QStringLiteral("B"), QStringLiteral("a"), -1},
        {QStringLiteral("Ёлкин"), QStringLiteral("Андреев"), -1}, // 1025 before 1040
        {QStringLiteral("а"), QStringLiteral("А"), 1},
        {QStringLiteral("Иван"), QStringLiteral("Иванов"), -1},
        {QString(), QStringLiteral("0"), -1},
        {QStringLiteral("равно"), QStringLiteral("равно"), 0},
        // A surrogate pair (U+10000) is two code units from 0xD800 on: before U+FFFF.
        {QString::fromUcs4(U"\U00010000"), QString(QChar(0xFFFF)), -1},
    };
    for (const auto& c : cases) {
        TColumn column;
        column.AddData(c.first);
        column.AddData(c.second);
        // Only the sign of the result is checked, since its size is not fixed here.
        const int result = column.CompareData(0, 1);
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << c.first.toStdString() << " / " << c.second.toStdString();
    }
}

// Integers and doubles compare by value first; on equal values the row whose text is empty comes
// first.
TEST(Columns, TypedValuesCompareWithEmptyTextsFirstOnTies) {
    TIntegerColumn integers;
    integers.AddData(std::numeric_limits<qint32>::min());
    integers.AddData(std::numeric_limits<qint32>::max());
    integers.AddData(0); // "0"
    integers.AddNull();  // 0, ""
    integers.AddData(40);
    // min minus max would overflow 32 bits, yet the sign is still right.
    EXPECT_LT(integers.CompareData(0, 1), 0); // no overflow of the difference
    EXPECT_GT(integers.CompareData(1, 0), 0);
    // The integer column returns the plain difference where it fits: 40 - 0 = 40.
    EXPECT_EQ(integers.CompareData(4, 2), 40);
    // Row 3 (0 with empty text) and row 2 (0 with text "0") tie on value, so the empty text
    // decides: -1.
    EXPECT_EQ(integers.CompareData(3, 2), -1);
    EXPECT_EQ(integers.CompareData(2, 3), 1);
    EXPECT_EQ(integers.CompareData(3, 3), 0);

    TDoubleColumn doubles;
    doubles.AddData(0.5);
    doubles.AddData(0.25);
    doubles.AddData(0.5);
    // Row 2 now holds 0.5 like row 0 but with no text, so it sorts before row 0.
    doubles.SetString(2, QString()); // same value without a text
    // Unlike integers, doubles return only -1, 0 or 1: 0.5 against 0.25 gives 1, not 0.25.
    EXPECT_EQ(doubles.CompareData(0, 1), 1);
    EXPECT_EQ(doubles.CompareData(1, 0), -1);
    EXPECT_EQ(doubles.CompareData(0, 2), 1);
    EXPECT_EQ(doubles.CompareData(2, 0), -1);
}
