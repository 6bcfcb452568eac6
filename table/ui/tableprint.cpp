#include "tableprint.h"

#include "clock.h"
#include "prevform.h"
#include "printersetup.h"
#include "table.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

// The table form was designed in screen pixels; every measure below is one of those pixels and is
// scaled to the printer's resolution, so the same form comes out on paper, in a PDF and in the
// preview.

namespace {

constexpr double kScreenDpi = 96;
// A band is one line of its font plus this.
constexpr double kBandPadding = 8;
// Labels stand this far below the top of their band; the first column starts this far in.
constexpr double kLabelOffset = 5;
// Added to the widest text of a column.
constexpr double kColumnExtra = 14;
// The vertical line stands this far after a column's width; the next column this far after it.
constexpr double kLineOffset = 5;
constexpr double kColumnStep = 10;
// A column fits while its right edge plus this stays inside the band.
constexpr double kFitSlack = 1;
// Room between the title block and the column header band.
constexpr double kTitleGap = 8;
// The title lines may take at most this share of the page; the rest of a huge title is cut off,
// so that every page keeps room for the table.
constexpr double kMaxTitleShare = 1.0 / 3;

struct TPlacedColumn {
    int Column;
    double Left;
    double Width;
    // Wider than the page: its texts are cut to Width.
    bool Clipped;
};
using TColumnPage = std::vector<TPlacedColumn>;

// Everything the pages share, in device units.
struct TPrintForm {
    double Px = 1;
    QRectF Content;
    QFont Font, BoldFont;
    double LineHeight = 0, Ascent = 0, BoldAscent = 0;
    double TitleHeight = 0;
    double HeaderBand = 0, DetailBand = 0;
    double BodyTop = 0, FooterTop = 0;
    int RowsPerPage = 1;
    QString Titles;
    QString Comment;
    QString PrintedAt;
};

void SetUpPrinter(QPrinter& printer, const TTablePrintJob& job) {
    QPageLayout::Orientation orientation = job.PageSetup.Orientation;
    if (job.Printer) {
        ApplyPrinterInfo(*job.Printer, printer);
        orientation = job.Printer->Orientation;
    } else {
        printer.setDocName(job.Title);
    }
    const TPageMargins& margins = job.PageSetup.Margins;
    QPageLayout layout(
        QPageSize(QPageSize::A4), orientation,
        QMarginsF(margins.pmLeftMargin, margins.pmTopMargin, margins.pmRightMargin, margins.pmBottomMargin),
        QPageLayout::Millimeter);
    // The form places everything itself from the paper's corner, margins included, so that a margin
    // smaller than the printer's least one is kept as the user set it.
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
}

TPrintForm MakeForm(const QPrinter& printer, const TTablePrintJob& job) {
    TPrintForm form;
    const int resolution = printer.resolution();
    form.Px = resolution / kScreenDpi;
    const double mm = resolution / 25.4;
    const QRectF paper = printer.pageLayout().fullRectPixels(resolution);
    const TPageMargins& margins = job.PageSetup.Margins;
    form.Content = paper.adjusted(margins.pmLeftMargin * mm, margins.pmTopMargin * mm,
                                  -margins.pmRightMargin * mm, -margins.pmBottomMargin * mm);
    // Margins that leave nothing between them still leave a sliver to print on.
    form.Content.setWidth(std::max(form.Content.width(), 20 * form.Px));
    form.Content.setHeight(std::max(form.Content.height(), 20 * form.Px));

    form.Font = job.PageSetup.Font();
    form.BoldFont = form.Font;
    form.BoldFont.setBold(true);
    const QFontMetricsF metrics(form.Font, &printer);
    const QFontMetricsF boldMetrics(form.BoldFont, &printer);
    form.LineHeight = metrics.height();
    form.Ascent = metrics.ascent();
    form.BoldAscent = boldMetrics.ascent();
    form.HeaderBand = boldMetrics.height() + kBandPadding * form.Px;
    form.DetailBand = form.LineHeight + kBandPadding * form.Px;

    QStringList titles;
    for (const QString& title : {job.Title, job.SecondTitle})
        if (!title.isEmpty())
            titles << title;
    form.Titles = titles.join('\n');
    if (!form.Titles.isEmpty()) {
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, form.Content.width(), 1e9),
                                                   Qt::AlignHCenter | Qt::TextWordWrap, form.Titles);
        form.TitleHeight = std::min(bounds.height(), form.Content.height() * kMaxTitleShare);
    }
    form.BodyTop = form.Content.top() + form.LineHeight + form.TitleHeight + kTitleGap * form.Px;
    form.FooterTop = form.Content.bottom() - form.LineHeight;
    const double rowsRoom = form.FooterTop - kBandPadding * form.Px - form.BodyTop - form.HeaderBand;
    form.RowsPerPage = std::max(1, static_cast<int>(std::floor(rowsRoom / form.DetailBand)));
    form.Comment = job.Comment;
    form.PrintedAt = TClock::Now().toString("dd.MM.yyyy hh:mm:ss");
    return form;
}

