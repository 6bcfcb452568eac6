// zentrop-cli schedule: creating and clearing a work group's schedule for a period, as the
// schedule page does it, with its questions answered on the command line.
#include "cliargs.h"
#include "cliconnection.h"
#include "commands.h"
#include "consolemessagebox.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "scheduleclearing.h"
#include "schedulecreation.h"

#include <QTextStream>

#include <climits>
#include <optional>

namespace {

// The exit code of a question answered "Нет"; 1 is a refusal or a failure, 2 a usage error.
constexpr int kDeclined = 3;

// Reads --from and --to as dates and rejects a start later than the end as a usage error; equal
// dates pass and give a one-day period.
TSchedulePeriod ParsePeriod(const TCliArgs& cli) {
    const QDate from = cli.DateValue(QStringLiteral("from"));
    const QDate to = cli.DateValue(QStringLiteral("to"));
    if (from > to)
        throw EUsageError(QStringLiteral("Начало периода (--from) позже его конца (--to)"));
    return TSchedulePeriod(from, to);
}

// When the option is absent the default "trim" is used. Matching is exact, so a value such as
// "Trim" or "KEEP" is a usage error that names the option.
TCrossingAction ParseCrossing(const TCliArgs& cli, const QString& option) {
    const QString value = cli.Value(option, QStringLiteral("trim"));
    if (value == u"keep")
        return caKeep;
    if (value == u"trim")
        return caTrim;
    if (value == u"delete")
        return caDelete;
    throw EUsageError(QStringLiteral("Значение --%1 должно быть keep, trim или delete").arg(option));
}

// Prepare, Generate and Write must run in that order on one TScheduleCreation. The pattern's first
// day is zero-based inside and one-based on the command line and in the printed summary.
TScheduleChangeResult Create(const TCliArgs& cli, TWorkGroupSchedule& schedule,
                             const TSchedulePeriod& period) {
    // --first-day is read before any preparation, so a bad value fails as a usage error first. It
    // is ignored when the schedule has no pattern. With a pattern of length 7, --first-day 3 gives
    // firstDay 2, and the summary prints 3 of 7.
    std::optional<int> firstDay;
    if (cli.Has(QStringLiteral("first-day")) && schedule.HasPattern())
        firstDay = cli.IntValue(QStringLiteral("first-day"), 1, 1, schedule.PatternLength()) - 1;
    TScheduleCreation creation(schedule, period);
    const TScheduleChangeResult prepared = creation.Prepare();
    // Any result of Prepare other than scDone is passed up as it is, and nothing is generated or
    // written.
    if (prepared != scDone)
        return prepared;
    // Without --first-day, the day the creation suggests is used.
    const int chosen = firstDay.value_or(creation.SuggestedFirstDay());
    creation.Generate(chosen);
    const TScheduleChangeResult written = creation.Write();
    // Only a successful write prints the summary to stdout; questions and messages go through the
    // console message box.
    if (written == scDone)
        QTextStream(stdout) << QStringLiteral(
                                   "Расписание группы %1 создано с %2 по %3: первый день шаблона %4 из %5, "
                                   "интервалов %6.")
                                   .arg(schedule.GroupId())
                                   .arg(ShortDateText(period.First()), ShortDateText(period.Last()))
                                   .arg(chosen + 1)
                                   .arg(creation.PatternLength())
                                   .arg(creation.Result().Count())
                            << Qt::endl;
    return written;
}

// Load must come before HasCrossingIntervals. With no crossing intervals, clearing runs without a
// question. Otherwise the question lists the chosen --work and --shift actions, and a "Нет"
// returns scDeclined before Run, so nothing is cleared.
TScheduleChangeResult Clear(const TCrossingChoice& choice, TConsoleMessageBox& box,
                            TWorkGroupSchedule& schedule, const TSchedulePeriod& period) {
    TScheduleClearing clearing(schedule, period);
    clearing.Load();
    if (clearing.HasCrossingIntervals()) {
        // The program's clear question dialog, with the choices of the command line.
        const QString question =
            ClearCrossingCaption() + QStringLiteral(": ") + ClearCrossingText() +
            QStringLiteral("\n  %1: %2 (--work)\n  %3: %4 (--shift)")
                .arg(CrossingGroupCaption(0).trimmed(), CrossingActionText(choice.Work),
                     CrossingGroupCaption(1).trimmed(), CrossingActionText(choice.Shift));
        if (!box.Ask(question))
            return scDeclined;
    }
    const TScheduleChangeResult result = clearing.Run(choice);
    if (result == scDone)
        QTextStream(stdout) << QStringLiteral("Расписание группы %1 очищено с %2 по %3.")
                                   .arg(schedule.GroupId())
                                   .arg(ShortDateText(period.First()), ShortDateText(period.Last()))
                            << Qt::endl;
    return result;
}

} // namespace

