/*
 * Shows a computed report as a main-window page: a row of buttons, a grid over the report's data
 * table and a status label. The constructor chooses a coloured grid when the report has a colour
 * column, sorts the report in its own order and fits the column widths. Buttons, header clicks,
 * row changes and double clicks all call into the TReport behind Report(). The grid keeps a
 * pointer to that report's table, so the destructor detaches it first.
 */
#include "reportwindow.h"

#include "asktext.h"
#include "colouredtablegrid.h"
#include "dialogbuttons.h"
#include "helptopics.h"
#include "messagebox.h"
#include "pagesetup.h"
#include "prevform.h"
#include "reportexportflow.h"
#include "reportkinds.h"
#include "reporttexts.h"
#include "tablegrid.h"
#include "tablemodel.h"
#include "tableprint.h"
#include "timesheetprint.h"
#include "uihelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Scheme-style buttons: the accessible name drops the "...", and autoDefault is off so Enter is
// not captured by a focused button.
QPushButton* Button(QWidget* parent, QHBoxLayout* row, const char* caption, const char* name) {
    auto* button = new QPushButton(Tr(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(Tr(caption).remove(QStringLiteral("...")));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

TfmReportWindow::TfmReportWindow(const TReportKind& kind, TReportOutput output, TReportServices services,
                                 std::function<void()> requestClose, QWidget* parent)
    : QWidget(parent), fKind(kind), fOutput(std::move(output)), fServices(std::move(services)),
      fRequestClose(std::move(requestClose)) {
    setObjectName(QStringLiteral("ReportWindow"));
    setAccessibleName(Tr(kind.Caption));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ButtonRow());

    // A negative colour column means the report has none, and the plain grid is used.
    const int colorColumn = Report().ColorColumn();
    if (colorColumn >= 0) {
        auto* coloured = new TColouredTableGrid(this);
        coloured->SetTable(&Report().DataTable());
        coloured->SetColorColumnIndex(colorColumn);
        fGrid = coloured;
    } else {
        fGrid = new THeaderedTableGrid(this);
        fGrid->SetTable(&Report().DataTable());
    }
    fGrid->setObjectName(QStringLiteral("ReportGrid"));
    fGrid->setAccessibleName(Tr("Таблица отчета"));
    column->addWidget(fGrid, 1);

    fStatus = new QLabel(this);
    fStatus->setObjectName(QStringLiteral("ReportStatus"));
    fStatus->setAccessibleName(Tr("Строка состояния"));
    fStatus->setFrameShape(QFrame::StyledPanel);
    column->addWidget(fStatus);

    // The hook receives allow by reference, so HeaderClicking can stop the grid's own sort.
    fGrid->SetOnHeaderSectionClicking([this](int column, bool& allow) { HeaderClicking(column, allow); });
    connect(fGrid, &THeaderedTableGrid::CurrentRowChanged, this, &TfmReportWindow::ShowRowStatus);
    connect(fGrid, &THeaderedTableGrid::CellDoubleClicked, this, &TfmReportWindow::CellDoubleClicked);

    // As the report is first shown: its own order, the first line current, the column widths fitted.
    SortReport();
    fGrid->AutoWidth(true);
    // SortReport has just shown the current row's status; the count replaces it until the current
    // row changes.
    fStatus->setText(Report().CountStatusText());
}

TfmReportWindow::~TfmReportWindow() {
    // The grid goes after the report's table; it must not read the table on its way out.
    fGrid->SetTable(nullptr);
}

QWidget* TfmReportWindow::ButtonRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 0);
    connect(Button(row, layout, "Печать...", "Print"), &QPushButton::clicked, this, &TfmReportWindow::Print);
    connect(Button(row, layout, "Экспорт...", "Export"), &QPushButton::clicked, this,
            &TfmReportWindow::Export);
    // "Табель..." appears only for reports that print a form.
    if (Report().PrintsForm())
        connect(Button(row, layout, "Табель...", "Form"), &QPushButton::clicked, this,
                &TfmReportWindow::PreviewForm);
    connect(Button(row, layout, "Сортировать", "Sort"), &QPushButton::clicked, this,
            &TfmReportWindow::SortReport);
    connect(Button(row, layout, "Легенда", "Legend"), &QPushButton::clicked, this,
            &TfmReportWindow::ShowLegend);
    BindHelpButton(*this, *Button(row, layout, "Помощь", "Help"),
                   fKind.ID == rkLate ? htLateReportWindow : htReportWindow);
    layout->addStretch(1);
    // The page does not close itself. It asks its owner through requestClose, and nothing happens
    // when none was given.
    connect(Button(row, layout, "Закрыть", "Close"), &QPushButton::clicked, this, [this] {
        if (fRequestClose)
            fRequestClose();
    });
    return row;
}

