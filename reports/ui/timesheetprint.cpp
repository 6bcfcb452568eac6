#include "timesheetprint.h"

#include "formcanvas.h"
#include "formfont.h"
#include "timesheetform.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The form is laid out in millimetres from the top left corner inside the margins, as the paper
// form is measured; TFormCanvas turns millimetres into the printer's device units.

namespace {

// A4 landscape and the form's margins.
constexpr double kPaperWidth = 297, kPaperHeight = 210;
constexpr double kSideMargin = 5, kTopMargin = 10, kBottomMargin = 10;
constexpr double kFormWidth = kPaperWidth - 2 * kSideMargin;
constexpr double kFormHeight = kPaperHeight - kTopMargin - kBottomMargin;

// Columns of the table, left to right. A day position holds "08:00" or a short deviation code.
constexpr double kNameWidth = 38;
constexpr double kTabNumWidth = 14;
constexpr double kDayWidth = 7.5;
constexpr double kHalfWidth = 14;
constexpr double kPeriodWidth = 13;
// The pay data: code of the kind of pay, corresponding account, days and hours; twice.
constexpr std::array<double, 6> kPayWidths = {10, 11.5, 8, 10, 11.5, 8};
// The absences: code, days, hours.
constexpr std::array<double, 3> kAbsenceWidths = {10, 9, 10};

template <std::size_t N>
constexpr std::array<double, N + 1> Edges(double left, const std::array<double, N>& widths) {
    std::array<double, N + 1> edges{left};
    for (std::size_t i = 0; i < N; ++i)
        edges[i + 1] = edges[i] + widths[i];
    return edges;
}

constexpr double kTabNumLeft = kNameWidth;
constexpr double kDaysLeft = kTabNumLeft + kTabNumWidth;
constexpr double kHalfLeft = kDaysLeft + kTimesheetLineDays * kDayWidth;
constexpr double kPeriodLeft = kHalfLeft + kHalfWidth;
constexpr double kPayLeft = kPeriodLeft + kPeriodWidth;
constexpr auto kPayEdges = Edges(kPayLeft, kPayWidths);
constexpr double kAbsenceLeft = kPayEdges.back();
constexpr auto kAbsenceEdges = Edges(kAbsenceLeft, kAbsenceWidths);
static_assert(kAbsenceEdges.back() == kFormWidth, "the columns fill the width between the margins");

// The title block of the first page, with the room under it. The code box and "Дата составления"
// stand at the right edge, the lines to write the organisation on at the left.
constexpr double kTitleHeight = 40;
constexpr double kCodeWidth = 28;
constexpr double kCodeLeft = kFormWidth - kCodeWidth;
constexpr double kCodeCaptionHeight = 4.5;
constexpr double kCodeRowHeight = 5;
constexpr double kFieldLeft = 44;
constexpr double kFieldRight = kCodeLeft - 34;
constexpr double kDateTop = 21;
constexpr std::array<double, 3> kDateWidths = {8, 8, 12};
constexpr auto kDateEdges = Edges(kCodeLeft, kDateWidths);
static_assert(kDateEdges.back() == kFormWidth, "the date boxes fill the code column");

// The column header: a caption over the two rows of day numbers (the period column has "дни" and
// "часы" in them), the pay data in three rows, the absences in two.
constexpr double kHeaderHeight = 18;
constexpr double kDayRowHeight = 3.5;
constexpr double kDayCaptionHeight = kHeaderHeight - 2 * kDayRowHeight;
constexpr double kPayCaptionHeight = 6.5;
constexpr double kPayCodeRowHeight = 5.5;

// A person's block: four lines; the pay data and absences are ruled in two rows to write in.
constexpr double kLineHeight = 4;
constexpr double kBlockHeight = 4 * kLineHeight;

// The page number at the foot of every page; the signatures after the last block.
constexpr double kFooterHeight = 5;
constexpr double kSummaryGap = 6;
constexpr double kSummaryHeight = 27;
constexpr double kSignerHeight = 10;
constexpr double kSignLeft = 48;
// Where each signature line starts and how long it is, after the signer's caption.
constexpr std::array<double, 3> kSignLineLefts = {kSignLeft, kSignLeft + 55, kSignLeft + 95};
constexpr std::array<double, 3> kSignLineWidths = {50, 35, 60};

constexpr double kThinLine = 0.2;
// The frame of the table, the boxes and the borders between people.
constexpr double kBoldLine = 0.4;

QFont FormFont(double points, bool bold = false, bool condensed = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    if (condensed)
        font.setStretch(QFont::SemiCondensed);
    return font;
}

// The fonts of the form, measured on the printer.
struct TFormFonts {
    explicit TFormFonts(const QPaintDevice* device)
        : Title(FormFont(11, true), device), Subtitle(FormFont(9, true), device), Period(FormFont(9), device),
          Label(FormFont(7.5), device), Code(FormFont(8, true), device),
          Header(FormFont(6, false, true), device), SmallHeader(FormFont(5.5, false, true), device),
          Cell(FormFont(6.5, false, true), device), Name(FormFont(7), device),
          Caption(FormFont(5.5), device) {}

