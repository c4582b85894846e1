#pragma once
// The delisting-board and risk-warning-board permission screens:
//
//   OpenDelistingViewControllrt (86)   viewtype 0 "退市整理板开通", 1
//                                      "风险警示板开通": an exchange row asks
//                                      the status (12332); status "1" goes on
//                                      to the account choice, otherwise the
//                                      status text with "开通" (12334, type 1)
//   WTAccountChooseViewController (87) "股东账号选择": the shareholder
//                                      accounts of that exchange; a tap opens
//                                      the board for it (12334, type 2)
//
// The board selector 1820 is the view type as text. Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-login/LoginMenus.h"

#include <QtCore/QPointer>

class OpenDelistingViewControllrt : public MenuTableController, public AlertViewDelegate {
public:
    static constexpr int kSlot = tradeslot::kBoardOpening;

    OpenDelistingViewControllrt();

    [[nodiscard]] int viewtype() const { return m_viewtype; }
    void setViewtype(const QVariant& type) override;
    // The exchange code (1021) of the row chosen last.
    [[nodiscard]] QString exchange() const { return m_exchange; }
    [[nodiscard]] AlertView* statusAlert() const { return m_statusAlert; }

    void viewWillAppear(bool animated) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int buttonIndex) override;

private:
    int m_viewtype = 0;
    QString m_exchange;
    QPointer<AlertView> m_statusAlert;
    int m_waiting = 0;
};

class WTAccountChooseViewController : public TitledMenu {
public:
    static constexpr int kSlot = tradeslot::kAccountChoose;

    WTAccountChooseViewController();

    void setViewtype(const QVariant& type) override;
    // The shareholder accounts offered: those of the exchange of the last
    // status reply, every one when it named none.
    [[nodiscard]] const QStringList& accounts() const { return m_accounts; }

    void viewWillAppear(bool animated) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    int m_viewtype = 0;
    QString m_exchange;
    QStringList m_accounts;
    bool m_sent = false;
};
