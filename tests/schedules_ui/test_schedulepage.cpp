// The schedule page and its dialogs against a real database: creating from the pattern through
// "Создание расписания по шаблону", clearing a period whose intervals reach over its edges through
// "Очистка расписания" and the confirmation asked without them, and the page around them.
#include "clock.h"
#include "messagebox.h"
#include "monthmap.h"
#include "scheduleclearingdialog.h"
#include "schedulecreatedialog.h"
#include "schedulepage.h"
#include "scheduleperiod.h"

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "uitesting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <utility>

namespace {

// Day 0 of every row that Rows() reports, and the group's start date. It is a Monday, so day 1 is
// 3 March, the date in the clearing question below.
const QDate kMonday(2026, 3, 2);

// A group whose two-day pattern works 09:00-13:00 on its first day, and the group's schedule rows,
// written through the page's statement.
class ScheduleDialogsTest : public testing::Test {
protected:
    // The steps run in order: schema, attachment, then one transaction that stays open. Every
    // insert of the fixture and every read through Rows() share it, so the tests see their own
    // rows without committing. Load comes last, once the group row exists.
    ScheduleDialogsTest() {
        fFile.CreateSchema();
        fFile.Attach(fDatabase);
        fTransaction.StartTransaction();
        // A pattern of length 2 with one time: 540 minutes is 09:00 and 240 minutes is four hours.
        // So pattern day 1 works 09:00-13:00 and day 2 is empty.
        const int pattern =
            Number(QStringLiteral("insert into W$SHEDULE_PATTERNS (SP_NAME,SP_TYPE,SP_LENGTH) "
                                  "values ('Через день','P',2) returning SP_ID"));
        Execute(
            QStringLiteral("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values "
                           "(%1,540,240,0)")
                .arg(pattern));
        fGroup = Group(QStringLiteral("Офис"), QString::number(pattern));
        fSchedule.Load(fGroup);
    }

    // The pattern id comes as text, so "NULL" can create a group without a pattern. The refusal
    // test relies on that. The start date is written as dd.MM.yyyy.
    int Group(const QString& name, const QString& pattern) {
        return Number(
            QStringLiteral("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START) values ('%1',%2,'%3') "
                           "returning WG_ID")
                .arg(name, pattern, kMonday.toString(QStringLiteral("dd.MM.yyyy"))));
    }

    // day is counted from kMonday and the start is on the full hour; minutes is the length stored
    // in WT_TIME. Row(0, 22, 480) is 2 March 22:00 lasting until 06:00 on 3 March.
    void Row(int day, int hour, int minutes, int type = 0) {
        const QDateTime start(kMonday.addDays(day), QTime(hour, 0));
        Number(
            QStringLiteral("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values (%1,'%2',%3,%4) "
                           "returning WT_ID")
                .arg(fGroup)
                .arg(start.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
                .arg(minutes)
                .arg(type));
    }

    // The rows around the clearing of day 1: a working interval from the evening before, one inside,
    // an inter-shift interval into the next day, one after the period.
    void CrossingRows() {
        // 22:00 plus 480 minutes ends at 06:00 on day 1, so it reaches into the cleared day from
        // before.
        Row(0, 22, 480);
        // This one lies wholly inside day 1.
        Row(1, 9, 240);
        // Inter-shift (type 1): 23:00 plus 120 minutes ends at 01:00 on day 2, past the period's
        // end.
        Row(1, 23, 120, 1);
        // It starts after the period and ends at 07:00, so every clearing of day 1 keeps it.
        Row(2, 6, 60);
    }

    // The rows as "day hh:mm length type" in time order.
    QStringList Rows() {
        // The read goes through the fixture's open transaction, so it sees the uncommitted rows.
        // Each row becomes "day hh:mm length type", with day counted from kMonday, for example "0
        // 22:00 480 0".
        TFbStatement q(fDatabase, &fTransaction);
        q.SetSQL(QStringLiteral("select WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS where WT_WG_ID=%1 order by 1")
                     .arg(fGroup));
        QStringList rows;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const QDateTime start = q.Field(0).AsDateTime();
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(kMonday.daysTo(start.date()))
                        .arg(start.time().toString(QStringLiteral("hh:mm")))
                        .arg(q.Field(1).AsInteger())
                        .arg(q.Field(2).AsInteger());
        }
        return rows;
    }

