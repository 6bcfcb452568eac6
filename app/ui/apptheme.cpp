/*
 * Applies the named themes to the Qt application. A theme with its own background gets Fusion and
 * a palette derived from that colour, with a fixed accent for the four listed names and a darker
 * shade otherwise. A theme without one goes back to the style captured at the first call and the
 * platform palette. The last applied name is kept for AppliedTheme. At start the name is read from
 * the settings file and any exception is swallowed.
 */
#include "apptheme.h"

#include "chinifile.h"
#include "themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace {

struct TThemeAccent {
    QStringView Name;
    TRgbColour Highlight;
};

// Selection colours that go with each theme's background.
constexpr TThemeAccent kAccents[] = {
    {u"Amethyst Kamri", {108, 84, 148}},
    {u"Aqua Light Slate", {46, 122, 148}},
    {u"Iceberg Classico", {56, 108, 164}},
    {u"Smokey Quartz Kamri", {138, 106, 84}},
};

QColor ToColor(TRgbColour colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

const TThemeInfo* FindTheme(QStringView name) {
    for (const TThemeInfo& theme : Themes())
        if (name.compare(theme.Name, Qt::CaseInsensitive) == 0)
            return &theme;
    return nullptr;
}

// The name is matched exactly and with case here, unlike in FindTheme. A theme missing from
// kAccents gets its background at half brightness (darker(200)).
QColor Accent(const TThemeInfo& theme, const QColor& background) {
    for (const TThemeAccent& accent : kAccents)
        if (accent.Name == theme.Name)
            return ToColor(accent.Highlight);
    return background.darker(200);
}

QPalette ThemePalette(const TThemeInfo& theme) {
    const QColor background = ToColor(theme.Background);
    const QColor accent = Accent(theme, background);
    // Derives the light, dark and text colours from the background.
    QPalette palette(background, background);
    // Edit fields are about 12% brighter than the window and tooltips about 8%, so both stand
    // apart from the background.
    palette.setColor(QPalette::Base, background.lighter(112));
    palette.setColor(QPalette::AlternateBase, background);
    palette.setColor(QPalette::ToolTipBase, background.lighter(108));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    return palette;
}

// The style the application started with: "Windows" goes back to it.
QString& PlatformStyle() {
    static QString name;
    return name;
}

QString& Applied() {
    static QString name = PlatformTheme.toString();
    return name;
}

} // namespace

bool ApplyTheme(const QString& theme) {
    const TThemeInfo* info = FindTheme(theme);
    if (!info || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // Captured once, before the first setStyle replaces it, so every later switch back still finds
    // the start-up style.
    if (PlatformStyle().isEmpty())
        PlatformStyle() = QApplication::style()->name();

    if (!QApplication::setStyle(info->HasBackground ? QStringLiteral("Fusion") : PlatformStyle()))
        return false;
    // An empty palette resolves to the platform's own.
    QApplication::setPalette(info->HasBackground ? ThemePalette(*info) : QPalette());
    // Stored in the theme table's spelling, not the caller's, so a name given in another case
    // reads back as the table writes it.
    Applied() = info->Name.toString();
    return true;
}

QString AppliedTheme() {
    return Applied();
}

QString StoredTheme(const TChINIFile& ini) {
    return ini.ReadString(ThemesSection.toString(), CurrentThemeKey.toString(), PlatformTheme.toString());
}

void ApplyThemeAtStart(const TChINIFile& ini) noexcept {
    try {
        ApplyTheme(StoredTheme(ini));
    } catch (...) {
        // The look is not worth failing the start for.
    }
}
