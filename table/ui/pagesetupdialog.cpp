/*
 * Builds the page settings dialog over a copy of TPageSetupData and writes the choices back only
 * when the dialog is accepted. The constructor builds the orientation, margin and font boxes, each
 * filling member pointers that later steps read, so the tab order and first focus come after all
 * three. fChosen holds the working font and the starting values; the spin boxes and radio group
 * hold the rest until Apply reads them. EditPageSetup runs the dialog modally and calls Apply on
 * acceptance.
 */
#include "pagesetupdialog.h"

#include "dialogbuttons.h"
#include "translation.h"
#include "uihelpers.h"

#include <QButtonGroup>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPictureSide = 72;

// A sheet with a turned-down corner and a few lines of text, upright or on its side.
QPixmap PagePicture(QPageLayout::Orientation orientation, qreal pixelRatio) {
    // The pixmap is sized in device pixels and tagged with the ratio, so it shows as 72 logical
    // pixels: a ratio of 2 gives 144 by 144 pixels.
    QPixmap picture(QSize(kPictureSide, kPictureSide) * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool portrait = orientation == QPageLayout::Portrait;
    const QSizeF sheet = portrait ? QSizeF(46, 62) : QSizeF(62, 46);
    // Centres the sheet. A portrait sheet of 46 by 62 in a 72-pixel square starts at 13, 5.
    const QRectF page(QPointF((kPictureSide - sheet.width()) / 2, (kPictureSide - sheet.height()) / 2),
                      sheet);
    const qreal fold = 10;
    // The outline cuts the top right corner. The top edge stops fold pixels short of the right
    // side, and a diagonal joins it to a point fold below the top.
    const QPolygonF outline({page.topLeft(), QPointF(page.right() - fold, page.top()),
                             QPointF(page.right(), page.top() + fold), page.bottomRight(),
                             page.bottomLeft()});
    painter.setPen(QPen(QColor(60, 60, 60), 1.2));
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline);
    painter.setBrush(QColor(220, 220, 220));
    // The grey triangle is the turned-down flap under that diagonal.
    painter.drawPolygon(
        QPolygonF({QPointF(page.right() - fold, page.top()), QPointF(page.right() - fold, page.top() + fold),
                   QPointF(page.right(), page.top() + fold)}));
    painter.setPen(QPen(QColor(120, 140, 180), 2));
    // Lines start 16 below the top, every 6 pixels, stopping before bottom-6. A portrait page (top
    // 5, bottom 67) gets y 21 to 57, seven lines; a landscape page (top 13, bottom 59) gets four.
    for (qreal y = page.top() + 16; y < page.bottom() - 6; y += 6)
        painter.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - 6, y));
    return picture;
}

} // namespace

TfmPageSetup::TfmPageSetup(const TPageSetupData& data, QWidget* owner) : QDialog(owner), fChosen(data) {
    setObjectName("PageSetup");
    setWindowTitle(Tr("Параметры печати таблиц"));
    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    fButtons->Enter()->setText(Tr("ОК"));
    fButtons->Enter()->setObjectName("Ok");
    fButtons->Cancel()->setObjectName("Cancel");
    fButtons->Help()->setObjectName("Help");

    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(BuildOrientation());
    row->addWidget(BuildMargins(), 1);
    column->addLayout(row);
    column->addWidget(BuildFont());
    column->addStretch();
    column->addWidget(fButtons);
    // SetTabOrder reads every control, so it runs after the three boxes are built.
    SetTabOrder();
    TranslateWindow(this);
    // BuildOrientation has checked one button, so checkedButton is not null here.
    fOrientation->checkedButton()->setFocus();
}

QGroupBox* TfmPageSetup::BuildOrientation() {
    auto* box = new QGroupBox(Tr("Ориентация"), this);
    box->setObjectName("OrientationBox");
    auto* portrait = new QRadioButton(Tr("&Книжная"), box);
    portrait->setObjectName("Portrait");
    portrait->setAccessibleName(Tr("Книжная"));
    auto* landscape = new QRadioButton(Tr("&Альбомная"), box);
    landscape->setObjectName("Landscape");
    landscape->setAccessibleName(Tr("Альбомная"));
    fOrientation = new QButtonGroup(box);
    // The button ids are the orientation values, so checkedId and button convert straight to and
    // from QPageLayout::Orientation.
    fOrientation->addButton(portrait, QPageLayout::Portrait);
    fOrientation->addButton(landscape, QPageLayout::Landscape);
    fOrientation->button(fChosen.Orientation)->setChecked(true);
    fPicture = new QLabel(box);
    fPicture->setObjectName("OrientationPicture");
    fPicture->setFixedSize(kPictureSide, kPictureSide);

    auto* grid = new QGridLayout(box);
    grid->addWidget(portrait, 0, 0);
    grid->addWidget(landscape, 1, 0);
    grid->addWidget(fPicture, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    // idToggled fires for the button turning off and the one turning on. Only the latter redraws,
    // so a switch paints once.
    connect(fOrientation, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            ShowOrientation();
    });
    // The initial check was set before the connection, so the first picture is drawn here.
    ShowOrientation();
    return box;
}

