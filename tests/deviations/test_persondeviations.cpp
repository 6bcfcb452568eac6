/*
 * Tests of TPersonDeviations, the page's list of one person's deviations. Input is checked before
 * any write, and the rows are loaded into a table with captions and hidden ID columns. Add,
 * replace and delete are committed at once. The rules for the buttons and for lock and unlock are
 * covered, along with the database refusing changes to locked rows and IDs written in chunks. An
 * update conflict ends in a message and a reload, and the person card is read with a chosen
 * personnel-number column. Many tests go through the fixture's helpers: StoredDeviation stores a
 * row, Committed reads what another workstation would see, and Refusal captures a refusal text.
 */
#include "persondeviations.h"

#include "deviationfixture.h"
#include "fberror.h"
#include "timetext.h"

#include <QRegularExpression>

namespace {

// The refusal texts of CheckDeviationInput: end not after start, no type chosen, and dates outside
// the years 2000 to 9999.
const QString kEndBeforeStart = QStringLiteral("Конец отклонения должен быть позже начала");
const QString kNoType = QStringLiteral("Необходимо выбрать тип отклонения");
const QString kOutOfYears =
    QStringLiteral("Даты отклонения должны быть не раньше 01.01.2000 и не позже 31.12.9999");

// The shown text of every cell in a row, indexed by the pdc column constants.
std::vector<QString> RowTexts(const TPhisicalTable& table, int row) {
    std::vector<QString> texts;
    for (int column = 0; column < table.ColumnCount(); ++column)
        texts.push_back(table.Columns(column).GetString(row));
    return texts;
}

} // namespace

// Example: 31.12.2026 14:25:37.512 gives a start of 14:25, with seconds and milliseconds dropped.
// The finish is the next midnight, 01.01.2027 00:00, which crosses the year.
TEST(DeviationInput, InitialInputRunsFromNowToTheEndOfTheDay) {
    const TDeviationInput input =
        TDeviationInput::Initial(QDateTime(QDate(2026, 12, 31), QTime(14, 25, 37, 512)));
    EXPECT_EQ(input.TypeId, 0);
    EXPECT_EQ(input.Start, QDateTime(QDate(2026, 12, 31), QTime(14, 25)));
    EXPECT_EQ(input.Finish, QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(input.WorkOnly);
    // Moment only joins a date and a time into one QDateTime.
    EXPECT_EQ(TDeviationInput::Moment(QDate(2027, 2, 28), QTime(23, 0)),
              QDateTime(QDate(2027, 2, 28), QTime(23, 0)));
}

// The checks come before anything is written, the end before the type, for adding and replacing.
TEST_F(DeviationsTest, BadInputIsRefusedAndNothingWritten) {
    struct TCase {
        int Type;
        QDateTime Start;
        QDateTime Finish;
        QString Refusal;
    };
    const QDateTime ten = At(5, 3, 2027, 10);
    // Equal times with type 0 fail on the end, not the type, which shows the end is checked first.
    // An invalid start is refused as end before start, and one minute of span is enough.
    // 31.12.1999 and the year 10000 are refused, while the bounds 01.01.2000 00:00 and 31.12.9999
    // 23:59 pass.
    const TCase cases[] = {
        {2, ten, ten, kEndBeforeStart},
        {2, ten, ten.addSecs(-60), kEndBeforeStart},
        {0, ten, ten, kEndBeforeStart},
        {0, ten, ten.addSecs(3600), kNoType},
        {2, QDateTime(), ten, kEndBeforeStart},
        {2, ten, ten.addSecs(60), QStringLiteral("<none>")},
        {2, QDateTime(QDate(1999, 12, 31), QTime(8, 0)), ten, kOutOfYears},
        {2, ten, QDateTime(QDate(10000, 1, 1), QTime(0, 0)), kOutOfYears},
        {2, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59)),
         QStringLiteral("<none>")},
    };
    // The row that every refused Replace aims at.
    const int stored = StoredDeviation(fPerson, At(1, 3, 2027), At(2, 3, 2027));
    TPersonDeviations deviations(fQ, fPerson, Operator("ADMIN"));
    deviations.Load();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Refusal.toStdString() + " type " + std::to_string(c.Type));
        const TDeviationInput input = Input(c.Type, c.Start, c.Finish);
        EXPECT_EQ(Refusal([&] { CheckDeviationInput(input); }), c.Refusal);
        // Only refused input is sent to Add and Replace, so the table can be checked unchanged at
        // the end.
        if (c.Refusal != "<none>") {
            EXPECT_EQ(Refusal([&] { deviations.Add(input); }), c.Refusal);
            EXPECT_EQ(Refusal([&] { deviations.Replace(stored, input); }), c.Refusal);
        }
    }
    // There is still one row with its first type and no editor: neither Add nor Replace wrote
    // anything.
    EXPECT_EQ(Committed("select count(*), min(OD_DV_ID), min(OD_EDITOR_ID) from OWNERDEVIATIONS"),
              QStringList{"1|1|NULL"});
}

