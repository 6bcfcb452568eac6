#include "dmmaster.h"

#include "connectionname.h"
#include "fberror.h"
#include "fbevents.h"
#include "messagebox.h"
#include "serverexception.h"
#include "translation.h"
#include "updateconflict.h"
#include "zazini.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSysInfo>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QString kStartSql = QStringLiteral("Select ROP_NICKNAME, RRIGHT, RGRADE, OP_ID\n"
                                         "from XSTART_APP(:LGN,:PSW,:ADDRESS)");
const QString kStopSql = QStringLiteral("SELECT RVALUE FROM XSTOP_APP(:LGN,:PSW,:ADDRESS)");
const QString kShadowSql = QStringLiteral("SELECT COUNT(* ) FROM RDB$FILES\n"
                                          "WHERE RDB$SHADOW_NUMBER = 1");

// Shown (with the error icon) when XSTART_APP fails for any reason but the server's refusal.
const QString kStartError =
    QStringLiteral("Ошибка регистрации старта программы.\r\n"
                   "Проверьте наличие файла  ib_local.dll в каталоге UDF сервера Interbase\r\n"
                   "затем перзапустите сервер Interbase и программу.");

constexpr int kEventInterval = 250;       // ms between runs of the event handler
constexpr qint64 kMinQueueSpacing = 60;   // ms between two queued event waits
constexpr auto kAlertLockStep = 10ms;     // how often a waiting alert looks whether it is still wanted
constexpr int kPostRetries = 10;          // further tries when posting to the GUI thread fails
constexpr auto kAlertDrainLimit = 1000ms; // the longest the end waits for running alerts

} // namespace

TdmMaster::TdmMaster(QObject* parent) : QObject(parent) {
    fTmEvents.setInterval(kEventInterval);
    connect(&fTmEvents, &QTimer::timeout, this, &TdmMaster::TmEventsTimer);
}

TdmMaster::~TdmMaster() {
    try {
        StopApp();
    } catch (...) {
        // Failures at the end change nothing about the end.
    }
    for (TFbTransaction* transaction : fIBD.Transactions())
        if (transaction->InTransaction()) {
            try {
                transaction->Commit();
            } catch (...) {
                // Nothing can be done about it at the end; the close rolls it back.
            }
        }
    try {
        Disconnect();
    } catch (...) {
        // The attachment itself detaches once more when it is destroyed.
    }
    WaitForEventAlerts();
}

bool TdmMaster::ConnectFromIni() {
    if (fIBD.Connected())
        return true;
    try {
        const TZazSettings settings = ReadZazIni(ZazIniFileName());
        fSysLgn = settings.ScrambledUser;
        fSysPwd = settings.ScrambledPassword;
        fReqTime = settings.ReqTime;
        fIBD.Connect(ZazDatabaseName(settings), ZazUser(settings), ZazPassword(settings));
    } catch (const std::exception&) {
        return false;
    }
    if (FAConnectCallback)
        FAConnectCallback();
    return true;
}

void TdmMaster::Disconnect() {
    if (!fIBD.Connected())
        return;
    UnregisterEvents();
    if (FBDisconnectCallback)
        FBDisconnectCallback();
    fIBD.Disconnect();
}

bool TdmMaster::StartApp(const QString& ALgn, const QString& APwd, bool& Acfg, bool& CancelStart) {
    TIBNOperator op;
    fEventsEnabled = false;
    if (!ConnectFromIni()) {
        Acfg = false;
        return false;
    }
    fEventsEnabled = true;
    Acfg = true;
    const QLocale locale;
    op.Lgn = locale.toUpper(ALgn);
    op.Pwd = locale.toLower(APwd);

    bool registered = false;
    bool failed = false;
    std::optional<QString> refusal;
    {
        TStatementBracket bracket(*this, fIBS);
        const auto closeStatement = qScopeGuard([this] { fIBS.Close(); });
        try {
            if (RegisterOperator(op, refusal)) {
                fOperator = op;
                if (fChannelHooks.Start)
                    fChannelHooks.Start(fOperator, fHostAddress, fReqTime);
                registered = true;
            }
        } catch (...) {
            failed = true;
        }
    }
    // Shown once the bracket is over: a modal box must not hold the session lock.
    if (refusal)
        AppMessageBox(TranslateText(*refusal), mbOK);
    if (failed) {
        CancelStart = true;
        CaptionedMessageBox(TranslateText(kStartError),
                            TranslateText(QStringLiteral("Ошибка обращения к базе данных")), mbIconError | mbOK);
    }
    return registered;
}

