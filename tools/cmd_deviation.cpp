// zentrop-cli deviation: a person's deviations listed, added, deleted, locked and unlocked as the
// deviation dialog does it, locking by date, and the import of a delimited file; all under the
// rights and scope of a named operator, refused exactly as the windows refuse.
#include "chinifile.h"
#include "cliargs.h"
#include "cliconnection.h"
#include "clisettings.h"
#include "commands.h"
#include "consolemessagebox.h"
#include "deviationimport.h"
#include "deviationlock.h"
#include "deviationoperator.h"
#include "deviationowners.h"
#include "deviationscope.h"
#include "deviationtypes.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "globaloptions.h"
#include "importlines.h"
#include "peopletable.h"
#include "persondeviations.h"
#include "personnelnumbers.h"
#include "translation.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <set>

namespace {

// Moments are printed to the minute, in the same form --from and --to take.
const QString kDateTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm");

// The connection, the options as the program fixes them at start-up and the operator, on one
// read-write transaction that the writes commit retaining.
class TDeviationSession {
public:
    // Members are built in declaration order: the connection and the settings are read first, and
    // either can throw a usage error before anything connects. fBox is declared before fScope,
    // which receives it.
    explicit TDeviationSession(const TCliArgs& cli)
        : fConnection(CliConnection(cli)), fSettings(SettingsFileName(cli)), fBox(false), fScope(fBox) {
        ConnectCli(fDatabase, fConnection);
        fTransaction.StartTransaction();
        TGlobalOptions& options = GlobalOptions();
        // The options are loaded before the operator because LoadDeviationOperator takes
        // options.HasSubdivisions.
        if (!LoadCliGlobalOptions(fStatement, fSettings, options))
            QTextStream(stderr) << GlobalOptionsProblemText() << Qt::endl;
        Operator =
            LoadDeviationOperator(fStatement, cli.Value(QStringLiteral("operator"), QStringLiteral("ADMIN")),
                                  options.HasSubdivisions);
        // The operator's owner, work site, subdivision and rights are written into the shared
        // GlobalOptions, so anything that reads the options afterwards sees this operator.
        options.OperatorOwnerID = Operator.OwnerID;
        options.OperatorWorksiteID = Operator.WorksiteID;
        options.OperatorSubdivisionID = Operator.SubdivisionID;
        options.OperatorRights = Operator.Rights;
    }

    // Whatever was not committed is rolled back, so a refusal, a failed write or an exception
    // leaves the database unchanged.
    ~TDeviationSession() {
        fStatement.Close();
        if (fTransaction.InTransaction())
            fTransaction.Rollback();
    }

    TFbStatement& Statement() { return fStatement; }
    const QString& TabFieldName() const { return GlobalOptions().TabFieldName; }

    void Commit() {
        fStatement.Close();
        fTransaction.Commit();
    }

    TDeviationOperator Operator;

private:
    // A missing file is refused only when --settings was given; the default path is not checked
    // here.
    static QString SettingsFileName(const TCliArgs& cli) {
        const QString name = CliSettingsFileName(cli.Value(QStringLiteral("settings")));
        if (cli.Has(QStringLiteral("settings")) && !QFileInfo(name).isFile())
            throw EUsageError(QStringLiteral("Нет файла настроек %1").arg(name));
        return name;
    }

