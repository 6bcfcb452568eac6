// The database session: ZAZ.ini, connecting, the operator's registration and its end.
#include "sessionfixture.h"

#include "connectionname.h"
#include "serverexception.h"
#include "zazini.h"

#include <QSysInfo>

namespace {

// The first demo operator stands for the administrator; its nickname and rights are what a
// successful start should copy.
const TDemoOperator& Admin() {
    return kDemoOperators[0];
}

} // namespace

TEST(ZazIni, ReadsTheConnectionKeysAndUnscramblesTheCredentials) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ZAZ.ini");
    TChINIFile ini(file);
    // The section and key are written in lower case and still read back, so the lookup does not
    // depend on letter case.
    ini.WriteString("zaz", "path", "C:\\db\\zaz.fdb");
    ini.WriteString("ZAZ", "Location", "server");
    ini.WriteString("ZAZ", "Protocol", "netbeui");
    // The credentials are stored scrambled, and the user name is padded with spaces to show the
    // trimming.
    ini.WriteString("LN", "L", ZazScramble::Scramble("  SYSDBA "));
    ini.WriteString("LN", "P", ZazScramble::Scramble("masterkey"));
    ini.WriteInteger("NET", "ReqTime", 40);

    const TZazSettings settings = ReadZazIni(file);
    EXPECT_EQ(settings.Path, "C:\\db\\zaz.fdb");
    EXPECT_EQ(settings.Location, "server");
    EXPECT_EQ(settings.Protocol, "netbeui");
    EXPECT_EQ(settings.ReqTime, 40);
    EXPECT_EQ(ZazUser(settings), "SYSDBA"); // unscrambled and trimmed
    EXPECT_EQ(ZazPassword(settings), "masterkey");

    // Without a file, the protocol defaults to TCP, ReqTime to 15, and everything else is empty.
    const TZazSettings missing = ReadZazIni(dir.filePath("none.ini"));
    EXPECT_EQ(missing.Path, "");
    EXPECT_EQ(missing.Location, "");
    EXPECT_EQ(missing.Protocol, "TCP");
    EXPECT_EQ(missing.ReqTime, 15);
    EXPECT_EQ(ZazUser(missing), "");
}

// The inner block ends the first scope before the second begins. An empty value makes the fixed
// /etc path apply.
TEST(ZazIni, FileComesFromTheEnvironmentOrEtc) {
    {
        TZazIniScope scope("/srv/zaz/ZAZ.ini");
        EXPECT_EQ(ZazIniFileName(), "/srv/zaz/ZAZ.ini");
    }
    TZazIniScope scope("");
    EXPECT_EQ(ZazIniFileName(), "/etc/ZAZ.ini");
}

// Login and password are passed in the other letter case, yet the operator ends up with login
// ADMIN and password admin.
TEST_F(SessionTest, StartAppMapsTheLetterCaseAndRegistersTheOperator) {
    TdmMaster session;
    TIBNOperator hooked;
    QString hookedAddress;
    int hookedWaitTime = 0;
    // The Start hook records what the channel is told about the registered operator.
    TChannelHooks hooks;
    hooks.Start = [&](const TIBNOperator& op, const QString& address, int waitTime) {
        hooked = op;
        hookedAddress = address;
        hookedWaitTime = waitTime;
    };
    session.SetChannelHooks(hooks);

    ASSERT_EQ(Start(session, "admin", "ADMIN"), (TStart{true, true, false}));
    EXPECT_TRUE(fMessages.Shown.empty());

    const TIBNOperator& op = session.Operator();
    EXPECT_EQ(op.Lgn, "ADMIN");
    EXPECT_EQ(op.Pwd, "admin");
    EXPECT_EQ(op.Nickname, QString::fromUtf8(Admin().Nickname));
    EXPECT_EQ(op.Right1, Admin().Rights);
    EXPECT_EQ(op.ID, Number("SELECT OP_ID FROM OPERATOR WHERE OP_LOGIN = 'ADMIN'"));
    EXPECT_EQ(op.Right2, Number("SELECT OP_GRADE FROM OPERATOR WHERE OP_LOGIN = 'ADMIN'"));

    // The session is committed under this workstation's address, and the channel learns of it.
    const QString address = WorkstationAddress(QSysInfo::machineHostName());
    EXPECT_EQ(session.HostAddress(), address);
    EXPECT_EQ(Number("SELECT XS_OP_ID FROM OPERATOR_SESSIONS WHERE XS_ADDRESS = '" + address + "'"), op.ID);
    EXPECT_FALSE(session.IBTS().InTransaction());
    EXPECT_EQ(hooked, op);
    EXPECT_EQ(hookedAddress, address);
    EXPECT_EQ(hookedWaitTime, 20); // ReqTime of the ZAZ.ini
    EXPECT_EQ(session.SysLgn(), ZazScramble::Scramble(TTempDatabase::kUser));
}