bool TdmMaster::RegisterOperator(TIBNOperator& op, std::optional<QString>& refusal) {
    fIBS.Close();
    const QString address = WorkstationAddress(QSysInfo::machineHostName());
    fIBS.SetSQL(kStartSql);
    fIBS.Prepare();
    fIBS.ParamByName(QStringLiteral("LGN")).SetString(op.Lgn);
    fIBS.ParamByName(QStringLiteral("PSW")).SetString(op.Pwd);
    fIBS.ParamByName(QStringLiteral("ADDRESS")).SetString(address);
    try {
        fIBS.ExecQuery();
    } catch (const EFbError& error) {
        // The server's refusal (unknown login, wrong password) is the user's business, not a fault.
        refusal = FormatServerException(error.Message());
        return false;
    }
    if (fIBS.Eof())
        return false;
    op.Nickname = fIBS.FieldByName(QStringLiteral("ROP_NICKNAME")).AsString();
    op.ID = fIBS.FieldByName(QStringLiteral("OP_ID")).AsInteger();
    op.Right1 = fIBS.FieldByName(QStringLiteral("RRIGHT")).AsInteger();
    op.Right2 = fIBS.FieldByName(QStringLiteral("RGRADE")).AsInteger();
    fHostAddress = address;
    return true;
}

bool TdmMaster::StopApp() {
    fEventsEnabled = false;
    UnregisterEvents();
    bool result = true;
    if (!fHostAddress.isEmpty())
        result = UnregisterOperator();
    if (fChannelHooks.Stop) {
        try {
            fChannelHooks.Stop();
        } catch (...) {
            // The operator's session is over either way.
        }
    }
    return result;
}

bool TdmMaster::UnregisterOperator() {
    if (!fIBD.Connected())
        return false;
    TStatementBracket bracket(*this, fIBS);
    bool ended = false;
    try {
        fIBS.SetSQL(kStopSql);
        fIBS.ParamByName(QStringLiteral("LGN")).SetString(fOperator.Lgn);
        fIBS.ParamByName(QStringLiteral("PSW")).SetString(fOperator.Pwd);
        fIBS.ParamByName(QStringLiteral("ADDRESS")).SetString(fHostAddress);
        fIBS.ExecQuery();
        ended = !fIBS.Eof();
    } catch (const std::exception&) {
        // Reported by the result only: the program is on its way out.
    }
    fIBS.Close();
    // The row means nothing unless its transaction is committed.
    if (!bracket.End() || !ended)
        return false;
    fHostAddress.clear();
    return true;
}

bool TdmMaster::TestConnected() {
    std::lock_guard lock(fLock);
    return fIBD.TestConnected();
}

