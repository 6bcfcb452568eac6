// The time slider of a month's schedule: 31 days with 100 intervals (work shifts and inter-shift
// intervals), one of them active, painted whole the way the screen paints it (wanted under 5 ms
// a paint). A plain timing program, run by hand:
//
//   bench_slider [--runs N] [--save FILE.png]
//
// --save also writes what was painted, and a one-day slider beside it as FILE-day.png, to look at.
#include "benchmain.h"
#include "timeslider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDays = 31;
constexpr int kIntervals = 100;
constexpr int kHeight = 70;

struct TOptions {
    int Runs = 200;
    QString Save;
};

TOptions ParseOptions(const QStringList& arguments) {
    const TCliArgs cli = BenchArgs(arguments, {}, {QStringLiteral("runs"), QStringLiteral("save")});
    TOptions options;
    options.Runs = cli.IntValue(QStringLiteral("runs"), options.Runs, 1, 100000);
    options.Save = cli.Value(QStringLiteral("save"));
    return options;
}

// Two shifts a day, 08:00–12:00 and 13:00–17:00, and an inter-shift night on most days, until
// there are count intervals.
void FillMonth(TMultiIntervalList& list, int count) {
    for (int day = 0; list.Count() < count; ++day) {
        const int base = (day % kDays) * 1440;
        list.Add(base + 480, base + 720, 0, 0);
        if (list.Count() < count)
            list.Add(base + 780, base + 1020, 0, 0);
        if (list.Count() < count && day % 3 != 2)
            list.Add(base + 1200, base + 1440 + 300, 1, 0);
    }
}

void Prepare(TMultiTimeSlider& slider) {
    slider.SetIntervalColors(1, InterShiftIntervalColors());
    slider.resize(slider.width(), kHeight);
    slider.show();
}

// The measurements the options ask for.
int Measure(const TOptions& options) {
    TMultiTimeSlider slider(nullptr, kDays * 1440);
    Prepare(slider);
    FillMonth(slider.Intervals(), kIntervals);
    slider.SetIndex(kIntervals / 2, true);

    QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    times.reserve(options.Runs);
    for (int run = 0; run < options.Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        slider.render(&image);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "31-day slider, " << slider.Intervals().Count() << " intervals, " << slider.width()
                        << " × " << slider.height() << " px, " << options.Runs << " paints: median "
                        << times[times.size() / 2] << " ms, worst " << times.back() << " ms (wanted < 5 ms)"
                        << Qt::endl;

    if (!options.Save.isEmpty()) {
        slider.grab().save(options.Save);
        TTimeSlider day;
        Prepare(day);
        day.Intervals().Add(0, 60, 1, 0);
        day.Intervals().Add(480, 720, 0, 0);
        day.Intervals().Add(780, 1020, 0, 0);
        day.Intervals().Add(1380, 1440, 1, 0);
        day.SetIndex(1, true);
        QString dayFile = options.Save;
        dayFile.insert(dayFile.lastIndexOf(u'.'), QStringLiteral("-day"));
        day.grab().save(dayFile);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBench("bench_slider [--runs N] [--save FILE.png]",
                    [&] { return Measure(ParseOptions(QApplication::arguments())); });
}
