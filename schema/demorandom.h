#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace DemoData {

// Random numbers that depend on the seed alone: mt19937's output is fixed by the standard, and
// the reductions below are ours (the standard distributions differ between libraries).
class TRandom {
public:
    explicit TRandom(unsigned seed) : fEngine(seed) {}
    // 0 <= result < n.
    int Below(int n) {
        if (n <= 1)
            return 0;
        return static_cast<int>(
            (static_cast<std::uint64_t>(fEngine() & 0xFFFFFFFFu) * static_cast<unsigned>(n)) >> 32);
    }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool PerMille(int chance) { return Below(1000) < chance; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::mt19937 fEngine;
};

} // namespace DemoData