bool TdmMaster::TestShadow() {
    if (!fIBD.Connected())
        return false;
    TStatementBracket bracket(*this, fIBS);
    const auto closeStatement = qScopeGuard([this] { fIBS.Close(); });
    try {
        fIBS.SetSQL(kShadowSql);
        fIBS.ExecQuery();
        return !fIBS.Eof() && fIBS.Field(0).AsInteger() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void TdmMaster::SessionBegin(TFbStatement& statement) {
    BracketBegin(statement, beCommit);
}

bool TdmMaster::SessionEnd(TFbStatement& statement) {
    return BracketEnd(statement, beCommit);
}

void TdmMaster::ReportBegin(TFbStatement& statement) {
    BracketBegin(statement, beRollback);
}

void TdmMaster::ReportEnd(TFbStatement& statement) {
    BracketEnd(statement, beRollback);
}

void TdmMaster::BracketBegin(TFbStatement& statement, TBracketEnd end) {
    fLock.lock();
    TFbTransaction* transaction = statement.Transaction();
    if (!transaction)
        return;
    try {
        if (transaction->InTransaction()) {
            if (end == beCommit)
                transaction->Commit();
            else
                transaction->Rollback();
        }
        transaction->StartTransaction();
    } catch (const std::exception&) {
        // The statement's own work reports what is wrong.
    }
}

bool TdmMaster::BracketEnd(TFbStatement& statement, TBracketEnd end) {
    // Not this thread's bracket: neither its transaction nor the lock are ours to end.
    if (!fLock.HeldByCurrentThread())
        return false;
    bool ended = true;
    TFbTransaction* transaction = statement.Transaction();
    if (transaction && transaction->InTransaction()) {
        try {
            if (end == beCommit)
                transaction->Commit();
            else
                transaction->Rollback();
        } catch (const std::exception&) {
            ended = false;
        }
    }
    fLock.Release();
    return ended;
}

void TdmMaster::ReloadAfterConflict(TFbStatement& statement) {
    RestartStatementTransaction(statement);
    if (fReloadCallback)
        fReloadCallback();
}

void TdmMaster::RegisterEvents(const QStringList& names) {
    std::lock_guard lock(fLock);
    UnregisterEvents();
    const unsigned registration = ++fRegistration;
    auto watcher = std::make_unique<TFbEventWatcher>(
        fIBD, names, [this, registration](std::uint32_t bits) { OnEventAlert(bits, registration); });
    // The first wait comes back at once with the current counts; the handler queues the next.
    watcher->Queue();
    fLastQueued.start();
    fWatcher = std::move(watcher);
    fTmEvents.start();
}

void TdmMaster::UnregisterEvents() {
    std::lock_guard lock(fLock);
    ++fRegistration; // alerts still on their way are of no registration now
    fPendingEvents = 0;
    fTmEvents.stop();
    if (!fWatcher)
        return;
    try {
        fWatcher->Cancel();
    } catch (...) {
        // A wait on a broken attachment ends with it.
    }
    fRetiredWatchers.push_back(std::move(fWatcher));
}

// On the client library's thread: records the bits and has the GUI thread run the handler.
void TdmMaster::OnEventAlert(std::uint32_t bits, unsigned registration) {
    ++fAlertsRunning;
    const auto done = qScopeGuard([this] { --fAlertsRunning; });
    const auto wanted = [&] { return fEventsEnabled && fRegistration == registration; };
    // Whoever cancels the registration may hold the session lock meanwhile and wait for the client
    // library: stop waiting for the lock once this alert is no longer wanted.
    while (!fLock.try_lock_for(kAlertLockStep))
        if (!wanted())
            return;
    std::lock_guard lock(fLock, std::adopt_lock);
    if (!wanted())
        return;
    fPendingEvents |= bits;
    // Posted even without bits: the handler queues the next wait.
    for (int attempt = 0; attempt <= kPostRetries; ++attempt) {
        if (QMetaObject::invokeMethod(this, &TdmMaster::TmEventsTimer, Qt::QueuedConnection))
            return;
        std::this_thread::yield();
    }
}

void TdmMaster::TmEventsTimer() {
    fTmEvents.stop();
    // Re-enabled however the dispatch ends, as long as events stay registered.
    const auto restart = qScopeGuard([this] {
        if (fWatcher)
            fTmEvents.start();
    });
    if (!fWatcher)
        return;
    const std::uint32_t bits = fPendingEvents.exchange(0);
    if (fEventsEnabled) {
        try {
            QueueEventWait();
        } catch (const EFbError&) {
            // The attachment is gone: there is nothing to wait on, and telling it every 250 ms
            // helps nobody; whatever uses the connection next reports it.
        }
    }
    if (bits != 0 && fChannelHooks.Dispatch)
        fChannelHooks.Dispatch(bits);
}

void TdmMaster::QueueEventWait() {
    if (!fWatcher || fWatcher->Waiting())
        return;
    if (fLastQueued.isValid()) {
        const qint64 left = kMinQueueSpacing - fLastQueued.elapsed();
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    std::lock_guard lock(fLock);
    fWatcher->Queue();
    fLastQueued.start();
}

void TdmMaster::WaitForEventAlerts() {
    const auto deadline = std::chrono::steady_clock::now() + kAlertDrainLimit;
    while (fAlertsRunning > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}

TStatementBracket::TStatementBracket(TdmMaster& session, TFbStatement& statement, TKind kind)
    : fSession(session), fStatement(statement), fKind(kind) {
    if (fKind == bkSession)
        fSession.SessionBegin(fStatement);
    else
        fSession.ReportBegin(fStatement);
}

bool TStatementBracket::End() {
    if (!fOpen)
        return fResult;
    fOpen = false;
    if (fKind == bkSession)
        fResult = fSession.SessionEnd(fStatement);
    else
        fSession.ReportEnd(fStatement);
    return fResult;
}
