#include "reportexportflow.h"

#include "chinifile.h"
#include "exportfile.h"
#include "exportsavedialog.h"
#include "exportsetupdialog.h"
#include "openexportedfile.h"
#include "phisicaltable.h"
#include "txtexportsetup.h"
#include "uihelpers.h"

#include <cstddef>

namespace {

void FillGroups(TfmExportSetup& dialog, const std::vector<TExportColumnGroup>& groups) {
    for (const TExportColumnGroup& group : groups)
        dialog.AddItem(group.Caption, group.Checked);
}

void TakeGroups(const TfmExportSetup& dialog, std::vector<TExportColumnGroup>& groups) {
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i].Checked = dialog.Checked(static_cast<int>(i));
}

// Delimited text has no line for an empty report: refused before any question about it.
void RefuseEmptyText(const TExportRequest& request) {
    if (!request.Table || request.Table->RowCount() <= 0)
        throw EExportError(request.EmptyTextMessage.isEmpty() ? EmptyTextExportText()
                                                              : request.EmptyTextMessage);
}

// The "Формат" page, showing the settings kept from the last delimited-text or spreadsheet export;
// it checks them when "Экспорт" is pressed. A spreadsheet has no delimiters: the page shows the
// time format alone.
TfmTxtExportSetup* AddFormatPage(TfmExportSetup& dialog, const TChINIFile& settings, int fileType) {
    auto* format = new TfmTxtExportSetup(&dialog);
    format->SetDelimitersShown(fileType == eftText);
    TTextExportSettings saved;
    saved.LoadFromIni(settings);
    format->SetSettings(saved);
    dialog.AddPage(format, Tr("Формат"));
    dialog.SetOnExportClick([format] { format->TestInput(); });
    return format;
}

} // namespace

void RunReportExport(QWidget* owner, TExportRequest request, TChINIFile& settings,
                     const TExportRequestRemake& remake) {
    const TExportFileChoice choice = AskExportFile(owner, ProposedExportName());
    if (choice.FileName.isEmpty())
        return;
    request.FileName = WithExportExtension(choice.FileName, choice.FileType);
    request.FileType = choice.FileType;

    if (request.FileType == eftText)
        RefuseEmptyText(request);

    TfmExportSetup dialog(owner);
    dialog.SetComment(ExportCommentFor(request.FileName));
    FillGroups(dialog, request.Groups);
    TfmTxtExportSetup* const format = request.FileType == eftText || request.FileType == eftXLSX
                                          ? AddFormatPage(dialog, settings, request.FileType)
                                          : nullptr;
    if (dialog.exec() != QDialog::Accepted)
        return;
    TakeGroups(dialog, request.Groups);
    // The comment becomes the HTML page's title and the spreadsheet's sheet name.
    request.Comment = dialog.Comment();
    if (format) {
        request.TextSettings = format->Settings();
        request.TextSettings.SaveToIni(settings);
    }
    if (remake)
        request = remake(request);
    {
        const TWaitCursor wait;
        ExportReport(request);
    }
    OfferOpenExportedFile(ExportSuccessText(), request.FileName);
}
