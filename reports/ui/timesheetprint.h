#pragma once

class QPrinter;
struct TTimesheetForm;

// The printed timesheet ("Табель..."): the unified paper form of the working-time timesheet on A4
// landscape pages, drawn from the form's data.

// Sets a printer up for the form: A4, landscape, margins 10 mm at the top and bottom and 5 mm at
// the left and right. For the preview's printer and for PDF files.
void SetUpTimesheetPrinter(QPrinter& printer);

// Sets the printer up (SetUpTimesheetPrinter) and draws the whole form onto its pages: the title on
// the first page, the column header on every page, one block of four lines per person (never split
// across pages), the page number at the foot of every page and the signatures at the end. Returns
// the number of pages. Raises EZentropError when the printer cannot be started.
int PrintTimesheetForm(const TTimesheetForm& form, QPrinter& printer);
