#pragma once

#include <QString>

class QPrinter;
class QWidget;
class TPageSetupData;
struct TPrinterInfo;

// Puts the record's printer (when it names one), copies, orientation and job title onto printer.
void ApplyPrinterInfo(const TPrinterInfo& info, QPrinter& printer);

// The printer chosen on printer; empty for the default printer and for output to a file.
QString ChosenPrinterName(const QPrinter& printer);

// Takes the printer, copies and orientation chosen on printer into info; the title stays.
void TakePrinterChoice(const QPrinter& printer, TPrinterInfo& info);

// The platform's printer dialog on printer under the caption given; whole documents only (no page
// ranges). Returns whether it was closed with OK; only then does printer hold the choice.
bool ExecPrinterDialog(QPrinter& printer, const QString& caption, QWidget* owner = nullptr);

// The main menu's "Настройки печати...": the printer dialog starting from info's printer, copies and
// orientation. On OK info keeps the choice, and the page settings take info's orientation and its four
// whole-millimetre margins; the caller then saves the page settings. Returns whether OK was pressed.
bool SetupPrinter(TPrinterInfo& info, TPageSetupData& pageSetup, QWidget* owner = nullptr);