// Every command-line check runs before the database is opened: the action, extra positionals, the
// group, the period and the crossing options. So a usage error never touches the database. The
// result maps to exit codes: scDone gives 0, scDeclined gives 3, and scRefused or scReloaded gives
// 1.
int RunSchedule(const QStringList& args) {
    const QString action = args.value(0);
    if (action != u"create" && action != u"clear")
        throw EUsageError(QStringLiteral("Укажите действие: schedule create или schedule clear"));
    const bool create = action == u"create";
    // The options that take a value depend on the action: create adds --first-day, and clear adds
    // --work and --shift.
    QStringList values = QStringList{QStringLiteral("group"), QStringLiteral("from"), QStringLiteral("to")} +
                         CliConnectionOptions();
    values << (create ? QStringList{QStringLiteral("first-day")}
                      : QStringList{QStringLiteral("work"), QStringLiteral("shift")});
    const TCliArgs cli(args.mid(1), {QStringLiteral("yes")}, values);
    if (!cli.Positionals().isEmpty())
        throw EUsageError(QStringLiteral("Лишний параметр %1").arg(cli.Positionals().front()));
    if (!cli.Has(QStringLiteral("group")))
        throw EUsageError(QStringLiteral("Укажите --group (WG_ID рабочей группы)"));
    // The group id is bounded to 1 through INT_MAX, the same way --first-day is bounded by the
    // pattern length.
    const int groupId = cli.IntValue(QStringLiteral("group"), 0, 1, INT_MAX);
    const TSchedulePeriod period = ParsePeriod(cli);
    TCrossingChoice choice;
    // Only clear reads --work and --shift; for create the default choice stays unused.
    if (!create)
        choice = {ParseCrossing(cli, QStringLiteral("work")), ParseCrossing(cli, QStringLiteral("shift"))};
    const TCliConnection connection = CliConnection(cli);

    TConsoleMessageBox box(cli.Flag(QStringLiteral("yes")));
    // While the scope lives, the program's message boxes go to this console box. Both are declared
    // before the database objects, so they are destroyed after them.
    const TMessageBoxHostScope scope(box);
    TFbDatabase database;
    ConnectCli(database, connection);
    TFbTransaction transaction(database);
    transaction.StartTransaction();
    TFbStatement statement(database, &transaction);
    TWorkGroupSchedule schedule(&statement);
    schedule.Load(groupId);
    const TScheduleChangeResult result =
        create ? Create(cli, schedule, period) : Clear(choice, box, schedule, period);
    statement.Close();
    // Whatever the result, a transaction that is still open is committed.
    if (transaction.InTransaction())
        transaction.Commit();
    switch (result) {
    case scDone:
        return 0;
    case scDeclined:
        return kDeclined;
    case scRefused:
    case scReloaded:
        break;
    }
    return 1;
}

// The forms and notes shown by "help schedule"; the exit codes they describe match the switch in
// RunSchedule.
TCliHelp ScheduleHelp() {
    return {
        {{QStringLiteral(
              "schedule create --group WG_ID --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--first-day N] [--yes]"),
          QStringLiteral("создать расписание рабочей группы по шаблону (N - первый день шаблона, с 1; по "
                         "умолчанию - предложенный программой)")},
         {QStringLiteral("schedule clear --group WG_ID --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ "
                         "[--work keep|trim|delete] [--shift keep|trim|delete] [--yes]"),
          QStringLiteral("очистить расписание рабочей группы; --work и --shift - что делать с интервалами "
                         "рабочего времени и межсменными, выходящими за период (по умолчанию trim)")}},
        {ConnectionHelpText(),
         QStringLiteral("Вопросы программы печатаются и получают ответ \"Нет\" (код 3), если не задан "
                        "--yes; предупреждения и ошибки - код 1, неверная командная строка - код 2.")}};
}
