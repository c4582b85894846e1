#pragma once
// WTPRCollectionTableView: the paged list of quote repurchase and of the
// cash-management products, one StockListKind per show type (0 to 30) in
// one table (prListKind). Screen 49 (WTPriceRepurchaseController) makes a
// new list at every appearance with the show type equal to its list type;
// the reserved withdrawal (show type 16) and the product registration (25)
// make their own.
//
// What every configured-column list does comes from the kit
// (WTStockListView): columns of the login's configuration, 14 rows a page
// with wrap-around, "--" for a missing tag, the first cell yellow. This
// list adds:
//
//   dates      the dated lists (2, 6, 7, 11, 21) read screen 49's begin and
//              end dates; 30 asks for the day's deals without dates
//   waiting    4, 14 and 16 leave the waiting view and the tip as they are
//              when they ask for a page
//   title      the owner's page counter hears the lists it names (not 16,
//              15, 17, 25 and 26; 12, 13 and 18 only for 22's list)
//   replies    12377 only for request type 1, 11925 only for 3; after a
//              12319 (or its failure) the funds of screen 53 are asked for
//   failures   a list failure closes an action's waiting alert and shows a
//              non-empty text (12318: always; 12294 and 12454: none)
//   24, others show type 24 and the types without a list (8, 23, 27, above
//              30) stay empty whatever arrives
//
// A row touch opens the show type's detail alert and its action (new
// order, early repurchase, reservations, stop or change of renewal, day
// cancel, termination, reserved-withdrawal cancel, agreement signing, fund
// account opening); the action's reply shows in a result alert that may
// refresh the list or leave the screen. An action's waiting alert whose
// answer does not come within kCancelTimeoutMs, or whose link ended,
// closes with "请求超时，请查看委托查询，确认是否成功提交", which stays until
// the answer, come late, shows; the fund company's read (no time-out)
// closes with the time-out notice once its link ended.
//
// Main thread only.

#include "ui/trade-framework/RequestWait.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <memory>

class Timer;

// The list of a show type; nullptr for a type that builds nothing.
[[nodiscard]] const StockListKind* prListKind(int showType);

class WTPRCollectionTableView : public WTStockListView {
public:
    // The request type of the funds query that follows the withdrawal
    // dates (12319): screen 53's available funds.
    static constexpr int kWithdrawalFundsType = replytype::kFundsReservedWithdrawal;
    // The time-out of a reserved-withdrawal cancellation (ms).
    static constexpr int kCancelTimeoutMs = 15000;

    WTPRCollectionTableView(const RectF& frame, ViewController* controller, int showType);
    ~WTPRCollectionTableView() override;

    [[nodiscard]] int viewType() const { return m_showType; }
    // No caller changes it after creation.
    void setShowType(int type);
    [[nodiscard]] int offsetpos() const { return 0; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int pos() const { return m_pos; }

    // The touched record's fields (tag -> value), for the actions.
    [[nodiscard]] const QHash<QString, QString>& selectRowData() const { return m_selectRowData; }
    [[nodiscard]] const QString& openStatusFlag() const { return m_openStatusFlag; }
    // The detail alert of the last touch, and the action's waiting and
    // result alerts.
    [[nodiscard]] AlertView* detailAlert() const { return m_detail.data(); }
    [[nodiscard]] AlertView* waitingAlert() const;
    [[nodiscard]] AlertView* resultAlert() const { return m_result.data(); }
    [[nodiscard]] bool isCancelTimerRunning() const;

    void buildListHeader() override;
    void FillRows() override;
    void requestListData(int start, int num) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    void rowTouched(int row) override;
    void completeRequest(StockListRequest& request) const override;
    [[nodiscard]] bool dropsQueuedRequests() const override { return false; }

private:
    enum class Kind {
        None, NewOrder, Early, EarlyReserve, StopRenewal, StopReserve, Withdrawal, WithdrawalCancel, Agreement,
        PlanContract, Terminate, ReserveCancel, FundOpen, DayCancel, RenewalChange
    };
    [[nodiscard]] bool isEmptyType() const;
    [[nodiscard]] bool takesReply(int number) const;
    void takeListReply();
    void takeListFailure(int number);
    bool takeActionReply(int number);
    void showDetail(int row);
    [[nodiscard]] QString renewalLines(const ListNormal& record) const;
    void act(Kind kind, int index);
    void sendContractRequest(Kind kind);
    void showWaiting(const QString& text, bool inMessage);
    void closeWaiting(bool message, bool messageAlert);
    void showResult(const QString& text, const QString& button, bool keep, Kind kind = Kind::None);
    // The time-out of the waiting alert shown.
    void cancelTimeout();
    void actionTimedOut();
    // The action's request can no longer be answered.
    void actionLost();
    void stopCancelTimer();
    [[nodiscard]] QString field(const char* tag) const;

    int m_showType = -1;
    QHash<QString, QString> m_selectRowData;
    QString m_openStatusFlag;
    QPointer<AlertView> m_detail;
    Kind m_detailKind = Kind::None;
    QPointer<AlertView> m_confirm;        // the reserved-withdrawal cancel's confirmation
    QPointer<AlertView> m_message;        // the day cancel's, the renewal change's, the company read's
    QPointer<AlertView> m_messageAlert;   // the withdrawal cancel's, the termination's, the reservation cancel's
    QPointer<AlertView> m_result;
    Kind m_resultKind = Kind::None;
    std::unique_ptr<Timer> m_cancelTimer;
    RequestWait m_actionRequest{[this] { actionLost(); }};
    tradekit::UnansweredNotice m_unanswered;
    // The request of the action in flight (its reply is this number + 1).
    int m_pendingAction = 0;
};
