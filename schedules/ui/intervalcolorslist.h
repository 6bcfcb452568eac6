#pragma once

#include <QColor>

#include <cstdint>
#include <vector>

// How the time slider draws an interval of one type: its fill, the light and dark edges of its 3D
// frame, the colour of an active interval one pixel wide, and the frame of the active interval
// when 3D drawing is off.
struct TIntervalColors {
    QColor Normal;
    QColor HighLight;
    QColor Shadow;
    QColor Line;
    QColor ActiveFrame;

    friend bool operator==(const TIntervalColors&, const TIntervalColors&) = default;
};

// The colours the schedule dialogs give inter-shift intervals (type 1): green on a lime frame.
TIntervalColors InterShiftIntervalColors();

// Colours per interval type. Type 0 is always there, in the button colours of the palette; a type
// without colours of its own is drawn in type 0's.
class TIntervalColorsList {
public:
    TIntervalColorsList();

    // The colours of intervalType, or those of the first entry when the type has none.
    const TIntervalColors& Get(int16_t intervalType) const;
    // Replaces the colours of intervalType, or adds them for a type not seen before.
    void Set(int16_t intervalType, const TIntervalColors& colors);
    bool Has(int16_t intervalType) const;

private:
    struct TEntry {
        int16_t IntervalType;
        TIntervalColors Colors;
    };
    const TEntry* Find(int16_t intervalType) const;

    std::vector<TEntry> fEntries;
};
