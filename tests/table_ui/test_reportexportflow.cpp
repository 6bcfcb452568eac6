// The export flow of a report window, its save question and the offer to open the file, offscreen:
// the save question answered in advance, the export dialog answered from inside its exec(), the
// message boxes by a recording host.
#include "chinifile.h"
#include "dialogbuttons.h"
#include "exportfile.h"
#include "exportsavedialog.h"
#include "exportsetupdialog.h"
#include "exportwindowtesting.h"
#include "filedialogs.h"
#include "openexportedfile.h"
#include "parseeditor.h"
#include "reportexportflow.h"
#include "txtexportsetup.h"
#include "uitesting.h"
#include "xlsxreading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Installs a save-file answerer for the lifetime of the object.
class TSaveFileScope {
public:
    explicit TSaveFileScope(TSaveFileAnswerer answerer)
        : fPrevious(SetSaveFileAnswerer(std::move(answerer))) {}
    // Putting back the answerer that the constructor displaced lets scopes nest. The innermost one
    // answers while it lives, and the global answerer is as it was once the scope ends.
    ~TSaveFileScope() { SetSaveFileAnswerer(std::move(fPrevious)); }
    // Copying is disabled so that only one object restores fPrevious. A copy's destructor would
    // install it again, over any answerer set in between.
    TSaveFileScope(const TSaveFileScope&) = delete;
    TSaveFileScope& operator=(const TSaveFileScope&) = delete;

private:
    TSaveFileAnswerer fPrevious;
};

// Installs a file opener that records the files instead of opening them.
class TOpenerScope {
public:
    // The opener captures this, so the object must stay where it was built: copying is deleted and
    // no move is declared. Each name the flow asks to open is appended to Opened. result is handed
    // back as the opener's outcome, which lets a test feed the codes that failure messages are
    // mapped from.
    explicit TOpenerScope(int result = 0)
        : fPrevious(SetExportedFileOpener([this, result](const QString& fileName) {
              Opened << fileName;
              return result;
          })) {}
    // Restores the opener that was in force before construction; nested scopes unwind in reverse
    // order.
    ~TOpenerScope() { SetExportedFileOpener(std::move(fPrevious)); }
    TOpenerScope(const TOpenerScope&) = delete;
    TOpenerScope& operator=(const TOpenerScope&) = delete;

    // Names in the order the flow handed them over; empty means the opener was never called.
    QStringList Opened;

private:
    TFileOpener fPrevious;
};

// Clicks the middle of the button with the left mouse button through QTest, so the button reacts
// as to a user's click instead of being triggered by a direct call.
void Press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs action and turns an EZentropError into its message; any other exception passes through. The
// placeholder returned when nothing is thrown fails the startsWith checks of the refusal cases,
// since none of their expected messages begins with it.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EZentropError& error) {
        return error.Message();
    }
    return QStringLiteral("<no error>");
}

class ReportExportFlowTest : public ::testing::Test {
protected:
    // Every path a test writes or expects lives in the fixture's temporary folder, which is
    // removed with fDir.
    QString File(const QString& name) const { return fDir.filePath(name); }

    // The save question answers name in the temporary folder with a type (0 HTML, 1 text, 2 the
    // spreadsheet), or cancels when name is empty; the proposed name is kept.
    TSaveFileAnswerer Answer(const QString& name, int filter) {
        // fProposed is overwritten on each call, so it holds the proposal of the latest run only,
        // including a run that was cancelled.
        return [this, name, filter](QFileDialog&, const TSaveFileQuestion& question) {
            fProposed = question.FileName;
            return name.isEmpty() ? TSaveFileAnswer() : TSaveFileAnswer{File(name), filter};
        };
    }

