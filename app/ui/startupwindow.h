#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The start-up window: the program's title over a plain picture and, when the operator has to
// log in, the login fields with the attempt indicator. Enter runs "OK", Escape "Отмена".
class TfmStartup : public QDialog {
    Q_OBJECT
public:
    explicit TfmStartup(QWidget* parent = nullptr);

    void ShowLoginControls(bool visible);
    // The attempts left: 3, 2, or 1 (shown in red).
    void SetAttemptsLeft(int attempts);
    void FocusLogin();

    QString Login() const;
    QString Password() const;
    QLineEdit* LoginEdit() const { return fLogin; }
    QLineEdit* PasswordEdit() const { return fPassword; }
    QLabel* AttemptsLabel() const { return fAttempts; }

signals:
    void OkPressed();
    void CancelPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    QWidget* fLoginControls = nullptr;
    QLineEdit* fLogin = nullptr;
    QLineEdit* fPassword = nullptr;
    QLabel* fAttempts = nullptr;
};
