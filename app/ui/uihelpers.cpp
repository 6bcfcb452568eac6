/*
 * Shared widget helpers: translated texts, a scoped wait cursor, check-list context menus,
 * radio-button groups, error messages and page buttons. Each builder creates its widgets with a Qt
 * parent, so the parent frees them. It adds them to the given layout and returns only the piece
 * the caller still needs.
 */
#include "uihelpers.h"

#include "messagebox.h"
#include "translation.h"
#include "zentroperror.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString Tr(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

// Qt keeps override cursors on a stack, so nested TWaitCursor scopes each push one and each
// destructor pops only its own.
TWaitCursor::TWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
TWaitCursor::~TWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void AddCheckListMenu(QListWidget& list, const QString& checkAll, const QString& uncheckAll,
                      const QString& invert, int firstItem) {
    // apply takes a rule from an item's old checked state to its new one, and the three actions
    // differ only in that rule; with firstItem 1 and four items, items 1 to 3 change and item 0
    // keeps its state.
    auto apply = [&list, firstItem](auto state) {
        for (int i = firstItem; i < list.count(); ++i) {
            QListWidgetItem* item = list.item(i);
            item->setCheckState(state(item->checkState() == Qt::Checked) ? Qt::Checked : Qt::Unchecked);
        }
    };
    // ActionsContextMenu makes the list's own actions its right-click menu, so no QMenu is built;
    // each connection has the list as context and ends with it.
    list.setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(list.addAction(checkAll), &QAction::triggered, &list,
                     [apply] { apply([](bool) { return true; }); });
    QObject::connect(list.addAction(uncheckAll), &QAction::triggered, &list,
                     [apply] { apply([](bool) { return false; }); });
    QObject::connect(list.addAction(invert), &QAction::triggered, &list,
                     [apply] { apply([](bool checked) { return !checked; }); });
}

QButtonGroup* RadioBox(QWidget* parent, QVBoxLayout* column, const char* caption,
                       std::initializer_list<std::pair<const char*, int>> items) {
    auto* box = new QGroupBox(Tr(caption), parent);
    auto* boxColumn = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const auto& [text, id] : items) {
        auto* button = new QRadioButton(Tr(text), box);
        group->addButton(button, id);
        boxColumn->addWidget(button);
    }
    column->addWidget(box);
    return group;
}

void ShowErrorMessage(const std::exception& error) {
    // A program error gives its Message() and any other exception its what() read as UTF-8; both
    // then pass the translation hook before the full stop is checked.
    const auto* own = dynamic_cast<const EZentropError*>(&error);
    QString text = TranslateText(own ? own->Message() : QString::fromUtf8(error.what()));
    if (!text.endsWith(u'.'))
        text += u'.';
    AppMessageBox(text, mbIconError);
}

QPushButton* AddPageButton(QWidget* parent, QBoxLayout* layout, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A caption may span lines; the accessible name replaces each line break with a space, so
    // "Open\nall" is spoken "Open all".
    button->setAccessibleName(QString(caption).replace(u'\n', u' '));
    // Without autoDefault the button does not become the dialog's default when it takes focus, so
    // Enter keeps its usual target.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}