    // Runs the flow, answering the export dialog with inDialog and the open question with "No".
    // Returns whether the export dialog was shown.
    bool Run(
        TExportRequest request, const QString& name, int filter,
        const std::function<void(TfmExportSetup&)>& inDialog = [](TfmExportSetup& dialog) {
            // The default confirms the dialog as it opens, with the settings it proposes itself.
            Press(dialog.Buttons()->Enter());
        }) {
        // Both scopes live until the flow returns, so the save question and the dialogs it leads
        // to are answered inside RunReportExport.
        const TSaveFileScope save(Answer(name, filter));
        // inDialog runs inside the export dialog's exec(), so it has to close the dialog itself,
        // as the default does by pressing Enter.
        const TModalAnswer answer([&](QDialog& dialog) {
            if (auto* setup = DialogAs<TfmExportSetup>(dialog))
                inDialog(*setup);
        });
        // A single scripted answer, mrNo, for the question whether to open the written file, so
        // the opener is not called in these runs.
        fBox.Answers = {mrNo};
        // No parent window; fSettings is where the flow reads and keeps the export settings, as
        // the text and spreadsheet tests check afterwards.
        RunReportExport(nullptr, std::move(request), fSettings);
        return answer.Answered();
    }

    // What ExportReport writes for the request into a file of its own.
    QByteArray Reference(TExportRequest request, const QString& comment) {
        // The reference goes to a file without an extension beside the flow's output, so it never
        // collides with the names the flow writes.
        request.FileName = File(QStringLiteral("reference"));
        request.Comment = comment;
        // ExportReport is called directly, with no save question, dialog or message box. The
        // flow's output must match it byte for byte once the dialog's choices are mirrored in
        // request.
        ExportReport(request);
        return ReadBytes(request.FileName);
    }

    // fDir is declared first so that its folder exists before fSettings takes a path in it, and it
    // outlives every member below. fScope comes after fBox because it refers to it and must be
    // destroyed first.
    QTemporaryDir fDir;
    // The settings file lives in the temporary folder, so each test starts without saved export
    // settings.
    TChINIFile fSettings{fDir.filePath(QStringLiteral("Zentrop.ini"))};
    TSmallReport fReport;
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fScope{fBox};
    // The fixture's opener stays installed for every fixture test, so the flow never reaches the
    // desktop opener.
    TOpenerScope fOpener;
    // Filled by the answerer from Answer with the name the save question proposed.
    QString fProposed;
};

} // namespace

TEST_F(ReportExportFlowTest, HTMLFlowWritesWhatExportReportWrites) {
    // The counter numbers the proposed names. It is read first so that the expectations hold
    // whatever earlier tests exported.
    const int counter = ExportCounter();
    ASSERT_TRUE(Run(fReport.Request(), QStringLiteral("report"), 0, [](TfmExportSetup& dialog) {
        // The dialog proposes the chosen file's base name as the comment and lists the request's
        // groups by name. The first group comes unchecked, and the HTML type shows a single page
        // with no format page.
        EXPECT_EQ(dialog.Comment(), "report");
        EXPECT_EQ(dialog.Items(), QStringList({"Первичный ключ", "ФИО", "Табельный номер"}));
        EXPECT_FALSE(dialog.Checked(0));
        EXPECT_TRUE(dialog.Checked(1));
        EXPECT_EQ(dialog.Pages()->count(), 1);
        // Unchecking the third group and a comment with an ampersand are mirrored below, in
        // expected and in the reference's comment.
        dialog.SetChecked(2, false);
        dialog.SetComment(QStringLiteral("Табель & итоги"));
        Press(dialog.Buttons()->Enter());
    }));
    // The proposal is the starting counter plus the HTML extension. With a counter of 7 it is
    // Отчет7.htm, and after the successful export the counter is 8.
    EXPECT_EQ(fProposed, QStringLiteral("Отчет%1.htm").arg(counter));
    EXPECT_EQ(ExportCounter(), counter + 1);
    // The only message box is the offer to open the file: a Yes/No question with No as the default
    // button. Answered No, it opens nothing.
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, OpenExportedFileQuestion(ExportSuccessText()));
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconInformation | mbYesNo | mbDefButton2);
    EXPECT_TRUE(fOpener.Opened.isEmpty());

    // The next export proposes the next number; cancelling either question writes and counts nothing.
    EXPECT_FALSE(Run(fReport.Request(), QString(), 0));
    EXPECT_EQ(fProposed, QStringLiteral("Отчет%1.htm").arg(counter + 1));
    // Here the dialog opens, so Run returns true, but pressing Cancel in it leaves no file.
    EXPECT_TRUE(Run(fReport.Request(), QStringLiteral("cancelled"), 0,
                    [](TfmExportSetup& dialog) { Press(dialog.Buttons()->Cancel()); }));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("cancelled.htm"))));
    EXPECT_EQ(ExportCounter(), counter + 1);

    // The request as the dialog left it, with the third group unchecked.
    TExportRequest expected = fReport.Request();
    expected.Groups[2].Checked = false;
    const QByteArray html = ReadBytes(File(QStringLiteral("report.htm")));
    // The file is checked as non-empty first, so that two failed exports cannot pass the
    // comparison by both being empty.
    EXPECT_FALSE(html.isEmpty());
    EXPECT_EQ(html, Reference(expected, QStringLiteral("Табель & итоги")));
}

