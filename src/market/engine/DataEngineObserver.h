#pragma once
// The market observer protocol and the engine's observer list.
//
// DataEngineOberverInterface: every callback the market engine broadcasts,
// each with an empty default, so an observer overrides only what it uses.
// Callbacks carry almost no data: an observer reads the engine's fields
// inside the callback, and must not keep them beyond the next callback of the
// same kind. Arguments that were always nil are left out; "kind" is the
// answer's tag kind (0-7).
//
// DataEngineObserver: the ordered list the engine owns (DataEngine::observer).
// Market views (isViewBase()) stand before every other observer, the most
// recently attached view first; the others follow in attach order unless
// moved by movelost. Each fire operation calls its callback on every listed
// observer, first to last.
//
// Ownership and safety: the list holds non-owning pointers. An observer that
// is destroyed while listed removes itself first (the interface's destructor
// does it), so it is never called afterwards; it is equally safe to destroy
// the list before its observers. During a broadcast observers may attach,
// detach, move or destroy themselves and others: an observer detached or
// destroyed before its turn is not called, one attached during the broadcast
// waits for the next one, and nobody is called twice by one broadcast.
// Broadcasts may nest (a callback may cause another broadcast).
//
// Threads: main thread only; the list has no lock.

#include "market/net/JSONParserOperation.h"
#include "util/ObserverList.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <vector>

class QObject;
class Timer;

class DataEngineOberverInterface {
public:
    DataEngineOberverInterface() = default;
    // A copy is a new observer: it is on no list until attached.
    DataEngineOberverInterface(const DataEngineOberverInterface&) {}
    DataEngineOberverInterface& operator=(const DataEngineOberverInterface&) { return *this; }
    // Removes the observer from every list it is on.
    virtual ~DataEngineOberverInterface();

    // Market views answer true; the list puts them before the other observers.
    virtual bool isViewBase() const { return false; }

