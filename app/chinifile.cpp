/*
 * Keeps a settings file as a vector of parsed lines, each holding its original text and the
 * offsets of its name and value, so a write rewrites one line and leaves every other line as it
 * was. Reads call Refresh, which reloads the cache only when the file's stat stamp changed. Writes
 * check the names, reload the file unconditionally through LoadForWrite, change one line and Save
 * the whole vector. An object made from bytes puts fMemory in place of the file, and the same
 * Parse and Serialized pair works on it.
 */
#include "chinifile.h"

#include "win1251.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <string_view>

#include <sys/stat.h>

namespace {

// A line as UTF-8 when it is that, else as Windows-1251, the older files' encoding. Decided line by
// line: one damaged byte (a file cut inside a letter, junk appended) leaves every other line as it
// was, instead of turning the whole file into Windows-1251 mojibake that the next write would store.
// A byte order mark at the start of a line is a character of that line (the file's own mark is
// taken off before): dropped, it would make the line read differently after every write.
QString DecodeLine(QByteArrayView line) {
    // Stateless decodes each line on its own, and hasError turns true on any invalid sequence, so
    // only this line goes to Windows-1251.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    return Win1251::Decode(std::string_view(line.data(), static_cast<std::size_t>(line.size())));
}

bool IsQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// The value a line carries: trimmed, without one pair of equal quotes around it.
QStringView UnquotedValue(QStringView value) {
    value = value.trimmed();
    // Example: 'abc' gives abc, while "abc' and a lone quote stay as they are.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Encloses in double quotes a value that reading would otherwise change.
QString EncodedValue(const QString& value) {
    // UnquotedValue only removes characters, so an equal length means reading gives the value
    // back; example: " a" trims to one character, so it is stored in double quotes and reads back
    // with its blank.
    if (UnquotedValue(value).size() == value.size())
        return value;
    return u'"' + value + u'"';
}

bool HasLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

QString CheckedSection(const QString& section) {
    const QString name = section.trimmed();
    // A ']' would end the header early when read back.
    if (name.isEmpty() || HasLineBreak(name) || name.contains(u']'))
        throw EChINIFileError(
            QStringLiteral("Недопустимое имя раздела в файле настроек: \"%1\"").arg(section));
    return name;
}

QString CheckedKey(const QString& key) {
    const QString name = key.trimmed();
    // An '=' would split the key from its value, a leading '[' would read as a section header and
    // a leading ';' as a comment.
    if (name.isEmpty() || HasLineBreak(name) || name.contains(u'=') || name.front() == u'[' ||
        name.front() == u';')
        throw EChINIFileError(QStringLiteral("Недопустимое имя ключа в файле настроек: \"%1\"").arg(key));
    return name;
}

void CheckValue(const QString& key, const QString& value) {
    if (HasLineBreak(value))
        throw EChINIFileError(
            QStringLiteral("Значение ключа \"%1\" в файле настроек не может содержать перевод строки")
                .arg(key));
}

} // namespace

// Load's result is not checked here: an unreadable file leaves the cache empty, and the first
// write then throws.
TChINIFile::TChINIFile(QString fileName) : fFileName(std::move(fileName)) {
    Load();
}

TChINIFile TChINIFile::FromBytes(QByteArray bytes) {
    TChINIFile ini;
    ini.fMemory = std::move(bytes);
    ini.Load();
    return ini;
}

// Lines without '=' or with an empty name stay lkOther and are only kept; example: "  Path = 'x' "
// gives the name Path at offset 2 and the value x.
TChINIFile::TLine TChINIFile::ParseLine(QString text) {
    TLine line;
    line.Text = std::move(text);
    const QStringView content = QStringView(line.Text).trimmed();
    if (content.isEmpty() || content.front() == u';')
        return line;
    const auto offset = [&line](QStringView part) { return part.data() - line.Text.constData(); };
    if (content.front() == u'[') {
        const qsizetype close = content.indexOf(u']');
        // Without a closing ']' the name runs to the end of the line.
        const QStringView name = content.mid(1, close < 0 ? content.size() - 1 : close - 1).trimmed();
        line.Kind = lkSection;
        line.NameFrom = name.isEmpty() ? 0 : offset(name);
        line.NameLength = name.size();
        return line;
    }
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0)
        return line;
    const QStringView name = content.left(equals).trimmed();
    if (name.isEmpty())
        return line;
    const QStringView value = UnquotedValue(content.mid(equals + 1));
    line.Kind = lkKey;
    line.NameFrom = offset(name);
    line.NameLength = name.size();
    // An empty value is placed at the end of Text, so Value() is an empty range there and not an
    // offset taken from an empty view.
    line.ValueFrom = value.isEmpty() ? line.Text.size() : offset(value);
    line.ValueLength = value.size();
    return line;
}

