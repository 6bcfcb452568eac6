// Dispatch of fetched frames: the ping echo, routing to endpoints and sessions, and the release of
// collected sessions by the auto-commit timer.
#include "clock.h"
#include "frame.h"
#include "ibninterface.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// The host's own address; kPeer and kOther are two distinct remote addresses, so frames from each
// open separate endpoints.
const std::string kHost = "60:0:WS";
const std::string kPeer = "10:0:PEER";
const std::string kOther = "10:0:OTHER";
// Fixed start time that fClock installs; session ticks and all commit ages in the auto-commit
// tests are measured from it.
const QDateTime kStart(QDate(2026, 11, 2), QTime(9, 0));

// Every frame carries Request 3 and its own item number, so the Items helper can show exactly
// which frames a session still holds.
TBytes Frame(std::string_view from, std::string_view to, std::string_view session, std::uint32_t item = 0,
             std::uint32_t step = 0) {
    TFrameContent content;
    content.Request = 3;
    content.Item = item;
    content.Step = step;
    content.Address0 = from;
    content.Address1 = to;
    content.Session = session;
    return EncodeFrame(content);
}

// Joins encoded frames back to back into one block, the form ParceData splits.
TBytes operator+(TBytes a, const TBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the channel posted.
struct TPosted {
    // One record per call of a send procedure: the destination address and a copy of the bytes,
    // compared whole with the defaulted equality.
    std::string Address;
    TBytes Bytes;
    bool operator==(const TPosted&) const = default;
};

class ChannelRoutingTest : public ::testing::Test {
protected:
    // The QCoreApplication is a function-local static, so it is built once for the whole suite;
    // argc and argv are static too because QCoreApplication keeps using them for its lifetime.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_channel_routing";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv); // the auto-commit timer needs one
    }

    TIBNSendProc Recorder() {
        // The same recorder serves both the host abonent and the interface, so any post from
        // either lands in fPosted.
        return [this](std::string_view address, std::span<const std::uint8_t> frame) {
            fPosted.push_back({std::string(address), TBytes(frame.begin(), frame.end())});
            return 1;
        };
    }

    // Names come out in the order Sessions() iterates, and the expected lists in the tests follow
    // that order.
    std::vector<std::string> SessionNames(const TIBNAbonent& abonent) const {
        std::vector<std::string> names;
        for (const auto& [name, session] : abonent.Sessions())
            names.push_back(session->SessionName());
        return names;
    }
    // The items of a session's frames, oldest first.
    std::vector<std::uint32_t> Items(const TIBNSession& session) const {
        // Each entry is the Item field of a held frame's header, oldest first.
        std::vector<std::uint32_t> items;
        for (const auto& holder : session.Frames())
            items.push_back(holder->Frame().Header.Item);
        return items;
    }

    // Constructed before fHost and fInterface, so any clock reading they make already sees kStart;
    // nested TFixedClockScope objects in the tests override it only for their own block.
    TFixedClockScope fClock{kStart};
    std::vector<TPosted> fPosted;
    // The host runs in cmFree with interval 60, yet endpoints opened by arriving frames report
    // cmCommit with the same 60-second interval.
    TIBNAbonent fHost{kHost, kHost, cmFree, 60, Recorder(), {}};
    // Holds a pointer to fHost, which is declared earlier and so outlives it.
    TIBNInterface fInterface{&fHost, Recorder()};
};

TEST_F(ChannelRoutingTest, PingFromAnotherAddressIsPostedBackUnchanged) {
    const TBytes ping = EncodeFrame(TFrameContent::Ping(kPeer, kHost));
    // A block holding a single ping from another address.
    fInterface.ParceData(ping);
    EXPECT_EQ(fPosted, (std::vector<TPosted>{{kPeer, ping}}));
    EXPECT_TRUE(fInterface.Abonents().empty()) << "a ping is never kept";
}

TEST_F(ChannelRoutingTest, ReplyToOwnPingIsNeitherEchoedNorKept) {
    std::vector<std::string> replies;
    // A ping whose first address is the host's own is taken as a reply: the callback receives it,
    // and its second address names the peer that answered.
    fInterface.SetOnPingReply([&](const TFrame& frame) { replies.emplace_back(frame.Address1); });
    fInterface.ParceData(EncodeFrame(TFrameContent::Ping(kHost, kPeer)));
    EXPECT_TRUE(fPosted.empty());
    EXPECT_TRUE(fInterface.Abonents().empty());
    EXPECT_EQ(replies, std::vector<std::string>{kPeer});
}

