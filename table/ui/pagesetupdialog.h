#pragma once

#include "helptopics.h"
#include "pagesetup.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;
class TEnterCancelHelpButtons;

// "Параметры печати таблиц": orientation with a picture of the page, the four margins in whole
// millimetres, and the font, chosen in the font dialog and kept without bold, italic or underline.
class TfmPageSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htTablePrintSettings;

    explicit TfmPageSetup(const TPageSetupData& data, QWidget* owner = nullptr);

    QPageLayout::Orientation Orientation() const;
    const QFont& ChosenFont() const { return fChosen.Font(); }
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }

    // Copies the margins, the orientation and the font into the page settings and the printer record.
    void Apply(TPageSetupData& data, TPrinterInfo& printer) const;

private:
    QGroupBox* BuildOrientation();
    QGroupBox* BuildMargins();
    QGroupBox* BuildFont();
    void SetTabOrder();
    void ShowOrientation();
    void ShowFont();
    void ChooseFont();

    // The dialog's working copy: the font and the values the controls started from.
    TPageSetupData fChosen;
    QButtonGroup* fOrientation = nullptr;
    QLabel* fPicture = nullptr;
    QSpinBox* fTop = nullptr;
    QSpinBox* fBottom = nullptr;
    QSpinBox* fLeft = nullptr;
    QSpinBox* fRight = nullptr;
    QLabel* fFontText = nullptr;
    QToolButton* fFontButton = nullptr;
    TEnterCancelHelpButtons* fButtons = nullptr;
};

// Opens the dialog over the page settings; on "ОК" applies it to data and printer and returns true.
// The caller saves the section PAGE_SETUP.
bool EditPageSetup(TPageSetupData& data, TPrinterInfo& printer, QWidget* owner = nullptr);
