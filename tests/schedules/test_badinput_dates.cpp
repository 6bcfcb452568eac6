// Days outside the years the program works with (01.01.2000 to 31.12.9999) given to the schedule
// operations: a holiday added or moved, a work group's start date, a schedule creation period.
// Each is refused with a Russian message and nothing is written; the edge days themselves pass,
// and days the database already holds from before stay editable.
#include "confirms.h"
#include "holidaylist.h"
#include "schedulecreation.h"
#include "scheduleperiod.h"
#include "test_schedulefixture.h"
#include "workgrouplist.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// A fixed date given to every work group editor as its current day, so both work group operations
// open their editors the same way on each run.
const QDate kToday(2026, 2, 10);

// One operation given a day: the refusal it showed or raised, empty when it went through.
struct TOperation {
    const char* Name;
    QString Table; // a query listing what the operation writes
    // Runs the operation on the day and returns the refusal text, or an empty string when it went
    // through. Each call leaves the fixture ready for the next one, whatever the previous day was.
    std::function<QString(const QDate& day)> Try;
};

// Seeds one office pattern and two groups. fScheduled starts on the first allowed day. fEdited
// starts in 2026. One holiday of kMovedType is the one the move operation keeps moving.
class BadInputDates : public testing::Test {
protected:
    BadInputDates() {
        // The scripted box answers mrYes, and this flag also makes a box that offers only OK count
        // as answered.
        fBox.OKAloneAnswersOK = true;
        RegisterProgramConfirms(fConfirms);
        const int pattern = fDb.Pattern(QStringLiteral("Офис"), 'D', 1, kOfficeDay);
        fScheduled = fDb.Group(QStringLiteral("Офис"), pattern, QDate(2000, 1, 1));
        fEdited = fDb.Group(QStringLiteral("Склад"), pattern, QDate(2026, 1, 1));
        fDb.Holiday(QDate(2026, 5, 9), kMovedType);
        // The seed is committed, so later refused operations are compared against a fixed starting
        // state.
        fDb.Commit();
    }

