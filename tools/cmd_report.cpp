// zentrop-cli report: a report made without the program's windows and written as its "Экспорт..."
// writes it with the offered column groups, rows in the order "Сортировать" gives.
#include "chinifile.h"
#include "cliargs.h"
#include "cliconnection.h"
#include "clipeople.h"
#include "cliprogress.h"
#include "clireport.h"
#include "clisettings.h"
#include "clock.h"
#include "commands.h"
#include "exportfile.h"
#include "exportflow.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "lateness.h"
#include "reportkinds.h"
#include "reportsetup.h"
#include "translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// The exit code of a report written while some people could not be computed.
constexpr int kPersonErrors = 4;
// The progress dialog's steps: preparing the data, preparing the calculation, the calculation.
constexpr int kProgressSteps = 3;
// Value of --out that sends the report to stdout.
const QString kStdout = QStringLiteral("-");

// Exactly one of two switches, or the default.
bool Choice(const TCliArgs& cli, const QString& yes, const QString& no, bool fallback) {
    // Both switches together are a usage error; otherwise yes gives true, no gives false, and
    // neither gives fallback. With fallback true, no switch gives true and --last-enter alone
    // gives false.
    if (cli.Flag(yes) && cli.Flag(no))
        throw EUsageError(QStringLiteral("--%1 и --%2 исключают друг друга").arg(yes, no));
    return cli.Flag(yes) || (!cli.Flag(no) && fallback);
}

// A comma-separated subset of names; each name sets its flag.
template <std::size_t N>
void ParseNames(const TCliArgs& cli, const QString& option, const std::array<const char*, N>& names,
                const std::array<bool*, N>& flags) {
    // An absent option keeps the caller's defaults; a given one clears every flag first, so only
    // listed names end up set. Example: --calc fe,time sets Enter and Time and clears Exit and
    // Zentrop. Pieces are trimmed, empty ones skipped and repeats harmless; "--calc ," clears all.
    if (!cli.Has(option))
        return;
    for (bool* flag : flags)
        *flag = false;
    for (const QString& piece : cli.Value(option).split(u',', Qt::SkipEmptyParts)) {
        std::size_t i = 0;
        // Linear search through names; i == N after the loop means no match, and the untrimmed
        // piece is quoted in the error.
        while (i < N && piece.trimmed() != QLatin1String(names[i]))
            ++i;
        if (i == N)
            throw EUsageError(QStringLiteral("Неизвестное значение в --%1: %2").arg(option, piece));
        *flags[i] = true;
    }
}

// Fills the dialog's parameters and switches from the options; what cannot be checked alone, such
// as the order of the dates, is left to CheckSetup.
TReportRequest ParseRequest(const TCliArgs& cli) {
    TReportRequest request;
    TCreatingReportParams& params = request.Params;
    const QDate from = cli.DateValue(QStringLiteral("from"));
    const QDate to = cli.DateValue(QStringLiteral("to"));
    // The days as typed; the setup check orders them.
    params.StartDate = from;
    // The finishing bound is the day after --to, so the --to day itself is part of the period.
    params.FinishDate = to.addDays(1);
    // Defaults: count from the first entry and to the last exit (FirstExit false) unless the
    // switches say otherwise.
    params.FirstEnter = Choice(cli, QStringLiteral("first-enter"), QStringLiteral("last-enter"), true);
    params.FirstExit = Choice(cli, QStringLiteral("first-exit"), QStringLiteral("last-exit"), false);
    params.MustBeInOut = cli.Flag(QStringLiteral("must-be-in-out"));
    // The person cap stays on unless --no-person-limit is given.
    params.PersonLimit = !cli.Flag(QStringLiteral("no-person-limit"));
    TCalcSwitches& calc = request.Calc;
    // Names and flag pointers are matched by position, so both arrays must stay in the same order.
    ParseNames<4>(cli, QStringLiteral("calc"), {"fe", "le", "time", "wt"},
                  {&calc.Enter, &calc.Exit, &calc.Time, &calc.Zentrop});
    TColVisibling& columns = request.ColVisibling;
    ParseNames<3>(cli, QStringLiteral("columns"), {"fio", "tab", "dep"},
                  {&columns[0], &columns[1], &columns[2]});
    // Forced after parsing, so --columns tab,dep still shows the name column.
    columns[0] = true; // "ФИО" cannot be hidden
    return request;
}