    TFormFont Title, Subtitle, Period, Label, Code, Header, SmallHeader, Cell, Name, Caption;
};

// Which people a page carries and whether the signatures end it.
struct TPagePlan {
    std::size_t First = 0;
    std::size_t Count = 0;
    bool Summary = false;
};

std::size_t BlocksIn(double room) {
    return static_cast<std::size_t>(std::max(1.0, std::floor(room / kBlockHeight)));
}

// Pages in order: as many whole blocks as fit under the header, the title taking room on the first
// page; the signatures follow the last block when they fit there and take a page of their own
// otherwise.
std::vector<TPagePlan> PlanPages(std::size_t people) {
    const double bodyRoom = kFormHeight - kFooterHeight - kHeaderHeight;
    const std::size_t firstPage = BlocksIn(bodyRoom - kTitleHeight);
    const std::size_t otherPage = BlocksIn(bodyRoom);
    std::vector<TPagePlan> pages;
    std::size_t next = 0;
    do {
        const std::size_t count = std::min(pages.empty() ? firstPage : otherPage, people - next);
        pages.push_back({next, count, false});
        next += count;
    } while (next < people);
    const double used = (pages.size() == 1 ? kTitleHeight : 0) + kHeaderHeight +
                        static_cast<double>(pages.back().Count) * kBlockHeight;
    if (used + kSummaryGap + kSummaryHeight <= kFormHeight - kFooterHeight)
        pages.back().Summary = true;
    else
        pages.push_back({people, 0, true});
    return pages;
}

// Draws the pages of one form.
class TSheetPainter {
public:
    TSheetPainter(TFormCanvas& canvas, const TTimesheetForm& form, const QPaintDevice* device)
        : fCanvas(canvas), fForm(form), fFonts(device) {}

    void PaintPage(const TPagePlan& plan, int number) {
        double top = 0;
        if (number == 1) {
            PaintTitle();
            top = kTitleHeight;
        }
        PaintHeader(top);
        top += kHeaderHeight;
        const double bodyTop = top;
        for (std::size_t i = plan.First; i < plan.First + plan.Count; ++i, top += kBlockHeight)
            PaintBlock(fForm.People[i], top);
        PaintColumnRules(bodyTop, top);
        if (plan.Summary)
            PaintSummary(top + kSummaryGap);
        fCanvas.Text(fFonts.Label, fCanvas.Rect(0, kFormHeight - kFooterHeight, kFormWidth, kFooterHeight),
                     QString::number(number), Qt::AlignHCenter | Qt::AlignBottom);
    }

private:
    QRectF Box(double left, double top, double right, double bottom) const {
        return fCanvas.Rect(left, top, right - left, bottom - top);
    }

    void Frame(double left, double top, double right, double bottom) {
        const std::array<QLineF, 4> frame = {
            fCanvas.HLine(left, right, top), fCanvas.HLine(left, right, bottom),
            fCanvas.VLine(left, top, bottom), fCanvas.VLine(right, top, bottom)};
        fCanvas.Lines(frame, kBoldLine);
    }

    void PaintTitle() {
        PaintCodeBox();
        // The lines to write the organisation and the department on.
        for (const auto& [caption, bottom] :
             {std::pair{"Организация", kCodeCaptionHeight + 2 * kCodeRowHeight},
              std::pair{"Структурное подразделение", kDateTop - 1.5}}) {
            fCanvas.Text(fFonts.Label, Box(0, bottom - kCodeRowHeight, kFieldLeft, bottom), Tr(caption),
                         Qt::AlignLeft | Qt::AlignBottom);
            const QLineF line = fCanvas.HLine(kFieldLeft, kFieldRight, bottom);
            fCanvas.Lines({&line, 1}, kThinLine);
        }
        fCanvas.Text(fFonts.Title, fCanvas.Rect(0, 22, kFormWidth, 6), Tr("Табель  №  __________"));
        fCanvas.Text(fFonts.Subtitle, fCanvas.Rect(0, 28, kFormWidth, 4.5),
                     Tr("учета использования рабочего времени"));
        fCanvas.Text(fFonts.Period, fCanvas.Rect(0, 32.5, kFormWidth, 4.5), fForm.PeriodCaption);
        PaintDateBox();
    }

