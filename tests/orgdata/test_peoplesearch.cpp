// The people picker's searches and row marks, on the people table of a real database.
#include "rowmarks.h"
#include "test_peoplefixture.h"

#include <cmath>

namespace {

// Builds a request from UTF-8 text, since the cases are Cyrillic literals; by default the search
// ignores letter case and goes down the grid.
TTextSearchRequest Request(const char* text, bool matchCase = false, TSearchDirection direction = sdDown) {
    return {QString::fromUtf8(text), matchCase, direction};
}

// Every row a search visits, Find and then FindNext until it runs out.
std::vector<int> Visit(TPeopleTextSearch& search, const TTable& view, const TTextSearchRequest& request) {
    std::vector<int> rows;
    // The loop ends at the first negative row, so an empty result means Find itself returned -1.
    for (int row = search.Find(view, request); row >= 0; row = search.FindNext(view, request))
        rows.push_back(row);
    // One more FindNext after the last match must still give -1, so the search does not wrap round
    // to the first match again.
    EXPECT_EQ(search.FindNext(view, request), -1) << "past the last match";
    return rows;
}

} // namespace

// The whole cell must equal the text; letter case is folded only when MatchCase is false. A
// trailing space counts, so "Иванов " misses, and Ё folds to ё like any other letter.
TEST(PeopleTextMatches, WholeValueWithOrWithoutLetterCase) {
    struct TCase {
        const char* Cell;
        const char* Text;
        bool MatchCase;
        bool Matches;
    };
    const TCase cases[] = {
        {"Иванов", "Иванов", true, true},    {"Иванов", "иванов", true, false},
        {"Иванов", "ИВАНОВ", false, true},   {"Иванов", "Иван", false, false}, // the whole value
        {"Иванов", "Иванов ", false, false}, {"", "", false, true},
        {"Ёлкин", "ёлкин", false, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PeopleTextMatches(QString::fromUtf8(c.Cell), QString::fromUtf8(c.Text), c.MatchCase),
                  c.Matches)
            << c.Cell << " / " << c.Text << " / " << c.MatchCase;
}

TEST_F(PeopleSearchTest, FamilyNameSearchCollectsEveryMatchInTheChosenDirection) {
    TPeopleTextSearch search = TPeopleTextSearch::FamilyName();
    EXPECT_EQ(search.Column(), pcLastName);
    // The view rows of the three Ивановs in grid order; going up must give exactly these in
    // reverse.
    const std::vector<int> down = SortedRows({108, 109, 110});
    EXPECT_EQ(Visit(search, fView, Request("ИВАНОВ")), down);
    EXPECT_EQ(Visit(search, fView, Request("ИВАНОВ", false, sdUp)),
              std::vector<int>(down.rbegin(), down.rend()));
    // With case matched, 109's lower-case "иванов" drops out.
    EXPECT_EQ(Visit(search, fView, Request("Иванов", true)), SortedRows({108, 110}));
    // "Иван" is only the start of the value, so nothing is found.
    EXPECT_EQ(Visit(search, fView, Request("Иван")), std::vector<int>{});
    // The visitor and the archived person are not in the table to be found.
    EXPECT_EQ(Visit(search, fView, Request("Гость")), std::vector<int>{});
    EXPECT_EQ(Visit(search, fView, Request("Архивный")), std::vector<int>{});
}

TEST_F(PeopleSearchTest, FindNextStartsAnewWhenTheRequestChanged) {
    TPeopleTextSearch search = TPeopleTextSearch::FamilyName();
    const std::vector<int> all = SortedRows({108, 109, 110});
    // "Найти далее" without a "Найти" first searches.
    EXPECT_EQ(search.FindNext(fView, Request("иванов")), all[0]);
    EXPECT_EQ(search.FindNext(fView, Request("иванов")), all[1]);
    // Ticking "Учитывать регистр" makes it another search.
    EXPECT_EQ(search.FindNext(fView, Request("иванов", true)), PersonViewRow(fView, 109));
    EXPECT_EQ(search.FindNext(fView, Request("иванов", true)), -1);
    EXPECT_EQ(search.Matches(), std::vector<int>{PersonViewRow(fView, 109)});
}

TEST_F(PeopleSearchTest, SearchesFollowTheOrderTheGridShows) {
    // Sorting column 0 descending reorders the view rows. The rows visited must still come in
    // ascending view order, and mapping them back must give the same three people.
    fView.SetSort(0, false); // family names descending: иванов, Иванов ... in the view
    TPeopleTextSearch search = TPeopleTextSearch::FamilyName();
    const std::vector<int> rows = Visit(search, fView, Request("иванов"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    std::vector<int> people;
    for (const int row : rows)
        people.push_back(PersonAtViewRow(fView, row));
    std::sort(people.begin(), people.end());
    EXPECT_EQ(people, (std::vector<int>{108, 109, 110}));
}

TEST_F(PeopleSearchTest, PersonnelNumberSearchOverItsOwnColumn) {
    TPeopleTextSearch search = TPeopleTextSearch::PersonnelNumber();
    EXPECT_EQ(search.Column(), pcPersonnelNumber);
    // The personnel number must match as a whole, so "0102" hits 102 alone and not 101's "0101".
    EXPECT_EQ(Visit(search, fView, Request("0102")), Rows({102}));
    // With case matched only 104's "AB-1" fits; without it 103's "ab-1" joins in.
    EXPECT_EQ(Visit(search, fView, Request("AB-1", true)), Rows({104}));
    EXPECT_EQ(Visit(search, fView, Request("AB-1")), SortedRows({103, 104}));
    EXPECT_EQ(Visit(search, fView, Request("Бэ")), std::vector<int>{}); // not a family-name search
    // Each kind of search carries its own not-found message and caption; the family-name texts are
    // checked below for contrast.
    EXPECT_EQ(search.NotFoundText(), "Человек с таким табельным номером не найден");
    EXPECT_EQ(search.NotFoundCaption(), "Поиск человека по табельному номеру");
    const TPeopleTextSearch family = TPeopleTextSearch::FamilyName();
    EXPECT_EQ(family.NotFoundText(), "Человек с такой фамилией не найден");
    EXPECT_EQ(family.NotFoundCaption(), "Поиск человека по фамилии");
}

// Worked example: family 12 and code 345 give 12 × 65536 + 345 = 786777, the CA_VALUE the fixture
// stores for 102. A blank or spaces-only family counts as 0, and surrounding spaces are trimmed.
// The largest pair, 65535 and 65535, gives 4294967295, which lies beyond int and is why the result
// is a double.
TEST(CardNumber, FamilyTimes65536PlusCode) {
    struct TCase {
        const char* Family;
        const char* Code;
        double Number;
    };
    const TCase cases[] = {
        {"", "345", 345},
        {"12", "345", 12 * 65536 + 345},
        {" 12 ", " 345 ", 12 * 65536 + 345},
        {"   ", "345", 345},
        {"0", "7", 7},
        {"", "4294967295", 4294967295.0},
        {"65535", "65535", 65535.0 * 65536 + 65535},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CardNumber(QString::fromUtf8(c.Family), QString::fromUtf8(c.Code)), c.Number)
            << c.Family << " / " << c.Code;
}

TEST(CardNumber, ATextThatIsNoNumberIsRefusedNamingTheField) {
    struct TCase {
        const char* Family;
        const char* Code;
        ECardNumberError::TField Field;
    };
    // When both texts are bad, as in "1'" with an empty code, the family field is the one named.
    // An empty code is refused even when the family is valid, and "inf" is refused too.
    const TCase cases[] = {
        {"", "", ECardNumberError::cfCardCode},
        {"", "12a", ECardNumberError::cfCardCode},
        {"", "1' or '1'='1", ECardNumberError::cfCardCode},
        {"12", "", ECardNumberError::cfCardCode},
        {"x", "345", ECardNumberError::cfFamilyCode},
        {"1'", "", ECardNumberError::cfFamilyCode},
        {"", "inf", ECardNumberError::cfCardCode},
    };
    for (const TCase& c : cases) {
        // ADD_FAILURE only runs when CardNumber returns, that is, when a text that should be
        // refused was accepted.
        try {
            CardNumber(QString::fromUtf8(c.Family), QString::fromUtf8(c.Code));
            ADD_FAILURE() << "accepted " << c.Family << " / " << c.Code;
        } catch (const ECardNumberError& error) {
            EXPECT_EQ(error.Message(), "Неправильный номер карты.");
            EXPECT_EQ(error.Field(), c.Field) << c.Family << " / " << c.Code;
        }
    }
}

TEST_F(PeopleSearchTest, CardSearchFindsTheHolderOfAnActiveCard) {
    struct TCase {
        double Number;
        int Owner;        // -1: no row
        const char* Text; // the warning when there is no row
    };
    const TCase cases[] = {
        {12 * 65536 + 345, 102, ""},
        {777, 104, ""},                                // blocked, still identifies its holder
        {888, -1, "Карта с таким номером не найдена"}, // archived card
        {999, -1, "Карта с таким номером не найдена"}, // lost card
        {555, -1, "Карта с таким номером не найдена"}, // nobody holds it
        {123456, -1, "Карта с таким номером не найдена"},
        {444, -1, "Нет человека с таким номером карты"}, // a visitor, not in the table
        {333, -1, "Нет человека с таким номером карты"}, // an archived person
    };
    for (const TCase& c : cases) {
        // FindCardRow yields both a view row and a warning; a found card leaves the warning empty.
        const TCardSearchResult result = FindCardRow(fStatement, fView, c.Number);
        // A blocked card (state 1) still finds its holder. An archived card, a lost one (state 2),
        // a card with no holder and an unknown number share one message. A holder missing from the
        // table gets the other message.
        EXPECT_EQ(result.Row, c.Owner < 0 ? -1 : PersonViewRow(fView, c.Owner)) << c.Number;
        EXPECT_EQ(result.NotFoundText, QString::fromUtf8(c.Text)) << c.Number;
    }
    // The card lookup itself does find the visitor; only the people table leaves him out.
    EXPECT_EQ(CardOwner(fStatement, 444), 111);
    EXPECT_EQ(CardSearchCaption(), "Поиск человека по номеру карты");
}

namespace {

// Six rows 0..5 seen in reverse order: view row r shows physical row 5 - r.
class RowMarksTest : public testing::Test {
protected:
    RowMarksTest() {
        fTable.AddColumn(std::make_unique<TIntegerColumn>());
        for (int id = 0; id < 6; ++id)
            fTable.AddRow({id});
        fView.SetData(&fTable);
        fView.SetSort(0, false);
    }
    std::vector<int> MarkedViewRows() const {
        std::vector<int> rows;
        for (int row = 0; row < fView.RowCount(); ++row)
            if (fMarks.Marked(row))
                rows.push_back(row);
        return rows;
    }

    TPhisicalTable fTable;
    TTable fView;
    // Declared last, so it is built after fView, which it takes by reference.
    TRowMarks fMarks{fView};
};

} // namespace

TEST_F(RowMarksTest, MarksStayOnTheirPhysicalRows) {
    // On view rows 0, 4, 2 and 4 again; 4 toggles off, leaving view rows 0 and 2, that is,
    // physical rows 5 and 3.
    fMarks.Toggle(0);
    fMarks.Toggle(4);
    fMarks.Toggle(2);
    fMarks.Toggle(4); // unmarked again
    EXPECT_EQ(MarkedViewRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(fMarks.MarkedPhisicalRows(), (std::vector<int>{3, 5})); // table order
    // With the sort removed, view row equals physical row, so the marks now show at 3 and 5: they
    // followed their physical rows.
    fView.SetSort(-1, true);
    EXPECT_EQ(MarkedViewRows(), (std::vector<int>{3, 5}));
    fMarks.Clear();
    EXPECT_EQ(fMarks.Count(), 0);
    EXPECT_EQ(MarkedViewRows(), std::vector<int>{});
    // The view has rows 0..5, so 6 is out of range and Toggle throws.
    EXPECT_THROW(fMarks.Toggle(6), ERangeError);
}

TEST_F(RowMarksTest, BetweenTheLastTwoMarked) {
    // With no marks, or just one, there is nothing to fill and the mark count stays the same.
    EXPECT_FALSE(fMarks.MarkBetweenLastTwo());
    fMarks.Toggle(0);
    EXPECT_FALSE(fMarks.MarkBetweenLastTwo());
    EXPECT_EQ(fMarks.Count(), 1);
    // The last two are 5 and 2, whichever comes first in the grid; row 0 keeps its mark.
    fMarks.Toggle(5);
    fMarks.Toggle(2);
    // The last two marks are 5 and 2, so rows 3 and 4 between them get marked as well.
    EXPECT_TRUE(fMarks.MarkBetweenLastTwo());
    EXPECT_EQ(MarkedViewRows(), (std::vector<int>{0, 2, 3, 4, 5}));
}

TEST_F(RowMarksTest, AShiftMoveMarksEveryRowPassed) {
    struct TCase {
        std::vector<int> Premarked;
        std::vector<int> Moves; // the first is where Shift went down
        std::vector<int> Marked;
        bool Changed;
    };
    const TCase cases[] = {
        {{}, {1, 2, 3, 4}, {1, 2, 3, 4}, true},
        {{}, {4, 3, 2}, {2, 3, 4}, true},
        {{1}, {1, 2, 3}, {1, 2, 3}, true}, // a marked start stays marked
        {{}, {2}, {}, false},              // Shift pressed and released without a move
        {{}, {2, 3, 2}, {}, false},        // back where it started
    };
    // The fixture is shared by all cases, so each one starts by clearing the marks.
    for (const TCase& c : cases) {
        fMarks.Clear();
        for (const int row : c.Premarked)
            fMarks.Toggle(row);
        // BeginShiftMove takes the first move as the anchor; the remaining moves extend the range.
        fMarks.BeginShiftMove(c.Moves.front());
        EXPECT_TRUE(fMarks.ShiftMoving());
        for (std::size_t i = 1; i < c.Moves.size(); ++i)
            fMarks.ShiftMovedTo(c.Moves[i]);
        EXPECT_EQ(fMarks.EndShiftMove(), c.Changed);
        EXPECT_FALSE(fMarks.ShiftMoving());
        std::vector<int> expected = c.Marked;
        // When EndShiftMove reports no change, only the premarked rows may remain marked.
        if (!c.Changed)
            expected = c.Premarked;
        EXPECT_EQ(MarkedViewRows(), expected) << testing::PrintToString(c.Moves);
    }
}