TChINIFile::TFileStamp TChINIFile::StampOf(const QString& fileName) {
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return {};
    // Seconds and nanoseconds merge into one count; example: 5 s and 10 ns give 5000000010. A
    // failed stat gives the default stamp with Exists false.
    return {true, static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
            static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

void TChINIFile::Parse(const QByteArray& bytes) const {
    fLines.clear();
    const QByteArrayView bom("\xEF\xBB\xBF");
    fByteOrderMark = bytes.startsWith(bom);
    const qsizetype first = fByteOrderMark ? bom.size() : 0;
    const qsizetype firstBreak = bytes.indexOf('\n', first);
    // The line end comes from the first line alone: when it ends in CR LF, every line is written
    // back with CR LF.
    fCrLf = firstBreak > first && bytes[firstBreak - 1] == '\r';
    fLines.reserve(static_cast<std::size_t>(bytes.count('\n')) + 1);
    // Text ending in a line break gives no empty last line, and a last line without a break is
    // still read.
    for (qsizetype start = first; start < bytes.size();) {
        const qsizetype lineBreak = bytes.indexOf('\n', start);
        const qsizetype next = lineBreak < 0 ? bytes.size() : lineBreak + 1;
        qsizetype end = lineBreak < 0 ? bytes.size() : lineBreak;
        // A CR is taken off each line whatever fCrLf holds, so mixed line ends read the same.
        if (end > start && bytes[end - 1] == '\r')
            --end;
        fLines.push_back(ParseLine(DecodeLine(QByteArrayView(bytes).sliced(start, end - start))));
        start = next;
    }
}

bool TChINIFile::Load(QString* error) const {
    if (fMemory) {
        Parse(*fMemory);
        return true;
    }
    // Taken before reading: a change made meanwhile is seen by the next read.
    fStamp = StampOf(fFileName);
    QByteArray bytes;
    bool readable = true;
    // A missing file skips the read and parses as empty while still counting as readable, so the
    // first write creates it.
    if (fStamp.Exists) {
        QFile file(fFileName);
        readable = file.open(QIODevice::ReadOnly);
        if (readable)
            bytes = file.readAll();
        else if (error)
            *error = file.errorString();
    }
    Parse(bytes);
    return readable;
}

void TChINIFile::Refresh() const {
    // Objects made from bytes never reload here; a change of device, inode, size or modification
    // time reloads the file.
    if (!fMemory && StampOf(fFileName) != fStamp)
        Load();
}

// Reloads whatever the stamp says, so the change is applied to the text on disk now.
void TChINIFile::LoadForWrite() {
    QString error;
    if (!Load(&error))
        throw EChINIFileError(
            QStringLiteral("Не удается прочитать файл настроек \"%1\": %2").arg(fFileName, error));
}

QByteArray TChINIFile::ToBytes() const {
    Refresh();
    return Serialized();
}

QByteArray TChINIFile::Serialized() const {
    const QLatin1String lineEnd(fCrLf ? "\r\n" : "\n");
    qsizetype length = 0;
    // Every line, the last one included, gets a line end, so a file without a final line break
    // gains one on the first write.
    for (const TLine& line : fLines)
        length += line.Text.size() + lineEnd.size();
    QString text;
    text.reserve(length + 1);
    if (fByteOrderMark)
        text += QChar(0xFEFF);
    for (const TLine& line : fLines) {
        text += line.Text;
        text += lineEnd;
    }
    // Always UTF-8, so lines read as Windows-1251 are converted by the first write.
    return text.toUtf8();
}

void TChINIFile::Save() {
    const QByteArray bytes = Serialized();
    if (fMemory) {
        *fMemory = bytes;
        return;
    }

    QSaveFile file(fFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The cache now holds what is not on disk: the next read must read the file again.
        fStamp = {true, 0, 0, -1, 0};
        throw EChINIFileError(QStringLiteral("Не удается записать файл настроек \"%1\": %2")
                                  .arg(fFileName, file.errorString()));
    }
    // Stamped after the commit, so this object's own write is not taken for an outside change.
    fStamp = StampOf(fFileName);
}

qsizetype TChINIFile::FindSection(QStringView section) const {
    for (std::size_t i = 0; i < fLines.size(); ++i)
        if (fLines[i].Kind == lkSection && fLines[i].Name().compare(section, Qt::CaseInsensitive) == 0)
            return static_cast<qsizetype>(i);
    return -1;
}

// Returns the index of the next section header or fLines.size(), so a section's keys are the lines
// strictly between.
qsizetype TChINIFile::SectionEnd(qsizetype header) const {
    auto i = static_cast<std::size_t>(header) + 1;
    while (i < fLines.size() && fLines[i].Kind != lkSection)
        ++i;
    return static_cast<qsizetype>(i);
}

qsizetype TChINIFile::FindKey(qsizetype header, QStringView key) const {
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const TLine& line = fLines[static_cast<std::size_t>(i)];
        if (line.Kind == lkKey && line.Name().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The pointer is into fLines and holds only until the next reload or change; callers use it at
// once.
const TChINIFile::TLine* TChINIFile::FindValue(const QString& section, const QString& key) const {
    Refresh();
    const qsizetype header = FindSection(QStringView(section).trimmed());
    if (header < 0)
        return nullptr;
    const qsizetype at = FindKey(header, QStringView(key).trimmed());
    return at < 0 ? nullptr : &fLines[static_cast<std::size_t>(at)];
}

QString TChINIFile::ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    const TLine* line = FindValue(section, key);
    return line ? line->Value().toString() : defaultValue;
}

int TChINIFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const TLine* line = FindValue(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // Base 10 with no trailing text: 12abc and numbers outside int give the default.
    const int value = line->Value().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TChINIFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TChINIFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    const TLine* line = FindValue(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // A comma becomes a dot, so 3,5 reads as 3.5.
    const double value = line->Value().toString().replace(u',', u'.').toDouble(&ok);
    // Infinite and NaN results give the default.
    return ok && std::isfinite(value) ? value : defaultValue;
}

void TChINIFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // Names and value are checked before any file access, so bad input throws without reading or
    // writing.
    const QString sectionName = CheckedSection(section);
    const QString keyName = CheckedKey(key);
    CheckValue(keyName, value);
    LoadForWrite();

    const QString stored = EncodedValue(value);
    const qsizetype header = FindSection(sectionName);
    if (header < 0) {
        // A blank line separates the new section unless the file is empty or already ends in a
        // blank line.
        if (!fLines.empty() && !QStringView(fLines.back().Text).trimmed().isEmpty())
            fLines.push_back(TLine{});
        fLines.push_back(ParseLine(u'[' + sectionName + u']'));
        fLines.push_back(ParseLine(keyName + u'=' + stored));
    } else if (const qsizetype at = FindKey(header, keyName); at >= 0) {
        TLine& line = fLines[static_cast<std::size_t>(at)];
        // Compares the value as read back, so writing the same value again leaves the file
        // untouched.
        if (line.Value() == value)
            return;
        // Keeps the line's indentation and key spelling up to the name's end and replaces the
        // rest; example: "  Path = old" becomes "  Path=new".
        line = ParseLine(line.Text.left(line.NameFrom + line.NameLength) + u'=' + stored);
    } else {
        // After the section's last key, so that blank lines and comments before the next
        // section stay where they are.
        qsizetype insertAt = header + 1;
        const qsizetype end = SectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (fLines[static_cast<std::size_t>(i)].Kind == lkKey)
                insertAt = i + 1;
        // With no key in the section, insertAt stays just after the header.
        fLines.insert(fLines.begin() + insertAt, ParseLine(keyName + u'=' + stored));
    }
    Save();
}

void TChINIFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TChINIFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TChINIFile::WriteFloat(const QString& section, const QString& key, double value) {
    WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool TChINIFile::SectionExists(const QString& section) const {
    Refresh();
    return FindSection(QStringView(section).trimmed()) >= 0;
}

bool TChINIFile::ValueExists(const QString& section, const QString& key) const {
    return FindValue(section, key) != nullptr;
}

QStringList TChINIFile::ReadSections() const {
    Refresh();
    QStringList names;
    // Sections with an empty name are skipped, and a name seen again in another case is not
    // repeated.
    for (const TLine& line : fLines)
        if (line.Kind == lkSection && !line.Name().isEmpty() &&
            !names.contains(line.Name(), Qt::CaseInsensitive))
            names.append(line.Name().toString());
    return names;
}

QStringList TChINIFile::ReadSection(const QString& section) const {
    Refresh();
    QStringList keys;
    // Only the first section of that name is listed, as reads use only that one.
    const qsizetype header = FindSection(QStringView(section).trimmed());
    if (header < 0)
        return keys;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const TLine& line = fLines[static_cast<std::size_t>(i)];
        if (line.Kind == lkKey && !keys.contains(line.Name(), Qt::CaseInsensitive))
            keys.append(line.Name().toString());
    }
    return keys;
}

void TChINIFile::EraseSection(const QString& section) {
    const QStringView name = QStringView(section).trimmed();
    LoadForWrite();
    bool erased = false;
    // Each pass erases the first remaining header with all lines up to the next header, comments
    // and blank lines included, until no section of the name is left.
    for (qsizetype header = FindSection(name); header >= 0; header = FindSection(name)) {
        fLines.erase(fLines.begin() + header, fLines.begin() + SectionEnd(header));
        erased = true;
    }
    // Nothing is saved when nothing was removed.
    if (erased)
        Save();
}

void TChINIFile::DeleteKey(const QString& section, const QString& key) {
    const QStringView name = QStringView(key).trimmed();
    LoadForWrite();
    const qsizetype header = FindSection(QStringView(section).trimmed());
    if (header < 0)
        return;
    bool deleted = false;
    // Every line of the key in the first section of that name is removed; later sections of the
    // same name keep theirs.
    for (qsizetype at = FindKey(header, name); at >= 0; at = FindKey(header, name)) {
        fLines.erase(fLines.begin() + at);
        deleted = true;
    }
    if (deleted)
        Save();
}
