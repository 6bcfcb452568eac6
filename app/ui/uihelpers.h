#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QListWidget;
class QMenu;
class QWidget;

// Small pieces every window of the program shares.

// A user-visible text of the program, through the interface translation hook.
QString Tr(const char* text);

// The hourglass for the length of a scope.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The context menu of a check list: "Выделить все", "Убрать выделение", "Инвертировать выделение"
// (captions as given), each acting on the items from firstItem on; items before it keep their state.
void AddCheckListMenu(QListWidget& list, const QString& checkAll, const QString& uncheckAll,
                      const QString& invert, int firstItem = 0);

class QBoxLayout;
class QButtonGroup;
class QPushButton;
class QVBoxLayout;

// A captioned box of radio buttons stacked in column, each with its id; caption and items pass
// the translation hook here.
QButtonGroup* RadioBox(QWidget* parent, QVBoxLayout* column, const char* caption,
                       std::initializer_list<std::pair<const char*, int>> items);

#include <exception>

// Shows a refused or failed action's message as the application's error handler would (error icon,
// a full stop added when missing), through the program's message box.
void ShowErrorMessage(const std::exception& error);

// A button of a page's button column or row: named (objectName name), spoken as its caption on one
// line, never the default of the window, added to layout.
QPushButton* AddPageButton(QWidget* parent, QBoxLayout* layout, const QString& caption, const char* name);
