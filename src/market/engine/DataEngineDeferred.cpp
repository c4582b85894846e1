// Deferred requests, request groups, the start-up chain restart and the usage log.
#include "market/engine/DataEngine.h"

#include "market/net/IMarketApplication.h"

void DataEngine::addRequestPackage(int type)
{
    if (!attachRequestList.contains(type))
        attachRequestList.append(type);
}

void DataEngine::removeAllAttachPackage()
{
    attachRequestList.clear();
}

void DataEngine::attachRequest()
{
    // Taken first: a request below may defer another type, which then waits
    // for the next group instead of being lost with this list.
    const QList<int> types = std::exchange(attachRequestList, {});
    for (int type : types)
        requestPackageByID(type);
}

void DataEngine::requestPackageByID(int type)
{
    switch (type) {
    case 2207:
        requestIndex();
        break;
    case 2936:
        nLoginStatus = 2;
        requestKeptUserLogin(vaild_userid, QString::fromUtf8(reg_mobilephone));
        break;
    case 2600:
        requestStockRelInfo(QStringLiteral("SH000001"), 0, 0);
        break;
    case 2952:
        refreshStockPoolAlert();
        break;
    default:
        // Types without a deferred request are dropped.
        break;
    }
}

void DataEngine::beginGroupPack()
{
    NetDataComm::Instance()->beginGroupPack();
}

void DataEngine::endGroupPack()
{
    NetDataComm::Instance()->endGroupPack();
}

void DataEngine::requsetAgainAction()
{
    if (IMarketApplication* app = marketApplication())
        app->requestInitInfoAgain(app->progFlag());
}

void DataEngine::addOperationItem(short funcId, int time, const QString& stkCode)
{
    const int index = isExistFuncId(funcId);
    if (index >= 0 && index < accountCommList.size()) {
        subType103Item& item = accountCommList[index];
        item.stkCode = stkCode;
        item.time = time;
        ++item.usetimes;
        return;
    }
    accountCommList.append(subType103Item{time, funcId, 1, stkCode});
}

int DataEngine::isExistFuncId(short funcId) const
{
    for (qsizetype i = 0; i < accountCommList.size(); ++i) {
        if (accountCommList.at(i).funcId == funcId)
            return int(i);
    }
    return -1;
}
