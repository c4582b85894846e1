/*
 * Orders and hashes table positions, so they can be sorted or serve as hash keys; a default one is
 * invalid.
 */
#pragma once
// A row of a table: section and row, both from 0.

#include <QtCore/QHashFunctions>

struct IndexPath {
    int section = -1;
    int row = -1;

    [[nodiscard]] bool isValid() const { return section >= 0 && row >= 0; }
    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
    friend constexpr bool operator<(const IndexPath& a, const IndexPath& b)
    {
        // The row counts only within one section: (1, 9) precedes (2, 0).
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};

inline size_t qHash(const IndexPath& path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.row);
}
