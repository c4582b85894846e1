#pragma once
// TradeMenu: the home screen of ordinary stock trading (slot 0 of the
// trading screen manager): one table of seven collapsible sections whose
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

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-framework/TradeMenuModel.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class TradeMenu : public WTTableViewBaseController, public SectionHeaderViewDelegate, public AlertViewDelegate {
public:
    static constexpr qreal kHeaderHeight = 30;
    static constexpr qreal kRowHeight = 41;
    // The type the menu sends with 12282 and 12184.
    static constexpr int kMenuType = 4;

    TradeMenu();
    ~TradeMenu() override;

    [[nodiscard]] const QList<TradeMenuCell>& lists() const { return m_lists; }
    [[nodiscard]] int nSelected() const { return m_nSelected; }
    [[nodiscard]] AlertView* baseAlert() const { return m_baseAlert.data(); }
    [[nodiscard]] AlertView* jjcpalert() const { return m_jjcpalert.data(); }

    // Empties the sections and builds the seven of the menu.
    void loadListData();
    // Opens the function of a row (its text) in a section (its title).
    void TradeMenuEnter(const QString& rowText, const QString& sectionName);
    // The exit confirmation.
    void startAlert();
    // Ends the trading session and returns to the root screen.
    void jumpHomePage();
    // The fund risk-test consent.
    void fxcpAlert();
    // The risk information of the last 12283 reply.
    void showRiskInfoMsg_Tovik();
    // The text of that alert.
    [[nodiscard]] static QString riskInfoMessage();
    // The account switch.
    void switchAccount();

    // ----- table
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    qreal heightForHeader(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    View* viewForHeader(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) override;

    // ----- section headers
    void sectionOpened(SectionHeaderView& header, int section) override;
    void sectionClosed(SectionHeaderView& header, int section) override;

    // ----- alerts and replies
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void willResignActive() override;
    void responseC(int number, const QVariant& userobj) override;
    void responseD(int number, const QVariant& userobj) override;

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void enterRow(const IndexPath& indexPath);
    void scrollOpenedSectionIntoView(int section);

    QList<TradeMenuCell> m_lists;
    int m_nSelected = -1;
    QPointer<AlertView> m_baseAlert;
    QPointer<AlertView> m_jjcpalert;
};
