// The export dialog, the "Формат" page and the code-entry control, offscreen.
#include "dialogbuttons.h"
#include "exportsetupdialog.h"
#include "exportwindowtesting.h"
#include "parseeditor.h"
#include "txtexportsetup.h"
#include "uitesting.h"
#include "zentroperror.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Scans the actions in order and returns the first whose text matches exactly. When none matches
// it records a non-fatal failure that names the missing text and returns nullptr, so the failure
// report says which menu entry was absent.
QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no action \"" << text.toStdString() << "\"";
    return nullptr;
}

// Snapshots the tick of every item in list order, so index i of the vector matches Items()[i] and
// a whole check pattern can be compared in one EXPECT_EQ.
std::vector<bool> CheckStates(const TfmExportSetup& dialog) {
    std::vector<bool> states;
    for (int i = 0; i < dialog.Items().size(); ++i)
        states.push_back(dialog.Checked(i));
    return states;
}

// Each test gets a fresh report, a scripted message box and a scope built from that box. Tests
// read fBox.Shown to see which messages appeared and with which flags.
class ExportWindowsTest : public ::testing::Test {
protected:
    // The dialog as the export flow fills it, shown (not modal) so that focus and keys work.
    void ShowDialog(TfmExportSetup& dialog) {
        // The comment is set first, then one item is added per column group of the report's
        // request. Each group's Checked flag becomes the initial tick, which is where the {false,
        // true, true} pattern in the tests comes from.
        dialog.SetComment(QStringLiteral("Отчет0"));
        for (const TExportColumnGroup& group : fReport.Request().Groups)
            dialog.AddItem(group.Caption, group.Checked);
        dialog.show();
        dialog.activateWindow();
        // Keys are only sent once the window is active. A fatal ASSERT in this helper returns from
        // the helper, not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    static void Export(TfmExportSetup& dialog) {
        // Clicks the enter button with the mouse, as a user would, so any callback set with
        // SetOnExportClick and the check of the ticked items both run.
        QTest::mouseClick(dialog.Buttons()->Enter(), Qt::LeftButton);
    }

    TSmallReport fReport;
    TScriptedMessageBox fBox;
    // Declared after fBox, so the box already exists when the scope is constructed from it.
    TMessageBoxHostScope fScope{fBox};
};

} // namespace