int ParseFormat(const TCliArgs& cli) {
    // Exact, case-sensitive match; html when --format is absent.
    const QString format = cli.Value(QStringLiteral("format"), QStringLiteral("html"));
    if (format == u"html")
        return eftHTML;
    if (format == u"txt")
        return eftText;
    if (format == u"xlsx")
        return eftXLSX;
    throw EUsageError(QStringLiteral("Значение --format должно быть html, txt или xlsx"));
}

// --time-format and --digits: how delimited text and the workbook write durations, in place of what
// FORMAT_TEXT_EXPORT of the settings keeps. What is not given comes from the settings.
struct TCliTimeFormat {
    // Each member is set only when its option was given; ApplyTo leaves the settings' value
    // otherwise.
    std::optional<TTimeFormat> Format;
    std::optional<int> Digits;

    // Must run after the settings are loaded from the ini file, since it overrides their values.
    void ApplyTo(TTextExportSettings& settings) const {
        if (Format)
            settings.TimeFormat = *Format;
        if (Digits)
            settings.Digits = *Digits;
    }
};

TCliTimeFormat ParseTimeFormat(const TCliArgs& cli, int fileType) {
    TCliTimeFormat time;
    const QString option = QStringLiteral("time-format");
    if (cli.Has(option)) {
        // Refused for HTML before its value is even checked.
        if (fileType == eftHTML)
            throw EUsageError(QStringLiteral("--time-format задаётся только с --format txt или xlsx"));
        const QString value = cli.Value(option);
        const std::array<std::pair<const char*, TTimeFormat>, 3> names = {
            {{"hm", tfHM}, {"hours", tfHours}, {"minutes", tfMinutes}}};
        // Values must match exactly, without trimming; no match leaves Format empty and gives the
        // usage error.
        for (const auto& [name, format] : names)
            if (value == QLatin1String(name))
                time.Format = format;
        if (!time.Format)
            throw EUsageError(QStringLiteral("Значение --time-format должно быть hm, hours или minutes"));
    }
    if (cli.Has(QStringLiteral("digits"))) {
        // Also true when Format is empty, so --digits without --time-format hours is refused; the
        // value is then bounded to kMinDigits..kMaxDigits.
        if (time.Format != tfHours)
            throw EUsageError(QStringLiteral("--digits задаётся только с --time-format hours"));
        time.Digits = cli.IntValue(QStringLiteral("digits"), TTextExportSettings().Digits,
                                   TTextExportSettings::kMinDigits, TTextExportSettings::kMaxDigits);
    }
    return time;
}

// Sets the clock for the whole process, so it must run before CheckSetup and the report read
// TClock::Now; without --now the clock is left as it is.
void ParseNow(const TCliArgs& cli) {
    if (!cli.Has(QStringLiteral("now")))
        return;
    const QDateTime now =
        QDateTime::fromString(cli.Value(QStringLiteral("now")), QStringLiteral("dd.MM.yyyy hh:mm"));
    if (!now.isValid())
        throw EUsageError(QStringLiteral("Момент --now задаётся в виде \"ДД.ММ.ГГГГ ЧЧ:ММ\""));
    TClock::SetNow(now);
}

// The minutes of the late and early setups: --tolerance, 5 when not given, refused as the
// dialog's field refuses them.
void ApplyTolerance(const TCliArgs& cli, const TReportKind& kind, TReportRequest& request) {
    const QString option = QStringLiteral("tolerance");
    // Kinds without a tolerance reject the option and keep LastTime untouched.
    if (!kind.Tolerance()) {
        if (cli.Has(option))
            throw EUsageError(QStringLiteral("Параметр --tolerance есть только у отчетов late и early"));
        return;
    }
    // The default "5" goes through the same check and conversion as typed text, so both are
    // handled alike.
    const QString text = cli.Value(option, QStringLiteral("5"));
    const QString refusal = CheckLatenessMinutes(text);
    if (!refusal.isEmpty())
        throw EReportSetupError(refusal);
    request.Params.LastTime = LatenessMinutes(text);
}

void PrintLines(std::FILE* out, const QStringList& lines) {
    // Qt::endl flushes after each line.
    QTextStream stream(out);
    for (const QString& line : lines)
        stream << line << Qt::endl;
}

