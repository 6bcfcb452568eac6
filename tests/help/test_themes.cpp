// Theme names, where the choice is kept, and the background colour each theme gives the grids.
#include "themes.h"

#include <gtest/gtest.h>

// Lookups ignore letter case ("iceberg classico" gives 3). An unknown name, or an empty list,
// falls back to index 0, the platform look.
TEST(Themes, NamesPlatformLookFirstAndFindTheStoredOne) {
    const QStringList names = ThemeNames();
    EXPECT_EQ(names, QStringList({"Windows", "Amethyst Kamri", "Aqua Light Slate", "Iceberg Classico",
                                  "Smokey Quartz Kamri"}));
    EXPECT_EQ(ThemesSection, u"Themes");
    EXPECT_EQ(CurrentThemeKey, u"CurrentTheme");
    EXPECT_EQ(PlatformTheme, u"Windows");

    EXPECT_EQ(ThemeIndex(names, u"Iceberg Classico"), 3);
    EXPECT_EQ(ThemeIndex(names, u"iceberg classico"), 3);
    EXPECT_EQ(ThemeIndex(names, u"Windows"), 0);
    EXPECT_EQ(ThemeIndex(names, u"Removed Theme"), 0) << "the first entry when the name is unknown";
    EXPECT_EQ(ThemeIndex({}, u"Windows"), 0);
}

TEST(Themes, BackgroundColourFollowsTheThemeElseTheCallers) {
    // {1, 2, 3} is a colour no theme gives, so any case that falls back to the caller's colour is
    // plain to see.
    const TRgbColour own{1, 2, 3};
    const struct {
        const char16_t* theme;
        TRgbColour colour;
    } cases[] = {
        {u"Amethyst Kamri", {206, 210, 223}},
        {u"Aqua Light Slate", {202, 200, 200}},
        {u"Iceberg Classico", {200, 217, 225}},
        {u"SMOKEY QUARTZ KAMRI", {243, 237, 230}},
        {u"Windows", own},
        {u"", own},
        {u"Iceberg", own},
    };
    // Names match ignoring case, as with "SMOKEY QUARTZ KAMRI". The platform theme, an empty name
    // and a partial name like "Iceberg" all return the caller's colour unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(ThemeBackgroundColour(c.theme, own), c.colour) << QString::fromUtf16(c.theme).toStdString();
}

TEST(Themes, MessagesOfTheThemeChoice) {
    EXPECT_EQ(ThemeSwitchFailedText("Aqua Light Slate"),
              QStringLiteral("Не удалось установить тему \"Aqua Light Slate\"."));
    // The text keeps a CR LF line break inside it, and the comparison checks those bytes exactly.
    EXPECT_EQ(NoThemesText(), QStringLiteral("Не обнаружено ни одной темы оформления, кроме стандартной\r\n"
                                             "темы Windows. Выбирать, к сожалению, нечего..."));
}