TEST_F(ExportWindowsTest, ExportDialogShowsTheGroupsAndAcceptsOnExport) {
    TfmExportSetup dialog;
    ShowDialog(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Экспорт отчета");
    ASSERT_EQ(dialog.Pages()->count(), 1);
    EXPECT_EQ(dialog.Pages()->tabText(0), "Общие");
    EXPECT_EQ(FindNamed<QGroupBox>(dialog, "gbDataToExport")->title(), "Данные для экспорта:");
    EXPECT_EQ(dialog.Buttons()->Enter()->text(), "Экспорт");
    EXPECT_EQ(dialog.Buttons()->Cancel()->text(), "Отмена");
    EXPECT_EQ(dialog.Buttons()->Help()->text(), "Помощь");
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "edComment"), dialog.CommentEdit());
    EXPECT_EQ(dialog.Comment(), "Отчет0");
    EXPECT_EQ(dialog.Items(), QStringList({"Первичный ключ", "ФИО", "Табельный номер"}));
    // The first group starts unticked and the other two ticked, so CheckedCount is 2.
    EXPECT_EQ(CheckStates(dialog), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(dialog.CheckedCount(), 2);
    // Index 3 is one past the last of the three items and must throw rather than read out of
    // range.
    EXPECT_THROW(dialog.Checked(3), ERangeError);

    // Space ticks the current item: the key, the first one.
    dialog.DataToExport()->setFocus();
    // The list must hold focus, or Space would go to whatever widget is focused.
    QTest::keyClick(dialog.DataToExport(), Qt::Key_Space);
    EXPECT_TRUE(dialog.Checked(0));
    dialog.CommentEdit()->setFocus();
    // keyClicks appends to the text already in the edit, giving "Отчет0 (2)" below.
    QTest::keyClicks(dialog.CommentEdit(), QStringLiteral(" (2)"));
    // Enter presses "Экспорт".
    QTest::keyClick(dialog.CommentEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Comment(), "Отчет0 (2)");
    // Nothing is shown because an item was ticked, so the check of the list passed silently.
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(ExportWindowsTest, EscapeCancels) {
    TfmExportSetup dialog;
    ShowDialog(dialog);
    // Escape sent to the comment edit reaches the dialog, which hides and records Rejected.
    QTest::keyClick(dialog.CommentEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The check list's context menu is built from the widget's own actions, which the policy
// ActionsContextMenu requires.
TEST_F(ExportWindowsTest, CheckListMenu) {
    TfmExportSetup dialog;
    ShowDialog(dialog);
    const QList<QAction*> menu = dialog.DataToExport()->actions();
    EXPECT_EQ(dialog.DataToExport()->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(menu.size(), 3);

    // Traced from the initial {false, true, true}: invert gives {true, false, false}, "Выбрать
    // все" then ticks all three, and "Убрать выделение" clears them all.
    ActionNamed(menu, "Инвертировать выделение")->trigger();
    EXPECT_EQ(CheckStates(dialog), (std::vector<bool>{true, false, false}));
    ActionNamed(menu, "Выбрать все")->trigger();
    EXPECT_EQ(CheckStates(dialog), (std::vector<bool>{true, true, true}));
    ActionNamed(menu, "Убрать выделение")->trigger();
    EXPECT_EQ(CheckStates(dialog), (std::vector<bool>{false, false, false}));
}

TEST_F(ExportWindowsTest, NothingCheckedWarnsAndStays) {
    TfmExportSetup dialog;
    ShowDialog(dialog);
    // Item 0 is already unticked from ShowDialog, so unticking 1 and 2 leaves nothing to export.
    dialog.SetChecked(1, false);
    dialog.SetChecked(2, false);
    Export(dialog);
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, "Необходимо отметить данные для экспорта.");
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconWarning | mbOK);
    EXPECT_TRUE(dialog.isVisible());
    // After the warning, focus goes back to the list so that the user can tick an item at once.
    EXPECT_EQ(dialog.DataToExport(), QApplication::focusWidget());

    dialog.SetChecked(0, true);
    Export(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The count is still 1, which proves the accepted export showed no further message.
    EXPECT_EQ(fBox.Shown.size(), 1u);
}

TEST_F(ExportWindowsTest, ExportCallbackRunsFirstAndItsErrorKeepsTheDialog) {
    TfmExportSetup dialog;
    ShowDialog(dialog);
    int calls = 0;
    bool fail = true;
    // fail is captured by reference, so setting it to false later changes what the same callback
    // does on the next click.
    dialog.SetOnExportClick([&] {
        ++calls;
        if (fail)
            throw EZentropError(QStringLiteral("Не годится"));
    });
    Export(dialog);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, "Не годится");
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconError | mbOK);
    // An EZentropError thrown by the callback is shown with its own text, an error icon and OK,
    // and the dialog stays open.
    EXPECT_TRUE(dialog.isVisible());

    // Once it passes, the check of the list still follows.
    fail = false;
    dialog.SetChecked(1, false);
    dialog.SetChecked(2, false);
    // The callback now passes (calls reaches 2), but with no item ticked the export still ends in
    // the list warning, so a passing callback does not skip that check.
    Export(dialog);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(fBox.Texts().last(), "Необходимо отметить данные для экспорта.");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ExportWindowsTest, AddAndRemovePages) {
    TfmExportSetup dialog;
    // QPointer turns null when its widget is deleted, which lets the test tell whether RemovePage
    // kept or destroyed a page.
    QPointer<QWidget> kept = new QWidget;
    QPointer<QWidget> dropped = new QWidget;
    dialog.AddPage(kept, QStringLiteral("Формат"));
    dialog.AddPage(dropped, QStringLiteral("Другое"));
    ASSERT_EQ(dialog.Pages()->count(), 3);
    EXPECT_EQ(dialog.Pages()->tabText(1), "Формат");
    // Added pages follow "Общие" at index 0, so "Формат" is tab 1. The tab's widget is an ancestor
    // of the page rather than the page itself, so each page sits inside a container.
    EXPECT_TRUE(dialog.Pages()->widget(1)->isAncestorOf(kept));

    // Runs the action and returns the EZentropError message. It returns "<no error>" when nothing
    // is thrown, so a missing throw shows as a mismatch instead of passing.
    const auto message = [](auto&& action) {
        try {
            action();
        } catch (const EZentropError& error) {
            return error.Message();
        }
        return QStringLiteral("<no error>");
    };
    EXPECT_EQ(message([&] { dialog.AddPage(kept, QStringLiteral("Ещё")); }), "Same page already present");
    QWidget stranger;
    EXPECT_EQ(message([&] { dialog.RemovePage(&stranger); }), "Unknown page");
    // A widget that is already a child of the dialog, such as the comment edit, is still unknown
    // as a page; only widgets given to AddPage count.
    EXPECT_EQ(message([&] { dialog.RemovePage(dialog.CommentEdit()); }), "Unknown page");

    // With the second argument true, the page survives removal, hidden and reparented to the
    // dialog. Without it, as with dropped below, the page is deleted and its QPointer turns null.
    dialog.RemovePage(kept, true);
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->isVisibleTo(&dialog));
    EXPECT_EQ(kept->parentWidget(), &dialog);
    dialog.RemovePage(dropped);
    EXPECT_TRUE(dropped.isNull());
    ASSERT_EQ(dialog.Pages()->count(), 1);
    // Once removed, kept is no longer a page, so removing it again is rejected.
    EXPECT_EQ(message([&] { dialog.RemovePage(kept); }), "Unknown page");
}

