#pragma once
// What the trading menus use of the trading function catalogue: the risk
// information query (12282) and the risk questionnaire (12184), the types
// the engine keeps from their last arguments, and the first record of the
// risk information reply (12283).
//
// One narrow seam, so that the menus send exactly one thing per function.
// The requests go out only inside a trading session (never with an empty
// session head); a refused request answers false.
//
// Main thread only.

#include "trade/core/TradeRowsRisk.h"

#include <QtCore/QByteArrayView>

#include <optional>

namespace wtcatalogue {

// 12282: 1671 = kind; TYPE12282 = type read as an integer, kept before
// sending. The function-number field ends with its own separator.
bool request12282(QByteArrayView kind, QByteArrayView type);
// 12184: 1352 = a1, 1353 = a2, 1350 = "1" when the login's 1350 is "1"
// (else "0"), 1671 = a4; a3 is not sent. TYPE12184 = a5 and TestType = a4,
// read as integers. The session head is followed by an empty field.
bool request12184(QByteArrayView a1, QByteArrayView a2, QByteArrayView a3, QByteArrayView a4, QByteArrayView a5);

[[nodiscard]] int TYPE12282();
[[nodiscard]] int TYPE12184();
[[nodiscard]] int TestType();
// The first record of the last 12283 reply; none without one.
[[nodiscard]] std::optional<SDXInfoList> firstSDXInfo12282();

// Tests: forgets the kept types.
void reset();

} // namespace wtcatalogue
