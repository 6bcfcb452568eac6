/*
 * Parses INI bytes into an ordered list of entries once, at construction; Value and Entries only
 * search that list afterwards.
 */
#include "inifile.h"

#include "cp1251.h"

#include <QStringDecoder>

namespace {

QString DecodeText(QByteArrayView bytes) {
    // The UTF-8 byte order mark is dropped before either decoding is tried.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence sends the whole text to Windows-1251, so each file is read
    // in one encoding.
    return utf8.hasError() ? FromCp1251(bytes) : text;
}

// A value written in quotes ("a b" or 'a b') loses them, as INI readers do.
QString Unquote(const QString& value) {
    // Both ends must carry the same quote, so a value that is one quote character alone stays as
    // written.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// True only when the pair was not in the set before.
bool AddOnce(QSet<std::pair<QString, QString>>& seen, std::pair<QString, QString> name) {
    const qsizetype before = seen.size();
    seen.insert(std::move(name));
    return seen.size() > before;
}

} // namespace

TIniFile::TIniFile(QByteArrayView bytes) {
    const QString text = DecodeText(bytes);
    QString section;
    qsizetype start = 0;
    // Going on while start equals the size reads a last line that has no line break; a "\r\n" pair
    // yields an empty line, which AddLine skips.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        AddLine(text.sliced(start, end - start).trimmed(), section);
        start = end + 1;
    }
}

void TIniFile::AddLine(const QString& line, QString& section) {
    if (line.isEmpty() || line.front() == u';')
        return;
    if (line.front() == u'[') {
        const qsizetype close = line.indexOf(u']');
        // A header without "]" takes the rest of the line as its name; "[ ]" gives an empty
        // section, whose keys are then skipped.
        section = (close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).trimmed().toCaseFolded();
        return;
    }
    const qsizetype equals = line.indexOf(u'=');
    // Lines that start with "=", and keys that come before any section, are ignored.
    if (equals <= 0 || section.isEmpty())
        return;
    const QString key = line.first(equals).trimmed();
    if (key.isEmpty() || !AddOnce(fSeen, {section, key.toCaseFolded()}))
        return;
    fEntries.push_back({section, key, Unquote(line.sliced(equals + 1).trimmed())});
}

QString TIniFile::Value(const QString& section, const QString& key) const {
    const QString sectionFolded = section.toCaseFolded();
    const QString keyFolded = key.toCaseFolded();
    for (const TEntry& entry : fEntries)
        if (entry.section == sectionFolded && entry.key.toCaseFolded() == keyFolded)
            return entry.value;
    return {};
}

std::vector<std::pair<QString, QString>> TIniFile::Entries(const QString& section) const {
    const QString sectionFolded = section.toCaseFolded();
    std::vector<std::pair<QString, QString>> entries;
    for (const TEntry& entry : fEntries)
        if (entry.section == sectionFolded)
            entries.emplace_back(entry.key, entry.value);
    return entries;
}
