/*
 * Forwards the related-information requests, and the reads and writes of the current commentary
 * item, to the one DataEngine instance; the class holds no data of its own, so a value set here is
 * seen by whatever else reads that engine.
 */
#include "ui/shell/DataEngineRealInfo.h"

#include "market/engine/DataEngine.h"

#include <algorithm>
#include <limits>

void DataEngineRealInfo::requestStockRelInfo(const QString& code, int type, int idd)
{
    DataEngine::Instance()->requestStockRelInfo(code, static_cast<short>(type), idd);
}

void DataEngineRealInfo::requestStockRelInfoList(const QString& code, int type, quint16 wPos, int wNum)
{
    // Clamped before the cast to short: 40000 becomes 32767, where a bare cast would wrap to a
    // negative count, and -5 becomes 0.
    const int count = std::clamp(wNum, 0, int(std::numeric_limits<short>::max()));
    DataEngine::Instance()->requestStockRelInfoList(code, static_cast<short>(type), static_cast<short>(wPos),
                                                    static_cast<short>(count));
}

void DataEngineRealInfo::requestZDJSData(const QString& code, int wPos)
{
    DataEngine::Instance()->requestZDJSData(code, wPos);
}

QString DataEngineRealInfo::stk_scontent() const
{
    return DataEngine::Instance()->stk_scontent;
}

int DataEngineRealInfo::curRealInfoId() const
{
    return DataEngine::Instance()->curRealInfoId;
}

void DataEngineRealInfo::setCurRealInfoId(int id)
{
    DataEngine::Instance()->curRealInfoId = id;
}

int DataEngineRealInfo::realInfoCount() const
{
    return int(DataEngine::Instance()->realInfoList.size());
}

void DataEngineRealInfo::clearRealInfoList()
{
    // Empties the list only. curRealInfoId and curRealInfoPos keep their values, so a caller that
    // wants them reset must set them itself.
    DataEngine::Instance()->realInfoList.clear();
}

int DataEngineRealInfo::curRealInfoPos() const
{
    return DataEngine::Instance()->curRealInfoPos;
}

void DataEngineRealInfo::setCurRealInfoPos(int pos)
{
    DataEngine::Instance()->curRealInfoPos = pos;
}

bool DataEngineRealInfo::bCurRealInfoStatus() const
{
    return DataEngine::Instance()->bCurRealInfoStatus;
}

void DataEngineRealInfo::setBCurRealInfoStatus(bool status)
{
    DataEngine::Instance()->bCurRealInfoStatus = status;
}