// One query reads the rows with the type's code and the creator's and editor's names; the table
// shows them with the dialog's captions, moments to the minute and the IDs in hidden columns.
TEST_F(DeviationsTest, LoadShowsTheRowsInOrderOfStart) {
    const TDeviationOperator admin = Operator("ADMIN");
    const QString kadryPerson = QString::number(Operator("KADRY").OwnerID);
    const QString adminName =
        Committed(QStringLiteral("select OW_LASTNAME, OW_FIRSTNAME, OW_MIDDLENAME from OWNER where OW_ID=%1")
                      .arg(admin.OwnerID))
            .front();
    // The row starts later, is locked, has type 3 and was created by KADRY's person. The earlier
    // row has type 2 and no creator.
    const int later = StoredDeviation(fPerson, At(10, 3, 2027, 9, 30), At(12, 3, 2027), true, 3, kadryPerson);
    const int earlier = StoredDeviation(fPerson, At(1, 3, 2027), At(2, 3, 2027, 17, 45), false, 2);
    StoredDeviation(fOther, At(1, 1, 2027), At(2, 1, 2027)); // another person's
    // The work-only flag and the editor are set by another workstation. The restart makes them
    // visible to the page.
    CommitFromAnotherWorkstation(
        QStringLiteral("update OWNERDEVIATIONS set OD_WORKONLY=1, OD_EDITOR_ID=%1 where OD_ID=%2")
            .arg(admin.OwnerID)
            .arg(earlier));
    RestartPageTransaction();

    TPersonDeviations deviations(fQ, fPerson, admin);
    deviations.Load();
    // The other person's row is not loaded, and the rows come in order of start, whatever order
    // they were stored in.
    ASSERT_EQ(deviations.Count(), 2);
    EXPECT_EQ(deviations.IndexOfId(earlier), 0);
    EXPECT_EQ(deviations.IndexOfId(later), 1);
    EXPECT_EQ(deviations.IndexOfId(-5), -1);

    const TPersonDeviation& first = deviations.Rows()[0];
    EXPECT_EQ(first.TypeId, 2);
    EXPECT_EQ(first.Code, "ОТ");
    EXPECT_EQ(first.Start, At(1, 3, 2027));
    EXPECT_EQ(first.Finish, At(2, 3, 2027, 17, 45));
    EXPECT_TRUE(first.WorkOnly);
    EXPECT_FALSE(first.Locked);
    // No creator was stored, so the name is empty, yet the creation date is still filled.
    EXPECT_EQ(first.Creator, "");
    EXPECT_TRUE(first.Created.isValid());
    const QStringList names = adminName.split(u'|');
    // The editor's name is shortened from the last, first and middle name read above.
    EXPECT_EQ(first.Editor, ShortPersonName(names[0], names[1], names[2]));
    EXPECT_TRUE(first.Edited.isValid());
    const TPersonDeviation& second = deviations.Rows()[1];
    EXPECT_EQ(second.Code, "К");
    EXPECT_TRUE(second.Locked);
    EXPECT_FALSE(second.Creator.isEmpty());
    EXPECT_EQ(second.Editor, "");
    // A row never edited has no editor and an invalid edit date.
    EXPECT_FALSE(second.Edited.isValid());

    const TPhisicalTable& table = deviations.Table();
    ASSERT_EQ(table.ColumnCount(), pdcColumnCount);
    const char* const captions[] = {"Код",     "Начало",        "Конец",   "Раб. время",     "Блок.",
                                    "Создал",  "Дата создания", "Изменил", "Дата изменения", "OD_ID",
                                    "OD_DV_ID"};
    for (int column = 0; column < pdcColumnCount; ++column) {
        EXPECT_EQ(table.Columns(column).Name, captions[column]);
        // Only the first kVisiblePersonDeviationColumns are shown; OD_ID and OD_DV_ID stay hidden.
        EXPECT_EQ(table.Columns(column).Visible(), column < kVisiblePersonDeviationColumns);
    }
    EXPECT_EQ(table.Columns(pdcStart).ColType(), ctDateTime);
    // A cell keeps its QDateTime value while its text is cut to the minute. Row 1 is the later
    // row.
    EXPECT_EQ(table.Columns(pdcStart).GetData(1).toDateTime(), At(10, 3, 2027, 9, 30));
    ASSERT_EQ(table.RowCount(), 2);
    const std::vector<QString> row0 = RowTexts(table, 0);
    EXPECT_EQ(row0[pdcCode], "ОТ");
    EXPECT_EQ(row0[pdcStart], "01.03.2027 00:00");
    EXPECT_EQ(row0[pdcFinish], "02.03.2027 17:45");
    // Flags are shown as "Да" or as an empty cell.
    EXPECT_EQ(row0[pdcWorkOnly], "Да");
    EXPECT_EQ(row0[pdcLocked], "");
    EXPECT_EQ(row0[pdcCreator], "");
    EXPECT_EQ(row0[pdcEditor], first.Editor);
    EXPECT_EQ(row0[pdcEdited], first.Edited.toString("dd.MM.yyyy hh:mm"));
    EXPECT_EQ(table.Columns(pdcId).GetData(0).toInt(), earlier);
    EXPECT_EQ(table.Columns(pdcTypeId).GetData(0).toInt(), 2);
    const std::vector<QString> row1 = RowTexts(table, 1);
    EXPECT_EQ(row1[pdcWorkOnly], "");
    EXPECT_EQ(row1[pdcLocked], "Да");
    EXPECT_EQ(row1[pdcCreator], second.Creator);
    EXPECT_EQ(row1[pdcEdited], "");
    // A date that was never set is a null cell, not an empty date.
    EXPECT_TRUE(table.Columns(pdcEdited).IsNull(1));
}

