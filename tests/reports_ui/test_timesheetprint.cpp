// The printed timesheet form goes to PDF files in a temporary folder and is read back with
// poppler's tools: the text of each page (pdftotext -layout), the words with their boxes
// (pdftotext -bbox), the paper (pdfinfo). The first pages are also rendered to PNG (pdftoppm); set
// ZENTROP_TEST_ARTEFACTS to a folder to keep them for a look.
#include "pdftesting.h"
#include "timesheetform.h"
#include "timesheetperiod.h"
#include "timesheetprint.h"
#include "uitesting.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
// A4 landscape in points.
constexpr double kPaperWidth = 297 * kPointsPerMm, kPaperHeight = 210 * kPointsPerMm;
const QDate kToday(2024, 7, 5);

// The text of each page, runs of blanks made one, so that captions read as phrases.
QStringList PdfPageTexts(const QString& pdf) {
    QStringList pages = PdfPages(pdf);
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

bool HasWord(const TPageWords& words, const QString& text) {
    return std::any_of(words.cbegin(), words.cend(),
                       [&text](const TWord& word) { return word.Text == text; });
}

// The highest word with this text below the caption "Отметка о явках и неявках": the header's day
// numbers stand above every other "1" or "15" of the table.
const TWord* HeaderWord(const TPageWords& words, const QString& text) {
    const TWord* caption = FindWord(words, "Отметка");
    if (!caption)
        return nullptr;
    const TWord* topmost = nullptr;
    for (const TWord& word : words)
        if (word.Text == text && word.Box.top() > caption->Box.bottom() &&
            (!topmost || word.Box.top() < topmost->Box.top()))
            topmost = &word;
    EXPECT_NE(topmost, nullptr) << "no word \"" << text.toStdString() << "\" on the page";
    return topmost;
}

const TWord& LowestWord(const TPageWords& words) {
    return *std::max_element(words.cbegin(), words.cend(),
                             [](const TWord& a, const TWord& b) { return a.Box.bottom() < b.Box.bottom(); });
}

QString DayTime(int day) {
    return QString("08:%1").arg(day, 2, 10, QChar('0'));
}

// The form of the period, dated kToday, without people.
TTimesheetForm FormOf(QDate firstDay, int dayCount) {
    return TimesheetFormHeader(TTimesheetPeriod(firstDay, dayCount), kToday);
}

// Person n: every text of the block is the person's own. Each day from firstDay to lastDay has the
// mark "1" and the time "08:DD" (DD the day of the month); the totals are 1nn:11 and 2 days for
// the first half, 1nn:22 and 3 days for the second, 2nn:33 and 5 days for the period.
TTimesheetFormPerson PersonOf(int n, int firstDay, int lastDay) {
    TTimesheetFormPerson person;
    person.FIO = QString("Иванов-%1 И.П.").arg(n);
    person.TabNum = QString::number(7000 + n);
    person.Marks1.back() = person.Times1.back() = "X";
    for (int day = firstDay; day <= lastDay; ++day) {
        const auto at = static_cast<std::size_t>(day <= 15 ? day - 1 : day - 16);
        (day <= 15 ? person.Marks1 : person.Marks2)[at] = "1";
        (day <= 15 ? person.Times1 : person.Times2)[at] = DayTime(day);
    }
    person.HalfDays1 = "2";
    person.HalfTime1 = QString("%1:11").arg(100 + n);
    person.HalfDays2 = "3";
    person.HalfTime2 = QString("%1:22").arg(100 + n);
    person.MonthDays = "5";
    person.MonthTime = QString("%1:33").arg(200 + n);
    return person;
}

} // namespace

class TimesheetPrintTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HasPoppler(true))
            GTEST_SKIP()
                << "pdftotext, pdfinfo and pdftoppm (poppler-utils) are needed to read the prints back";
        ASSERT_TRUE(fDir.isValid());
        const QString artefacts = qEnvironmentVariable("ZENTROP_TEST_ARTEFACTS");
        fFolder = artefacts.isEmpty() ? fDir.path() : artefacts;
        ASSERT_TRUE(QDir().mkpath(fFolder));
    }

    QString Print(const TTimesheetForm& form, int* pages = nullptr,
                  QPageLayout::Orientation orientation = QPageLayout::Landscape) {
        const QString file =
            QDir(fFolder).filePath(QString("%1-%2.pdf")
                                       .arg(testing::UnitTest::GetInstance()->current_test_info()->name())
                                       .arg(++fPrints));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageOrientation(orientation);
        const int printed = PrintTimesheetForm(form, printer);
        if (pages)
            *pages = printed;
        return file;
    }

    // Each time "08:DD" of days first to last stands in the column of its day number in the header:
    // days 1–15 under the first row of numbers, days 16–31 under the second.
    static void ExpectDaysUnderTheirNumbers(const TPageWords& words, int first, int last) {
        for (int day = first; day <= last; ++day) {
            const TWord* number = HeaderWord(words, QString::number(day));
            const TWord* time = FindWord(words, DayTime(day));
            ASSERT_TRUE(number && time) << day;
            EXPECT_NEAR(time->Box.center().x(), number->Box.center().x(), 1.0) << "day " << day;
            EXPECT_GT(time->Box.top(), number->Box.bottom()) << "day " << day;
        }
    }

    QTemporaryDir fDir;
    // The PDF files and pictures go here: the temporary folder, or ZENTROP_TEST_ARTEFACTS to keep them.
    QString fFolder;
    int fPrints = 0;
};

TEST_F(TimesheetPrintTest, PrinterIsSetUpForLandscapeA4WithTheFormsMargins) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    SetUpTimesheetPrinter(printer);
    const QPageLayout layout = printer.pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(5, 10, 5, 10));
}

// A whole month with one person on one page: every caption of the form, the form's own texts, and
// the person's block in place. The printer was left in portrait; the form still prints landscape.
TEST_F(TimesheetPrintTest, WholeMonthPrintsTheFormOnOneLandscapePage) {
    TTimesheetForm form = FormOf(QDate(2024, 6, 1), 30);
    form.People.push_back(PersonOf(1, 1, 30));
    int pages = 0;
    const QString pdf = Print(form, &pages, QPageLayout::Portrait);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QSizeF size = PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), kPaperWidth, 1);
    EXPECT_NEAR(size.height(), kPaperHeight, 1);

    const QStringList texts = PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 1);
    for (const char* caption : {"Организация",
                                "Структурное подразделение",
                                "Табель № __________",
                                "учета использования рабочего времени",
                                "за Июнь 2024 г.",
                                "Коды",
                                "Форма по ОКУД",
                                "03010008",
                                "по ОКПО",
                                "Дата составления",
                                "05 07 2024",
                                "Фамилия И.О.",
                                "Табельный",
                                "номер",
                                "Отметка о явках и неявках",
                                "на работу по числам месяца",
                                "Отработано",
                                "первую",
                                "половину",
                                "месяца",
                                "Месяц",
                                "дни",
                                "часы",
                                "Данные для начисления заработной платы",
                                "по видам и направлениям затрат",
                                "Код вида оплаты",
                                "корреспондирующий",
                                "счет, заказ",
                                "код вида",
                                "оплаты",
                                "корресп.",
                                "счет,заказ",
                                "дни,",
                                "Неявки по причинам",
                                "Код",
                                "Дни",
                                "Часы",
                                "Иванов-1 И.П.",
                                "7001",
                                "101:11",
                                "101:22",
                                "201:33",
                                "Табельщик (мастер)",
                                "Руководитель подразделения",
                                "должность",
                                "подпись",
                                "расшифровка подписи",
                                "\"_____\"_____________ 20 г."})
        EXPECT_TRUE(texts[0].contains(QString::fromUtf8(caption))) << caption;

    const std::vector<TPageWords> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    const TPageWords& page = words[0];
    ExpectDaysUnderTheirNumbers(page, 1, 30);
    // The halves' totals in lines 1 to 4 beside the days, the period's time to their right.
    const TWord* x = HeaderWord(page, "X");
    const TWord* half1 = FindWord(page, "101:11");
    const TWord* half2 = FindWord(page, "101:22");
    const TWord* month = FindWord(page, "201:33");
    ASSERT_TRUE(x && half1 && half2 && month);
    EXPECT_GT(half1->Box.left(), x->Box.right());
    EXPECT_NEAR(half1->Box.center().x(), half2->Box.center().x(), 1.0);
    EXPECT_LT(half1->Box.bottom(), half2->Box.top());
    EXPECT_GT(month->Box.left(), half1->Box.right());
    EXPECT_EQ(LowestWord(page).Text, "1");
}

