/*
 * Builds a delimiter entry with two interchangeable fields, an editable combo box and a plain line
 * edit, plus an insert button and a code menu. Only one field shows at a time. Field and
 * ShownField pick the active one from fShowHistory, and every read, write and code insertion goes
 * through them, so switching modes carries the text across. The button and the Ins key, caught by
 * an event filter, both open the menu through ShowCodeMenu.
 */
#include "parseeditor.h"

#include "uihelpers.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TfrmParseEditor::TfrmParseEditor(QWidget* parent)
    : QWidget(parent), fHistory(new QComboBox(this)), fPlain(new QLineEdit(this)),
      fInsert(new QPushButton(Tr("Вставить элемент (Ins)"), this)), fMenu(new QMenu(this)),
      fPairs(DelimiterCodeMenu()) {
    // The widgets and fPairs exist from the initialiser list before these run. FillMenu makes one
    // action per pair.
    BuildFields();
    FillMenu();
}

void TfrmParseEditor::BuildFields() {
    fHistory->setObjectName(QStringLiteral("cbHistory"));
    fHistory->setEditable(true);
    // The list holds the offered values only; and completing "<" to "<CR><LF>" would get in the way
    // of typing codes.
    fHistory->setInsertPolicy(QComboBox::NoInsert);
    fHistory->setCompleter(nullptr);
    fHistory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fPlain->setObjectName(QStringLiteral("edPlain"));
    // The plain line starts hidden because fShowHistory starts true.
    fPlain->hide();
    fInsert->setObjectName(QStringLiteral("btInsert"));
    fInsert->setAccessibleName(fInsert->text());
    fInsert->setAutoDefault(false);
    // A click leaves the focus, and so the selection the code replaces, in the field; Tab still
    // reaches the button.
    fInsert->setFocusPolicy(Qt::TabFocus);
    fMenu->setObjectName(QStringLiteral("pmCodes"));
    fMenu->setAccessibleName(Tr("Коды разделителей"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fHistory, 1);
    row->addWidget(fPlain, 1);
    row->addWidget(fInsert);
    // Focus given to the widget goes to whichever field is shown; SetShowHistoryList moves the
    // proxy along.
    setFocusProxy(fHistory);
    SetFieldName(Tr("Разделитель"));

    fHistory->installEventFilter(this);
    // The filter watches the combo box and its line edit, so Ins is caught whichever of the two
    // receives the key.
    fHistory->lineEdit()->installEventFilter(this);
    fPlain->installEventFilter(this);
    connect(fInsert, &QPushButton::clicked, this, [this] { ShowCodeMenu(QCursor::pos()); });
}

void TfrmParseEditor::FillMenu() {
    // Old actions are cleared first, so replacing the pairs does not duplicate the menu.
    fMenu->clear();
    for (const TDelimiterMenuItem& pair : fPairs) {
        QAction* action = fMenu->addAction(pair.Caption);
        // Field is evaluated when the action fires, so the code goes into the field shown at that
        // moment and replaces its selection.
        connect(action, &QAction::triggered, this, [this, code = pair.Code] { Field()->insert(code); });
    }
}

QString TfrmParseEditor::Text() const {
    return Field()->text();
}

void TfrmParseEditor::SetText(const QString& text) {
    if (fShowHistory) {
        // findText gives -1 when the text is no history entry, so the index then reports none;
        // setEditText shows the text in either case.
        fHistory->setCurrentIndex(fHistory->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        fHistory->setEditText(text);
    } else {
        fPlain->setText(text);
    }
}

void TfrmParseEditor::SetTextFromSettings(const QString& text) {
    // Dropping the index first keeps the text from counting as an earlier value.
    fHistory->setCurrentIndex(-1);
    Field()->setText(UpperCaseDelimiterCodes(text));
}

void TfrmParseEditor::SetShowHistoryList(bool show) {
    if (show == fShowHistory)
        return;
    // The text is read before fShowHistory changes, because Text reads from the field the flag
    // selects.
    const QString text = Text();
    fShowHistory = show;
    fHistory->setVisible(show);
    fPlain->setVisible(!show);
    setFocusProxy(ShownField());
    SetText(text);
}

QStringList TfrmParseEditor::HistoryList() const {
    QStringList items;
    for (int i = 0; i < fHistory->count(); ++i)
        items << fHistory->itemText(i);
    return items;
}

void TfrmParseEditor::SetHistoryList(const QStringList& items) {
    // The typed text is saved first because clearing the items also empties the edit text; it is
    // put back with no item chosen.
    const QString text = fHistory->currentText();
    fHistory->clear();
    fHistory->addItems(items);
    fHistory->setCurrentIndex(-1);
    fHistory->setEditText(text);
}

int TfrmParseEditor::HistoryItemIndex() const {
    return fHistory->currentIndex();
}

void TfrmParseEditor::SetHistoryItemIndex(int index) {
    fHistory->setCurrentIndex(index);
}

void TfrmParseEditor::SetParsePairs(std::vector<TDelimiterMenuItem> pairs) {
    fPairs = std::move(pairs);
    FillMenu();
}

void TfrmParseEditor::SetFieldName(const QString& name) {
    fHistory->setAccessibleName(name);
    fPlain->setAccessibleName(name);
    fInsert->setAccessibleDescription(name);
}

void TfrmParseEditor::ShowCodeMenu(const QPoint& globalPos) {
    QWidget* field = ShownField();
    // Focus may sit on the combo box or on its line edit. Only when neither has it does the caret
    // move to the end; otherwise the selection stays for the code to replace.
    if (!field->hasFocus() && !Field()->hasFocus()) {
        field->setFocus(Qt::OtherFocusReason);
        Field()->end(false);
    }
    fMenu->popup(globalPos);
}

QLineEdit* TfrmParseEditor::Field() const {
    return fShowHistory ? fHistory->lineEdit() : fPlain;
}

QWidget* TfrmParseEditor::ShownField() const {
    return fShowHistory ? static_cast<QWidget*>(fHistory) : fPlain;
}

bool TfrmParseEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ins of the keypad too, but not Shift+Ins (paste) or Ctrl+Ins (copy).
        if (key->key() == Qt::Key_Insert && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            ShowCodeMenu(QCursor::pos());
            return true;
        }
    }
    // Every other event goes on to its normal handling.
    return QWidget::eventFilter(watched, event);
}
