/*
 * Wraps a QSaveFile so an export file appears complete or not at all. The constructor opens the
 * temporary file, and Write and Commit check each step. Any failure goes through Fail, which
 * discards the temporary file and raises EExportError naming the file and the system's reason.
 */
#include "exportfile.h"

#include "translation.h"

#include <QDir>

QString NoColumnsExportText() {
    return TranslateText(QStringLiteral("Невозможно экспортировать таблицу без колонок"));
}

QString EmptyTextExportText() {
    return TranslateText(
        QStringLiteral("Невозможно экспортировать пустую таблицу в текстовый файл с разделителями"));
}

TExportFile::TExportFile(const QString& fileName) : fFile(fileName) {
    // Others may read the old file meanwhile; it is replaced in one step by Commit.
    if (!fFile.open(QIODevice::WriteOnly))
        Fail("Невозможно создать файл");
}

void TExportFile::Write(const QByteArray& bytes) {
    if (fFile.write(bytes) != bytes.size())
        Fail("Ошибка записи в файл");
}

void TExportFile::Commit() {
    if (!fFile.commit())
        Fail("Ошибка записи в файл");
}

void TExportFile::Fail(const char* what) {
    const QString reason = fFile.errorString();
    fFile.cancelWriting();
    throw EExportError(
        QStringLiteral("%1 \"%2\". %3")
            .arg(TranslateText(QString::fromUtf8(what)), QDir::toNativeSeparators(fFile.fileName()), reason));
}