// 10–14 June: the interval's captions, and the days under the numbers 10 to 14 with nothing under
// the days before and after them.
TEST_F(TimesheetPrintTest, IntervalPlacesItsDaysUnderTheirCalendarNumbers) {
    TTimesheetForm form = FormOf(QDate(2024, 6, 10), 5);
    form.People.push_back(PersonOf(1, 10, 14));
    const QString pdf = Print(form);

    const QStringList texts = PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 1);
    for (const char* caption : {"за 10 - 14 Июня 2024 г.", "интервала", "Интервал"})
        EXPECT_TRUE(texts[0].contains(QString::fromUtf8(caption))) << caption;
    EXPECT_FALSE(texts[0].contains("Месяц"));

    const TPageWords page = PdfWords(pdf).at(0);
    ExpectDaysUnderTheirNumbers(page, 10, 14);
    const auto times = std::count_if(page.cbegin(), page.cend(),
                                     [](const TWord& word) { return word.Text.startsWith("08:"); });
    EXPECT_EQ(times, 5);
}

// Every number of people from none to three pages and a bit: each block whole on one page, in
// order; the title on the first page only, the column header and the page number on every page,
// the signatures once, after the last block and above the page number.
TEST_F(TimesheetPrintTest, BlocksAreNeverSplitAndTheSignaturesEndTheForm) {
    bool summaryBesideBlocks = false, summaryOnItsOwnPage = false;
    for (int people = 0; people <= 30; ++people) {
        SCOPED_TRACE(testing::Message() << people << " people");
        TTimesheetForm form = FormOf(QDate(2024, 6, 1), 30);
        for (int n = 1; n <= people; ++n)
            form.People.push_back(PersonOf(n, 1, 30));
        int pages = 0;
        const QString pdf = Print(form, &pages);
        const std::vector<TPageWords> words = PdfWords(pdf);
        ASSERT_EQ(static_cast<int>(words.size()), pages);
        ASSERT_EQ(PdfPageCount(pdf), pages);

        std::size_t previousPage = 0;
        for (int n = 1; n <= people; ++n) {
            std::vector<std::size_t> found;
            for (std::size_t p = 0; p < words.size(); ++p)
                if (HasWord(words[p], QString::number(7000 + n)))
                    found.push_back(p);
            ASSERT_EQ(found.size(), 1u) << "person " << n;
            const TPageWords& page = words[found[0]];
            for (const QString& text : {QString("Иванов-%1").arg(n), QString("%1:11").arg(100 + n),
                                        QString("%1:22").arg(100 + n), QString("%1:33").arg(200 + n)})
                EXPECT_TRUE(HasWord(page, text)) << "person " << n << ": " << text.toStdString();
            EXPECT_GE(found[0], previousPage) << "person " << n;
            previousPage = found[0];
        }

        for (std::size_t p = 0; p < words.size(); ++p) {
            const TPageWords& page = words[p];
            const bool last = p + 1 == words.size();
            EXPECT_EQ(HasWord(page, "03010008"), p == 0) << "page " << p + 1;
            EXPECT_EQ(HasWord(page, "Организация"), p == 0) << "page " << p + 1;
            EXPECT_TRUE(HasWord(page, "Фамилия")) << "page " << p + 1;
            EXPECT_TRUE(HasWord(page, "Неявки")) << "page " << p + 1;
            EXPECT_EQ(HasWord(page, "Табельщик"), last) << "page " << p + 1;
            EXPECT_EQ(LowestWord(page).Text, QString::number(p + 1));

            // The lowest text of a block is its last line; nothing may reach the page number.
            double blocksBottom = 0;
            for (const TWord& word : page)
                if (word.Text.endsWith(":22"))
                    blocksBottom = std::max(blocksBottom, word.Box.bottom());
            const double footerTop = LowestWord(page).Box.top();
            EXPECT_LT(blocksBottom, footerTop) << "page " << p + 1;
            if (!last)
                continue;
            const TWord* summaryTop = FindWord(page, "Табельщик");
            const TWord* dateLine = FindWord(page, "г.");
            ASSERT_TRUE(summaryTop && dateLine);
            EXPECT_GT(summaryTop->Box.top(), blocksBottom);
            EXPECT_LT(dateLine->Box.bottom(), footerTop);
            if (blocksBottom > 0)
                summaryBesideBlocks = true;
            else if (words.size() > 1)
                summaryOnItsOwnPage = true;
        }
    }
    EXPECT_TRUE(summaryBesideBlocks);
    EXPECT_TRUE(summaryOnItsOwnPage);
}