TEST_F(ReportExportFlowTest, TheTypeNotTheExtensionDecidesTheFormat) {
    // Every case picks the HTML type. A name without an extension gets .htm, and report.txt is
    // kept as chosen yet still holds HTML. report.HTM gets .htm appended, so an upper-case .HTM is
    // not taken as the HTML extension.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"report", "report.htm"}, {"report.txt", "report.txt"}, {"report.HTM", "report.HTM.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ASSERT_TRUE(Run(fReport.Request(), QString::fromUtf8(c.chosen), 0));
        const QString written = QString::fromUtf8(c.written);
        // The dialog's default comment is the complete base name of the written file (for
        // report.HTM.htm that is report.HTM), so the reference gets the comment the dialog
        // proposed.
        EXPECT_EQ(ReadBytes(File(written)),
                  Reference(fReport.Request(), QFileInfo(written).completeBaseName()));
    }
}

TEST_F(ReportExportFlowTest, TextFlowUsesAndKeepsTheFormatPage) {
    // The saved text settings are written before the run, to show that the format page starts from
    // them.
    const QString section = QString::fromLatin1(TTextExportSettings::kSection);
    fSettings.WriteString(section, QStringLiteral("ColumnDelimiter"), QStringLiteral(";<ht>"));
    fSettings.WriteBool(section, QStringLiteral("LRDelimit"), false);

    ASSERT_TRUE(Run(fReport.Request(), QStringLiteral("data.txt"), 1, [this](TfmExportSetup& dialog) {
        ASSERT_EQ(dialog.Pages()->count(), 2);
        EXPECT_EQ(dialog.Pages()->tabText(1), "Формат");
        auto* page = FindNamed<TfmTxtExportSetup>(dialog, "fmTxtExportSetup");
        ASSERT_NE(page, nullptr);
        // The stored <ht> comes back upper-case as <HT>, and the saved false for LRDelimit leaves
        // the last-row box unchecked.
        EXPECT_EQ(page->ColDelimiter()->Text(), ";<HT>");
        EXPECT_FALSE(page->LastRowDelimit()->isChecked());

        // A delimiter that does not parse keeps the dialog open on the page.
        page->RowDelimiter()->SetText(QStringLiteral("x"));
        Press(dialog.Buttons()->Enter());
        // The error goes through the message box host, and the dialog stays visible on the format
        // page, index 1, so the field can be corrected.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Pages()->currentIndex(), 1);
        // The box text names the row delimiter and the rejected character. It is the only box so
        // far, so the open question shown later is the last one.
        EXPECT_EQ(fBox.Texts(), QStringList({"Ошибка в строковом разделителе: Запрещенный символ: \"x\""}));

        // A valid row delimiter and a delimited first column let the second Enter close the
        // dialog.
        page->RowDelimiter()->SetText(QStringLiteral("<LF>"));
        page->FirstColumnDelimit()->setChecked(true);
        Press(dialog.Buttons()->Enter());
    }));

    // The expected request mirrors the page: the text type, the corrected row delimiter, the
    // loaded column delimiter in its upper-case form, a delimited first column and an undelimited
    // last row.
    TExportRequest expected = fReport.Request();
    expected.FileType = eftText;
    expected.TextSettings.RowDelimiter = QStringLiteral("<LF>");
    expected.TextSettings.ColDelimiter = QStringLiteral(";<HT>");
    expected.TextSettings.DelimitFirstCol = true;
    expected.TextSettings.DelimitLastRow = false;
    const QByteArray text = ReadBytes(File(QStringLiteral("data.txt")));
    // The reference gets an empty comment and still matches, so the comment the dialog proposed
    // leaves no trace in the text file.
    EXPECT_EQ(text, Reference(expected, QString()));
    // With the first column delimited, the file starts with the column delimiter, written as a
    // semicolon and a tab, and the row ends with the newline chosen as <LF>.
    EXPECT_TRUE(text.startsWith(";\t\xC8\xE2\xE0\xED\xEE\xE2 & \xD1\xFB\xED;\t1234\n")) << text.toStdString();

    // The page's settings are kept for the next export.
    TTextExportSettings saved;
    // Loading from fSettings shows that the flow saved every field of the page, equal to what the
    // export used.
    saved.LoadFromIni(fSettings);
    EXPECT_EQ(saved, expected.TextSettings);
    EXPECT_EQ(fBox.Texts().last(), OpenExportedFileQuestion(ExportSuccessText()));
}