TEST_F(ChannelRoutingTest, FramesFromPeersOpenEndpointsAndSessions) {
    // Four frames in one block: two sessions from kPeer and one from kOther, whose session name
    // repeats kPeer's first on purpose to show sessions are kept per endpoint.
    fInterface.ParceData(Frame(kPeer, kHost, "ALPHA", 1) + Frame(kPeer, kHost, "ALPHA", 2) +
                         Frame(kPeer, kHost, "BETA", 3) + Frame(kOther, kHost, "ALPHA", 4));
    EXPECT_TRUE(fPosted.empty()) << "arriving frames are only kept";
    ASSERT_EQ(fInterface.Abonents().size(), 2u);

    const TIBNAbonent* peer = fInterface.FindAbonent(kPeer);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->CommitMode(), cmCommit);
    EXPECT_EQ(peer->CommitInterval(), 60);
    EXPECT_EQ(peer->HostAddress(), kHost);
    EXPECT_EQ(SessionNames(*peer), (std::vector<std::string>{"ALPHA", "BETA"}));
    const TIBNSession& alpha = *peer->Sessions().at("ALPHA");
    EXPECT_EQ(Items(alpha), (std::vector<std::uint32_t>{1, 2}));
    // A session's tick is the clock in milliseconds when it was opened, here kStart.
    EXPECT_EQ(alpha.Tick(), kStart.toMSecsSinceEpoch());
    EXPECT_EQ(alpha.HostAddress(), kHost);
    EXPECT_EQ(Items(*peer->Sessions().at("BETA")), std::vector<std::uint32_t>{3});

    const TIBNAbonent* other = fInterface.FindAbonent(kOther);
    ASSERT_TRUE(other);
    EXPECT_EQ(Items(*other->Sessions().at("ALPHA")), std::vector<std::uint32_t>{4});
}

TEST_F(ChannelRoutingTest, LetterCaseOfAddressesAndSessionNamesDoesNotSplitAnExchange) {
    // Both the address and the session name differ only in letter case, and the lookup below uses
    // a third spelling.
    fInterface.ParceData(Frame(kPeer, kHost, "Alpha", 1) + Frame("10:0:peer", kHost, "ALPHA", 2));
    ASSERT_EQ(fInterface.Abonents().size(), 1u);
    const TIBNAbonent* peer = fInterface.FindAbonent("10:0:Peer");
    ASSERT_TRUE(peer);
    ASSERT_EQ(peer->Sessions().size(), 1u);
    const TIBNSession& session = *peer->Sessions().begin()->second;
    EXPECT_EQ(session.SessionName(), "Alpha"); // named by its first frame
    EXPECT_EQ(Items(session), (std::vector<std::uint32_t>{1, 2})) << "no frame is lost";
}

