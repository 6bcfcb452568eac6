// A work group's schedule as the operator handles it in the program, by mouse: the group's node in
// the main window's tree, a run of days dragged on the month map, "Создать расп." with its dialog,
// "Изменить расп." with an interval's end dragged on the slider and "ОК" — and the rows this leaves
// in the database. Then another workstation changes the same rows first: the next change on the page
// ends in the update-conflict message and the page shows what the database now holds.
#include "clock.h"
#include "intervaleditor.h"
#include "mainform.h"
#include "messagebox.h"
#include "monthmap.h"
#include "schedulepage.h"
#include "timeslider.h"
#include "updateconflict.h"

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "uitesting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The demo's schedules cover October 2026 and a week on either side; December is empty, so the
// rows the flow writes are the only ones in it.
const QDate kDemoMonth(2026, 10, 1);
const QDateTime kNow(QDate(2026, 12, 1), QTime(9, 0));
const QDate kMonday(2026, 12, 7);
const QString kGroupName = QStringLiteral("Офис");
// The slider's bar: pixel p of the axis sits at x = p + 1, one pixel per five minutes.
constexpr int kBarY = 10;
int SliderX(int minute) {
    return minute / TMultiTimeSlider::kMul + 1;
}

class ScheduleFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDemoOptions demo;
        demo.People = 10;
        demo.Month = kDemoMonth;
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        fFile.CreateDemo(demo);
        fFile.Attach(fDatabase);
        fPages.Register(QStringLiteral("workgroup"), [](const TPageContext& context) {
            return OpenSchedulePage(context, EditScheduleInteractively);
        });
        TfmMainForm::TEnvironment environment;
        environment.Database = &fDatabase;
        environment.Pages = &fPages;
        fForm = std::make_unique<TfmMainForm>(environment);
        fForm->resize(1000, 700);
        fForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fForm.get()));
    }

    // Double-clicks the group's node under "Рабочие группы", as the operator opens it.
    TfrSchedulePage* OpenGroup(const QString& name) {
        QTreeWidget* tree = fForm->MainTree();
        const QList<QTreeWidgetItem*> found =
            tree->findItems(QStringLiteral("Рабочие группы"), Qt::MatchExactly);
        if (found.size() != 1)
            return nullptr;
        QTreeWidgetItem* groups = found[0];
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; i < groups->childCount() && !node; ++i)
            if (groups->child(i)->text(0) == name)
                node = groups->child(i);
        if (!node)
            return nullptr;
        tree->expandItem(groups);
        tree->scrollToItem(node);
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        return dynamic_cast<TfrSchedulePage*>(fForm->ActivePage());
    }

    // Drags over the days of the month shown from … to (1-based).
    static void DragDays(TMonthMap& map, int from, int to) {
        QTest::mousePress(&map, Qt::LeftButton, {}, map.DayRect(from - 1).center());
        QTest::mouseMove(&map, map.DayRect(to - 1).center());
        QTest::mouseRelease(&map, Qt::LeftButton, {}, map.DayRect(to - 1).center());
    }

    static void Click(QWidget& parent, const char* button) {
        QTest::mouseClick(FindNamed<QPushButton>(parent, QString::fromLatin1(button)), Qt::LeftButton);
    }

    // The group's committed rows from kMonday on as "day hh:mm length type", read through an
    // attachment of their own.
    QStringList CommittedRows() {
        TFbDatabase reader;
        fFile.Attach(reader);
        TFbTransaction transaction(reader, {QStringLiteral("read")});
        transaction.StartTransaction();
        TFbStatement q(reader, &transaction);
        q.SetSQL(QStringLiteral("select z.WT_DAY,z.WT_TIME,z.WT_TYPE from W$ZENTROPS z join WORKGROUPS g on "
                                "g.WG_ID=z.WT_WG_ID where g.WG_NAME=? and z.WT_DAY>=? order by 1"));
        q.Param(0).SetString(kGroupName);
        q.Param(1).SetDateTime(QDateTime(kMonday, QTime(0, 0)));
        QStringList rows;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const QDateTime start = q.Field(0).AsDateTime();
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(kMonday.daysTo(start.date()))
                        .arg(start.time().toString(QStringLiteral("hh:mm")))
                        .arg(q.Field(1).AsInteger())
                        .arg(q.Field(2).AsInteger());
        }
        q.Close();
        transaction.Rollback();
        return rows;
    }

    // Another workstation: its own attachment, the statements committed together.
    void OtherWorkstation(const QStringList& statements) {
        TFbDatabase other;
        fFile.Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement q(other, &transaction);
        for (const QString& sql : statements) {
            q.SetSQL(sql);
            q.ExecQuery();
            q.Close();
        }
        transaction.Commit();
    }

    static QStringList MarkedDays(const TMonthMap& map) {
        QStringList days;
        for (int day = 0; day <= map.GetDayCount(); ++day)
            if (map.GetSetted(day))
                days << QString::number(day + 1);
        return days;
    }

    TFixedClockScope fClock{kNow};
    TTempDatabase fFile;
    TFbDatabase fDatabase;
    TPageRegistry fPages;
    TScriptedMessageBox fBox{mrYes};
    TMessageBoxHostScope fBoxScope{fBox};
    std::unique_ptr<TfmMainForm> fForm;
};