// Each write is committed at once (another workstation sees it), every value as the operator gave it
// and the operator's person as creator or editor.
TEST_F(DeviationsTest, AddReplaceAndDeleteAreCommitted) {
    // TABEL may edit but not lock, which is enough for add, replace and delete.
    const TDeviationOperator tabel = Operator("TABEL");
    const QString person = QString::number(tabel.OwnerID);
    TPersonDeviations deviations(fQ, fPerson, tabel);
    const QString where = QStringLiteral("OD_OW_ID=%1").arg(fPerson);
    const QString columns = QStringLiteral("select OD_DV_ID, OD_START, OD_FINISH, OD_WORKONLY, OD_LOCK, "
                                           "OD_CREATOR_ID, OD_EDITOR_ID from OWNERDEVIATIONS "
                                           "where ");

    // Work-only and a span over midnight are stored as given. TABEL's person becomes the creator,
    // with no editor and unlocked.
    ASSERT_TRUE(deviations.Add(Input(3, At(28, 2, 2027, 23), At(1, 3, 2027, 6, 15), true)));
    EXPECT_EQ(Committed(columns + where),
              QStringList{"3|28.02.2027 23:00:00|01.03.2027 06:15:00|1|0|" + person + "|NULL"});
    // After Add the list holds the new row with its database ID.
    ASSERT_EQ(deviations.Count(), 1);
    const int id = deviations.Rows()[0].Id;

    // Replace keeps the row and its creator and makes TABEL's person the editor. Work-only, now
    // false, is stored as 0.
    ASSERT_TRUE(deviations.Replace(id, Input(2, At(1, 3, 2027, 8), At(1, 3, 2027, 12))));
    EXPECT_EQ(Committed(columns + where),
              QStringList{"2|01.03.2027 08:00:00|01.03.2027 12:00:00|0|0|" + person + "|" + person});
    // Code is read again after the write: type 2 shows as "ОТ".
    EXPECT_EQ(deviations.Rows()[0].Code, "ОТ");
    EXPECT_FALSE(deviations.Rows()[0].Editor.isEmpty());

    // The second row is stored and loaded so that Delete is seen to remove only the ID it is
    // given.
    const int other = StoredDeviation(fPerson, At(5, 3, 2027), At(6, 3, 2027));
    deviations.Load();
    ASSERT_TRUE(deviations.Delete(std::vector{id}));
    EXPECT_EQ(Committed("select OD_ID from OWNERDEVIATIONS where " + where),
              QStringList{QString::number(other)});
    EXPECT_EQ(deviations.Count(), 1);
    EXPECT_TRUE(fBox.Shown.empty());
}