TEST_F(ExportWindowsTest, FormatPageDefaults) {
    TfmTxtExportSetup page;
    EXPECT_EQ(FindNamed<QGroupBox>(page, "gbRowDelimiter")->title(), "Разделитель между строками:");
    EXPECT_EQ(FindNamed<QGroupBox>(page, "gbColumnDelimiter")->title(), "Разделитель между столбцами:");
    // The default row delimiter equals the first history entry, and the column default equals its
    // own first entry.
    EXPECT_EQ(page.RowDelimiter()->Text(), "<CR><LF>");
    EXPECT_EQ(page.RowDelimiter()->HistoryList(), QStringList({"<CR><LF>", "<CR>", "<LF>"}));
    EXPECT_EQ(page.LastRowDelimit()->text(), "Ставить после последней строки");
    EXPECT_TRUE(page.LastRowDelimit()->isChecked());
    EXPECT_EQ(page.ColDelimiter()->Text(), "<HT>");
    EXPECT_EQ(page.ColDelimiter()->HistoryList(), QStringList({"<HT>", ";", ","}));
    EXPECT_EQ(page.FirstColumnDelimit()->text(), "Ставить перед первым столбцом");
    EXPECT_EQ(page.LastColumnDelimit()->text(), "Ставить после последнего столбца");
    EXPECT_FALSE(page.FirstColumnDelimit()->isChecked());
    EXPECT_FALSE(page.LastColumnDelimit()->isChecked());
    // The widget defaults must agree with a default-constructed TTextExportSettings, or opening
    // the page would change settings nobody touched.
    EXPECT_EQ(page.Settings(), TTextExportSettings());

    // The time format of durations, offered beside the delimiters; its digits only count for "Часы".
    EXPECT_EQ(page.TimeFormatBox()->title(), "Формат времени:");
    EXPECT_FALSE(page.TimeFormatBox()->isHidden());
    EXPECT_TRUE(page.DelimitersShown());
    ASSERT_EQ(page.TimeFormats()->count(), 3);
    EXPECT_EQ(page.TimeFormats()->item(0)->text(), "Часы:Минуты");
    EXPECT_EQ(page.TimeFormats()->item(1)->text(), "Часы");
    EXPECT_EQ(page.TimeFormats()->item(2)->text(), "Минуты");
    EXPECT_EQ(page.Digits()->minimum(), 0);
    EXPECT_EQ(page.Digits()->maximum(), 9);
    EXPECT_EQ(page.Digits()->value(), 4);
    // Digits start disabled because row 0, "Часы:Минуты", is current. The enum values tfHours and
    // tfMinutes serve directly as row indexes, so they must keep the order of the three items.
    EXPECT_FALSE(page.Digits()->isEnabled());
    page.TimeFormats()->setCurrentRow(tfHours);
    EXPECT_TRUE(page.Digits()->isEnabled());
    page.TimeFormats()->setCurrentRow(tfMinutes);
    EXPECT_FALSE(page.Digits()->isEnabled());
}

