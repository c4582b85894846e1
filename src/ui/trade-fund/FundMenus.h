#pragma once
// The fund menus: one-column tables of labels, each label opening a
// screen of the trading screen manager (with a list type where it has
// one).
//
//   FundMenu    slot 84, "开放基金": the open-end fund businesses; its rows
//               by the build's firm code (a build setting maps firm codes to
//               the row sets, the standard set for any other code); the risk
//               gate in front of subscription, purchase and conversion; the
//               fund company list that starts account opening (11924, after
//               the agency agreement in the agreement variant); the risk
//               level (12282) and the risk questionnaire (12184)
//   IFundMenu   slot 75, "场内基金": the listed fund orders (76 to 78)
//   HBFundMenu  slot 71, "货币基金": the money-market fund orders (72, 73)
//               and the stock query lists of its orders
//   AIPMenu     slot 102, "基金定时定额投资": the plan registration (104) and
//               the plan lists of the query host
//   ETFMenu     slot 103, "ETF申赎": the ETF order form (105) and the day's
//               and past orders
//
// The risk gate opens a gated screen only when the login marked the fund
// risk assessment as taken and the assessment (12283) has not expired; the
// order forms do not rely on it (the server refuses what the customer's
// level does not allow).
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <span>

// What a menu row does: most rows open a screen; the open-end fund menu's
// own rows pass its risk gate first, open a fund account, or show the risk
// test or the risk level.
enum class FundAct { Open, Gate, OpenAccount, RiskTest, RiskInfo };

// A row of a menu: its label, the slot it opens and the list type (-1:
// none), what it does, and whether the menu lists it (a row it does not
// list is still entered by its label).
struct FundMenuRow {
    const char16_t* label;
    int slot = 0;
    int listType = -1;
    FundAct act = FundAct::Open;
    bool listed = true;
};

class FundLabelMenu : public WTTableViewBaseController, public AlertViewDelegate {
public:
    [[nodiscard]] const QStringList& rows() const { return m_rows; }
    // Opens the row's screen by its label (FundMenuEnter:).
    virtual void FundMenuEnter(const QString& label);
    // A tap on a row or its accessory: its label's screen.
    virtual void rowTapped(int row) { FundMenuEnter(m_rows.value(row)); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) override;

protected:
    FundLabelMenu(const QString& name, const QString& title, std::span<const FundMenuRow> routes,
                  bool accessory = true);
    // The rows the menu shows, once, when its view is built.
    virtual QStringList buildRows() const;
    // Does what a row of the table does (opens its screen).
    virtual void enter(const FundMenuRow& row);

    QStringList m_rows;

private:
    QString m_menuTitle;
    std::span<const FundMenuRow> m_routes;
    bool m_accessory;
};

class FundMenu : public FundLabelMenu {
public:
    static constexpr int kSlot = tradeslot::kFundMenu;

    // The row sets: the standard one, the variants A to J and the
    // agreement variant (the standard rows, the agency agreement before
    // account opening).
    enum class Variant { Standard, A, B, C, D, E, F, G, H, I, J, Agreement };

    FundMenu();

    // The variant of a firm code under a mapping "code=variant,..." (the
    // variants by letter, "agreement"); Standard for a code it lacks.
    [[nodiscard]] static Variant variantOf(const QString& firmCode, const QString& mapping);
    // The mapping of this build (QNV_FUND_MENU_VARIANTS); tests replace it.
    [[nodiscard]] static QString& variantMapping();
    [[nodiscard]] static QStringList rowsOf(Variant variant);

    [[nodiscard]] AlertView* fxcpAlert() const { return m_fxcpAlert.data(); }
    [[nodiscard]] AlertView* jjcpalert() const { return m_jjcpalert.data(); }
    [[nodiscard]] AlertView* newalert() const { return m_newalert.data(); }
    [[nodiscard]] AlertView* riskInfoAlert() const { return m_riskInfo.data(); }

    // The texts of the fund-account agreement and of the risk-test notice,
    // with the broker's name.
    [[nodiscard]] static QString agreementText();
    [[nodiscard]] static QString riskTestText();
    // The agency agreement of the agreement variant.
    void startAlert();
    // The risk assessment notice.
    void showRiskTestNotice();
    // The risk level of the last 12283 reply.
    void showRiskInfoMsg_Tovik();

    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void responseC(int number, const QVariant& userobj) override;

protected:
    QStringList buildRows() const override;
    void enter(const FundMenuRow& row) override;

private:
    void gate(int slot);
    void showGateAlert();
    void requestCompanies();
    [[nodiscard]] static QString brokerName();

    QPointer<AlertView> m_fxcpAlert;
    QPointer<AlertView> m_jjcpalert;
    QPointer<AlertView> m_newalert;
    QPointer<AlertView> m_riskInfo;
    // The screen the risk gate opens once the assessment is known valid.
    int m_gatedSlot = -1;
};

class IFundMenu : public FundLabelMenu {
public:
    static constexpr int kSlot = tradeslot::kListedFundMenu;
    IFundMenu();
};

class HBFundMenu : public FundLabelMenu {
public:
    static constexpr int kSlot = tradeslot::kMoneyFundMenu;
    HBFundMenu();
};

class AIPMenu : public FundLabelMenu {
public:
    static constexpr int kSlot = tradeslot::kAIPMenu;
    AIPMenu();
};

class ETFMenu : public FundLabelMenu {
public:
    static constexpr int kSlot = tradeslot::kETFMenu;
    ETFMenu();
};
