/*
 * Turns the text of a deviation import file into checked lines without touching the database.
 * ReadImportLines fixes the separator from the first data line that has a tab or a semicolon, and
 * splits each line with SplitCells. It drops a heading only when that heading is the first data
 * line, and passes the cells to ReadLine. ReadLine collects every problem of a line rather than
 * stopping at the first. Codes and personnel numbers are only checked for presence; matching them
 * is left to the caller.
 */
#include "importlines.h"

#include "scheduleperiod.h"
#include "translation.h"

#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

// The positions of the cells in a data line. The work-only cell is optional, so a data line has
// kRequiredCells or kAllCells cells.
constexpr int kPersonnelNumberCell = 0;
constexpr int kCodeCell = 1;
constexpr int kStartCell = 2;
constexpr int kFinishCell = 3;
constexpr int kWorkOnlyCell = 4;
constexpr int kRequiredCells = 4;
constexpr int kAllCells = 5;

bool Skipped(QStringView line) {
    const QStringView trimmed = line.trimmed();
    // Leading blanks do not hide a comment: "  # note" is skipped as well.
    return trimmed.isEmpty() || trimmed.startsWith(u'#');
}

// The cells of one line; a quoted cell may hold the separator and "" for a quote.
QStringList SplitCells(QStringView line, QChar separator) {
    QStringList cells;
    QString cell;
    // quoted is true while inside quotes. wasQuoted remembers that the current cell was quoted, so
    // its blanks are kept when it ends.
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes, a doubled quote adds one quote and skips the second, and a single quote
        // ends the quoting. For example, "a""b" gives a"b.
        if (quoted) {
            if (c != u'"')
                cell += c;
            else if (i + 1 < line.size() && line[i + 1] == u'"')
                cell += line[++i];
            else
                quoted = false;
        } else if (c == separator) {
            // A quoted cell keeps its inner blanks; an unquoted one is trimmed.
            cells << (wasQuoted ? cell : cell.trimmed());
            cell.clear();
            wasQuoted = false;
        } else if (c == u'"' && cell.trimmed().isEmpty()) {
            // A quote opens a quoted cell only when nothing but blanks came before it in the cell,
            // and those blanks are dropped. A quote later in a cell stays as text.
            cell.clear();
            quoted = wasQuoted = true;
        } else {
            cell += c;
        }
    }
    cells << (wasQuoted ? cell : cell.trimmed());
    // Trailing empty cells are removed, so "1;A;01.01.2020;02.01.2020;;" counts 4 cells.
    while (!cells.isEmpty() && cells.back().trimmed().isEmpty())
        cells.removeLast();
    return cells;
}

bool HasDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool IsHeading(const QStringList& cells) {
    // A heading needs the cell count of a data line and no digit in its start cell.
    // "Таб;Код;Начало;Конец" qualifies. A 3-cell first line is no heading and is reported with a
    // wrong cell count.
    return (cells.size() == kRequiredCells || cells.size() == kAllCells) && !HasDigit(cells[kStartCell]);
}