// The button rules for an operator with every right: the current row's lock decides whether
// locking or unlocking needs more than one selected row.
TEST_F(DeviationsTest, ButtonsFollowTheRowsAndTheSelection) {
    struct TCase {
        const char* Name;
        int Current;
        int Selected;
        TDeviationButtons Buttons; // Add, Replace, Delete, Lock, Unlock
    };
    TDeviationOperator all;
    // ADMIN's person makes the operator an employee, and the 0xFF mask gives it every right.
    all.OwnerID = Operator("ADMIN").OwnerID;
    all.Rights = OperatorRightsFromMask(0xFF);

    TPersonDeviations deviations(fQ, fPerson, all);
    deviations.Load();
    // An empty list has no current row (-1), so only Add is offered.
    EXPECT_EQ(deviations.Buttons(-1, 0), (TDeviationButtons{true, false, false, false, false}));

    StoredDeviation(fPerson, At(1, 3, 2027), At(2, 3, 2027), true);
    StoredDeviation(fPerson, At(3, 3, 2027), At(4, 3, 2027));
    deviations.Load();
    // Lock is offered for a locked current row only when more than one row is selected, and Unlock
    // likewise for an unlocked one. Replace needs at most one selected row. Nothing selected
    // behaves like the current row alone.
    const TCase cases[] = {
        {"locked current alone", 0, 1, {true, true, true, false, true}},
        {"locked current, nothing selected", 0, 0, {true, true, true, false, true}},
        {"locked current among two", 0, 2, {true, false, true, true, true}},
        {"unlocked current alone", 1, 1, {true, true, true, true, false}},
        {"unlocked current among two", 1, 2, {true, false, true, true, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(deviations.Buttons(c.Current, c.Selected), c.Buttons);
    }

    TDeviationOperator lockOnly = all;
    lockOnly.Rights = orViewDeviations | orLockDeviations;
    TPersonDeviations locking(fQ, fPerson, lockOnly);
    locking.Load();
    // With only view and lock: two rows selected offer Lock. The locked current row alone offers
    // nothing.
    EXPECT_EQ(locking.Buttons(0, 2), (TDeviationButtons{false, false, false, true, false}));
    EXPECT_EQ(locking.Buttons(0, 1), TDeviationButtons{});
}

// Three rows selected, the current one locked: locking is offered and changes the two unlocked rows;
// the locked row is not written at all (its editor and edit date stay). Unlocking works likewise.
TEST_F(DeviationsTest, LockAndUnlockChangeOnlyRowsInTheOtherState) {
    const TDeviationOperator admin = Operator("ADMIN");
    const QString person = QString::number(admin.OwnerID);
    const int locked = StoredDeviation(fPerson, At(1, 3, 2027), At(2, 3, 2027), true);
    const int first = StoredDeviation(fPerson, At(3, 3, 2027), At(4, 3, 2027));
    const int second = StoredDeviation(fPerson, At(5, 3, 2027), At(6, 3, 2027));
    const QString state =
        QStringLiteral("select OD_ID, OD_LOCK, OD_EDITOR_ID, coalesce(OD_EDIT_DATE, 'never') "
                       "from OWNERDEVIATIONS order by OD_ID");
    const QString id0 = QString::number(locked), id1 = QString::number(first), id2 = QString::number(second);

    TPersonDeviations deviations(fQ, fPerson, admin);
    deviations.Load();
    // The current row is the locked one, so Lock appears only once three rows are selected.
    const int current = deviations.IndexOfId(locked);
    EXPECT_FALSE(deviations.Buttons(current, 1).Lock);
    EXPECT_TRUE(deviations.Buttons(current, 3).Lock);
    // All three IDs are passed. The row already locked keeps a NULL editor and a "never" edit
    // date, so it was not written.
    ASSERT_TRUE(deviations.Lock(std::vector{locked, first, second}));
    QStringList rows = Committed(state);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], id0 + "|1|NULL|never");
    // Only the prefix is compared because the edit date is the moment of the write.
    EXPECT_TRUE(rows[1].startsWith(id1 + "|1|" + person + "|")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(id2 + "|1|" + person + "|")) << rows[2].toStdString();
    for (const TPersonDeviation& row : deviations.Rows())
        EXPECT_TRUE(row.Locked);

    // Unlocking only first leaves second and the row that was locked before untouched.
    ASSERT_TRUE(deviations.Unlock(std::vector{first}));
    rows = Committed(state);
    EXPECT_EQ(rows[0], id0 + "|1|NULL|never");
    EXPECT_TRUE(rows[1].startsWith(id1 + "|0|"));
    EXPECT_TRUE(rows[2].startsWith(id2 + "|1|"));
    EXPECT_FALSE(deviations.Rows()[deviations.IndexOfId(first)].Locked);
}

