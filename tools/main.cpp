// zentrop-cli: the command-line tool of Zentrop (database creation, connection files, headless
// reports, schedule operations and deviations). This file holds the table of commands, prints
// their help (as text, and as the manual page's roff) and runs the one asked for.
#include "cliargs.h"
#include "commands.h"
#include "fberror.h"
#include "fbshutdown.h"
#include "shutdownsignals.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// The help's line width: an ordinary terminal.
constexpr int kWidth = 80;
// Where the help's lines start: a synopsis, its continuation lines, the texts.
constexpr int kSynopsisIndent = 2;
constexpr int kContinuationIndent = 10;
constexpr int kTextIndent = 6;

const QString kProgram = QStringLiteral("zentrop-cli");

int RunHelp(const QStringList& args);
TCliHelp HelpHelp();
int RunVersion(const QStringList& args);
TCliHelp VersionHelp();

struct TCliCommand {
    QString Name;
    int (*Run)(const QStringList& args);
    TCliHelp (*Help)();
};

// The commands in the order the help shows them.
const QList<TCliCommand>& Commands() {
    static const QList<TCliCommand> commands = {
        {QStringLiteral("init-db"), RunInitDb, InitDbHelp},
        {QStringLiteral("describe"), RunDescribe, DescribeHelp},
        {QStringLiteral("scramble"), RunScramble, ScrambleHelp},
        {QStringLiteral("schedule"), RunSchedule, ScheduleHelp},
        {QStringLiteral("report"), RunReport, ReportHelp},
        {QStringLiteral("deviation"), RunDeviation, DeviationHelp},
        {QStringLiteral("help"), RunHelp, HelpHelp},
        {QStringLiteral("--version"), RunVersion, VersionHelp},
    };
    return commands;
}

const TCliCommand* FindCommand(const QString& name) {
    const QList<TCliCommand>& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&name](const TCliCommand& command) { return command.Name == name; });
    return found == commands.end() ? nullptr : &*found;
}

TCliHelp HelpHelp() {
    return {{{QStringLiteral("help [КОМАНДА] [--roff]"),
              QStringLiteral("описание одной команды или, без неё, всех команд (то же, что --help); "
                             "с --roff - в разметке roff, из которой собирается раздел команд "
                             "страницы руководства man zentrop-cli")}},
            {}};
}

TCliHelp VersionHelp() {
    return {{{QStringLiteral("--version"), QStringLiteral("показать версию zentrop-cli")}}, {}};
}

// What the whole help says after the commands.
const QStringList& ClosingNotes() {
    static const QStringList notes = {
        QStringLiteral("Встроенный сервер открывает файл базы только одним процессом: пока программа "
                       "работает с файлом, zentrop-cli с тем же файлом работать не может (и наоборот)."),
    };
    return notes;
}

} // namespace

QString ConnectionHelpText() {
    return QStringLiteral("База: --database ФАЙЛ|host:путь [--user ИМЯ --password ПАРОЛЬ] (по умолчанию "
                          "SYSDBA, masterkey), иначе база, названная в ZAZ.ini (файл из переменной ZAZ_INI, "
                          "иначе /etc/ZAZ.ini).");
}

QString SettingsHelpText() {
    return QStringLiteral("Настройки программы - из файла --settings, иначе из Zentrop.ini в папке "
                          "ZENTROP_HOME, у установленной программы - в ~/.config/zentrop, иначе рядом с "
                          "программой.");
}

namespace {

// ---- Help as text

// The pieces of a synopsis that stay on one line: a space splits it only outside brackets,
// parentheses and quotes, so that "[--user ИМЯ]" is never torn apart.
QStringList SynopsisPieces(const QString& synopsis) {
    QStringList pieces;
    QString piece;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : synopsis) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'[' || c == u'('))
            ++depth;
        else if (!quoted && (c == u']' || c == u')'))
            depth = std::max(depth - 1, 0);
        if (c == u' ' && depth == 0 && !quoted) {
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

// The words of a text; a dash stays with the word before it, never starting a line.
QStringList Words(const QString& text) {
    QStringList words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"-" && !words.isEmpty())
            words.back() += QStringLiteral(" -");
        else
            words << word;
    }
    return words;
}

// Pieces in lines of at most kWidth columns, the first line indented by first, the others by
// rest; a piece wider than a line gets a line of its own.
QStringList Wrap(const QStringList& pieces, int first, int rest) {
    QStringList lines;
    QString line(first, u' ');
    bool lineEmpty = true;
    for (const QString& piece : pieces) {
        if (!lineEmpty && line.size() + 1 + piece.size() > kWidth) {
            lines << line;
            line = QString(rest, u' ');
            lineEmpty = true;
        }
        if (!lineEmpty)
            line += u' ';
        line += piece;
        lineEmpty = false;
    }
    if (!lineEmpty)
        lines << line;
    return lines;
}

