#pragma once
// Level2Series: the Level-2 series under a minute chart (0 DDX, 1 the
// large-order difference, 2 the buy and sell volumes), as the Level-2 page
// and the landscape minute chart ask for them.
//
// Main thread only.

#include <QtCore/QString>

class DataEngine;

namespace Level2Series {

// The values of the series the engine holds; -1 when it keeps none (or for
// another number).
[[nodiscard]] int held(const DataEngine& engine, int series);
// Asks for the series from value `from` on (0: all); nothing for another
// number.
void request(DataEngine& engine, const QString& code, int series, int from);
// The next request's start: what is held, unless forced or nothing is.
[[nodiscard]] int nextFrom(const DataEngine& engine, int series, bool force);

} // namespace Level2Series
