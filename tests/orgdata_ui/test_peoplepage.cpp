// The people page on a small demo organisation: putting marked people into a work group (with and
// without the work-group flags of the newer schema), the update conflict, and the column search.

#include "uitesting.h"

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "metadatacache.h"
#include "peoplegroups.h"
#include "peoplemarksmodel.h"
#include "peoplepage.h"
#include "peopletable.h"
#include "phisicaltable.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "updateconflict.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <map>
#include <memory>

namespace {

// The group's columns in the people table.
constexpr int kGroupName = 3;
// kGroupName and kGroupID are column indices in the people table, read through CellOfPerson.
constexpr int kGroupID = 7;

// One database per schema variant for the whole program, with three people whose family names
// share the fragment "зюз".
TTempDatabase& Database(bool workGroupFlags) {
    // The databases are keyed by the schema flag and kept for the whole program run. The demo and
    // the three extra people are created only the first time each variant is asked for.
    static std::map<bool, std::unique_ptr<TTempDatabase>> files;
    auto& file = files[workGroupFlags];
    if (!file) {
        file = std::make_unique<TTempDatabase>();
        TSchemaFeatures features;
        features.WorkGroupFlags = workGroupFlags;
        TDemoOptions demo;
        demo.People = 30;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 1;
        file->CreateDemo(demo, features);
        TFbDatabase database;
        file->Attach(database);
        // Only the family names are set, so the search test can find all three through the shared
        // fragment "зюз".
        for (const char* sql : {"insert into OWNER (OW_ID, OW_LASTNAME) values (9001, 'Зюзин')",
                                "insert into OWNER (OW_ID, OW_LASTNAME) values (9002, 'Кузюзов')",
                                "insert into OWNER (OW_ID, OW_LASTNAME) values (9003, 'Зюзева')"})
            database.ExecuteImmediate(QString::fromUtf8(sql));
    }
    return *file;
}

class PeoplePageTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Each test attaches to its variant's file and opens its own transaction. The page's
        // tree-update callback only counts its calls, so tests can tell whether it fired.
        File().Attach(fDatabase);
        fTransaction.StartTransaction();
        fPage = std::make_unique<TfrPeoplePage>(&fStatement, [this] { ++fTreeUpdates; });
        fPage->resize(1000, 500);
    }
    void TearDown() override {
        // The page is destroyed before the shared people table and the metadata are freed. The
        // next test or schema variant then loads them again.
        fPage.reset();
        FreePeopleTable();
        FreeMetadata();
    }

    TTempDatabase& File() const { return Database(GetParam()); }

    // The committed OW_WG_ID of a person as another workstation sees it; -1 for NULL.
    int CommittedGroup(int ownerID) const {
        // A separate connection sees only committed data. That proves Put committed its change,
        // not merely wrote it in the page's transaction.
        TFbDatabase other;
        File().Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(QStringLiteral("select OW_WG_ID from OWNER where OW_ID = ?"));
        statement.Param(0).SetInteger(ownerID);
        statement.ExecQuery();
        return statement.Field(0).IsNull() ? -1 : statement.Field(0).AsInteger();
    }
    void CommitFromAnotherWorkstation(const QString& sql) const {
        TFbDatabase other;
        File().Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(sql);
        // The change is committed on its own connection, so the page's transaction, which started
        // earlier, later meets this update as a conflict.
        statement.ExecQuery();
        transaction.Commit();
    }

    int OwnerOfRow(int row) const {
        // The view row is mapped to the real row of the underlying table, and the owner ID is read
        // there, so the result follows the view's order.
        return fPage->View()
            .Columns(0)
            .Column()
            .Table()
            ->Columns(pcOwnerID)
            .GetData(fPage->View().IndexedToReal(row))
            .toInt();
    }
    QString CellOfPerson(int ownerID, int column) const {
        auto* people = fPage->View().Data();
        // The row is found by owner ID in the table itself, so the check does not depend on where
        // the view shows that person.
        const int row = people->Columns(pcOwnerID).IndexOfData(ownerID);
        return people->Columns(column).GetString(row);
    }
    QComboBox* Group() const { return FindNamed<QComboBox>(*fPage, QStringLiteral("Group")); }
    void ChooseGroup(const QString& name) const { Group()->setCurrentIndex(Group()->findText(name)); }
    void Put() const { FindNamed<QPushButton>(*fPage, QStringLiteral("PutIntoGroup"))->click(); }

    TScriptedMessageBox fBox;
    TMessageBoxHostScope fBoxScope{fBox};
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    std::unique_ptr<TfrPeoplePage> fPage;
    int fTreeUpdates = 0;
};