TEST_F(ChannelRoutingTest, OwnFrameGoesToItsDestinationAndAdvancesTheStep) {
    const TBytes first = Frame(kHost, kPeer, "JOB", 1, 0);
    const TBytes second = Frame(kHost, kPeer, "JOB", 2, 1);
    // Frames from the host are sent to their second address and kept in a session under that
    // destination; the second frame, with step 1, lands in the same session.
    TIBNSession* session = fInterface.PostFrame(*ReadFrame(first));
    ASSERT_TRUE(session);
    EXPECT_EQ(fInterface.PostFrame(*ReadFrame(second)), session);

    EXPECT_EQ(fInterface.FindAbonent(kPeer), fInterface.Abonents().begin()->second.get());
    // After frames with steps 0 and 1 have been posted, the session's step reads 2.
    EXPECT_EQ(session->SessionHeader().Step, 2u);
    EXPECT_EQ(Items(*session), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(fPosted, (std::vector<TPosted>{{kPeer, first}, {kPeer, second}}));
}

TEST_F(ChannelRoutingTest, AddFrameRefusesAnotherSessionsFrame) {
    TIBNSession* session = fInterface.PostFrame(*ReadFrame(Frame(kPeer, kHost, "JOB", 1)));
    ASSERT_TRUE(session);
    const TBytes foreign = Frame(kPeer, kHost, "OTHER", 2);
    // A frame naming another session yields nullptr and leaves the session's frames untouched.
    EXPECT_EQ(session->AddFrame(*ReadFrame(foreign)), nullptr);
    EXPECT_EQ(Items(*session), std::vector<std::uint32_t>{1});
}

TEST_F(ChannelRoutingTest, MalformedBlockKeepsTheFramesBeforeTheFault) {
    const TBytes third = Frame(kOther, kHost, "LOST", 3);
    // The third frame is cut 4 bytes short, so parsing stops there: the first frame and the ping
    // are handled, and kOther never gets an endpoint.
    fInterface.ParceData(Frame(kPeer, kHost, "A", 1) + EncodeFrame(TFrameContent::Ping(kPeer, kHost)) +
                         TBytes(third.begin(), third.end() - 4));
    EXPECT_TRUE(fInterface.FindAbonent(kPeer));
    EXPECT_FALSE(fInterface.FindAbonent(kOther));
    EXPECT_EQ(fPosted.size(), 1u) << "the ping before the fault is answered";
}

// ---- auto-commit ----------------------------------------------------------------------------

TEST_F(ChannelRoutingTest, AutoCommitTimerRunsEveryMinuteWhileOn) {
    EXPECT_TRUE(fInterface.ACTimer().isActive());
    // The interval is in milliseconds, so one minute.
    EXPECT_EQ(fInterface.ACTimer().interval(), 60000);
    fInterface.SetAutoCommit(false);
    EXPECT_FALSE(fInterface.ACTimer().isActive());
}

TEST_F(ChannelRoutingTest, CommitReleasesSessionsThatLivedTheirInterval) {
    // OLD and LOCKED open at kStart; YOUNG opens 30 seconds later inside the inner scope.
    fInterface.ParceData(Frame(kPeer, kHost, "OLD", 1) + Frame(kPeer, kHost, "LOCKED", 2));
    TIBNAbonent& peer = *fInterface.FindAbonent(kPeer);
    peer.Sessions().at("LOCKED")->SetLock(true);
    {
        // Leaving this block brings the clock back to kStart before the commit steps below set
        // their own times.
        TFixedClockScope later(kStart.addSecs(30));
        fInterface.ParceData(Frame(kPeer, kHost, "YOUNG", 3));
    }
    struct TStep {
        int Seconds;
        std::vector<std::string> Left;
    };
    // With a 60-second interval, OLD goes at 60 s and YOUNG at 90 s, an age of exactly 60 being
    // enough; LOCKED stays even an hour on.
    for (const TStep& step :
         {TStep{59, {"LOCKED", "OLD", "YOUNG"}}, TStep{60, {"LOCKED", "YOUNG"}},
          TStep{89, {"LOCKED", "YOUNG"}}, TStep{90, {"LOCKED"}}, TStep{3600, {"LOCKED"}}}) {
        TFixedClockScope now(kStart.addSecs(step.Seconds));
        fInterface.CommitAll();
        EXPECT_EQ(SessionNames(peer), step.Left) << "after " << step.Seconds << " s";
    }
    // Passing true releases every session, the locked one included.
    fInterface.CommitAll(true);
    EXPECT_TRUE(peer.Sessions().empty()) << "a forced commit takes locked sessions too";
}

TEST_F(ChannelRoutingTest, CommitByModeOfTheEndpoint) {
    struct TCase {
        TCommitMode Mode;
        std::vector<std::string> Sessions;
        std::vector<std::uint32_t> ItemsLeft; // of session "S", when it is left
    };
    for (const TCase& c : {TCase{cmCommit, {}, {}}, TCase{cmFlush, {"S"}, {3}},
                           TCase{cmFree, {"S"}, {1, 2, 3}}, TCase{cmNoCommit, {"S"}, {1, 2, 3}}}) {
        // A fresh interface per case, sharing fHost, so sessions from earlier modes never carry
        // over.
        TIBNInterface channel(&fHost, Recorder());
        channel.ParceData(Frame(kPeer, kHost, "S", 1) + Frame(kPeer, kHost, "S", 2) +
                          Frame(kPeer, kHost, "S", 3));
        TIBNAbonent& peer = *channel.FindAbonent(kPeer);
        peer.SetCommitMode(c.Mode);
        // At 60 seconds the session has lived its whole interval, so every mode is put to the
        // test.
        TFixedClockScope now(kStart.addSecs(60));
        channel.CommitAll();
        EXPECT_EQ(SessionNames(peer), c.Sessions) << "mode " << c.Mode;
        if (!c.Sessions.empty()) {
            EXPECT_EQ(Items(*peer.Sessions().at("S")), c.ItemsLeft) << "mode " << c.Mode;
        }
    }
}

TEST_F(ChannelRoutingTest, FlushKeepsTheNewestFrames) {
    fInterface.ParceData(Frame(kPeer, kHost, "S", 1) + Frame(kPeer, kHost, "S", 2) +
                         Frame(kPeer, kHost, "S", 3));
    TIBNSession& session = *fInterface.FindAbonent(kPeer)->Sessions().at("S");
    // With keep 2 the flush drops item 1 and leaves 2 and 3; keep 5 with only two frames left
    // changes nothing.
    session.SetKeep(2);
    session.Flush();
    EXPECT_EQ(Items(session), (std::vector<std::uint32_t>{2, 3}));
    session.SetKeep(5);
    session.Flush();
    EXPECT_EQ(Items(session), (std::vector<std::uint32_t>{2, 3}));
}

} // namespace
