#pragma once
// NewTradeLogin: the trading account login form (trading screen 21).
//
// The account kind ("普通交易", "融资融券", "个股期权") picks the login:
// 11100 of type 1, 10 (margin, with 1552=1) or 2 (options). The form holds
// the account type (the verified mobile user's types from 12011 when
// known, else the supported ones), the account number with the drop-down
// of the accounts remembered for that kind (per-row delete), the trading
// password, the branch and the remember box.
//
// The branch: when the mobile verification assigned one (32003 not zero)
// the fixed "证券交易中心" with the assigned id; otherwise the branch
// chosen in the region and branch lists (screens 90, 91), or the branch of
// the remembered account picked.
//
// Login: writes currentTransactionType, the mode flags, TRADEPASS (the
// password field is cleared at once) and TRADE_ACCOUNT, then sends 11100.
// On 11101 a ticked remember box saves the account (never a password),
// loginEnter becomes 1 and the mode menu opens (command 300). A refusal
// shows the server's text.
//
// Shown: the opening heartbeat once per session start (runheartflag).
// Hidden: IsCustomerService is cleared.
//
// The password is the login's while the customer stays in it: the region
// and branch lists pushed over the form (90, 91, and 19) are part of it,
// and the password typed stays across them. It is wiped as the customer
// leaves (back, another screen over the form or over its lists, the
// application going to the background, which returns to the market home
// screen), and once sent.
//
// Keys: Return in the password logs in, and so does Enter while no field
// is being edited, with the same checks as the 登录 button.
//
// The chat: while TYPE_Login_90 is 0 the form answers the chat login of
// the customer-service menu (it is on the trading observer list from its
// creation): 90 starts its 35 s chat heartbeat and opens the seat list
// (62); 100 shows "互动交流登陆失败，请重试". A login sent while the chat
// entry is in progress with TYPE_Login_90 1 was started by the chat
// (isLoginTradeByIm): on 11101 it goes on into the chat (the service
// menu's chat start) instead of the mode menu, and leaving the chat ends
// that trading session too.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>

#include <memory>

class Timer;

namespace tradekit {
class FormKeys;
}

class NewTradeLogin : public WTViewBaseController, public DropDownOperation, public LOGINDropDownListDelegate {
public:
    static constexpr int kSlot = tradeslot::kNewTradeLogin;
    static const QString kFixedBranchName;  // "证券交易中心"

    NewTradeLogin();
    ~NewTradeLogin() override;

    // The login button's action; nothing while a login waits for its
    // reply (at most kLoginWaitSeconds: a reply that never comes does not
    // lock the form).
    void item0pressed();
    [[nodiscard]] bool isLoggingIn() const;
    static constexpr double kLoginWaitSeconds = 30;
    // The branch the region and branch lists chose.
    void setDepartment(const QString& code, const QString& name);

    [[nodiscard]] SegmentedControl* kindControl() const { return m_kind; }
    [[nodiscard]] DropDownList* typeList() const { return m_typeList; }
    [[nodiscard]] LOGINDropDownList* accountList() const { return m_account; }
    [[nodiscard]] TextField* passwordField() const { return m_password; }
    [[nodiscard]] Button* branchButton() const { return m_branch; }
    [[nodiscard]] Switch* rememberSwitch() const { return m_remember; }
    [[nodiscard]] Button* loginButton() const { return m_login; }
    [[nodiscard]] const QString& departmentCode() const { return m_departmentCode; }
    [[nodiscard]] const QString& departmentName() const { return m_departmentName; }
    [[nodiscard]] const QStringList& typeCodes() const { return m_typeCodes; }
    // The account typed or picked (the full number).
    [[nodiscard]] QString accountText() const;

    void loadSelfView() override;
    void showSelfView() override;
    void removeSelfView() override;
    void viewWillDisappear(bool animated) override;
    // A branch list of the login left the top of the stack.
    static void branchListLeft();
    // The region and branch lists that are part of the login.
    [[nodiscard]] static bool isBranchList(const ViewController* screen);

    void responseC(int number, const QVariant& userobj) override;
    void responseError(int number, const QVariant& userobj) override;
    void responseIM(const QVariant& userobj) override;
    // The chat heartbeat started by an accepted chat login (null: none).
    [[nodiscard]] Timer* chatHeartTimer() const { return m_chatHeart.get(); }

    void onSelectForm(DropDownList& list, int row) override;
    void dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath) override;
    void dropdownListDidDeleteRowAtIndex(LOGINDropDownList& list, int row) override;
    // Typing replaces a remembered (masked) account, which comes back when
    // the field is left untyped; the typed number becomes the account and
    // is never dropped by walking the fields.
    void dropdownListDidBeginEditing(LOGINDropDownList& list) override;
    void dropdownListDidEndEditing(LOGINDropDownList& list) override;

private:
    void fillAccountTypes();
    void fillSavedAccounts();
    void fillBranch();
    void kindChanged();
    void showMessage(const QString& text);
    // The stack changed: the password is wiped unless the form is still
    // on it with only its branch lists over it.
    void wipePasswordUnlessInLogin();
    // 11101: remember the account, then the mode menu.
    void loggedIn();

    QPointer<SegmentedControl> m_kind;
    QPointer<DropDownList> m_typeList;
    QPointer<LOGINDropDownList> m_account;
    QPointer<TextField> m_password;
    QPointer<Button> m_branch;
    QPointer<Switch> m_remember;
    QPointer<Button> m_login;
    QStringList m_typeCodes;
    QStringList m_typeNames;
    QString m_departmentCode;
    QString m_departmentName;
    int m_loginKind = -1;  // the kind of the login in progress; -1: none
    double m_loginSentAt = 0;  // Clock::now() when it was sent
    std::unique_ptr<Timer> m_chatHeart;
    bool m_fresh = true;   // not on the stack since it was last filled
    // The account shown is a remembered one (saved list, the verified
    // user's only account), not typed; set aside while the field is edited.
    bool m_accountRemembered = false;
    QString m_accountSetAside;
    std::unique_ptr<tradekit::FormKeys> m_formKeys;
};