TEST_P(PeoplePageTest, ThreeMarkedPeopleGoIntoTheGroupAndBackToNone) {
    const std::vector<TWorkGroupChoice> groups = LoadWorkGroupChoices(fStatement);
    ASSERT_FALSE(groups.empty());
    // The combo lists every work group plus a first entry, "<Без группы>".
    ASSERT_EQ(Group()->count(), static_cast<int>(groups.size()) + 1);
    EXPECT_EQ(Group()->itemText(0), QStringLiteral("<Без группы>"));
    const TWorkGroupChoice& group = groups.back();

    const int ids[] = {OwnerOfRow(0), OwnerOfRow(2), OwnerOfRow(4)};
    for (const int row : {0, 2, 4})
        fPage->ToggleMark(row);
    ChooseGroup(group.Name);
    Put();

    // After a successful Put no box is shown and the marks are cleared. Each person's group is
    // committed and also written into the cached row.
    EXPECT_TRUE(fBox.Shown.empty());
    EXPECT_EQ(fPage->Marks().Count(), 0);
    for (const int id : ids) {
        EXPECT_EQ(CommittedGroup(id), group.ID) << id;
        EXPECT_EQ(CellOfPerson(id, kGroupName), group.Name);
        EXPECT_EQ(CellOfPerson(id, kGroupID), QString::number(group.ID));
    }

    // "<Без группы>" writes NULL and empties the name; the current person now shows no group.
    for (const int row : {0, 2, 4})
        fPage->ToggleMark(row);
    ChooseGroup(QStringLiteral("<Без группы>"));
    Put();
    for (const int id : ids) {
        EXPECT_EQ(CommittedGroup(id), -1) << id;
        EXPECT_EQ(CellOfPerson(id, kGroupName), QString());
    }
    fPage->SetCurrentRow(2);
    EXPECT_EQ(Group()->currentIndex(), 0);
    // Neither Put called the tree-update callback; only the conflict test expects a call.
    EXPECT_EQ(fTreeUpdates, 0);
}

// The work group page renames or deletes a group: the rows of its people follow, the rows of
// the others stay as they were.
TEST_P(PeoplePageTest, GroupRenamedOrDeletedElsewhereReachesItsPeopleRows) {
    const std::vector<TWorkGroupChoice> groups = LoadWorkGroupChoices(fStatement);
    ASSERT_GE(groups.size(), 2u);
    const int moved[] = {OwnerOfRow(0), OwnerOfRow(1)};
    const int other = OwnerOfRow(2);
    fPage->ToggleMark(0);
    fPage->ToggleMark(1);
    ChooseGroup(groups[0].Name);
    Put();
    fPage->ToggleMark(2);
    ChooseGroup(groups[1].Name);
    Put();

    // A rename changes only the cached rows of people in that group. Person "other" in the second
    // group keeps its name.
    PeopleTableGroupRenamed(groups[0].ID, QStringLiteral("Склад №2"));
    for (const int id : moved)
        EXPECT_EQ(CellOfPerson(id, kGroupName), QStringLiteral("Склад №2")) << id;
    EXPECT_EQ(CellOfPerson(other, kGroupName), groups[1].Name);

    PeopleTableGroupDeleted(groups[0].ID);
    for (const int id : moved) {
        EXPECT_EQ(CellOfPerson(id, kGroupName), QString()) << id;
        // A deleted group leaves its people with an empty name and group ID "0".
        EXPECT_EQ(CellOfPerson(id, kGroupID), QStringLiteral("0")) << id;
    }
    EXPECT_EQ(CellOfPerson(other, kGroupID), QString::number(groups[1].ID));

    // The work group page shares the statement; a group it adds is offered when the page shows again.
    fPage->show();
    fStatement.SetSQL(
        QStringLiteral("insert into WORKGROUPS (WG_NAME,WG_START) values ('Новая группа','01.01.2026')"));
    fStatement.ExecQuery();
    fStatement.Close();
    // The group is inserted through the shared statement while the page is visible. It appears
    // only after the page is hidden and shown again, so the page reloads the group list when it is
    // shown.
    fPage->hide();
    EXPECT_EQ(Group()->findText(QStringLiteral("Новая группа")), -1);
    fPage->show();
    EXPECT_GE(Group()->findText(QStringLiteral("Новая группа")), 0);
}

