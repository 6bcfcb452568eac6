// Writes one file over and over with the program's own writers until it is killed:
//
//   rewriter settings|export FILE FIRST
//
// Versions FIRST, FIRST+1, ... in turn. Around each write it reports "begin N" and "end N" on
// stdout, unbuffered, so that whoever kills it knows whether the kill came in the middle of a
// write and which versions the file may hold.
#include "versionedfiles.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

#include <unistd.h>

namespace {

void Mark(const char* what, int version) {
    const QByteArray line = QByteArray(what) + ' ' + QByteArray::number(version) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.constData(), line.size());
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<TVersionedKind> kind =
        argc == 4 ? KindByName(QString::fromLocal8Bit(argv[1])) : std::nullopt;
    bool numeric = false;
    const int first = argc == 4 ? QByteArray(argv[3]).toInt(&numeric) : 0;
    if (!kind || !numeric) {
        std::fputs("usage: rewriter settings|export FILE FIRST\n", stderr);
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[2]);
    for (int version = first;; ++version) {
        Mark("begin", version);
        WriteVersion(*kind, fileName, version);
        Mark("end", version);
    }
}