QString Quoted(const QString& text) {
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// The program works with the years 2000 to 9999; a moment outside them is a typing error, not a
// deviation to store.
bool OutOfYears(const QDateTime& moment) {
    return !IsProgramDay(moment.date());
}

QString YearsText(const QString& cell) {
    return TranslateText(QStringLiteral("дата %1 вне допустимого диапазона (с 01.01.2000 по 31.12.9999)"))
        .arg(Quoted(cell));
}

TImportLine ReadLine(int number, const QStringList& cells) {
    TImportLine line;
    line.Line = number;
    if (cells.size() != kRequiredCells && cells.size() != kAllCells) {
        // With a wrong cell count nothing else is read. CellsMatch false tells the caller the
        // other fields hold no values.
        line.CellsMatch = false;
        line.Problems
            << TranslateText(QStringLiteral("неверное число ячеек: %1 (нужно 4 или 5)")).arg(cells.size());
        return line;
    }
    line.PersonnelNumber = cells[kPersonnelNumberCell];
    line.Code = cells[kCodeCell];
    // Each check adds its own problem and reading goes on, so one line can list several problems
    // in cell order.
    if (line.PersonnelNumber.isEmpty())
        line.Problems << TranslateText(QStringLiteral("не указан табельный номер"));
    if (line.Code.isEmpty())
        line.Problems << TranslateText(QStringLiteral("не указан код отклонения"));
    line.Start = ParseImportMoment(cells[kStartCell]);
    // The year range is checked only for a moment that parsed, so a bad text yields one problem,
    // not two.
    if (!line.Start.isValid())
        line.Problems << TranslateText(QStringLiteral("неверное начало %1 (нужно ДД.ММ.ГГГГ ЧЧ:ММ)"))
                             .arg(Quoted(cells[kStartCell]));
    else if (OutOfYears(line.Start))
        line.Problems << YearsText(cells[kStartCell]);
    line.Finish = ParseImportMoment(cells[kFinishCell]);
    if (!line.Finish.isValid())
        line.Problems << TranslateText(QStringLiteral("неверный конец %1 (нужно ДД.ММ.ГГГГ ЧЧ:ММ)"))
                             .arg(Quoted(cells[kFinishCell]));
    else if (OutOfYears(line.Finish))
        line.Problems << YearsText(cells[kFinishCell]);
    // The order check needs both moments valid. Equal moments count as bad, for example a start
    // and an end both at 10:00 of the same day.
    if (line.Start.isValid() && line.Finish.isValid() && line.Start >= line.Finish)
        line.Problems << TranslateText(QStringLiteral("конец отклонения должен быть позже начала"));
    // Without a fifth cell, WorkOnly keeps its default false.
    if (cells.size() == kAllCells) {
        bool ok = false;
        line.WorkOnly = ParseImportWorkOnly(cells[kWorkOnlyCell], &ok);
        if (!ok)
            line.Problems << TranslateText(QStringLiteral("неверный признак \"только в рабочее время\" %1 "
                                                          "(нужно 1 или 0, да или нет)"))
                                 .arg(Quoted(cells[kWorkOnlyCell]));
    }
    return line;
}

} // namespace

std::vector<TImportLine> ReadImportLines(const QString& text) {
    // Splitting on \n and chopping a trailing \r below accepts both Unix and Windows line ends.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    std::vector<TImportLine> result;
    QChar separator;
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (Skipped(line))
            continue;
        // The separator is decided once and never changes. A later line that uses only the other
        // separator is still split by the first one.
        if (separator.isNull()) {
            if (line.contains(u'\t'))
                separator = u'\t';
            else if (line.contains(u';'))
                separator = u';';
        }
        // A line before the separator is known has one cell, whatever it would be split by.
        const QStringList cells = SplitCells(line, separator.isNull() ? QChar(u'\t') : separator);
        // std::exchange clears first on the first data line whatever it holds, so only that line
        // can be a heading. Skipped empty and comment lines do not use it up.
        if (std::exchange(first, false) && IsHeading(cells))
            continue;
        // i counts every physical line from 0, skipped ones included, so i + 1 is the line number
        // an editor shows.
        result.push_back(ReadLine(static_cast<int>(i + 1), cells));
    }
    return result;
}

QDateTime ParseImportMoment(const QString& text) {
    static const QString kFormats[] = {QStringLiteral("d.M.yyyy H:mm"), QStringLiteral("d.M.yyyy H:mm:ss"),
                                       QStringLiteral("d.M.yyyy")};
    // simplified collapses runs of blanks, so two blanks between the date and the time still
    // parse.
    const QString simplified = text.simplified();
    // The formats are tried in order and the first valid parse wins. A date alone gives 00:00.
    for (const QString& format : kFormats) {
        const QDateTime moment = QDateTime::fromString(simplified, format);
        if (moment.isValid())
            return moment;
    }
    return {};
}

bool ParseImportWorkOnly(const QString& text, bool* ok) {
    static const QStringList kYes{QStringLiteral("1"), QStringLiteral("да"), QStringLiteral("yes"),
                                  QStringLiteral("true")};
    static const QStringList kNo{QString(), QStringLiteral("0"), QStringLiteral("нет"), QStringLiteral("no"),
                                 QStringLiteral("false")};
    // The text is trimmed and lower-cased before the look-up, so "YES" and "Да" read like "yes"
    // and "да".
    const QString value = text.trimmed().toLower();
    const bool yes = kYes.contains(value);
    *ok = yes || kNo.contains(value);
    return yes;
}
