#pragma once
// The text of a price change (a latest price against its reference): the
// magnitude as Util::FormatPrice gives it, "-" in front of a fall. The sign
// takes no place of the width, so a fall keeps the digits a rise of the same
// size shows ("-0.0005", not "-0.000", at width 6); a change too wide for
// the width loses fraction digits alike either way. 0 gives "--".
//
// Stateless; any thread.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace pricechange {

[[nodiscard]] QString format(qint64 change, int len, int dig);

} // namespace pricechange
