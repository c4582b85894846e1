/*
 * Maps a series number to the engine's list and to its request, keeping no state; nextFrom joins
 * the two so that callers continue where the held values end.
 */
#include "ui/detail/Level2Series.h"

#include "market/engine/DataEngine.h"

namespace Level2Series {

int held(const DataEngine& engine, int series)
{
    if (series == 0 && engine.l2MinDDXList)
        return int(engine.l2MinDDXList->size());
    if (series == 1 && engine.l2MinDifferList)
        return int(engine.l2MinDifferList->size());
    if (series == 2 && engine.level2minbuysellvollist)
        return int(engine.level2minbuysellvollist->size());
    return -1;
}

void request(DataEngine& engine, const QString& code, int series, int from)
{
    if (series == 0)
        engine.requestLevel2MinDDX(code, from);
    else if (series == 1)
        engine.requestLevel2MinDiffer(code, from);
    else if (series == 2)
        engine.requestLevel2BuySellVol(code, from);
}

int nextFrom(const DataEngine& engine, int series, bool force)
{
    const int values = held(engine, series);
    // Both -1 and 0 become 0, a full request; 120 held values give 120.
    return !force && values > 0 ? values : 0;
}

} // namespace Level2Series