    // "Коды" over the code column, the form's codes in it and their names at its left.
    void PaintCodeBox() {
        const double row1 = kCodeCaptionHeight, row2 = row1 + kCodeRowHeight, bottom = row2 + kCodeRowHeight;
        const std::array<QLineF, 2> rows = {fCanvas.HLine(kCodeLeft, kFormWidth, row1),
                                            fCanvas.HLine(kCodeLeft, kFormWidth, row2)};
        fCanvas.Lines(rows, kThinLine);
        Frame(kCodeLeft, 0, kFormWidth, bottom);
        fCanvas.Text(fFonts.Label, Box(kCodeLeft, 0, kFormWidth, row1), Tr("Коды"));
        fCanvas.Text(fFonts.Code, Box(kCodeLeft, row1, kFormWidth, row2), QStringLiteral("03010008"));
        const double labelLeft = kFieldRight + 2;
        const double labelRight = kCodeLeft - 1;
        fCanvas.Text(fFonts.Label, Box(labelLeft, row1, labelRight, row2), Tr("Форма по ОКУД"),
                     Qt::AlignRight | Qt::AlignVCenter);
        fCanvas.Text(fFonts.Label, Box(labelLeft, row2, labelRight, bottom), Tr("по ОКПО"),
                     Qt::AlignRight | Qt::AlignVCenter);
    }

    // "Дата составления" over the boxes of the day, the month and the year.
    void PaintDateBox() {
        const double boxes = kDateTop + kCodeCaptionHeight, bottom = boxes + kCodeRowHeight + 0.5;
        const std::array<QLineF, 3> rules = {fCanvas.HLine(kCodeLeft, kFormWidth, boxes),
                                             fCanvas.VLine(kDateEdges[1], boxes, bottom),
                                             fCanvas.VLine(kDateEdges[2], boxes, bottom)};
        fCanvas.Lines(rules, kThinLine);
        Frame(kCodeLeft, kDateTop, kFormWidth, bottom);
        fCanvas.Text(fFonts.Header, Box(kCodeLeft, kDateTop, kFormWidth, boxes), Tr("Дата составления"));
        const std::array<const QString*, 3> date = {&fForm.DateDay, &fForm.DateMonth, &fForm.DateYear};
        for (std::size_t i = 0; i < date.size(); ++i)
            fCanvas.Text(fFonts.Code, Box(kDateEdges[i], boxes, kDateEdges[i + 1], bottom), *date[i]);
    }

