/*
 * Wires the program session's channel hooks to a request channel that this object owns. Start
 * builds a connection on the session's database and lock, then a host endpoint whose frames are
 * posted through that connection. It then initializes the connection, which registers at once
 * because of the mode. Dispatch forwards fired event bits only while a connection exists, and Stop
 * drops the connection and then the endpoint. An initialization error is kept in fStartError and
 * shown later by ReportStartError, which clears it.
 */
#include "channelsession.h"

#include "dmmaster.h"
#include "messagebox.h"
#include "translation.h"
#include "win1251.h"
#include "zentroperror.h"

namespace {

// Mode 3 sets both bits that TIBNConnection checks (0x3), so Initialize with autoReg registers the
// address.
constexpr int kHostMode = 3;
constexpr int kHostCommitInterval = 60;

} // namespace

// The hooks capture this, so they are handed back to the session in the destructor before anything
// else.
TChannelSession::TChannelSession(TdmMaster& session) : fSession(session) {
    TChannelHooks hooks;
    hooks.Start = [this](const TIBNOperator& op, const QString& address, int waitTime) {
        Start(op, address, waitTime);
    };
    hooks.Dispatch = [this](std::uint32_t bits) { Dispatch(bits); };
    hooks.Stop = [this] { Stop(); };
    fSession.SetChannelHooks(std::move(hooks));
}

// The hooks are cleared first, so the session cannot call back into this object while it is being
// torn down.
TChannelSession::~TChannelSession() {
    fSession.SetChannelHooks({});
    Stop();
}

void TChannelSession::Start(const TIBNOperator& op, const QString& address, int waitTime) {
    // A second login replaces any earlier channel, and only the latest login's failure is kept.
    Stop();
    fStartError.reset();
    // The address goes to the endpoint as Windows-1251 bytes and serves as both its own and its
    // host address.
    const QByteArray bytes = Win1251::Encode(address);
    const std::string hostAddress(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    fConnection = std::make_unique<TIBNConnection>(
        fSession.IBD(), &fSession.SessionLock(),
        [this](const QStringList& names) { fSession.RegisterEvents(names); });
    TIBNConnection* connection = fConnection.get();
    fHostApp = std::make_unique<TIBNAbonent>(
        hostAddress, hostAddress, cmFree, kHostCommitInterval,
        [connection](std::string_view to, std::span<const std::uint8_t> frame) {
            return connection->PostRequest(to, frame);
        },
        TIBNReciveEvents());
    fHostApp->SetOperator(op); // login upper-cased, password lower-cased by the session
    try {
        fConnection->Initialize(fHostApp.get(), waitTime, kHostMode, true);
    } catch (const EZentropError& error) {
        // fHostApp is kept, but with fConnection null Dispatch does nothing until the next Start.
        fStartError = error.Message();
        fConnection.reset();
    } catch (const std::exception& error) {
        fStartError = QString::fromUtf8(error.what());
        fConnection.reset();
    }
}

void TChannelSession::Dispatch(std::uint32_t bits) {
    if (fConnection)
        fConnection->DispatchEvents(bits);
}

void TChannelSession::Stop() {
    fConnection.reset();
    fHostApp.reset();
}

void TChannelSession::ReportStartError() {
    if (!fStartError)
        return;
    const QString text = TranslateText(QStringLiteral("Канал запросов между рабочими местами не запущен.")) +
                         QStringLiteral("\r\n") + *fStartError;
    // Cleared before the message box, so a second call shows nothing.
    fStartError.reset();
    AppMessageBox(text, mbIconError | mbOK);
}