// The database refuses to change or delete a locked row: the operator reads its text as the
// server-exception formatting gives it, the half-done write is rolled back (a delete of several rows
// removes none), the list is read again and the transaction goes on.
TEST_F(DeviationsTest, TheDatabaseRefusesChangesOfLockedRows) {
    const int locked = StoredDeviation(fPerson, At(1, 3, 2027), At(2, 3, 2027), true);
    const int open = StoredDeviation(fPerson, At(3, 3, 2027), At(4, 3, 2027));
    TPersonDeviations deviations(fQ, fPerson, Operator("ADMIN"));
    deviations.Load();

    struct TCase {
        const char* Name;
        std::function<void()> Write;
        const char* Text;
    };
    const TCase cases[] = {
        {"replace", [&] { deviations.Replace(locked, Input(2, At(1, 3, 2027), At(3, 3, 2027))); },
         "Заблокированное отклонение нельзя изменить."},
        {"delete",
         [&] {
             // The open row comes before the locked one. The open row still being stored
             // afterwards shows the whole delete was rolled back.
             deviations.Delete(std::vector{open, locked});
         },
         "Заблокированное отклонение нельзя удалить."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Stored outside the page's list, so the count grows by one only if the refusal made the
        // list load again.
        StoredDeviation(fPerson, At(9, 3, 2027), At(10, 3, 2027)); // appears only when the list is read again
        const int before = deviations.Count();
        // The server's "exception N" with the exception's own text, as the operator reads it.
        const QString refusal = Refusal(c.Write);
        // The text is "Ошибка", the exception number and a CRLF, followed by exactly the
        // exception's text.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ошибка \\d+:\r\n") +
                                       QRegularExpression::escape(c.Text) + u'$')
                        .match(refusal)
                        .hasMatch())
            << refusal.toStdString();
        EXPECT_EQ(deviations.Count(), before + 1);
    }
    EXPECT_EQ(CommittedDeviations(QStringLiteral("OD_ID in (%1,%2)").arg(locked).arg(open)), 2);
    // The refused Replace left the locked row's finish as stored.
    EXPECT_EQ(Committed(QStringLiteral("select OD_FINISH from OWNERDEVIATIONS where OD_ID=%1").arg(locked)),
              QStringList{"02.03.2027 00:00:00"});
    // The transaction still works after both refusals. 5 rows are the locked one, the open one,
    // the two added in the loop and this new one.
    EXPECT_TRUE(deviations.Add(Input(1, At(7, 3, 2027), At(8, 3, 2027))));
    EXPECT_EQ(CommittedDeviations(), 5);
    EXPECT_TRUE(fBox.Shown.empty());
}

