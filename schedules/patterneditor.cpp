/*
 * Holds the state of the pattern settings dialog: name, periodic flag, day count, intervals and
 * holiday reactions. The intervals sit on an axis of Days() × 1440 minutes. Load reads the
 * holidays and the reaction choices, then, unless adding, the stored pattern row, its intervals
 * and its reactions. SetPeriodic and SetDayCount rebuild the interval list when the length
 * changes. Write stores everything as one change, replacing the pattern's intervals and reactions.
 * A new pattern starts with default type 1 intervals seeded into each day.
 */
#include "patterneditor.h"

#include "fbstatement.h"
#include "messagebox.h"
#include "translation.h"

#include <algorithm>
#include <functional>

using namespace TemplateSql;

namespace {

constexpr int kDay = 1440;

} // namespace

// A new pattern gets day 1 seeded at once on a one-day axis; a periodic one gets its other days
// seeded when ApplyLength runs.
TPatternEditor::TPatternEditor(TTemplateEditMode mode)
    : fMode(mode), fNew(mode == emAdd), fIntervals(std::make_unique<TIntervalList>(kDay, kMul)) {
    if (fNew)
        SeedDay(1);
}

QString TPatternEditor::Caption() const {
    return TranslateText(fMode == emEdit ? QStringLiteral("Настройка шаблона расписания")
                                         : QStringLiteral("Настройка нового шаблона расписания"));
}

void TPatternEditor::Load(TFbStatement& statement, int patternId) {
    fHolidays = THolidayList::ReadAll(statement);

    fChoices.clear();
    // Choices are sorted by name (column 2). A reaction's ChoiceIndex is a position in this order,
    // so the choices must be read before ReadPattern matches against them.
    Execute(statement, QStringLiteral("select SD_ID,SD_NAME from W$SHORT_DAYS order by 2"));
    for (; !statement.Eof(); statement.Next())
        fChoices.push_back({statement.Field(0).AsInteger(), TrimRight(statement.Field(1).AsString())});
    statement.Close();

    // In add mode there is no stored pattern, so the seeded day stays.
    if (fMode != emAdd)
        ReadPattern(statement, patternId);
}

void TPatternEditor::ReadPattern(TFbStatement& statement, int patternId) {
    fPatternId = patternId;
    Execute(statement,
            QStringLiteral("select SP_NAME,SP_TYPE,SP_LENGTH from W$SHEDULE_PATTERNS where SP_ID=%1")
                .arg(patternId));
    // When no pattern row is found, the name, type and interval list keep their values, and any
    // stored intervals are added to the current list.
    if (!statement.Eof()) {
        fName = TrimRight(statement.Field(0).AsString());
        fPeriodic = statement.Field(1).AsString() == QStringLiteral("P");
        // Only a periodic pattern takes its day count from SP_LENGTH; otherwise fDayCount keeps
        // its value.
        if (fPeriodic)
            fDayCount = statement.Field(2).AsInteger();
        fIntervals = std::make_unique<TIntervalList>(Days() * kDay, kMul);
    }
    statement.Close();

    Execute(statement,
            QStringLiteral("select PT_START_TIME,PT_LENGTH,PT_TYPE from W$PATTERN_TIMES where PT_SP_ID=%1")
                .arg(patternId));
    for (; !statement.Eof(); statement.Next()) {
        const int start = statement.Field(0).AsInteger();
        try {
            // Each row holds a start and a length, and the finish is their sum, e.g. start 480 and
            // length 540 give [480,1020). TIntervalList::Add raises for an interval off the axis
            // or too long.
            fIntervals->Add(start, start + statement.Field(1).AsInteger(),
                            static_cast<int16_t>(statement.Field(2).AsInteger()));
        } catch (const EZentropError&) {
            // A stored interval that does not fit the pattern is left out.
        }
    }
    statement.Close();

    fReactions.clear();
    Execute(statement,
            QStringLiteral("select 0,SDSP_HOLIDAY,SD_NAME,SDSP_SD_ID from W$SDSP join W$SHORT_DAYS on "
                           "(W$SDSP.SDSP_SD_ID=W$SHORT_DAYS.SD_ID) where SDSP_SP_ID=%1 order by 2")
                .arg(patternId));
    for (; !statement.Eof(); statement.Next()) {
        TPatternReaction reaction;
        reaction.HolidayType = statement.Field(1).AsInteger();
        reaction.ReactionName = TrimRight(statement.Field(2).AsString());
        reaction.ReactionId = statement.Field(3).AsInteger();
        const auto choice =
            std::find_if(fChoices.begin(), fChoices.end(),
                         [&reaction](const TReactionChoice& c) { return c.Name == reaction.ReactionName; });
        // The choice is matched by trimmed name, not by id; a name missing from the choices leaves
        // ChoiceIndex at -1.
        reaction.ChoiceIndex = choice == fChoices.end() ? -1 : static_cast<int>(choice - fChoices.begin());
        fReactions.push_back(std::move(reaction));
    }
    statement.Close();
}

