#pragma once
// The seeds a random fault schedule plays: QNV_FAULT_SEEDS, a count from 1
// ("500": seeds 1 to 500) or a range ("1201-1400"); without it the seeds
// CI plays, 1 to 200.

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace qnvtest {

inline constexpr quint32 kCiFaultSeeds = 200;

inline QList<quint32> faultSeeds()
{
    const QByteArray text = qgetenv("QNV_FAULT_SEEDS").trimmed();
    quint32 first = 1;
    quint32 last = kCiFaultSeeds;
    if (!text.isEmpty()) {
        const qsizetype dash = text.indexOf('-');
        if (dash > 0) {
            first = text.left(dash).toUInt();
            last = text.mid(dash + 1).toUInt();
        } else {
            last = text.toUInt();
        }
    }
    QList<quint32> out;
    for (quint32 seed = first; seed != 0 && seed <= last; ++seed)
        out.append(seed);
    return out;
}

} // namespace qnvtest
