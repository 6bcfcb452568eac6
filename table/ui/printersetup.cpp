/*
 * Moves printer choices between a TPrinterInfo record and a QPrinter, and runs the platform print
 * dialog. SetupPrinter chains these steps: it applies the record to a fresh high-resolution
 * printer, runs the dialog, and on OK reads the choice back into the record and copies its
 * orientation and margins into the page settings.
 */
#include "printersetup.h"

#include "pagesetup.h"
#include "uihelpers.h"

#include <QPrintDialog>
#include <QPrinter>

void ApplyPrinterInfo(const TPrinterInfo& info, QPrinter& printer) {
    // An empty name would switch the printer to PDF output: keep the default printer instead.
    if (!info.PrinterName.isEmpty())
        printer.setPrinterName(info.PrinterName);
    // A copy count of 0 or less becomes 1.
    printer.setCopyCount(std::max(info.Copies, 1));
    printer.setPageOrientation(info.Orientation);
    printer.setDocName(info.Title);
}

QString ChosenPrinterName(const QPrinter& printer) {
    // Output to a file yields an empty name, so a later ApplyPrinterInfo keeps the default printer
    // instead of that output.
    return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
}

void TakePrinterChoice(const QPrinter& printer, TPrinterInfo& info) {
    info.PrinterName = ChosenPrinterName(printer);
    info.Copies = printer.copyCount();
    info.Orientation = printer.pageLayout().orientation();
}

bool ExecPrinterDialog(QPrinter& printer, const QString& caption, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    dialog.setObjectName("PrinterDialog");
    dialog.setWindowTitle(caption);
    // No page-range or selection options are enabled, so the dialog offers whole documents only.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

bool SetupPrinter(TPrinterInfo& info, TPageSetupData& pageSetup, QWidget* owner) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterInfo(info, printer);
    if (!ExecPrinterDialog(printer, Tr("Настройки печати"), owner))
        return false;
    // Reached only on OK; on cancel, info and pageSetup stay untouched. The margins come from info
    // as they were, since the dialog does not set them.
    TakePrinterChoice(printer, info);
    pageSetup.Orientation = info.Orientation;
    pageSetup.Margins.pmTopMargin = info.TopS;
    pageSetup.Margins.pmBottomMargin = info.BottomS;
    pageSetup.Margins.pmLeftMargin = info.LeftS;
    pageSetup.Margins.pmRightMargin = info.RightS;
    return true;
}