// The workbook: the "Формат" page with the time format alone, kept with the other settings; the
// comment names the sheet; an empty report still gets its header row.
TEST_F(ReportExportFlowTest, SpreadsheetFlowWritesTheWorkbookInTheChosenTimeFormat) {
    const QString section = QString::fromLatin1(TTextExportSettings::kSection);
    // A column delimiter is stored beforehand, to be read back unchanged after the workbook
    // export.
    fSettings.WriteString(section, QStringLiteral("ColumnDelimiter"), QStringLiteral(";"));
    // A table of its own with two columns and rows of time texts, so the time format's effect on
    // the written numbers can be read back.
    TPhisicalTable table;
    table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("ФИО");
    table.AddColumn(std::make_unique<TColumn>())->Name = QStringLiteral("Отработано");
    table.AddRow({QStringLiteral("Иванов И.И."), QStringLiteral("8:30")});
    table.AddRow({QStringLiteral("Петров П.П."), QStringLiteral("176:30:15")});
    TExportRequest request;
    request.Table = &table;
    // Each group holds one column; the addresses point into table, which must outlive request.
    request.Groups = {{QStringLiteral("ФИО"), {&table.Columns(0)}},
                      {QStringLiteral("Отработано"), {&table.Columns(1)}}};
    request.Heading = {QStringLiteral("За октябрь 2026 г.")};

    const int counter = ExportCounter();
    // Filter 2 picks the workbook, and the bare name gets .xlsx added, as the file read below
    // shows.
    ASSERT_TRUE(Run(request, QStringLiteral("report"), 2, [](TfmExportSetup& dialog) {
        EXPECT_EQ(dialog.Comment(), "report");
        ASSERT_EQ(dialog.Pages()->count(), 2);
        EXPECT_EQ(dialog.Pages()->tabText(1), "Формат");
        auto* page = FindNamed<TfmTxtExportSetup>(dialog, "fmTxtExportSetup");
        ASSERT_NE(page, nullptr);
        // For the workbook the format page hides the delimiters and keeps only the time format
        // choices.
        EXPECT_FALSE(page->DelimitersShown());
        // Hours with two digits: the checks below read 8.5 from 8:30, with the number format 0.00.
        page->TimeFormats()->setCurrentRow(tfHours);
        page->Digits()->setValue(2);
        dialog.SetComment(QStringLiteral("Табель: октябрь"));
        Press(dialog.Buttons()->Enter());
    }));
    EXPECT_EQ(ExportCounter(), counter + 1);
    EXPECT_EQ(fBox.Texts(), QStringList({OpenExportedFileQuestion(ExportSuccessText())}));

    const TXlsxSheet sheet = ReadXlsx(File(QStringLiteral("report.xlsx")));
    // The comment names the sheet, with its colon turned into an underscore, a character not
    // allowed in workbook sheet names.
    EXPECT_EQ(sheet.Name, "Табель_ октябрь");
    // The heading takes the first row and the column captions the third, and the data starts on
    // the fourth.
    EXPECT_EQ(sheet.At("A1").Text, "За октябрь 2026 г.");
    EXPECT_EQ(sheet.At("B3").Text, "Отработано");
    EXPECT_EQ(sheet.At("A4").Text, "Иванов И.И.");
    // 8:30 in hours is 8 + 30/60 = 8.5.
    EXPECT_DOUBLE_EQ(sheet.At("B4").Number, 8.5);
    EXPECT_EQ(sheet.At("B4").Format, "0.00");
    // 176:30:15 is 176 + 30/60 + 15/3600 = 176.50417 hours, hence the tolerance of 0.001 around
    // 176.504.
    EXPECT_NEAR(sheet.At("B5").Number, 176.504, 0.001);

    // The time format is kept beside the delimiters, which stay as they were.
    TTextExportSettings saved;
    saved.LoadFromIni(fSettings);
    EXPECT_EQ(saved.TimeFormat, tfHours);
    EXPECT_EQ(saved.Digits, 2);
    EXPECT_EQ(saved.ColDelimiter, ";");

    // Clearing the rows keeps the columns, and request still points at table, so the same groups
    // now describe an empty report.
    table.Clear();
    // Unlike the text type, the workbook accepts an empty report. The name already ends in .xlsx
    // and is used as given.
    ASSERT_TRUE(Run(request, QStringLiteral("empty.xlsx"), 2));
    const TXlsxSheet empty = ReadXlsx(File(QStringLiteral("empty.xlsx")));
    EXPECT_EQ(empty.At("A3").Text, "ФИО");
    // Only the caption row is written; no data row follows it.
    EXPECT_FALSE(empty.Has("A4"));
}

