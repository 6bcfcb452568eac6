/*
 * Writes rows as Windows-1251 bytes. WriteRows pulls each row through DoNeedData, joins its texts
 * with the encoded column delimiter and separates rows with the row delimiter. SaveToFile streams
 * the bytes through TExportFile in blocks of about 64 KiB and commits at the end, while
 * SaveToBytes keeps everything in memory. fRow counts rows from 0 during each write.
 */
#include "textexportwriter.h"

#include "exportfile.h"
#include "win1251.h"

#include <algorithm>

namespace {

// Bytes gathered before they go to the file.
constexpr qsizetype kBlockSize = 64 * 1024;

} // namespace

TTextwithDividers::TTextwithDividers() = default;
TTextwithDividers::~TTextwithDividers() = default;

void TTextwithDividers::SetColumnCount(int value) {
    // A negative count gives an empty row, so each line holds only the delimiters the Start/Stop
    // flags add.
    fColumnsData.assign(static_cast<std::size_t>(std::max(value, 0)), QString());
}

const QString& TTextwithDividers::GetColumnData(int index) const {
    static const QString empty;
    // The static empty string keeps the returned reference valid for out-of-range reads.
    return index >= 0 && index < ColumnCount() ? fColumnsData[static_cast<std::size_t>(index)] : empty;
}

void TTextwithDividers::SetColumnData(int index, const QString& value) {
    if (index >= 0 && index < ColumnCount())
        fColumnsData[static_cast<std::size_t>(index)] = value;
}

void TTextwithDividers::DoNeedData(bool& isLast) {
    // Defaults to the last row, so without a callback exactly one row is written.
    isLast = true;
    if (fOnNeedData)
        fOnNeedData(*this, fParam, isLast);
}

template <typename Flush> void TTextwithDividers::WriteRows(QByteArray& out, Flush flush) {
    const QByteArray divider = Win1251::Encode(fDivider);
    const QByteArray superDivider = Win1251::Encode(fSuperDivider);
    fRow = 0;
    for (bool isLast = false; !isLast; ++fRow) {
        DoNeedData(isLast);
        if (fStartwithDivider)
            out += divider;
        for (std::size_t i = 0; i < fColumnsData.size(); ++i) {
            if (i > 0)
                out += divider;
            Win1251::EncodeAppend(fColumnsData[i], out);
        }
        if (fStopWithDivider)
            out += divider;
        // With StopWithSuperDivider off, two rows a,b and c,d give "a,b\r\nc,d", with no line
        // break at the end.
        if (!isLast || fStopWithSuperDivider)
            out += superDivider;
        // Flushes only between rows, so a row is never split across writes.
        if (out.size() >= kBlockSize)
            flush(out);
    }
}

void TTextwithDividers::SaveToFile(const QString& fileName) {
    TExportFile file(fileName);
    fFileName = fileName;
    QByteArray block;
    // The extra 4096 bytes let the row that crosses the threshold usually fit without
    // reallocating.
    block.reserve(kBlockSize + 4096);
    const auto flush = [&file](QByteArray& out) {
        file.Write(out);
        out.resize(0); // keeps the buffer for the next block
    };
    WriteRows(block, flush);
    // Writes the remainder that never reached a full block; Commit follows only after every byte
    // is written.
    flush(block);
    file.Commit();
}

QByteArray TTextwithDividers::SaveToBytes() {
    QByteArray bytes;
    WriteRows(bytes, [](QByteArray&) {});
    return bytes;
}
