// The program's session through the server: login with the connection file of a second
// workstation, and a request posted by another attachment reaching the session's event pump.
#include "serverfixture.h"

#include "chinifile.h"
#include "dbtarget.h"
#include "dmmaster.h"
#include "zazscramble.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// ZAZ_INI pointing at a connection file for the server for the length of a scope.
class TServerZazIni {
public:
    explicit TServerZazIni(const TFirebirdServer& server, const QString& file)
        : fPrevious(qgetenv("ZAZ_INI")) {
        const QString ini = fDir.filePath(QStringLiteral("ZAZ.ini"));
        TChINIFile zaz(ini);
        zaz.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Path"), server.FilePath(file));
        zaz.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Location"), server.Host());
        zaz.WriteString(QStringLiteral("ZAZ"), QStringLiteral("PROTOCOL"), QStringLiteral("TCP"));
        zaz.WriteString(QStringLiteral("LN"), QStringLiteral("L"), ZazScramble::Scramble(server.User()));
        zaz.WriteString(QStringLiteral("LN"), QStringLiteral("P"), ZazScramble::Scramble(server.Password()));
        qputenv("ZAZ_INI", ini.toLocal8Bit());
    }
    ~TServerZazIni() { qputenv("ZAZ_INI", fPrevious); }

private:
    QTemporaryDir fDir;
    QByteArray fPrevious;
};

} // namespace

using ServerSession = ServerTest;

TEST_F(ServerSession, PostedRequestReachesTheSessionOfAnotherAttachment) {
    const TServerZazIni ini(*fServer, kDemoFile);
    TdmMaster session;
    bool started = false;
    std::uint32_t dispatched = 0;
    TChannelHooks hooks;
    hooks.Start = [&](const TIBNOperator&, const QString&, int) { started = true; };
    hooks.Dispatch = [&](std::uint32_t bits) { dispatched |= bits; };
    session.SetChannelHooks(hooks);
    bool configured = false;
    bool cancel = false;
    ASSERT_TRUE(session.StartApp(QStringLiteral("admin"), QStringLiteral("ADMIN"), configured, cancel));
    EXPECT_TRUE(configured);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(IsServerDatabaseName(session.IBD().DatabaseName()));
    ASSERT_TRUE(started);
    // The workstation's address gets its call number; the session waits for its event.
    int callId = 0;
    WithStatement([&](TFbStatement& q) {
        q.SetSQL(QStringLiteral("select RVALUE from ZAZ_REGISTRATION(NULL,NULL,0,:ADDRESS)"));
        q.ParamByName(QStringLiteral("ADDRESS")).SetString(session.HostAddress());
        q.ExecQuery();
        callId = q.Field(0).AsInteger();
    });
    ASSERT_GT(callId, 0);
    session.RegisterEvents({QStringLiteral("?%1").arg(callId + 1000), QStringLiteral("?%1").arg(callId)});
    ASSERT_TRUE(session.EventsRegistered());
    QTest::qWait(300); // the first alert only learns the server's counts

    // Another attachment (another workstation) posts a request for the session's address.
    WithStatement([&](TFbStatement& q) {
        q.SetSQL(QStringLiteral("select RVALUE from ZAZ_POSTREQUEST(:LGN,:PSW,:ADDRESS,:DATA)"));
        q.ParamByName(QStringLiteral("LGN")).SetString(QStringLiteral("ADMIN"));
        q.ParamByName(QStringLiteral("PSW")).SetString(QStringLiteral("admin"));
        q.ParamByName(QStringLiteral("ADDRESS")).SetString(session.HostAddress());
        q.ParamByName(QStringLiteral("DATA")).SetBlob(FbCreateBlob(q.Database(), *q.Transaction(), "PING"));
        q.ExecQuery();
        EXPECT_GT(q.Field(0).AsInteger(), 0);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return dispatched != 0; }, 10000));
    EXPECT_EQ(dispatched, 2u); // the second name, and only it
    EXPECT_TRUE(session.StopApp());
}
