// The databases of the shared fixtures live in temporary folders that go with them, the ones the
// tests of a program share included: a run of the test-suite leaves nothing behind.
#include "fbdatabase.h"
#include "tempdatabase.h"
#include "tempfolders.h"

#include <gtest/gtest.h>

TEST(TempDatabaseDeathTest, NothingIsLeftOnceTheProgramEnds) {
    const QStringList left = LeftInTempAtExit([] {
        TFbDatabase shared;
        SharedDemoDatabase().Attach(shared);
        TTempDatabase own;
        own.CreateSchema();
        TFbDatabase attached;
        own.Attach(attached);
    });
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}
