/*
 * Builds a calculation database with one person in one group, four passes on one day and a started
 * report. It then fills a TPeopleInfo whose work group is loaded for the March period. The
 * database, groups list and empty work group are held through unique_ptr, so the header needs only
 * forward declarations.
 */
#include "passesfixture.h"

#include "calcfixture.h"
#include "workgroup.h"
#include "workgroupload.h"

namespace {

constexpr int kDay = 2;

} // namespace

const TReportPeriod& TPassesDatabase::Period() {
    return kMarchPeriod;
}

QDate TPassesDatabase::Day() {
    return kMarch.addDays(kDay);
}

TPassesDatabase::TPassesDatabase()
    : fDb(std::make_unique<TCalcDatabase>()), fGroups(std::make_unique<TCachedWorkGroupsList>()),
      fEmpty(std::make_unique<TWorkGroup>(kMarchPeriod.MaxMinutes())) {
    const int group = fDb->Group(QStringLiteral("Офис"));
    // Each pair is a start minute and a length: 540 for 240 gives 09:00–13:00, and 840 for 240
    // gives 14:00–18:00.
    fDb->DailySchedule(group, 0, 31, {{9 * 60, 240}, {14 * 60, 240}});
    fDb->NotWorkZone(group, znCanteen);
    const int id = fDb->Person({.Group = group});
    const TReaders& r = fDb->Readers();
    fDb->Pass(id, At(kDay, 8), r.In);
    fDb->Pass(id, At(kDay, 12, 10), r.ToCanteen);
    fDb->Pass(id, At(kDay, 12, 50), r.FromCanteen);
    fDb->Pass(id, At(kDay, 17, 5), r.Out);
    fDb->StartReport();

    fPerson.ID = id;
    fPerson.FIO = QStringLiteral("Иванов И.И.");
    fPerson.TabNum = QStringLiteral("100");
    fPerson.WorkSite = QStringLiteral("Бухгалтерия");
    fPerson.WorkSubSite = QStringLiteral("Расчетный отдел");
    // The reference may point into *fGroups or *fEmpty, members destroyed only after fPerson.
    fPerson.WorkGroup = &GetPersonWorkGroup(*fGroups, *fEmpty, group, fDb->Report(), kMarchPeriod, true);
}

// Defined here, where the types behind the unique_ptr members are complete.
TPassesDatabase::~TPassesDatabase() = default;

TFbStatement& TPassesDatabase::Report() {
    return fDb->Report();
}