TEST_P(PeoplePageTest, PutWithoutMarksWarnsAndWritesNothing) {
    const int id = OwnerOfRow(0);
    const int before = CommittedGroup(id);
    ChooseGroup(Group()->itemText(1));
    Put();
    // With nothing marked, Put only warns and commits nothing.
    EXPECT_EQ(fBox.Texts(), QStringList({QStringLiteral("Не выделено ни одного человека!")}));
    EXPECT_EQ(CommittedGroup(id), before);
}

TEST_P(PeoplePageTest, ChangeByAnotherWorkstationShowsTheMessageAndRereads) {
    const int id = OwnerOfRow(1);
    const int before = CommittedGroup(id);
    fPage->ToggleMark(1);
    fPage->SetCurrentRow(1);
    CommitFromAnotherWorkstation(
        QStringLiteral("update OWNER set OW_LASTNAME = OW_LASTNAME where OW_ID = %1").arg(id));
    ChooseGroup(Group()->itemText(1));
    Put();

    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, UpdateConflictText());
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconError | mbOK);
    // On the conflict, the page shows one error box, calls the tree-update callback once and
    // writes nothing.
    EXPECT_EQ(fTreeUpdates, 1);
    EXPECT_EQ(CommittedGroup(id), before);
    // Re-read: no marks, the same person current again, and the transaction writes again.
    EXPECT_EQ(fPage->Marks().Count(), 0);
    EXPECT_EQ(OwnerOfRow(fPage->CurrentRow()), id);
    fPage->ToggleMark(fPage->CurrentRow());
    const TWorkGroupChoice first = LoadWorkGroupChoices(fStatement).front();
    ChooseGroup(first.Name);
    // After the re-read, the same page and transaction can put the person into a group, and no new
    // box appears.
    Put();
    EXPECT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(CommittedGroup(id), first.ID);
}

