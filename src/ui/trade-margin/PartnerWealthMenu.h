#pragma once
// KvxFinancingController: the partner firm's wealth menu "汀屿理财", entry 13
// of the market side's screen table. "新股申购" opens the firm's new-share
// page (the information site's partnerNewShares page) in the market
// browser; "开放式基金" opens the trading side's open-end fund menu (84)
// within an ordinary login, refuses a credit-account login, and without a
// login asks before logging in with the saved mobile user (or opens the
// mobile login, 100, when none is saved).
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class KvxFinancingController : public WTTableViewBaseController, public AlertViewDelegate {
public:
    static constexpr int kFundMenu = 84;
    static constexpr int kMobileLogin = 100;

    KvxFinancingController();

    [[nodiscard]] const QStringList& array() const { return m_array; }
    [[nodiscard]] AlertView* loginAlert() const { return m_loginAlert.data(); }

    void loadView() override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    // The row's action (0 new shares, 1 funds).
    void enterRow(int row);

private:
    QStringList m_array;
    QPointer<AlertView> m_loginAlert;
};

// The partner wealth menu as entry 13 of the market side's table.
void registerPartnerWealthScreen();