    // Snapshots a query in the fixture's transaction. Each row is its fields joined by '|', with
    // NULL written out as text, as in "15.06.1999 00:00:00|3". Equal snapshots before and after an
    // operation mean it wrote nothing.
    QStringList Rows(const QString& sql) {
        TFbStatement q(fDb.Database(), &fDb.Transaction());
        q.SetSQL(sql);
        QStringList rows;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            QStringList fields;
            for (int i = 0; i < q.FieldCount(); ++i)
                fields << (q.Field(i).IsNull() ? QStringLiteral("NULL") : q.Field(i).AsString());
            rows << fields.join(u'|');
        }
        return rows;
    }
    // Callers clear fBox.Shown first, so a message left over from an earlier call is never taken
    // for this one's refusal.
    QString LastMessage() const { return fBox.Shown.empty() ? QString() : fBox.Shown.back().Text; }

    // The refusal of a work group editor: CheckCanClose's warning, which a save raises too.
    QString SaveGroup(TWorkGroupEditor& editor) {
        // When CheckCanClose passes, the save must return crDone. When it refuses, Save is called
        // anyway and must raise ETemplateError with the same text as the warning, so the check
        // holds even when the editor's close check is skipped.
        fBox.Shown.clear();
        if (editor.CheckCanClose(fConfirms)) {
            EXPECT_EQ(fGroups.Save(editor), crDone);
            return {};
        }
        const QString warning = LastMessage();
        try {
            fGroups.Save(editor);
            ADD_FAILURE() << "the save went through";
        } catch (const ETemplateError& error) {
            EXPECT_EQ(error.Message(), warning);
        }
        return warning;
    }

    std::vector<TOperation> Operations() {
        return {
            {"a holiday added", QStringLiteral("select HD_DATE,HD_TYPE from W$HOLIDAYS order by 1"),
             [this](const QDate& day) {
                 fBox.Shown.clear();
                 // Adds the holiday as type 1, apart from the seeded kMovedType holiday. On
                 // success it deletes the holiday again, so the table does not grow across edge
                 // days.
                 if (fHolidays.Add(day, 1) != crDone)
                     return LastMessage();
                 const QDate added[] = {day};
                 EXPECT_EQ(fHolidays.Delete(added), crDone);
                 return QString();
             }},
            {"a holiday moved", QStringLiteral("select HD_DATE,HD_TYPE from W$HOLIDAYS order by 1"),
             [this](const QDate& day) {
                 fBox.Shown.clear();
                 // Reloads the list and finds the kMovedType holiday wherever the last accepted
                 // move put it. For example, after 01.01.2000 is accepted, the next move starts
                 // from that day.
                 fHolidays.Load();
                 const auto moved = std::find_if(fHolidays.Rows().begin(), fHolidays.Rows().end(),
                                                 [](const THoliday& h) { return h.Type == kMovedType; });
                 return fHolidays.Replace(moved->Date, day, kMovedType) == crDone ? QString() : LastMessage();
             }},
            {"the start of a new work group", QStringLiteral("select WG_ID,WG_NAME,WG_START from WORKGROUPS"),
             [this](const QDate& day) {
                 auto editor = fGroups.OpenEditor(emAdd, nullptr, kToday);
                 // The counter gives each group a distinct name, "Новая 1", "Новая 2" and so on,
                 // because accepted edge days leave their groups saved.
                 editor->SetName(QStringLiteral("Новая %1").arg(++fNewGroups));
                 editor->SetStart(day);
                 return SaveGroup(*editor);
             }},
            {"the start of an edited work group",
             QStringLiteral("select WG_ID,WG_NAME,WG_START from WORKGROUPS"),
             [this](const QDate& day) {
                 // Reloads the list so the editor opens on the row as the previous accepted start
                 // left it.
                 fGroups.Load();
                 auto editor =
                     fGroups.OpenEditor(emEdit, &fGroups.Rows()[fGroups.IndexOfId(fEdited)], kToday);
                 editor->SetStart(day);
                 return SaveGroup(*editor);
             }},
            {"a schedule creation period",
             QStringLiteral("select WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS"),
             [this](const QDate& day) {
                 // Creates a one-day period for the group that starts on 01.01.2000. A refused
                 // period raises ERangeError, and its message is returned.
                 TWorkGroupSchedule schedule(&fDb.Statement());
                 schedule.Load(fScheduled);
                 try {
                     EXPECT_EQ(CreateSchedule(schedule, TSchedulePeriod(day, day)), scDone);
                 } catch (const ERangeError& error) {
                     return error.Message();
                 }
                 return QString();
             }},
        };
    }

    // Type 7 marks the one holiday the move operation looks for. The add operation writes type 1,
    // so the two never mix.
    static constexpr int kMovedType = 7;
    TScheduleDatabase fDb;
    TScriptedMessageBox fBox{mrYes};
    // Declared after fBox, so the scope is built after the box and destroyed before it.
    TMessageBoxHostScope fScope{fBox};
    TConfirms fConfirms;
    THolidayList fHolidays{&fDb.Statement()};
    TWorkGroupList fGroups{&fDb.Statement(), true};
    int fScheduled = 0;
    int fEdited = 0;
    int fNewGroups = 0;
};

} // namespace

