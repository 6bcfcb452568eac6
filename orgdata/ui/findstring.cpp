/*
 * Builds the text search window: the text, "Учитывать регистр" and the up/down choice on the left,
 * with "Найти", "Найти далее" and "Закрыть" stacked on the right. Each button press packs the
 * controls as they are at that moment into a TTextSearchRequest through Request, then emits Find
 * or FindNext. WA_DeleteOnClose destroys the window when it closes, so an owner that holds it in a
 * QPointer sees it as gone.
 */
#include "findstring.h"

#include "translation.h"
#include "uihelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmFindString::TfmFindString(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FindStringWindow"));
    // Closing deletes the window, so nothing may keep a raw pointer to it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Поиск"));

    auto* row = new QHBoxLayout(this);
    row->addWidget(BuildOptions(), 1);
    row->addWidget(BuildButtons());

    // Both search buttons are disabled while the text is empty. Calling the lambda once here
    // applies that to the empty start, since textChanged fires only on later edits.
    const auto enable = [this] {
        const bool any = !fText->text().isEmpty();
        fFind->setEnabled(any);
        fFindNext->setEnabled(any);
    };
    connect(fText, &QLineEdit::textChanged, this, enable);
    enable();
    connect(fFind, &QPushButton::clicked, this, [this] { emit Find(Request()); });
    connect(fFindNext, &QPushButton::clicked, this, [this] { emit FindNext(Request()); });
    connect(fClose, &QPushButton::clicked, this, &QDialog::close);

    // The chain runs text, case box, "вверх", "Найти", "Найти далее", "Закрыть"; "вниз" is not
    // placed in it.
    setTabOrder(fText, fMatchCase);
    setTabOrder(fMatchCase, fUp);
    setTabOrder(fUp, fFind);
    setTabOrder(fFind, fFindNext);
    setTabOrder(fFindNext, fClose);
    fText->setFocus();
    TranslateWindow(this);
}

QWidget* TfmFindString::BuildOptions() {
    auto* options = new QWidget(this);
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);

    auto* textRow = new QHBoxLayout;
    auto* label = new QLabel(Tr("Искать текст:"), options);
    fText = new QLineEdit(options);
    fText->setObjectName(QStringLiteral("SearchText"));
    fText->setAccessibleName(Tr("Искать текст:"));
    fText->setMinimumWidth(220);
    label->setBuddy(fText);
    textRow->addWidget(label);
    textRow->addWidget(fText, 1);
    column->addLayout(textRow);

    auto* lowerRow = new QHBoxLayout;
    fMatchCase = new QCheckBox(Tr("Учитывать регистр"), options);
    fMatchCase->setObjectName(QStringLiteral("MatchCase"));
    fMatchCase->setAccessibleName(Tr("Учитывать регистр"));
    lowerRow->addWidget(fMatchCase, 0, Qt::AlignBottom);
    lowerRow->addStretch();

    auto* direction = new QGroupBox(Tr("Направление"), options);
    direction->setObjectName(QStringLiteral("Direction"));
    direction->setAccessibleName(Tr("Направление"));
    auto* directions = new QHBoxLayout(direction);
    fUp = new QRadioButton(Tr("вверх"), direction);
    fUp->setObjectName(QStringLiteral("DirectionUp"));
    fUp->setAccessibleName(Tr("вверх"));
    fDown = new QRadioButton(Tr("вниз"), direction);
    fDown->setObjectName(QStringLiteral("DirectionDown"));
    fDown->setAccessibleName(Tr("вниз"));
    // The window starts searching downwards, so Request gives sdDown until the user picks "вверх".
    fDown->setChecked(true);
    // The group keeps the two direction buttons exclusive, so Request reads the direction from fUp
    // alone.
    auto* group = new QButtonGroup(direction);
    group->addButton(fUp);
    group->addButton(fDown);
    directions->addWidget(fUp);
    directions->addWidget(fDown);
    lowerRow->addWidget(direction);
    column->addLayout(lowerRow);
    column->addStretch();
    return options;
}

QWidget* TfmFindString::BuildButtons() {
    auto* buttons = new QWidget(this);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    const auto add = [buttons, column](const char* name, const char* text) {
        auto* button = new QPushButton(Tr(text), buttons);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(Tr(text));
        column->addWidget(button);
        return button;
    };
    fFind = add("FindButton", "Найти");
    fFindNext = add("FindNextButton", "Найти далее");
    fClose = add("CloseButton", "Закрыть");
    column->addStretch();
    // As the default button, "Найти" is pressed by Enter in the text field.
    fFind->setDefault(true);
    return buttons;
}

TTextSearchRequest TfmFindString::Request() const {
    return {fText->text(), fMatchCase->isChecked(), fUp->isChecked() ? sdUp : sdDown};
}
