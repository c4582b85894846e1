#pragma once
// The suitability and permission menus of a session:
//
//   AccountFengXianMenu (79)                  "帐户风险测评" (12184, the
//                                             questionnaire screen 80 on
//                                             its reply) and "风险信息查询"
//                                             (12282, the level in an alert)
//   AppropriateManagementMenuController (116) the same rows, menu code 3
//   TradePermissionSet (107)                  the trading permissions of
//                                             12474, asked on every
//                                             appearance; a row opens the
//                                             sign-status screen 108
//
// Main thread only.

#include "ui/trade-login/LoginMenus.h"

class RiskMenu : public TitledMenu {
public:
    RiskMenu(const QString& className, const QString& title, int code);
    [[nodiscard]] int code() const { return m_code; }
    void loadView() override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    int m_code;
};

class AccountFengXianMenu : public RiskMenu {
public:
    AccountFengXianMenu();
};

class AppropriateManagementMenuController : public RiskMenu {
public:
    AppropriateManagementMenuController();
};

class TradePermissionSet : public TitledMenu {
public:
    TradePermissionSet();
    void viewWillAppear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
};
