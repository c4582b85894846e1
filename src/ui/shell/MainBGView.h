#pragma once
// MainBGView: the application-level market observer. A market view that
// draws nothing; the application delegate makes one the full-screen
// background of the launch screen (it holds the splash image) and it stays
// on the market observer list for the whole run, after the launch screen
// is gone. It
//   - turns the market servers' first answers into launch progress stages
//     (4: server list with news, 6: interface texts, 7: broker list,
//     10: index quotes or market login), only while the launch runs and
//     only upwards;
//   - ends the market connection's management-server phase when the
//     server list arrives, and resumes the start-up chain;
//   - resends the push-token item when the alert server asks for it;
//   - runs two application-wide jobs on the engine's timer ticks: the
//     stock-pool notice poll (timer 6) and the traffic and usage report
//     (timer 8).
//
// Main thread only: the market engine calls its observers there.

#include "market/net/IMarketApplication.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// What MainBGView needs of the application delegate besides the market
// engine's view of it (IMarketApplication).
class MainBGViewOwner : public IMarketApplication {
public:
    // The login news of the server-list answer.
    virtual void setNews(const QString& news) = 0;
    // Title and body of the first-run announcement.
    virtual void setAlertTipInfo(const QStringList& tipInfo) = 0;
    // Sends the push-token item (sub-item 306 of packet 3001).
    virtual void sendTokenToServer() = 0;
};

class MainBGView : public ViewBase {
public:
    // Seconds before the push-token item goes again when the alert server
    // asked for it.
    static constexpr double kTokenResendDelay = 10.0;
    // Right of the stock-pool notices.
    static constexpr int kStockPoolRight = 11;
    // Packet type of the stock-pool notice poll.
    static constexpr int kStockPoolNewerType = 2952;

    // Joins the market observer list (as every market view does). The owner
    // is not owned and must outlive the view, or be cleared with setOwner.
    MainBGView(const RectF& frame, MainBGViewOwner* owner);
    ~MainBGView() override;

    [[nodiscard]] MainBGViewOwner* owner() const { return m_owner; }
    void setOwner(MainBGViewOwner* owner) { m_owner = owner; }

    void responseServerList(int kind) override;
    void responseUITextInfo(int kind) override;
    void responseUniversalCommonInterface(int subType, int parentType) override;
    void responseDelegateInfo1003() override;
    void responseIndex() override;
    void responseNewMobileLogin() override;
    void responseUpdate(Timer& timer) override;

private:
    // Raises the stage to `stage` when the launch runs and the stage is
    // below `below`.
    void raiseStage(int stage, int below);
    [[nodiscard]] bool launching() const;
    void stockPoolCheck();
    void usageReport();

    MainBGViewOwner* m_owner;
};
