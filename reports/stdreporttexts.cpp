#include "stdreporttexts.h"

#include "reporttexts.h"
#include "translation.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace {

// A day cell is built in place: one text per cell and no temporaries, as this runs for every day
// of every person.
class TCellBuffer {
public:
    bool IsEmpty() const { return fLength == 0; }

    void Append(const char* ascii) {
        while (*ascii && fLength < kCapacity)
            fText[fLength++] = static_cast<char16_t>(*ascii++);
    }
    // As MinutesToStr writes it: "hh:mm", hours not wrapped, a minus when negative.
    void AppendMinutes(int minutes) {
        const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(minutes));
        char text[24];
        char* end = text;
        if (minutes < 0)
            *end++ = '-';
        if (magnitude < 600)
            *end++ = '0';
        end = std::to_chars(end, text + sizeof text, magnitude / 60).ptr;
        *end++ = ':';
        *end++ = char('0' + magnitude % 60 / 10);
        *end++ = char('0' + magnitude % 10);
        *end = 0;
        Append(text);
    }
    // The first entry or the last exit: "--:--" when there is none.
    void AppendMoment(int minute) {
        if (minute < 0)
            Append("--:--");
        else
            AppendMinutes(minute);
    }

    QString ToString() const { return QString(reinterpret_cast<const QChar*>(fText), fLength); }

private:
    static constexpr qsizetype kCapacity = 96;
    char16_t fText[kCapacity];
    qsizetype fLength = 0;
};

// A text made of pieces for the legend, with the buffer's interface.
class TTextPieces {
public:
    bool IsEmpty() const { return fText.isEmpty(); }
    void Append(const char* ascii) { fText += QLatin1String(ascii); }
    void Append(QStringView text) { fText += text; }
    QString ToString() const { return fText; }

private:
    QString fText;
};

// The rule of a cell, for the values of a day and for the names in the legend alike: each part
// is appended by its callable when its switch is on, with the separators between them.
template <typename Out, typename Enter, typename Exit, typename Time, typename Work>
void ComposeCell(Out& out, const TCalcSwitches& calc, Enter enter, Exit exit, Time time, Work work) {
    if (calc.Enter)
        enter(out);
    if (calc.Exit) {
        out.Append(" - ");
        exit(out);
    } else if (!out.IsEmpty()) {
        out.Append(" - ");
    }
    if (calc.Time) {
        if (!out.IsEmpty())
            out.Append("  ");
        time(out);
    }
    if (calc.Zentrop) {
        out.Append(out.IsEmpty() ? "(" : " (");
        work(out);
        out.Append(")");
    }
}

QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

QString StdDayCellText(const TDayTimeInfo& day, const TCalcSwitches& calc) {
    TCellBuffer cell;
    ComposeCell(
        cell, calc, [&day](TCellBuffer& out) { out.AppendMoment(day.FirstEnter); },
        [&day](TCellBuffer& out) { out.AppendMoment(day.LastExit); },
        [&day](TCellBuffer& out) { out.AppendMinutes(day.FullTime); },
        [&day](TCellBuffer& out) { out.AppendMinutes(day.RealTime); });
    return cell.ToString();
}

TStdTotals StdReportTotals(std::span<const TDayTimeInfo> days, const TCalcSwitches& calc) {
    qint64 presence = 0, worked = 0;
    int presenceDays = 0, workedDays = 0;
    for (const TDayTimeInfo& day : days) {
        presence += day.FullTime;
        worked += day.RealTime;
        if (day.FullTime != 0)
            ++presenceDays;
        if (day.ShedTime != 0 && day.RealTime != 0)
            ++workedDays;
    }
    // Whole minutes: the seconds of a sum are always 00, an average may have its own.
    const qint64 presenceSeconds = presence * 60, workedSeconds = worked * 60;
    const qint64 presenceAverage = presenceDays ? presenceSeconds / presenceDays : 0;
    const qint64 workedAverage = workedDays ? workedSeconds / workedDays : 0;

    const auto compose = [&calc](qint64 presenceValue, qint64 workedValue) {
        QString text;
        if (calc.Time)
            text = DurationText(presenceValue);
        if (calc.Zentrop)
            text += u'(' + DurationText(workedValue) + u')';
        return text;
    };
    const bool empty = calc.Time ? presence == 0 : !calc.Zentrop || worked == 0;
    if (empty)
        return {};
    return {compose(presenceSeconds, workedSeconds), compose(presenceAverage, workedAverage)};
}

QString StdLegendText(const TCalcSwitches& calc) {
    TTextPieces sample;
    const auto name = [](const char* text) {
        return [text](TTextPieces& out) { out.Append(Translated(text)); };
    };
    ComposeCell(sample, calc, name("Время первого прихода"), name("Время последнего ухода"),
                name("Время присутствия на территории"), name("Рабочее время"));
    QString text = LegendHeading() + QStringLiteral("\r\n") + sample.ToString();
    if (calc.Enter || calc.Exit)
        text += QStringLiteral("\r\n") + Translated("--:-- - отсутствие входа или выхода");
    return text;
}