// The widest of the caption in the header font and every text in the detail font, plus the padding.
// Report columns repeat their texts ("8:00", "0") many times over, so each text is measured once.
std::vector<double> ColumnWidths(const TTable& view, const TPrintForm& form, const QPaintDevice& device) {
    const QFontMetricsF metrics(form.Font, &device);
    const QFontMetricsF boldMetrics(form.BoldFont, &device);
    QHash<QString, double> measured;
    std::vector<double> widths;
    widths.reserve(static_cast<std::size_t>(view.ColumnCount()));
    for (int c = 0; c < view.ColumnCount(); ++c) {
        const TColumn& column = view.Columns(c).Column();
        double widest = boldMetrics.horizontalAdvance(column.Name);
        for (int row = 0; row < column.Count(); ++row) {
            const QString& text = column.GetString(row);
            if (text.isEmpty())
                continue;
            auto known = measured.constFind(text);
            if (known == measured.cend())
                known = measured.insert(text, metrics.horizontalAdvance(text));
            widest = std::max(widest, *known);
        }
        widths.push_back(widest + kColumnExtra * form.Px);
    }
    return widths;
}

// Columns from next on that fit across the band after start; at least one, cut to the band when it
// is wider than the whole band on its own.
TColumnPage PlaceColumns(const std::vector<double>& widths, int& next, TColumnPage page, double start,
                         double bandWidth, double px) {
    double left = start;
    const int count = static_cast<int>(widths.size());
    const std::size_t before = page.size();
    while (next < count && left + widths[next] + kFitSlack * px < bandWidth) {
        page.push_back({next, left, widths[next], false});
        left += widths[next] + kColumnStep * px;
        ++next;
    }
    if (page.size() == before && next < count && start <= kLabelOffset * px) {
        page.push_back({next, left, std::max(bandWidth - left - kFitSlack * px, px), true});
        ++next;
    }
    return page;
}

// Splits the columns into pages across. With a fixed first column every page after the first starts
// with that column; a column too wide to stand beside it gets a page without it.
std::vector<TColumnPage> ColumnPages(const std::vector<double>& widths, bool fixedFirstColumn,
                                     double bandWidth, double px) {
    std::vector<TColumnPage> pages;
    const double firstLeft = kLabelOffset * px;
    int next = 0;
    do {
        TColumnPage page;
        double start = firstLeft;
        if (fixedFirstColumn && !pages.empty()) {
            page.push_back({0, firstLeft, widths[0], false});
            start = firstLeft + widths[0] + kColumnStep * px;
        }
        const int before = next;
        page = PlaceColumns(widths, next, std::move(page), start, bandWidth, px);
        if (next == before)
            page = PlaceColumns(widths, next, {}, firstLeft, bandWidth, px);
        pages.push_back(std::move(page));
    } while (next < static_cast<int>(widths.size()));
    return pages;
}