    // In the protocol's declared order.
    virtual void responseServerList(int kind) { Q_UNUSED(kind); }      // 1000
    virtual void responseKeyQuery() {}
    virtual void responsePlaneList() {}                                // 2955, sector lists
    virtual void responsePlaneStockList() {}
    virtual void responseOpenFundStockList() {}                        // 2300
    virtual void responseOpenFundMemList() {}                          // 2301
    virtual void responseRealTime() {}
    virtual void responseMinute(int value) { Q_UNUSED(value); }
    virtual void responseKline() {}                                    // 2944
    virtual void responseBuySell() {}                                  // 2204
    virtual void responseUpDown() {}                                   // 2206
    virtual void responseIndex() {}                                    // 2207
    virtual void responseOpenFundInfo() {}                             // 2310
    virtual void responseOpenFundTrend() {}                            // 2311
    virtual void responseOpenFundHolderStock() {}                      // 2312
    virtual void responseOpenFundShares() {}                           // 2313
    virtual void responseOpenFundStruct() {}                           // 2314
    virtual void responseOpenFundDetail() {}                           // 2315
    virtual void responseRMBRate() {}
    virtual void responseStockRelInfo(int kind) { Q_UNUSED(kind); }    // 2600
    virtual void responseStockRelInfoList(int kind) { Q_UNUSED(kind); } // 2602
    virtual void responseNewsList() {}
    virtual void responseNewsClassEx() {}
    virtual void responseNewsCentent() {}
    virtual void responsePopMsg() {}
    virtual void responseImageAd() {}                                  // 2902
    virtual void responseUserReg(int regresult) { Q_UNUSED(regresult); }          // 2903
    virtual void responseValidReg(int vaild_uservaild) { Q_UNUSED(vaild_uservaild); } // 2904
    virtual void responsePcUserLogiin() {}
    virtual void responseMobilePhone() {}                              // 2908
    virtual void responseDelegateQueue() {}                            // 2917
    virtual void responseLevel2DDX() {}                                // 2918
    virtual void responseLevel2DDY() {}                                // 2919
    virtual void responseLevel2DDZ() {}                                // 2920
    virtual void responseLevel2Scatter() {}                            // 2931
    virtual void responseLevel2MinDDX() {}                             // 2922
    virtual void responseLevel2MinDiffer() {}                          // 2923
    virtual void responseLevel2BuySellVol() {}                         // 2924
    virtual void responseNewMobileLogin() {}                           // 2936
    virtual void responseStockScatter() {}                             // 2927
    virtual void responseCapitalLine() {}                              // 2928
    virtual void responseIndexGX() {}                                  // 2929
    virtual void responseCapitalInfo() {}                              // 2930
    virtual void responseLevel2BuySellInfo() {}                        // 2915
    virtual void responseSelfSelOperation(int result) { Q_UNUSED(result); }
    // A refresh-timer tick; the observer tells the timers apart by address.
    virtual void responseUpdate(Timer& timer) { Q_UNUSED(timer); }
    virtual void responseSendBegin() {}
    virtual void responseEndBegin() {}
    virtual void responseSwitchMin() {}                                // after 2939
    virtual void responseIndexBigInfo() {}                             // 2932
    virtual void responseNoData() {}
    virtual void responseHomePage() {}
    virtual void responseUserLevel() {}                                // 2910
    virtual void responseMobileSelfSel(int kind) { Q_UNUSED(kind); }   // 2911
    virtual void responseNameSelfSel(int kind) { Q_UNUSED(kind); }     // 2912
    virtual void responseComPws() {}                                   // 1904
    virtual void responseCrmSelfStock() {}                             // 1902
    virtual void responseScrollText() {}                               // 2913
    virtual void responseACCOUNTERR() {}                               // 2907
    virtual void responseBSPoint() {}                                  // 2933
    virtual void responseDelegateInfo1003() {}                         // 1003
    virtual void responseProductCategroy() {}                          // 2937
    virtual void responseProductList() {}                              // 2938
    virtual void responseSecurityStatic() {}                           // 2939
    virtual void responseSecurityDynamic() {}                          // 2940
    virtual void responseSecurityMin() {}                              // 2941
    virtual void responseSecurityMinVal() {}                           // 2942
    virtual void responseSecurityQuery() {}                            // 2943
    virtual void responseScrollWML() {}                                // 2945
    virtual void responsePrompt() {}                                   // 2947
    virtual void responseLoginId() {}                                  // 2948
    virtual void responseSPoolConfig() {}                              // 2949
    virtual void responseSPoolStockList() {}                           // 2950
    virtual void responseSPoolList() {}                                // 2951
    virtual void responseSPoolNewer() {}                               // 2952
    virtual void responseSPoolMessageNote() {}                         // 2953
    virtual void responseUITextInfo(int kind) { Q_UNUSED(kind); }      // 2954
    virtual void responseList(int kind) { Q_UNUSED(kind); }            // 2955
    virtual void responseSelfStock(int kind) { Q_UNUSED(kind); }       // 2955, self-selected/history
    virtual void responseInfoMineTime() {}                             // 2957
    virtual void responseStockEXRight() {}                             // 2958
    virtual void responseAttentionTrendStock() {}                      // 2960
    virtual void responseAttentionTrendPlate() {}                      // 2962
    virtual void responseServerTime() {}                               // 2963
    virtual void responseImportantIndex() {}                           // 2964
    virtual void responseZDJS() {}                                     // 2965
    virtual void responseComService() {}                               // 1903
    // Directed quote callbacks (target: the observer asked, or null for all).
    virtual void responseSecurityStatic(DataEngineOberverInterface* target, int type)
    {
        Q_UNUSED(target);
        Q_UNUSED(type);
    }
    virtual void responseSecurityDynamic(DataEngineOberverInterface* target, int type)
    {
        Q_UNUSED(target);
        Q_UNUSED(type);
    }
    virtual void responseOptionList(int kind) { Q_UNUSED(kind); }        // 2987
    virtual void responseOptionListFailed(int kind) { Q_UNUSED(kind); }  // 2987, empty
    virtual void responseOptionListSucceed(int kind) { Q_UNUSED(kind); } // never broadcast
    // A universal answer (3000-3199 but 3006): its sub-type (0 when the
    // result was not "data follow") and its packet type.
    virtual void responseUniversalCommonInterface(int subType, int parentType)
    {
        Q_UNUSED(subType);
        Q_UNUSED(parentType);
    }
    // An HTTP JSON answer. object is the requester: every observer gets every
    // answer and handles only those it asked for. jsonData as in
    // JSONParserOperation::reqHttpDataParserSuccess.
    virtual void responseHttpData(const QObject* object, const QVariant& jsonData, int reqType,
                                  int reqDataType, const QString& url)
    {
        Q_UNUSED(object);
        Q_UNUSED(jsonData);
        Q_UNUSED(reqType);
        Q_UNUSED(reqDataType);
        Q_UNUSED(url);
    }
    virtual void responseHttpDataErr(const QObject* object, int reqType, const QString& url,
                                     const JSONRequestError& error, int reqDataType)
    {
        Q_UNUSED(object);
        Q_UNUSED(reqType);
        Q_UNUSED(url);
        Q_UNUSED(error);
        Q_UNUSED(reqDataType);
    }
    // 3006 appointment answer: the parsed JSON (QVariantMap or QVariantList)
    // and the answer's tag kind.
    virtual void response3006CommData(const QVariant& jsonData, int reqType)
    {
        Q_UNUSED(jsonData);
        Q_UNUSED(reqType);
    }
    virtual void responseSalesDepartmentInfo() {}                      // 1004
    // A 1004 request of that city and view type got no answer in its time
    // (DataEngineInfo::requestSalesDepartment1004); no answer will be read
    // for it.
    virtual void responseSalesDepartmentTimeout(int cityNo, int viewType)
    {
        Q_UNUSED(cityNo);
        Q_UNUSED(viewType);
    }

private:
    friend class ObserverList<DataEngineOberverInterface>;
    // The lists this observer is on (normally one: the engine's).
    ObserverListMembership<DataEngineOberverInterface> m_listedOn;
};

