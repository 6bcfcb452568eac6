/*
 * Holds the table print settings, reads and writes them as keys of the PAGE_SETUP section, and
 * copies the layout into a TPrinterInfo. LoadFromIni uses the current values as defaults, rejects
 * unusable font and margin values, and ends with CopyLayoutTo so the printer record gets rounded
 * margins. SaveToIni writes the printer record's whole-millimetre margins rather than Margins.
 * PageSetup returns one instance, built on its first call.
 */
#include "pagesetup.h"

#include "chinifile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kDefaultFontFamily = "DejaVu Sans";
constexpr int kDefaultFontSize = 9;

// A margin as the file gives it, kept within what the page settings dialog offers: a stray value
// such as -5 or 5000 would leave no room to print on.
float ReadMargin(const TChINIFile& ini, const char* key, float current) {
    const double value = ini.ReadFloat(TPageSetupData::Section, key, current);
    // A NaN or infinite reading keeps the current margin, since std::clamp would pass NaN through
    // unchanged.
    if (!std::isfinite(value))
        return current;
    // A reading of -5 becomes 0 and 5000 becomes MaxMargin, 100.
    return static_cast<float>(std::clamp(value, 0.0, double(TPageSetupData::MaxMargin)));
}

int WholeMillimetres(float margin) {
    // Rounds halves away from zero: 12.5 gives 13 and 12.4 gives 12.
    return static_cast<int>(std::lround(margin));
}

} // namespace

TPageSetupData::TPageSetupData() {
    QFont font(kDefaultFontFamily);
    font.setPointSize(kDefaultFontSize);
    SetFont(font);
}

void TPageSetupData::SetFont(const QFont& font) {
    QFont plain(font.family());
    // When pointSize is not positive, the size falls back to pointSizeF rounded.
    plain.setPointSize(font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF()));
    fFont = plain;
}

void TPageSetupData::LoadFromIni(const TChINIFile& ini, TPrinterInfo& printer) {
    QFont font = fFont;
    const QString face = ini.ReadString(Section, "FontFace", font.family()).trimmed();
    // A blank or whitespace-only family keeps the current one. A size of 0 or less keeps the
    // current size.
    if (!face.isEmpty())
        font.setFamily(face);
    const int size = ini.ReadInteger(Section, "FontSize", font.pointSize());
    if (size > 0)
        font.setPointSize(size);
    SetFont(font);

    Margins.pmLeftMargin = ReadMargin(ini, "LeftMargin", Margins.pmLeftMargin);
    Margins.pmRightMargin = ReadMargin(ini, "RightMargin", Margins.pmRightMargin);
    Margins.pmTopMargin = ReadMargin(ini, "TopMargin", Margins.pmTopMargin);
    Margins.pmBottomMargin = ReadMargin(ini, "BottomMargin", Margins.pmBottomMargin);
    const int current = Orientation == QPageLayout::Landscape ? 1 : 0;
    // Any nonzero value read counts as landscape.
    Orientation = ini.ReadInteger(Section, "Orientation", current) != 0 ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait;
    CopyLayoutTo(printer);
}

void TPageSetupData::SaveToIni(TChINIFile& ini, const TPrinterInfo& printer) const {
    ini.WriteString(Section, "FontFace", fFont.family());
    ini.WriteInteger(Section, "FontSize", fFont.pointSize());
    // Margins come from the printer record, so a margin of 12.6 loaded from the file is saved back
    // as 13.
    ini.WriteFloat(Section, "LeftMargin", printer.LeftS);
    ini.WriteFloat(Section, "RightMargin", printer.RightS);
    ini.WriteFloat(Section, "TopMargin", printer.TopS);
    ini.WriteFloat(Section, "BottomMargin", printer.BottomS);
    ini.WriteInteger(Section, "Orientation", Orientation == QPageLayout::Landscape ? 1 : 0);
}

void TPageSetupData::CopyLayoutTo(TPrinterInfo& printer) const {
    printer.LeftS = WholeMillimetres(Margins.pmLeftMargin);
    printer.RightS = WholeMillimetres(Margins.pmRightMargin);
    printer.TopS = WholeMillimetres(Margins.pmTopMargin);
    printer.BottomS = WholeMillimetres(Margins.pmBottomMargin);
    printer.Orientation = Orientation;
}

TPageSetupData& PageSetup() {
    static TPageSetupData data;
    return data;
}
