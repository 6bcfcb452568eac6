#pragma once

#include "apperror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// A settings file that cannot be read back or written.
class EChINIFileError : public EAppError {
public:
    using EAppError::EAppError;
};

// An INI file (sections of key=value lines) with the semantics of the Windows profile functions
// the settings were first kept with:
// - section and key names are matched without regard to case, around them blanks do not count;
// - the first section of a name holds its keys, the first line of a key holds its value;
// - values are read trimmed, and a value enclosed in a pair of equal quotes ('...' or "...") loses
//   them; a value that would change that way (blanks at its ends, or quotes around it) is written
//   enclosed in double quotes, so that every value reads back as written;
// - a written key replaces its line in place (the key keeps its spelling in the file), a new key
//   goes after the last key of its section, a new section goes to the end of the file;
// - comments (lines starting with ';'), blank lines and lines this class does not understand are
//   kept as they are; a line ending in CR LF and a UTF-8 byte order mark are kept too.
//
// The file is UTF-8; a line that is not valid UTF-8 was carried over from Windows and is read as
// Windows-1251 (and written back as UTF-8 on the first write).
//
// When the file is read and written: it is read when the object is made, and read again before a
// read whenever it changed on disk (another object or program wrote it). Every write reads the
// file again, applies the one change and writes the whole file at once through QSaveFile, so a
// crash never leaves half a file and two objects on one file never undo each other's writes.
// A missing file reads as empty and is created by the first write (its folder must exist); a file
// that exists but cannot be read also reads as empty, but is never overwritten: writing fails.
// Writes that change nothing do not touch the file.
//
// An object made by FromBytes has no file: its text is a byte buffer that reads and writes work
// on exactly as on the file (every write parses the buffer again and replaces it whole), so that
// the same changes give the same bytes in memory as on disk.
//
// Values of any length are kept whole; the 65534 characters the settings were designed for is the
// least a value may hold, not a cut-off (cutting a list of IDs would change its last ID).
//
// One thread at a time: reads refresh a cache.
class TChINIFile {
public:
    // The length the callers may rely on for a single value.
    static constexpr qsizetype MaxValueLength = 65534;

    explicit TChINIFile(QString fileName);
    // The text given as the bytes of a file; no file is read or written. Never fails.
    static TChINIFile FromBytes(QByteArray bytes);

    // Empty for an object made by FromBytes.
    const QString& FileName() const { return fFileName; }
    // The text as a write stores it: the lines (the file is read again when it changed), each with
    // the line end of the text read and the byte order mark when it had one, in UTF-8.
    QByteArray ToBytes() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal integer (optional sign); a missing key, an empty value or anything else gives the
    // default, as does a number outside the int range.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer read with the default 1/0; any non-zero number is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // A decimal fraction with '.' or ','; anything else gives the default.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    // Section and key names are trimmed. A name that could not be read back as written (empty,
    // a line break, '=' or a leading '[' or ';' in a key, ']' in a section) and a value with a line
    // break are refused with EChINIFileError, as is a file that cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Stores "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);
    // Stores the shortest text that reads back as the same double, with '.'.
    void WriteFloat(const QString& section, const QString& key, double value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Section names in file order, each once, spelt as at its first appearance.
    QStringList ReadSections() const;
    // Key names of a section in file order, each once.
    QStringList ReadSection(const QString& section) const;

    // Removes every section of that name with all its lines.
    void EraseSection(const QString& section);
    // Removes the key (every line of it) from the section.
    void DeleteKey(const QString& section, const QString& key);

private:
    enum TLineKind { lkOther, lkSection, lkKey };
    // One line of the file as read; name and value are ranges of Text (trimmed, quotes removed).
    struct TLine {
        QString Text;
        TLineKind Kind = lkOther;
        qsizetype NameFrom = 0, NameLength = 0;
        qsizetype ValueFrom = 0, ValueLength = 0;

        QStringView Name() const { return QStringView(Text).mid(NameFrom, NameLength); }
        QStringView Value() const { return QStringView(Text).mid(ValueFrom, ValueLength); }
    };
    // What tells that the file on disk changed since it was read.
    struct TFileStamp {
        bool Exists = false;
        unsigned long long Device = 0, Inode = 0;
        long long Size = 0, ModifiedNs = 0;
        bool operator==(const TFileStamp&) const = default;
    };

    TChINIFile() = default;

    static TLine ParseLine(QString text);
    static TFileStamp StampOf(const QString& fileName);

    // Fills the cache from the text of a file.
    void Parse(const QByteArray& bytes) const;
    // The cache as the text of a file.
    QByteArray Serialized() const;
    // Reads the file (or the buffer) into the cache; returns false (and why) when the file exists
    // but cannot be read.
    bool Load(QString* error = nullptr) const;
    void Refresh() const;
    // Reads the file for a change, refusing one that would overwrite an unreadable file.
    void LoadForWrite();
    void Save();

    qsizetype FindSection(QStringView section) const;
    qsizetype SectionEnd(qsizetype header) const;
    qsizetype FindKey(qsizetype header, QStringView key) const;
    const TLine* FindValue(const QString& section, const QString& key) const;

    QString fFileName;
    // The text of an object without a file.
    std::optional<QByteArray> fMemory;
    mutable std::vector<TLine> fLines;
    mutable TFileStamp fStamp;
    mutable bool fCrLf = false;
    mutable bool fByteOrderMark = false;
};