QStringList HelpLines(const TCliHelp& help) {
    QStringList lines;
    for (const TCliForm& form : help.Forms)
        lines << Wrap(SynopsisPieces(form.Synopsis), kSynopsisIndent, kContinuationIndent)
              << Wrap(Words(form.Text), kTextIndent, kTextIndent);
    if (!help.Notes.isEmpty())
        lines << QString();
    for (const QString& note : help.Notes)
        lines << Wrap(Words(note), kTextIndent, kTextIndent);
    return lines;
}

QStringList ManualLines() {
    QStringList lines{QStringLiteral("Использование: %1 КОМАНДА [ПАРАМЕТРЫ]").arg(kProgram)};
    for (const TCliCommand& command : Commands())
        lines << QString() << HelpLines(command.Help());
    lines << QString();
    for (const QString& note : ClosingNotes())
        lines << Wrap(Words(note), 0, 0);
    return lines;
}

void Print(std::FILE* out, const QStringList& lines) {
    QTextStream stream(out);
    for (const QString& line : lines)
        stream << line << '\n';
}

// The action a form is for: the synopsis's second piece when it is a word or words joined by "|"
// ("create", "delete|lock|unlock"), else nothing (a placeholder such as "ВИД").
QStringList FormActions(const TCliForm& form) {
    static const QRegularExpression action(QStringLiteral("^[a-z][a-z-]*(\\|[a-z][a-z-]*)*$"));
    const QString second = SynopsisPieces(form.Synopsis).value(1);
    return action.match(second).hasMatch() ? second.split(u'|') : QStringList();
}

// What a wrong command line gets: the synopsis of the command's forms (only those of the action
// given, when there are such) and where the rest is described.
QStringList UsageLines(const TCliCommand& command, const QString& action) {
    QList<TCliForm> forms = command.Help().Forms;
    if (std::any_of(forms.begin(), forms.end(),
                    [&action](const TCliForm& form) { return FormActions(form).contains(action); }))
        forms.removeIf([&action](const TCliForm& form) { return !FormActions(form).contains(action); });
    const QString heading = QStringLiteral("Использование: ");
    QStringList lines;
    for (const TCliForm& form : forms) {
        const int indent = lines.isEmpty() ? 0 : int(heading.size());
        QStringList pieces = QStringList{kProgram} + SynopsisPieces(form.Synopsis);
        if (lines.isEmpty())
            pieces.front().prepend(heading);
        lines << Wrap(pieces, indent, int(heading.size()) + 4);
    }
    lines << QStringLiteral("Описание команды: %1 help %2").arg(kProgram, command.Name)
          << QStringLiteral("Все команды и параметры: %1 --help").arg(kProgram);
    return lines;
}

// Without a command, or with one the tool does not know.
QStringList OverviewLines() {
    QStringList names;
    for (const TCliCommand& command : Commands())
        if (!command.Name.startsWith(u'-'))
            names << command.Name;
    return {QStringLiteral("Использование: %1 КОМАНДА [ПАРАМЕТРЫ]").arg(kProgram),
            QStringLiteral("Команды: %1").arg(names.join(QStringLiteral(", "))),
            QStringLiteral("Все команды и параметры: %1 --help").arg(kProgram)};
}

// ---- Help as roff, for the manual page

// Text for roff: backslashes and hyphens escaped (so that options stay ASCII "-" in every
// output), a dash kept on the line of the word before it, a leading dot or apostrophe kept from
// being read as a request.
QString RoffEscape(QString text) {
    text.replace(u'\\', QStringLiteral("\\e"));
    text.replace(u'-', QStringLiteral("\\-"));
    text.replace(QStringLiteral(" \\- "), QStringLiteral("\\ \\- "));
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

QString RoffBold(const QString& text) {
    return QStringLiteral("\\fB") + RoffEscape(text) + QStringLiteral("\\fR");
}

// A word of a synopsis with its options in bold, or all of it (the command and its action).
QString RoffSynopsisWord(const QString& word, bool literal) {
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
    if (literal)
        return RoffBold(word);
    QString text;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : option.globalMatch(word)) {
        text += RoffEscape(word.mid(done, match.capturedStart() - done)) + RoffBold(match.captured());
        done = match.capturedEnd();
    }
    return text + RoffEscape(word.mid(done));
}

