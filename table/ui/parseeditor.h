#pragma once

#include "delimitercodes.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;

// The entry field of a delimiter in the code notation ("<CR><LF>"): an editable drop-down offering
// earlier values, or a plain line, and the button "Вставить элемент (Ins)". The button, like the
// Ins key pressed in the field, opens a menu of the codes at the mouse; the chosen code replaces
// the field's selection.
class TfrmParseEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmParseEditor(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // A value read from the settings: code names in upper case, no earlier value chosen.
    void SetTextFromSettings(const QString& text);

    // The drop-down with HistoryList (true, the default) or the plain line; the text goes along.
    bool ShowHistoryList() const { return fShowHistory; }
    void SetShowHistoryList(bool show);
    QStringList HistoryList() const;
    void SetHistoryList(const QStringList& items);
    // The earlier value shown, -1 when the text is none of them.
    int HistoryItemIndex() const;
    void SetHistoryItemIndex(int index);

    // The menu: a caption and the code text it inserts; the standard codes unless replaced.
    const std::vector<TDelimiterMenuItem>& ParsePairs() const { return fPairs; }
    void SetParsePairs(std::vector<TDelimiterMenuItem> pairs);

    // What a screen reader calls the field; the button is named after it.
    void SetFieldName(const QString& name);

    // Focuses the field (caret at the end when it had no focus) and opens the code menu there.
    void ShowCodeMenu(const QPoint& globalPos);

    // The line being edited: the drop-down's or the plain one, whichever is shown.
    QLineEdit* Field() const;
    QComboBox* HistoryField() const { return fHistory; }
    QLineEdit* PlainField() const { return fPlain; }
    QPushButton* InsertButton() const { return fInsert; }
    QMenu* CodeMenu() const { return fMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFields();
    void FillMenu();
    // The shown field itself: the drop-down or the plain line.
    QWidget* ShownField() const;

    bool fShowHistory = true;
    QComboBox* fHistory;
    QLineEdit* fPlain;
    QPushButton* fInsert;
    QMenu* fMenu;
    std::vector<TDelimiterMenuItem> fPairs;
};
