// The page settings in the section PAGE_SETUP and their dialog "Параметры печати таблиц".

#include "chinifile.h"
#include "pagesetup.h"
#include "pagesetupdialog.h"
#include "uitesting.h"

#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The section every key in these tests is read from and written to.
const QString kSection = "PAGE_SETUP";

} // namespace

class PageSetupIniTest : public testing::Test {
protected:
    // Every test writes its file into fDir, so a directory that could not be made fails the test
    // at once.
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }

    // Rewrites Zentrop.ini with exactly the given text and opens a new TChINIFile on it. The
    // previous object in fIni is destroyed, so a reference returned by an earlier call must not be
    // used after the next one.
    TChINIFile& Ini(const QByteArray& text) {
        QFile file(fDir.filePath("Zentrop.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        fIni = std::make_unique<TChINIFile>(file.fileName());
        return *fIni;
    }

    QTemporaryDir fDir;
    std::unique_ptr<TChINIFile> fIni;
    TPageSetupData fData;
    TPrinterInfo fPrinter;
};

TEST_F(PageSetupIniTest, FractionalMarginsStayInThePageSettingsAndAreSavedRounded) {
    TChINIFile& ini =
        Ini("[PAGE_SETUP]\nFontFace=DejaVu Serif\nFontSize=11\nLeftMargin=12.6\nRightMargin=7,4\n"
            "TopMargin=0\nBottomMargin=25.5\nOrientation=1\n");
    // "12.6" and "7,4" both parse, so a comma is accepted as the decimal mark. The fractions stay
    // in fData.
    fData.LoadFromIni(ini, fPrinter);

    EXPECT_EQ(fData.Font().family(), "DejaVu Serif");
    EXPECT_EQ(fData.Font().pointSize(), 11);
    EXPECT_FLOAT_EQ(fData.Margins.pmLeftMargin, 12.6f);
    EXPECT_FLOAT_EQ(fData.Margins.pmRightMargin, 7.4f);
    EXPECT_FLOAT_EQ(fData.Margins.pmTopMargin, 0);
    EXPECT_FLOAT_EQ(fData.Margins.pmBottomMargin, 25.5f);
    EXPECT_EQ(fData.Orientation, QPageLayout::Landscape);
    // fPrinter receives the rounded margins: 12.6 becomes 13, 7.4 becomes 7 and 25.5 becomes 26.
    EXPECT_EQ(fPrinter.LeftS, 13);
    EXPECT_EQ(fPrinter.RightS, 7);
    EXPECT_EQ(fPrinter.TopS, 0);
    EXPECT_EQ(fPrinter.BottomS, 26);
    EXPECT_EQ(fPrinter.Orientation, QPageLayout::Landscape);

    // The file gets the rounded integers from the printer side, such as "13", not the fractions.
    fData.SaveToIni(ini, fPrinter);
    TChINIFile reread(ini.FileName());
    EXPECT_EQ(reread.ReadString(kSection, "LeftMargin", ""), "13");
    EXPECT_EQ(reread.ReadString(kSection, "RightMargin", ""), "7");
    EXPECT_EQ(reread.ReadString(kSection, "BottomMargin", ""), "26");
    EXPECT_EQ(reread.ReadString(kSection, "Orientation", ""), "1");
    EXPECT_EQ(reread.ReadString(kSection, "FontFace", ""), "DejaVu Serif");
    EXPECT_EQ(reread.ReadString(kSection, "FontSize", ""), "11");
}

TEST_F(PageSetupIniTest, AbsentKeysKeepTheCurrentValues) {
    fData.Margins.pmTopMargin = 17.25f;
    fData.Orientation = QPageLayout::Landscape;
    // LeftMargin=3 is in another section and is ignored. Keys missing from PAGE_SETUP leave the
    // defaults (DejaVu Sans, 9, left margin 20) and the preset top margin 17.25 untouched.
    fData.LoadFromIni(Ini("[OTHER]\nLeftMargin=3\n[PAGE_SETUP]\nRightMargin=9\n"), fPrinter);

    EXPECT_EQ(fData.Font().family(), "DejaVu Sans");
    EXPECT_EQ(fData.Font().pointSize(), 9);
    EXPECT_FLOAT_EQ(fData.Margins.pmLeftMargin, 20);
    EXPECT_FLOAT_EQ(fData.Margins.pmRightMargin, 9);
    EXPECT_FLOAT_EQ(fData.Margins.pmTopMargin, 17.25f);
    EXPECT_EQ(fData.Orientation, QPageLayout::Landscape);
    // The printer side is still filled from the kept values, with 17.25 rounded to 17.
    EXPECT_EQ(fPrinter.TopS, 17);
    EXPECT_EQ(fPrinter.LeftS, 20);
}

TEST_F(PageSetupIniTest, OrientationZeroIsPortraitAnythingElseLandscape) {
    const struct {
        const char* Value;
        QPageLayout::Orientation Expected;
    } cases[] = {{"0", QPageLayout::Portrait},
                 {"1", QPageLayout::Landscape},
                 {"2", QPageLayout::Landscape},
                 {"-1", QPageLayout::Landscape}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Value);
        TPageSetupData data;
        TPrinterInfo printer;
        // Each case replaces the file. Only "0" gives portrait, and saving writes back 1 or 0, so
        // "2" and "-1" become 1.
        TChINIFile& ini = Ini(QByteArray("[PAGE_SETUP]\nOrientation=") + test.Value + "\n");
        data.LoadFromIni(ini, printer);
        EXPECT_EQ(data.Orientation, test.Expected);
        EXPECT_EQ(printer.Orientation, test.Expected);
        data.SaveToIni(ini, printer);
        // The default -7 would show up if the key had not been written at all.
        EXPECT_EQ(ini.ReadInteger(kSection, "Orientation", -7),
                  test.Expected == QPageLayout::Landscape ? 1 : 0);
    }
}

