/*
 * Writes numbered versions of two kinds of file through the program's own writers and tells
 * whether a file on disk is exactly one of them. WriteVersion sends a settings version through
 * TChINIFile as one long value, and an export version through TTextwithDividers, whose rows come
 * from a callback. WholeVersion reads the number from the file's start, rebuilds that version's
 * bytes the same way and compares them whole, so a cut, empty or missing file gives nothing.
 */
#include "versionedfiles.h"

#include "chinifile.h"
#include "textexportwriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kSection = QStringLiteral("Test");
const QString kKey = QStringLiteral("Payload");

// Sizes differ from version to version, so that a shorter file left in place of a longer one
// shows.
QString SettingsPayload(int version) {
    // Version 3 repeats "v3;" 45000 times (30000 + 3 * 5000) and version 7 only 30000 times, so
    // the lengths cycle every seven versions.
    return QStringLiteral("v%1;").arg(version).repeated(30000 + (version % 7) * 5000);
}

// The rows of an export version; Row 0 starts with the version's number.
void FillExport(TTextwithDividers& text, int version) {
    // Version 2 gives 28000 rows and version 5 gives 20000.
    const int rows = 20000 + (version % 5) * 4000;
    text.SetDivider(QStringLiteral(";"));
    text.SetColumnCount(3);
    text.SetOnNeedData([version, rows](TTextwithDividers& sender, int, bool& isLast) {
        const int row = sender.Row();
        sender.SetColumnData(0, QStringLiteral("v%1").arg(version));
        sender.SetColumnData(1, QString::number(row));
        sender.SetColumnData(2, QStringLiteral("Строка отчета %1").arg(row));
        // The row numbered rows - 1 is flagged as the last one.
        isLast = row + 1 == rows;
    });
}

std::optional<QByteArray> ReadAll(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<int> LeadingVersion(const QString& text) {
    // The pattern is anchored at the start and needs the semicolon, so text that only holds a
    // version further on does not count.
    static const QRegularExpression version(QStringLiteral("^v(\\d+);"));
    const QRegularExpressionMatch match = version.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

} // namespace

void WriteVersion(TVersionedKind kind, const QString& fileName, int version) {
    if (kind == TVersionedKind::Settings) {
        TChINIFile(fileName).WriteString(kSection, kKey, SettingsPayload(version));
        return;
    }
    TTextwithDividers text;
    FillExport(text, version);
    text.SaveToFile(fileName);
}

std::optional<int> WholeVersion(TVersionedKind kind, const QString& fileName) {
    const std::optional<QByteArray> bytes = ReadAll(fileName);
    if (!bytes)
        return std::nullopt;
    const std::optional<int> version =
        kind == TVersionedKind::Settings
            ? LeadingVersion(TChINIFile(fileName).ReadString(kSection, kKey, QString()))
            : LeadingVersion(QString::fromLatin1(bytes->left(32)));
    if (!version)
        return std::nullopt;
    QByteArray expected;
    if (kind == TVersionedKind::Settings) {
        // What the writer makes of this version, written the same way beside.
        const QTemporaryDir scratch;
        const QString sample = scratch.filePath(QStringLiteral("sample.ini"));
        WriteVersion(kind, sample, *version);
        expected = ReadAll(sample).value_or(QByteArray());
    } else {
        TTextwithDividers text;
        FillExport(text, *version);
        expected = text.SaveToBytes();
    }
    // A file whose number reads well but whose other bytes differ, for instance one cut short,
    // gives nothing.
    return *bytes == expected ? version : std::nullopt;
}

QString KindName(TVersionedKind kind) {
    return kind == TVersionedKind::Settings ? QStringLiteral("settings") : QStringLiteral("export");
}

std::optional<TVersionedKind> KindByName(const QString& name) {
    for (const TVersionedKind kind : {TVersionedKind::Settings, TVersionedKind::Export})
        if (KindName(kind) == name)
            return kind;
    // A name that matches neither kind gives nothing.
    return std::nullopt;
}