TEST_F(SessionTest, WrongPasswordShowsTheServerTextAndLeavesTheConnection) {
    TdmMaster session;
    bool lockedWhileShown = false;
    // Records whether the session lock is held while the message box is up, then answers OK.
    fMessages.Decide = [&](const auto&) {
        lockedWhileShown = session.SessionLock().HeldByCurrentThread();
        return int(mrOK);
    };
    EXPECT_EQ(Start(session, "ADMIN", "wrong"), (TStart{false, true, false}));
    ASSERT_EQ(fMessages.Shown.size(), 1u);
    const QString text = fMessages.Shown[0].Text;
    EXPECT_TRUE(text.startsWith("Ошибка")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\nНеверное имя пользователя или пароль.")) << text.toStdString();
    EXPECT_EQ(fMessages.Shown[0].Flags, mbOK);
    EXPECT_FALSE(lockedWhileShown); // a modal box must not keep the event callback waiting
    EXPECT_EQ(session.Operator(), TIBNOperator());
    EXPECT_EQ(session.HostAddress(), "");
    EXPECT_EQ(Sessions(), 0);
    EXPECT_FALSE(session.IBTS().InTransaction());

    // The next attempt goes over the same connection.
    EXPECT_TRUE(Start(session, "Admin", "Admin").Registered);
    EXPECT_EQ(fMessages.Shown.size(), 1u);
}

TEST_F(SessionTest, UnreachableDatabaseFailsSilentlyWithoutConfiguration) {
    QTemporaryDir dir;
    // ZAZ.ini is pointed at a database file that does not exist.
    TZazIniFor ini(dir.filePath("missing.fdb"));

    TdmMaster session;
    EXPECT_EQ(Start(session, "ADMIN", "admin"), (TStart{false, false, false}));
    EXPECT_TRUE(fMessages.Shown.empty());
    EXPECT_FALSE(session.IBD().Connected());
    EXPECT_FALSE(session.TestConnected());
    EXPECT_FALSE(session.TestShadow());
}

TEST_F(SessionTest, DatabaseWithoutTheRegistrationProcedureCancelsTheStart) {
    // An empty database has no registration procedure, so the connection succeeds but registration
    // fails.
    TTempDatabase empty;
    empty.CreateEmpty();
    TZazIniFor ini(empty.Path());

    TdmMaster session;
    EXPECT_EQ(Start(session, "ADMIN", "admin"), (TStart{false, true, true}));
    ASSERT_EQ(fMessages.Shown.size(), 1u);
    EXPECT_TRUE(fMessages.Shown[0].Text.startsWith("Ошибка регистрации старта программы.\r\n"));
    EXPECT_EQ(fMessages.Shown[0].Flags, mbIconError | mbOK);
    // The bracket was left: another thread can take the session lock.
    EXPECT_FALSE(session.SessionLock().HeldByCurrentThread());
    EXPECT_FALSE(session.IBTS().InTransaction());
}

TEST_F(SessionTest, StopAppEndsTheRegistrationOnce) {
    TdmMaster session;
    EXPECT_TRUE(session.StopApp()); // nobody registered yet
    LogIn(session);
    ASSERT_EQ(Sessions(), 1);

    EXPECT_TRUE(session.StopApp());
    EXPECT_EQ(Sessions(), 0);
    EXPECT_EQ(session.HostAddress(), "");
    // The operator stays known to whoever still reads it on the way out.
    EXPECT_EQ(session.Operator().Lgn, "ADMIN");
    // A further StopApp after the registration has ended still succeeds.
    EXPECT_TRUE(session.StopApp());
}

TEST_F(SessionTest, StopAppReportsALostConnection) {
    TdmMaster session;
    LogIn(session);
    // Once the connection is dropped, ending the registration fails and StopApp reports false.
    session.Disconnect();
    EXPECT_FALSE(session.StopApp());
}

TEST_F(SessionTest, DestructionUnregistersCommitsAndCloses) {
    {
        // The session is destroyed while IBTS holds an uncommitted insert and IBTR has been
        // started.
        TdmMaster session;
        LogIn(session);
        session.IBTS().StartTransaction();
        session.IBS().SetSQL("INSERT INTO SCRATCH (N) VALUES (1)");
        session.IBS().ExecQuery();
        session.IBTR().StartTransaction();
    }
    EXPECT_EQ(Sessions(), 0);
    EXPECT_EQ(Scratch(), 1); // committed, not rolled back by the close
}

TEST_F(SessionTest, ConnectionCallbacksSurroundTheConnection) {
    TdmMaster session;
    std::vector<std::pair<QString, bool>> calls; // which callback, whether connected then
    // Each callback records whether the database is connected at the moment it runs. The second
    // ConnectFromIni adds no entry.
    session.SetAConnectCallback([&] { calls.emplace_back("after connect", session.IBD().Connected()); });
    session.SetBDisconnectCallback(
        [&] { calls.emplace_back("before disconnect", session.IBD().Connected()); });
    EXPECT_FALSE(session.TestConnected());
    ASSERT_TRUE(session.ConnectFromIni());
    EXPECT_TRUE(session.ConnectFromIni()); // already connected: nothing happens
    EXPECT_TRUE(session.TestConnected());
    session.Disconnect();
    EXPECT_FALSE(session.IBD().Connected());
    const std::vector<std::pair<QString, bool>> expected = {{"after connect", true},
                                                            {"before disconnect", true}};
    EXPECT_EQ(calls, expected);
}

TEST_F(SessionTest, NoShadowOnTheDemoDatabase) {
    TdmMaster session;
    ASSERT_TRUE(session.ConnectFromIni());
    // The probe leaves no transaction open behind it.
    EXPECT_FALSE(session.TestShadow());
    EXPECT_FALSE(session.IBTS().InTransaction());
}
