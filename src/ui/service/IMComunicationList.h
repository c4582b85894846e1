#pragma once
// IMComunicationList (trading screen 62, "互动交流"): the chat's seat
// list. One row per service seat of the authentication (its name and
// state: ":在线", ":不在线", ":无服务人员"), one per personal adviser (its
// role), then "系统消息" and "退出". A row opens the partner's chat page
// (63 to 68), the system messages (69) when the service has any, or the
// exit confirmation.
//
// While the list is on screen a repeating 3 s timer (platform Clock) asks
// every seat's state again; the answers come back on the main thread and
// update their rows. A seat whose answer is still awaited is not asked
// again, so a slow service never piles requests up and the timer keeps its
// rhythm. These requests leave the trading idle count alone. While the chat
// is not logged in (its link lost, the login on a new one pending, or
// refused) the seats show ":无法连接" whatever their state; the chat's
// events update that at once.
//
// Leaving the chat ("确定" on the exit confirmation) sends the chat
// logout, clears the chat flags (LoginOK, isEnterIm, the conversation
// flags), wipes the chat password and returns to the previous screen;
// when the chat entry had started the trading login (isLoginTradeByIm),
// that trading session ends too.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class Image;
class Timer;

class IMComunicationList : public WTTableViewBaseController, public AlertViewDelegate {
public:
    static constexpr double kRefreshSeconds = 3;

    IMComunicationList();
    ~IMComunicationList() override;

    [[nodiscard]] const QStringList& array() const { return m_array; }
    [[nodiscard]] const QStringList& detailtextarray() const { return m_details; }
    [[nodiscard]] const QStringList& imageNames() const { return m_imageNames; }
    [[nodiscard]] bool Time_Online() const { return m_online; }
    [[nodiscard]] Timer* timer() const { return m_timer.get(); }
    [[nodiscard]] AlertView* baseAlert() const { return m_baseAlert.data(); }
    // The seat's state answer is awaited.
    [[nodiscard]] bool isAsking(const QString& seat) const { return m_asking.contains(seat); }

    // Rebuilds the rows from the chat state and asks the seats' states.
    void loadbrokers();
    void loadbrokerImage();
    [[nodiscard]] static QString getImageName(const QString& title);
    void StatusTimer();
    void Refresh();
    void RefreshOnlineStatus();
    void RefreshOnlineData() { loadbrokers(); }
    void SwitchView(int row);
    void SystemMSG();
    // "未读消息数: " and the number of system messages ("0" once the page
    // was read since the last count).
    void requestSystemMsgNum(std::function<void(const QString&)> done);
    void LogoutIMView();
    void didIMLogout();
    void jumpHomePage();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void responseIM(const QVariant& userobj) override;

private:
    [[nodiscard]] QString detailOf(const QString& seat) const;
    void askState(const QString& seat, const QString& address);

    QStringList m_array;
    QStringList m_details;
    QStringList m_imageNames;
    QHash<QString, QString> m_states;  // seat name -> its last state answer
    QSet<QString> m_asking;            // seats whose answer is awaited
    std::unique_ptr<Timer> m_timer;
    QPointer<AlertView> m_baseAlert;
    bool m_online = false;
    bool m_sysPending = false;
};
