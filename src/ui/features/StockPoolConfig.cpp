/*
 * Turns the engine's stock-pool arrays into bounded lookups and builds the page title from them.
 * The lookups read the engine's dictionary anew through spoolArray and keep no copy, so a new
 * configuration takes effect at the next call. poolCount limits the index for the others.
 */
#include "ui/features/StockPoolConfig.h"

#include "market/engine/DataEngine.h"

#include <QtCore/QVariantList>

#include <algorithm>

namespace {

QVariantList spoolArray(const QString& key)
{
    // A missing key or another type gives an empty list, which brings poolCount to 0 for the three
    // main arrays.
    const QVariant value = DataEngine::Instance()->dicStockPoolList.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

} // namespace

namespace StockPoolConfig {

int poolCount()
{
    return int(std::min({spoolArray(DataEngine::kSpoolName).size(), spoolArray(DataEngine::kSpoolId).size(),
                         spoolArray(DataEngine::kSpoolDesc).size()}));
}

QString poolName(int index)
{
    if (index < 0 || index >= poolCount())
        return QString();
    return spoolArray(DataEngine::kSpoolName).at(index).toString();
}

int poolId(int index)
{
    if (index < 0 || index >= poolCount())
        return 0;
    return spoolArray(DataEngine::kSpoolId).at(index).toInt();
}

int indexOfPoolId(int id)
{
    // If an id occurs twice, the first index wins.
    const QVariantList ids = spoolArray(DataEngine::kSpoolId);
    const int n = poolCount();
    for (int i = 0; i < n; ++i) {
        if (ids.at(i).toInt() == id)
            return i;
    }
    return -1;
}

QString getDescByPoolId(int id)
{
    const int index = indexOfPoolId(id);
    return index < 0 ? QString() : spoolArray(DataEngine::kSpoolDesc).at(index).toString();
}

int dspType(int index)
{
    // This array does not count towards poolCount, so its own length is checked too.
    const QVariantList types = spoolArray(DataEngine::kDspType);
    if (index < 0 || index >= poolCount() || index >= types.size())
        return 0;
    return types.at(index).toInt();
}

QString title(int pos, int rows, int total)
{
    const QString name = poolName(DataEngine::Instance()->subStockPoolIndex);
    if (name.isEmpty() || rows <= 0)
        return QString();
    // Rounds up: 25 members at 10 rows give 3 pages, and pos 10 is page 2.
    const int pages = total <= rows ? 1 : (total + rows - 1) / rows;
    if (pages < 2)
        return name;
    const int current = std::max(1, pos / rows + 1);
    return QStringLiteral("%1 %2 / %3").arg(name).arg(current).arg(std::max(1, pages));
}

} // namespace StockPoolConfig