    void PaintHeader(double top) {
        const double bottom = top + kHeaderHeight;
        const double dayRow1 = top + kDayCaptionHeight, dayRow2 = dayRow1 + kDayRowHeight;
        const double payRowB = top + kPayCaptionHeight, payRowC = payRowB + kPayCodeRowHeight;

        std::vector<QLineF>& rules = fRules;
        rules.clear();
        for (double x : {kTabNumLeft, kDaysLeft, kHalfLeft, kPeriodLeft, kPayLeft, kAbsenceLeft})
            rules.push_back(fCanvas.VLine(x, top, bottom));
        for (double y : {dayRow1, dayRow2}) {
            rules.push_back(fCanvas.HLine(kDaysLeft, kHalfLeft, y));
            rules.push_back(fCanvas.HLine(kPeriodLeft, kPayLeft, y));
        }
        for (int day = 1; day < kTimesheetLineDays; ++day)
            rules.push_back(fCanvas.VLine(kDaysLeft + day * kDayWidth, dayRow1, bottom));
        rules.push_back(fCanvas.HLine(kPayLeft, kFormWidth, payRowB));
        rules.push_back(fCanvas.HLine(kPayLeft, kAbsenceLeft, payRowC));
        for (std::size_t edge : {2, 3, 5})
            rules.push_back(fCanvas.VLine(kPayEdges[edge], payRowB, bottom));
        for (std::size_t edge : {1, 4})
            rules.push_back(fCanvas.VLine(kPayEdges[edge], payRowC, bottom));
        for (std::size_t edge : {1, 2})
            rules.push_back(fCanvas.VLine(kAbsenceEdges[edge], payRowB, bottom));
        fCanvas.Lines(rules, kThinLine);
        Frame(0, top, kFormWidth, bottom);

        TFormFont& font = fFonts.Header;
        fCanvas.Text(font, Box(0, top, kTabNumLeft, bottom), Tr("Фамилия И.О."));
        fCanvas.TextLines(font, Box(kTabNumLeft, top, kDaysLeft, bottom), {Tr("Табельный"), Tr("номер")});
        fCanvas.TextLines(font, Box(kDaysLeft, top, kHalfLeft, dayRow1),
                          {Tr("Отметка о явках и неявках"), Tr("на работу по числам месяца")});
        for (int day = 0; day < kTimesheetLineDays; ++day) {
            const double left = kDaysLeft + day * kDayWidth, right = left + kDayWidth;
            const QString first =
                day + 1 < kTimesheetLineDays ? QString::number(day + 1) : QStringLiteral("X");
            fCanvas.Text(font, Box(left, dayRow1, right, dayRow2), first);
            fCanvas.Text(font, Box(left, dayRow2, right, bottom), QString::number(day + kTimesheetLineDays));
        }
        fCanvas.TextLines(font, Box(kHalfLeft, top, kPeriodLeft, bottom),
                          {Tr("Отработано"), Tr("за"), Tr("первую"), Tr("половину"), fForm.HalfCaption});
        fCanvas.Text(font, Box(kPeriodLeft, top, kPayLeft, dayRow1), fForm.PeriodColumnCaption);
        fCanvas.Text(font, Box(kPeriodLeft, dayRow1, kPayLeft, dayRow2), Tr("дни"));
        fCanvas.Text(font, Box(kPeriodLeft, dayRow2, kPayLeft, bottom), Tr("часы"));
        PaintPayHeader(top, payRowB, payRowC, bottom);
        fCanvas.Text(font, Box(kAbsenceLeft, top, kFormWidth, payRowB), Tr("Неявки по причинам"));
        const std::array<const char*, 3> absences = {"Код", "Дни", "Часы"};
        for (std::size_t i = 0; i < absences.size(); ++i)
            fCanvas.Text(font, Box(kAbsenceEdges[i], payRowB, kAbsenceEdges[i + 1], bottom), Tr(absences[i]));
    }

    void PaintPayHeader(double top, double rowB, double rowC, double bottom) {
        fCanvas.TextLines(
            fFonts.Header, Box(kPayLeft, top, kAbsenceLeft, rowB),
            {Tr("Данные для начисления заработной платы"), Tr("по видам и направлениям затрат")});
        // The codes that hold for the whole sheet, each with a box to write it in.
        TFormFont& font = fFonts.SmallHeader;
        fCanvas.Text(font, Box(kPayEdges[0], rowB, kPayEdges[2], rowC), Tr("Код вида оплаты"));
        fCanvas.TextLines(font, Box(kPayEdges[3], rowB, kPayEdges[5], rowC),
                          {Tr("корреспондирующий"), Tr("счет, заказ")});
        const std::array<QStringList, 3> headings = {QStringList{Tr("код вида"), Tr("оплаты")},
                                                     QStringList{Tr("корресп."), Tr("счет,заказ")},
                                                     QStringList{Tr("дни,"), Tr("часы")}};
        for (std::size_t i = 0; i + 1 < kPayEdges.size(); ++i)
            fCanvas.TextLines(font, Box(kPayEdges[i], rowC, kPayEdges[i + 1], bottom),
                              headings[i % headings.size()]);
    }

    void PaintBlock(const TTimesheetFormPerson& person, double top) {
        const double bottom = top + kBlockHeight, middle = top + 2 * kLineHeight;
        const std::array<QLineF, 3> lines = {fCanvas.HLine(kDaysLeft, kPeriodLeft, top + kLineHeight),
                                             fCanvas.HLine(kDaysLeft, kFormWidth, middle),
                                             fCanvas.HLine(kDaysLeft, kPeriodLeft, bottom - kLineHeight)};
        fCanvas.Lines(lines, kThinLine);
        const QLineF border = fCanvas.HLine(0, kFormWidth, bottom);
        fCanvas.Lines({&border, 1}, kBoldLine);

        fCanvas.WrappedText(fFonts.Name, Box(0, top, kTabNumLeft, bottom), person.FIO);
        TFormFont& font = fFonts.Cell;
        fCanvas.Text(font, Box(kTabNumLeft, top, kDaysLeft, bottom), person.TabNum);
        const std::array<const TTimesheetFormLine*, 4> days = {&person.Marks1, &person.Times1, &person.Marks2,
                                                               &person.Times2};
        const std::array<const QString*, 4> halves = {&person.HalfDays1, &person.HalfTime1, &person.HalfDays2,
                                                      &person.HalfTime2};
        for (std::size_t line = 0; line < days.size(); ++line) {
            const double y = top + static_cast<double>(line) * kLineHeight;
            for (int day = 0; day < kTimesheetLineDays; ++day)
                fCanvas.Text(font, fCanvas.Rect(kDaysLeft + day * kDayWidth, y, kDayWidth, kLineHeight),
                             (*days[line])[static_cast<std::size_t>(day)]);
            fCanvas.Text(font, fCanvas.Rect(kHalfLeft, y, kHalfWidth, kLineHeight), *halves[line]);
        }
        fCanvas.Text(font, Box(kPeriodLeft, top, kPayLeft, middle), person.MonthDays);
        fCanvas.Text(font, Box(kPeriodLeft, middle, kPayLeft, bottom), person.MonthTime);
    }

