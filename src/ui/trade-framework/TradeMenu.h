#pragma once
// TradeMenu: the home screen of ordinary stock trading (slot 0 of the
// trading screen manager): one table of eight collapsible sections whose
// rows name trading functions. A row opens its function by its text: a
// kept screen of the manager with the number that selects its variant, or
// a screen of the HK-connect and bank-wealth areas made for the visit and
// pushed on the menu's stack. The last section holds the idle time-out,
// the password change, the account switch and the exit.
//
// The menu also runs two dialogues with the trading engine: the risk
// information (12282, shown on its reply) and the consent to the fund risk
// test (12184, whose reply opens the questionnaire), each only while the
// engine's kept type is the menu's own (4).
//
// The menu hears every trading reply from its creation on, also while
// covered. Sections keep their open state between visits, except right
// after a login, when the first two open and the others close.
//
// Main thread only.

#include "ui/trade-framework/AccordionMenu.h"

class TradeMenu : public AccordionMenu {
public:
    // The type the menu sends with 12282 and 12184.
    static constexpr int kMenuType = 4;

    TradeMenu();
    ~TradeMenu() override;

    [[nodiscard]] AlertView* jjcpalert() const { return m_jjcpalert.data(); }

    // Empties the sections and builds the eight of the menu.
    void loadListData() override;
    // Opens the function of a row (its text) in a section (its title).
    void menuEnter(const QString& rowText, const QString& sectionName) override;
    void TradeMenuEnter(const QString& rowText, const QString& sectionName) { menuEnter(rowText, sectionName); }
    // The fund risk-test consent.
    void fxcpAlert();
    // The risk information of the last 12283 reply.
    void showRiskInfoMsg_Tovik();
    // The text of that alert.
    [[nodiscard]] static QString riskInfoMessage();

    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void responseC(int number, const QVariant& userobj) override;
    void responseD(int number, const QVariant& userobj) override;
    void loadView() override;

protected:
    // The first two sections open after a login.
    [[nodiscard]] bool opensAfterLogin(int section) const override { return section < 2; }

private:
    QPointer<AlertView> m_jjcpalert;
};