TEST_P(PeoplePageTest, SearchFindsStepsAndReportsTheEnd) {
    auto* text = FindNamed<QComboBox>(*fPage, QStringLiteral("SearchText"));
    auto* column = FindNamed<QComboBox>(*fPage, QStringLiteral("SearchColumn"));
    auto* fromStart = FindNamed<QCheckBox>(*fPage, QStringLiteral("FromStart"));
    auto* find = FindNamed<QPushButton>(*fPage, QStringLiteral("Find"));
    auto* next = FindNamed<QPushButton>(*fPage, QStringLiteral("FindNext"));
    column->setCurrentIndex(column->findText(QStringLiteral("Фамилия")));
    ASSERT_GE(column->currentIndex(), 0);
    auto currentName = [&] { return fPage->View().Columns(0).GetString(fPage->CurrentRow()); };
    const QString notFound = QStringLiteral("Фрагмент \"%1\" в колонке \"Фамилия\" не найден.");

    struct TCase {
        const char* Text;
        bool FromStart;
        QStringList Found; // in the order "искать" and "искать далее..." show them
    };
    const TCase cases[] = {
        {" ЗЮЗ ", false, {"Зюзева", "Зюзин", "Кузюзов"}},
        {"зюз", true, {"Зюзева", "Зюзин"}},
        {"Кузюзов", true, {"Кузюзов"}},
        {"нет такого", false, {}},
    };
    // Each case clicks Find once, then clicks Find Next while it is enabled and no box has
    // appeared. The names seen are sorted because the visiting order depends on the view.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        fBox.Shown.clear();
        text->setCurrentText(QString::fromUtf8(c.Text));
        fromStart->setChecked(c.FromStart);
        find->click();
        QStringList seen;
        if (fBox.Shown.empty()) {
            seen << currentName();
            EXPECT_EQ(fPage->Grid()->currentIndex().column(), column->currentIndex());
        }
        while (next->isEnabled() && fBox.Shown.empty()) {
            next->click();
            if (fBox.Shown.empty())
                seen << currentName();
        }
        seen.sort();
        EXPECT_EQ(seen, c.Found);
        // Nothing found, or stepping past the last of several, is reported once; a single find
        // leaves "искать далее..." disabled and says nothing.
        const QStringList reported =
            c.Found.size() == 1 ? QStringList() : QStringList({notFound.arg(QString::fromUtf8(c.Text))});
        EXPECT_EQ(fBox.Texts(), reported);
        EXPECT_FALSE(next->isEnabled());
    }
    // The history: each text once, the newest first.
    text->setCurrentText(QStringLiteral("зюз"));
    find->click();
    EXPECT_EQ(text->itemText(0), QStringLiteral("зюз"));
    EXPECT_EQ(text->findText(QStringLiteral("зюз")), 0);
    // Four different texts were searched. Searching "зюз" again moves it to the top without adding
    // a second copy, so the count stays 4.
    EXPECT_EQ(text->count(), 4);
    // A click on a cell chooses its column.
    fPage->Grid()->clicked(fPage->Grid()->model()->index(0, 2));
    EXPECT_EQ(column->currentIndex(), 2);
}

TEST_P(PeoplePageTest, KeysAndMenuMarkRowsAndTheGroupFollowsTheLastMark) {
    QTableView* grid = fPage->Grid();
    auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key events are sent by hand so that Shift is pressed once and released once around
        // the moves, as a real keyboard does.
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(grid, &event);
    };
    fPage->SetCurrentRow(1);
    key(QEvent::KeyPress, Qt::Key_Insert);
    EXPECT_TRUE(fPage->Marks().Marked(1));
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
              TPeopleMarksModel::MarkColor());

    // Shift held from row 3 down to row 5 marks rows 3..5 when it is released.
    fPage->SetCurrentRow(3);
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    key(QEvent::KeyRelease, Qt::Key_Shift);
    // Rows 3 to 5 are marked on the Shift release, next to row 1 from Insert. Marks are stored as
    // physical rows, so the view rows are mapped through IndexedToReal.
    EXPECT_EQ(fPage->Marks().MarkedPhisicalRows(),
              (std::vector<int>{fPage->View().IndexedToReal(1), fPage->View().IndexedToReal(3),
                                fPage->View().IndexedToReal(4), fPage->View().IndexedToReal(5)}));

    // "Группа:" shows the group of the last marked row, not of the current one.
    const QString lastGroup = CellOfPerson(OwnerOfRow(5), kGroupName);
    fPage->SetCurrentRow(0);
    EXPECT_EQ(Group()->currentIndex(), lastGroup.isEmpty() ? 0 : Group()->findText(lastGroup));

    // Page Down moves 45 rows, stopping at the last.
    fPage->SetCurrentRow(5);
    key(QEvent::KeyPress, Qt::Key_PageDown);
    // PageDown moves PageRows rows and stops at the last row.
    EXPECT_EQ(fPage->CurrentRow(), std::min(5 + TfrPeoplePage::PageRows, fPage->View().RowCount() - 1));

    FindNamed<QAction>(*grid, QStringLiteral("ClearMarks"))->trigger();
    EXPECT_EQ(fPage->Marks().Count(), 0);
}

TEST_P(PeoplePageTest, EveryControlHasAName) {
    EXPECT_EQ(UnnamedControls(*fPage), QStringList());
}

// The name generator turns the bool parameter into readable test names for the two schema
// variants.
INSTANTIATE_TEST_SUITE_P(Schemas, PeoplePageTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "WithWorkGroupFlags" : "WithoutWorkGroupFlags";
});

} // namespace