TEST_F(ScheduleFlowTest, CreateEditByMouseThenAConflictWithAnotherWorkstation) {
    TfrSchedulePage* page = OpenGroup(kGroupName);
    ASSERT_NE(page, nullptr) << fBox.Texts().join(u'\n').toStdString();
    EXPECT_EQ(UnnamedControls(*page), QStringList());
    TMonthMap& map = page->Map();
    ASSERT_EQ(map.Month(), 12);
    EXPECT_EQ(MarkedDays(map), QStringList());

    // Monday to Wednesday, 7-9 December, created from the group's pattern.
    DragDays(map, 7, 9);
    EXPECT_EQ(map.SelStart(), 6);
    EXPECT_EQ(map.SelLength(), 3);
    TModalAnswer create([](QDialog& dialog) { Click(dialog, "OkButton"); });
    Click(*page, "CreateButton");
    EXPECT_TRUE(create.Answered());
    EXPECT_EQ(MarkedDays(map), (QStringList{"7", "8", "9"}));
    const QStringList created = CommittedRows();
    ASSERT_TRUE(created.contains(QStringLiteral("0 09:00 240 0"))) << created.join(u'\n').toStdString();
    ASSERT_TRUE(created.contains(QStringLiteral("2 14:00 240 0"))) << created.join(u'\n').toStdString();

    // "Изменить расп.": Monday's morning interval ends at 12:00 instead of 13:00.
    QString fields;
    TModalAnswer edit([&fields](QDialog& dialog) {
        auto* editor = DialogAs<TfmIntervalEditor>(dialog);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(UnnamedControls(dialog), QStringList());
        TMultiTimeSlider& slider = editor->Slider();
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(SliderX(11 * 60), kBarY));
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(SliderX(13 * 60), kBarY));
        QTest::mouseMove(&slider, QPoint(SliderX(12 * 60), kBarY));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(SliderX(12 * 60), kBarY));
        fields = FindNamed<QLineEdit>(dialog, QStringLiteral("StartEdit"))->text() + u'-' +
                 FindNamed<QLineEdit>(dialog, QStringLiteral("FinishEdit"))->text();
        Click(dialog, "OkButton");
    });
    Click(*page, "EditButton");
    EXPECT_TRUE(edit.Answered());
    EXPECT_EQ(fields, QStringLiteral("09:00-12:00"));
    QStringList edited = created;
    edited.replace(created.indexOf(QStringLiteral("0 09:00 240 0")), QStringLiteral("0 09:00 180 0"));
    EXPECT_EQ(CommittedRows(), edited);
    EXPECT_TRUE(fBox.Texts().isEmpty()) << fBox.Texts().join(u'\n').toStdString();

    // Another workstation shortens the same interval again and clears everything from Tuesday noon
    // on (the night interval of Tuesday reaches into Wednesday), and commits first.
    const QString group = QStringLiteral("(select WG_ID from WORKGROUPS where WG_NAME='%1')").arg(kGroupName);
    OtherWorkstation(
        {QStringLiteral("update W$ZENTROPS set WT_TIME=120 where WT_WG_ID=%1 and "
                        "WT_DAY='07.12.2026 09:00'")
             .arg(group),
         QStringLiteral("delete from W$ZENTROPS where WT_WG_ID=%1 and WT_DAY>='08.12.2026 12:00' "
                        "and WT_DAY<'10.12.2026 00:00'")
             .arg(group)});
    const QStringList theirs = CommittedRows();
    ASSERT_TRUE(theirs.contains(QStringLiteral("0 09:00 120 0")));
    ASSERT_NE(theirs, edited);

    // "Очистить расп." on the page over the same days: the question, then the conflict; nothing of
    // the clearing remains and the page shows the other workstation's schedule.
    DragDays(map, 7, 9);
    Click(*page, "ClearButton");
    ASSERT_EQ(fBox.Texts().size(), 2) << fBox.Texts().join(u'\n').toStdString();
    EXPECT_EQ(fBox.Texts()[0],
              QStringLiteral("Вы действительно хотите очистить расписание с 07.12.2026 по 09.12.2026?"));
    EXPECT_EQ(fBox.Texts()[1], QStringLiteral("Операция не выполнена т.к. данные в базе данных были "
                                              "изменены другим пользователем.\r\nСейчас данные будут "
                                              "перечитаны."));
    EXPECT_EQ(fBox.Texts()[1], UpdateConflictText());
    EXPECT_EQ(CommittedRows(), theirs);
    EXPECT_EQ(MarkedDays(map), (QStringList{"7", "8"}));
    EXPECT_EQ(fForm->ActivePage(), page);

    // The reread data is what the page works on now: the clearing goes through.
    DragDays(map, 7, 9);
    Click(*page, "ClearButton");
    EXPECT_EQ(fBox.Texts().size(), 3);
    EXPECT_EQ(MarkedDays(map), QStringList());
    EXPECT_EQ(CommittedRows(), QStringList());
}

} // namespace
