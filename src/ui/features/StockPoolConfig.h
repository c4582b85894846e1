#pragma once
// Readers of the stock-pool configuration the engine keeps (answer 2949,
// DataEngine::dicStockPoolList) and the title of a paged pool view.
//
// The configuration's parallel arrays ("spoolName", "spoolId", "spoolDesc")
// come from the server and may differ in length: they are read up to the
// shortest of the three, and every index is bounded.
#include <QtCore/QString>

namespace StockPoolConfig {

// Sub-pools the configuration describes: the length of its shortest array.
[[nodiscard]] int poolCount();
// The name of the sub-pool at an index; empty outside the pools.
[[nodiscard]] QString poolName(int index);
// The pool id at an index; 0 outside the pools.
[[nodiscard]] int poolId(int index);
// The short description of the pool with that id; empty when none.
[[nodiscard]] QString getDescByPoolId(int poolId);
// The display type ("dspType") at an index: 1 shows the member list, other
// values the panel; 0 when missing.
[[nodiscard]] int dspType(int index);
// The index of the pool with that id, -1 when none.
[[nodiscard]] int indexOfPoolId(int poolId);

// The title of a pool view: the name of the engine's chosen sub-pool
// (subStockPoolIndex) alone when the pool fits one page of `rows`, else
// "name page / pages"; empty when the configuration has no such name.
[[nodiscard]] QString title(int pos, int rows, int total);

} // namespace StockPoolConfig