// Far more selected rows than one IN list may hold: each statement takes a chunk of bound IDs.
TEST_F(DeviationsTest, LockUnlockAndDeleteThousandsOfRows) {
    // 1550 rows, each 30 minutes long and starting one hour after the one before, are inserted by
    // another workstation in one block.
    constexpr int kRows = 1550;
    CommitFromAnotherWorkstation(
        QStringLiteral("execute block as declare i integer = 0; begin "
                       "while (i < %1) do begin "
                       "insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH) "
                       "values (%2, 1, dateadd(:i hour to timestamp '2027-01-01 00:00'), "
                       "dateadd(:i * 60 + 30 minute to timestamp '2027-01-01 00:00')); "
                       "i = i + 1; end end")
            .arg(kRows)
            .arg(fPerson));
    // Another person's row, which must survive every write on these IDs.
    const int stray = StoredDeviation(fOther, At(1, 1, 2027), At(2, 1, 2027));
    TPersonDeviations deviations(fQ, fPerson, Operator("ADMIN"));
    deviations.Load();
    ASSERT_EQ(deviations.Count(), kRows);
    std::vector<int> ids;
    for (const TPersonDeviation& row : deviations.Rows())
        ids.push_back(row.Id);

    const QString mine = QStringLiteral("OD_OW_ID=%1").arg(fPerson);
    ASSERT_TRUE(deviations.Lock(ids));
    EXPECT_EQ(CommittedDeviations(mine + " and OD_LOCK='1'"), kRows);
    // All but the last 7 are unlocked, which leaves exactly 7 locked.
    ASSERT_TRUE(deviations.Unlock(std::span(ids).first(kRows - 7)));
    EXPECT_EQ(CommittedDeviations(mine + " and OD_LOCK='1'"), 7);
    // Unlocking every ID, including rows already unlocked, is accepted. Everything has to be
    // unlocked before the delete, since the database refuses to delete locked rows.
    ASSERT_TRUE(deviations.Unlock(ids));
    ASSERT_TRUE(deviations.Delete(ids));
    EXPECT_EQ(CommittedDeviations(mine), 0);
    EXPECT_EQ(deviations.Count(), 0);
    EXPECT_EQ(Committed("select OD_ID from OWNERDEVIATIONS"), QStringList{QString::number(stray)});
}