TEST_F(BadInputDates, DaysOutsideTheProgramsYearsAreRefusedAndNothingIsWritten) {
    const QString range = QStringLiteral("не раньше 01.01.2000 и не позже 31.12.9999");
    // The expected refusal for each operation, keyed by the operation's name. The two holiday
    // texts take the day as dd.MM.yyyy.
    const std::map<std::string, QString> refusals = {
        {"a holiday added", "Невозможно добавить праздник '%1' т.к. дата праздника должна быть " + range},
        {"a holiday moved",
         "Невозможно изменить дату праздника на '%1' т.к. дата праздника должна быть " + range},
        {"the start of a new work group", "Дата начала действия расписания должна быть " + range + "."},
        {"the start of an edited work group", "Дата начала действия расписания должна быть " + range + "."},
        {"a schedule creation period", "Неправильный период: его дни должны быть " + range},
    };
    // The refused days cover the day just before 2000, days long before it, a negative year, year
    // 10000 and an invalid QDate.
    const struct {
        const char* Name;
        QDate Day;
    } refused[] = {
        {"the last day of 1999", QDate(1999, 12, 31)},  {"the first day of 1900", QDate(1900, 1, 1)},
        {"the first day of year 1", QDate(1, 1, 1)},    {"a day before year 1", QDate(-1, 6, 1)},
        {"the first day of 10000", QDate(10000, 1, 1)}, {"no day at all", QDate()},
    };
    for (const TOperation& operation : Operations()) {
        for (const auto& c : refused) {
            SCOPED_TRACE(std::string(operation.Name) + ", " + c.Name);
            const QStringList before = Rows(operation.Table);
            // The holiday messages name the day; a period without a day is no period at all.
            QString refusal = refusals.at(operation.Name);
            // For the invalid QDate, toString gives an empty string, so the holiday messages name
            // the day as ''.
            if (refusal.contains(QStringLiteral("%1")))
                refusal = refusal.arg(c.Day.toString(QStringLiteral("dd.MM.yyyy")));
            else if (!c.Day.isValid() && std::string(operation.Name) == "a schedule creation period")
                refusal = QStringLiteral("Неправильный период");
            EXPECT_EQ(operation.Try(c.Day), refusal);
            // The table the operation writes must match its snapshot taken before the refused
            // call.
            EXPECT_EQ(Rows(operation.Table), before);
        }
        // The edge days are the program's own.
        for (const QDate& day : {QDate(2000, 1, 1), QDate(9999, 12, 31)}) {
            SCOPED_TRACE(std::string(operation.Name) + ", " + day.toString(Qt::ISODate).toStdString());
            // 01.01.2000 runs before 31.12.9999, so the last accepted day is 31.12.9999. The two
            // checks after the loop rely on this order.
            EXPECT_EQ(operation.Try(day), QString());
        }
    }
    // The edited group keeps the last accepted start.
    EXPECT_EQ(Rows(QStringLiteral("select WG_START from WORKGROUPS where WG_ID=%1").arg(fEdited)),
              QStringList{"31.12.9999 00:00:00"});
    // The schedule rows created for 31.12.9999 stay, four of them.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from W$ZENTROPS where WT_DAY >= '31.12.9999'")),
              QStringList{"4"});
}

// A holiday or a group start written before these rules (by another program) keeps its day when
// other fields change, and cannot be moved to another day outside the range.
TEST_F(BadInputDates, DaysStoredBeforeStayEditable) {
    // Seeds days before 2000 directly through the database, not through the lists whose checks
    // this file tests.
    fDb.Holiday(QDate(1999, 6, 15), 2);
    fDb.Execute(QStringLiteral("update WORKGROUPS set WG_START='01.01.1995' where WG_ID=%1").arg(fEdited));
    fDb.Commit();

    fHolidays.Load();
    // Only the type changes while the stored 1999 day stays, and this is accepted.
    EXPECT_EQ(fHolidays.Replace(QDate(1999, 6, 15), QDate(1999, 6, 15), 3), crDone);
    // Moving the holiday to another day before 2000 is refused.
    EXPECT_EQ(fHolidays.Replace(QDate(1999, 6, 15), QDate(1999, 6, 16), 3), crRefused);
    EXPECT_EQ(Rows(QStringLiteral("select HD_DATE,HD_TYPE from W$HOLIDAYS where HD_DATE<'01.01.2000'")),
              QStringList{"15.06.1999 00:00:00|3"});

    fGroups.Load();
    auto editor = fGroups.OpenEditor(emEdit, &fGroups.Rows()[fGroups.IndexOfId(fEdited)], kToday);
    editor->SetName(QStringLiteral("Склад №2"));
    // A name change saves while the stored 1995 start is left as it is.
    EXPECT_EQ(SaveGroup(*editor), QString());
    editor->SetStart(QDate(1996, 1, 1));
    // A new start that is also before 2000 is refused.
    EXPECT_FALSE(SaveGroup(*editor).isEmpty());
    // The row holds the saved name and still the 1995 start.
    EXPECT_EQ(Rows(QStringLiteral("select WG_NAME,WG_START from WORKGROUPS where WG_ID=%1").arg(fEdited)),
              QStringList{"Склад №2|01.01.1995 00:00:00"});
}
