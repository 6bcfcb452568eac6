#pragma once

// A tolerant reader of INI text ("[Section]" lines, "Key=Value" lines, ";" comments). It accepts any
// bytes: text that is valid UTF-8 is read as UTF-8, anything else as Windows-1251. Section and key
// names compare case-insensitively; when a key occurs more than once in a section (or in repeated
// sections of the same name) the first value wins. Lines that are neither are skipped.

#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(QByteArrayView bytes);

    // The value of key in section, or an empty text when there is none.
    QString Value(const QString& section, const QString& key) const;
    // The keys of section with their values, in the order of their first appearance.
    std::vector<std::pair<QString, QString>> Entries(const QString& section) const;

private:
    struct TEntry {
        QString section; // case-folded
        QString key;
        QString value;
    };

    void AddLine(const QString& line, QString& section);

    std::vector<TEntry> fEntries;
    QSet<std::pair<QString, QString>> fSeen; // (section, key), both case-folded
};