TEST_F(ReportExportFlowTest, RefusalsWriteAndCountNothing) {
    // A report's own wording for the empty-text refusal, which the second case expects instead of
    // the default text.
    const QString reportWords =
        QStringLiteral("Пустой отчет невозможно экспортировать в текстовый файл с разделителями");
    const struct {
        const char* name;
        const char* file;
        int filter;
        bool empty;
        QString emptyText;
        QString message;
    } cases[] = {
        {"empty as text", "data.txt", 1, true, QString(), EmptyTextExportText()},
        {"empty as text, the report's words", "data.txt", 1, true, reportWords, reportWords},
        {"no folder", "нет/report", 0, false, QString(), QStringLiteral("Невозможно создать файл")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh report for each case, so clearing the table in one case does not affect the
        // next.
        TSmallReport report;
        if (c.empty)
            report.Table.Clear();
        TExportRequest request = report.Request();
        // An empty EmptyTextMessage leaves the flow with its default text, EmptyTextExportText.
        request.EmptyTextMessage = c.emptyText;
        const int counter = ExportCounter();
        // fBox belongs to the fixture, so it is cleared to show that each case shows no box at
        // all.
        fBox.Shown.clear();
        bool shown = false;
        // The refusal leaves RunReportExport as an EZentropError, caught here, rather than as a
        // message box.
        const QString message = ErrorOf([&] {
            // shown is set only if the export dialog opens, which tells the two kinds of refusal
            // apart.
            Run(request, QString::fromUtf8(c.file), c.filter, [&shown](TfmExportSetup& dialog) {
                shown = true;
                Press(dialog.Buttons()->Enter());
            });
        });
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        // An empty report is refused before the export dialog.
        EXPECT_EQ(shown, !c.empty);
        EXPECT_TRUE(fBox.Shown.empty());
        // A refused export leaves the counter where it was, so the next proposal keeps its number.
        EXPECT_EQ(ExportCounter(), counter);
    }
    // After all three cases no file is left in the temporary folder, not even the settings file.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(ReportExportFlowTest, SaveQuestionSwitchesTheExtensionWithTheType) {
    // Here the answerer drives the real QFileDialog the flow built, instead of answering from
    // outside, to show how the type list changes the name.
    const TSaveFileScope save([this](QFileDialog& dialog, const TSaveFileQuestion& question) {
        // The question carries the export filters and proposes the numbered name with .htm. The
        // dialog appends htm to a bare name and asks before overwriting.
        EXPECT_EQ(question.Filters, ExportNameFilters());
        EXPECT_EQ(question.FileName, ProposedExportName() + QStringLiteral(".htm"));
        EXPECT_EQ(dialog.defaultSuffix(), "htm");
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        // Moving the dialog into the temporary folder makes the chosen path land there.
        dialog.setDirectory(fDir.path());
        dialog.selectFile(question.FileName);

        // The real dialog's type list and name field, used as the user does.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // fileTypeCombo and fileNameEdit are the object names of the widgets inside Qt's own
        // non-native file dialog.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(types && name);
        // Without them the test cannot go on; cancelling avoids dereferencing null after the
        // failed expectation.
        if (!types || !name)
            return TSaveFileAnswer();
        // Down moves from the first filter to the second, the text type, and both the name's
        // extension and the default suffix follow it.
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(name->text(), ProposedExportName() + ".txt");
        EXPECT_EQ(dialog.defaultSuffix(), "txt");
        // A name typed without an extension gets the type's.
        name->setText(QStringLiteral("report"));
        QTest::keyClick(types, Qt::Key_Up);
        EXPECT_EQ(name->text(), "report.htm");
        EXPECT_EQ(dialog.defaultSuffix(), "htm");
        name->setText(QStringLiteral("report"));
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(name->text(), "report.txt");
        // The answer is the selected path and the position of the selected filter among the
        // dialog's filters, here 1 for the text type.
        return TSaveFileAnswer{dialog.selectedFiles().value(0),
                               static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()))};
    });
    // AskExportFile maps that filter index to eftText and keeps the path.
    const TExportFileChoice choice = AskExportFile(nullptr, ProposedExportName());
    EXPECT_EQ(choice.FileName, File(QStringLiteral("report.txt")));
    EXPECT_EQ(choice.FileType, eftText);
}

