// Table prints go to PDF files in a temporary folder and are read back with poppler's tools: the
// text of each page (pdftotext), word positions (pdftotext -bbox), the paper (pdfinfo), the fonts
// (pdffonts).

#include "clock.h"
#include "pagesetupdialog.h"
#include "pdftesting.h"
#include "phisicaltable.h"
#include "prevform.h"
#include "printersetup.h"
#include "table.h"
#include "tableprint.h"
#include "uitesting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Time the fixed clock reports for the whole test, so the footer stamp that each test expects
// never changes.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));
// Turns millimetre margins into PDF points at 72 points per inch and 25.4 mm per inch, so 30 mm
// comes to about 85.0 points.
constexpr double kPointsPerMm = 72 / 25.4;
// One pixel of the table form, in PDF points.
constexpr double kPx = 72.0 / 96;

} // namespace

// Each test gets its own temporary folder, fixed clock, source table and view. Fill or FillWide
// populate the view, then each Print call writes a freshly numbered PDF, so several prints in one
// test never overwrite each other.
class TablePrintTest : public testing::Test {
protected:
    // Skips rather than fails when poppler's tools are absent, because every check reads the PDF
    // back through them; an unusable temporary folder stops the test before any print.
    void SetUp() override {
        if (!HasPoppler())
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are needed to read the prints back";
        ASSERT_TRUE(fDir.isValid());
    }

    // Columns captioned as given; each row gives one text per column.
    void Fill(const QStringList& captions, const std::vector<QStringList>& rows) {
        for (const QString& caption : captions)
            fTable.AddColumn(std::make_unique<TColumn>())->Name = caption;
        // Each QStringList becomes a QVariantList of strings, one value per column in caption
        // order; calling Fill twice appends to the same fTable.
        for (const QStringList& row : rows)
            fTable.AddRow(QVariantList(row.cbegin(), row.cend()));
        fView.SetData(&fTable);
    }

    // A table wider than any page: captions "Колонка 00" … and cells "значение-RR-CC".
    void FillWide(int columns, int rows) {
        QStringList captions;
        for (int c = 0; c < columns; ++c)
            captions << QString("Колонка %1").arg(c, 2, 10, QChar('0'));
        std::vector<QStringList> texts;
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << QString("значение-%1-%2").arg(r).arg(c);
            texts.push_back(row);
        }
        Fill(captions, texts);
    }

    // Renders the view into a high-resolution PDF printer and returns the file path; the page
    // count that PrintTable returns is handed back through pages when a pointer is given.
    QString Print(const TTablePrintJob& job, int* pages = nullptr) {
        // The counter is pre-incremented, so the first file is print1.pdf.
        const QString file = fDir.filePath(QString("print%1.pdf").arg(++fPrints));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        const int printed = PrintTable(fView, printer, job);
        if (pages)
            *pages = printed;
        return file;
    }

    QTemporaryDir fDir;
    // Lives as long as the fixture, so every print in the test stamps kNow in its footer.
    TFixedClockScope fClock{kNow};
    TPhisicalTable fTable;
    TTable fView;
    int fPrints = 0;
};

