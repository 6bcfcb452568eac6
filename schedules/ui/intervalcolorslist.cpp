/*
 * Keeps colour sets per interval type in a vector searched linearly. The constructor seeds type 0
 * from the default palette, so Get always has a fallback. Entries are never removed, so the first
 * entry always exists.
 */
#include "intervalcolorslist.h"

#include <QPalette>

TIntervalColors InterShiftIntervalColors() {
    // The order is fill, highlight, shadow, line, then active frame.
    return {QColor(0, 128, 0), QColor(0, 255, 0), QColor(0, 64, 0), QColor(0, 255, 0), Qt::white};
}

TIntervalColorsList::TIntervalColorsList() {
    const QPalette palette;
    fEntries.push_back({0,
                        {palette.color(QPalette::Button), palette.color(QPalette::Light),
                         palette.color(QPalette::Dark), palette.color(QPalette::Button), Qt::white}});
}

const TIntervalColorsList::TEntry* TIntervalColorsList::Find(int16_t intervalType) const {
    for (const TEntry& entry : fEntries)
        if (entry.IntervalType == intervalType)
            return &entry;
    return nullptr;
}

const TIntervalColors& TIntervalColorsList::Get(int16_t intervalType) const {
    const TEntry* entry = Find(intervalType);
    // A type with no colours of its own returns type 0's entry, because type 0 is always first.
    return entry ? entry->Colors : fEntries.front().Colors;
}

void TIntervalColorsList::Set(int16_t intervalType, const TIntervalColors& colors) {
    // An existing type is overwritten in place, so Set(0, …) changes the fallback for every
    // unknown type.
    if (auto* entry = const_cast<TEntry*>(Find(intervalType)))
        entry->Colors = colors;
    else
        fEntries.push_back({intervalType, colors});
}

bool TIntervalColorsList::Has(int16_t intervalType) const {
    return Find(intervalType) != nullptr;
}