TEST_F(ReportExportFlowTest, SaveQuestionOffersTheWorkbook) {
    const TSaveFileScope save([this](QFileDialog& dialog, const TSaveFileQuestion& question) {
        // The third filter is the workbook.
        EXPECT_EQ(question.Filters.value(2), "Книга Excel (*.xlsx)");
        dialog.setDirectory(fDir.path());
        dialog.selectFile(question.FileName);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(types && name);
        if (!types || !name)
            return TSaveFileAnswer();
        // End selects the last entry of the type list, the workbook, and the proposed name
        // switches to .xlsx.
        QTest::keyClick(types, Qt::Key_End);
        EXPECT_EQ(name->text(), ProposedExportName() + ".xlsx");
        EXPECT_EQ(dialog.defaultSuffix(), "xlsx");
        // Filter index 2 comes back from AskExportFile as eftXLSX.
        return TSaveFileAnswer{dialog.selectedFiles().value(0),
                               static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()))};
    });
    const TExportFileChoice choice = AskExportFile(nullptr, ProposedExportName());
    EXPECT_EQ(choice.FileName, File(ProposedExportName() + QStringLiteral(".xlsx")));
    EXPECT_EQ(choice.FileType, eftXLSX);
}

TEST(ExportSaveDialog, ChangeFileExtension) {
    const struct {
        const char* name;
        const char* changed;
    } cases[] = {
        {"Отчет0.htm", "Отчет0.txt"},         {"report", "report.txt"},   {"a.b.htm", "a.b.txt"},
        {"dir.x/report", "dir.x/report.txt"}, {".hidden", ".hidden.txt"}, {"/tmp/a.", "/tmp/a.txt"},
    };
    // Only the extension of the last path component is replaced, and a dot in a folder name is
    // ignored. A name whose only dot comes first counts as having no extension and gets .txt
    // appended. A trailing dot is an empty extension and is replaced, so /tmp/a. becomes
    // /tmp/a.txt.
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExtension(QString::fromUtf8(c.name), QStringLiteral(".txt")),
                  QString::fromUtf8(c.changed))
            << c.name;
}

