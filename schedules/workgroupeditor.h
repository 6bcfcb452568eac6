#pragma once

#include "patternsql.h"
#include "workzonelist.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class TConfirms;
class TFbStatement;

// One work group as the page's grid holds it (WG_ID, WG_SP_ID, WG_LAST, WG_PATTERNDAY and
// WG_FLAGS hidden).
struct TWorkGroupRow {
    int Id = 0;
    std::optional<int> PatternId; // none: the group follows no pattern
    QString Name;
    QString PatternName;
    QDate Start;                   // "Дата начала действия расписания"
    std::optional<QDateTime> Last; // the last day the generation filled
    std::optional<int> PatternDay; // the pattern day the generation reached
    int Flags = 0;                 // bit 0: ignore intermediate entries and exits
};

// A pattern the work group dialog offers.
struct TPatternChoice {
    int Id = 0;
    QString Name;
};

// The work group dialog's data: name, pattern, start date, the flag and the workplace zones. The
// flag and the zones exist only with the extended work group schema (HasWorkGroupFlags of the
// global options); without it they are hidden and nothing of them is read or written.
class TWorkGroupEditor {
public:
    static constexpr int kIgnoreIntermediateFlag = 1;

    TWorkGroupEditor(TTemplateEditMode mode, bool hasWorkGroupFlags);

    // Reads the pattern choices and fills the fields: from source for emEdit and emAddCopy (its
    // zones included), else empty with today as the start date.
    void Load(TFbStatement& statement, const TWorkGroupRow* source, const QDate& today);

    TTemplateEditMode Mode() const { return fMode; }
    bool HasWorkGroupFlags() const { return fHasFlags; }
    // "Настройка новой рабочей группы" for emAdd, else "Настройка рабочей группы".
    QString Caption() const;
    // The group edited, or the source of a copy; after a save of a new one, the id it got.
    int GroupId() const { return fGroupId; }

    const QString& Name() const { return fName; }
    void SetName(const QString& name) { fName = name; }

    // The drop-down: NoPatternText() first, then the choices in name order.
    static QString NoPatternText();
    const std::vector<TPatternChoice>& PatternChoices() const { return fChoices; }
    const std::optional<int>& PatternId() const { return fPatternId; }
    void SetPatternId(std::optional<int> id) { fPatternId = id; }
    // The drop-down position: 0 for no pattern, i + 1 for choice i; -1 when the pattern is not
    // among the choices.
    int PatternIndex() const;
    void SetPatternIndex(int index);

    const QDate& Start() const { return fStart; }
    void SetStart(const QDate& start) { fStart = start; }
    // "Игнорировать промежуточные входы-выходы".
    bool IgnoreIntermediate() const { return fIgnoreIntermediate; }
    void SetIgnoreIntermediate(bool value) { fIgnoreIntermediate = value; }
    TWorkZoneList& Zones() { return fZones; }
    const TWorkZoneList& Zones() const { return fZones; }

    // "ОК": an empty name, then a start date outside the program's days (StartAccepted), are
    // refused with a warning; with no zone checked the switchable question CONFIRM_WORKZONES is
    // asked (default Yes). True when the dialog may close.
    bool CheckCanClose(TConfirms& confirms) const;
    // Whether the start date may be saved: a day of the program's (IsProgramDay), or the start the
    // edited group already has.
    bool StartAccepted() const;
    // The statements of the save inside the caller's transaction (TWorkGroupList::Save commits):
    // the group inserted (its id read back; a copy also takes the source's generation state and
    // schedule rows) or updated, then its zone exclusions rewritten. A name or start date
    // CheckCanClose refuses raises ETemplateError with its text.
    void Write(TFbStatement& statement);

    // "Необходимо ввести название группы.", the refusal of the start date, and the message of a
    // save refused by the unique name.
    static QString NoNameText();
    static QString StartRangeText();
    static QString DuplicateNameText();

private:
    // WG_SP_ID as the statements carry it: the id or NULL.
    QString PatternValue() const;
    void Insert(TFbStatement& statement);
    void Update(TFbStatement& statement);

    TTemplateEditMode fMode;
    bool fHasFlags;
    int fGroupId = -1;
    QString fName;
    std::vector<TPatternChoice> fChoices;
    std::optional<int> fPatternId;
    QDate fStart;
    QDate fStoredStart; // the edited group's start in the database
    bool fIgnoreIntermediate = false;
    std::optional<QDateTime> fSourceLast;
    std::optional<int> fSourcePatternDay;
    TWorkZoneList fZones;
};