// A hand-edited file must not leave a print with no room on the page or an invisible font.
TEST_F(PageSetupIniTest, ValuesOutsideTheirRangeAreKeptWithinIt) {
    // Traced: an empty face or a size of 0 falls back to DejaVu Sans, 9. -5 rises to 0 and 5000
    // falls to 100. "abc" does not parse and keeps the default 20 rather than 0, and 100 stays as
    // the top of the range.
    fData.LoadFromIni(Ini("[PAGE_SETUP]\nFontFace=\nFontSize=0\nLeftMargin=-5\nRightMargin=5000\n"
                          "TopMargin=abc\nBottomMargin=100\n"),
                      fPrinter);
    EXPECT_EQ(fData.Font().family(), "DejaVu Sans");
    EXPECT_EQ(fData.Font().pointSize(), 9);
    EXPECT_FLOAT_EQ(fData.Margins.pmLeftMargin, 0);
    EXPECT_FLOAT_EQ(fData.Margins.pmRightMargin, 100);
    EXPECT_FLOAT_EQ(fData.Margins.pmTopMargin, 20);
    EXPECT_FLOAT_EQ(fData.Margins.pmBottomMargin, 100);
}

TEST(PageSetupDataTest, FontKeepsFamilyAndSizeOnly) {
    QFont font("DejaVu Serif");
    font.setPointSize(12);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    TPageSetupData data;
    // SetFont keeps only family and point size; bold, italic and underline are dropped.
    data.SetFont(font);
    EXPECT_EQ(data.Font().family(), "DejaVu Serif");
    EXPECT_EQ(data.Font().pointSize(), 12);
    EXPECT_FALSE(data.Font().bold());
    EXPECT_FALSE(data.Font().italic());
    EXPECT_FALSE(data.Font().underline());
}

class PageSetupDialogTest : public testing::Test {
protected:
    PageSetupDialogTest() {
        // Margins in the order left, right, top, bottom, with a fractional left margin to show
        // rounding in the dialog. Copies is set to check that the dialog leaves it alone.
        fData.Margins = {12.6f, 8, 20, 15};
        fPrinter.Copies = 3;
    }

    TPageSetupData fData;
    TPrinterInfo fPrinter;
};

TEST_F(PageSetupDialogTest, ShowsTheSettings) {
    TfmPageSetup dialog(fData);
    EXPECT_EQ(dialog.windowTitle(), "Параметры печати таблиц");
    // The integer spin box shows 12.6 as 13. Its 0..100 range matches the clamping used when
    // loading the file.
    EXPECT_EQ(FindNamed<QSpinBox>(dialog, "LeftMargin")->value(), 13);
    EXPECT_EQ(FindNamed<QSpinBox>(dialog, "RightMargin")->value(), 8);
    EXPECT_EQ(FindNamed<QSpinBox>(dialog, "TopMargin")->value(), 20);
    EXPECT_EQ(FindNamed<QSpinBox>(dialog, "BottomMargin")->value(), 15);
    EXPECT_EQ(FindNamed<QSpinBox>(dialog, "TopMargin")->maximum(), 100);
    EXPECT_EQ(FindNamed<QSpinBox>(dialog, "TopMargin")->minimum(), 0);
    EXPECT_TRUE(FindNamed<QRadioButton>(dialog, "Portrait")->isChecked());
    EXPECT_EQ(FindNamed<QLabel>(dialog, "FontText")->text(), "DejaVu Sans, 9");
    EXPECT_EQ(FindNamed<QPushButton>(dialog, "Ok")->text(), "ОК");
    EXPECT_TRUE(FindNamed<QPushButton>(dialog, "Ok")->isDefault());
}

