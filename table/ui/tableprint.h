#pragma once

#include "pagesetup.h"

#include <QString>

#include <optional>

class QPrinter;
class QWidget;
class TPrevForm;
class TTable;

// What one table print shows besides the table.
struct TTablePrintJob {
    // Centred in the page header of every page, under the page label.
    QString Title;
    QString SecondTitle;
    // Centred in the page footer of every page.
    QString Comment;
    // The first column is repeated at the left of every column page.
    bool FixedFirstColumn = false;
    TPageSetupData PageSetup;
    // Set when a report's "Печать..." started the print: copies, printer, orientation and job title
    // come from here instead of the page settings.
    std::optional<TPrinterInfo> Printer;
};

// Prints every column of view (its visible columns in physical order) and every row in the view's
// order onto A4 pages with the job's margins, orientation and font. Columns that do not fit across
// the page go to further column pages; each page's header reads "Страница " + page within its
// column page + " - " + column page number. A table without rows still prints its header page.
// Returns the number of pages printed. Raises EZentropError when the printer cannot be started.
int PrintTable(const TTable& view, QPrinter& printer, const TTablePrintJob& job);

// Opens the preview window "Просмотр" of the table print, window-modal over owner and closing with
// it; view must live as long as the window. printerRecord (may be nullptr) receives the printer chosen
// with the window's printer-setup button.
TPrevForm* PreviewTable(const TTable& view, const TTablePrintJob& job, QWidget* owner,
                        TPrinterInfo* printerRecord = nullptr);
