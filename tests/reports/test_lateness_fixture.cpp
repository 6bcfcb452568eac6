/*
 * Builds the lateness reports over a test database and reads their results back. The constructor
 * fixes "now" at 12:00 on 1 April 2027, so a report over March always lies in the past. A test
 * adds people with AddPerson, using a group from DayGroup, LunchGroup or NightGroup, then calls
 * Run, which fills a report request from the setup and period and picks the builder by kind.
 * CellText, HasRow and ExportedText read the finished output, and ExpectedText loads the file to
 * compare against. ExpectFirstDayCells chains all of these for a list of cases.
 */
#include "test_lateness_fixture.h"

#include "absentees.h"
#include "earlydepartures.h"
#include "latearrivals.h"
#include "win1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Subdivisions feeds both the top-level flag and the departments flag. Run passes these options so
// the report sees the same schema as the database it reads.
TCalcOptions CalcOptionsOf(const TSchemaFeatures& features) {
    TCalcOptions options;
    options.HasSubdivisions = options.Departments.HasSubdivisions = features.Subdivisions;
    options.HasWorkGroupFlags = features.WorkGroupFlags;
    options.IntSysPresent = features.IntSys;
    return options;
}

// Static cast: the lcID column must be an integer column. The scan is linear and returns the first
// matching row, or -1 when the person has no row.
int RowOf(const TReportOutput& output, int personID) {
    const auto& ids = static_cast<const TIntegerColumn&>(output.Table().Columns(lcID));
    for (int row = 0; row < output.Table().RowCount(); ++row)
        if (ids.GetInteger(row) == personID)
            return row;
    return -1;
}

} // namespace

TLatenessDatabase::TLatenessDatabase() : fClock(QDateTime(QDate(2027, 4, 1), QTime(12, 0))) {}

// The group argument overwrites any Group already set in personSetup, because it is assigned
// before Person is called. Passes are added in list order, and each pass picks its reader through
// a member pointer into Readers().
int TLatenessDatabase::AddPerson(std::optional<int> group, std::initializer_list<TPassAt> passes,
                                 TPersonSetup personSetup) {
    personSetup.Group = group;
    const int person = Person(personSetup);
    for (const TPassAt& pass : passes)
        Pass(person, pass.When, Readers().*pass.Reader);
    return person;
}

// Each pair reads as a start and a length in minutes: {540, 540} starts at 09:00 and ends at
// 18:00.
int TLatenessDatabase::DayGroup(int flags) {
    const int group = Group(QStringLiteral("09-18"), flags);
    DailySchedule(group, 0, 3, {{9 * 60, 9 * 60}});
    return group;
}

int TLatenessDatabase::LunchGroup() {
    const int group = Group(QStringLiteral("Обед"));
    // {540, 240} gives 09:00–13:00 and {840, 240} gives 14:00–18:00, leaving the hour between them
    // unscheduled.
    DailySchedule(group, 0, 3, {{9 * 60, 240}, {14 * 60, 240}});
    return group;
}

// The first loop adds 06:00 + 960 min = 22:00 rows with flag 1, and the second adds 22:00 + 480
// min = 06:00 rows with flag 0. For days = 2, flag-1 rows fall on days -1, 0, 1 and 2 and shifts
// on days 0 and 1, so every shift has a flag-1 row on each side.
int TLatenessDatabase::NightGroup(int days) {
    const int group = Group(QStringLiteral("Ночь"));
    for (int day = -1; day <= days; ++day)
        Row(group, At(day, 6), 16 * 60, 1);
    for (int day = 0; day < days; ++day)
        Row(group, At(day, 22), 8 * 60, 0);
    return group;
}

TReportOutput TLatenessDatabase::Run(TLatenessKind kind, const std::vector<int>& people,
                                     const TLatenessSetup& setup, const TReportPeriod& period) {
    QStringList errors;
    TReportRequest request;
    request.Params.StartDate = period.StartDate;
    request.Params.FinishDate = period.FinishDate;
    request.Params.LastTime = setup.LastTime;
    request.Params.MustBeInOut = setup.MustBeInOut;
    request.Params.FieldName = setup.Departments;
    // The builders append per-person messages to this local list. A non-empty list adds a
    // non-fatal failure, and the output is still returned so the test can go on checking.
    request.Params.Errors = &errors;
    for (const int person : people)
        request.Params.IDs.Add(person);

    TFbStatement& statement = StartReport();
    const TCalcOptions options = CalcOptionsOf(Features());
    TReportOutput output;
    // The absentee builder takes no judging mode. A kind outside the three cases leaves a
    // default-constructed output.
    switch (kind) {
    case lkLateArrivals:
        output = BuildLateArrivalsReport(statement, request, setup.Judging, options);
        break;
    case lkEarlyDepartures:
        output = BuildEarlyDeparturesReport(statement, request, setup.Judging, options);
        break;
    case lkAbsentees:
        output = BuildAbsenteesReport(statement, request, options);
        break;
    }
    if (!errors.isEmpty())
        ADD_FAILURE() << errors.join(u'\n').toStdString();
    return output;
}

// dynamic_cast on a reference throws std::bad_cast when the report is of another type.
const TLatenessReport& LatenessReportOf(const TReportOutput& output) {
    return dynamic_cast<const TLatenessReport&>(*output.Report);
}

QString CellText(const TReportOutput& output, int personID, int day) {
    const int row = RowOf(output, personID);
    // Day 0 is the period's first day; its column sits at lcFirstDay.
    return row < 0 ? QString() : output.Table().Columns(lcFirstDay + day).GetString(row);
}

bool HasRow(const TReportOutput& output, int personID) {
    return RowOf(output, personID) >= 0;
}

// The temporary folder and the file go away when dir leaves scope, after the bytes are read. If
// the export wrote nothing, a marker string makes the comparison fail visibly. The file is decoded
// from Windows-1251.
QString ExportedText(const TReportOutput& output) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("report.txt"));
    ExportReport(ReportExportRequest(output, fileName, eftText));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(not written)");
    const QByteArray bytes = file.readAll();
    return Win1251::Decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString ExpectedText(const char* fileName) {
    QFile file(QStringLiteral(LATENESS_TEST_DATA "/") + QString::fromUtf8(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing %1)").arg(file.fileName());
    QString text = QString::fromUtf8(file.readAll());
    // Line ends are first folded to LF and then all turned into CR LF, so a data file saved with
    // either ending gives the same text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// setup is a copy, so overwriting Judging does not touch the caller's value. People are added
// once, and both runs see the same IDs; the traces name the mode and the case when a check fails.
void ExpectFirstDayCells(TLatenessDatabase& db, TLatenessKind kind, int group,
                         std::span<const TJudgingCase> cases, TLatenessSetup setup) {
    std::vector<int> people;
    for (const TJudgingCase& c : cases)
        people.push_back(db.AddPerson(group, c.Passes));
    for (const TLatingType judging : {ltWholeDay, ltEveryInterval}) {
        SCOPED_TRACE(judging == ltWholeDay ? "whole day" : "per interval");
        setup.Judging = judging;
        const TReportOutput output = db.Run(kind, people, setup);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].Name);
            EXPECT_EQ(CellText(output, people[i], 0),
                      QString::fromUtf8(judging == ltWholeDay ? cases[i].WholeDay : cases[i].PerInterval));
        }
    }
}
