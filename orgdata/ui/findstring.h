#pragma once

#include "peoplesearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Поиск": the modeless text search window of the people picker. It searches nothing itself: it
// asks its owner through Find ("Найти") and FindNext ("Найти далее"), which show what they find
// in the owner's grid. "Закрыть" or Escape closes the window, which then deletes itself.
class TfmFindString : public QDialog {
    Q_OBJECT
public:
    explicit TfmFindString(QWidget* owner);

    // The text, "Учитывать регистр" and the direction ("вниз" at first).
    TTextSearchRequest Request() const;

    QLineEdit* TextEdit() const { return fText; }
    QCheckBox* MatchCaseBox() const { return fMatchCase; }
    QRadioButton* UpButton() const { return fUp; }
    QRadioButton* DownButton() const { return fDown; }
    QPushButton* FindButton() const { return fFind; }
    QPushButton* FindNextButton() const { return fFindNext; }
    QPushButton* CloseButton() const { return fClose; }

signals:
    void Find(const TTextSearchRequest& request);
    void FindNext(const TTextSearchRequest& request);

private:
    QWidget* BuildOptions();
    QWidget* BuildButtons();

    QLineEdit* fText;
    QCheckBox* fMatchCase;
    QRadioButton* fUp;
    QRadioButton* fDown;
    QPushButton* fFind;
    QPushButton* fFindNext;
    QPushButton* fClose;
};
