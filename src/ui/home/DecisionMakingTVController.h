#pragma once
// DecisionMakingTVController: one table screen for two menus, chosen by its
// view type: the decision-system menu (1023, "决策系统") of analysis
// features and the global-market menu (1024, "全球市场") of market groups.
// Each row has an icon, a title, a one-line description and a two-digit
// row code; choosing a row calls the router's opener for that code (by
// code, never by row: the optional rows shift the positions).
//
// Two decision rows are optional and follow the engine's state each time
// the screen is shown: the stock-pool row first (a pool list in the
// stock-pool configuration) and the theme-monitor row last (user right 13).
//
// Made new for each opening (the router's jumpToDecisionSystem and
// jumpToGlobalMarket) and released when it leaves the navigation stack.
// Main thread only.

#include "platform/ui/TableView.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class View;

class DecisionMakingTVController : public ViewBaseController,
                                   public MarketScreenSetup,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
public:
    static constexpr int kDecisionSystem = 1023;
    static constexpr int kGlobalMarket = 1024;
    static constexpr int kRowHeight = 86;

    DecisionMakingTVController();

    [[nodiscard]] QVariant viewType() const { return m_viewType; }
    void setViewType(const QVariant& type) override { m_viewType = type; }
    [[nodiscard]] TableView* DecisionTableview() const { return m_table.data(); }
    [[nodiscard]] const QStringList& arrayDesc() const { return m_arrayDesc; }
    [[nodiscard]] const QStringList& arrayImage() const { return m_arrayImage; }
    [[nodiscard]] const QStringList& arrayNumber() const { return m_arrayNumber; }
    [[nodiscard]] const QStringList& arrayName() const { return m_arrayName; }
    // The strip under the menu that holds the index bar.
    [[nodiscard]] View* indexStrip() const { return m_strip.data(); }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override {}
    void loadDataByType(int type);
    void loadDescisionTableData();
    void loadGlobalMarketTableData();
    void processSelectRowAction(int type, const IndexPath& indexPath);
    void processDescisionTableSelAction(const QString& code);
    void processGlobalMarketTableSelAction(const QString& code);

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void addRow(const QString& code, const QString& icon, const QString& title, const QString& description);

    QPointer<TableView> m_table;
    QPointer<View> m_strip;
    QStringList m_arrayDesc;
    QStringList m_arrayImage;
    QStringList m_arrayNumber;
    QStringList m_arrayName;
    QVariant m_viewType;
};