    TCliConnection fConnection;
    TChINIFile fSettings;
    TConsoleMessageBox fBox;
    TMessageBoxHostScope fScope;
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
};

void PrintLine(const QString& text) {
    QTextStream(stdout) << text << Qt::endl;
}

QString UpperFirst(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// --person ID or --tab NUMBER, exactly one of them.
struct TPersonChoice {
    int Id = 0;
    QString PersonnelNumber;
};

// Giving both options or neither is refused. The ID range 1..INT_MAX rules out 0, so an Id of 0
// later means the person was chosen by --tab.
TPersonChoice ParsePerson(const TCliArgs& cli) {
    const bool byId = cli.Has(QStringLiteral("person"));
    if (byId == cli.Has(QStringLiteral("tab")))
        throw EUsageError(QStringLiteral("Укажите сотрудника: --person OW_ID или --tab ТАБЕЛЬНЫЙ_НОМЕР"));
    if (byId)
        return {cli.IntValue(QStringLiteral("person"), 0, 1, INT_MAX), {}};
    return {0, cli.Value(QStringLiteral("tab"))};
}

// The person chosen; raises EDeviationError when there is none (as the dialog's person panel).
int FindPerson(const TPersonChoice& choice, TDeviationSession& session) {
    int person = choice.Id;
    if (person == 0) {
        const TPersonnelNumbers numbers(session.Statement(), session.TabFieldName());
        QString problem;
        // Find returns a negative number on failure and fills problem with the reason, which
        // becomes the message with its first letter raised.
        person = numbers.Find(choice.PersonnelNumber, &problem);
        if (person < 0)
            throw EDeviationError(UpperFirst(problem) + u'.');
    }
    // The card is loaded for both kinds of choice; its result is not used here.
    LoadPersonCard(session.Statement(), person, session.TabFieldName());
    return person;
}

// The refusals before a person's deviation dialog opens: the page needs an employee, the person
// must be in the operator's list, the dialog needs orViewDeviations.
void RequirePeople(TDeviationSession& session, const std::set<int>& people) {
    // The checks run in this order: employee, then the list of visible people, then the right. The
    // message is the first one that fails.
    const TDeviationOperator& op = session.Operator;
    RequireEmployee(op);
    const TDeviationPeople visible = LoadDeviationPeople(session.Statement(), op);
    std::set<int> seen;
    // The visible set is the OW_ID column of the people list rows the operator may see.
    for (const int row : visible.Rows)
        seen.insert(visible.People->Columns(pcOwnerID).GetData(row).toInt());
    for (const int person : people)
        if (!seen.contains(person))
            throw EDeviationError(
                TranslateText(QStringLiteral("Сотрудника %1 нет в списке сотрудников, доступных оператору."))
                    .arg(person));
    RequireRight(op, orViewDeviations);
}

QDateTime MomentArgument(const TCliArgs& cli, const QString& option) {
    if (!cli.Has(option))
        throw EUsageError(QStringLiteral("Укажите --%1 \"ДД.ММ.ГГГГ ЧЧ:ММ\"").arg(option));
    const QDateTime moment = ParseImportMoment(cli.Value(option));
    if (!moment.isValid())
        throw EUsageError(
            QStringLiteral("Момент --%1 задаётся в виде \"ДД.ММ.ГГГГ ЧЧ:ММ\" или ДД.ММ.ГГГГ").arg(option));
    return moment;
}

std::vector<int> IdsArgument(const TCliArgs& cli) {
    if (!cli.Has(QStringLiteral("id")))
        throw EUsageError(QStringLiteral("Укажите --id OD_ID,..."));
    std::vector<int> ids;
    // "5, 7,,9" gives 5, 7 and 9; a piece that is not a number, or is 0 or negative, is refused,
    // and a value with no pieces (",") reaches the check below.
    for (const QString& piece : cli.Value(QStringLiteral("id")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (!ok || id <= 0)
            throw EUsageError(QStringLiteral("Неверный номер отклонения в --id: %1").arg(piece));
        ids.push_back(id);
    }
    if (ids.empty())
        throw EUsageError(QStringLiteral("Укажите --id OD_ID,..."));
    return ids;
}

QString MomentText(const QDateTime& moment) {
    return moment.isValid() ? moment.toString(kDateTimeFormat) : QString();
}

QString YesText(bool yes) {
    return yes ? TranslateText(QStringLiteral("Да")) : QString();
}

// The rows as a table of aligned columns under their captions.
void PrintTable(const QStringList& captions, const std::vector<QStringList>& rows) {
    // The widths start from the captions; each row is expected to have no more cells than there
    // are captions.
    std::vector<qsizetype> widths;
    for (const QString& caption : captions)
        widths.push_back(caption.size());
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], row[i].size());
    auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype i = 0; i < cells.size(); ++i)
            text += cells[i].leftJustified(widths[static_cast<std::size_t>(i)] + 2);
        PrintLine(text.trimmed());
    };
    line(captions);
    for (const QStringList& row : rows)
        line(row);
}

// What an action does once its command line is read and the session is open.
using TAction = std::function<int(TDeviationSession&)>;

