#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// One data line of a deviation import file, read cell by cell but not yet matched against the
// database. Cells that could not be read leave their value empty or invalid and add a problem.
struct TImportLine {
    int Line = 0; // the line number in the file, from 1
    QString PersonnelNumber;
    QString Code;
    QDateTime Start;
    QDateTime Finish;
    bool WorkOnly = false;
    // Cells in the expected places: when false the line was not split into the columns above.
    bool CellsMatch = true;
    QStringList Problems; // why the line cannot be imported, in cell order

    bool Good() const { return Problems.isEmpty(); }
};

// Splits the text of an import file into data lines. The cell separator is a tab or a semicolon,
// decided by the first data line that holds either (a tab wins when it holds both). Empty lines
// and lines beginning with "#" are skipped; a first data line of 4 or 5 cells whose start cell
// holds no digit is a heading. A cell may be quoted ("..." with "" for a quote); cells are
// trimmed; empty cells at the end of a line do not count.
std::vector<TImportLine> ReadImportLines(const QString& text);

// A start or end as the file writes it: "DD.MM.YYYY HH:MM", "DD.MM.YYYY HH:MM:SS" or a date alone
// (00:00). Day, month and hour may have one digit. Invalid when the text is none of these.
QDateTime ParseImportMoment(const QString& text);

// The work-only cell: "1", "да", "yes", "true" (any case) set it; empty, "0", "нет", "no",
// "false" clear it; false in ok for anything else.
bool ParseImportWorkOnly(const QString& text, bool* ok);
