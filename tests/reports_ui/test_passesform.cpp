// The passes viewer: the person, the day's events in a grid, "Графика" with the day picture, and the
// picture's geometry and hover texts.
#include "daypasses.h"
#include "daypicture.h"
#include "messagebox.h"
#include "passesfixture.h"
#include "passesform.h"
#include "peopleinfo.h"
#include "scriptedmessagebox.h"
#include "tablemodel.h"
#include "uitesting.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

namespace {

// The fixture builds a passes database, its person and stay rules; the helpers read labels and the
// event model by position.
class PassesFormTest : public testing::Test {
protected:
    // A missing label gives an empty string, so the comparison fails as a mismatch instead of
    // dereferencing null.
    static QString Text(const QWidget& form, const char* name) {
        const auto* label = FindNamed<QLabel>(form, QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // Headers are read for each column in turn, so the list length equals the model's column
    // count.
    static QStringList Headers(const TTableModel& model) {
        QStringList headers;
        for (int column = 0; column < model.columnCount(); ++column)
            headers << model.headerData(column, Qt::Horizontal).toString();
        return headers;
    }

    // Reads the display text of one column, top row first.
    static QStringList Column(const TTableModel& model, int column) {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data().toString();
        return cells;
    }

    TPassesDatabase fDb;
    // Members initialise in declaration order, and fPerson refers into fDb, so fDb must stay
    // declared first.
    const TPeopleInfo& fPerson = fDb.Person();
    // The rules are built from the database's period.
    const TStayRules fRules{TPassesDatabase::Period()};
    const QDate fDay = TPassesDatabase::Day();
};

TEST_F(PassesFormTest, ShowsThePersonAndTheDaysEvents) {
    // The form gets the person, the day's report, the day, {3, true} and the rules; the title
    // shows the day as dd.MM.yyyy.
    TfmPasses form(fPerson, &fDb.Report(), fDay, {3, true}, fRules);
    EXPECT_EQ(form.windowTitle(), "События проходов на 03.03.2027");
    EXPECT_EQ(form.PersonBox()->title(), "Персональные данные: ");
    const QStringList captions{Text(form, "FioValueCaption"), Text(form, "TabNumValueCaption"),
                               Text(form, "DepotValueCaption"), Text(form, "SubDepotValueCaption")};
    EXPECT_EQ(captions, QStringList({"ФИО:", "Табельный номер:", "Подразделение:", "Субподразделение:"}));
    const QStringList values{Text(form, "FioValue"), Text(form, "TabNumValue"), Text(form, "DepotValue"),
                             Text(form, "SubDepotValue")};
    EXPECT_EQ(values, QStringList({"Иванов И.И.", "100", "Бухгалтерия", "Расчетный отдел"}));

    // With a statement there are five columns, including the entry/exit type; compare the four
    // columns in the test without a statement.
    EXPECT_EQ(Headers(*form.Model()), QStringList({"Время", "Событие", "Зона", "Тип", "Считыватель"}));
    // Times are written in full as dd.MM.yyyy HH:mm:ss, in the order of the day's events.
    EXPECT_EQ(Column(*form.Model(), 0), QStringList({"03.03.2027 08:00:00", "03.03.2027 12:10:00",
                                                     "03.03.2027 12:50:00", "03.03.2027 17:05:00"}));
    EXPECT_EQ(Column(*form.Model(), 3), QStringList({"вход", "выход", "вход", "выход"}));
    EXPECT_EQ(Column(*form.Model(), 4), QStringList({"Вход", "В столовую", "Из столовой", "Выход"}));

    EXPECT_EQ(form.GraphicsButton()->text(), "Графика");
    EXPECT_TRUE(form.GraphicsButton()->isCheckable());
    EXPECT_FALSE(form.GraphicsButton()->isChecked());
    EXPECT_EQ(form.CloseButton()->text(), "Закрыть");
    EXPECT_TRUE(form.CloseButton()->isDefault());
    EXPECT_EQ(form.HelpButton()->text(), "Помощь");
    // Each listed control must have an accessible name; the object name streamed on failure shows
    // which one lacks it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.Grid(), form.Picture(), form.GraphicsButton(),
                                         form.CloseButton(), form.HelpButton(), form.PersonBox()})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
}

TEST_F(PassesFormTest, WithoutAStatementThePersonIsShownWithoutEvents) {
    // Only ID and FIO are set, and the report below is null, so the form must cope with no events.
    TPeopleInfo stranger;
    stranger.ID = 7;
    stranger.FIO = QStringLiteral("Петров П.П.");
    TfmPasses form(stranger, nullptr, fDay, {3, true}, fRules);
    EXPECT_EQ(Text(form, "FioValue"), "Петров П.П.");
    EXPECT_EQ(form.Model()->rowCount(), 0);
    // No work group: nothing tells an entry from an exit.
    EXPECT_EQ(Headers(*form.Model()), QStringList({"Время", "Событие", "Зона", "Считыватель"}));
}

TEST_F(PassesFormTest, GraphicsSwitchesBetweenTheListAndThePicture) {
    TfmPasses form(fPerson, &fDb.Report(), fDay, {3, true}, fRules);
    form.show();
    // Visibility is only meaningful once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.Grid()->isVisible());
    EXPECT_FALSE(form.Picture()->isVisible());

    QTest::mouseClick(form.GraphicsButton(), Qt::LeftButton);
    EXPECT_TRUE(form.Picture()->isVisible());
    EXPECT_FALSE(form.Grid()->isVisible());
    // The picture widget is given the passes' own picture object, compared by address rather than
    // by contents.
    EXPECT_EQ(form.Picture()->Picture(), &form.Passes().Picture());

    // A second click unchecks the button and brings the list back.
    QTest::mouseClick(form.GraphicsButton(), Qt::LeftButton);
    EXPECT_TRUE(form.Grid()->isVisible());
}

TEST_F(PassesFormTest, DoubleClickOnThePersonShowsTheOwnerID) {
    TScriptedMessageBox box;
    // The scope routes the information message into the scripted box, so it is recorded instead of
    // shown.
    const TMessageBoxHostScope scope(box);
    TfmPasses form(fPerson, nullptr, fDay, {3, true}, fRules);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // On the group's frame and on a value inside it alike.
    QTest::mouseDClick(form.PersonBox(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseDClick(FindNamed<QLabel>(form, QStringLiteral("FioValue")), Qt::LeftButton);
    ASSERT_EQ(box.Shown.size(), 2u);
    // The text is "OW_ID= " followed by the person's ID, with the caption "Info".
    EXPECT_EQ(box.Shown[0].Text, QStringLiteral("OW_ID= %1").arg(fPerson.ID));
    EXPECT_EQ(box.Shown[0].Caption, "Info");
    EXPECT_EQ(MsgBoxIcon(box.Shown[0].Flags), miInformation);
    // The second double click, on a value label, gives the same message as the frame.
    EXPECT_EQ(box.Shown[1].Text, box.Shown[0].Text);
}

TEST_F(PassesFormTest, ShowPersonPassesOpensTheViewerModallyUntilClosed) {
    QString title;
    // Starting at -1 separates a callback that never ran from a viewer with zero rows.
    int rows = -1;
    TModalAnswer answer([&](QDialog& dialog) {
        // An ASSERT inside the lambda returns only from the lambda, so Answered and the values
        // below still show whether it ran.
        auto* form = DialogAs<TfmPasses>(dialog);
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        rows = form->Model()->rowCount();
        // Closing the form ends its modal loop, so ShowPersonPasses returns and the checks below
        // read what was recorded.
        QTest::mouseClick(form->CloseButton(), Qt::LeftButton);
    });
    ShowPersonPasses(fPerson, &fDb.Report(), nullptr, fDay, {3, true}, fRules);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(title, "События проходов на 03.03.2027");
    EXPECT_EQ(rows, 4);
}

TEST_F(PassesFormTest, EscapeClosesTheViewer) {
    bool closed = false;
    TModalAnswer answer([&](QDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // The visibility is read inside the callback, right after Escape, while the dialog object
        // still exists.
        closed = !dialog.isVisible();
    });
    // A null report is enough: Escape closes the viewer whether or not there are events.
    ShowPersonPasses(fPerson, nullptr, nullptr, fDay, {3, true}, fRules);
    EXPECT_TRUE(closed);
}

// The picture on its own, given its data.
class DayPictureTest : public testing::Test {
protected:
    // All times are minutes since midnight; a day spans 0 to 1440.
    DayPictureTest() {
        fData.Day = QDate(2027, 3, 1);
        // One stay from minute 480 (08:00) to minute 1020 (17:00), with both ends registered.
        fData.Stays = {{480, 1020, seRegistered, seRegistered}};
        // Two scheduled periods: 540–780 (09:00–13:00) and 840–1080 (14:00–18:00).
        fData.Scheduled = {{540, 780}, {840, 1080}};
        const auto pass = [this](int minute, TPassDirection direction, const char* reader) {
            TDayPassMark mark;
            // Second counts seconds since midnight, so minute 1020 gives 61200, shown below as
            // 17:00:00.
            mark.Second = minute * 60;
            mark.Direction = direction;
            mark.Event = QStringLiteral("Проход по карте");
            mark.Zones = direction == pdEnter ? QStringLiteral("0 -> 1") : QStringLiteral("1 -> 0");
            mark.Type = direction == pdEnter ? QStringLiteral("вход") : QStringLiteral("выход");
            mark.Reader = QString::fromUtf8(reader);
            // Row is the pass's index in Passes, so the lone pass at minute 1020 is row 4.
            mark.Row = static_cast<int>(fData.Passes.size());
            fData.Passes.push_back(mark);
        };
        // Four passes within three minutes, then one alone.
        pass(480, pdEnter, "Вход");
        pass(481, pdExit, "В столовую");
        pass(482, pdEnter, "Из столовой");
        pass(483, pdExit, "В столовую");
        pass(1020, pdExit, "Выход");
        // The widget gets a fixed size before the data, so the geometry checks give the same
        // pixels on each run.
        fPicture.resize(960, 260);
        fPicture.SetPicture(&fData);
    }

    TDayPictureData fData;
    TDayPicture fPicture;
};

TEST_F(DayPictureTest, MinutesMapOntoTheTimeLine) {
    const QRect line = fPicture.TimeLine();
    EXPECT_EQ(fPicture.XOfMinute(0), line.left());
    EXPECT_EQ(fPicture.XOfMinute(1440), line.right());
    // Linear mapping: minute 720 would fall halfway along the time line; the tolerance of 1 allows
    // for rounding to whole pixels.
    const auto expectedX = [&](int minute) {
        return line.left() + (line.right() - line.left()) * minute / 1440.0;
    };
    const QRect stay = fPicture.StayRect(0);
    EXPECT_NEAR(stay.left(), expectedX(480), 1.0);
    EXPECT_NEAR(stay.right(), expectedX(1020), 1.0);
    // The schedule lies beneath the stays, both within the time line.
    const QRect work = fPicture.ScheduledRect(0);
    EXPECT_NEAR(work.left(), expectedX(540), 1.0);
    // The scheduled bar is drawn below the stay bar, with no overlap.
    EXPECT_GT(work.top(), stay.bottom());
    EXPECT_TRUE(line.contains(stay) && line.contains(work));
}

TEST_F(DayPictureTest, HoverNamesTheEventUnderTheTickOrItsLabel) {
    // The middle of the stay bar is at the height of the pass ticks.
    const int y = fPicture.StayRect(0).center().y();
    EXPECT_EQ(fPicture.PassAt(QPoint(fPicture.PassX(4), y)), 4);
    // Two pixels to the side of the tick still hits, so the hit area is wider than the tick
    // itself.
    EXPECT_EQ(fPicture.PassAt(QPoint(fPicture.PassX(4) + 2, y)), 4);
    // Pass 3's tick sits among three others within three minutes, but its label's centre still
    // picks it alone.
    EXPECT_EQ(fPicture.PassAt(fPicture.PassLabelRect(3).center()), 3);
    // Minute 700 (11:40) has no pass, which gives -1.
    EXPECT_EQ(fPicture.PassAt(QPoint(fPicture.XOfMinute(700), y)), -1);
    EXPECT_EQ(fPicture.ToolTipAt(QPoint(fPicture.PassX(4), y)),
              "Время: 17:00:00\nСобытие: Проход по карте\nЗона: 1 -> 0\nТип: выход\nСчитыватель: Выход");
    // Between the ticks the bars tell their times.
    EXPECT_EQ(fPicture.ToolTipAt(QPoint(fPicture.XOfMinute(700), y)), "Присутствие: 08:00 – 17:00 (09:00)");
    // The second scheduled bar, 14:00 to 18:00, lasts 04:00.
    EXPECT_EQ(fPicture.ToolTipAt(fPicture.ScheduledRect(1).center()), "По графику: 14:00 – 18:00 (04:00)");
}

// All ten pairs of the five labels are checked; the four passes at minutes 480–483 would overlap
// without the staggering.
TEST_F(DayPictureTest, LabelsOfClosePassesAreStaggered) {
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_FALSE(fPicture.PassLabelRect(i).intersects(fPicture.PassLabelRect(j)))
                << i << " and " << j;
    // A label starts at its tick.
    EXPECT_EQ(fPicture.PassLabelRect(0).left(), fPicture.PassX(0) + 3);
}

TEST_F(DayPictureTest, StayEndsThatWereNotRegisteredAreNamed) {
    // The first stay starts beyond the day (seBeyondDay) and the second ends with sePutIn; each
    // unregistered end adds a second tooltip line.
    fData.Stays = {{0, 360, seBeyondDay, seRegistered}, {1200, 1380, seRegistered, sePutIn}};
    // SetPicture is called again after fData changes, before any geometry is read.
    fPicture.SetPicture(&fData);
    const int y = fPicture.StayRect(0).center().y();
    // Minute 100 falls inside the first stay (0–360), minute 1300 inside the second (1200–1380).
    EXPECT_EQ(fPicture.ToolTipAt(QPoint(fPicture.XOfMinute(100), y)),
              "Присутствие: 00:00 – 06:00 (06:00)\nс предыдущего дня");
    EXPECT_EQ(fPicture.ToolTipAt(QPoint(fPicture.XOfMinute(1300), y)),
              "Присутствие: 20:00 – 23:00 (03:00)\nвыход не зарегистрирован: до конца смены");
}

} // namespace