    // The column lines through the blocks of a page, and the table's sides.
    void PaintColumnRules(double top, double bottom) {
        if (bottom <= top)
            return;
        std::vector<QLineF>& rules = fRules;
        rules.clear();
        for (double x : {kTabNumLeft, kHalfLeft, kPeriodLeft})
            rules.push_back(fCanvas.VLine(x, top, bottom));
        for (int day = 0; day < kTimesheetLineDays; ++day)
            rules.push_back(fCanvas.VLine(kDaysLeft + day * kDayWidth, top, bottom));
        for (std::size_t edge = 0; edge + 1 < kPayEdges.size(); ++edge)
            rules.push_back(fCanvas.VLine(kPayEdges[edge], top, bottom));
        for (std::size_t edge = 0; edge + 1 < kAbsenceEdges.size(); ++edge)
            rules.push_back(fCanvas.VLine(kAbsenceEdges[edge], top, bottom));
        fCanvas.Lines(rules, kThinLine);
        const std::array<QLineF, 2> sides = {fCanvas.VLine(0, top, bottom),
                                             fCanvas.VLine(kFormWidth, top, bottom)};
        fCanvas.Lines(sides, kBoldLine);
    }

    // The signers, each with lines for the position, the signature and its transcript, and the date.
    void PaintSummary(double top) {
        const std::array<const char*, 2> signers = {"Табельщик (мастер)", "Руководитель подразделения"};
        const std::array<const char*, 3> captions = {"должность", "подпись", "расшифровка подписи"};
        for (std::size_t signer = 0; signer < signers.size(); ++signer) {
            const double line = top + kLineHeight + static_cast<double>(signer) * kSignerHeight;
            fCanvas.Text(fFonts.Label, Box(0, line - kLineHeight, kSignLeft, line), Tr(signers[signer]),
                         Qt::AlignLeft | Qt::AlignBottom);
            std::array<QLineF, 3> lines;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const double left = kSignLineLefts[i], right = left + kSignLineWidths[i];
                lines[i] = fCanvas.HLine(left, right, line);
                fCanvas.Text(fFonts.Caption, Box(left, line, right, line + 3), Tr(captions[i]),
                             Qt::AlignHCenter | Qt::AlignTop);
            }
            fCanvas.Lines(lines, kThinLine);
        }
        const double dateLine = top + kLineHeight + 2 * kSignerHeight + 1;
        fCanvas.Text(fFonts.Label, Box(0, dateLine - kLineHeight, kSignLeft + 60, dateLine),
                     Tr("\"_____\"_____________  20       г."), Qt::AlignLeft | Qt::AlignBottom);
    }

    TFormCanvas& fCanvas;
    const TTimesheetForm& fForm;
    TFormFonts fFonts;
    // The lines of one part of a page, gathered to be drawn at once.
    std::vector<QLineF> fRules;
};

} // namespace

void SetUpTimesheetPrinter(QPrinter& printer) {
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(kSideMargin, kTopMargin, kSideMargin, kBottomMargin),
                       QPageLayout::Millimeter);
    // The form places everything itself from the paper's corner, so that a printer's least margins
    // do not move it.
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
}

int PrintTimesheetForm(const TTimesheetForm& form, QPrinter& printer) {
    SetUpTimesheetPrinter(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EZentropError(Tr("Не удалось начать печать."));
    const double dotsPerMm = printer.resolution() / 25.4;
    TFormCanvas canvas(painter, QPointF(kSideMargin * dotsPerMm, kTopMargin * dotsPerMm), dotsPerMm);
    TSheetPainter sheet(canvas, form, &printer);
    const std::vector<TPagePlan> pages = PlanPages(form.People.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            printer.newPage();
        sheet.PaintPage(pages[page], static_cast<int>(page) + 1);
    }
    painter.end();
    return static_cast<int>(pages.size());
}