TAction List(const TCliArgs& cli) {
    const TPersonChoice choice = ParsePerson(cli);
    // From is midnight at the start of its date and to is midnight after its date, so the whole
    // --to day is included.
    const QDateTime from = cli.Has(QStringLiteral("from"))
                               ? QDateTime(cli.DateValue(QStringLiteral("from")), QTime(0, 0))
                               : QDateTime();
    const QDateTime to = cli.Has(QStringLiteral("to"))
                             ? QDateTime(cli.DateValue(QStringLiteral("to")).addDays(1), QTime(0, 0))
                             : QDateTime();
    // With --from 01.11.2026 --to 01.11.2026, from is 01.11 00:00 and to is 02.11 00:00, which is
    // accepted. Only a --to date earlier than --from is refused.
    if (from.isValid() && to.isValid() && from >= to)
        throw EUsageError(QStringLiteral("Начало периода (--from) позже его конца (--to)"));
    // The lambda captures the parsed values; RunDeviation parses before opening the session, so
    // command-line errors appear without connecting.
    return [=](TDeviationSession& session) {
        const int personId = FindPerson(choice, session);
        const TPersonCard card = LoadPersonCard(session.Statement(), personId, session.TabFieldName());
        RequirePeople(session, {personId});
        TPersonDeviations deviations(session.Statement(), personId, session.Operator);
        deviations.Load();
        PrintLine(TranslateText(QStringLiteral("%1, табельный номер %2 (OW_ID %3)"))
                      .arg(card.Name, card.PersonnelNumber)
                      .arg(personId));
        std::vector<QStringList> rows;
        for (const TPersonDeviation& row : deviations.Rows()) {
            // Deviations touching the period: ending after its first moment, starting before its end.
            if ((from.isValid() && row.Finish <= from) || (to.isValid() && row.Start >= to))
                continue;
            rows.push_back({QString::number(row.Id), row.Code, MomentText(row.Start), MomentText(row.Finish),
                            YesText(row.WorkOnly), YesText(row.Locked), row.Creator, row.Editor});
        }
        PrintTable({QStringLiteral("ID"), TranslateText(QStringLiteral("Код")),
                    TranslateText(QStringLiteral("Начало")), TranslateText(QStringLiteral("Конец")),
                    TranslateText(QStringLiteral("Раб. время")), TranslateText(QStringLiteral("Блок.")),
                    TranslateText(QStringLiteral("Создал")), TranslateText(QStringLiteral("Изменил"))},
                   rows);
        // The listing only reads, but the transaction is still committed instead of being rolled
        // back by the destructor.
        session.Commit();
        return 0;
    };
}

TAction Add(const TCliArgs& cli) {
    if (!cli.Has(QStringLiteral("code")))
        throw EUsageError(QStringLiteral("Укажите --code КОД_ОТКЛОНЕНИЯ"));
    const QString code = cli.Value(QStringLiteral("code"));
    const TPersonChoice choice = ParsePerson(cli);
    TDeviationInput input;
    input.Start = MomentArgument(cli, QStringLiteral("from"));
    input.Finish = MomentArgument(cli, QStringLiteral("to"));
    input.WorkOnly = cli.Flag(QStringLiteral("work-only"));
    // The lambda is mutable because TypeId is filled in from the database inside it.
    return [=](TDeviationSession& session) mutable {
        const int personId = FindPerson(choice, session);
        RequirePeople(session, {personId});
        RequireRight(session.Operator, orEditDeviations);
        const std::vector<TDeviationType> types = LoadDeviationTypes(session.Statement());
        const int type = IndexOfDeviationCode(types, code);
        if (type < 0)
            throw EDeviationError(TranslateText(QStringLiteral("Неизвестный код отклонения %1.")).arg(code));
        input.TypeId = types[static_cast<std::size_t>(type)].Id;

        TPersonDeviations deviations(session.Statement(), personId, session.Operator);
        deviations.Load();
        // The IDs present before the add; any row that is new afterwards is reported as added.
        std::set<int> before;
        for (const TPersonDeviation& row : deviations.Rows())
            before.insert(row.Id);
        // A refused add returns 1 without committing, so the destructor rolls back.
        if (!deviations.Add(input))
            return 1;
        for (const TPersonDeviation& row : deviations.Rows())
            if (!before.contains(row.Id))
                PrintLine(TranslateText(QStringLiteral("Отклонение %1 добавлено.")).arg(row.Id));
        session.Commit();
        return 0;
    };
}

// delete, lock and unlock: the dialog's write for every person the ids belong to.
using TIdsWrite = bool (TPersonDeviations::*)(std::span<const int>);

