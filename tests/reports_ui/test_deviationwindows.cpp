// The deviation windows on a demo organisation, under the demo operators and their rights: the
// page and its scope, a person's deviations (entry, checks, buttons, locking, the locked-row
// trigger), the group entry and locking by date.
#include "chinifile.h"
#include "deviationfields.h"
#include "deviationgroupdialog.h"
#include "deviationspage.h"
#include "deviationwindowfixture.h"
#include "dialogbuttons.h"
#include "editdeviationsdialog.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "lockbydatedialog.h"
#include "messagebox.h"
#include "peopletable.h"
#include "personsselect.h"
#include "phisicaltable.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "timetext.h"
#include "uitesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <map>
#include <set>

// gtest finds the printer of a global type beside it.
void PrintTo(const TDeviationButtons& b, std::ostream* os) {
    *os << "{add " << b.Add << ", replace " << b.Replace << ", delete " << b.Delete << ", lock " << b.Lock
        << ", unlock " << b.Unlock << '}';
}

namespace {

// Built once by the lambda on first call and shared by every test in the process: a demo database
// with 60 people covering one day. Tests stay independent only because SetUp clears all deviations
// before each one.
TTempDatabase& Database() {
    static TTempDatabase file = [] { // goes, with its folder, at exit
        TTempDatabase created;
        TDemoOptions demo;
        demo.People = 60;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 1;
        created.CreateDemo(demo);
        return created;
    }();
    return file;
}

// A deviation as the database holds it.
struct TStored {
    int TypeId = 0;
    QDateTime Start, Finish;
    bool WorkOnly = false;
    // Stored() sets this for any OD_LOCK value other than the string "0", so a locked row reads
    // true whatever non-zero text it holds.
    bool Locked = false;
    int Editor = -1; // -1 for NULL
};

// Every test gets a fresh fixture over the one shared database. The helpers below read through a
// separate attachment, so they see only what the dialogs have committed.
class DeviationWindowsTest : public TDeviationWindowFixture {
protected:
    DeviationWindowsTest() : TDeviationWindowFixture(Database()) {}

    void SetUp() override {
        // Every test starts without deviations.
        Commit("update OWNERDEVIATIONS set OD_LOCK='0' where OD_LOCK<>'0'");
        // Locks are cleared in a commit of their own before the delete. The replace test shows the
        // database refusing changes to a locked row, so deleting locked rows directly cannot be
        // counted on.
        Commit("delete from OWNERDEVIATIONS");
        TDeviationWindowFixture::SetUp();
        // The person every test works on is the lowest positive OW_ID, so owners with id zero or
        // below are never used.
        fPerson = Number("select min(OW_ID) from OWNER where OW_ID > 0");
    }

    // The committed deviations of the person by OD_ID.
    std::map<int, TStored> Stored() const {
        // A second attachment with its own transaction, so the rows read here are the committed
        // ones, not uncommitted work in the fixture's statement.
        TFbDatabase other;
        Database().Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(QStringLiteral("select OD_ID, OD_DV_ID, OD_START, OD_FINISH, OD_WORKONLY, OD_LOCK, "
                                        "OD_EDITOR_ID from OWNERDEVIATIONS where OD_OW_ID = ?"));
        statement.Param(0).SetInteger(fPerson);
        std::map<int, TStored> rows;
        // Keyed by OD_ID so tests can look a row up by the id Insert returned; a NULL OD_EDITOR_ID
        // becomes -1, as TStored documents.
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            rows[statement.Field(0).AsInteger()] = {
                statement.Field(1).AsInteger(),
                statement.Field(2).AsDateTime(),
                statement.Field(3).AsDateTime(),
                statement.Field(4).AsInteger() != 0,
                statement.Field(5).AsString() != "0",
                statement.Field(6).IsNull() ? -1 : statement.Field(6).AsInteger()};
        return rows;
    }
    // A committed deviation of the person; returns its OD_ID.
    int Insert(const QDateTime& start, const QDateTime& finish, bool locked = false) {
        // Written and committed through the fixture with fType and the current person; the lock
        // flag goes in as the string "1" or "0", matching how Stored() reads it back.
        Commit("insert into OWNERDEVIATIONS (OD_OW_ID, OD_DV_ID, OD_START, OD_FINISH, OD_LOCK) values "
               "(?,?,?,?,?)",
               {fPerson, fType, start, finish, locked ? QStringLiteral("1") : QStringLiteral("0")});
        // The fixture's transaction is restarted after the commit, and the row's id is then read
        // through it.
        RestartTransaction();
        // Takes the largest OD_ID in the table as the id of the row just inserted.
        return Number("select max(OD_ID) from OWNERDEVIATIONS");
    }