// Writes the report where --out says: a file, or stdout ("-") through a temporary file, since the
// export writes files only. Without --out the export's proposed name in the current folder.
void Export(const TReportKind& kind, const TReportOutput& output, const TCliArgs& cli,
            const TChINIFile& settings, int fileType, const TCliTimeFormat& time) {
    const QString out = cli.Value(QStringLiteral("out"));
    // File-type codes count from 1, hence the index fileType - 1 into ExportFileTypes.
    const QString extension = ExportFileTypes()[static_cast<std::size_t>(fileType - 1)].defext;
    const QString proposed = ProposedExportName() + extension;
    // Created even when unused; it and the file in it are deleted when Export returns, after the
    // bytes have been copied to stdout.
    QTemporaryDir folder;
    const bool toStdout = out == kStdout;
    // Example: with --format txt, --out - writes into the temporary folder, no --out writes the
    // proposed name plus its ".txt" extension in the current folder, and any other value is used
    // as given.
    const QString fileName = toStdout        ? folder.filePath(proposed)
                             : out.isEmpty() ? QDir::current().absoluteFilePath(proposed)
                                             : out;
    TExportRequest request = ReportExportRequest(output, fileName, fileType);
    // Settings from the ini come first and the command-line time format then overrides them.
    request.TextSettings.LoadFromIni(settings);
    time.ApplyTo(request.TextSettings);
    ExportReport(request);
    // For a file the success line goes to stdout; with --out - nothing but the report bytes is
    // written there.
    if (!toStdout) {
        PrintLines(stdout, {ExportSuccessText() + u' ' + QFileInfo(fileName).absoluteFilePath()});
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EExportError(file.errorString());
    const QByteArray bytes = file.readAll();
    // The bytes are written with fwrite rather than through a QTextStream, so no text codec
    // touches them.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

// Returns 0, or kPersonErrors when some people could not be computed; every refusal is thrown.
int RunReport(const QStringList& args) {
    // The report kind is the first argument; an unknown or missing kind is refused with the list
    // of names, and the remaining arguments are parsed as options.
    const QString kindName = args.value(0);
    const TReportKind* kind = FindReportKind(kindName);
    if (!kind)
        throw EUsageError(
            QStringLiteral("Укажите вид отчета: %1").arg(ReportKindNames().join(QStringLiteral(", "))));
    const TCliArgs cli(
        args.mid(1),
        {QStringLiteral("first-enter"), QStringLiteral("last-enter"), QStringLiteral("first-exit"),
         QStringLiteral("last-exit"), QStringLiteral("must-be-in-out"), QStringLiteral("no-person-limit")},
        QStringList{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("people"),
                    QStringLiteral("departments"), QStringLiteral("calc"), QStringLiteral("columns"),
                    QStringLiteral("settings"), QStringLiteral("now"), QStringLiteral("format"),
                    QStringLiteral("out"), QStringLiteral("tolerance"), QStringLiteral("time-format"),
                    QStringLiteral("digits")} +
            CliConnectionOptions());
    if (!cli.Positionals().isEmpty())
        throw EUsageError(QStringLiteral("Лишний параметр %1").arg(cli.Positionals().front()));
    // All options are parsed and checked here, before ConnectCli, so a bad command line fails
    // without touching the database.
    TReportRequest request = ParseRequest(cli);
    const TCliPeopleChoice people = ParsePeopleChoice(cli);
    const int fileType = ParseFormat(cli);
    const TCliTimeFormat time = ParseTimeFormat(cli, fileType);
    ParseNow(cli);
    const QString settingsName = CliSettingsFileName(cli.Value(QStringLiteral("settings")));
    // Without --settings the resolved file name is not checked here.
    if (cli.Has(QStringLiteral("settings")) && !QFileInfo(settingsName).isFile())
        throw EUsageError(QStringLiteral("Нет файла настроек %1").arg(settingsName));
    const TCliConnection connection = CliConnection(cli);

    // What the setup dialog refuses on OK, before anything is read.
    kind->CheckSetup(request, TClock::Now().date());
    // Tolerance is applied after CheckSetup, so a setup refusal is reported before a bad
    // --tolerance.
    ApplyTolerance(cli, *kind, request);

    // Settings are read before connecting; MakeCliReport and Export both use them.
    const TChINIFile settings(settingsName);
    TFbDatabase database;
    ConnectCli(database, connection);
    // The report bracket: a read-only transaction, rolled back at the end.
    TFbTransaction transaction(database, {QStringLiteral("read")});
    transaction.StartTransaction();
    TFbStatement statement(database, &transaction);
    QStringList errors;
    // Person errors collect in this list instead of stopping the report; the pointer stays valid
    // for the whole function.
    request.Params.Errors = &errors;
    TReportOutput output;
    {
        // The block limits the progress object to the calculation, so it is gone before errors and
        // the report are printed.
        TConsoleProgress progress(kProgressSteps);
        request.Params.UpdateBar = progress.Procs();
        output = MakeCliReport(statement, *kind, request, people, settings);
    }
    CheckNamedPeopleFound(people, output.Report->PeopleInfo().size());
    // Errors only warn on stderr under a translated heading; the report is still exported and the
    // exit code becomes 4.
    if (!errors.isEmpty())
        PrintLines(stderr,
                   QStringList{TranslateText(QStringLiteral("Во время создания отчета произошли ошибки."))} +
                       errors);
    Export(*kind, output, cli, settings, fileType, time);
    // The statement is closed before the read transaction is rolled back.
    statement.Close();
    transaction.Rollback();
    return errors.isEmpty() ? 0 : kPersonErrors;
}

TCliHelp ReportHelp() {
    // Builds the kind list as name - "caption" pairs for the help text.
    QStringList kinds;
    for (const TReportKind& kind : ReportKinds())
        kinds << QStringLiteral("%1 - \"%2\"").arg(kind.Name, QString::fromUtf8(kind.Caption));
    return {
        {{QStringLiteral(
              "report ВИД --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--people ID,...] [--departments СПИСОК] "
              "[--no-person-limit] "
              "[--first-enter|--last-enter] [--first-exit|--last-exit] [--must-be-in-out] "
              "[--calc fe,le,time,wt] [--columns fio,tab,dep] [--settings ZENTROP_INI] "
              "[--now \"ДД.ММ.ГГГГ ЧЧ:ММ\"] [--format html|txt|xlsx] "
              "[--time-format hm|hours|minutes [--digits N]] [--out ФАЙЛ|-] [--tolerance МИН] "
              "[--database ФАЙЛ|host:путь [--user ИМЯ --password ПАРОЛЬ]]"),
          QStringLiteral("построить отчет и записать его так, как его записывает \"Экспорт...\" программы: "
                         "с предложенными группами колонок, строки в порядке \"Сортировать\"")}},
        {QStringLiteral("ВИД: %1; --tolerance - допустимые минуты опоздания или раннего ухода (late, early; "
                        "по умолчанию 5).")
             .arg(kinds.join(QStringLiteral(", "))),
         QStringLiteral("Люди: --people - их OW_ID; --departments - отмеченные подразделения через запятую: "
                        "N - подразделение WS_ID=N (люди, приписанные к нему самому), +N - то же, в том "
                        "числе +0, -N - субподразделение SDV_ID=N, none - люди без подразделения; звёздочка "
                        "после номера (N*, +N*, -N*) отмечает и все вложенные субподразделения. Без --people "
                        "и --departments отмечено всё. Как и в программе, в отчете не больше 1499 человек; "
                        "--no-person-limit снимает это ограничение."),
         QStringLiteral("По умолчанию - с первого входа, до последнего выхода, все пункты расчета (fe - "
                        "первый приход, le - последний уход, time - время на территории, wt - рабочее "
                        "время) и все колонки (fio - ФИО, tab - табельный номер, dep - подразделение)."),
         SettingsHelpText() +
             QStringLiteral(" Отчет берет из них MAIN_OPTIONS и FORMAT_TEXT_EXPORT; --now - текущий момент "
                            "для расчета."),
         QStringLiteral("Формат: html - страница HTML (по умолчанию), txt - текст с разделителями, xlsx - "
                        "книга Excel, где время и даты - значения, которые можно складывать. Длительности "
                        "(отработанное время, итоги) в txt и xlsx: --time-format hm - часы:минуты, как в "
                        "отчете, hours - часы с --digits знаками после запятой (0-9; без --digits - как в "
                        "настройках, по умолчанию 4: \"8,5000\"), minutes - целые минуты; без --time-format "
                        "- как в FORMAT_TEXT_EXPORT настроек. Время прихода и ухода не меняется."),
         QStringLiteral("Файл: --out ФАЙЛ, --out - пишет в stdout, без --out - \"Отчет0.htm\" (\".txt\", "
                        "\".xlsx\") в текущей папке; прежний файл заменяется."),
         ConnectionHelpText(),
         QStringLiteral("Отказ настройки отчета (сообщение программы) - код 1, отчет записан, но часть людей "
                        "не рассчитана (ошибки в stderr) - код 4, неверная командная строка - код 2.")}};
}