TEST_F(PageSetupDialogTest, OkCopiesMarginsOrientationAndFontIntoBoth) {
    // The lambda answers the modal dialog that EditPageSetup opens; clicking Ok makes that call
    // return true.
    TModalAnswer answer([](QDialog& dialog) {
        FindNamed<QSpinBox>(dialog, "TopMargin")->setValue(7);
        FindNamed<QRadioButton>(dialog, "Landscape")->click();
        EXPECT_EQ(FindNamed<QLabel>(dialog, "OrientationPicture")->accessibleName(), "Альбомная");
        FindNamed<QPushButton>(dialog, "Ok")->click();
    });
    ASSERT_TRUE(EditPageSetup(fData, fPrinter));

    EXPECT_FLOAT_EQ(fData.Margins.pmTopMargin, 7);
    // Ok writes the spin-box value back, so the left margin 12.6 becomes 13 in the page settings
    // too.
    EXPECT_FLOAT_EQ(fData.Margins.pmLeftMargin, 13);
    EXPECT_EQ(fData.Orientation, QPageLayout::Landscape);
    EXPECT_EQ(fPrinter.TopS, 7);
    EXPECT_EQ(fPrinter.LeftS, 13);
    EXPECT_EQ(fPrinter.RightS, 8);
    EXPECT_EQ(fPrinter.BottomS, 15);
    EXPECT_EQ(fPrinter.Orientation, QPageLayout::Landscape);
    EXPECT_EQ(fPrinter.Font.family(), "DejaVu Sans");
    // Copies stays at 3; the dialog only copies margins, orientation and font.
    EXPECT_EQ(fPrinter.Copies, 3);
}

TEST_F(PageSetupDialogTest, CancelChangesNothing) {
    TModalAnswer answer([](QDialog& dialog) {
        FindNamed<QSpinBox>(dialog, "TopMargin")->setValue(7);
        FindNamed<QRadioButton>(dialog, "Landscape")->click();
        FindNamed<QPushButton>(dialog, "Cancel")->click();
    });
    // Cancel returns false, and the page settings keep the unrounded 12.6 as well as the old top
    // margin and orientation.
    EXPECT_FALSE(EditPageSetup(fData, fPrinter));
    EXPECT_FLOAT_EQ(fData.Margins.pmTopMargin, 20);
    EXPECT_FLOAT_EQ(fData.Margins.pmLeftMargin, 12.6f);
    EXPECT_EQ(fData.Orientation, QPageLayout::Portrait);
    EXPECT_EQ(fPrinter.TopS, 20);
}

TEST_F(PageSetupDialogTest, ChosenFontLosesBoldItalicAndUnderline) {
    TfmPageSetup dialog(fData);
    // The page dialog is shown without blocking, so the font dialog that ChooseFont opens is the
    // one the answer handles.
    dialog.show();
    TModalAnswer answer([](QDialog& fontDialog) {
        QFont font("DejaVu Serif");
        font.setPointSize(12);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        DialogAs<QFontDialog>(fontDialog)->setCurrentFont(font);
        fontDialog.accept();
    });
    FindNamed<QToolButton>(dialog, "ChooseFont")->click();
    // Answered() shows that the font dialog really opened. Without it, the checks below could pass
    // on the old label.
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(FindNamed<QLabel>(dialog, "FontText")->text(), "DejaVu Serif, 12");

    // Apply copies the chosen font into both the page settings and the printer, each without bold,
    // italic or underline.
    dialog.Apply(fData, fPrinter);
    for (const QFont& font : {fData.Font(), fPrinter.Font}) {
        EXPECT_EQ(font.family(), "DejaVu Serif");
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_FALSE(font.bold() || font.italic() || font.underline());
    }
}
