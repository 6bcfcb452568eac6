// The single-instance rule: the second copy is refused and the first is asked to come forward.
#include "singleinstance.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUuid>

#include <memory>

#include <gtest/gtest.h>

TEST(SingleInstance, SecondCopyIsRefusedAndWakesTheFirst) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    const QString key = QStringLiteral("zentrop-test-") + QUuid::createUuid().toString(QUuid::Id128);

    auto first = std::make_unique<TSingleInstance>(key);
    ASSERT_TRUE(first->Acquire());
    QSignalSpy activated(first.get(), &TSingleInstance::ActivationRequested);

    TSingleInstance second(key);
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(activated.wait(5000));

    // Once the first copy has ended, the next one starts normally.
    first.reset();
    TSingleInstance third(key);
    EXPECT_TRUE(third.Acquire());
}