TEST_F(TablePrintTest, NarrowTablePrintsOnePageWithTitlesCommentAndFooterDate) {
    Fill({"Фамилия", "Часы"}, {{"Иванов", "8:00"}, {"Петрова", "7:30"}});
    TTablePrintJob job;
    job.Title = "Отчет о рабочем времени для подразделений: Цех 1";
    job.SecondTitle = "за март 2024";
    job.Comment = "Проверено бухгалтерией";

    int printed = 0;
    const QStringList pages = PdfPages(Print(job, &printed));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(printed, 1);
    // Every label, title, comment, footer stamp and sample cell must appear on the single page.
    for (const char* text :
         {"Страница 1 - 1", "Отчет о рабочем времени для подразделений: Цех 1", "за март 2024",
          "Проверено бухгалтерией", "05.03.2024 14:07:09", "Фамилия", "Иванов", "7:30"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text;
    // Page label, titles, column header, rows, footer: in that order down the page.
    const auto at = [&](const char* text) { return pages[0].indexOf(QString::fromUtf8(text)); };
    // indexOf gives -1 for missing text, so these order checks only mean something once the
    // contains checks above have passed.
    EXPECT_LT(at("Страница 1 - 1"), at("Отчет о рабочем"));
    EXPECT_LT(at("за март 2024"), at("Фамилия"));
    EXPECT_LT(at("Фамилия"), at("Иванов"));
    EXPECT_LT(at("Иванов"), at("Петрова"));
    EXPECT_LT(at("Петрова"), at("05.03.2024 14:07:09"));
}

// A table with no rows still prints one page, with the column header and the footer, and
// PrintTable counts it as one page.
TEST_F(TablePrintTest, EmptyTablePrintsOneHeaderPage) {
    Fill({"Фамилия", "Часы"}, {});
    int printed = 0;
    const QStringList pages = PdfPages(Print({}, &printed));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(pages[0].contains("Страница 1 - 1"));
    EXPECT_TRUE(pages[0].contains("Фамилия"));
    EXPECT_TRUE(pages[0].contains("05.03.2024 14:07:09"));
}

// Every column lands on exactly one column page; the fixed first column also heads every later one.
TEST_F(TablePrintTest, WideTableSplitsIntoColumnPagesWithoutLosingColumns) {
    // Twenty-four wide captions overrun the paper width; 3 rows keep each column page short.
    FillWide(24, 3);
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed first column" : "no fixed column");
        TTablePrintJob job;
        job.FixedFirstColumn = fixed;
        int printed = 0;
        const QStringList pages = PdfPages(Print(job, &printed));
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(printed, pages.size());
        // Labels read "Страница R - C": the first number counts row pages and the second column
        // pages, and here everything lies in the first row band.
        for (int page = 0; page < pages.size(); ++page)
            EXPECT_TRUE(pages[page].contains(QString("Страница 1 - %1").arg(page + 1)))
                << "page " << page + 1;

        // A form feed between pages keeps text from joining across a page boundary.
        const QString all = pages.join('\f');
        // Column 0 is left out here because with a fixed first column it repeats on every page; it
        // is checked in the loop below.
        for (int c = 1; c < 24; ++c) {
            const QString caption = QString("Колонка %1").arg(c, 2, 10, QChar('0'));
            EXPECT_EQ(all.count(caption), 1) << caption.toStdString();
            // The trailing space or newline stops "значение-2-1" from also matching
            // "значение-2-10" through "значение-2-19".
            EXPECT_EQ(
                all.count(QString("значение-2-%1 ").arg(c)) + all.count(QString("значение-2-%1\n").arg(c)), 1)
                << caption.toStdString();
        }
        for (const QString& page : pages) {
            // Column 0 and its cells must show on every page when fixed, and otherwise only on the
            // first page.
            EXPECT_EQ(page.contains("Колонка 00"), fixed || page == pages.first());
            EXPECT_EQ(page.contains("значение-1-0 "), fixed || page == pages.first());
        }
    }
}

TEST_F(TablePrintTest, RowsFollowTheViewOrderDownThePages) {
    std::vector<QStringList> rows;
    // Three-digit padding keeps the regex match exact, and 150 rows need at least three pages.
    for (int r = 0; r < 150; ++r)
        rows.push_back({QString("Сотрудник%1").arg(r, 3, 10, QChar('0')), QString::number(r % 7)});
    Fill({"Фамилия", "Дни"}, rows);
    // Judging by the expected order below, SetSort(0, false) sorts descending, so Сотрудник149
    // comes first.
    fView.SetSort(0, false);

    const QStringList pages = PdfPages(Print({}));
    ASSERT_GE(pages.size(), 3);
    // Row pages advance the first number of the label while the column count stays at 1.
    EXPECT_TRUE(pages[1].contains("Страница 2 - 1"));
    EXPECT_TRUE(pages.last().contains(QString("Страница %1 - 1").arg(pages.size())));

    // Every person once, the last one first, and no one lost or repeated at a page break.
    QStringList order;
    static const QRegularExpression person("Сотрудник\\d{3}");
    for (const QString& page : pages)
        for (const QRegularExpressionMatch& match : person.globalMatch(page))
            order << match.captured();
    // Exactly 150 matches means no row is dropped or repeated at a page break; the loop then
    // checks their order.
    ASSERT_EQ(order.size(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(order[i], QString("Сотрудник%1").arg(149 - i, 3, 10, QChar('0')));
}

// The margins put the form on the paper, and a column is as wide as its widest text plus 14 pixels
// and the 10 pixels to the next column.
TEST_F(TablePrintTest, MarginsAndColumnWidthsPlaceTheForm) {
    Fill({"Фамилия", "Часы"}, {{"Ли", "8:00"}, {"Константинопольский", "7:30"}});
    TTablePrintJob job;
    // By the checks below the values are left, right, top and bottom in millimetres; the right
    // margin of 15 is not checked.
    job.PageSetup.Margins = {30, 15, 25, 35};

    // Words of the first page only, with boxes in points measured down from the top-left corner.
    const TPageWords words = PdfWords(Print(job)).at(0);
    const TWord* caption = FindWord(words, "Фамилия");
    const TWord* widest = FindWord(words, "Константинопольский");
    const TWord* second = FindWord(words, "Часы");
    const TWord* label = FindWord(words, "Страница");
    const TWord* date = FindWord(words, "05.03.2024");
    ASSERT_TRUE(caption && widest && second && label && date);
    // The caption starts 5 form pixels inside the left margin: 30 mm is about 85.0 pt, plus 3.75
    // pt.
    EXPECT_NEAR(caption->Box.left(), 30 * kPointsPerMm + 5 * kPx, 1.0);
    // The gap from the end of the widest cell to the next column's text is 24 px, which is 18 pt.
    EXPECT_NEAR(second->Box.left() - widest->Box.right(), (14 + 10) * kPx, 1.0);
    // The footer date sits right on the left margin, with no cell inset.
    EXPECT_NEAR(date->Box.left(), 30 * kPointsPerMm, 1.0);
    // The page label's top falls within 6 pt below the top margin; 25 mm is about 70.9 pt.
    EXPECT_GE(label->Box.top(), 25 * kPointsPerMm - 1);
    EXPECT_LT(label->Box.top(), 25 * kPointsPerMm + 6);
    // 842 pt is the A4 height; the date must end within 6 pt above the 35 mm bottom margin, near
    // 842 − 99.2 = 742.8 pt.
    EXPECT_LE(date->Box.bottom(), 842 - 35 * kPointsPerMm + 1);
    EXPECT_GT(date->Box.bottom(), 842 - 35 * kPointsPerMm - 6);
}

TEST_F(TablePrintTest, OrientationComesFromThePageSettingsOrThePrinterRecord) {
    Fill({"Фамилия"}, {{"Иванов"}});
    // A4 in points, upright and turned.
    const QSizeF portrait(595.3, 841.9), landscape(841.9, 595.3);
    // A printer record with only its orientation set.
    const auto orientation = [](QPageLayout::Orientation value) {
        TPrinterInfo printer;
        printer.Orientation = value;
        return printer;
    };
    // The page settings give the orientation unless a printer record is attached; in that case the
    // record's orientation wins, as the third case shows.
    const struct {
        const char* Case;
        QPageLayout::Orientation Settings;
        std::optional<TPrinterInfo> Printer;
        QSizeF Paper;
    } cases[] = {
        {"portrait settings", QPageLayout::Portrait, std::nullopt, portrait},
        {"landscape settings", QPageLayout::Landscape, std::nullopt, landscape},
        {"a report's Печать... takes the printer record's", QPageLayout::Portrait,
         orientation(QPageLayout::Landscape), landscape},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Case);
        TTablePrintJob job;
        job.PageSetup.Orientation = test.Settings;
        job.Printer = test.Printer;
        const QSizeF paper = PdfPageSize(Print(job));
        EXPECT_NEAR(paper.width(), test.Paper.width(), 1.0);
        EXPECT_NEAR(paper.height(), test.Paper.height(), 1.0);
    }
}

TEST_F(TablePrintTest, LandscapeChosenInThePageSetupDialogPrintsLandscape) {
    Fill({"Фамилия"}, {{"Иванов"}});
    TPageSetupData settings;
    TPrinterInfo printer;
    // The lambda ticks Landscape and presses Ok in the dialog it is handed.
    TModalAnswer answer([](QDialog& dialog) {
        FindNamed<QRadioButton>(dialog, "Landscape")->click();
        FindNamed<QPushButton>(dialog, "Ok")->click();
    });
    // EditPageSetup must report acceptance and leave the landscape choice in settings, and the
    // print then takes it from there.
    ASSERT_TRUE(EditPageSetup(settings, printer));

    TTablePrintJob job;
    job.PageSetup = settings;
    const QSizeF paper = PdfPageSize(Print(job));
    EXPECT_GT(paper.width(), paper.height());
}

TEST_F(TablePrintTest, PrintsInThePageSettingsFont) {
    // SetUp's skip message names only pdftotext and pdfinfo, so pdffonts is looked for separately
    // here.
    if (QStandardPaths::findExecutable("pdffonts").isEmpty())
        GTEST_SKIP() << "pdffonts (poppler-utils) is needed";
    Fill({"Фамилия"}, {{"Иванов"}});
    TTablePrintJob job;
    QFont serif("DejaVu Serif");
    serif.setPointSize(11);
    job.PageSetup.SetFont(serif);
    const QString fonts = RunTool("pdffonts", {Print(job)});
    // pdffonts lists base font names, so the regular serif face is matched with a trailing space
    // or newline to tell it apart from the bold one. The bold face of the same family must also be
    // embedded, and no sans face may appear.
    EXPECT_TRUE(fonts.contains("DejaVuSerif ") || fonts.contains("DejaVuSerif\n")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("DejaVuSerif-Bold")) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains("DejaVuSans")) << fonts.toStdString();
}

// A column wider than the whole page, or a title longer than the page, must not stop the print or
// lose the rest of the table.
TEST_F(TablePrintTest, OversizedColumnAndTitleStillPrintTheWholeTable) {
    // Eighty repeats of a word and a space make one cell wider than the page.
    const QString longText = QString("широкий ").repeated(80);
    std::vector<QStringList> rows;
    for (int r = 0; r < 60; ++r)
        rows.push_back({QString("Сотрудник%1").arg(r, 2, 10, QChar('0')), longText, "после"});
    Fill({"Фамилия", "Описание", "Итог"}, rows);
    TTablePrintJob job;
    // Three hundred repeats make a title far longer than a page.
    job.Title = QString("Очень длинный заголовок отчета ").repeated(300);

    const QStringList pages = PdfPages(Print(job));
    const QString all = pages.join('\f');
    EXPECT_TRUE(all.contains("Итог"));
    // Counting "после" in the last column shows that every row reached the paper past the
    // oversized column.
    EXPECT_EQ(all.count("после"), 60);
    static const QRegularExpression person("Сотрудник\\d{2}");
    EXPECT_EQ(static_cast<int>(all.count(person)), 60);
    // At least the start of the title must be on every page.
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains("Очень длинный заголовок"));
}

