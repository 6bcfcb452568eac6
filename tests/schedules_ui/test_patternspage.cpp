// The pattern page and the pattern editor over a real database: a pattern drawn on the slider and
// saved, the reopening after a taken name, the enable rules of the page's buttons, the names the
// editor accepts and refuses, and the reactions tab.
#include "patterndialog.h"
#include "patternspage.h"

#include "schedulepagefixture.h"
#include "tablegrid.h"
#include "timeslider.h"
#include "uitesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <optional>

namespace {

// Every press and move on the slider uses this y; Drag changes only x.
constexpr int kBarY = 10;

// x of a minute on the slider: one pixel is five minutes, after a pixel of border.
int MinuteX(int minute) {
    // Integer division drops any minutes inside a pixel, then 1 skips the border. Minute 1080
    // becomes 1080 / kMul + 1, and a minute that is not a multiple of kMul lands on the same pixel
    // as the multiple below it.
    return minute / TMultiTimeSlider::kMul + 1;
}

// The slider sees a press, a move to the midpoint, a move to the end and a release, so motion
// happens between press and release. When fromX equals toX, the sequence acts as a plain click at
// that x.
void Drag(QWidget& slider, int fromX, int toX) {
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(fromX, kBarY));
    QTest::mouseMove(&slider, QPoint((fromX + toX) / 2, kBarY));
    QTest::mouseMove(&slider, QPoint(toX, kBarY));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(toX, kBarY));
}

// Page() builds the page lazily, so a test can Commit rows first and the new page reads them when
// it is created.
class PatternsPageTest : public TSchedulePageFixture {
protected:
    // Statements committed as another workstation would; the page's transaction then starts
    // again so that it sees them.
    void Commit(const QStringList& statements) {
        // The page's query and transaction are ended before a separate transaction writes.
        // fTransaction starts again only after that commit, and this order is what lets it see the
        // new rows.
        fQ.Close();
        fTransaction.Commit();
        TFbTransaction transaction(fDb);
        transaction.StartTransaction();
        TFbStatement statement(fDb, &transaction);
        for (const QString& sql : statements) {
            statement.SetSQL(sql);
            statement.ExecQuery();
        }
        // Every statement in the list runs through the same statement object, which changes only
        // its SQL. The statement is closed before its transaction commits.
        statement.Close();
        transaction.Commit();
        fTransaction.StartTransaction();
    }

    // The page is created on first use at 700 by 400 and shown, so its widgets have real geometry
    // for clicks. After fPage.reset(), the next call builds a new page that reads the database
    // again.
    TfrPatternsPage& Page() {
        if (!fPage) {
            fPage = std::make_unique<TfrPatternsPage>(&fQ);
            fPage->resize(700, 400);
            fPage->show();
        }
        return *fPage;
    }

    // Returns each grid row as its cells' display texts joined by '|', in model order, for
    // comparison with a literal list.
    QStringList Lines() {
        const QAbstractItemModel& model = *Page().Grid().model();
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column).data().toString();
            lines << cells.join(u'|');
        }
        return lines;
    }
    QString CurrentName() {
        // A RealRow below zero means there is no current row. In that case an empty name is
        // returned instead of indexing Rows().
        const int row = Page().Grid().RealRow();
        return row < 0 ? QString() : Page().Patterns().Rows()[static_cast<std::size_t>(row)].Name;
    }
    QPushButton* Button(const char* name) {
        return FindNamed<QPushButton>(Page(), QString::fromLatin1(name));
    }
    // "Изменить", "Добавить копию", "Удалить" enabled, as "101".
    QString Enabled() {
        // Gives one character per button, in the order of the name list below, so "001" means only
        // the delete button is enabled.
        QString flags;
        for (const char* name : {"EditButton", "AddCopyButton", "DeleteButton"})
            flags += Button(name)->isEnabled() ? u'1' : u'0';
        return flags;
    }

    static void Click(QDialog& dialog, const char* name) {
        QTest::mouseClick(FindNamed<QPushButton>(dialog, QString::fromLatin1(name)), Qt::LeftButton);
    }
    static void SetText(QDialog& dialog, const char* name, const QString& text) {
        auto* edit = FindNamed<QLineEdit>(dialog, QString::fromLatin1(name));
        // QTest types ASCII only; the names here are Russian.
        edit->selectAll();
        edit->del();
        // del has already removed the selected text, so insert only adds the new one. Insert
        // validates the result against the field, as typed input would be.
        edit->insert(text);
    }

    // The page is owned here so a test can destroy it before disconnecting, or rebuild it after a
    // Commit.
    std::unique_ptr<TfrPatternsPage> fPage;
};

