// Themes on the application, the theme choice dialog and its setting, and the language choice.
#include "apptheme.h"
#include "chinifile.h"
#include "dialogbuttons.h"
#include "languagechoice.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "themedialog.h"
#include "themes.h"
#include "uitesting.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Fixture for themes: records the platform look once, keeps a per-test ini file and answers the
// theme dialog.
class ThemeTest : public testing::Test {
protected:
    // Runs once before any test of the suite applies a theme, so the recorded style and window
    // colour are the platform's own.
    static void SetUpTestSuite() {
        // What "Windows" has to bring back: the look before any theme.
        PlatformStyle = QApplication::style()->name();
        PlatformWindow = QApplication::palette().color(QPalette::Window);
    }
    // Each test ends back on "Windows", so the next one starts from the platform look whatever it
    // applied.
    void TearDown() override { ApplyTheme(QStringLiteral("Windows")); }

    // The ini lives in a fresh temporary directory per test, so there is no file until a test
    // writes one.
    QString IniPath() const { return fDir.filePath("Zentrop.ini"); }
    void StoreTheme(const QString& theme) {
        TChINIFile(IniPath()).WriteString("Themes", "CurrentTheme", theme);
    }
    QByteArray IniBytes() const {
        QFile file(IniPath());
        // A missing file reads as an empty byte array, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QColor Window() { return QApplication::palette().color(QPalette::Window); }

    // Answers the theme dialog: checks the selected name, then picks one (empty: cancel).
    static TModalAnswer Choose(const QString& selected, const QString& pick, bool doubleClick = false) {
        return TModalAnswer([=](QDialog& dialog) {
            auto* select = DialogAs<TfmSelectTheme>(dialog);
            ASSERT_NE(select, nullptr);
            // Checked before any click: the name the dialog opened on.
            EXPECT_EQ(select->Chosen(), selected);
            // An empty pick cancels through the Cancel button.
            if (pick.isEmpty()) {
                QTest::mouseClick(select->Buttons()->Cancel(), Qt::LeftButton);
                return;
            }
            const QList<QListWidgetItem*> items = select->List()->findItems(pick, Qt::MatchExactly);
            // Exactly one row must carry the name, so the click lands on a single known item.
            ASSERT_EQ(items.size(), 1);
            // The item's centre in viewport coordinates, where a user's click would select it.
            const QPoint at = select->List()->visualItemRect(items[0]).center();
            if (doubleClick) {
                // As the platform delivers it: the first click, then the second as a double-click.
                QTest::mouseClick(select->List()->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(select->List()->viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(select->List()->viewport(), Qt::LeftButton, {}, at);
                // Enter accepts the selected name.
                QTest::mouseClick(select->Buttons()->Enter(), Qt::LeftButton);
            }
        });
    }

    // Inline static members hold the suite-wide values without an out-of-class definition.
    static inline QString PlatformStyle;
    static inline QColor PlatformWindow;
    QTemporaryDir fDir;
};

TEST_F(ThemeTest, EachBuiltInThemeIsFusionOnItsBackgroundAndWindowsBringsThePlatformLookBack) {
    const struct {
        const char* name;
        QColor background;
    } themes[] = {
        {"Amethyst Kamri", QColor(206, 210, 223)},
        {"aqua light slate", QColor(202, 200, 200)},
        {"Iceberg Classico", QColor(200, 217, 225)},
        {"SMOKEY QUARTZ KAMRI", QColor(243, 237, 230)},
    };
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.name);
        // Names are given in mixed case ("aqua light slate", "SMOKEY QUARTZ KAMRI"), and
        // AppliedTheme is compared ignoring case, so lookup ignores case.
        ASSERT_TRUE(ApplyTheme(theme.name));
        EXPECT_EQ(AppliedTheme().compare(theme.name, Qt::CaseInsensitive), 0);
        EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
        EXPECT_EQ(Window(), theme.background);
        const QPalette palette = QApplication::palette();
        // Both checks guard the palette itself: a selection or text the same colour as the base
        // would not be visible.
        EXPECT_NE(palette.color(QPalette::Highlight), palette.color(QPalette::Base)) << "selection must show";
        EXPECT_NE(palette.color(QPalette::Text), palette.color(QPalette::Base)) << "text must show";

        // Going back to "Windows" after each theme checks the platform look is restored from every
        // one of them, not just the last.
        ASSERT_TRUE(ApplyTheme(QStringLiteral("Windows")));
        EXPECT_EQ(AppliedTheme(), QStringLiteral("Windows"));
        EXPECT_EQ(QApplication::style()->name(), PlatformStyle);
        EXPECT_EQ(Window(), PlatformWindow);
    }
    EXPECT_EQ(AppliedTheme(), QStringLiteral("Windows"));
}

TEST_F(ThemeTest, AnUnknownThemeChangesNothing) {
    ASSERT_TRUE(ApplyTheme(QStringLiteral("Iceberg Classico")));
    // An empty name, an unknown one and a prefix of a real name ("Iceberg") all fail, so a name
    // must match whole.
    for (const char* name : {"", "Nonexistent", "Iceberg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ApplyTheme(name));
        EXPECT_EQ(AppliedTheme(), QStringLiteral("Iceberg Classico"));
        // Still Iceberg Classico's colour, so the failed call left the palette alone.
        EXPECT_EQ(Window(), QColor(200, 217, 225));
    }
}

TEST_F(ThemeTest, AtStartTheStoredThemeIsAppliedAndAnyFailureLeavesThePlatformLook) {
    const struct {
        const char* name;
        const char* fileText; // nullptr: no file
        const char* applied;
    } cases[] = {
        {"stored", "[Themes]\nCurrentTheme=Smokey Quartz Kamri\n", "Smokey Quartz Kamri"},
        {"no file", nullptr, "Windows"},
        {"no key", "[Themes]\nOther=1\n", "Windows"},
        {"unknown theme", "[Themes]\nCurrentTheme=Nonexistent\n", "Windows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed for each case so a file from the previous case cannot remain.
        QFile::remove(IniPath());
        if (c.fileText) {
            QFile file(IniPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.fileText);
        }
        const TChINIFile ini(IniPath());
        ApplyThemeAtStart(ini);
        EXPECT_EQ(AppliedTheme(), c.applied);
        // Reset between cases so each is judged from the platform look, not the previous case's
        // theme.
        ApplyTheme(QStringLiteral("Windows"));
    }
}

TEST_F(ThemeTest, TheDialogOpensOnTheStoredThemeAndStoresAndAppliesTheChoice) {
    StoreTheme(QStringLiteral("Iceberg Classico"));
    TChINIFile ini(IniPath());
    int resets = 0;
    auto answer = Choose(QStringLiteral("Iceberg Classico"), QStringLiteral("Amethyst Kamri"));
    // The callback runs once for an accepted choice; the second argument is left null.
    EXPECT_TRUE(ChooseTheme(ini, nullptr, [&resets] { ++resets; }));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(resets, 1);
    // The choice is written under Themes/CurrentTheme and applied at once, as the window colour
    // shows.
    EXPECT_EQ(ini.ReadString("Themes", "CurrentTheme", ""), QStringLiteral("Amethyst Kamri"));
    EXPECT_EQ(AppliedTheme(), QStringLiteral("Amethyst Kamri"));
    EXPECT_EQ(Window(), QColor(206, 210, 223));

    // A double-click on a name chooses it as well.
    auto again = Choose(QStringLiteral("Amethyst Kamri"), QStringLiteral("Aqua Light Slate"), true);
    // Called with the ini only, so no reset callback is passed.
    EXPECT_TRUE(ChooseTheme(ini));
    EXPECT_EQ(ini.ReadString("Themes", "CurrentTheme", ""), QStringLiteral("Aqua Light Slate"));
    EXPECT_EQ(AppliedTheme(), QStringLiteral("Aqua Light Slate"));
}

TEST_F(ThemeTest, ChoosingTheStoredThemeOrCancellingWritesNothing) {
    const struct {
        const char* name;
        const char* stored; // nullptr: no file
        const char* selected;
        const char* pick; // "": cancel
        bool accepted;
    } cases[] = {
        {"no file, Windows chosen", nullptr, "Windows", "Windows", true},
        {"stored theme chosen", "Smokey Quartz Kamri", "Smokey Quartz Kamri", "Smokey Quartz Kamri", true},
        {"stored in other case", "iceberg classico", "Iceberg Classico", "Iceberg Classico", true},
        {"cancelled", "Smokey Quartz Kamri", "Smokey Quartz Kamri", "", false},
        {"unknown stored, cancelled", "Nonexistent", "Windows", "", false},
    };
    // Traced: choosing the stored theme, even one stored in other case, is accepted and resets
    // once but writes nothing; cancelling returns false with no reset; an unknown stored name
    // opens the dialog on "Windows".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(IniPath());
        if (c.stored)
            StoreTheme(c.stored);
        // Bytes taken before the dialog so the file can be compared byte for byte after it.
        const QByteArray before = IniBytes();
        TChINIFile ini(IniPath());
        int resets = 0;
        auto answer = Choose(c.selected, c.pick);
        EXPECT_EQ(ChooseTheme(ini, nullptr, [&resets] { ++resets; }), c.accepted);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(resets, c.accepted ? 1 : 0);
        EXPECT_EQ(IniBytes(), before);
        // Choosing "Windows" with no file creates none.
        EXPECT_EQ(QFile::exists(IniPath()), c.stored != nullptr);
        // Nothing here is applied: accepting the stored theme leaves the look on "Windows".
        EXPECT_EQ(AppliedTheme(), QStringLiteral("Windows"));
    }
}

TEST_F(ThemeTest, TheDialogShowsItsTextsAndHelpTopic23) {
    std::vector<int> opened;
    // SetHelpHandler returns the previous handler, which is restored below so later tests keep it.
    const THelpHandler before =
        SetHelpHandler([&opened](QWidget*, int context) { opened.push_back(context); });
    // Built directly with "Windows" current, without a modal loop, so the test can inspect it and
    // then click.
    TfmSelectTheme dialog(ThemeNames(), QStringLiteral("Windows"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор темы оформления программы"));
    EXPECT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Доступны для выбора следующие темы:"));
    QStringList names;
    for (int row = 0; row < dialog.List()->count(); ++row)
        names << dialog.List()->item(row)->text();
    // "Windows" comes first, then the built-in themes in this capitalisation.
    EXPECT_EQ(names, QStringList({"Windows", "Amethyst Kamri", "Aqua Light Slate", "Iceberg Classico",
                                  "Smokey Quartz Kamri"}));
    EXPECT_TRUE(dialog.Buttons()->Enter()->isDefault());
    dialog.show();
    QTest::mouseClick(dialog.Buttons()->Help(), Qt::LeftButton);
    SetHelpHandler(before);
    // The Help button opens context 23, and only once.
    EXPECT_EQ(opened, std::vector<int>{23});
}

TEST(LanguageChoiceTest, WithoutDictionariesTheChoiceReportsTheErrorAndChangesNothing) {
    TScriptedMessageBox box;
    TMessageBoxHostScope scope(box);
    // With no dictionaries, exactly one error box with only "OK" is shown.
    ChooseLanguage();
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("Ошибка работы со словарями!")});
    ASSERT_EQ(box.Shown.size(), 1u);
    // Icon and button bits are checked separately through their masks.
    EXPECT_EQ(box.Shown[0].Flags & mbIconMask, mbIconError);
    EXPECT_EQ(box.Shown[0].Flags & mbButtonsMask, mbOK);
}

} // namespace
