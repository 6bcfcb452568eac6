#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One way to call a command in its help: the synopsis, which starts with the command's name
// ("deviation add (--person OW_ID|--tab НОМЕР) --code КОД ..."; optional parts in brackets,
// alternatives joined by "|"), and what that call does.
struct TCliForm {
    QString Synopsis;
    QString Text;
};

// What `zentrop-cli help COMMAND` says: the command's forms and the paragraphs that hold for all
// of them. Texts are running text; the help wraps them to the terminal's 80 columns and the manual
// page is made from the same texts.
struct TCliHelp {
    QList<TCliForm> Forms;
    QStringList Notes;
};

// Paragraphs that the help of several commands shares: where a command connects (--database or
// ZAZ.ini), and which settings file it reads (--settings or Zentrop.ini).
QString ConnectionHelpText();
QString SettingsHelpText();

// The commands of zentrop-cli; each returns the process exit code, and each has its help.
int RunInitDb(const QStringList& args);
TCliHelp InitDbHelp();
int RunScramble(const QStringList& args);
TCliHelp ScrambleHelp();
int RunDescribe(const QStringList& args);
TCliHelp DescribeHelp();
// schedule create|clear: exit 3 when a question the program asks was answered "Нет".
int RunSchedule(const QStringList& args);
TCliHelp ScheduleHelp();
// report KIND: exit 1 when the report's setup is refused, 4 when it was written but some people
// could not be computed.
int RunReport(const QStringList& args);
TCliHelp ReportHelp();
// deviation list|add|delete|lock|unlock|lock-by-date|import: exit 1 when the operator is refused,
// a write fails or an import file has bad lines (nothing is then written).
int RunDeviation(const QStringList& args);
TCliHelp DeviationHelp();