void TPatternEditor::SetPeriodic(bool periodic) {
    // An unchanged flag returns early, so the interval list is not rebuilt.
    if (periodic == fPeriodic)
        return;
    fPeriodic = periodic;
    ApplyLength();
}

void TPatternEditor::SetDayCount(int days) {
    if (days < kMinDays || days > kMaxDays)
        throw ERangeError::InvalidIndex(days);
    if (days == fDayCount)
        return;
    fDayCount = days;
    // A non-periodic pattern only records the count; its axis is rebuilt when it becomes periodic.
    if (fPeriodic)
        ApplyLength();
}

void TPatternEditor::ApplyLength() {
    const int max = Days() * kDay;
    auto resized = std::make_unique<TIntervalList>(max, kMul);
    for (const TPracticMinuteInterval& item : fIntervals->Items()) {
        // Elements are copied in list order until the first one reaching past the new axis; that
        // one and all after it are dropped. For example, shrinking to two days (axis 2880) drops
        // [2820,2940) and everything following it.
        if (item.Start > max || item.Finish > max)
            break;
        resized->Add({item.Start, item.Finish}, item.IntervalType, item.UserData);
    }
    fIntervals = std::move(resized);
    // For a new periodic pattern, days 2 to fDayCount are seeded again after every resize.
    if (fNew && fPeriodic)
        for (int day = 2; day <= fDayCount; ++day)
            SeedDay(day);
}

void TPatternEditor::SeedDay(int day) {
    // Days are 1-based: day 2 gets [1440,1500) and [2820,2880) as type 1 intervals.
    const int start = (day - 1) * kDay;
    for (const TMinuteInterval shift :
         {TMinuteInterval{start, start + 60}, TMinuteInterval{start + 1380, start + kDay}}) {
        try {
            // TIntervalList::Add raises for an end off the axis or a bad length; it does not test
            // overlap with stored elements.
            fIntervals->Add(shift, 1, 0);
        } catch (const EZentropError&) {
            // A default that does not fit among the intervals already there is not needed.
        }
    }
}

const TReactionChoice& TPatternEditor::Choice(int index) const {
    // Raises for an index outside the choice list, so AddReaction and ReplaceReaction refuse a bad
    // choice before any other test or change.
    if (index < 0 || index >= static_cast<int>(fChoices.size()))
        throw ERangeError::InvalidIndex(index);
    return fChoices[static_cast<std::size_t>(index)];
}

bool TPatternEditor::WarnDuplicateType(int holidayType, int exceptRow) const {
    for (int row = 0; row < static_cast<int>(fReactions.size()); ++row) {
        // exceptRow lets ReplaceReaction keep its row's own type, and -1 matches no row. Only the
        // first clash is reported.
        if (row != exceptRow && fReactions[static_cast<std::size_t>(row)].HolidayType == holidayType) {
            AppMessageBox(TranslateText(QStringLiteral("Реакция на праздник типа ")) +
                              QString::number(holidayType) +
                              TranslateText(QStringLiteral(" уже существует.")),
                          mbIconWarning | mbOK);
            return true;
        }
    }
    return false;
}

bool TPatternEditor::AddReaction(int holidayType, int choiceIndex) {
    const TReactionChoice& choice = Choice(choiceIndex);
    if (WarnDuplicateType(holidayType, -1))
        return false;
    // The choice's name and id are copied into the reaction; Write stores the id.
    fReactions.push_back({choiceIndex, holidayType, choice.Name, choice.Id});
    return true;
}

bool TPatternEditor::ReplaceReaction(int row, int holidayType, int choiceIndex) {
    // The row is checked before the choice, so a bad row raises even when the choice is valid.
    if (row < 0 || row >= static_cast<int>(fReactions.size()))
        throw ERangeError::InvalidIndex(row);
    const TReactionChoice& choice = Choice(choiceIndex);
    if (WarnDuplicateType(holidayType, row))
        return false;
    fReactions[static_cast<std::size_t>(row)] = {choiceIndex, holidayType, choice.Name, choice.Id};
    return true;
}

