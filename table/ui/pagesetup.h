#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>

class TChINIFile;

// Margins of a table print, in millimetres.
struct TPageMargins {
    float pmLeftMargin = 20;
    float pmRightMargin = 20;
    float pmTopMargin = 20;
    float pmBottomMargin = 20;
};

// The workstation's print choices that the main window keeps: the printer dialog's copies,
// orientation, printer and job title, the margins in whole millimetres and the font of the last
// page settings. An empty PrinterName means the system's default printer.
struct TPrinterInfo {
    int Copies = 1;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QString PrinterName;
    QString Title;
    int TopS = 20;
    int BottomS = 20;
    int LeftS = 20;
    int RightS = 20;
    QFont Font;
};

// The settings of every table print: font, margins and orientation. The program keeps one instance
// (PageSetup()), read from the section PAGE_SETUP of Zentrop.ini at start and written back after
// every change.
class TPageSetupData {
public:
    static constexpr const char* Section = "PAGE_SETUP";
    // The range of a margin, in millimetres.
    static constexpr int MaxMargin = 100;

    TPageSetupData();

    const QFont& Font() const { return fFont; }
    // Keeps the family and the size only: a table print never inherits bold, italic or underline.
    void SetFont(const QFont& font);

    TPageMargins Margins;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;

    // Reads every key with the current value as its default. The margins stay fractional here and
    // go, rounded to whole millimetres, into printer together with the orientation.
    void LoadFromIni(const TChINIFile& ini, TPrinterInfo& printer);
    // Writes the font, printer's whole-millimetre margins and the orientation (1 landscape,
    // 0 portrait).
    void SaveToIni(TChINIFile& ini, const TPrinterInfo& printer) const;

    // Copies the margins, rounded, and the orientation into printer.
    void CopyLayoutTo(TPrinterInfo& printer) const;

private:
    QFont fFont;
};

// The page settings of the whole program.
TPageSetupData& PageSetup();
