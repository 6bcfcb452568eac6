// The database event pump: an event committed elsewhere reaches the dispatch on the GUI thread.
#include "sessionfixture.h"

#include <QThread>

#include <algorithm>

namespace {

struct TDispatched {
    std::vector<std::uint32_t> Bits;
    bool OnGuiThread = true;
};

TChannelHooks Recording(TDispatched& dispatched) {
    TChannelHooks hooks;
    hooks.Dispatch = [&dispatched](std::uint32_t bits) {
        dispatched.Bits.push_back(bits);
        dispatched.OnGuiThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    return hooks;
}

} // namespace

class SessionEventsTest : public SessionTest {
protected:
    void Post(const char* name) {
        Exec(QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT '%1'; END").arg(name));
    }
};

TEST_F(SessionEventsTest, PostedEventReachesTheDispatchOnTheGuiThread) {
    TdmMaster session;
    LogIn(session);
    TDispatched dispatched;
    session.SetChannelHooks(Recording(dispatched));
    session.RegisterEvents({"ZENTROP_A", "ZENTROP_B"});
    EXPECT_TRUE(session.TmEvents().isActive());

    // Posted again until it arrives: a posting before the first wait is set up only counts.
    ASSERT_TRUE(
        RunEventLoopUntil([&] { return !dispatched.Bits.empty(); }, 15000, [&] { Post("ZENTROP_B"); }));
    EXPECT_TRUE(dispatched.OnGuiThread);
    for (std::uint32_t bits : dispatched.Bits)
        EXPECT_EQ(bits, 2u); // the second name only
    EXPECT_TRUE(session.TmEvents().isActive());

    // Both names at once come as one set.
    dispatched.Bits.clear();
    Exec("EXECUTE BLOCK AS BEGIN POST_EVENT 'ZENTROP_A'; POST_EVENT 'ZENTROP_B'; END");
    // (A late delivery of an earlier posting may come first, with the second name only.)
    const auto firstNameArrived = [&] {
        return std::ranges::any_of(dispatched.Bits, [](std::uint32_t bits) { return bits & 1u; });
    };
    ASSERT_TRUE(RunEventLoopUntil(firstNameArrived, 15000));
    EXPECT_EQ(*std::ranges::find_if(dispatched.Bits, [](std::uint32_t bits) { return bits & 1u; }), 3u);
}

TEST_F(SessionEventsTest, StoppedSessionDispatchesNothingMore) {
    TdmMaster session;
    LogIn(session);
    TDispatched dispatched;
    session.SetChannelHooks(Recording(dispatched));
    session.RegisterEvents({"ZENTROP_A"});
    ASSERT_TRUE(
        RunEventLoopUntil([&] { return !dispatched.Bits.empty(); }, 15000, [&] { Post("ZENTROP_A"); }));

    EXPECT_TRUE(session.StopApp());
    EXPECT_FALSE(session.EventsRegistered());
    EXPECT_FALSE(session.TmEvents().isActive());
    dispatched.Bits.clear();
    Post("ZENTROP_A");
    EXPECT_FALSE(RunEventLoopUntil([&] { return !dispatched.Bits.empty(); }, 500));
}

TEST_F(SessionEventsTest, EventsWaitForTheOperatorsLogin) {
    TdmMaster session;
    ASSERT_TRUE(session.ConnectFromIni()); // connected, but nobody logged in: events are off
    TDispatched dispatched;
    session.SetChannelHooks(Recording(dispatched));
    session.RegisterEvents({"ZENTROP_A"});
    Post("ZENTROP_A");
    EXPECT_FALSE(RunEventLoopUntil([&] { return !dispatched.Bits.empty(); }, 500));

    LogIn(session);
    EXPECT_TRUE(
        RunEventLoopUntil([&] { return !dispatched.Bits.empty(); }, 15000, [&] { Post("ZENTROP_A"); }));
}

TEST(SessionEvents, RegistrationNeedsAConnection) {
    TdmMaster session;
    EXPECT_THROW(session.RegisterEvents({"ZENTROP_A"}), EZentropError);
    EXPECT_FALSE(session.EventsRegistered());
    EXPECT_FALSE(session.TmEvents().isActive());
}
