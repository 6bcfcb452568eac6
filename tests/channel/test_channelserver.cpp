// Two processes on a real Firebird server: the program's session registers this workstation, a
// peer program of its own (another address, application type 10) pings it and gets the echo.
#include "channelsession.h"
#include "fbserver.h"
#include "sessionfixture.h"

#include <QProcess>

TEST(ChannelServerTest, PeerProcessGetsThePingEchoedThroughTheServer) {
    static int argc = 1;
    static char name[] = "test_channel_server";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    TFirebirdServer* server = SharedFirebirdServer();
    if (!server)
        GTEST_SKIP() << TFirebirdServer::MissingReason().toStdString();
    TDemoOptions options;
    options.People = 2;
    options.Month = QDate(2026, 11, 1);
    options.Days = 1;
    options.Now = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    try {
        server->CreateDemo(options);
    } catch (const std::exception& error) {
        // The server runs but cannot hold the access-control database (e.g. no WIN1251 there).
        GTEST_SKIP() << "the test server cannot create the database: " << error.what();
    }

    QTemporaryDir iniDir;
    const QString iniFile = iniDir.filePath("ZAZ.ini");
    WriteZazIni(iniFile, server->FilePath(), server->Host(), server->User(), server->Password());
    TZazIniScope ini(iniFile);
    TScriptedMessageBox messages;
    TMessageBoxHostScope messageScope(messages);

    TdmMaster session;
    TChannelSession channel(session);
    bool configured = false, cancel = false;
    ASSERT_TRUE(session.StartApp("ADMIN", "admin", configured, cancel))
        << messages.Texts().join("; ").toStdString();
    ASSERT_TRUE(channel.Connection() && channel.Connection()->Connected());

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(CHANNEL_PEER, {server->DatabaseName(), server->User(), server->Password(), "ADMIN", "admin",
                              "10:0:PEER", session.HostAddress()});
    ASSERT_TRUE(peer.waitForStarted(10000));
    // The session's events are served by this process's event loop while the peer runs.
    QEventLoop loop;
    QObject::connect(&peer, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(peer.state(), QProcess::NotRunning) << "the peer did not finish in time";
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0) << "1: no echo, 2: a changed echo, 3: no registration or post";
    EXPECT_TRUE(channel.Connection()->ZAZInterface()->Abonents().empty()) << "pings are not kept";
}
