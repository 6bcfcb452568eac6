#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The orderings of the catalogue. Both are selection sorts: for each position in turn, the first
// entry holding the best key among the remaining ones is exchanged into it. The exchanges may
// change the relative order of entries with equal keys, and the lists keep that order. Lists are
// short (the columns of one table), so the quadratic scan costs nothing.

// list[from..] by ascending key.
template <typename T, typename Key>
void SelectionSortAscending(std::vector<T>& list, std::size_t from, Key key) {
    const std::size_t count = list.size();
    for (std::size_t position = from; position < count; ++position) {
        std::size_t best = position;
        for (std::size_t i = position + 1; i < count; ++i)
            if (key(list[i]) < key(list[best]))
                best = i;
        if (best != position)
            std::swap(list[best], list[position]);
    }
}

// list[from..] in tab order: the entries with a negative key first, from -1 downwards (the
// largest negative key is the best), then the others ascending.
template <typename T, typename Key> void SortByTabIndex(std::vector<T>& list, std::size_t from, Key key) {
    const std::size_t count = list.size();
    std::size_t position = from;
    for (; position < count; ++position) {
        std::size_t best = count;
        for (std::size_t i = position; i < count; ++i) {
            const int k = key(list[i]);
            if (k < 0 && (best == count || k > key(list[best])))
                best = i;
        }
        if (best == count)
            break;
        if (best != position)
            std::swap(list[best], list[position]);
    }
    SelectionSortAscending(list, position, key);
}