TEST_F(TablePrintTest, PreviewShowsTheSamePagesAndPagesThrough) {
    // Twenty-four columns and 80 rows give several row and column pages; the real print's page
    // count is what the preview has to match.
    FillWide(24, 80);
    TTablePrintJob job;
    job.Title = "Просмотр таблицы";
    int pages = 0;
    Print(job, &pages);
    ASSERT_GE(pages, 4);

    QWidget owner;
    owner.show();
    // QPointer turns null once the form is deleted, which the last check relies on.
    const QPointer<TPrevForm> form = PreviewTable(fView, job, &owner);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Просмотр");
    EXPECT_EQ(form->PageCount(), pages);
    EXPECT_EQ(form->CurrentPage(), 1);
    EXPECT_EQ(FindNamed<QSpinBox>(*form, "Zoom")->value(), 100);
    EXPECT_FALSE(FindNamed<QToolButton>(*form, "PreviousPage")->isEnabled());

    FindNamed<QToolButton>(*form, "NextPage")->click();
    EXPECT_EQ(form->CurrentPage(), 2);
    EXPECT_EQ(FindNamed<QLabel>(*form, "PageNumber")->text(), "2");
    FindNamed<QToolButton>(*form, "LastPage")->click();
    EXPECT_EQ(form->CurrentPage(), pages);
    EXPECT_FALSE(FindNamed<QToolButton>(*form, "NextPage")->isEnabled());
    FindNamed<QToolButton>(*form, "FirstPage")->click();
    EXPECT_EQ(FindNamed<QLabel>(*form, "PageNumber")->text(), "1");

    // The spin box sets the zoom directly. FitPage then switches to fit-in-view, where the shown
    // percent follows the widget's own factor and so no longer reads 50.
    FindNamed<QSpinBox>(*form, "Zoom")->setValue(50);
    EXPECT_NEAR(form->Preview()->zoomFactor(), 0.5, 1e-9);
    FindNamed<QPushButton>(*form, "FitPage")->click();
    EXPECT_EQ(form->Preview()->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(form->ZoomPercent(), qRound(form->Preview()->zoomFactor() * 100));
    EXPECT_NE(form->ZoomPercent(), 50);

    // "Печатать" goes through the printer dialog, here left on printing to a file.
    const QString printed = fDir.filePath("printed.pdf");
    // Set before Print is pressed, so accepting the print dialog writes to this file and not to a
    // printer.
    form->Printer().setOutputFormat(QPrinter::PdfFormat);
    form->Printer().setOutputFileName(printed);
    TModalAnswer print([](QDialog& dialog) {
        DialogAs<QPrintDialog>(dialog);
        dialog.accept();
    });
    FindNamed<QPushButton>(*form, "Print")->click();
    ASSERT_TRUE(print.Answered());
    EXPECT_EQ(PdfPages(printed).size(), form->PageCount());

    FindNamed<QPushButton>(*form, "Close")->click();
    // Runs any deleteLater queued by Close, so the QPointer can be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

// A rejected print dialog returns false and leaves settings as they were. An accepted one keeps
// info as given and copies its orientation and its LeftS to BottomS margins into settings.
TEST(PrinterSetupTest, OkKeepsTheChoiceAndGivesThePageSettingsItsLayout) {
    TPrinterInfo info;
    info.Orientation = QPageLayout::Landscape;
    info.Copies = 2;
    info.Title = "Табель";
    info.LeftS = 11;
    info.RightS = 12;
    info.TopS = 13;
    info.BottomS = 14;
    TPageSetupData settings;
    // These differ from the record's 11 to 14, so the checks can tell whether the margins were
    // copied.
    settings.Margins = {1.4f, 1.4f, 1.4f, 1.4f};

    TModalAnswer cancel([](QDialog& dialog) {
        DialogAs<QPrintDialog>(dialog);
        dialog.reject();
    });
    EXPECT_FALSE(SetupPrinter(info, settings));
    EXPECT_EQ(settings.Orientation, QPageLayout::Portrait);
    EXPECT_FLOAT_EQ(settings.Margins.pmLeftMargin, 1.4f);

    // Accepts whatever dialog comes first, without checking its type.
    TModalAnswer ok([](QDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(SetupPrinter(info, settings));
    EXPECT_EQ(info.Orientation, QPageLayout::Landscape);
    EXPECT_EQ(info.Title, "Табель");
    EXPECT_EQ(settings.Orientation, QPageLayout::Landscape);
    EXPECT_FLOAT_EQ(settings.Margins.pmLeftMargin, 11);
    EXPECT_FLOAT_EQ(settings.Margins.pmRightMargin, 12);
    EXPECT_FLOAT_EQ(settings.Margins.pmTopMargin, 13);
    EXPECT_FLOAT_EQ(settings.Margins.pmBottomMargin, 14);
}
