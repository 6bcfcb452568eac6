#include "tempfolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

QStringList LeftInTempAtExit(const std::function<void()>& make) {
    const QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.path());
    // Forked without exec: the child goes on from here with this process's state.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            qputenv("TMPDIR", path);
            make();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