TEST_F(ExportWindowsTest, FormatPageShowsAndGivesBackSettings) {
    TfmTxtExportSetup page;
    TTextExportSettings settings;
    settings.RowDelimiter = QStringLiteral("<lf>");
    settings.ColDelimiter = QStringLiteral(";<ht>");
    settings.DelimitFirstCol = true;
    settings.DelimitLastCol = true;
    settings.DelimitLastRow = false;
    settings.TimeFormat = tfHours;
    settings.Digits = 2;
    page.SetSettings(settings);
    // SetSettings upper-cases codes, so "<lf>" shows as "<LF>". The history index stays -1 even
    // though "<LF>" is a history entry, because setting text does not pick a history item.
    EXPECT_EQ(page.RowDelimiter()->Text(), "<LF>");
    EXPECT_EQ(page.RowDelimiter()->HistoryItemIndex(), -1);
    EXPECT_TRUE(page.Digits()->isEnabled());

    // Settings() gives back the upper-cased text, so the expectation is adjusted before the whole
    // struct is compared.
    settings.RowDelimiter = QStringLiteral("<LF>");
    settings.ColDelimiter = QStringLiteral(";<HT>");
    EXPECT_EQ(page.Settings(), settings);

    // An emptied digits field is "no digits", which "Часы" refuses.
    page.Digits()->clear();
    // An empty spin box yields kNoDigits, not 0 and not the last value shown.
    EXPECT_EQ(page.Settings().Digits, TTextExportSettings::kNoDigits);
}

