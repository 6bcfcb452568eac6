/*
 * Builds throwaway databases for the calculation tests. Each TCalcDatabase copies a schema
 * template, made once per process for its feature flags, then adds four zones and eight readers.
 * Its helpers then write work sites, departments, groups, schedules, people, passes and deviations
 * as literal SQL through one writing statement on one long-running write transaction. StartReport
 * commits those writes with CommitRetaining and restarts the read transaction, so the report
 * statement sees them. TOpenPassQuery then opens the pass query for chosen people on that running
 * read transaction.
 */
#include "calcfixture.h"

#include "reportpeople.h"
#include "tempdatabase.h"

#include <QFile>

#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

// Google Test calls this to print a pass in failure messages: a registered entry at minute 540
// prints In(540), and an exit put in at a window bound at 600 prints OutX(600).
void PrintTo(const TPassEvent& pass, std::ostream* os) {
    *os << (pass.Enter ? "In" : "Out") << (pass.IsRealEvent ? "" : "X") << '(' << pass.Time << ')';
}

namespace {

// Each schema variant is built once per test process; every database of the tests is a copy. The
// templates and their folders go when the process exits.
const QString& SchemaTemplate(const TSchemaFeatures& features) {
    // The key is the three schema flags, so at most eight templates exist. The static map is
    // destroyed at process exit, which removes the template files and their folders.
    static std::map<std::tuple<bool, bool, bool>, std::unique_ptr<TTempDatabase>> templates;
    std::unique_ptr<TTempDatabase>& made =
        templates[{features.Subdivisions, features.WorkGroupFlags, features.IntSys}];
    // Only the first request for a flag combination creates a schema; later requests return the
    // same path for copying.
    if (!made) {
        auto file = std::make_unique<TTempDatabase>();
        file->CreateSchema(features);
        made = std::move(file);
    }
    return made->Path();
}

// Quoted literal in dd.MM.yyyy hh:mm:ss form; for example At(0, 9) gives '01.03.2027 09:00:00'.
QString DateTimeText(const QDateTime& moment) {
    return u'\'' + moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + u'\'';
}

// Doubles every single quote before wrapping, so O'Neil becomes 'O''Neil' and names with
// apostrophes still make valid SQL.
QString Quoted(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// An empty optional becomes the bare NULL keyword, and 7 becomes 7, for direct use inside VALUES
// lists.
QString IntOrNull(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("NULL");
}

} // namespace

// fDir and fDatabase are members, so they already exist when the body runs. The copy goes into
// this object's own folder, so tests never write to the shared template.
TCalcDatabase::TCalcDatabase(const TSchemaFeatures& features) : fFeatures(features) {
    const QString path = fDir.filePath(QStringLiteral("calc.fdb"));
    if (!QFile::copy(SchemaTemplate(features), path))
        throw std::runtime_error("the schema template cannot be copied");
    // Gives the owner read and write on the copy before connecting, whatever permissions were
    // carried over from the template.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    fDatabase.Connect(path, TTempDatabase::kUser, TTempDatabase::kPassword);
    // This write transaction stays open for the object's life; Execute and Insert run on it until
    // StartReport commits with CommitRetaining.
    fWrite.StartTransaction();

    for (const auto& [number, name] : {std::pair{znOffice, "Офис"}, std::pair{znCanteen, "Столовая"},
                                       std::pair{znLab, "Лаборатория"}, std::pair{znParking, "Стоянка"}})
        Execute(
            QStringLiteral("insert into ZONES (ZN_NUMBER,ZN_NAME) values (%1,'%2')").arg(number).arg(name));
    // Each reader registers a move from one zone to another; the lambda returns the new RD_ID for
    // storing in fReaders.
    const auto reader = [this](const char* name, int from, int to) {
        return Insert(
            QStringLiteral("insert into READERS (RD_NAME,RD_FROMZONE,RD_TOZONE) values ('%1',%2,%3) "
                           "returning RD_ID")
                .arg(QString::fromUtf8(name))
                .arg(from)
                .arg(to));
    };
    fReaders.In = reader("Вход", znOutside, znOffice);
    fReaders.Out = reader("Выход", znOffice, znOutside);
    fReaders.ToCanteen = reader("В столовую", znOffice, znCanteen);
    fReaders.FromCanteen = reader("Из столовой", znCanteen, znOffice);
    fReaders.ToLab = reader("В лабораторию", znOffice, znLab);
    fReaders.LabOut = reader("Выход из лаборатории", znLab, znOutside);
    fReaders.ToParking = reader("На стоянку", znOutside, znParking);
    fReaders.Turnstile = reader("Турникет", znOffice, znOffice);
}

TCalcDatabase::~TCalcDatabase() = default;

void TCalcDatabase::Execute(const QString& sql) {
    fWriter.SetSQL(sql);
    fWriter.ExecQuery();
}

// Precondition: sql ends in a RETURNING clause of one integer, because the result is read from
// field 0 of the statement's row.
int TCalcDatabase::Insert(const QString& sql) {
    fWriter.SetSQL(sql);
    fWriter.ExecQuery();
    return fWriter.Field(0).AsInteger();
}

int TCalcDatabase::WorkSite(const QString& name) {
    return Insert(
        QStringLiteral("insert into WORKSITE (WS_NAME) values (%1) returning WS_ID").arg(Quoted(name)));
}

int TCalcDatabase::Department(const QString& name, std::optional<int> workSite) {
    return Insert(
        QStringLiteral("insert into SUBDIVISIONS (SDV_NAME,SDV_PARENT,SDV_WS_ID) values (%1,NULL,%2) "
                       "returning SDV_ID")
            .arg(Quoted(name), IntOrNull(workSite)));
}

// WG_FLAGS is written only when the schema has that column; otherwise flags is ignored. The start
// date lies before the March test month.
int TCalcDatabase::Group(const QString& name, int flags) {
    const QString sql =
        fFeatures.WorkGroupFlags
            ? QStringLiteral("insert into WORKGROUPS (WG_NAME,WG_START,WG_FLAGS) values (%1,'01.01.2027',%2) "
                             "returning WG_ID")
                  .arg(Quoted(name))
                  .arg(flags)
            : QStringLiteral("insert into WORKGROUPS (WG_NAME,WG_START) values (%1,'01.01.2027') "
                             "returning WG_ID")
                  .arg(Quoted(name));
    return Insert(sql);
}

void TCalcDatabase::NotWorkZone(int group, int zone) {
    Execute(QStringLiteral("insert into W$WORKZONES (WZ_WG_ID,WZ_ZN_NUMBER) values (%1,%2)")
                .arg(group)
                .arg(zone));
}

void TCalcDatabase::Row(int group, const QDateTime& start, int minutes, int type) {
    Execute(QStringLiteral("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values (%1,%2,%3,%4)")
                .arg(group)
                .arg(DateTimeText(start))
                .arg(minutes)
                .arg(type));
}

// With first 0 and days 2, type-1 night rows of 120 minutes start at 23:00 on days -1, 0 and 1,
// covering the morning after the last day. Work rows go on days 0 and 1 only. A start of 540
// passes through At's minute argument and lands at 09:00.
void TCalcDatabase::DailySchedule(int group, int first, int days,
                                  std::initializer_list<std::pair<int, int>> work) {
    for (int day = first - 1; day < first + days; ++day)
        Row(group, At(day, 23), 120, 1);
    for (int day = first; day < first + days; ++day)
        for (const auto& [start, length] : work)
            Row(group, At(day, 0, start), length, 0);
}

// The multi-argument arg fills %1 to %9, so the department column lands after OW_REVDATE. The
// trailing arg then fills %10 with its value. Both are empty without subdivisions. An archived
// person gets OW_ARCHIVE 1 and that OW_REVDATE; everyone else gets 0 and NULL.
int TCalcDatabase::Person(const TPersonSetup& person) {
    const QString department = fFeatures.Subdivisions ? QStringLiteral(",OW_SDV_ID") : QString();
    const QString departmentValue = fFeatures.Subdivisions ? u',' + IntOrNull(person.Department) : QString();
    return Insert(QStringLiteral(
                      "insert into OWNER (OW_LASTNAME,OW_FIRSTNAME,OW_MIDDLENAME,OW_IDENT2,OW_WG_ID,"
                      "OW_WS_ID,OW_ARCHIVE,OW_REVDATE%1) values (%2,%3,%4,%5,%6,%7,%8,%9%10) returning OW_ID")
                      .arg(department, Quoted(person.LastName), Quoted(person.FirstName),
                           Quoted(person.MiddleName), Quoted(person.TabNum), IntOrNull(person.Group),
                           IntOrNull(person.WorkSite),
                           person.Archived ? QStringLiteral("1") : QStringLiteral("0"),
                           person.Archived ? DateTimeText(*person.Archived) : QStringLiteral("NULL"))
                      .arg(departmentValue));
}

// EV_ADDCODE is always 0. An empty system writes NULL, and the reader ID goes into EV_OBJID.
void TCalcDatabase::Pass(int person, const QDateTime& when, int reader, std::optional<int> system, int code) {
    Execute(
        QStringLiteral("insert into EVENTS (EV_DATE,EV_CODE,EV_ADDCODE,EV_OBJID,EV_OW_ID,EV_SYSTEM) values "
                       "(%1,%2,0,%3,%4,%5)")
            .arg(DateTimeText(when))
            .arg(code)
            .arg(reader)
            .arg(person)
            .arg(IntOrNull(system)));
}

// workOnly is stored as 0 or 1. The returned OD_ID lets a test refer to the deviation later.
int TCalcDatabase::Deviation(int person, int type, const QDateTime& start, const QDateTime& finish,
                             bool workOnly) {
    return Insert(
        QStringLiteral("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_WORKONLY) "
                       "values (%1,%2,%3,%4,%5) returning OD_ID")
            .arg(person)
            .arg(type)
            .arg(DateTimeText(start), DateTimeText(finish))
            .arg(workOnly ? 1 : 0));
}

// CommitRetaining commits the writes but keeps fWrite usable for more inserts. The statement is
// closed before its read transaction ends. A read transaction that is still running is rolled back
// first, so the new start sees everything committed so far.
TFbStatement& TCalcDatabase::StartReport() {
    fWrite.CommitRetaining();
    fReport.Close();
    if (fRead.InTransaction())
        fRead.Rollback();
    fRead.StartTransaction();
    return fReport;
}

// Uses Report() rather than StartReport, so the caller must already have started the report
// transaction. The people are assigned either literally into the query text or through the report
// statement, and the query is opened for the March period.
TOpenPassQuery::TOpenPassQuery(TCalcDatabase& db, std::span<const int> people, bool literal, bool intSysPresent)
    : fStatement(db.Database(), db.Report().Transaction()), fQuery(fStatement) {
    TReportPeople selection;
    if (literal)
        selection.AssignList(people);
    else
        selection.Assign(db.Report(), people);
    fQuery.Open(selection, people, kMarchPeriod, intSysPresent);
}