// How many of the ids the write changed: gone, or locked the other way than before.
int ChangedCount(const std::vector<TPersonDeviation>& before, const TPersonDeviations& after,
                 const std::vector<int>& ids) {
    // An ID is counted only if it existed for this person before the write and is now gone or has
    // a different Locked value; IDs not in before are ignored.
    int changed = 0;
    for (const int id : ids) {
        const auto old =
            std::find_if(before.begin(), before.end(), [&](const auto& row) { return row.Id == id; });
        const int now = after.IndexOfId(id);
        if (old != before.end() &&
            (now < 0 || after.Rows()[static_cast<std::size_t>(now)].Locked != old->Locked))
            ++changed;
    }
    return changed;
}

TAction ChangeIds(const TCliArgs& cli, TIdsWrite write, const QString& doneText) {
    const std::vector<int> ids = IdsArgument(cli);
    return [=](TDeviationSession& session) {
        RequireEmployee(session.Operator);
        // The IDs are grouped by the person they belong to, and every person is checked before any
        // write, so one inaccessible person stops the whole command.
        const std::vector<TPersonDeviationIds> byPerson = DeviationIdsByPerson(session.Statement(), ids);
        std::set<int> people;
        for (const TPersonDeviationIds& entry : byPerson)
            people.insert(entry.PersonId);
        RequirePeople(session, people);
        int changed = 0;
        for (const TPersonDeviationIds& entry : byPerson) {
            TPersonDeviations deviations(session.Statement(), entry.PersonId, session.Operator);
            deviations.Load();
            const std::vector<TPersonDeviation> before = deviations.Rows();
            // The write is called through the member pointer. If any person's write is refused,
            // the command returns 1 and the earlier persons' writes are rolled back with the
            // session.
            if (!(deviations.*write)(entry.Ids))
                return 1;
            changed += ChangedCount(before, deviations, entry.Ids);
        }
        PrintLine(TranslateText(doneText).arg(changed));
        session.Commit();
        return 0;
    };
}

TAction LockByDate(const TCliArgs& cli) {
    // Exactly one of the two options must be given: both or neither is a usage error.
    const bool ending = cli.Has(QStringLiteral("ending-before"));
    if (ending == cli.Has(QStringLiteral("starting-before")))
        throw EUsageError(
            QStringLiteral("Укажите --ending-before ДД.ММ.ГГГГ или --starting-before ДД.ММ.ГГГГ"));
    const QDate date =
        cli.DateValue(ending ? QStringLiteral("ending-before") : QStringLiteral("starting-before"));
    return [=](TDeviationSession& session) {
        const int locked = LockDeviationsByDate(session.Statement(), session.Operator,
                                                ending ? lbEndingBefore : lbStartingBefore, date);
        // A negative count means the lock was refused; nothing is committed.
        if (locked < 0)
            return 1;
        PrintLine(TranslateText(QStringLiteral("Заблокировано отклонений: %1.")).arg(locked));
        session.Commit();
        return 0;
    };
}

TAction Import(const TCliArgs& cli) {
    if (cli.Positionals().size() != 1)
        throw EUsageError(QStringLiteral("Укажите один файл: deviation import ФАЙЛ"));
    const QString fileName = cli.Positionals().front();
    return [=](TDeviationSession& session) {
        // Refused before the file is read, as the page refuses before a file is chosen.
        RequireRight(session.Operator, orEditDeviations);
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EDeviationError(TranslateText(QStringLiteral("Не удалось открыть файл %1: %2"))
                                      .arg(fileName, file.errorString()));
        const TDeviationImportResult result =
            ImportDeviations(session.Statement(), session.Operator, file.readAll(), session.TabFieldName());
        // Any line error means nothing is committed: the lines are printed to stderr and the
        // command returns 1.
        if (!result.Errors.empty()) {
            QTextStream err(stderr);
            err << TranslateText(QStringLiteral("Файл не импортирован, ошибки в строках:")) << Qt::endl;
            for (const TImportLineError& error : result.Errors)
                err << TranslateText(QStringLiteral("строка %1: %2")).arg(error.Line).arg(error.Reason)
                    << Qt::endl;
            return 1;
        }
        PrintLine(QStringLiteral("Импортировано отклонений: %1").arg(result.Imported));
        session.Commit();
        return 0;
    };
}

} // namespace