    // The period is the single day 3 March, and no parent widget is passed.
    TScheduleChangeResult ClearDay1() {
        return ClearScheduleAsking(fSchedule, TSchedulePeriod(kMonday.addDays(1), kMonday.addDays(1)),
                                   nullptr);
    }

    TTempDatabase fFile;
    TFbDatabase fDatabase;
    // Members are built in declaration order: the database before the transaction, the transaction
    // before the statement, and the statement before the schedule that works through it.
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    TWorkGroupSchedule fSchedule{&fStatement};
    // The scripted box answers mrYes unless a test sets Answer. The tests read what was shown from
    // fBox.Texts().
    TScriptedMessageBox fBox{mrYes};
    TMessageBoxHostScope fScope{fBox};
    int fGroup = 0;

    void Execute(const QString& sql) {
        TFbStatement q(fDatabase, &fTransaction);
        q.SetSQL(sql);
        q.ExecQuery();
    }

private:
    // Reads the first field of the first row. The fixture uses it for the ids that "returning"
    // gives back.
    int Number(const QString& sql) {
        TFbStatement q(fDatabase, &fTransaction);
        q.SetSQL(sql);
        q.ExecQuery();
        return q.Field(0).AsInteger();
    }
};

// With the preset "1", 2 March is pattern day 1 and gets 09:00-13:00. With "2", 2 March is pattern
// day 2 (empty), so the interval falls on 3 March. The second case runs on the first case's rows,
// and only its own row remains, so creation replaces the period.
TEST_F(ScheduleDialogsTest, CreationStartsOnThePatternDayChosen) {
    const TSchedulePeriod period(kMonday, kMonday.addDays(1));
    const struct {
        const char* firstDay; // nullptr: as preset
        QStringList rows;
    } cases[] = {
        {nullptr, {"0 09:00 240 0"}},
        {"2", {"1 09:00 240 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstDay ? c.firstDay : "preset");
        // Returns early for dialogs of other types. The combo lists one entry per pattern day, two
        // here.
        TModalAnswer answer([&](QDialog& dialog) {
            if (!DialogAs<TfmScheduleCreateDialog>(dialog))
                return;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Создание расписания по шаблону"));
            EXPECT_EQ(UnnamedControls(dialog), QStringList());
            // Both date fields show the period chosen on the page and can't be edited.
            for (const auto& [name, date] :
                 {std::pair{"StartDateEdit", period.First()}, {"FinishDateEdit", period.Last()}}) {
                auto* field = FindNamed<QDateEdit>(dialog, QString::fromLatin1(name));
                EXPECT_EQ(field->date(), date);
                EXPECT_FALSE(field->isEnabled());
            }
            auto* firstDay = FindNamed<QComboBox>(dialog, QStringLiteral("FirstDayCombo"));
            ASSERT_EQ(firstDay->count(), 2);
            EXPECT_EQ(firstDay->itemText(1), QStringLiteral("2"));
            if (c.firstDay)
                firstDay->setCurrentText(QString::fromLatin1(c.firstDay));
            else
                EXPECT_EQ(firstDay->currentText(), QStringLiteral("1"))
                    << "a first creation begins the pattern";
            FindNamed<QPushButton>(dialog, QStringLiteral("OkButton"))->click();
        });
        EXPECT_EQ(CreateScheduleAsking(fSchedule, period, nullptr), scDone);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(Rows(), c.rows);
    }
}

// Cancelling the dialog gives scDeclined and writes no row.
TEST_F(ScheduleDialogsTest, CreationCancelledOrRefusedWritesNothing) {
    const TSchedulePeriod period(kMonday, kMonday.addDays(1));
    TModalAnswer cancel(
        [](QDialog& dialog) { FindNamed<QPushButton>(dialog, QStringLiteral("CancelButton"))->click(); });
    EXPECT_EQ(CreateScheduleAsking(fSchedule, period, nullptr), scDeclined);
    EXPECT_TRUE(cancel.Answered());
    EXPECT_TRUE(Rows().isEmpty());

    // Without a pattern the refusal is shown and no dialog opens.
    fGroup = Group(QStringLiteral("Без шаблона"), QStringLiteral("NULL"));
    fSchedule.Load(fGroup);
    fBox.OKAloneAnswersOK = true;
    EXPECT_EQ(CreateScheduleAsking(fSchedule, period, nullptr), scRefused);
    EXPECT_EQ(fBox.Texts().size(), 1);
    EXPECT_TRUE(Rows().isEmpty());
}

// Clearing 3 March, traced. Trimming cuts the 22:00 row to 120 minutes (ending at midnight). It
// cuts the 23:00 shift to start at day 2 00:00 with 60 minutes left. The 09:00 row inside the day
// always goes. Deleting removes a crossing row whole; keeping leaves it unchanged.
TEST_F(ScheduleDialogsTest, CrossingIntervalsAreTreatedAsTheDialogSays) {
    const struct {
        const char* what;
        const char* work;  // the radio chosen for working-time intervals, nullptr: as preset
        const char* shift; // the same for inter-shift intervals
        QStringList rows;
    } cases[] = {
        {"as preset: both trimmed", nullptr, nullptr, {"0 22:00 120 0", "2 00:00 60 1", "2 06:00 60 0"}},
        {"working time deleted, shifts kept",
         "WorkDeleteRadio",
         "ShiftKeepRadio",
         {"1 23:00 120 1", "2 06:00 60 0"}},
        {"working time kept, shifts deleted",
         "WorkKeepRadio",
         "ShiftDeleteRadio",
         {"0 22:00 480 0", "2 06:00 60 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts again from the four crossing rows, because the fixture is shared by
        // the loop.
        Execute(QStringLiteral("delete from W$ZENTROPS"));
        CrossingRows();
        QStringList shown;
        TModalAnswer answer([&](QDialog& dialog) {
            auto* clearing = DialogAs<TfmScheduleClearingDialog>(dialog);
            if (!clearing)
                return;
            shown << dialog.windowTitle();
            // Both trim choices are preset; the radios named in the case override them before
            // continuing.
            for (const char* name : {"WorkTrimRadio", "ShiftTrimRadio"})
                EXPECT_TRUE(FindNamed<QRadioButton>(dialog, QString::fromLatin1(name))->isChecked()) << name;
            EXPECT_EQ(UnnamedControls(dialog), QStringList());
            for (const char* name : {c.work, c.shift})
                if (name)
                    FindNamed<QRadioButton>(dialog, QString::fromLatin1(name))->click();
            FindNamed<QPushButton>(dialog, QStringLiteral("ContinueButton"))->click();
        });
        EXPECT_EQ(ClearDay1(), scDone);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(shown, QStringList{QStringLiteral("Очистка расписания")});
        // When the crossing-intervals dialog is shown, it replaces the yes/no question, so the box
        // stays silent.
        EXPECT_TRUE(fBox.Texts().isEmpty()) << "the dialog was the question";
        EXPECT_EQ(Rows(), c.rows);
    }
}

// Cancel in the clearing dialog gives scDeclined and leaves all four rows as they were.
TEST_F(ScheduleDialogsTest, CancelLeavesTheScheduleAlone) {
    CrossingRows();
    const QStringList before = Rows();
    TModalAnswer answer(
        [](QDialog& dialog) { FindNamed<QPushButton>(dialog, QStringLiteral("CancelButton"))->click(); });
    EXPECT_EQ(ClearDay1(), scDeclined);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(Rows(), before);
}

// No row crosses 3 March's edges, so a yes/no question is asked instead of the dialog. mrNo leaves
// both rows. mrYes deletes the 09:00 row, and its question is the box's second text.
TEST_F(ScheduleDialogsTest, WithoutCrossingIntervalsTheConfirmationAsks) {
    Row(1, 9, 240);
    Row(2, 6, 60);
    fBox.Answer = mrNo;
    EXPECT_EQ(ClearDay1(), scDeclined);
    EXPECT_EQ(Rows().size(), 2);
    fBox.Answer = mrYes;
    EXPECT_EQ(ClearDay1(), scDone);
    EXPECT_EQ(fBox.Texts().value(1),
              QStringLiteral("Вы действительно хотите очистить расписание с 03.03.2026 по 03.03.2026?"));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("2 06:00 60 0")});
}

// The page of the group, opened on 10 March 2026.
class SchedulePageTest : public ScheduleDialogsTest {
protected:
    // The page gets the fixture's statement and group, and each close request is counted. The
    // optional edit action is what the page runs for "edit"; an empty one is passed through
    // unchanged.
    void Open(TScheduleAction edit = {}) {
        TPageContext context;
        context.ID = fGroup;
        context.Statement = &fStatement;
        context.RequestClose = [this] { ++fCloseRequests; };
        fOpened = OpenSchedulePage(context, std::move(edit));
        ASSERT_NE(fOpened, nullptr);
        fPage = dynamic_cast<TfrSchedulePage*>(fOpened.get());
        fPage->show();
    }

    QPushButton* Button(const char* name) {
        return FindNamed<QPushButton>(*fPage, QString::fromLatin1(name));
    }
    QString Information() { return FindNamed<QLabel>(*fPage, QStringLiteral("InformationLabel"))->text(); }

    // Drags over the days of March from … to (1-based), as the operator selects them.
    void SelectDays(int from, int to) {
        TMonthMap& map = fPage->Map();
        QTest::mousePress(&map, Qt::LeftButton, {}, map.DayRect(from - 1).center());
        QTest::mouseMove(&map, map.DayRect(to - 1).center());
        QTest::mouseRelease(&map, Qt::LeftButton, {}, map.DayRect(to - 1).center());
    }

    // This fixed now makes the page open on March 2026.
    TFixedClockScope fClock{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    std::unique_ptr<TMainPage> fOpened;
    TfrSchedulePage* fPage = nullptr;
    int fCloseRequests = 0;
};

// The row written directly doesn't count as a created schedule, so the information text says none
// exists, yet 3 March (index 2) is marked. The selection cases run one after another: clearing
// needs a marked day in the run, and create and edit need any selection.
TEST_F(SchedulePageTest, OpensOnTheCurrentMonthAndOffersWhatTheSelectionAllows) {
    Row(1, 9, 240); // 3 March
    Open([](TWorkGroupSchedule&, const TSchedulePeriod&, QWidget*) { return scDone; });
    EXPECT_EQ(FindNamed<QComboBox>(*fPage, QStringLiteral("MonthCombo"))->currentText(),
              QStringLiteral("Март"));
    EXPECT_EQ(FindNamed<QSpinBox>(*fPage, QStringLiteral("YearSpin"))->value(), 2026);
    EXPECT_EQ(Information(), QStringLiteral("Для этой группы расписание еще не создавалось"));
    EXPECT_EQ(UnnamedControls(*fPage), QStringList());
    EXPECT_TRUE(fPage->Map().GetSetted(2));
    EXPECT_FALSE(fPage->Map().GetSetted(1));

    const struct {
        const char* what;
        int from, to; // 0: no selection
        bool create, edit, clear;
    } selections[] = {
        {"nothing selected", 0, 0, false, false, false},
        {"a run over a marked day", 2, 4, true, true, true},
        {"unmarked days only", 10, 12, true, true, false},
    };
    for (const auto& s : selections) {
        SCOPED_TRACE(s.what);
        if (s.from > 0)
            SelectDays(s.from, s.to);
        EXPECT_EQ(Button("CreateButton")->isEnabled(), s.create);
        EXPECT_EQ(Button("EditButton")->isEnabled(), s.edit);
        EXPECT_EQ(Button("ClearButton")->isEnabled(), s.clear);
    }

    // Another month shows its own marks: none in April.
    FindNamed<QComboBox>(*fPage, QStringLiteral("MonthCombo"))->setCurrentIndex(3);
    EXPECT_EQ(fPage->Map().Month(), 4);
    for (int day = 0; day <= fPage->Map().GetDayCount(); ++day)
        EXPECT_FALSE(fPage->Map().GetSetted(day)) << day;
}

// 2-3 March from the pattern gives one row on 2 March (index 1). The information reports
// 03.03.2026, the period's last day, although no interval falls on it. The confirmation is the
// only message, and afterwards nothing is left to clear.
TEST_F(SchedulePageTest, CreatesAndClearsTheSelectedDays) {
    Open();
    SelectDays(2, 3);
    TModalAnswer create(
        [](QDialog& dialog) { FindNamed<QPushButton>(dialog, QStringLiteral("OkButton"))->click(); });
    Button("CreateButton")->click();
    EXPECT_TRUE(create.Answered());
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("0 09:00 240 0")});
    EXPECT_TRUE(fPage->Map().GetSetted(1));
    EXPECT_EQ(Information(),
              QStringLiteral("Последний день, заполненный с помощью создания расписания по шаблону:\n"
                             "03.03.2026"));
    EXPECT_TRUE(Button("ClearButton")->isEnabled());

    Button("ClearButton")->click();
    EXPECT_EQ(fBox.Texts(), QStringList{QStringLiteral(
                                "Вы действительно хотите очистить расписание с 02.03.2026 по 03.03.2026?")});
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(fPage->Map().GetSetted(1));
    EXPECT_FALSE(Button("ClearButton")->isEnabled());
}

TEST_F(SchedulePageTest, DoubleClickEditsTheSelectedDays) {
    std::vector<std::pair<QDate, QDate>> edited;
    Open([&](TWorkGroupSchedule&, const TSchedulePeriod& period, QWidget*) {
        edited.emplace_back(period.First(), period.Last());
        return scDone;
    });
    TMonthMap& map = fPage->Map();
    // Index 14 is 15 March. The double-click runs the edit action once, on a one-day period.
    QTest::mouseClick(&map, Qt::LeftButton, {}, map.DayRect(14).center());
    QTest::mouseDClick(&map, Qt::LeftButton, {}, map.DayRect(14).center());
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].first, QDate(2026, 3, 15));
    EXPECT_EQ(edited[0].second, QDate(2026, 3, 15));
}