void PaintPageHeader(QPainter& painter, const TPrintForm& form, const QString& label) {
    painter.setFont(form.Font);
    const QRectF& content = form.Content;
    painter.drawText(QRectF(content.left(), content.top(), content.width(), form.LineHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, label);
    if (form.Titles.isEmpty())
        return;
    const QRectF titles(content.left(), content.top() + form.LineHeight, content.width(), form.TitleHeight);
    painter.save();
    painter.setClipRect(titles);
    painter.drawText(titles, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, form.Titles);
    painter.restore();
}

void PaintPageFooter(QPainter& painter, const TPrintForm& form) {
    painter.setFont(form.Font);
    const QFontMetricsF metrics(form.Font, painter.device());
    const double baseline = form.FooterTop + form.Ascent;
    painter.drawText(QPointF(form.Content.left(), baseline), form.PrintedAt);
    if (form.Comment.isEmpty())
        return;
    // Centred on the page, clear of the date on the left (and of the same room on the right).
    const double dateRoom = metrics.horizontalAdvance(form.PrintedAt) + kColumnStep * form.Px;
    const double room = std::max(form.Content.width() - 2 * dateRoom, form.Px);
    const QString comment = metrics.elidedText(form.Comment, Qt::ElideRight, room);
    const double width = metrics.horizontalAdvance(comment);
    painter.drawText(QPointF(form.Content.center().x() - width / 2, baseline), comment);
}

// Texts of one band, left-aligned at each column's left, cut where a column is.
void PaintBandTexts(QPainter& painter, const TPrintForm& form, const TColumnPage& page, double top,
                    double ascent, const QFontMetricsF& metrics, auto textOf) {
    const double baseline = top + kLabelOffset * form.Px + ascent;
    for (const TPlacedColumn& placed : page) {
        const QString& text = textOf(placed.Column);
        if (text.isEmpty())
            continue;
        const QPointF at(form.Content.left() + placed.Left, baseline);
        if (placed.Clipped)
            painter.drawText(at, metrics.elidedText(text, Qt::ElideRight, placed.Width));
        else
            painter.drawText(at, text);
    }
}

// One page of one column page: the header band, rows [firstRow, lastRow) and the lines between the
// columns, through the header band and every detail band.
void PaintTablePart(QPainter& painter, const TPrintForm& form, const TTable& view, const TColumnPage& page,
                    int firstRow, int lastRow) {
    const double headerTop = form.BodyTop;
    painter.setFont(form.BoldFont);
    const QFontMetricsF boldMetrics(form.BoldFont, painter.device());
    PaintBandTexts(painter, form, page, headerTop, form.BoldAscent, boldMetrics,
                   [&view](int column) -> const QString& { return view.Columns(column).Name(); });

    painter.setFont(form.Font);
    const QFontMetricsF metrics(form.Font, painter.device());
    double top = headerTop + form.HeaderBand;
    for (int row = firstRow; row < lastRow; ++row, top += form.DetailBand)
        PaintBandTexts(
            painter, form, page, top, form.Ascent, metrics,
            [&view, row](int column) -> const QString& { return view.Columns(column).GetString(row); });

    // No line after the last column of the page.
    for (std::size_t i = 0; i + 1 < page.size(); ++i) {
        const double x = form.Content.left() + page[i].Left + page[i].Width + kLineOffset * form.Px;
        painter.drawLine(QPointF(x, headerTop), QPointF(x, top));
    }
}

} // namespace

int PrintTable(const TTable& view, QPrinter& printer, const TTablePrintJob& job) {
    SetUpPrinter(printer, job);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EZentropError(Tr("Не удалось начать печать."));

    const TPrintForm form = MakeForm(printer, job);
    const std::vector<double> widths = ColumnWidths(view, form, printer);
    const std::vector<TColumnPage> columnPages =
        ColumnPages(widths, job.FixedFirstColumn, form.Content.width(), form.Px);
    painter.setPen(QPen(Qt::black, form.Px));

    // Each column page was a print job of its own once; Qt writes one job into one document (a PDF
    // file cannot take a second job), so the column pages follow one another in one document and
    // only their labels tell them apart.
    const int rowCount = view.RowCount();
    int printed = 0;
    for (std::size_t columnPage = 0; columnPage < columnPages.size(); ++columnPage) {
        int firstRow = 0;
        int pageInColumnPage = 0;
        do {
            if (printed > 0)
                printer.newPage();
            ++pageInColumnPage;
            const int lastRow = std::min(rowCount, firstRow + form.RowsPerPage);
            PaintPageHeader(painter, form,
                            Tr("Страница ") + QString::number(pageInColumnPage) + " - " +
                                QString::number(columnPage + 1));
            PaintTablePart(painter, form, view, columnPages[columnPage], firstRow, lastRow);
            PaintPageFooter(painter, form);
            ++printed;
            firstRow = lastRow;
        } while (firstRow < rowCount);
    }
    painter.end();
    return printed;
}

TPrevForm* PreviewTable(const TTable& view, const TTablePrintJob& job, QWidget* owner,
                        TPrinterInfo* printerRecord) {
    TTablePrintJob previewJob = job;
    // Copies and printer are chosen in the preview's own printer dialog.
    previewJob.Printer.reset();
    auto* form = new TPrevForm(
        [&view, previewJob](QPrinter& printer) mutable {
            // The preview's printer setup may turn the page; the rest stays as the job says.
            previewJob.PageSetup.Orientation = printer.pageLayout().orientation();
            PrintTable(view, printer, previewJob);
        },
        owner, printerRecord);
    // "Печатать" starts from the printer the print was meant for.
    if (job.Printer)
        ApplyPrinterInfo(*job.Printer, form->Printer());
    else
        form->Printer().setPageOrientation(job.PageSetup.Orientation);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    form->show();
    return form;
}
