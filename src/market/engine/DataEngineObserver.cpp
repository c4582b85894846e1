/*
 * Passes engine events on to registered observers. The list itself lives in m_list: attaching,
 * detaching, reordering and lookup are forwarded to it, and a fire operation wraps one response
 * call in a lambda that broadcast() hands to the list. Most events carry no data or just a few
 * integers, so an observer has to look elsewhere for the content; the HTTP and 3006 events bring
 * their payload along. Two security events can be aimed at a single observer, and the filter for
 * that sits in their lambdas. An observer leaves its lists in its own destructor, which ties the
 * registration to the object's lifetime.
 */
#include "market/engine/DataEngineObserver.h"

// --- the observer's side --------------------------------------------------------

DataEngineOberverInterface::~DataEngineOberverInterface()
{
    // Runs in the base destructor, when the derived part is already gone. Until this point the
    // observer stays listed, so a derived class that must not be called during its own teardown
    // has to detach before that teardown begins.
    m_listedOn.leaveAll(this);
}

// --- the list -------------------------------------------------------------------

DataEngineObserver::~DataEngineObserver() = default;

// The observer must be a complete object by now, because it is asked isViewBase() during the call
// and the answer goes into the list together with the pointer.
void DataEngineObserver::attachObserver(DataEngineOberverInterface* observer, bool isfirst)
{
    Q_UNUSED(isfirst);
    // Null is ignored here, before the pointer is used: the isViewBase() call below would
    // otherwise go through it.
    if (!observer)
        return;
    m_list.attach(observer, observer->isViewBase());
}

// Unlike attachObserver, this uses the pointer without calling anything on it; null is not
// filtered here but handed to the list as it is.
void DataEngineObserver::deatchObserver(DataEngineOberverInterface* observer)
{
    m_list.detach(observer);
}

// Changes the observer's place in the list without a detach and a new attach, so isViewBase() is
// not asked again here.
void DataEngineObserver::movelost(DataEngineOberverInterface* observer)
{
    m_list.moveToEnd(observer);
}

bool DataEngineObserver::contains(const DataEngineOberverInterface* observer) const
{
    return m_list.contains(observer);
}

// Returned by value: the caller may reorder or clear the vector without touching the list. The
// pointers in it still refer to the live observers and are not owned by the caller, so they should
// not be kept beyond an observer's lifetime.
std::vector<DataEngineOberverInterface*> DataEngineObserver::observers() const
{
    return m_list.observers();
}

// Shared path of the fire operations. The template can be defined in this source file because its
// uses below are in the same file; a use from another source file would not find the definition to
// instantiate.
template <typename Call>
void DataEngineObserver::broadcast(Call&& call)
{
    // The callable is passed on as an lvalue, not forwarded, since it has to stay usable for one
    // call after another. Many lambdas below capture parameters by reference, so the calls must be
    // finished before this returns; a list that queued them would read dead parameters.
    m_list.broadcast(call);
}

// --- the fire operations ----------------------------------------------------------

void DataEngineObserver::fireServerList(int kind)
{
    // The reference capture reads the parameter of this very call: fireServerList(2) ends in
    // responseServerList(2) on the observers reached. The number is neither checked nor translated
    // on the way.
    broadcast([&](DataEngineOberverInterface* o) { o->responseServerList(kind); });
}

// Nothing travels with this event, as with the other operations without parameters. Whatever an
// observer reads while responding must therefore be in place before the event is fired.
void DataEngineObserver::fireKeyQuery()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseKeyQuery(); });
}

void DataEngineObserver::firePlaneList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responsePlaneList(); });
}

void DataEngineObserver::firePlaneStockList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responsePlaneStockList(); });
}

void DataEngineObserver::fireOpenFundStockList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundStockList(); });
}

void DataEngineObserver::fireOpenFundMemList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundMemList(); });
}

void DataEngineObserver::fireRealTime()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseRealTime(); });
}

void DataEngineObserver::fireMinute(int value)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseMinute(value); });
}

void DataEngineObserver::fireKline()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseKline(); });
}

void DataEngineObserver::fireBuySell()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseBuySell(); });
}

void DataEngineObserver::fireUpDown()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseUpDown(); });
}

void DataEngineObserver::fireIndex()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseIndex(); });
}

void DataEngineObserver::fireOpenFundInfo()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundInfo(); });
}

void DataEngineObserver::fireOpenFundTrend()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundTrend(); });
}

void DataEngineObserver::fireOpenFundHolderStock()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundHolderStock(); });
}

void DataEngineObserver::fireOpenFundShares()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundShares(); });
}

void DataEngineObserver::fireOpenFundStruct()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundStruct(); });
}

void DataEngineObserver::fireOpenFundDetail()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseOpenFundDetail(); });
}

void DataEngineObserver::fireRMBRate()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseRMBRate(); });
}

void DataEngineObserver::fireStockRelInfo(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseStockRelInfo(kind); });
}