// A synopsis; its pieces break lines only between them (an unbreakable space inside).
QString RoffSynopsis(const TCliForm& form) {
    const QStringList pieces = SynopsisPieces(form.Synopsis);
    const int literal = FormActions(form).isEmpty() ? 1 : 2;
    QStringList out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QStringList words;
        for (const QString& word : pieces[i].split(u' '))
            words << RoffSynopsisWord(word, i < literal);
        out << words.join(QStringLiteral("\\ "));
    }
    return out.join(u' ');
}

QStringList RoffLines(const TCliCommand& command) {
    const TCliHelp help = command.Help();
    QStringList lines{QStringLiteral(".SS ") + RoffEscape(command.Name)};
    for (const TCliForm& form : help.Forms)
        lines << QStringLiteral(".PP") << RoffSynopsis(form) << QStringLiteral(".RS 4")
              << RoffEscape(form.Text) << QStringLiteral(".RE");
    if (!help.Notes.isEmpty()) {
        lines << QStringLiteral(".RS 4");
        for (const QString& note : help.Notes)
            lines << QStringLiteral(".PP") << RoffEscape(note);
        lines << QStringLiteral(".RE");
    }
    return lines;
}

QStringList RoffManualLines() {
    QStringList lines;
    for (const TCliCommand& command : Commands())
        lines << RoffLines(command);
    lines << QStringLiteral(".SS ") + RoffEscape(QStringLiteral("Встроенный сервер"));
    for (const QString& note : ClosingNotes())
        lines << QStringLiteral(".PP") << RoffEscape(note);
    return lines;
}

// ---- Running

// "help [COMMAND] [--roff]"; the command may be "--version".
int RunHelp(const QStringList& args) {
    QStringList names = args;
    const bool roff = names.removeAll(QStringLiteral("--roff")) > 0;
    if (names.size() > 1)
        throw EUsageError(QStringLiteral("Лишний параметр %1").arg(names[1]));
    if (names.isEmpty()) {
        Print(stdout, roff ? RoffManualLines() : ManualLines());
        return 0;
    }
    const TCliCommand* command = FindCommand(names.front());
    if (!command)
        throw EUsageError(QStringLiteral("Неизвестная команда %1").arg(names.front()));
    Print(stdout, roff ? RoffLines(*command) : HelpLines(command->Help()));
    return 0;
}

int RunVersion(const QStringList& args) {
    if (!args.isEmpty())
        throw EUsageError(QStringLiteral("Лишний параметр %1").arg(args.front()));
    Print(stdout, {kProgram + u' ' + QStringLiteral(ZENTROP_VERSION)});
    return 0;
}

void PrintError(const QString& text) {
    QTextStream err(stderr);
    err << text << Qt::endl;
}

// How long the engine may take to close what is still open when the process ends.
constexpr std::chrono::milliseconds kEngineShutdownTime{3000};

QString InterruptedText(int signo) {
    return QStringLiteral("Прервано сигналом %1").arg(TShutdownSignals::SignalName(signo));
}

// A command stopped by SIGINT or SIGTERM at a database call: on the way here everything it had
// open was rolled back and closed; the engine goes too.
int Interrupted() {
    const int signo = TShutdownSignals::Received();
    TFbShutdown::ShutdownEngine(kEngineShutdownTime);
    PrintError(InterruptedText(signo));
    return TShutdownSignals::ExitCode(signo);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // SIGINT and SIGTERM stop a command at its next database call (see Interrupted); a command
    // that does not get there in time, or a second signal, ends the process at once, the engine
    // shut down first.
    const TShutdownSignals shutdownSignals([](int) { TFbShutdown::RequestStop(); },
                                           [](int signo) {
                                               TFbShutdown::ShutdownEngine(kEngineShutdownTime);
                                               PrintError(InterruptedText(signo));
                                           });
    TFbShutdown::KeepEngineOnSignals();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        Print(stderr, OverviewLines());
        return 2;
    }
    const QString name = args[0] == u"--help" || args[0] == u"-h" ? QStringLiteral("help") : args[0];
    const TCliCommand* command = FindCommand(name);
    try {
        if (!command)
            throw EUsageError(QStringLiteral("Неизвестная команда %1").arg(name));
        // "COMMAND ... --help" asks for the command's help instead of running it.
        if (args.mid(1).contains(QStringLiteral("--help")))
            return RunHelp({command->Name});
        return command->Run(args.mid(1));
    } catch (const EFbStopRequested&) {
        return Interrupted();
    } catch (const EUsageError& error) {
        PrintError(QString::fromStdString(error.what()));
        Print(stderr, command ? UsageLines(*command, args.value(1)) : OverviewLines());
        return 2;
    } catch (const EFbError& error) {
        PrintError(error.Message());
        return 1;
    } catch (const std::exception& error) {
        PrintError(QString::fromStdString(error.what()));
        return 1;
    }
}