// Texts wider than their cells are narrowed to fit, never cut: a long name wraps inside its cell,
// a ten-letter deviation code and a long personnel number stay whole within their columns.
TEST_F(TimesheetPrintTest, LongTextsStayWholeInsideTheirCells) {
    TTimesheetForm form = FormOf(QDate(2024, 6, 1), 30);
    TTimesheetFormPerson person = PersonOf(1, 1, 30);
    const QString name =
        "Константинопольская-Преображенская Александра-Виктория Эммануиловна-Станиславовна фон "
        "Бернштейн-Кочубей";
    person.FIO = name;
    person.TabNum = "12345678901234567890";
    person.Marks1[2] = "ОТПУСКБЕЗС";
    form.People.push_back(person);
    form.People.push_back(PersonOf(2, 1, 30));
    const TPageWords page = PdfWords(Print(form)).at(0);

    const TWord* tabNum = FindWord(page, person.TabNum);
    const TWord* firstLine = FindWord(page, DayTime(1));
    const TWord* header = HeaderWord(page, "16");
    const TWord* nextPerson = FindWord(page, "Иванов-2");
    ASSERT_TRUE(tabNum && firstLine && header && nextPerson);
    // The name's lines (broken at blanks and hyphens), read left to right and top to bottom, all in
    // the name's cell: between the header and the next person, left of the personnel number.
    std::vector<const TWord*> nameWords;
    for (const TWord& word : page)
        if (word.Box.right() < tabNum->Box.left() && word.Box.top() > header->Box.bottom() &&
            word.Box.bottom() < nextPerson->Box.top())
            nameWords.push_back(&word);
    std::sort(nameWords.begin(), nameWords.end(), [](const TWord* a, const TWord* b) {
        return std::pair(qRound(a->Box.top()), a->Box.left()) <
               std::pair(qRound(b->Box.top()), b->Box.left());
    });
    QString read;
    for (const TWord* word : nameWords)
        read += word->Text;
    EXPECT_EQ(read, QString(name).remove(' '));
    EXPECT_LT(tabNum->Box.right(), firstLine->Box.left());

    const TWord* code = FindWord(page, "ОТПУСКБЕЗС");
    const TWord* day3 = HeaderWord(page, "3");
    const TWord* day4 = HeaderWord(page, "4");
    ASSERT_TRUE(code && day3 && day4);
    const double dayWidth = day4->Box.center().x() - day3->Box.center().x();
    EXPECT_NEAR(code->Box.center().x(), day3->Box.center().x(), 1.0);
    EXPECT_LT(code->Box.width(), dayWidth);
}

// The first two pages of a month for twelve people as pictures: landscape, with ink on them.
TEST_F(TimesheetPrintTest, FirstPagesRenderToPictures) {
    TTimesheetForm form = FormOf(QDate(2024, 6, 1), 30);
    for (int n = 1; n <= 12; ++n)
        form.People.push_back(PersonOf(n, 1, 30));
    const QString pdf = Print(form);
    const QString prefix = QDir(fFolder).filePath("timesheet");
    RunTool("pdftoppm", {"-r", "100", "-png", "-f", "1", "-l", "2", pdf, prefix});
    for (const char* page : {"-1.png", "-2.png"}) {
        const QImage image(prefix + page);
        ASSERT_FALSE(image.isNull()) << page;
        EXPECT_GT(image.width(), image.height()) << page;
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        int dark = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                dark += qGray(grey.pixel(x, y)) < 128;
        EXPECT_GT(dark, grey.width() * grey.height() / 100) << page;
    }
}
