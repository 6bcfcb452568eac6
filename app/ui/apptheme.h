#pragma once

#include <QString>

class TChINIFile;

// The program's visual styles on Qt: "Windows" is the style the application started with and the
// platform's palette; the four built-in themes are the Fusion style with a palette of their own
// background colour.

// Switches the application to a theme, its name matched without regard to case. Returns false and
// changes nothing for a name that is not a theme or without a QApplication; never raises.
bool ApplyTheme(const QString& theme);
// The theme applied last, "Windows" before any.
QString AppliedTheme();

// The theme kept in the settings file (Themes/CurrentTheme), "Windows" when there is none.
QString StoredTheme(const TChINIFile& ini);
// At start: applies the stored theme; a failure leaves the platform look.
void ApplyThemeAtStart(const TChINIFile& ini) noexcept;
