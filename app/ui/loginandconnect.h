#pragma once

#include "messagebox.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class TdmMaster;
class TfmStartup;

// The start-up routine: shows the start-up window, logs the operator in (from two command-line
// parameters, or through the login fields with three attempts) and reports the outcome. The
// single-instance check is the caller's (it comes before the session exists).
class TLoginAndConnect : public QObject {
    Q_OBJECT
public:
    // Shows a captioned message; the program's message box unless a test replaces it.
    using TShowMessage =
        std::function<int(QWidget* owner, const QString& text, const QString& caption, TMsgBoxFlags flags)>;

    explicit TLoginAndConnect(TdmMaster& session, TShowMessage showMessage = {});
    ~TLoginAndConnect() override;

    // True when the operator is registered and the main window may be created. False: when
    // Cancelled() the process ends at once and silently; otherwise the reason has been shown.
    bool Run(const QStringList& parameters);
    bool Cancelled() const { return fCancelStart; }
    int Attempts() const { return fAttempts; }
    // The start-up window while Run is busy (tests type into it); released by ReleaseWindow.
    TfmStartup* Window() const { return fWindow.get(); }
    void ReleaseWindow();

private:
    void Ok();
    void Cancel();
    void Terminate(const QString& text);

    TdmMaster& fSession;
    TShowMessage fShowMessage;
    std::unique_ptr<TfmStartup> fWindow;
    int fAttempts = 0;
    bool fRegistered = false;
    bool fAcfg = false;
    bool fCancelStart = false;
    bool fTerminated = false;
};
