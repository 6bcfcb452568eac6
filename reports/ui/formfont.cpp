/*
 * Caches each distinct text's advance, measured once with the device's font metrics, in a hash for
 * later calls.
 */
#include "formfont.h"

TFormFont::TFormFont(const QFont& font, const QPaintDevice* device) : fFont(font), fMetrics(font, device) {}

double TFormFont::Width(const QString& text) {
    auto known = fWidths.constFind(text);
    if (known == fWidths.cend())
        known = fWidths.insert(text, fMetrics.horizontalAdvance(text));
    return *known;
}