QGroupBox* TfmPageSetup::BuildMargins() {
    auto* box = new QGroupBox(Tr("Поля, миллиметры"), this);
    box->setObjectName("MarginsBox");
    auto* grid = new QGridLayout(box);
    const TPageMargins& margins = fChosen.Margins;
    // Each entry binds a reference to a member pointer, so the loop below assigns fTop, fBottom,
    // fLeft and fRight.
    const struct {
        QSpinBox*& Box;
        const char* Name;
        const char* Caption;
        float Value;
        int Row, Column;
    } places[] = {{fTop, "TopMargin", "&Верхнее:", margins.pmTopMargin, 0, 0},
                  {fBottom, "BottomMargin", "&Нижнее:", margins.pmBottomMargin, 1, 0},
                  {fLeft, "LeftMargin", "&Левое:", margins.pmLeftMargin, 0, 2},
                  {fRight, "RightMargin", "&Правое:", margins.pmRightMargin, 1, 2}};
    for (const auto& place : places) {
        auto* label = new QLabel(Tr(place.Caption), box);
        place.Box = new QSpinBox(box);
        place.Box->setObjectName(place.Name);
        // The screen reader name is the caption without its mnemonic ampersand.
        place.Box->setAccessibleName(label->text().remove('&'));
        // The same range ReadMargin clamps to.
        place.Box->setRange(0, TPageSetupData::MaxMargin);
        // A fractional margin is rounded as CopyLayoutTo rounds it: 12.5 shows as 13.
        place.Box->setValue(static_cast<int>(std::lround(place.Value)));
        label->setBuddy(place.Box);
        grid->addWidget(label, place.Row, place.Column);
        grid->addWidget(place.Box, place.Row, place.Column + 1);
    }
    // Column 2 holds the left and right captions; its minimum width keeps the two pairs of fields
    // apart.
    grid->setColumnMinimumWidth(2, 60);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QGroupBox* TfmPageSetup::BuildFont() {
    auto* box = new QGroupBox(Tr("&Шрифт"), this);
    box->setObjectName("FontBox");
    fFontText = new QLabel(box);
    fFontText->setObjectName("FontText");
    fFontText->setAccessibleName(Tr("Шрифт"));
    fFontText->setFrameShape(QFrame::StyledPanel);
    fFontText->setFrameShadow(QFrame::Sunken);
    fFontText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fFontButton = new QToolButton(box);
    fFontButton->setObjectName("ChooseFont");
    fFontButton->setText("...");
    fFontButton->setToolTip(Tr("Выбрать шрифт"));
    fFontButton->setAccessibleName(Tr("Выбрать шрифт"));
    connect(fFontButton, &QToolButton::clicked, this, &TfmPageSetup::ChooseFont);

    auto* row = new QHBoxLayout(box);
    row->addWidget(fFontText, 1);
    row->addWidget(fFontButton);
    ShowFont();
    return box;
}

void TfmPageSetup::SetTabOrder() {
    QWidget* order[] = {fOrientation->button(QPageLayout::Portrait),
                        fOrientation->button(QPageLayout::Landscape),
                        fTop,
                        fBottom,
                        fLeft,
                        fRight,
                        fFontButton,
                        fButtons->Enter(),
                        fButtons->Cancel(),
                        fButtons->Help()};
    // Chains each control to the next: ten controls give nine calls.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

QPageLayout::Orientation TfmPageSetup::Orientation() const {
    // Any id other than Landscape, including -1 when nothing is checked, counts as portrait.
    return fOrientation->checkedId() == QPageLayout::Landscape ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait;
}

void TfmPageSetup::ShowOrientation() {
    fPicture->setPixmap(PagePicture(Orientation(), devicePixelRatioF()));
    // The accessible name follows the picture, so a screen reader announces the shown orientation.
    fPicture->setAccessibleName(Orientation() == QPageLayout::Landscape ? Tr("Альбомная") : Tr("Книжная"));
}

void TfmPageSetup::ShowFont() {
    fFontText->setText(ChosenFont().family() + ", " + QString::number(ChosenFont().pointSize()));
}

void TfmPageSetup::ChooseFont() {
    QFontDialog dialog(ChosenFont(), this);
    dialog.setObjectName("FontDialog");
    // Cancelling the font dialog leaves the chosen font as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // SetFont drops bold, italic and underline and fixes a whole point size before the label shows
    // it.
    fChosen.SetFont(dialog.selectedFont());
    ShowFont();
}

void TfmPageSetup::Apply(TPageSetupData& data, TPrinterInfo& printer) const {
    // Spin box values are integers, so the margins become whole millimetres.
    data.Margins.pmTopMargin = static_cast<float>(fTop->value());
    data.Margins.pmBottomMargin = static_cast<float>(fBottom->value());
    data.Margins.pmLeftMargin = static_cast<float>(fLeft->value());
    data.Margins.pmRightMargin = static_cast<float>(fRight->value());
    data.Orientation = Orientation();
    data.SetFont(ChosenFont());
    // CopyLayoutTo does not touch the font, so the font is copied separately.
    data.CopyLayoutTo(printer);
    printer.Font = data.Font();
}

bool EditPageSetup(TPageSetupData& data, TPrinterInfo& printer, QWidget* owner) {
    // The dialog works on a copy, so Cancel leaves data and printer as they were.
    TfmPageSetup dialog(data, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Apply(data, printer);
    return true;
}