TEST_F(PatternsPageTest, APatternDrawnOnTheSliderIsSavedAsTheDomainStoresIt) {
    // The lambda answers the modal dialog that AddButton opens. An ASSERT inside it returns only
    // from the lambda, not from the test.
    TModalAnswer modal([](QDialog& dialog) {
        auto* patternDialog = DialogAs<TfmPatternDialog>(dialog);
        ASSERT_NE(patternDialog, nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Настройка нового шаблона расписания");
        SetText(dialog, "NameEdit", QStringLiteral("Смена"));
        // Work time 08:00–17:00 typed, then its right edge dragged to 18:00.
        SetText(dialog, "StartEdit", QStringLiteral("08:00"));
        SetText(dialog, "FinishEdit", QStringLiteral("17:00"));
        Click(dialog, "AddIntervalButton");
        TMultiTimeSlider& slider = patternDialog->Slider();
        ASSERT_TRUE(slider.ActiveIsWork());
        // 1020 and 1080 are 17:00 and 18:00 in minutes. The press lands on the pixel of the
        // interval's current end, and the release lands on the pixel of the new one.
        Drag(slider, MinuteX(1020), MinuteX(1080));
        EXPECT_EQ(FindNamed<QLineEdit>(dialog, QStringLiteral("FinishEdit"))->text(), "18:00");
        EXPECT_TRUE(FindNamed<QPushButton>(dialog, QStringLiteral("ChangeIntervalButton"))->isEnabled());
        // Two days: the new day gets its inter-shift hours; the slider shows the new list.
        FindNamed<QRadioButton>(dialog, QStringLiteral("PeriodicRadio"))->setChecked(true);
        // The periodic choice with two days widens the slider to two days of pixels: 2 × 1440
        // minutes divided by kMul.
        EXPECT_EQ(slider.Intervals().MaxPixel(), 2 * 1440 / TMultiTimeSlider::kMul);
        // A click on a gap of day 2 shows the gap, which cannot be changed or deleted.
        Drag(slider, MinuteX(1440 + 600), MinuteX(1440 + 600));
        EXPECT_FALSE(FindNamed<QPushButton>(dialog, QStringLiteral("DeleteIntervalButton"))->isEnabled());
        Click(dialog, "OkButton");
    });
    QTest::mouseClick(Button("AddButton"), Qt::LeftButton);
    EXPECT_TRUE(modal.Answered());

    // Type P and length 2 come from the periodic choice with its two days.
    EXPECT_EQ(Committed("select SP_NAME,SP_TYPE,SP_LENGTH from W$SHEDULE_PATTERNS"),
              QStringList({"Смена|P|2"}));
    // Rows are in start order. 480|600 is 08:00 to 18:00, the dragged work interval (480 + 600 =
    // 1080). The type 1 rows were not drawn in this test; those of day 2 are day 1's rows at 0 and
    // 1380 shifted by 1440, giving 1440 and 2820.
    EXPECT_EQ(Committed("select PT_START_TIME,PT_LENGTH,PT_TYPE from W$PATTERN_TIMES order by 1"),
              QStringList({"0|60|1", "480|600|0", "1380|60|1", "1440|60|1", "2820|60|1"}));
    EXPECT_EQ(Lines(), QStringList({"Смена|Периодичное|2"}));
    EXPECT_EQ(CurrentName(), "Смена");
    // No message box may have appeared; on failure, the texts of any shown boxes are printed.
    EXPECT_TRUE(fBox.Shown.empty()) << fBox.Texts().join(u'\n').toStdString();
}

// The pattern drawn on the slider, given to a work group, generates its dated schedule through
// the command line as the work group page would.
TEST_F(PatternsPageTest, ADrawnPatternGeneratesItsScheduleFromTheCommandLine) {
    TModalAnswer modal([](QDialog& dialog) {
        SetText(dialog, "NameEdit", QStringLiteral("Сутки"));
        FindNamed<QRadioButton>(dialog, QStringLiteral("PeriodicRadio"))->setChecked(true);
        // Two days, the default hours deleted; on day 1 09:00–13:00 typed and stretched to 14:00.
        auto& slider = DialogAs<TfmPatternDialog>(dialog)->Slider();
        // Clearing the slider's list drops the intervals the dialog opened with, so only the typed
        // interval is stored.
        slider.Intervals().Clear();
        SetText(dialog, "StartEdit", QStringLiteral("09:00"));
        SetText(dialog, "FinishEdit", QStringLiteral("13:00"));
        Click(dialog, "AddIntervalButton");
        // The drag moves the right edge from 13:00 (780) to 14:00 (840). The interval is stored as
        // 540|300: a start at 09:00 and a length of 300 minutes.
        Drag(slider, MinuteX(780), MinuteX(840));
        Click(dialog, "OkButton");
    });
    QTest::mouseClick(Button("AddButton"), Qt::LeftButton);
    ASSERT_TRUE(modal.Answered());
    ASSERT_EQ(Committed("select PT_START_TIME,PT_LENGTH,PT_TYPE from W$PATTERN_TIMES order by 1"),
              QStringList({"540|300|0"}));
    // Creates a work group that uses the only pattern, starting on the first date the command line
    // asks for.
    Commit({"insert into WORKGROUPS (WG_ID,WG_NAME,WG_SP_ID,WG_START) select 1,'Пост',SP_ID,'02.03.2026' "
            "from W$SHEDULE_PATTERNS"});
    // The page, its query, its transaction and the connection are all released before the external
    // process opens the same database file. fFile.Attach reconnects afterwards for the checks.
    fPage.reset();
    fQ.Close();
    fTransaction.Commit();
    fDb.Disconnect();

    QProcess cli;
    cli.start(QStringLiteral(ZENTROP_CLI), {"schedule", "create", "--database", fFile.Path(), "--group", "1",
                                            "--from", "02.03.2026", "--to", "05.03.2026"});
    // The process gets up to 60 seconds; a timeout fails the test before the exit code is read.
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    fFile.Attach(fDb);
    // Every other day from the group's start, 09:00 for five hours.
    EXPECT_EQ(Committed("select WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS order by 1"),
              QStringList({"02.03.2026 09:00:00|300|0", "04.03.2026 09:00:00|300|0"}));
}

TEST_F(PatternsPageTest, ATakenNameOpensTheEditorAgainWithTheInput) {
    // A daily pattern named Офис already exists, so the first save below is refused.
    Commit({"insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME,SP_TYPE,SP_LENGTH) values (1,'Офис','D',1)"});
    // The second answer is created inside the first, after its OK click, so it answers the editor
    // that reopens once the refused one closes. optional keeps it alive beyond the lambda.
    std::optional<TModalAnswer> second;
    TModalAnswer first([this, &second](QDialog& dialog) {
        SetText(dialog, "NameEdit", QStringLiteral("Офис"));
        FindNamed<QRadioButton>(dialog, QStringLiteral("PeriodicRadio"))->setChecked(true);
        FindNamed<QSpinBox>(dialog, QStringLiteral("DaysSpin"))->setValue(3);
        Click(dialog, "OkButton");
        second.emplace([this](QDialog& again) {
            EXPECT_EQ(fBox.Texts(), QStringList({"Шаблон с таким именем уже существует, измените имя."}));
            EXPECT_EQ(again.windowTitle(), "Настройка нового шаблона расписания");
            EXPECT_EQ(FindNamed<QLineEdit>(again, QStringLiteral("NameEdit"))->text(), "Офис");
            EXPECT_TRUE(FindNamed<QRadioButton>(again, QStringLiteral("PeriodicRadio"))->isChecked());
            EXPECT_EQ(FindNamed<QSpinBox>(again, QStringLiteral("DaysSpin"))->value(), 3);
            SetText(again, "NameEdit", QStringLiteral("Офис-2"));
            Click(again, "OkButton");
        });
    });
    QTest::mouseClick(Button("AddButton"), Qt::LeftButton);
    ASSERT_TRUE(first.Answered());
    // Both answers must have run, which shows the refusal did reopen the editor.
    ASSERT_TRUE(second && second->Answered());

    // Office sorts before Офис-2. The refused input was kept, so the new pattern is stored as P
    // with 3 days.
    EXPECT_EQ(Committed("select SP_NAME,SP_TYPE,SP_LENGTH from W$SHEDULE_PATTERNS order by 1"),
              QStringList({"Офис|D|1", "Офис-2|P|3"}));
    // Three days of inter-shift hours, none lost by the refused save.
    EXPECT_EQ(Committed("select count(*) from W$PATTERN_TIMES").front(), "6");
    // After the save, the page makes the newly saved pattern current.
    EXPECT_EQ(CurrentName(), "Офис-2");
}

TEST_F(PatternsPageTest, ButtonsFollowTheRowsAndTheSelection) {
    // With no rows, the three buttons that act on a row are off, while the add button stays on.
    EXPECT_EQ(Enabled(), "000");
    EXPECT_TRUE(Button("AddButton")->isEnabled());
    EXPECT_EQ(Button("AddCopyButton")->text(), "Добавить\nкопию");
    // The page is destroyed so that Page() below builds a new page after the Commit, and it lists
    // the three rows.
    fPage.reset();

    Commit({"insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME,SP_TYPE,SP_LENGTH) values (1,'Офис','D',1)",
            "insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME,SP_TYPE,SP_LENGTH) values (2,'Вахта','P',7)",
            "insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME,SP_TYPE,SP_LENGTH) values (3,'Склад','D',1)"});
    EXPECT_EQ(Lines(), QStringList({"Офис|Обычное|1", "Вахта|Периодичное|7", "Склад|Обычное|1"}));
    EXPECT_EQ(Enabled(), "111");

    // Two lines selected: only "Удалить"; it deletes both and keeps the third.
    for (int line : {0, 2}) {
        Page().Grid().SetRealRow(line);
        QTest::keyClick(&Page().Grid(), Qt::Key_Space, Qt::ShiftModifier);
    }
    EXPECT_EQ(Page().Grid().SelCount(), 2);
    // With two lines selected, only deleting is allowed; editing and copying each need a single
    // row.
    EXPECT_EQ(Enabled(), "001");
    QTest::mouseClick(Button("DeleteButton"), Qt::LeftButton);
    EXPECT_EQ(Committed("select SP_NAME from W$SHEDULE_PATTERNS"), QStringList({"Вахта"}));
    EXPECT_EQ(Lines(), QStringList({"Вахта|Периодичное|7"}));
    // One row remains after the deletion, and all three buttons act on it again.
    EXPECT_EQ(Enabled(), "111");
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(PatternsPageTest, NamesTheEditorStoresAndTheEmptyOneItRefuses) {
    // Pairs each typed name with the name that ends up stored: quotes and № pass through
    // unchanged, while 31 characters come back as 30.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("Д'Артаньян's"), QStringLiteral("Д'Артаньян's")},
        {QStringLiteral("Ночная смена №2"), QStringLiteral("Ночная смена №2")},
        {QString(31, u'ж'), QString(30, u'ж')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TModalAnswer modal([&c](QDialog& dialog) {
            SetText(dialog, "NameEdit", c.typed);
            Click(dialog, "OkButton");
        });
        QTest::mouseClick(Button("AddButton"), Qt::LeftButton);
        EXPECT_TRUE(modal.Answered());
        EXPECT_EQ(CurrentName(), c.stored);
        // Quotes in the stored name are doubled to form a valid SQL literal, so the count finds
        // exactly the one saved row.
        EXPECT_EQ(Committed(QStringLiteral("select count(*) from W$SHEDULE_PATTERNS where SP_NAME='%1'")
                                .arg(QString(c.stored).replace(u'\'', QStringLiteral("''"))))
                      .front(),
                  "1");
    }
    EXPECT_TRUE(fBox.Shown.empty());

    // An empty name: the message, the first tab, the dialog stays; nothing is stored.
    TModalAnswer modal([this](QDialog& dialog) {
        auto* tabs = FindNamed<QTabWidget>(dialog, QStringLiteral("PatternTabs"));
        tabs->setCurrentIndex(1);
        Click(dialog, "OkButton");
        EXPECT_EQ(fBox.Texts(), QStringList({"Необходимо ввести название шаблона"}));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(tabs->currentIndex(), 0);
        // Cancel closes the dialog without saving anything.
        Click(dialog, "CancelButton");
    });
    QTest::mouseClick(Button("AddButton"), Qt::LeftButton);
    EXPECT_TRUE(modal.Answered());
    // The count is three: the names saved by the loop above, and nothing from the empty name.
    EXPECT_EQ(Committed("select count(*) from W$SHEDULE_PATTERNS").front(), "3");
}

TEST_F(PatternsPageTest, ReactionsAreEditedInTheirTabAndEveryControlIsNamed) {
    // Sets up two reactions, a type 2 holiday on 07.01.2026, one daily pattern, and that pattern's
    // reaction to type 0 holidays.
    Commit({"insert into W$SHORT_DAYS (SD_ID,SD_NAME,SD_HOLIDAY) values (1,'Выходной','H')",
            "insert into W$SHORT_DAYS (SD_ID,SD_NAME,SD_HOLIDAY) values (2,'Короткий','H')",
            "insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values ('07.01.2026',2)",
            "insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME,SP_TYPE,SP_LENGTH) values (1,'Офис','D',1)",
            "insert into W$SDSP (SDSP_SP_ID,SDSP_HOLIDAY,SDSP_SD_ID) values (1,0,1)"});
    EXPECT_TRUE(UnnamedControls(Page()).isEmpty()) << UnnamedControls(Page()).join(u',').toStdString();

    TModalAnswer modal([this](QDialog& dialog) {
        // Editing an existing pattern gives a title without the word for new, and the third tab,
        // for reactions, is visible.
        EXPECT_EQ(dialog.windowTitle(), "Настройка шаблона расписания");
        EXPECT_TRUE(UnnamedControls(dialog).isEmpty()) << UnnamedControls(dialog).join(u',').toStdString();
        auto* tabs = FindNamed<QTabWidget>(dialog, QStringLiteral("PatternTabs"));
        EXPECT_TRUE(tabs->isTabVisible(2));
        tabs->setCurrentIndex(2);
        auto* type = FindNamed<QSpinBox>(dialog, QStringLiteral("HolidayTypeSpin"));
        auto* reaction = FindNamed<QComboBox>(dialog, QStringLiteral("ReactionCombo"));
        auto* information = FindNamed<QLabel>(dialog, QStringLiteral("InformationLabel"));
        EXPECT_EQ(information->text(), "Праздник типа 0 - это суббота и воскресенье вместе.");
        // Choosing type 2 makes the information label list the dates of that type, here the one
        // inserted date.
        type->setValue(2);
        EXPECT_EQ(information->text(), "Праздники типа 2: 07.01.2026.");
        // Index 1 picks the second reaction; the stored row 2|2 shows it is the reaction with id
        // 2.
        reaction->setCurrentIndex(1);
        Click(dialog, "AddReactionButton");
        // Adding the same holiday type a second time is refused with a message, so only one row
        // for type 2 is stored.
        Click(dialog, "AddReactionButton");
        EXPECT_EQ(fBox.Texts(), QStringList({"Реакция на праздник типа 2 уже существует."}));
        Click(dialog, "OkButton");
    });
    QTest::mouseClick(Button("EditButton"), Qt::LeftButton);
    EXPECT_TRUE(modal.Answered());
    // The existing 0|1 row is kept, and 2|2 is added.
    EXPECT_EQ(Committed("select SDSP_HOLIDAY,SDSP_SD_ID from W$SDSP order by 1"),
              QStringList({"0|1", "2|2"}));
}

} // namespace
