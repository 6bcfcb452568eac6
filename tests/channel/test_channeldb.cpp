// The channel in the database: the session's login registers the workstation, a peer on a second
// attachment pings it and posts requests to it; events carry them across.
#include "channelsession.h"
#include "fbdatabase.h"
#include "frame.h"
#include "peerstation.h"
#include "sessionfixture.h"
#include "win1251.h"

#include <string>

namespace {

using TBytes = std::vector<std::uint8_t>;

const std::string kPeerAddress = "10:0:PEER";

TIBNOperator Admin() {
    TIBNOperator op;
    op.Lgn = "ADMIN";
    op.Pwd = "admin";
    return op;
}

std::string Bytes(const QString& text) {
    const QByteArray bytes = Win1251::Encode(text);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

class ChannelDatabaseTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Exec("DELETE FROM ZAZ$REQUESTS");
        Exec("DELETE FROM ZAZ$ABONENTS");
        fChannel = std::make_unique<TChannelSession>(fSession);
    }
    void TearDown() override { fChannel.reset(); }

    // Logs in and starts a peer that listens for its own event.
    void StartBoth() {
        LogIn(fSession);
        ASSERT_TRUE(fChannel->Connection() && fChannel->Connection()->Connected());
        ASSERT_TRUE(fPeer.Register());
        // Events posted before the peer's first wait has learnt the counts would go unnoticed.
        ASSERT_TRUE(RunEventLoopUntil([&] { return fPeer.Listening(); }, 10000));
    }
    std::string Workstation() const { return Bytes(fSession.HostAddress()); }
    std::int64_t Waiting() { return Number("SELECT COUNT(*) FROM ZAZ$REQUESTS"); }

    TdmMaster fSession;
    std::unique_ptr<TChannelSession> fChannel;
    TPeerStation fPeer{fOutside, Admin(), kPeerAddress};
};

TEST_F(ChannelDatabaseTest, LoginRegistersTheWorkstationAndListensForItsCallNumber) {
    LogIn(fSession);
    const TIBNConnection* connection = fChannel->Connection();
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->Connected());
    // A new address is entered in the register: the registration must not run read-only.
    const std::int64_t callId =
        Number("SELECT AB_CALLID FROM ZAZ$ABONENTS WHERE AB_ADDRESS = '" + fSession.HostAddress() + "'");
    EXPECT_GE(callId, 1);
    EXPECT_EQ(connection->CallID(), callId);
    EXPECT_EQ(connection->EventNames(), QStringList{"?" + QString::number(callId)});
    EXPECT_TRUE(fSession.EventsRegistered());

    const TIBNAbonent* host = fChannel->HostApp();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->Address(), Workstation());
    EXPECT_EQ(host->HostAddress(), Workstation());
    EXPECT_EQ(host->CommitMode(), cmFree);
    EXPECT_EQ(host->Operator().Lgn, "ADMIN");
    EXPECT_EQ(host->Operator().Pwd, "admin");
    EXPECT_TRUE(fChannel->StartError() == std::nullopt);

    EXPECT_TRUE(fSession.StopApp());
    EXPECT_EQ(fChannel->Connection(), nullptr) << "the stop lets the channel go";
}

TEST_F(ChannelDatabaseTest, PingFromAPeerComesBackByteForByte) {
    StartBoth();
    const TBytes ping = EncodeFrame(TFrameContent::Ping(kPeerAddress, Workstation()));
    int tick = 0;
    // Pinged again now and then: the workstation's first wait may not have learnt its counts yet.
    ASSERT_TRUE(RunEventLoopUntil([&] { return !fPeer.PingReplies().empty(); }, 20000,
                                  [&] {
                                      if (tick++ % 20 == 0) {
                                          ASSERT_GE(fPeer.Post(Workstation(), ping), 1);
                                      }
                                  }));
    for (const TBytes& reply : fPeer.PingReplies())
        EXPECT_EQ(reply, ping);
    EXPECT_TRUE(fChannel->Connection()->ZAZInterface()->Abonents().empty()) << "pings are not kept";
}

