#pragma once

#include <QString>

#include <optional>

// Files that are written over and over by the program's own writers, each version complete in
// itself and naming its own number. A file left behind by a writer killed at some moment can then
// be told apart: a whole version, or something else (cut short, empty, missing).
//
// Settings: a settings file with one long value, written through TChINIFile as Zentrop.ini is.
// Export: a delimited-text report of some thousand rows, written block by block through the
// export writer.
enum class TVersionedKind { Settings, Export };

void WriteVersion(TVersionedKind kind, const QString& fileName, int version);

// The version the file holds when it is byte for byte what WriteVersion writes for it; nothing
// otherwise.
std::optional<int> WholeVersion(TVersionedKind kind, const QString& fileName);

// "settings", "export": the name on the command line of the helper that writes them.
QString KindName(TVersionedKind kind);
std::optional<TVersionedKind> KindByName(const QString& name);
