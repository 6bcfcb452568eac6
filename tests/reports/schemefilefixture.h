#pragma once

#include "chinifile.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A scheme file of the report setup, StdReport.ini, in a temporary folder of its own.
class TSchemeFileFixture : public testing::Test {
protected:
    QString Path() const { return fDir.filePath(QStringLiteral("StdReport.ini")); }

    // The file written with these bytes, opened afresh.
    TChINIFile& File(const QByteArray& bytes) {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        fIni = std::make_unique<TChINIFile>(Path());
        return *fIni;
    }

    QTemporaryDir fDir;
    std::unique_ptr<TChINIFile> fIni;
};