TEST_F(ChannelDatabaseTest, RequestsFromAPeerAreCollectedInTheirSessions) {
    StartBoth();
    TFrameContent request;
    request.Address0 = kPeerAddress;
    const std::string workstation = Workstation();
    request.Address1 = workstation;
    request.Session = "JOB";
    request.Item = 1;
    TBytes block = EncodeFrame(request);
    request.Item = 2;
    const TBytes second = EncodeFrame(request);
    block.insert(block.end(), second.begin(), second.end());
    ASSERT_GE(fPeer.Post(workstation, block), 1);

    const TIBNInterface* channel = fChannel->Connection()->ZAZInterface();
    // The first wait of the workstation may have taken the event as its starting count: fetch
    // by hand then, as the next event would.
    if (!RunEventLoopUntil([&] { return !channel->Abonents().empty(); }, 3000))
        fChannel->Connection()->AcceptRequest();
    const TIBNAbonent* peer = channel->FindAbonent(kPeerAddress);
    ASSERT_TRUE(peer);
    ASSERT_EQ(peer->Sessions().size(), 1u);
    const TIBNSession& session = *peer->Sessions().at("JOB");
    ASSERT_EQ(session.Frames().size(), 2u);
    EXPECT_EQ(session.Frames()[0]->Frame().Header.Item, 1u);
    EXPECT_EQ(session.Frames()[1]->Frame().Header.Item, 2u);
    EXPECT_EQ(Waiting(), 0) << "fetched requests leave the queue";
}

TEST_F(ChannelDatabaseTest, FetchWithNothingWaitingDoesNothing) {
    LogIn(fSession);
    TIBNConnection& connection = *fChannel->Connection();
    connection.AcceptRequest();
    connection.DispatchEvents(1);
    EXPECT_TRUE(connection.ZAZInterface()->Abonents().empty());
}

TEST_F(ChannelDatabaseTest, PostToAnUnregisteredAddressQueuesNothing) {
    LogIn(fSession);
    const TBytes ping = EncodeFrame(TFrameContent::Ping(Workstation(), "99:0:NOBODY"));
    EXPECT_EQ(fChannel->Connection()->PostRequest("99:0:NOBODY", ping), 0);
    EXPECT_EQ(Waiting(), 0);
}

// The program needs the channel for nothing of its own: a channel that cannot register is
// reported after the login, and the operator works on.
TEST_F(ChannelDatabaseTest, ChannelFailureAtLoginIsReportedAndTheProgramGoesOn) {
    TTempDatabase broken;
    TDemoOptions options;
    options.People = 2;
    options.Month = QDate(2026, 11, 1);
    options.Days = 1;
    options.Now = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    broken.CreateDemo(options);
    {
        TFbDatabase database;
        broken.Attach(database);
        database.ExecuteImmediate("DROP PROCEDURE ZAZ_REGISTRATION");
    }
    TZazIniFor ini(broken.Path());
    TdmMaster session;
    TChannelSession channel(session);
    EXPECT_EQ(Start(session, "ADMIN", "admin"), (TStart{true, true, false}));
    ASSERT_TRUE(channel.StartError());
    EXPECT_EQ(channel.Connection(), nullptr);
    EXPECT_FALSE(session.EventsRegistered());
    EXPECT_TRUE(fMessages.Shown.empty()) << "nothing is shown while the login runs";

    channel.ReportStartError();
    ASSERT_EQ(fMessages.Shown.size(), 1u);
    EXPECT_TRUE(fMessages.Shown[0].Text.startsWith("Канал запросов между рабочими местами не запущен."));
    EXPECT_TRUE(fMessages.Shown[0].Text.contains("ZAZ_REGISTRATION"));
    EXPECT_EQ(fMessages.Shown[0].Flags, mbIconError | mbOK);
    channel.ReportStartError();
    EXPECT_EQ(fMessages.Shown.size(), 1u) << "reported once";
}