// Another workstation changed the row after the page's transaction began: every kind of write
// meets the update conflict, tells the operator, runs the reload once and shows the other change.
TEST_F(DeviationsTest, AnUpdateConflictShowsTheMessageAndReloads) {
    struct TCase {
        const char* Name;
        std::function<bool(TPersonDeviations&, int)> Write;
    };
    const TCase cases[] = {
        {"replace", [](TPersonDeviations& d,
                       int id) { return d.Replace(id, Input(2, At(1, 3, 2027), At(5, 3, 2027))); }},
        {"delete", [](TPersonDeviations& d, int id) { return d.Delete(std::vector{id}); }},
        {"lock", [](TPersonDeviations& d, int id) { return d.Lock(std::vector{id}); }},
    };
    const TDeviationOperator admin = Operator("ADMIN");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int id = StoredDeviation(fPerson, At(1, 3, 2027), At(2, 3, 2027));
        TPersonDeviations deviations(fQ, fPerson, admin, CountedReload());
        deviations.Load();
        // The counter is reset after Load so that only the reload caused by the conflict is
        // counted.
        fReloads = 0;
        // Committed after the page read the row, so the page's own write meets an update conflict.
        CommitFromAnotherWorkstation(
            QStringLiteral("update OWNERDEVIATIONS set OD_WORKONLY=1 where OD_ID=%1").arg(id));

        // The write reports failure rather than raising a refusal.
        EXPECT_FALSE(c.Write(deviations, id));
        // Exactly one error box with the update-conflict text; Take empties the record for the
        // next case.
        EXPECT_EQ(fBox.Take(), "|" + UpdateConflictText() + "|" + QString::number(MsgBoxIcon(mbIconError)));
        EXPECT_EQ(fReloads, 1);
        const int index = deviations.IndexOfId(id);
        ASSERT_NE(index, -1);
        // The reloaded list shows the other workstation's change.
        EXPECT_TRUE(deviations.Rows()[index].WorkOnly);
        // Start, finish and lock are as first stored, so the page's write left nothing behind.
        EXPECT_EQ(Committed(QStringLiteral(
                                "select OD_START, OD_FINISH, OD_LOCK from OWNERDEVIATIONS where OD_ID=%1")
                                .arg(id)),
                  QStringList{"01.03.2027 00:00:00|02.03.2027 00:00:00|0"});
        // The row is removed and the transaction restarted, so each case begins with a new row and
        // a fresh view.
        CommitFromAnotherWorkstation(QStringLiteral("delete from OWNERDEVIATIONS where OD_ID=%1").arg(id));
        RestartPageTransaction();
    }
}

// The card of the dialog's person panel, with the personnel-number column of the options.
TEST_F(DeviationsTest, PersonCardReadsThePanel) {
    // The panel's fields are read directly, using left joins so that missing links come back as
    // NULL.
    const QStringList stored =
        Committed(QStringLiteral(
                      "select OW_LASTNAME, OW_FIRSTNAME, OW_MIDDLENAME, OW_IDENT2, OW_PHONEWORK, JD_NAME, "
                      "WS_NAME, SDV_NAME from OWNER "
                      "left join JOBDEGREE on (OW_JD_ID=JD_ID) left join WORKSITE on (OW_WS_ID=WS_ID) "
                      "left join SUBDIVISIONS on (OW_SDV_ID=SDV_ID) where OW_ID=%1")
                      .arg(fPerson))
            .front()
            .split(u'|');
    // A NULL field means an empty card entry.
    const auto orEmpty = [](const QString& field) { return field == "NULL" ? QString() : field; };
    // The personnel number is taken from the column named in the options.
    const TPersonCard card = LoadPersonCard(fQ, fPerson, "OW_IDENT2");
    EXPECT_EQ(card.Id, fPerson);
    EXPECT_EQ(card.Name, ShortPersonName(stored[0], stored[1], stored[2]));
    EXPECT_EQ(card.PersonnelNumber, orEmpty(stored[3]));
    EXPECT_FALSE(card.PersonnelNumber.isEmpty());
    EXPECT_EQ(card.Job, orEmpty(stored[5]));
    EXPECT_EQ(card.Worksite, orEmpty(stored[6]));
    EXPECT_EQ(card.Subdivision, orEmpty(stored[7]));
    // A column name in lower case is accepted and reads that column.
    EXPECT_EQ(LoadPersonCard(fQ, fPerson, "ow_phonework").PersonnelNumber, orEmpty(stored[4]));

    // An unknown person is refused with that person's code in the text.
    EXPECT_EQ(Refusal([&] { LoadPersonCard(fQ, 999999, "OW_IDENT2"); }),
              "Сотрудник с кодом 999999 не найден.");
    // The column name is spliced into the statement, so only a plain name is accepted.
    for (const char* column : {"OW_IDENT2 from OWNER; --", "", "1", "OW_IDENT2,OW_ID"})
        EXPECT_EQ(Refusal([&] { LoadPersonCard(fQ, fPerson, column); }),
                  "Указанное для использования в качестве табельного номера поле неверно")
            << column;
}
