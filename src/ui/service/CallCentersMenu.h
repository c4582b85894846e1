#pragma once
// CallCentersMenu (trading screen 60, "客服中心"): the customer-service
// menu. Eight rows: 互动交流 (the chat), 服务热线 (screen 61), five fixed
// pages in the market side's browser (公司业务, 使用说明, 关于, 营业部信息,
// 快捷键说明: Info.plist QNVServicePages, paths on the information site)
// and 风险提示 (the market's interface text).
//
// Starting the chat: in margin mode inside a trading session the user is
// asked to switch systems first ("确定" ends that session and logs in to
// ordinary trading again). Without a trading session the trading login
// starts (ordinary mode, the chosen saved mobile user, or the mobile
// verification screen when that user lacks a number or password) with
// TYPE_Login_90 1; once that login has succeeded the chat starts from this
// menu as if the row were chosen again (so the road ends in the seat list,
// not on the trading menu). Inside a session the chat logs in: an open chat goes straight
// to the seat list; otherwise the customer (the session's account) is
// authenticated at the chat server and the chat login sent. While
// TYPE_Login_90 is 1 this menu handles the login's answer: 90 starts the
// 30 s chat heartbeat and opens the seat list; 100 shows
// "互动交流登陆失败，请重试". It also tells the customer in the chat when
// the chat's link was lost and when it is back (wtchat::noticeChatLink).
//
// While shown the menu hears the market engine, so the risk notice shows
// when its text arrives.
//
// Main thread only.

#include "market/engine/DataEngineObserver.h"
#include "platform/ui/AlertView.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <memory>

class Timer;

class CallCentersMenu : public WTTableViewBaseController, public DataEngineOberverInterface, public AlertViewDelegate {
public:
    static constexpr double kHeartbeatSeconds = 30;
    static constexpr int kRiskNoticeTag = 8;

    CallCentersMenu();
    ~CallCentersMenu() override;

    [[nodiscard]] const QStringList& array() const { return m_array; }
    [[nodiscard]] AlertView* msgASTOCK() const { return m_msgASTOCK.data(); }
    [[nodiscard]] Timer* WT_Timer() const { return m_heartTimer.get(); }
    // The address of a fixed page row (invalid when the build has none).
    [[nodiscard]] static QUrl pageUrl(const QString& title);

    void CallCenterMenuEnter(const IndexPath& indexPath);
    // 互动交流: the chat start (also run when a trading login made for the
    // chat has succeeded).
    void startChat();
    void TimeCounter();
    void getResults();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    void responseIM(const QVariant& userobj) override;
    void responseUITextInfo(int kind) override;

private:
    void riskNotice();
    void openPage(const QString& title);

    QStringList m_array;
    QPointer<AlertView> m_msgASTOCK;
    std::unique_ptr<Timer> m_heartTimer;
    bool m_hearsMarket = false;  // on the market engine's observer list (while shown)
};