void DataEngineObserver::fireStockRelInfoList(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseStockRelInfoList(kind); });
}

void DataEngineObserver::fireNewsList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseNewsList(); });
}

void DataEngineObserver::fireNewsClassEx()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseNewsClassEx(); });
}

void DataEngineObserver::fireNewsCentent()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseNewsCentent(); });
}

void DataEngineObserver::firePopMsg()
{
    broadcast([](DataEngineOberverInterface* o) { o->responsePopMsg(); });
}

void DataEngineObserver::fireImageAd()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseImageAd(); });
}

// The result is not judged here: whichever value comes in, the same response is called, so the
// observer has to tell success from failure by the number.
void DataEngineObserver::fireUserReg(int regresult)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseUserReg(regresult); });
}

void DataEngineObserver::fireValidReg(int vaild_uservaild)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseValidReg(vaild_uservaild); });
}

void DataEngineObserver::firePcUserLogiin()
{
    broadcast([](DataEngineOberverInterface* o) { o->responsePcUserLogiin(); });
}

void DataEngineObserver::fireMobilePhone()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseMobilePhone(); });
}

void DataEngineObserver::fireDelegateQueue()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseDelegateQueue(); });
}

void DataEngineObserver::fireLevel2DDX()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2DDX(); });
}

void DataEngineObserver::fireLevel2DDY()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2DDY(); });
}

void DataEngineObserver::fireLevel2DDZ()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2DDZ(); });
}

void DataEngineObserver::fireLevel2Scatter()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2Scatter(); });
}

void DataEngineObserver::fireLevel2MinDDX()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2MinDDX(); });
}

void DataEngineObserver::fireLevel2MinDiffer()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2MinDiffer(); });
}

void DataEngineObserver::fireLevel2BuySellVol()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2BuySellVol(); });
}

void DataEngineObserver::fireNewMobileLogin()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseNewMobileLogin(); });
}

void DataEngineObserver::fireStockScatter()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseStockScatter(); });
}

void DataEngineObserver::fireCapitalLine()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseCapitalLine(); });
}

void DataEngineObserver::fireIndexGX()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseIndexGX(); });
}

void DataEngineObserver::fireCapitalInfo()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseCapitalInfo(); });
}

void DataEngineObserver::fireLevel2BuySellInfo()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLevel2BuySellInfo(); });
}

// As with the registration result, one response serves every outcome, and the observer must look
// at the value before it treats the operation as done.
void DataEngineObserver::fireSelfSelOperation(int result)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseSelfSelOperation(result); });
}

// The timer goes by non-const reference, so the observers work on the caller's own object. A
// change made by one of them is seen by those called later and by the caller afterwards.
void DataEngineObserver::fireUpdate(Timer& timer)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseUpdate(timer); });
}

void DataEngineObserver::fireSendBegin()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSendBegin(); });
}

void DataEngineObserver::fireEndBegin()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseEndBegin(); });
}

void DataEngineObserver::fireSwitchMin()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSwitchMin(); });
}

void DataEngineObserver::fireIndexBigInfo()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseIndexBigInfo(); });
}

void DataEngineObserver::fireNoData()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseNoData(); });
}

void DataEngineObserver::fireHomePage()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseHomePage(); });
}

void DataEngineObserver::fireUserLevel()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseUserLevel(); });
}

void DataEngineObserver::fireMobileSelfSel(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseMobileSelfSel(kind); });
}

void DataEngineObserver::fireNameSelfSel(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseNameSelfSel(kind); });
}

void DataEngineObserver::fireComPws()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseComPws(); });
}

void DataEngineObserver::fireCrmSelfStock()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseCrmSelfStock(); });
}

void DataEngineObserver::fireScrollText()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseScrollText(); });
}

void DataEngineObserver::fireACCOUNTERR()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseACCOUNTERR(); });
}

void DataEngineObserver::fireBSPoint()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseBSPoint(); });
}

void DataEngineObserver::fireDelegateInfo1003()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseDelegateInfo1003(); });
}

void DataEngineObserver::fireProductCategroy()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseProductCategroy(); });
}

void DataEngineObserver::fireProductList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseProductList(); });
}

// Has no target and no request type, so the lambda filters nobody out. The overload further down
// can single out one observer.
void DataEngineObserver::fireSecurityStatic()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSecurityStatic(); });
}

void DataEngineObserver::fireSecurityDynamic()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSecurityDynamic(); });
}

void DataEngineObserver::fireSecurityMin()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSecurityMin(); });
}

void DataEngineObserver::fireSecurityMinVal()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSecurityMinVal(); });
}

void DataEngineObserver::fireSecurityQuery()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSecurityQuery(); });
}

void DataEngineObserver::fireScrollWML()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseScrollWML(); });
}

void DataEngineObserver::firePrompt()
{
    broadcast([](DataEngineOberverInterface* o) { o->responsePrompt(); });
}

