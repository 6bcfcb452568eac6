#pragma once

#include "exportsettings.h"
#include "exportsource.h"
#include "textexportwriter.h"

#include <QString>

#include <span>

class TTable;

// A delimited text file of report columns: one line per report row, no header line.
class TTEXTExporter : public TColumnsExporter<TTextwithDividers> {
public:
    // How durations are written (ExportCellText); tfHM, the default, writes every text as it is.
    void SetTimeFormat(TTimeFormat format, int digits) {
        fTimeFormat = format;
        fDigits = digits;
    }

protected:
    // Row Row() of every column; the last report row ends the file.
    void DoNeedData(bool& isLast) override;

private:
    TTimeFormat fTimeFormat = tfHM;
    int fDigits = TTextExportSettings().Digits;
};

// The file with rows in the order a grid shows them.
class TTEXTIndexExporter : public TIndexedExporter<TTEXTExporter> {};

// Writes the columns' rowCount rows as a delimited text file with the delimiters and the time format
// of setup, rows in the order of indexGrid (nullptr: the table's own order). Raises EExportError for no
// columns or no rows, and for a file that cannot be written (leaving no file behind); a delimiter fault
// raises as TTextExportSettings::Check does.
void ExportToText(std::span<TColumn* const> cols, int rowCount, const TTable* indexGrid,
                  const QString& fileName, const TTextExportSettings& setup);
