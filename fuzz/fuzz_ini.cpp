// The settings file reader: any bytes read without failing, every listed key reads back, and a
// written value reads back as written from the bytes the write stores while every other value
// stays as it was. All in memory: the reader works on the bytes as it would on a file.

#include "chinifile.h"
#include "fuzzcheck.h"

#include <QMap>

namespace {

using TValues = QMap<std::pair<QString, QString>, QString>;

// Every value the file lists, by section and key as listed.
TValues ReadAll(const TChINIFile& ini) {
    TValues values;
    for (const QString& section : ini.ReadSections()) {
        FuzzCheck(ini.SectionExists(section), "a listed section exists");
        for (const QString& key : ini.ReadSection(section)) {
            FuzzCheck(ini.ValueExists(section, key), "a listed key exists");
            const QString value = ini.ReadString(section, key, QStringLiteral("\n"));
            FuzzCheck(!value.contains(u'\n'), "a listed key has its value");
            ini.ReadInteger(section, key, 0);
            ini.ReadFloat(section, key, 0);
            values.insert({section, key}, value);
        }
    }
    return values;
}

// A value to write: a piece of the input itself, without line breaks and without the second half
// of a character outside the basic plane cut off from the first (no typed or decoded text holds
// one, and UTF-8 has no bytes for it).
QString ValueFrom(QString text) {
    text.remove(u'\n');
    text.remove(u'\r');
    text = text.right(40);
    if (!text.isEmpty() && text.front().isLowSurrogate())
        text.remove(0, 1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TChINIFile ini = TChINIFile::FromBytes(bytes);
    const TValues before = ReadAll(ini);

    // Into the first listed key, or a new key of the first section, or a new section.
    const QStringList sections = ini.ReadSections();
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.front();
    const QStringList keys = ini.ReadSection(section);
    const QString key = keys.isEmpty() ? QStringLiteral("Key") : keys.front();
    const QString value = ValueFrom(FuzzText(data, size));
    TChINIFile writer = TChINIFile::FromBytes(bytes);
    try {
        writer.WriteString(section, key, value);
    } catch (const EChINIFileError&) {
        // A name read from the file that cannot be written back (it holds a line break).
        return 0;
    }

    const TChINIFile reread = TChINIFile::FromBytes(writer.ToBytes());
    FuzzCheck(reread.ReadString(section, key, QString()) == value, "a written value reads back as written");
    TValues after = ReadAll(reread);
    after.remove({section, key});
    TValues expected = before;
    expected.remove({section, key});
    FuzzCheck(after == expected, "a write changes no other value");
    return 0;
}
