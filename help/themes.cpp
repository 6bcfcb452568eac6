/*
 * Lists the built-in themes in one fixed table and answers questions about it by name: the names
 * for a choice list, a name's position in such a list and the grid background a theme brings.
 * Every name comparison ignores case.
 */
#include "themes.h"

#include "translation.h"

#include <array>

namespace {

// The platform look comes first and has no background, so asking for its colour always gives back
// the caller's.
constexpr std::array<TThemeInfo, 5> kThemes{{
    {PlatformTheme, false, {}},
    {u"Amethyst Kamri", true, {206, 210, 223}},
    {u"Aqua Light Slate", true, {202, 200, 200}},
    {u"Iceberg Classico", true, {200, 217, 225}},
    {u"Smokey Quartz Kamri", true, {243, 237, 230}},
}};

} // namespace

std::span<const TThemeInfo> Themes() {
    return kThemes;
}

QStringList ThemeNames() {
    QStringList names;
    names.reserve(static_cast<qsizetype>(kThemes.size()));
    for (const TThemeInfo& theme : kThemes)
        names.append(theme.Name.toString());
    return names;
}

// An unknown name gives 0, which for a list built by ThemeNames is the platform look.
qsizetype ThemeIndex(const QStringList& names, QStringView theme) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (theme.compare(names[i], Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

TRgbColour ThemeBackgroundColour(QStringView theme, TRgbColour defaultColour) {
    for (const TThemeInfo& info : kThemes)
        if (info.HasBackground && theme.compare(info.Name, Qt::CaseInsensitive) == 0)
            return info.Background;
    return defaultColour;
}

QString ThemeSwitchFailedText(const QString& theme) {
    return TranslateText(QStringLiteral("Не удалось установить тему ")) + u'"' + theme +
           QStringLiteral("\".");
}

QString NoThemesText() {
    return TranslateText(QStringLiteral("Не обнаружено ни одной темы оформления, кроме стандартной\r\n"
                                        "темы Windows. Выбирать, к сожалению, нечего..."));
}
