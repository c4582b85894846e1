#pragma once
// A watch on the market requests as the engine hands them to the connection,
// for tests that count what one action asks for: every request packet built
// by the engine's packet helpers (all but the market login and the
// appointment requests, which carry personal data) is shown to the probe,
// type and body, before the connection queues, groups or drops it.
//
// Main thread only.

#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

#include <functional>

namespace market {

using RequestProbe = std::function<void(quint16 type, QByteArrayView body)>;

// Sets the probe; an empty one stops the watch.
void setRequestProbe(RequestProbe probe);

} // namespace market