int RunDeviation(const QStringList& args) {
    // The action is the first argument; an empty list gives an empty name, which no action
    // matches.
    const QString action = args.value(0);
    const QStringList common =
        QStringList{QStringLiteral("operator"), QStringLiteral("settings")} + CliConnectionOptions();
    const QStringList person{QStringLiteral("person"), QStringLiteral("tab")};
    // The switches and value options of each action, and how its command line is read.
    struct TActionSpec {
        QStringList Flags;
        QStringList Values;
        std::function<TAction(const TCliArgs&)> Parse;
    };
    // delete, lock and unlock share one spec and differ only in the member function and the result
    // text. The text is translated later, in ChangeIds.
    const auto ids = [](TIdsWrite write, const char* doneText) {
        return TActionSpec{{}, {QStringLiteral("id")}, [=](const TCliArgs& cli) {
                               return ChangeIds(cli, write, QString::fromUtf8(doneText));
                           }};
    };
    const std::map<QString, TActionSpec> actions = {
        {QStringLiteral("list"),
         {{}, person + QStringList{QStringLiteral("from"), QStringLiteral("to")}, List}},
        {QStringLiteral("add"),
         {{QStringLiteral("work-only")},
          person + QStringList{QStringLiteral("code"), QStringLiteral("from"), QStringLiteral("to")},
          Add}},
        {QStringLiteral("delete"), ids(&TPersonDeviations::Delete, "Удалено отклонений: %1.")},
        {QStringLiteral("lock"), ids(&TPersonDeviations::Lock, "Заблокировано отклонений: %1.")},
        {QStringLiteral("unlock"), ids(&TPersonDeviations::Unlock, "Разблокировано отклонений: %1.")},
        {QStringLiteral("lock-by-date"),
         {{}, {QStringLiteral("ending-before"), QStringLiteral("starting-before")}, LockByDate}},
        {QStringLiteral("import"), {{}, {}, Import}},
    };
    const auto entry = actions.find(action);
    if (entry == actions.end())
        throw EUsageError(QStringLiteral(
            "Укажите действие: deviation list, add, delete, lock, unlock, lock-by-date или import"));
    // The arguments after the action are read with that action's switches and its value options
    // plus the common ones.
    const TCliArgs cli(args.mid(1), entry->second.Flags, entry->second.Values + common);
    // Only import takes a positional, its file name.
    if (action != u"import" && !cli.Positionals().isEmpty())
        throw EUsageError(QStringLiteral("Лишний параметр %1").arg(cli.Positionals().front()));
    // The command line is fully parsed before the session connects, so usage errors never need a
    // database.
    const TAction run = entry->second.Parse(cli);
    TDeviationSession session(cli);
    return run(session);
}

TCliHelp DeviationHelp() {
    return {
        {{QStringLiteral("deviation list (--person OW_ID|--tab НОМЕР) [--from ДД.ММ.ГГГГ] [--to ДД.ММ.ГГГГ]"),
          QStringLiteral("показать отклонения сотрудника (с --from и --to - затрагивающие период)")},
         {QStringLiteral("deviation add (--person OW_ID|--tab НОМЕР) --code КОД --from \"ДД.ММ.ГГГГ ЧЧ:ММ\" "
                         "--to \"ДД.ММ.ГГГГ ЧЧ:ММ\" [--work-only]"),
          QStringLiteral("добавить отклонение (--work-only - действует только в рабочее время)")},
         {QStringLiteral("deviation delete|lock|unlock --id OD_ID,..."),
          QStringLiteral("удалить, заблокировать или разблокировать отклонения")},
         {QStringLiteral("deviation lock-by-date (--ending-before ДД.ММ.ГГГГ|--starting-before ДД.ММ.ГГГГ)"),
          QStringLiteral("заблокировать отклонения, заканчивающиеся (начинающиеся) до даты")},
         {QStringLiteral("deviation import ФАЙЛ"),
          QStringLiteral("импортировать отклонения из файла (UTF-8 или Windows-1251, ячейки через табуляцию "
                         "или \";\": табельный номер, код, начало, конец [, только в рабочее время 1/0]); "
                         "при ошибках в строках не записывается ничего, ошибки печатаются (код 1)")}},
        {QStringLiteral("Для всех: --operator ЛОГИН (по умолчанию ADMIN) - права и сотрудник оператора."),
         SettingsHelpText(), ConnectionHelpText(),
         QStringLiteral("Отказ (сообщение программы) - код 1, неверная командная строка - код 2.")}};
}
