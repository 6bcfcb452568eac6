/*
 * Builds the card search dialog and turns its two fields into one card number. The constructor
 * lays out the fields from BuildFields above the Enter, Cancel and Help buttons. It then ties
 * Enter's enabled state to the card code text and fixes the tab order. accept parses both fields
 * through CardNumber and emits Find instead of closing, so the window can serve several searches
 * in a row.
 */
#include "cardno.h"

#include "dialogbuttons.h"
#include "messagebox.h"
#include "peoplesearch.h"
#include "translation.h"
#include "uihelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmCardNo::TfmCardNo(QWidget* owner)
    : QDialog(owner), fButtons(new TEnterCancelHelpButtons(*this, HelpContext)) {
    setObjectName(QStringLiteral("CardNoWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Поиск по номеру карты"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildFields());
    column->addStretch();
    column->addWidget(fButtons);

    fButtons->Enter()->setText(Tr("Найти"));
    fButtons->Enter()->setObjectName(QStringLiteral("FindButton"));
    fButtons->Enter()->setAccessibleName(Tr("Найти"));
    fButtons->Cancel()->setText(Tr("Закрыть"));
    fButtons->Cancel()->setObjectName(QStringLiteral("CloseButton"));
    fButtons->Cancel()->setAccessibleName(Tr("Закрыть"));
    fButtons->Help()->setObjectName(QStringLiteral("HelpButton"));
    fButtons->Help()->setAccessibleName(Tr("Помощь"));

    // The lambda is run once here, so Enter starts disabled while the card code is empty, and then
    // again on every edit of that field.
    const auto enable = [this] { fButtons->Enter()->setEnabled(!fCardCode->text().isEmpty()); };
    connect(fCardCode, &QLineEdit::textChanged, this, enable);
    enable();

    // Tab goes from the family code to the card code and then through the buttons. Focus starts on
    // the card code because it is the field accept requires.
    setTabOrder(fFamilyCode, fCardCode);
    setTabOrder(fCardCode, fButtons->Enter());
    setTabOrder(fButtons->Enter(), fButtons->Cancel());
    setTabOrder(fButtons->Cancel(), fButtons->Help());
    fCardCode->setFocus();
    TranslateWindow(this);
}

QWidget* TfmCardNo::BuildFields() {
    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    // Each edit gets a label as its buddy, so the label's accelerator focuses it. The accessible
    // name is passed separately because the card caption contains a line break.
    const auto add = [fields, form](const char* name, const char* caption, const char* accessible) {
        auto* edit = new QLineEdit(fields);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(Tr(accessible));
        edit->setMinimumWidth(160);
        auto* label = new QLabel(Tr(caption), fields);
        label->setBuddy(edit);
        form->addRow(label, edit);
        return edit;
    };
    fFamilyCode = add("FamilyCode", "Код семейства:", "Код семейства:");
    fCardCode = add("CardCode", "Код карты:\n(Номер карты)", "Код карты: (Номер карты)");
    return fields;
}

void TfmCardNo::accept() {
    // An empty card code does nothing, matching the disabled Enter button, for calls of accept
    // that do not come through that button.
    if (fCardCode->text().isEmpty())
        return;
    double number = 0;
    try {
        number = CardNumber(fFamilyCode->text(), fCardCode->text());
    } catch (const ECardNumberError& error) {
        CaptionedMessageBox(TranslateText(error.Message()), Tr("Поиск по номеру карты"),
                            mbIconWarning | mbOK);
        QLineEdit* field = error.Field() == ECardNumberError::cfFamilyCode ? fFamilyCode : fCardCode;
        field->setFocus();
        field->selectAll();
        return;
    }
    // QDialog::accept is never called, so the window stays open after a search.
    emit Find(number);
}
