#pragma once

#include "apperror.h"
#include "messagebox.h"

#include <QString>

#include <functional>
#include <vector>

class TChINIFile;

// A confirmation used wrongly: an unknown or repeated identifier, or no settings file bound.
class EConfirmError : public EAppError {
public:
    using EAppError::EAppError;
};

using TConfirmID = QString;

// The questions of the program that the user may switch off.
inline const TConfirmID CONFIRM_SHEDULECLEAR = QStringLiteral("CONFIRM_SHEDULECLEAR");
inline const TConfirmID CONFIRM_SHEDULERECREATE = QStringLiteral("CONFIRM_SHEDULERECREATE");
inline const TConfirmID CONFIRM_SHEDULERECREATECLEAR = QStringLiteral("CONFIRM_SHEDULERECREATECLEAR");
inline const TConfirmID CONFIRM_WORKZONES = QStringLiteral("CONFIRM_WORKZONES");
inline const TConfirmID CONFIRM_EXIT = QStringLiteral("CONFIRM_EXIT");

struct TConfirmInfo {
    TConfirmID id;
    QString Desc;           // shown in the confirmations dialog
    bool NoConfirm = false; // true: do not ask, answer with the default
};

// The registry of switchable questions. Each flag is kept in the settings file's section (one key
// per identifier, "1" = do not ask, "0" = ask).
class TConfirms {
public:
    // Called for each confirmation in order; setting stop ends the walk.
    using TEnumProc = std::function<void(const TConfirmInfo& info, bool& stop)>;

    TConfirms();

    // Appends a confirmation; with loadFromIni its flag is read from the file at once (the given
    // flag being the default). Identifiers that differ only in case would share one key of the
    // file, so they count as the same identifier here.
    void RegisterConfirm(const TConfirmInfo& confirmInfo, bool loadFromIni);
    void RegisterConfirm(const TConfirmID& id, const QString& desc, bool noConfirm, bool loadFromIni);

    bool NoConfirm(const TConfirmID& id) const;
    // Stores the flag; with AutoSave also writes it to the file.
    void SetNoConfirm(const TConfirmID& id, bool noConfirm);

    // Read / write the flags of all registered confirmations; a read keeps the flag in memory as
    // its default, so missing and unknown keys change nothing.
    void LoadFromINI();
    void SaveToINI() const;

    // Returns how many confirmations were visited, the one that stopped the walk included.
    int EnumConfirms(const TEnumProc& enumProc) const;

    // Asks a switchable question through AppMessageBox. An unregistered identifier asks without
    // the check box; a question switched off returns defResult without asking; otherwise the
    // question carries the check box, whose state becomes the new flag in memory (it reaches the
    // file with the next SaveToINI): ticked, the question is off whatever the answer.
    int ConfirmAppMessageBox(const TConfirmID& id, int defResult, const QString& text, TMsgBoxFlags flags);

    // The key an identifier is stored under: the identifier itself.
    static QString ConfirmIDToString(const TConfirmID& id) { return id; }

    void Clear() { fConfirms.clear(); }
    int Count() const { return static_cast<int>(fConfirms.size()); }

    // The settings file, not owned: the program's global settings object.
    TChINIFile* IniFile() const { return fINI; }
    void SetIniFile(TChINIFile* iniFile) { fINI = iniFile; }
    const QString& Section() const { return fSection; }
    void SetSection(const QString& section) { fSection = section; }
    bool AutoSave() const { return fAutoSave; }
    void SetAutoSave(bool autoSave) { fAutoSave = autoSave; }

private:
    TConfirmInfo* Find(const TConfirmID& id);
    const TConfirmInfo* Find(const TConfirmID& id) const;
    TChINIFile& Ini() const;

    std::vector<TConfirmInfo> fConfirms;
    TChINIFile* fINI = nullptr;
    QString fSection;
    bool fAutoSave = false;
};

// The program's registry, made on first use.
TConfirms& Confirms();

// Registers the program's own questions (asked, not read from the file) with translated
// descriptions.
void RegisterProgramConfirms(TConfirms& confirms);