class DataEngineObserver {
public:
    DataEngineObserver() = default;
    DataEngineObserver(const DataEngineObserver&) = delete;
    DataEngineObserver& operator=(const DataEngineObserver&) = delete;
    ~DataEngineObserver();

    // Lists the observer: first when it is a view, else last; an observer
    // already listed moves to its new place. isfirst has no effect. A null
    // observer is ignored.
    void attachObserver(DataEngineOberverInterface* observer, bool isfirst = false);
    // Unlists it; an observer that is not listed is ignored.
    void deatchObserver(DataEngineOberverInterface* observer);
    // Moves a listed observer to the end (views may then no longer all be first).
    void movelost(DataEngineOberverInterface* observer);

    [[nodiscard]] bool contains(const DataEngineOberverInterface* observer) const;
    [[nodiscard]] int count() const { return m_list.count(); }
    // The listed observers in broadcast order.
    [[nodiscard]] std::vector<DataEngineOberverInterface*> observers() const;

    // Broadcasts, one per callback ("fire" + the callback's name without
    // "response"); each calls it on every listed observer.
    void fireServerList(int kind);
    void fireKeyQuery();
    void firePlaneList();
    void firePlaneStockList();
    void fireOpenFundStockList();
    void fireOpenFundMemList();
    void fireRealTime();
    void fireMinute(int value);
    void fireKline();
    void fireBuySell();
    void fireUpDown();
    void fireIndex();
    void fireOpenFundInfo();
    void fireOpenFundTrend();
    void fireOpenFundHolderStock();
    void fireOpenFundShares();
    void fireOpenFundStruct();
    void fireOpenFundDetail();
    void fireRMBRate();
    void fireStockRelInfo(int kind);
    void fireStockRelInfoList(int kind);
    void fireNewsList();
    void fireNewsClassEx();
    void fireNewsCentent();
    void firePopMsg();
    void fireImageAd();
    void fireUserReg(int regresult);
    void fireValidReg(int vaild_uservaild);
    void firePcUserLogiin();
    void fireMobilePhone();
    void fireDelegateQueue();
    void fireLevel2DDX();
    void fireLevel2DDY();
    void fireLevel2DDZ();
    void fireLevel2Scatter();
    void fireLevel2MinDDX();
    void fireLevel2MinDiffer();
    void fireLevel2BuySellVol();
    void fireNewMobileLogin();
    void fireStockScatter();
    void fireCapitalLine();
    void fireIndexGX();
    void fireCapitalInfo();
    void fireLevel2BuySellInfo();
    void fireSelfSelOperation(int result);
    void fireUpdate(Timer& timer);
    void fireSendBegin();
    void fireEndBegin();
    void fireSwitchMin();
    void fireIndexBigInfo();
    void fireNoData();
    void fireHomePage();
    void fireUserLevel();
    void fireMobileSelfSel(int kind);
    void fireNameSelfSel(int kind);
    void fireComPws();
    void fireCrmSelfStock();
    void fireScrollText();
    void fireACCOUNTERR();
    void fireBSPoint();
    void fireDelegateInfo1003();
    void fireProductCategroy();
    void fireProductList();
    void fireSecurityStatic();
    void fireSecurityDynamic();
    void fireSecurityMin();
    void fireSecurityMinVal();
    void fireSecurityQuery();
    void fireScrollWML();
    void firePrompt();
    void fireLoginId();
    void fireSPoolConfig();
    void fireSPoolStockList();
    void fireSPoolList();
    void fireSPoolNewer();
    void fireSPoolMessageNote();
    void fireUITextInfo(int kind);
    void fireList(int kind);
    void fireSelfStock(int kind);
    void fireInfoMineTime();
    void fireStockEXRight();
    void fireAttentionTrendStock();
    void fireAttentionTrendPlate();
    void fireServerTime();
    void fireImportantIndex();
    void fireZDJS();
    void fireComService();
    // Directed: only the target hears it, or everyone when target is null.
    void fireSecurityStatic(DataEngineOberverInterface* target, int reqType);
    void fireSecurityDynamic(DataEngineOberverInterface* target, int reqType);
    void fireOptionList(int kind);
    void fireOptionListFailed(int kind);
    void fireUniversalCommonInterface(int subType, int parentType);
    void fireReqHttpData(const QObject* object, const QVariant& jsonData, int reqType,
                         int reqDataType, const QString& url);
    void fireReqHttpDataErr(const QObject* object, int reqType, const QString& url,
                            const JSONRequestError& error, int reqDataType);
    void fireComm3006Data(const QVariant& jsonData, int reqType);
    void fireSalesDepartment1004();
    void fireSalesDepartmentTimeout(int cityNo, int viewType);

private:
    template <typename Call>
    void broadcast(Call&& call);

    ObserverList<DataEngineOberverInterface> m_list;
};
