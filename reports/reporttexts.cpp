/*
 * Builds the status, legend and duration texts shared by the report views. Only the fixed wording
 * goes through TranslateText, never the names, numbers or departments inserted into it.
 */
#include "reporttexts.h"

#include "translation.h"

QString SelectedPeopleStatusText(int rowCount) {
    return TranslateText(QStringLiteral("Выбрано человек: ")) + QString::number(rowCount);
}

QString PersonStatusText(const QString& fio, const QString& tabNum, const QString& workSite) {
    return fio + TranslateText(QStringLiteral(" (табельный номер: ")) + tabNum +
           TranslateText(QStringLiteral(", подразделение: ")) + workSite + u')';
}

QString LegendCaption() {
    return TranslateText(QStringLiteral("Легенда"));
}

QString LegendHeading() {
    return TranslateText(QStringLiteral("Содержимое ячейки:"));
}

// Hours are not wrapped at 24: 635400 seconds give "176:30:00", and -3725 gives a magnitude of
// 3725 and so "-1:02:05".
QString DurationText(qint64 seconds) {
    const qint64 magnitude = seconds < 0 ? -seconds : seconds;
    const auto twoDigits = [](qint64 value) { return QString::number(value).rightJustified(2, u'0'); };
    return (seconds < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 3600) + u':' +
           twoDigits(magnitude / 60 % 60) + u':' + twoDigits(magnitude % 60);
}
