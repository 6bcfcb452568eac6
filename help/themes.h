#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>

// The program's visual styles: the platform look "Windows" and four built-in styles. Which one is
// in use is kept in Zentrop.ini, section "Themes", key "CurrentTheme". How a style looks is up to
// the user interface; here are its name and the background colour that follows it.

struct TRgbColour {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    friend constexpr bool operator==(const TRgbColour&, const TRgbColour&) = default;
};

struct TThemeInfo {
    QStringView Name;
    bool HasBackground = false; // false: the caller's own colour is used
    TRgbColour Background;
};

inline constexpr QStringView ThemesSection = u"Themes";
inline constexpr QStringView CurrentThemeKey = u"CurrentTheme";
// The platform look, and the theme of a settings file that names none.
inline constexpr QStringView PlatformTheme = u"Windows";

// Every style, the platform look first.
std::span<const TThemeInfo> Themes();
QStringList ThemeNames();
// Theme names are matched without regard to case. Index of a theme in the list, 0 (the first
// entry) when the list does not hold it.
qsizetype ThemeIndex(const QStringList& names, QStringView theme);
// The background a grid uses under a theme: the theme's own, or defaultColour.
TRgbColour ThemeBackgroundColour(QStringView theme, TRgbColour defaultColour);

// "Не удалось установить тему "<name>"."
QString ThemeSwitchFailedText(const QString& theme);
// Shown when the program has no style besides the platform look.
QString NoThemesText();
