#pragma once

#include "intervallist.h"
#include "patternsql.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>

class TFbStatement;

// What a holiday reaction does to one kind of day. The editor's radio items come in this order;
// the code letter is what is stored.
enum TReactionAction : int {
    raNone,          // N "Нет"
    raDayOff,        // H "Полный выходной"
    raEndEarlier,    // E finish earlier by a duration
    raStartLater,    // L start later by a duration
    raCloseAt,       // C work ends at a time of day at the latest
    raOpenAt,        // O work starts at a time of day at the earliest
    raSpecialIfWork, // V the special schedule unless the day is off
    raSpecial,       // W the special schedule
    raInsertSpecial  // I a day with the special schedule inserted into the cycle
};
inline constexpr int kReactionActionCount = 9;

QChar ReactionActionCode(TReactionAction action);
// The item of a stored code; an unknown code is raNone.
TReactionAction ReactionActionOfCode(QChar code);
// The radio item's text, translated.
QString ReactionActionText(TReactionAction action);
// Items 2–5 use the time field beside them; items 6–8 a special schedule ("Настроить
// расписание...").
bool ReactionActionUsesTime(TReactionAction action);
bool ReactionActionUsesSchedule(TReactionAction action);

// Reads a reaction time field: a time of day below 24:00. Anything else raises ETemplateError
// "Требуется ввести время." (the field takes the focus back).
int ReactionTimeFromText(QStringView text);

// The three kinds of day a reaction acts on, in the order the statements name them.
enum TReactionDayKind : int { rdBefore, rdAfter, rdHoliday };
inline constexpr int kReactionDayKinds = 3;
// "B", "A", "H": SDT_DAY of the special schedule rows.
QChar ReactionDayCode(TReactionDayKind kind);

// A reaction's setting for one kind of day: the action, its time in minutes (a duration or a
// time of day) and the special schedule of one day (1440 minutes, 5 per pixel).
class TReactionDay {
public:
    TReactionDay() : fSchedule(1440, 5) {}

    TReactionAction Action = raNone;
    int Time = 0;

    TIntervalList& Schedule() { return fSchedule; }
    const TIntervalList& Schedule() const { return fSchedule; }
    // The time saved: Time for the actions that use one, else 0.
    int SavedTime() const { return ReactionActionUsesTime(Action) ? Time : 0; }

private:
    TIntervalList fSchedule;
};

// The reaction editor's data: the name and one TReactionDay per kind of day. The dialog binds to
// it; TReactionList opens and saves it.
class TReactionEditor {
public:
    explicit TReactionEditor(TTemplateEditMode mode) : fMode(mode) {}

    // For emEdit and emAddCopy: the reaction's row and its three special schedules.
    void Load(TFbStatement& statement, int reactionId);

    TTemplateEditMode Mode() const { return fMode; }
    // "Настройка новой реакции на праздник" or, for emEdit, "Настройка реакции на праздник".
    QString Caption() const;
    // The reaction edited; after a save of a new one, the id it got.
    int ReactionId() const { return fReactionId; }

    const QString& Name() const { return fName; }
    void SetName(const QString& name) { fName = name; }
    TReactionDay& Day(TReactionDayKind kind) { return fDays[kind]; }
    const TReactionDay& Day(TReactionDayKind kind) const { return fDays[kind]; }

    // "ОК": an empty name is refused with a warning (the dialog activates the name field).
    bool CheckCanClose() const;
    // The statements of the save inside the caller's transaction (TReactionList::Save commits):
    // the row inserted (its id read back) or updated with its special schedules replaced, then
    // the special schedule rows of the kinds whose action uses one, in the order B, A, H.
    void Write(TFbStatement& statement);

    // "Требуется ввести название реакции", and the message of a save refused by the unique name.
    static QString NoNameText();
    static QString DuplicateNameText();

private:
    TTemplateEditMode fMode;
    int fReactionId = 0;
    QString fName;
    std::array<TReactionDay, kReactionDayKinds> fDays;
};
