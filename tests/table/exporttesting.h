#pragma once

#include "phisicaltable.h"
#include "tablehelpers.h"
#include "win1251.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// What the export tests share: a small report table, its expected files, reading files back.

// The bytes of a file, empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An expected file of tests/table/data.
inline QByteArray ExpectedFile(const char* name) {
    return ReadBytes(QStringLiteral(EXPORT_TEST_DATA "/") + QString::fromUtf8(name));
}

// Windows-1251 bytes compared; a difference shows as readable text first.
inline void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected) {
    EXPECT_EQ(Win1251::Decode(actual.toStdString()).toStdString(),
              Win1251::Decode(expected.toStdString()).toStdString());
    EXPECT_EQ(actual, expected);
}

// The text of a Windows-1251 file with its CR LF line ends.
inline QStringList Lines(const QByteArray& bytes) {
    return Win1251::Decode(bytes.toStdString()).split(QStringLiteral("\r\n"));
}

// Name (text), personnel number (integer), hours (double), date: a name with '&', one with '<',
// a character outside Windows-1251 ('Ω'), and a row of null cells.
class TExportSample {
public:
    TExportSample() {
        AddNamedColumn<TColumn>(Table, "ФИО");
        AddNamedColumn<TIntegerColumn>(Table, "Таб. №");
        AddNamedColumn<TDoubleColumn>(Table, "Часы");
        AddNamedColumn<TDateTimeColumn>(Table, "Дата");
        Table.AddRow({QStringLiteral("Иванов & Сын"), 1234, 7.5, QDate(2026, 10, 1)});
        Table.AddRow({QStringLiteral("<Петров>"), QVariant(), QVariant(), QVariant()});
        Table.AddRow({QStringLiteral("Ёлкин Ω"), 0, 0.25, QDate(2026, 10, 31)});
    }
    std::vector<TColumn*> Columns() const {
        std::vector<TColumn*> columns;
        GetAllColumns(&Table, columns);
        return columns;
    }

    TPhisicalTable Table;
};

// A temporary folder and file names in it.
class TExportFolder {
public:
    QString File(const char* name) const { return fDir.filePath(QString::fromUtf8(name)); }
    // The names of everything in the folder, temporary files of a failed write included.
    QStringList Entries() const { return QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir fDir;
};
