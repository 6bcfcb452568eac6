/*
 * Locates and reads the ZAZ.ini connection file and unscrambles its stored login. ReadZazIni
 * copies the raw strings only, and ZazUser and ZazPassword decode them on demand, trimming the
 * surrounding whitespace that Unscramble keeps.
 */
#include "zazini.h"

#include "chinifile.h"
#include "zazscramble.h"

QString ZazIniFileName() {
    const QString fromEnvironment = qEnvironmentVariable("ZAZ_INI");
    // An empty ZAZ_INI counts as unset, so ZAZ_INI= with no value also falls back to /etc/ZAZ.ini.
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/ZAZ.ini") : fromEnvironment;
}

TZazSettings ReadZazIni(const QString& fileName) {
    const TChINIFile ini(fileName);
    TZazSettings settings;
    // ReqTime and Protocol fall back to the values already in a fresh TZazSettings; the other keys
    // fall back to empty strings.
    settings.ReqTime = ini.ReadInteger(QStringLiteral("NET"), QStringLiteral("ReqTime"), settings.ReqTime);
    settings.Path = ini.ReadString(QStringLiteral("ZAZ"), QStringLiteral("Path"), QString());
    settings.Location = ini.ReadString(QStringLiteral("ZAZ"), QStringLiteral("Location"), QString());
    settings.Protocol = ini.ReadString(QStringLiteral("ZAZ"), QStringLiteral("PROTOCOL"), settings.Protocol);
    settings.ScrambledUser = ini.ReadString(QStringLiteral("LN"), QStringLiteral("L"), QString());
    settings.ScrambledPassword = ini.ReadString(QStringLiteral("LN"), QStringLiteral("P"), QString());
    return settings;
}

QString ZazUser(const TZazSettings& settings) {
    return ZazScramble::Unscramble(settings.ScrambledUser).trimmed();
}

QString ZazPassword(const TZazSettings& settings) {
    return ZazScramble::Unscramble(settings.ScrambledPassword).trimmed();
}