    // The dialog takes its rights from FromOptions at construction, so LoginAs must run before
    // Dialog() for the new operator to apply.
    std::unique_ptr<TfmEditDeviations> Dialog() {
        return std::make_unique<TfmEditDeviations>(fStatement, fPerson, TDeviationOperator::FromOptions());
    }
    static QPushButton* Button(const QWidget& window, const char* name) {
        return FindNamed<QPushButton>(window, QString::fromLatin1(name));
    }
    // The grid rows as OD_IDs selected, with current (by OD_ID).
    static void Select(TfmEditDeviations& dialog, std::initializer_list<int> ids, int current) {
        // Select makes `current` the current row with ClearAndSelect, which drops any earlier
        // selection, then adds each id's row. For example, Select(dialog, {locked, open}, locked)
        // leaves both rows selected with the locked one current.
        QItemSelectionModel* selection = dialog.Grid()->selectionModel();
        const auto index = [&](int id) {
            // Maps an OD_ID to its grid row through the dialog's deviation list; column 0 is
            // enough because the Rows flag selects the whole row.
            return dialog.Grid()->model()->index(dialog.Deviations().IndexOfId(id), 0);
        };
        selection->setCurrentIndex(index(current),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (const int id : ids)
            selection->select(index(id), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Reads the enabled state in the order Add, Replace, Delete, Lock, Unlock, which is the member
    // order TDeviationButtons is built and printed with. The EXPECT_EQ comparisons below rely on
    // that order.
    static TDeviationButtons Shown(const QWidget& dialog) {
        return {Button(dialog, "AddButton")->isEnabled(), Button(dialog, "ReplaceButton")->isEnabled(),
                Button(dialog, "DeleteButton")->isEnabled(), Button(dialog, "LockButton")->isEnabled(),
                Button(dialog, "UnlockButton")->isEnabled()};
    }
    // The display text of one grid cell, as the user sees it.
    QString Cell(const TfmEditDeviations& dialog, int row, TPersonDeviationColumn column) const {
        return dialog.Grid()->model()->index(row, column).data().toString();
    }
};

// An operator who is not an employee gets no deviations page and no lock-by-date dialog. Each of
// the two refusals shows the same warning.
TEST_F(DeviationWindowsTest, AnOperatorWithoutPersonIsRefusedPageAndLockByDate) {
    LoginAs("OHRANA");
    TPageContext context;
    context.Statement = &fStatement;
    EXPECT_EQ(OpenDeviationsPage(context), nullptr);
    RunLockByDate(nullptr, fStatement);
    // Exactly two boxes: one from OpenDeviationsPage and one from RunLockByDate.
    ASSERT_EQ(fBox.Shown.size(), 2u);
    for (const auto& shown : fBox.Shown) {
        // Checks both the shared text helper and the wording it starts with, so a change to either
        // one fails here.
        EXPECT_EQ(shown.Text, NotAnEmployeeText());
        EXPECT_TRUE(
            shown.Text.startsWith("Оператор не являющийся сотрудником не может работать с отклонениями."));
        EXPECT_EQ(MsgBoxIcon(shown.Flags), miWarning);
    }
    // An employee without the right to lock by date gets its own refusal, and no dialog.
    fBox.Shown.clear();
    LoginAs("TABEL");
    // Fails the test if any modal dialog opens, and rejects it so the run cannot block waiting for
    // input.
    TModalAnswer unexpected([](QDialog& dialog) {
        ADD_FAILURE() << "no dialog was expected";
        dialog.reject();
    });
    RunLockByDate(nullptr, fStatement);
    EXPECT_EQ(fBox.Take(), "|У Вас нет прав на блокировку по времени.|" + QString::number(miWarning));
    EXPECT_FALSE(unexpected.Answered());
}

TEST_F(DeviationWindowsTest, PageShowsOnlyTheOperatorsSubdivisionSubtree) {
    const TDeviationOperator op = LoginAs("BUH");
    // The subtree has to be rooted somewhere, so the operator must belong to a subdivision.
    ASSERT_GT(op.SubdivisionID, 0);
    // The subtree from the parent links, and every person's subdivision, read independently.
    std::set<int> subtree{op.SubdivisionID};
    std::map<int, int> subdivisionOf;
    {
        TFbDatabase other;
        Database().Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        std::vector<std::pair<int, int>> links;
        statement.SetSQL(QStringLiteral("select SDV_ID, SDV_PARENT from SUBDIVISIONS"));
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            links.emplace_back(statement.Field(0).AsInteger(), statement.Field(1).AsInteger());
        // Grows the subtree to a fixed point. Each pass adds any subdivision whose parent is
        // already in the set, and the loop stops after a pass that adds nothing. With links C→B
        // and B→A listed in that order and only A in the set, pass one adds B, pass two adds C,
        // and pass three stops. Rows whose id equals their parent are skipped.
        for (bool grown = true; grown;) {
            grown = false;
            for (const auto& [id, parent] : links)
                if (id != parent && subtree.count(parent) && subtree.insert(id).second)
                    grown = true;
        }
        // People without a subdivision are left out of the map, so the expected set below can
        // never contain them.
        statement.SetSQL(QStringLiteral("select OW_ID, OW_SDV_ID from OWNER where OW_SDV_ID is not null"));
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            subdivisionOf[statement.Field(0).AsInteger()] = statement.Field(1).AsInteger();
    }
    // Without a child subdivision the test would only check the operator's own subdivision, not
    // the descent into the tree.
    ASSERT_GE(subtree.size(), 2u) << "the operator's subdivision should have a child";

    TPageContext context;
    context.Statement = &fStatement;
    std::unique_ptr<TMainPage> opened = OpenDeviationsPage(context);
    ASSERT_NE(opened, nullptr);
    // A reference dynamic_cast throws std::bad_cast if the page is some other type, which fails
    // the test.
    auto& page = dynamic_cast<TfrDeviationsPage&>(*opened);
    std::set<int> shown, shownSubdivisions;
    for (int row = 0; row < page.Grid()->model()->rowCount(); ++row) {
        shown.insert(page.PersonOfRow(row));
        // operator[] yields 0 for a shown person missing from the map; such a person would also be
        // absent from the expected set and fail the equality.
        shownSubdivisions.insert(subdivisionOf[page.PersonOfRow(row)]);
    }
    std::set<int> expected;
    const TPhisicalTable* everybody = GetPeopleTable(&fStatement);
    for (int row = 0; row < everybody->RowCount(); ++row) {
        const int id = everybody->Columns(pcOwnerID).GetData(row).toInt();
        // The count check comes first so that operator[] never adds entries for people outside the
        // map.
        if (subdivisionOf.count(id) && subtree.count(subdivisionOf[id]))
            expected.insert(id);
    }
    EXPECT_EQ(shown, expected);
    // At least one person must be filtered out, or the equality above would prove nothing about
    // scoping.
    EXPECT_LT(shown.size(), static_cast<std::size_t>(everybody->RowCount()));
    // Two or more distinct subdivisions among the shown rows means people from child subdivisions
    // really appear.
    EXPECT_GE(shownSubdivisions.size(), 2u);
    EXPECT_TRUE(Button(page, "DeviationsButton")->isEnabled());
    EXPECT_FALSE(Button(page, "HelpButton")->isEnabled());
    EXPECT_EQ(FindNamed<QLabel>(page, "SearchTextLabel")->text(), "текст");

    // Refresh comes back to the same person; a click on a column chooses it for the search.
    page.SetCurrentRow(page.Grid()->model()->rowCount() - 1);
    const int current = page.PersonOfRow(page.CurrentRow());
    EXPECT_TRUE(page.Refresh());
    EXPECT_EQ(page.PersonOfRow(page.CurrentRow()), current);
    // Emits the view's clicked signal directly on column 1, as a mouse click would.
    page.Grid()->clicked(page.Grid()->model()->index(0, 1));
    EXPECT_EQ(FindNamed<QComboBox>(page, "SearchColumn")->currentIndex(), 1);
    // Every control on the page must carry an object name.
    EXPECT_EQ(UnnamedControls(page), QStringList());
}

// Entry through the fields: bad input is refused with a message and focus, and good input is
// committed and shown as the current grid row.
TEST_F(DeviationWindowsTest, DeviationEnteredInTheFieldsReachesGridAndDatabase) {
    const TDeviationOperator op = LoginAs("TABEL");
    auto dialog = Dialog();
    // Initially: start now, end 00:00 of tomorrow, no type.
    const TDeviationInput initial = dialog->Fields()->Input();
    // Both values come from the fixture's fixed current time; the same day appears as today in the
    // lock-by-date test.
    EXPECT_EQ(initial.Start, QDateTime(QDate(2026, 11, 2), QTime(10, 30)));
    EXPECT_EQ(initial.Finish, QDateTime(QDate(2026, 11, 3), QTime(0, 0)));
    EXPECT_EQ(initial.TypeId, 0);
    EXPECT_EQ(dialog->Grid()->model()->rowCount(), 0);

    // Refused inputs write nothing and focus the field to correct.
    dialog->show();
    auto* type = FindNamed<QComboBox>(*dialog, "DeviationType");
    auto* startDate = FindNamed<QDateEdit>(*dialog, "StartDate");
    auto* startTime = FindNamed<QTimeEdit>(*dialog, "StartTime");
    auto* finishDate = FindNamed<QDateEdit>(*dialog, "FinishDate");
    auto* finishTime = FindNamed<QTimeEdit>(*dialog, "FinishTime");
    struct TCase {
        int TypeIndex;
        QTime Finish;
        const char* Error;
        QWidget* Focus;
    };
    // The first two cases show the finish must be strictly later than the start: 8:00 to 8:00 is
    // refused, as is 8:00 to 7:59. Index -1 clears the type, which is refused with focus on the
    // combo box.
    const TCase refused[] = {
        {0, QTime(8, 0), "Конец отклонения должен быть позже начала.", finishDate},
        {0, QTime(7, 59), "Конец отклонения должен быть позже начала.", finishDate},
        {-1, QTime(17, 0), "Необходимо выбрать тип отклонения.", type},
    };
    for (const TCase& c : refused) {
        SCOPED_TRACE(c.Error);
        type->setCurrentIndex(c.TypeIndex);
        startDate->setDate(QDate(2026, 10, 5));
        startTime->setTime(QTime(8, 0));
        finishDate->setDate(QDate(2026, 10, 5));
        finishTime->setTime(c.Finish);
        Button(*dialog, "AddButton")->click();
        EXPECT_EQ(fBox.Take(), "|" + QString::fromUtf8(c.Error) + "|" + QString::number(miError));
        EXPECT_EQ(dialog->focusWidget(), c.Focus);
        // A refused Add must commit nothing.
        EXPECT_TRUE(Stored().empty());
    }

    // Picks the combo entry whose item data equals fType. The date fields still hold what the last
    // loop case set, so the entry runs from 8:00 to 17:00 on that day.
    type->setCurrentIndex(type->findData(fType));
    // The combo box's tooltip repeats its current text, so a long type name can be read in full.
    EXPECT_EQ(type->toolTip(), type->currentText());
    finishTime->setTime(QTime(17, 0));
    FindNamed<QCheckBox>(*dialog, "WorkOnly")->setChecked(true);
    Button(*dialog, "AddButton")->click();
    EXPECT_EQ(fBox.Take(), "<none>");

    const std::map<int, TStored> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    const TStored& row = stored.begin()->second;
    EXPECT_EQ(row.TypeId, fType);
    EXPECT_EQ(row.Start, QDateTime(QDate(2026, 10, 5), QTime(8, 0)));
    EXPECT_EQ(row.Finish, QDateTime(QDate(2026, 10, 5), QTime(17, 0)));
    EXPECT_TRUE(row.WorkOnly);
    EXPECT_FALSE(row.Locked);
    // No where clause is needed: SetUp emptied the table, so this is the only row. The creator is
    // the logged-in operator.
    EXPECT_EQ(Number("select OD_CREATOR_ID from OWNERDEVIATIONS"), op.OwnerID);

    ASSERT_EQ(dialog->Grid()->model()->rowCount(), 1);
    EXPECT_EQ(dialog->Grid()->model()->columnCount(), 9);
    EXPECT_EQ(dialog->Grid()->currentIndex().row(), 0);
    EXPECT_EQ(Cell(*dialog, 0, pdcCode), dialog->Deviations().Rows()[0].Code);
    // The combo text starts with the grid's code in parentheses, so the two can be matched by eye.
    EXPECT_TRUE(type->currentText().startsWith("(" + Cell(*dialog, 0, pdcCode) + ") "));
    EXPECT_EQ(Cell(*dialog, 0, pdcWorkOnly), "Да");
    // An unlocked row shows an empty Locked cell, while a locked row shows "Да" (see the lock
    // test).
    EXPECT_EQ(Cell(*dialog, 0, pdcLocked), "");
    EXPECT_FALSE(Cell(*dialog, 0, pdcCreator).isEmpty());
    EXPECT_EQ(dialog->Grid()->model()->headerData(0, Qt::Horizontal).toString(), "Код");
    EXPECT_EQ(UnnamedControls(*dialog), QStringList());
}

TEST_F(DeviationWindowsTest, ButtonsFollowTheOperatorsRights) {
    const int locked =
        Insert(QDateTime(QDate(2026, 10, 1), QTime(8, 0)), QDateTime(QDate(2026, 10, 1), QTime(17, 0)), true);
    const int open =
        Insert(QDateTime(QDate(2026, 10, 2), QTime(8, 0)), QDateTime(QDate(2026, 10, 2), QTime(17, 0)));
    struct TCase {
        const char* Login;
        TDeviationButtons OpenCurrent;   // the unlocked row current and selected alone
        TDeviationButtons LockedCurrent; // the locked row current and selected alone
        TDeviationButtons BothSelected;  // both selected, the locked one current
    };
    // Each triple follows the member order Add, Replace, Delete, Lock, Unlock, and {} means
    // everything is disabled. For example, ADMIN with the locked row current alone gets Lock off
    // and Unlock on. With both rows selected, Replace is off for every login.
    const TCase cases[] = {
        {"VIEWER", {}, {}, {}},
        {"TABEL",
         {true, true, true, false, false},
         {true, true, true, false, false},
         {true, false, true, false, false}},
        {"BUH", {false, false, false, true, false}, {}, {false, false, false, true, false}},
        {"ADMIN",
         {true, true, true, true, false},
         {true, true, true, false, true},
         {true, false, true, true, true}},
    };
    // The same two rows serve every login. The dialog is rebuilt after each LoginAs, because its
    // rights are read when it is constructed.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Login);
        LoginAs(c.Login);
        auto dialog = Dialog();
        Select(*dialog, {open}, open);
        EXPECT_EQ(Shown(*dialog), c.OpenCurrent);
        Select(*dialog, {locked}, locked);
        EXPECT_EQ(Shown(*dialog), c.LockedCurrent);
        Select(*dialog, {locked, open}, locked);
        EXPECT_EQ(Shown(*dialog), c.BothSelected);
    }
}

TEST_F(DeviationWindowsTest, LockOfThreeRowsWithTheCurrentLockedLocksTheOtherTwo) {
    const TDeviationOperator op = LoginAs("BUH");
    const int first =
        Insert(QDateTime(QDate(2026, 10, 1), QTime(8, 0)), QDateTime(QDate(2026, 10, 1), QTime(12, 0)));
    const int locked =
        Insert(QDateTime(QDate(2026, 10, 2), QTime(8, 0)), QDateTime(QDate(2026, 10, 2), QTime(12, 0)), true);
    const int third =
        Insert(QDateTime(QDate(2026, 10, 3), QTime(8, 0)), QDateTime(QDate(2026, 10, 3), QTime(12, 0)));
    auto dialog = Dialog();
    ASSERT_EQ(dialog->Grid()->model()->rowCount(), 3);
    // The already locked row is current, so the fields show its values.
    Select(*dialog, {first, locked, third}, locked);
    // Moving to the row copied it into the fields.
    EXPECT_EQ(dialog->Fields()->Input().Start, QDateTime(QDate(2026, 10, 2), QTime(8, 0)));
    // Lock is enabled even though the current row is locked; the selected unlocked rows are
    // enough, as the BUH row of the rights table also shows.
    ASSERT_TRUE(Button(*dialog, "LockButton")->isEnabled());
    Button(*dialog, "LockButton")->click();

    EXPECT_EQ(fBox.Take(), "<none>");
    const std::map<int, TStored> stored = Stored();
    for (const int id : {first, locked, third})
        EXPECT_TRUE(stored.at(id).Locked) << id;
    // The row that was locked already was not touched.
    EXPECT_EQ(stored.at(locked).Editor, -1);
    // Rows the lock changed record the operator as editor.
    EXPECT_EQ(stored.at(first).Editor, op.OwnerID);
    EXPECT_EQ(stored.at(third).Editor, op.OwnerID);
    // The grid is reloaded after the lock, and every row now shows the locked text.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Cell(*dialog, row, pdcLocked), "Да") << row;
    // After the reload the current row is still the one that was current before.
    EXPECT_EQ(dialog->Deviations().Rows()[static_cast<std::size_t>(dialog->Grid()->currentIndex().row())].Id,
              locked);
}

// Replacing a locked row is refused with the database's message. The dialog stays open and its
// transaction can still write.
TEST_F(DeviationWindowsTest, ReplacingALockedRowIsRefusedWithTheDatabasesText) {
    LoginAs("ADMIN");
    const int locked =
        Insert(QDateTime(QDate(2026, 10, 1), QTime(8, 0)), QDateTime(QDate(2026, 10, 1), QTime(12, 0)), true);
    const int other =
        Insert(QDateTime(QDate(2026, 10, 4), QTime(8, 0)), QDateTime(QDate(2026, 10, 4), QTime(12, 0)));
    auto dialog = Dialog();
    dialog->show();
    Select(*dialog, {locked}, locked);
    // Moves the finish from 12:00 to 15:00 so the replace would change the row.
    FindNamed<QTimeEdit>(*dialog, "FinishTime")->setTime(QTime(15, 0));
    Button(*dialog, "ReplaceButton")->click();

    // A single error box whose text contains the database's refusal.
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_TRUE(fBox.Shown[0].Text.contains("Заблокированное отклонение нельзя изменить"))
        << fBox.Shown[0].Text.toStdString();
    EXPECT_EQ(MsgBoxIcon(fBox.Shown[0].Flags), miError);
    EXPECT_TRUE(dialog->isVisible());
    const std::map<int, TStored> stored = Stored();
    // The committed finish is still 12:00; the refused change left no trace.
    EXPECT_EQ(stored.at(locked).Finish, QDateTime(QDate(2026, 10, 1), QTime(12, 0)));
    // After the refusal the current row remains the locked one.
    EXPECT_EQ(dialog->Deviations().Rows()[static_cast<std::size_t>(dialog->Grid()->currentIndex().row())].Id,
              locked);

    // The transaction still writes: the unlocked row is replaced and stays current.
    fBox.Shown.clear();
    Select(*dialog, {other}, other);
    FindNamed<QTimeEdit>(*dialog, "FinishTime")->setTime(QTime(15, 0));
    Button(*dialog, "ReplaceButton")->click();
    EXPECT_EQ(fBox.Take(), "<none>");
    EXPECT_EQ(Stored().at(other).Finish, QDateTime(QDate(2026, 10, 4), QTime(15, 0)));
    EXPECT_EQ(dialog->Deviations().Rows()[static_cast<std::size_t>(dialog->Grid()->currentIndex().row())].Id,
              other);

    // Deleting with only the current row chosen removes that row alone.
    dialog->Grid()->selectionModel()->clearSelection();
    Button(*dialog, "DeleteButton")->click();
    EXPECT_EQ(Stored().count(other), 0u);
    // The locked row survives because only the current row was deleted.
    EXPECT_EQ(Stored().count(locked), 1u);
}

TEST_F(DeviationWindowsTest, GroupDialogEntersTheDeviationForThreePeople) {
    const TDeviationOperator op = LoginAs("TABEL");
    // Three different people: the lowest positive OW_ID, the next one above it, and the largest
    // OW_ID.
    const int people[] = {
        fPerson,
        Number("select min(OW_ID) from OWNER where OW_ID > (select min(OW_ID) from OWNER where OW_ID > 0)"),
        Number("select max(OW_ID) from OWNER")};
    // The folder and the ini file inside it are removed when `folder` goes out of scope at the end
    // of the test.
    QTemporaryDir folder;
    TChINIFile ini(folder.filePath("group.ini"));
    // Only the State and Owners keys are written; LoadDepartments is also given the names Departs,
    // NullDepart and 0Depart, which this file does not contain.
    ini.WriteString("Group", "State", "0");
    ini.WriteString("Group", "Owners",
                    QStringLiteral("%1,%2,%3").arg(people[0]).arg(people[1]).arg(people[2]));

    TfmDeviationGroup dialog(fStatement, op);
    dialog.show();
    dialog.People()->LoadDepartments("Group", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);
    EXPECT_EQ(FindNamed<QRadioButton>(dialog, "ByDepartments")->text(), "по подразделениям:");
    EXPECT_EQ(FindNamed<QRadioButton>(dialog, "ByPeople")->text(), "по сотрудникам:");
    EXPECT_TRUE(dialog.Buttons()->Enter()->isEnabled());
    EXPECT_EQ(UnnamedControls(dialog), QStringList());

    // An entry from 9:00 to 13:00 with WorkOnly off, set straight into the fields rather than
    // typed.
    TDeviationInput input{fType, QDateTime(QDate(2026, 10, 6), QTime(9, 0)),
                          QDateTime(QDate(2026, 10, 6), QTime(13, 0)), false};
    dialog.Fields()->SetInput(input);
    dialog.Buttons()->Enter()->click();
    EXPECT_EQ(fBox.Take(), "<none>");
    // The dialog closes accepted, and its result lists one entry per person.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().Entered.size(), 3u);
    // One row per person with that start and this operator as creator. The start is written as a
    // day.month.year string literal in the query.
    for (const int id : people)
        EXPECT_EQ(Number(QStringLiteral("select count(*) from OWNERDEVIATIONS where OD_OW_ID = %1 and "
                                        "OD_START = '06.10.2026 09:00' and OD_CREATOR_ID = %2")
                             .arg(id)
                             .arg(op.OwnerID)
                             .toUtf8()
                             .constData()),
                  1)
            << id;

    // Without the right to edit, "OK" is disabled and does nothing.
    LoginAs("BUH");
    // Rights are read when the group dialog is constructed, so this one is built after
    // LoginAs("BUH").
    TfmDeviationGroup refused(fStatement, TDeviationOperator::FromOptions());
    EXPECT_FALSE(refused.Buttons()->Enter()->isEnabled());
}

TEST_F(DeviationWindowsTest, LockByDateThroughItsDialog) {
    const TDeviationOperator op = LoginAs("BUH");
    // The first row starts at 23:00 the day before the lock date and ends at 01:00 on it. The
    // second starts exactly at midnight of the lock date. With StartingBefore, only the first is
    // expected to lock, so a start at midnight does not count as before.
    const int before =
        Insert(QDateTime(QDate(2027, 2, 28), QTime(23, 0)), QDateTime(QDate(2027, 3, 1), QTime(1, 0)));
    const int onTheDay =
        Insert(QDateTime(QDate(2027, 3, 1), QTime(0, 0)), QDateTime(QDate(2027, 3, 1), QTime(8, 0)));
    bool looked = false;
    TModalAnswer answer([&](QDialog& dialog) {
        auto* lock = DialogAs<TfmLockByDate>(dialog);
        // A fatal assertion inside the lambda returns only from the lambda; `looked` then stays
        // false and the check after RunLockByDate fails.
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->windowTitle(), "Блокирование отклонений по дате");
        // The dialog opens on the fixture's today, in ending-before mode.
        EXPECT_EQ(lock->Date(), QDate(2026, 11, 2)); // today
        EXPECT_EQ(lock->Mode(), lbEndingBefore);
        EXPECT_EQ(UnnamedControls(*lock), QStringList());
        FindNamed<QRadioButton>(*lock, "StartingBefore")->click();
        FindNamed<QDateEdit>(*lock, "LockDate")->setDate(QDate(2027, 3, 1));
        looked = true;
        // Clicking Enter closes the modal dialog accepted and returns control to RunLockByDate.
        lock->Buttons()->Enter()->click();
    });
    RunLockByDate(nullptr, fStatement);
    EXPECT_TRUE(looked);
    // The information box reports the count, here 1.
    EXPECT_EQ(fBox.Take(), "|Заблокировано отклонений: 1.|" + QString::number(miInformation));
    const std::map<int, TStored> stored = Stored();
    EXPECT_TRUE(stored.at(before).Locked);
    EXPECT_EQ(stored.at(before).Editor, op.OwnerID);
    // The row starting at midnight of the lock date is left unlocked.
    EXPECT_FALSE(stored.at(onTheDay).Locked);

    // "Отмена" locks nothing and says nothing.
    TModalAnswer cancel([](QDialog& dialog) { dialog.reject(); });
    // The rejecting answer closes the dialog without locking anything and without showing a box.
    RunLockByDate(nullptr, fStatement);
    EXPECT_EQ(fBox.Take(), "<none>");
    EXPECT_FALSE(Stored().at(onTheDay).Locked);
}

} // namespace