void TPatternEditor::DeleteReactions(std::span<const int> rows) {
    // The rows are sorted in descending order and duplicates removed, so each erase leaves the
    // rows still to be erased in place. For example, {1, 3, 1} erases 3 and then 1. Out-of-range
    // rows are ignored.
    std::vector<int> ordered(rows.begin(), rows.end());
    std::sort(ordered.begin(), ordered.end(), std::greater<>());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (const int row : ordered)
        if (row >= 0 && row < static_cast<int>(fReactions.size()))
            fReactions.erase(fReactions.begin() + row);
}

QString TPatternEditor::ReactionInformationLine(int holidayType) const {
    // Type 0 and negative types get the fixed weekend sentence instead of a date list.
    if (holidayType <= 0)
        return TranslateText(QStringLiteral("Праздник типа 0 - это суббота и воскресенье вместе."));
    const QString type = QString::number(holidayType);
    const QString dates = THolidayList::TypeDates(fHolidays, holidayType);
    if (dates.isEmpty())
        return TranslateText(QStringLiteral("Праздников типа ")) + type +
               TranslateText(QStringLiteral(" еще нет."));
    return TranslateText(QStringLiteral("Праздники типа ")) + type + QStringLiteral(": ") + dates + u'.';
}

QString TPatternEditor::NoNameText() {
    return TranslateText(QStringLiteral("Необходимо ввести название шаблона"));
}

bool TPatternEditor::CheckCanClose() const {
    return NameGiven(fName, NoNameText());
}

QString TPatternEditor::DuplicateNameText() {
    return TranslateText(QStringLiteral("Шаблон с таким именем уже существует, измените имя."));
}

void TPatternEditor::Write(TFbStatement& statement) {
    // The name is checked before Begin, ahead of every statement.
    RequireName(fName, NoNameText());
    Begin(statement);
    // The whole save is one change: a failure leaves the stored pattern as it was, with its
    // intervals and reactions.
    const QString name = QStringLiteral("SP_NAME");
    if (fMode == emEdit) {
        // The name is bound as the :SP_NAME parameter; type, length and id are formatted into the
        // text.
        ExecuteNamed(
            statement,
            QStringLiteral("update W$SHEDULE_PATTERNS set SP_NAME=:SP_NAME, SP_TYPE='%1', SP_LENGTH=%2 "
                           "where SP_ID=%3")
                .arg(SavedType())
                .arg(SavedLength())
                .arg(fPatternId),
            name, fName);
        // The old intervals and reactions are deleted; the loops below insert them again from the
        // editor's state.
        Execute(statement, QStringLiteral("DELETE from W$PATTERN_TIMES where PT_SP_ID=%1").arg(fPatternId));
        Execute(statement, QStringLiteral("DELETE from W$SDSP where SDSP_SP_ID=%1").arg(fPatternId));
    } else {
        // The new pattern's id is read back by looking up the name just stored.
        fPatternId = InsertNamed(
            statement,
            QStringLiteral(
                "insert into W$SHEDULE_PATTERNS (SP_NAME,SP_TYPE,SP_LENGTH) values(:SP_NAME,'%1',%2)")
                .arg(SavedType())
                .arg(SavedLength()),
            QStringLiteral("SELECT SP_ID from W$SHEDULE_PATTERNS where SP_NAME=:SP_NAME"), name, fName);
    }

    // Intervals are stored as start and length, the form ReadPattern reads back; [480,1020) is
    // stored as 480 and 540.
    for (const TPracticMinuteInterval& item : fIntervals->Items())
        Execute(statement,
                QStringLiteral("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) "
                               "values (%1,%2,%3,%4)")
                    .arg(fPatternId)
                    .arg(item.Start)
                    .arg(item.Finish - item.Start)
                    .arg(item.IntervalType));
    // Only the holiday type and the choice id are stored; ChoiceIndex is found again by name when
    // the pattern is read.
    for (const TPatternReaction& reaction : fReactions)
        Execute(statement,
                QStringLiteral("insert into W$SDSP (SDSP_HOLIDAY,SDSP_SD_ID,SDSP_SP_ID) values (%1,%2,%3)")
                    .arg(reaction.HolidayType)
                    .arg(reaction.ReactionId)
                    .arg(fPatternId));
}