// Reorder wraps the report's sort so the grid's model follows the new order. The first line
// becomes current only when rows exist, and with no rows ShowRowStatus gets the grid's current row
// as it stands.
void TfmReportWindow::SortReport() {
    const TWaitCursor wait;
    fGrid->Model().Reorder([this] { Report().Sort(fGrid->View()); });
    fGrid->SetPresort(-1, true);
    if (fGrid->Model().rowCount() > 0)
        fGrid->SetRealRow(0);
    ShowRowStatus(fGrid->Row());
}

void TfmReportWindow::HeaderClicking(int column, bool& allow) {
    // Reports that keep detail lines under their main line sort themselves.
    if (!Report().KeepsLinesTogether())
        return;
    // Refusing stops the grid's own sort, which would separate detail lines from their main line.
    // The report sorts by the column's physical index instead.
    allow = false;
    const int physical = fGrid->View().Columns(column).PhisIndex();
    fGrid->Model().Reorder([&] { Report().SortByHeader(fGrid->View(), physical); });
}

// A negative row clears the status.
void TfmReportWindow::ShowRowStatus(int physicalRow) {
    fStatus->setText(physicalRow >= 0 ? Report().RowStatusText(physicalRow) : QString());
}

void TfmReportWindow::ShowLegend() {
    CaptionedMessageBox(Report().LegendText(), LegendCaption(), mbIconInformation);
}

void TfmReportWindow::Print() {
    QString comment;
    // A cancelled comment prompt cancels printing.
    if (!AskText(Tr("Печать отчета"), Tr("Введите комментарий к отчету:"), comment))
        return;
    TTablePrintJob job;
    job.Title = Report().PrintTitle();
    job.Comment = comment;
    if (fServices.PageSetup)
        job.PageSetup = *fServices.PageSetup;
    if (fServices.Printer)
        job.Printer = *fServices.Printer;
    PreviewTable(fGrid->View(), job, window(), fServices.Printer);
}

void TfmReportWindow::Export() {
    // The first request offers every export group, no file name and HTML.
    TExportRequest request = Report().ExportRequest(fGrid->View(), Report().ExportGroups(), {}, eftHTML);
    // The report decides its rows from the groups the operator leaves checked.
    RunReportExport(window(), std::move(request), *fServices.Settings, [this](const TExportRequest& chosen) {
        TExportRequest final =
            Report().ExportRequest(fGrid->View(), chosen.Groups, chosen.FileName, chosen.FileType);
        final.Comment = chosen.Comment;
        final.TextSettings = chosen.TextSettings;
        return final;
    });
}

void TfmReportWindow::PreviewForm() {
    TTimesheetForm form;
    {
        const TWaitCursor wait;
        form = Report().PrintedForm();
    }
    // The preview keeps its own copy of the form for as long as it shows it.
    auto* preview =
        new TPrevForm([form = std::move(form)](QPrinter& printer) { PrintTimesheetForm(form, printer); },
                      window(), fServices.Printer);
    SetUpTimesheetPrinter(preview->Printer());
    preview->UpdatePreview();
    // The preview deletes itself on close and blocks only this window while open.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::WindowModal);
    preview->show();
}

void TfmReportWindow::CellDoubleClicked(int gridColumn, int line) {
    const QDate day = Report().DateOfGridColumn(gridColumn);
    const TTimePeopleInfo* person = Report().RowPerson(fGrid->GetRealIndex(line));
    // Columns that are not days give an invalid date, and lines without a person give null. In
    // either case, or with no ShowPasses routine, the double click does nothing.
    if (!day.isValid() || !person || !fServices.ShowPasses)
        return;
    fServices.ShowPasses(*person, day, window());
}
