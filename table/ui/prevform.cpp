/*
 * Shows a document's pages on screen through a Qt print preview widget, which lays them out by
 * calling the supplied page painter on a high-resolution printer that the dialog owns. The
 * toolbar's page buttons, zoom spin box and fit buttons drive the preview. Each previewChanged
 * signal runs ShowState, which refreshes the page number, the button states and the zoom value.
 * Printing and printer setup both open the platform printer dialog on that same printer, then lay
 * the pages out again so the preview follows the choice.
 */
#include "prevform.h"

#include "messagebox.h"
#include "pagesetup.h"
#include "printersetup.h"
#include "translation.h"
#include "uihelpers.h"
#include "windowplacement.h"
#include "zentroperror.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Zoom limits in percent for the spin box; ZoomTo turns 10 to 1000 into factors 0.1 to 10.0.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 1000;

} // namespace

// The preview is built on fPrinter.get() in the initializer list, which works only because
// fPrinter is declared, and so constructed, before fPreview.
TPrevForm::TPrevForm(TPaintPages paintPages, QWidget* owner, TPrinterInfo* printerRecord)
    : QDialog(owner), fPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      fPaintPages(std::move(paintPages)), fPrinterRecord(printerRecord),
      fPreview(new QPrintPreviewWidget(fPrinter.get(), this)) {
    setObjectName("PrevForm");
    setWindowTitle(Tr("Просмотр"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    fPreview->setObjectName("Preview");
    fPreview->setAccessibleName(Tr("Страницы"));
    // One page at factor 1.0, matching the spin box's starting value of 100.
    fPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
    fPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    fPreview->setZoomFactor(1.0);

    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildToolBar());
    column->addWidget(fPreview, 1);

    // paintRequested is how the preview asks for its pages, so Paint is where fPaintPages runs for
    // display.
    connect(fPreview, &QPrintPreviewWidget::paintRequested, this, &TPrevForm::Paint);
    connect(fPreview, &QPrintPreviewWidget::previewChanged, this, &TPrevForm::ShowState);
    resize(900, 720);
    RememberPlacement(*this, QStringLiteral("Preview"));
    TranslateWindow(this);
    // Fills the label, buttons and zoom at once instead of waiting for the first previewChanged.
    ShowState();
}

TPrevForm::~TPrevForm() = default;

QWidget* TPrevForm::BuildToolBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    fFirst = ToolButton("FirstPage", "Первая страница", style()->standardIcon(QStyle::SP_MediaSkipBackward));
    fPrevious = ToolButton("PreviousPage", "Предыдущая страница",
                           style()->standardIcon(QStyle::SP_MediaSeekBackward));
    fNext = ToolButton("NextPage", "Следующая страница", style()->standardIcon(QStyle::SP_MediaSeekForward));
    fLast = ToolButton("LastPage", "Последняя страница", style()->standardIcon(QStyle::SP_MediaSkipForward));
    connect(fFirst, &QToolButton::clicked, this, [this] { GoTo(1); });
    // On page 1 this asks for page 0, and past the last page Next asks for count + 1; GoTo ignores
    // both.
    connect(fPrevious, &QToolButton::clicked, this, [this] { GoTo(CurrentPage() - 1); });
    connect(fNext, &QToolButton::clicked, this, [this] { GoTo(CurrentPage() + 1); });
    connect(fLast, &QToolButton::clicked, this, [this] { GoTo(PageCount()); });

    auto* pageCaption = new QLabel(Tr("Страница №:"), bar);
    fPageNumber = new QLabel(bar);
    fPageNumber->setObjectName("PageNumber");
    fPageNumber->setAccessibleName(Tr("Страница №:"));
    // Room for four digits plus 8 pixels, so page numbers up to 9999 do not resize the label.
    fPageNumber->setMinimumWidth(fPageNumber->fontMetrics().horizontalAdvance("0000") + 8);
    fPageNumber->setAlignment(Qt::AlignCenter);
    fPageNumber->setFrameShape(QFrame::StyledPanel);
    row->addWidget(fFirst);
    row->addWidget(fPrevious);
    row->addWidget(pageCaption);
    row->addWidget(fPageNumber);
    row->addWidget(fNext);
    row->addWidget(fLast);
    row->addSpacing(16);

    auto* zoomCaption = new QLabel(Tr("&Размер :"), bar);
    fZoom = new QSpinBox(bar);
    fZoom->setObjectName("Zoom");
    fZoom->setAccessibleName(Tr("Размер, процентов"));
    fZoom->setRange(kMinZoom, kMaxZoom);
    fZoom->setSingleStep(10);
    fZoom->setSuffix(" %");
    fZoom->setValue(100);
    zoomCaption->setBuddy(fZoom);
    // Only user edits reach ZoomTo, because ShowState blocks the spin box's signals when it writes
    // back the preview's own factor, for example after a fit button.
    connect(fZoom, &QSpinBox::valueChanged, this, &TPrevForm::ZoomTo);
    auto* fitWidth = new QPushButton(Tr("По &ширине"), bar);
    fitWidth->setObjectName("FitWidth");
    fitWidth->setAccessibleName(Tr("По ширине"));
    connect(fitWidth, &QPushButton::clicked, fPreview, &QPrintPreviewWidget::fitToWidth);
    auto* fitPage = new QPushButton(Tr("Страница &целиком"), bar);
    fitPage->setObjectName("FitPage");
    fitPage->setAccessibleName(Tr("Страница целиком"));
    connect(fitPage, &QPushButton::clicked, fPreview, &QPrintPreviewWidget::fitInView);
    row->addWidget(zoomCaption);
    row->addWidget(fZoom);
    row->addWidget(fitWidth);
    row->addWidget(fitPage);
    row->addSpacing(16);

    auto* print = new QPushButton(Tr("&Печатать"), bar);
    print->setObjectName("Print");
    print->setAccessibleName(Tr("Печатать"));
    connect(print, &QPushButton::clicked, this, &TPrevForm::PrintAll);
    auto* setup = new QPushButton(Tr("&Настройки печати..."), bar);
    setup->setObjectName("PrinterSetup");
    setup->setAccessibleName(Tr("Настройки печати"));
    connect(setup, &QPushButton::clicked, this, &TPrevForm::SetupPrinter);
    auto* close = new QPushButton(Tr("&Выход"), bar);
    close->setObjectName("Close");
    close->setAccessibleName(Tr("Выход"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // With autoDefault off, no button becomes the dialog's default on focus, so Enter in the zoom
    // box presses nothing.
    for (QPushButton* button : {fitWidth, fitPage, print, setup})
        button->setAutoDefault(false);
    row->addWidget(print);
    row->addWidget(setup);
    row->addStretch();
    row->addWidget(close);
    return bar;
}

QToolButton* TPrevForm::ToolButton(const char* name, const char* text, QIcon icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(Tr(text));
    button->setAccessibleName(Tr(text));
    button->setAutoRaise(true);
    return button;
}

int TPrevForm::CurrentPage() const {
    return fPreview->currentPage();
}

int TPrevForm::PageCount() const {
    return fPreview->pageCount();
}

int TPrevForm::ZoomPercent() const {
    return fZoom->value();
}

void TPrevForm::UpdatePreview() {
    fPreview->updatePreview();
}

// Only EZentropError is caught. The lambda copies the message because error ends with the catch
// block.
void TPrevForm::Paint(QPrinter* printer) {
    TWaitCursor wait;
    try {
        fPaintPages(*printer);
    } catch (const EZentropError& error) {
        // Shown once the preview widget has finished its own work on the pages.
        QTimer::singleShot(0, this, [message = error.Message()] { AppMessageBox(message, mbIconError); });
    }
}

// Example: with 5 pages on page 1, First and Previous are disabled and Next and Last are enabled.
// A factor of 0.753 shows as lround(75.3) = 75, and the spin box clamps values outside 10 to 1000.
void TPrevForm::ShowState() {
    const int count = PageCount();
    const int current = CurrentPage();
    fPageNumber->setText(count > 0 ? QString::number(current) : QString());
    fFirst->setEnabled(current > 1);
    fPrevious->setEnabled(current > 1);
    fNext->setEnabled(current < count);
    fLast->setEnabled(current < count);
    const QSignalBlocker blocker(fZoom);
    fZoom->setValue(static_cast<int>(std::lround(fPreview->zoomFactor() * 100)));
}

// Out-of-range pages, such as 0 from Previous on the first page, change nothing. Valid ones
// refresh the buttons right away.
void TPrevForm::GoTo(int page) {
    if (page < 1 || page > PageCount())
        return;
    fPreview->setCurrentPage(page);
    ShowState();
}

// Leaves any fit mode set by the fit buttons, so the percentage takes effect.
void TPrevForm::ZoomTo(int percent) {
    fPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    fPreview->setZoomFactor(percent / 100.0);
}

// Cancelling the dialog neither prints nor lays the pages out again. print() uses fPrinter, the
// printer the preview was built on.
void TPrevForm::PrintAll() {
    if (!ExecPrinterDialog(*fPrinter, Tr("Печать"), this))
        return;
    fPreview->print();
    // The printer dialog may have turned the page.
    UpdatePreview();
}

// The printer name is recorded only when a record was given, and it is empty for output to a file.
// The new layout then reflects the chosen orientation and paper.
void TPrevForm::SetupPrinter() {
    if (!ExecPrinterDialog(*fPrinter, Tr("Настройки печати"), this))
        return;
    if (fPrinterRecord)
        fPrinterRecord->PrinterName = ChosenPrinterName(*fPrinter);
    UpdatePreview();
}
