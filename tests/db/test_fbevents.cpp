// Database events: a POST_EVENT committed in one attachment reaches the watcher of another.
#include "dbfixture.h"

#include "fbevents.h"

#include <condition_variable>
#include <mutex>

namespace {

// Collects the bits the client thread delivers.
struct TDelivered {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint32_t bits = 0;
    int calls = 0;

    void Add(std::uint32_t fired) {
        std::lock_guard lock(mutex);
        bits |= fired;
        ++calls;
        changed.notify_all();
    }
    bool WaitForCalls(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return calls >= count; });
    }
    bool WaitFor(std::uint32_t wanted) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return (bits & wanted) == wanted; });
    }
};

} // namespace

using EventTest = DbTest;

TEST_F(EventTest, PostedEventReachesTheCallbackOfAnotherAttachment) {
    Ddl("CREATE PROCEDURE RAISE_EVENT (NAME VARCHAR(30)) AS BEGIN POST_EVENT :NAME; END");
    TFbDatabase listener;
    sFile->Attach(listener);
    TDelivered delivered;
    TFbEventWatcher watcher(listener, {"?5", "?6"}, [&](std::uint32_t bits) { delivered.Add(bits); });
    watcher.Queue();
    ASSERT_TRUE(delivered.WaitForCalls(1)); // the first alert only reports the current counts
    EXPECT_EQ(delivered.bits, 0u);
    watcher.Queue();

    TFbStatement q(fDatabase, &fTransaction);
    q.SetSQL("execute procedure RAISE_EVENT :NAME");
    q.ParamByName("NAME").SetString("?6");
    q.ExecQuery();
    fTransaction.Commit(); // events are delivered on commit

    ASSERT_TRUE(delivered.WaitFor(2));
    EXPECT_EQ(delivered.bits, 2u);

    // A second posting of the other name is reported on its own.
    {
        std::lock_guard lock(delivered.mutex);
        delivered.bits = 0;
    }
    fTransaction.StartTransaction();
    q.ParamByName("NAME").SetString("?5");
    q.ExecQuery();
    fTransaction.Commit();
    watcher.Queue();
    ASSERT_TRUE(delivered.WaitFor(1));
    EXPECT_EQ(delivered.bits, 1u);
    watcher.Cancel();
    EXPECT_FALSE(watcher.Waiting());
}
