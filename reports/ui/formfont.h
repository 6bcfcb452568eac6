#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

class QPaintDevice;

// A font of a printed form, measured on the device it prints on. A form repeats the same few texts
// ("1", "08:00", "X") thousands of times, so each distinct text is measured once.
class TFormFont {
public:
    TFormFont(const QFont& font, const QPaintDevice* device);

    const QFont& Font() const { return fFont; }
    const QFontMetricsF& Metrics() const { return fMetrics; }
    // The advance of text on one line, in device units.
    double Width(const QString& text);

private:
    QFont fFont;
    QFontMetricsF fMetrics;
    QHash<QString, double> fWidths;
};