TEST(OpenExportedFile, OffersAndMapsFailures) {
    // The question built from the success text, which is the first box in every case.
    const QString question = OpenExportedFileQuestion(ExportSuccessText());
    const struct {
        int answer;
        int openerResult;
        QStringList shown;
        QStringList opened;
    } cases[] = {
        {mrNo, 0, {question}, {}},
        {mrYes, 0, {question}, {"/tmp/report.htm"}},
        {mrYes, 5, {question, "Нет доступа к указанному файлу."}, {"/tmp/report.htm"}},
        {mrYes,
         31,
         {question, "Нет приложения, ассоциированного с данным типом файлов."},
         {"/tmp/report.htm"}},
    };
    // Four cases: declined; accepted with success; and accepted with opener results 5 and 31, each
    // followed by its error message.
    for (const auto& c : cases) {
        // The box, the host scope and the opener are made per case, so each case starts with no
        // shown boxes and no opened files.
        TScriptedMessageBox box;
        const TMessageBoxHostScope scope(box);
        TOpenerScope opener(c.openerResult);
        box.Answers = {c.answer};
        OfferOpenExportedFile(ExportSuccessText(), QStringLiteral("/tmp/report.htm"));
        EXPECT_EQ(box.Texts(), c.shown) << c.openerResult;
        // The question offers Yes and No, with No as the default.
        EXPECT_EQ(box.Shown[0].Flags, mbIconInformation | mbYesNo | mbDefButton2);
        if (box.Shown.size() > 1) {
            // An opener failure is reported as an error with only an OK button.
            EXPECT_EQ(box.Shown[1].Flags, mbIconError | mbOK);
        }
        // The opener is called with the file name as given, also when it then fails.
        EXPECT_EQ(opener.Opened, c.opened);
    }

    TScriptedMessageBox box;
    const TMessageBoxHostScope scope(box);
    // With an empty file name nothing is offered, not even the question.
    OfferOpenExportedFile(ExportSuccessText(), QString());
    EXPECT_TRUE(box.Shown.empty());
}

TEST(OpenExportedFile, DesktopOpenerRefusesWithoutLaunching) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.htm"));
    // A path in a folder that does not exist gives 3; an existing folder without the file gives 2.
    EXPECT_EQ(OpenWithAssociatedProgram(dir.filePath(QStringLiteral("нет/report.htm"))), 3);
    EXPECT_EQ(OpenWithAssociatedProgram(file), 2);

    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    if (geteuid() != 0) { // root reads everything
        // Write permission alone takes reading away, which gives 5 for a user other than root.
        created.setPermissions(QFileDevice::WriteOwner);
        EXPECT_EQ(OpenWithAssociatedProgram(file), 5);
        // Reading is given back so that the last check is about the missing program, not the
        // permission.
        created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // No xdg-open to be found: no program for the file.
    const QByteArray path = qgetenv("PATH");
    // PATH is made the temporary folder alone, a search path with no programs in it. The old value
    // is put back because the environment is shared by the whole process.
    qputenv("PATH", dir.path().toLocal8Bit());
    EXPECT_EQ(OpenWithAssociatedProgram(file), 31);
    qputenv("PATH", path);
}
