/*
 * Builds a work group's schedule for a period from its pattern, in three calls that must come in
 * order. Prepare checks and confirms, reads the period's rows and keeps their parts outside the
 * period. It also computes the suggested first pattern day and the day table. Generate copies that
 * table and fills fResult; Write merges fResult with the outside parts and stores them. Generate
 * throws until Prepare has built the table, and Write throws until a Generate has finished.
 */
#include "schedulecreation.h"

#include "confirms.h"
#include "fbstatement.h"
#include "generation.h"
#include "messagebox.h"
#include "translation.h"

// The period's rows go into a glued list, which refuses rows that overlap.
TScheduleCreation::TScheduleCreation(TWorkGroupSchedule& schedule, const TSchedulePeriod& period)
    : TSchedulePeriodRows(schedule, period,
                          std::make_unique<TGluedIntervalList>(period.Minutes(), TWorkGroupSchedule::kMul)),
      fResult(std::make_unique<TGluedIntervalList>(period.Minutes(), TWorkGroupSchedule::kMul)) {}

TScheduleCreation::~TScheduleCreation() = default;

TScheduleChangeResult TScheduleCreation::Prepare() {
    if (!fSchedule.HasPattern()) {
        AppMessageBox(fSchedule.InformationText(), mbIconWarning | mbOK);
        return scRefused;
    }
    const QDate& first = fPeriod.First();
    // A period that begins on the schedule's start day itself is accepted; only an earlier one is
    // refused.
    if (first < fSchedule.Start()) {
        AppMessageBox(
            TranslateText(QStringLiteral("Невозможно создать расписание на период более ранний, чем "
                                         "начало действия расписания.\r\n(начало действия расписания ")) +
                ShortDateText(fSchedule.Start()) + QStringLiteral(")."),
            mbIconWarning | mbOK);
        return scRefused;
    }
    // With no last generated day nothing has been created yet, so the re-creation question is not
    // asked.
    if (fSchedule.Last() && first < *fSchedule.Last()) {
        const QString text =
            TranslateText(QStringLiteral("Вы собираетесь создать расписание на период с ")) +
            ShortDateText(first) + TranslateText(QStringLiteral(" по ")) + ShortDateText(fPeriod.Last()) +
            QStringLiteral(".\r\n") + TranslateText(QStringLiteral("На период с ")) + ShortDateText(first) +
            TranslateText(QStringLiteral(" по ")) + ShortDateText(*fSchedule.Last()) +
            TranslateText(
                QStringLiteral(" расписание уже создавалось.\r\n\r\nПродолжить создание расписания?"));
        if (Confirms().ConfirmAppMessageBox(CONFIRM_SHEDULERECREATE, mrYes, text, mbYesNo | mbIconQuestion) !=
            mrYes)
            return scDeclined;
    }

    LoadRows(rrCreateClear);
    if (fRows->Count() > 0) {
        const QString text = TranslateText(QStringLiteral(
            "Период, за который вы хотите создать расписание, уже содержит интервалы рабочего времени. "
            "При создании расписания эти интервалы будут удалены.\r\n\r\n"
            "Продолжить создание расписания?"));
        if (Confirms().ConfirmAppMessageBox(CONFIRM_SHEDULERECREATECLEAR, mrYes, text,
                                            mbYesNo | mbIconQuestion) != mrYes)
            return scDeclined;
    }
    // The new schedule replaces the period only: what the rows held outside it stays.
    fOutside.clear();
    // Each part beyond an edge is cut at that edge. A row −30 … 60 keeps −30 … 0, and a row over
    // both edges gives two parts.
    for (const TScheduleInterval& loaded : ScheduleIntervalsOf(*fRows)) {
        if (loaded.Start < 0)
            fOutside.push_back({loaded.Start, std::min(loaded.Finish, 0), loaded.Type});
        if (loaded.Finish > fPeriod.Minutes())
            fOutside.push_back({std::max(loaded.Start, fPeriod.Minutes()), loaded.Finish, loaded.Type});
    }

    TFbStatement& statement = fSchedule.Statement();
    const int patternId = *fSchedule.PatternId();
    fSuggestedFirstDay = SuggestedFirstPatternDay(statement, patternId, fSchedule.Periodic(),
                                                  fSchedule.PatternLength(), fSchedule.Start(), first);
    fDayTable = std::make_unique<TDayTable>(fPeriod);
    FillDayTable(*fDayTable, statement, patternId, fSchedule.Periodic(), fPeriod);
    return scDone;
}

void TScheduleCreation::Generate(int firstDay) {
    if (!fDayTable)
        throw EZentropError(QStringLiteral("Создание расписания не подготовлено"));
    // Reset before generating, so an exception from GenerateSchedule leaves Write refusing instead
    // of writing a partial result.
    fGenerated = false;
    fResult->Clear();
    // Generation turns reached "V" days into "W": a new try starts from the table as it was read.
    TDayTable days(fPeriod);
    for (int d = 0; d < days.Count(); ++d)
        days[d] = (*fDayTable)[d];
    fPatternDay =
        GenerateSchedule(fSchedule.PatternIntervals(), fSchedule.PatternLength(), days, firstDay, *fResult);
    fGenerated = true;
}

TScheduleChangeResult TScheduleCreation::Write() {
    if (!fGenerated)
        throw EZentropError(QStringLiteral("Расписание не создано"));
    // A fresh list each time, so fResult stays as generated and Write can run again. It holds the
    // generated intervals plus the saved outside parts on the same period axis.
    TGluedIntervalList rows(fPeriod.Minutes(), TWorkGroupSchedule::kMul);
    rows.Assign(*fResult);
    for (const TScheduleInterval& part : fOutside)
        rows.Add(TMinuteInterval{part.Start, part.Finish}, part.Type, 0);
    const std::vector<TScheduleInterval> intervals = ScheduleIntervalsOf(rows);
    TFbStatement& statement = fSchedule.Statement();
    // The bookkeeping of the last generation goes in the same transaction as the rows.
    return fSchedule.WriteChange([&] {
        statement.SetSQL(
            QStringLiteral("update WORKGROUPS set WG_LAST=:LAST,WG_PATTERNDAY=:PATTERNDAY where WG_ID=:ID"));
        statement.ParamByName(QStringLiteral("LAST")).SetDate(fPeriod.Last());
        statement.ParamByName(QStringLiteral("PATTERNDAY")).SetInteger(fPatternDay);
        statement.ParamByName(QStringLiteral("ID")).SetInteger(fSchedule.GroupId());
        statement.ExecQuery();
        WritePeriodRows(statement, fSchedule.GroupId(), fPeriod, intervals, fIds);
    });
}

TScheduleChangeResult CreateSchedule(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                     std::optional<int> firstDay) {
    TScheduleCreation creation(schedule, period);
    const TScheduleChangeResult prepared = creation.Prepare();
    // A refusal or a declined question is returned unchanged, without generating.
    if (prepared != scDone)
        return prepared;
    // firstDay and SuggestedFirstDay are both 0-based, so no adjustment is needed.
    creation.Generate(firstDay.value_or(creation.SuggestedFirstDay()));
    return creation.Write();
}