TEST_F(ExportWindowsTest, FormatPageCheckKeepsTheDialogOnTheFaultyField) {
    // Each case gives the row text, the column text, whether to choose "Часы" and empty the
    // digits, the one expected message and the objectName of the field that must get focus. Case 3
    // fails on the row even though its column "<TAB>" is also bad, so the row is checked first.
    // Case 4 has both delimiters bad yet reports only the digits, so that check comes before both.
    const struct {
        const char* row;
        const char* col;
        bool emptyHours;
        const char* message;
        const char* field;
    } cases[] = {
        {"x", "<HT>", false, "Ошибка в строковом разделителе: Запрещенный символ: \"x\"", "cbRowDelimiter"},
        {"<CR><LF>", "<TAB>", false, "Ошибка в разделителе между столбцами: Неизвестный код: <TAB>",
         "cbColumnDelimiter"},
        {"<CR", "<TAB>", false, "Ошибка в строковом разделителе: Незакрытый код: <CR", "cbRowDelimiter"},
        {"x", "y", true, "Необходимо ввести число знаков после запятой", "edDigits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh dialog per case keeps focus, the current tab and field text from leaking between
        // cases. The page is reparented into the dialog by AddPage and goes with it.
        TfmExportSetup dialog;
        auto* page = new TfmTxtExportSetup;
        dialog.AddPage(page, QStringLiteral("Формат"));
        // TestInput throws on bad input, and the dialog shows that error the same way it shows any
        // callback error.
        dialog.SetOnExportClick([page] { page->TestInput(); });
        ShowDialog(dialog);
        page->RowDelimiter()->SetText(QString::fromUtf8(c.row));
        page->ColDelimiter()->SetText(QString::fromUtf8(c.col));
        if (c.emptyHours) {
            page->TimeFormats()->setCurrentRow(tfHours);
            page->Digits()->clear();
        }
        // fBox is shared by the whole loop, so messages from earlier cases are cleared before
        // counting.
        fBox.Shown.clear();
        Export(dialog);
        ASSERT_EQ(fBox.Shown.size(), 1u);
        EXPECT_EQ(fBox.Shown[0].Text, QString::fromUtf8(c.message));
        EXPECT_EQ(fBox.Shown[0].Flags, mbIconError | mbOK);
        EXPECT_TRUE(dialog.isVisible());
        // ShowDialog leaves tab 0 current, so index 1 here means the dialog switched to the page
        // holding the faulty field.
        EXPECT_EQ(dialog.Pages()->currentIndex(), 1);
        auto* field = FindNamed<QWidget>(*page, QString::fromUtf8(c.field));
        // isAncestorOf is used because focus can land on a widget inside the named field, such as
        // the combo inside a delimiter editor.
        EXPECT_TRUE(field && field->isAncestorOf(QApplication::focusWidget()));
    }
}

// For a spreadsheet the page offers the time format alone, and checks nothing else: delimiters a
// workbook has not cannot keep the dialog open.
TEST_F(ExportWindowsTest, FormatPageForASpreadsheetShowsTheTimeFormatAlone) {
    TfmExportSetup dialog;
    auto* page = new TfmTxtExportSetup;
    page->SetDelimitersShown(false);
    dialog.AddPage(page, QStringLiteral("Формат"));
    dialog.SetOnExportClick([page] { page->TestInput(); });
    ShowDialog(dialog);
    // Widgets on a tab that is not current report isVisible() false, so the page is made current
    // before visibility is checked.
    dialog.Pages()->setCurrentIndex(1);
    EXPECT_FALSE(page->RowDelimiterGroup()->isVisible());
    EXPECT_FALSE(page->ColumnDelimiterGroup()->isVisible());
    EXPECT_TRUE(page->TimeFormatBox()->isVisible());

    // "x" would be a row-delimiter error on a text page. Here only the digits message appears, so
    // hidden delimiters are not checked.
    page->RowDelimiter()->SetText(QStringLiteral("x"));
    page->TimeFormats()->setCurrentRow(tfHours);
    page->Digits()->clear();
    Export(dialog);
    EXPECT_EQ(fBox.Texts(), QStringList({"Необходимо ввести число знаков после запятой"}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(page->Digits()->isAncestorOf(QApplication::focusWidget()));

    page->Digits()->setValue(2);
    Export(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(page->Settings().TimeFormat, tfHours);
    EXPECT_EQ(page->Settings().Digits, 2);
}

TEST_F(ExportWindowsTest, InsKeyInsertsACodeInPlaceOfTheSelection) {
    TfrmParseEditor editor;
    editor.SetHistoryList({QStringLiteral("<HT>"), QStringLiteral(";")});
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(editor.InsertButton()->text(), "Вставить элемент (Ins)");

    const QList<QAction*> codes = editor.CodeMenu()->actions();
    // 34 entries: one per control code, each at the index of its code (NUL at 0, CR at 13),
    // followed by "<" and ">".
    ASSERT_EQ(codes.size(), 34);
    EXPECT_EQ(codes[0]->text(), "NUL (00h)");
    EXPECT_EQ(codes[13]->text(), "CR (0dh)");
    EXPECT_EQ(codes[32]->text(), "<");
    EXPECT_EQ(codes[33]->text(), ">");

    editor.SetText(QStringLiteral(";;,"));
    editor.Field()->setFocus();
    editor.Field()->setSelection(1, 1);
    // Ctrl+Ins must reach the field as its own shortcut and must not open the code menu.
    QTest::keyClick(editor.Field(), Qt::Key_Insert, Qt::ControlModifier); // copy, not the menu
    EXPECT_FALSE(editor.CodeMenu()->isVisible());
    editor.Field()->setSelection(1, 1);
    // Plain Ins with characters 1..1 selected opens the menu. The chosen code replaces the
    // selected ";", turning ";;," into ";<HT>,".
    QTest::keyClick(editor.Field(), Qt::Key_Insert);
    ASSERT_TRUE(editor.CodeMenu()->isVisible());
    ActionNamed(codes, "HT (09h)")->trigger();
    // trigger() on its own leaves the menu open, so the menu is closed by hand.
    editor.CodeMenu()->close();
    EXPECT_EQ(editor.Text(), ";<HT>,");

    // From the button with the focus elsewhere: at the end of the text.
    editor.Field()->setCursorPosition(0);
    editor.InsertButton()->setFocus();
    QTest::mouseClick(editor.InsertButton(), Qt::LeftButton);
    ASSERT_TRUE(editor.CodeMenu()->isVisible());
    ActionNamed(codes, ">")->trigger();
    editor.CodeMenu()->close();
    // With focus on the button, the code goes at the end even though the cursor is at 0. The ">"
    // entry is written in code form, "<>>", so it is not read as the end of a code.
    EXPECT_EQ(editor.Text(), ";<HT>,<>>");
}

TEST_F(ExportWindowsTest, ParseEditorHistoryAndPlainField) {
    TfrmParseEditor editor;
    editor.SetHistoryList({QStringLiteral("<CR><LF>"), QStringLiteral("<CR>")});
    // Choosing history item 1 puts "<CR>" in the field.
    editor.SetHistoryItemIndex(1);
    EXPECT_EQ(editor.Text(), "<CR>");
    editor.SetTextFromSettings(QStringLiteral("<cr><lf>;"));
    // Text from settings is upper-cased, and the history index is reset to -1.
    EXPECT_EQ(editor.Text(), "<CR><LF>;");
    EXPECT_EQ(editor.HistoryItemIndex(), -1);
    EXPECT_EQ(FindNamed<QComboBox>(editor, "cbHistory"), editor.HistoryField());

    editor.SetShowHistoryList(false);
    EXPECT_TRUE(editor.HistoryField()->isHidden());
    EXPECT_FALSE(editor.PlainField()->isHidden());
    // Hiding the history swaps Field() to the plain line edit and carries the text over; text
    // typed there carries back at 376.
    EXPECT_EQ(editor.Field(), editor.PlainField());
    EXPECT_EQ(editor.Text(), "<CR><LF>;");
    editor.PlainField()->setText(QStringLiteral("<HT>"));
    editor.SetShowHistoryList(true);
    EXPECT_EQ(editor.Text(), "<HT>");
}

TEST_F(ExportWindowsTest, KeyboardOnAnAddedPage) {
    TfmExportSetup dialog;
    auto* page = new TfmTxtExportSetup;
    dialog.AddPage(page, QStringLiteral("Формат"));
    ShowDialog(dialog);
    dialog.Pages()->setCurrentIndex(1);
    dialog.Pages()->tabBar()->setFocus();
    QStringList order;
    // Nine Tab presses from the tab bar walk the page in order. The two "cbHistory" entries are
    // the inner combos of the row and column editors, each followed by its insert button.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // The digits field is left out while "Часы:Минуты" is chosen.
    EXPECT_EQ(order,
              QStringList({"cbHistory", "btInsert", "cbLastRowDelimit", "cbHistory", "btInsert",
                           "cbFirstColumnDelimit", "cbLastColumnDelimit", "lbTimeFormat", "btExport"}));

    // Enter in a delimiter field presses "Экспорт".
    page->ColDelimiter()->HistoryField()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
