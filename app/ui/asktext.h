#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A caption, a prompt and an edit of at most MaxLength characters holding the value, selected;
// "OK" (the default) and "Отмена".
class TfmAskText : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 255;

    TfmAskText(const QString& caption, const QString& prompt, const QString& value, QWidget* owner = nullptr);

    QLineEdit* Edit() const { return fEdit; }
    QPushButton* OkButton() const { return fOk; }
    QPushButton* CancelButton() const { return fCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* fEdit;
    QPushButton* fOk;
    QPushButton* fCancel;
};

// Asks for a text in a dialog centred on the screen. On "OK" value takes the edited text and the
// result is true; otherwise value is left as it was and the result is false.
bool AskText(const QString& caption, const QString& prompt, QString& value);