// The group is committed first so the second attachment can see and delete it. The next creation
// then shows the gone-group message, asks for the page to close once, and Refresh fails.
TEST_F(SchedulePageTest, ClosesWhenTheGroupIsGone) {
    Open();
    SelectDays(2, 3);
    // Another user deletes the group meanwhile.
    fTransaction.CommitRetaining();
    {
        TFbDatabase other;
        fFile.Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement q(other, &transaction);
        q.SetSQL(QStringLiteral("delete from WORKGROUPS where WG_ID=%1").arg(fGroup));
        q.ExecQuery();
        q.Close();
        transaction.Commit();
    }
    fBox.OKAloneAnswersOK = true;
    TModalAnswer create(
        [](QDialog& dialog) { FindNamed<QPushButton>(dialog, QStringLiteral("OkButton"))->click(); });
    Button("CreateButton")->click();
    EXPECT_EQ(fBox.Texts().value(fBox.Texts().size() - 1), WorkGroupGoneText());
    EXPECT_EQ(fCloseRequests, 1);
    EXPECT_FALSE(fPage->Refresh());
}

// No group has this id, so no page opens and only the one message is shown.
TEST_F(SchedulePageTest, AGroupThatDoesNotExistOpensNoPage) {
    TPageContext context;
    context.ID = fGroup + 100;
    context.Statement = &fStatement;
    fBox.OKAloneAnswersOK = true;
    EXPECT_EQ(OpenSchedulePage(context, {}), nullptr);
    EXPECT_EQ(fBox.Texts(), QStringList{QStringLiteral("Рабочая группа не существует.")});
}

} // namespace