void DataEngineObserver::fireLoginId()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseLoginId(); });
}

void DataEngineObserver::fireSPoolConfig()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSPoolConfig(); });
}

void DataEngineObserver::fireSPoolStockList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSPoolStockList(); });
}

void DataEngineObserver::fireSPoolList()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSPoolList(); });
}

void DataEngineObserver::fireSPoolNewer()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSPoolNewer(); });
}

void DataEngineObserver::fireSPoolMessageNote()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSPoolMessageNote(); });
}

void DataEngineObserver::fireUITextInfo(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseUITextInfo(kind); });
}

// A kind belongs to its event: fireList(1) and fireSelfStock(1) reach different response methods,
// so the numbers of one cannot stand in for those of the other.
void DataEngineObserver::fireList(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseList(kind); });
}

void DataEngineObserver::fireSelfStock(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseSelfStock(kind); });
}

void DataEngineObserver::fireInfoMineTime()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseInfoMineTime(); });
}

void DataEngineObserver::fireStockEXRight()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseStockEXRight(); });
}

void DataEngineObserver::fireAttentionTrendStock()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseAttentionTrendStock(); });
}

void DataEngineObserver::fireAttentionTrendPlate()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseAttentionTrendPlate(); });
}

void DataEngineObserver::fireServerTime()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseServerTime(); });
}

void DataEngineObserver::fireImportantIndex()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseImportantIndex(); });
}

void DataEngineObserver::fireZDJS()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseZDJS(); });
}

void DataEngineObserver::fireComService()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseComService(); });
}

// A null target means no filter; otherwise only the observer at that address responds. With A, B
// and C listed and target B, the lambda runs for the three but only B is called; with null, all
// three are called and receive the null target.
void DataEngineObserver::fireSecurityStatic(DataEngineOberverInterface* target, int reqType)
{
    // The target is only compared and passed on, never dereferenced here. If it is no longer
    // listed, no comparison matches and the event ends without a response.
    broadcast([&](DataEngineOberverInterface* o) {
        if (!target || o == target)
            o->responseSecurityStatic(target, reqType);
    });
}

// Same filter as the targeted static event, kept separate because the response differs. The
// request type takes no part in the selection; it is only handed on.
void DataEngineObserver::fireSecurityDynamic(DataEngineOberverInterface* target, int reqType)
{
    broadcast([&](DataEngineOberverInterface* o) {
        if (!target || o == target)
            o->responseSecurityDynamic(target, reqType);
    });
}

void DataEngineObserver::fireOptionList(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseOptionList(kind); });
}

// Failure has an event of its own, so an observer waiting for an option list must handle both this
// response and the one for success, or it will miss one outcome.
void DataEngineObserver::fireOptionListFailed(int kind)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseOptionListFailed(kind); });
}

// The subtype comes first and the parent type second. Both are int, so swapped arguments would
// still compile: (3, 7) means subtype 3 under parent type 7.
void DataEngineObserver::fireUniversalCommonInterface(int subType, int parentType)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseUniversalCommonInterface(subType, parentType); });
}

// The object does not select a receiver, unlike the target of the security events: it is passed
// along for the observer to compare itself. Payload and URL go by reference without a copy, so an
// observer that needs them after its response has to copy them.
void DataEngineObserver::fireReqHttpData(const QObject* object, const QVariant& jsonData, int reqType, int reqDataType, const QString& url)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseHttpData(object, jsonData, reqType, reqDataType, url); });
}

// The request data type stands last here, after URL and error, whereas the success event has it
// right behind the request type. Both are int, so take care when a call of one is adapted to the
// other.
void DataEngineObserver::fireReqHttpDataErr(const QObject* object, int reqType, const QString& url, const JSONRequestError& error, int reqDataType)
{
    broadcast([&](DataEngineOberverInterface* o) { o->responseHttpDataErr(object, reqType, url, error, reqDataType); });
}

// No requesting object comes with this event; the request type is all an observer gets, besides
// the data itself, to recognise an answer it asked for.
void DataEngineObserver::fireComm3006Data(const QVariant& jsonData, int reqType)
{
    broadcast([&](DataEngineOberverInterface* o) { o->response3006CommData(jsonData, reqType); });
}

// The response has a different name stem, responseSalesDepartmentInfo, so a search for the event's
// name does not lead to its handlers.
void DataEngineObserver::fireSalesDepartment1004()
{
    broadcast([](DataEngineOberverInterface* o) { o->responseSalesDepartmentInfo(); });
}

void DataEngineObserver::fireSalesDepartmentTimeout(int cityNo, int viewType)
{
    // Captures the two integers by value, so the lambda holds its own copies, in contrast to the
    // reference captures above. City number and view type reach the observer in the order given.
    broadcast([=](DataEngineOberverInterface* o) { o->responseSalesDepartmentTimeout(cityNo, viewType); });
}
