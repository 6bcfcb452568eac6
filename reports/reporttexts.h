#pragma once

#include <QString>
#include <QtGlobal>

// Texts that every report view shows the same way.

// The status bar after the report is made: "Выбрано человек: " + the row count.
QString SelectedPeopleStatusText(int rowCount);
// The status bar on a row: FIO + " (табельный номер: " + number + ", подразделение: " + department
// + ")".
QString PersonStatusText(const QString& fio, const QString& tabNum, const QString& workSite);

// The caption of the legend box, and the line its text starts with ("Содержимое ячейки:").
QString LegendCaption();
QString LegendHeading();

// A duration of a report total: hours without leading zeros, then minutes and seconds with two
// digits each ("176:30:00", "8:00:20", "0:05:00"). Negative durations get a leading minus.
QString DurationText(qint64 seconds);
