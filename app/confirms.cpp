/*
 * Keeps a registry of confirmations, each with an id, a description and a flag that skips the
 * question, and stores the flags as booleans under the CONFIRMS section of an attached settings
 * file. Flags come from the file at registration or through LoadFromINI. They go to it through
 * SetNoConfirm when autosave is on, or through SaveToINI. ConfirmAppMessageBox consults the flag
 * before asking and records the new answer only in memory.
 */
#include "confirms.h"

#include "chinifile.h"
#include "translation.h"

#include <utility>

namespace {

EConfirmError NotRegistered(const TConfirmID& id) {
    return EConfirmError(QStringLiteral("Подтверждение %1 не зарегистрировано").arg(id));
}

} // namespace

TConfirms::TConfirms() : fSection(QStringLiteral("CONFIRMS")) {}

// Linear search by exact id equality, while registration rejects ids that are equal without regard
// to case.
const TConfirmInfo* TConfirms::Find(const TConfirmID& id) const {
    for (const TConfirmInfo& info : fConfirms)
        if (info.id == id)
            return &info;
    return nullptr;
}

TConfirmInfo* TConfirms::Find(const TConfirmID& id) {
    return const_cast<TConfirmInfo*>(std::as_const(*this).Find(id));
}

// Every method that touches the file throws when none is attached.
TChINIFile& TConfirms::Ini() const {
    if (!fINI)
        throw EConfirmError(QStringLiteral("IniFile is unassigned"));
    return *fINI;
}

void TConfirms::RegisterConfirm(const TConfirmInfo& confirmInfo, bool loadFromIni) {
    for (const TConfirmInfo& info : fConfirms)
        if (info.id.compare(confirmInfo.id, Qt::CaseInsensitive) == 0)
            throw EConfirmError(QStringLiteral("Подтверждение %1 уже зарегистрировано как \"%2\"")
                                    .arg(confirmInfo.id, info.Desc));
    TConfirmInfo info = confirmInfo;
    // The registered flag is the default, so a key missing from the file keeps it.
    if (loadFromIni)
        info.NoConfirm = Ini().ReadBool(fSection, ConfirmIDToString(info.id), info.NoConfirm);
    fConfirms.push_back(std::move(info));
}

void TConfirms::RegisterConfirm(const TConfirmID& id, const QString& desc, bool noConfirm, bool loadFromIni) {
    RegisterConfirm(TConfirmInfo{id, desc, noConfirm}, loadFromIni);
}

bool TConfirms::NoConfirm(const TConfirmID& id) const {
    const TConfirmInfo* info = Find(id);
    if (!info)
        throw NotRegistered(id);
    return info->NoConfirm;
}

void TConfirms::SetNoConfirm(const TConfirmID& id, bool noConfirm) {
    TConfirmInfo* info = Find(id);
    if (!info)
        throw NotRegistered(id);
    // Checked before the flag changes: no half-done change when there is no file to save to.
    TChINIFile* ini = fAutoSave ? &Ini() : nullptr;
    info->NoConfirm = noConfirm;
    if (ini)
        ini->WriteBool(fSection, ConfirmIDToString(id), noConfirm);
}

void TConfirms::LoadFromINI() {
    const TChINIFile& ini = Ini();
    for (TConfirmInfo& info : fConfirms)
        info.NoConfirm = ini.ReadBool(fSection, ConfirmIDToString(info.id), info.NoConfirm);
}

void TConfirms::SaveToINI() const {
    TChINIFile& ini = Ini();
    for (const TConfirmInfo& info : fConfirms)
        ini.WriteBool(fSection, ConfirmIDToString(info.id), info.NoConfirm);
}

int TConfirms::EnumConfirms(const TEnumProc& enumProc) const {
    int visited = 0;
    bool stop = false;
    for (const TConfirmInfo& info : fConfirms) {
        ++visited;
        // The count includes the confirmation whose callback set stop: with five and stop set on
        // the second, it returns 2.
        enumProc(info, stop);
        if (stop)
            break;
    }
    return visited;
}

int TConfirms::ConfirmAppMessageBox(const TConfirmID& id, int defResult, const QString& text,
                                    TMsgBoxFlags flags) {
    TConfirmInfo* info = Find(id);
    // An unregistered id just shows the box, with no flag read or kept.
    if (!info)
        return AppMessageBox(text, flags);
    if (info->NoConfirm)
        return defResult;
    bool doNotAsk = false;
    const int result = AppMessageBox(text, flags, &doNotAsk);
    // Whatever the box leaves in doNotAsk replaces the flag, and nothing is written to the file
    // here, even with autosave on.
    info->NoConfirm = doNotAsk;
    return result;
}

TConfirms& Confirms() {
    static TConfirms confirms;
    return confirms;
}

// All five are registered as asking and without reading the file, so no file needs to be attached;
// a second call throws because the ids are already registered.
void RegisterProgramConfirms(TConfirms& confirms) {
    const struct {
        const TConfirmID& id;
        const char* desc;
    } program[] = {
        {CONFIRM_SHEDULECLEAR, "Очистка расписания"},
        {CONFIRM_SHEDULERECREATE, "Пересоздание расписания"},
        {CONFIRM_SHEDULERECREATECLEAR, "Очистка расписания при создании"},
        {CONFIRM_WORKZONES, "Не отмечены рабочее зоны"},
        {CONFIRM_EXIT, "Выход из программы"},
    };
    for (const auto& confirm : program)
        confirms.RegisterConfirm(confirm.id, TranslateText(QString::fromUtf8(confirm.desc)), false, false);
}
