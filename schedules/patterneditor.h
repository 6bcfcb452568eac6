#pragma once

#include "holidaylist.h"
#include "intervallist.h"
#include "patternsql.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class TFbStatement;

// A reaction the pattern editor offers in its combo box (W$SHORT_DAYS by name).
struct TReactionChoice {
    int Id = 0;
    QString Name;
};

// One row of the editor's reactions table: under holiday type HolidayType the pattern reacts
// with reaction ReactionId.
struct TPatternReaction {
    int ChoiceIndex = -1; // the reaction's place among the choices (hidden column)
    int HolidayType = 0;  // "Тип праздника"
    QString ReactionName; // "Реакция"
    int ReactionId = 0;   // SD_ID (hidden column)
};

// The pattern editor's data: name, kind and length, the intervals of the whole cycle and the
// reactions to holiday types. The dialog binds to it; TPatternList opens and saves it.
//
// The interval list is replaced whenever the length changes (SetPeriodic, SetDayCount): a
// control showing Intervals() must take the new list afterwards.
class TPatternEditor {
public:
    static constexpr int kMinDays = 2;  // the shortest periodic pattern
    static constexpr int kMaxDays = 40; // the longest
    static constexpr int kMul = 5;      // minutes per pixel of the time slider

    // An empty ordinary pattern. A new one (emAdd) starts with the inter-shift intervals
    // 00:00–01:00 and 23:00–24:00 and seeds every day it gains the same way.
    explicit TPatternEditor(TTemplateEditMode mode);

    // Reads what the dialog offers (the holidays for the information line, the reaction choices)
    // and, for emEdit and emAddCopy, the pattern patternId. A stored interval the list refuses is
    // skipped.
    void Load(TFbStatement& statement, int patternId = 0);

    TTemplateEditMode Mode() const { return fMode; }
    // "Настройка нового шаблона расписания" or, for emEdit, "Настройка шаблона расписания".
    QString Caption() const;
    // A new pattern seeds the days it gains; a copy does not.
    bool IsNew() const { return fNew; }
    // The pattern edited; after a save of a new one, the id it got.
    int PatternId() const { return fPatternId; }

    const QString& Name() const { return fName; }
    void SetName(const QString& name) { fName = name; }
    bool Periodic() const { return fPeriodic; }
    // "Обыкновенное (недельное)" (false, one day) or "Периодичное, с периодом (дней)" (true,
    // DayCount days). Changing it changes the length.
    void SetPeriodic(bool periodic);
    int DayCount() const { return fDayCount; }
    // kMinDays to kMaxDays, ERangeError otherwise; changes the length of a periodic pattern.
    void SetDayCount(int days);
    // Days the intervals span: DayCount for a periodic pattern, else 1.
    int Days() const { return fPeriodic ? fDayCount : 1; }

    // The cycle's intervals on an axis of Days × 1440 minutes; type 0 work time, 1 inter-shift.
    TIntervalList& Intervals() { return *fIntervals; }
    const TIntervalList& Intervals() const { return *fIntervals; }

    const std::vector<THoliday>& Holidays() const { return fHolidays; }
    const std::vector<TReactionChoice>& ReactionChoices() const { return fChoices; }
    // Without any reaction the tab "Реакции на праздники" is hidden.
    bool HasReactionChoices() const { return !fChoices.empty(); }

    const std::vector<TPatternReaction>& Reactions() const { return fReactions; }
    // "Добавить": appends the choice for the holiday type. A type that already has a reaction is
    // refused with a warning; false then.
    bool AddReaction(int holidayType, int choiceIndex);
    // "Заменить": overwrites row with the choice for the type, the same check against the other
    // rows.
    bool ReplaceReaction(int row, int holidayType, int choiceIndex);
    // "Удалить": deletes the rows given (the selection, or the current row).
    void DeleteReactions(std::span<const int> rows);
    // The line below the reactions for the type in the spin box.
    QString ReactionInformationLine(int holidayType) const;

    // "ОК": an empty name is refused with a warning (the dialog shows its first tab and stays).
    bool CheckCanClose() const;
    // SP_TYPE and SP_LENGTH as saved: "P" and DayCount, or "D" and 1.
    QChar SavedType() const { return fPeriodic ? u'P' : u'D'; }
    int SavedLength() const { return Days(); }
    // The statements of the save, inside the caller's transaction (TPatternList::Save commits):
    // the pattern row inserted (emAdd, emAddCopy; its id read back) or updated with its
    // intervals and reactions replaced, then the intervals in list order and the reactions.
    void Write(TFbStatement& statement);

    // "Необходимо ввести название шаблона", and the message of a save refused by the unique name.
    static QString NoNameText();
    static QString DuplicateNameText();

private:
    // Rebuilds the interval list for the current length, keeping the intervals up to the first
    // that does not fit, and seeds the new days of a new periodic pattern.
    void ApplyLength();
    void SeedDay(int day);
    const TReactionChoice& Choice(int index) const;
    // The row other than exceptRow that has the holiday type; warns and returns true when found.
    bool WarnDuplicateType(int holidayType, int exceptRow) const;
    void ReadPattern(TFbStatement& statement, int patternId);

    TTemplateEditMode fMode;
    bool fNew;
    int fPatternId = 0;
    QString fName;
    bool fPeriodic = false;
    int fDayCount = kMinDays;
    std::unique_ptr<TIntervalList> fIntervals;
    std::vector<THoliday> fHolidays;
    std::vector<TReactionChoice> fChoices;
    std::vector<TPatternReaction> fReactions;
};
