#pragma once
// The screens that host the stock query lists:
//
//   CollectionQueriesController      slot 13: one list by list type (the
//                                    list's show type); types 3 and 5 are
//                                    the cancellable orders and the
//                                    allocation flow, whose engine flags
//                                    it sets while it shows them
//   HistoricalCommissionController   slot 16: the date panel and one
//                                    date-range list by list type
//   AssetQueryController             slot 12: the funds panel (11105,
//                                    one record per currency, chosen with
//                                    the panel's switch) over the holdings
//   HistoryQueryMenuController       slot 15: history orders, deals,
//                                    funds flow and delivery statements
//
// Each list asks for its first page every time the host appears; the
// title is the list's name with the page and the page count. The hosts
// pass the market engine's refresh ticks to their list, and the query
// host hears its list's row taps (the option screens pick the row).
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTAssetsTable.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/StockListScreen.h"
#include "ui/trade-kit/WTDateBaseController.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-stock/StockMenus.h"

#include <QtCore/QPointer>

class SegmentedControl;

class CollectionQueriesController : public WTViewBaseController, public StockListHost {
public:
    static constexpr int kSlot = tradeslot::kQueryHost;
    // The list type of every intention quote.
    static constexpr int kIntentionQuotes = 6;

    CollectionQueriesController();

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] WTStockListView* listView() const { return m_list.data(); }

    void fillRequest(StockListRequest& request) const override;
    void setViewTitleV(int total, int page) override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void responseUpdate(Timer& timer) override;

private:
    QPointer<WTStockListView> m_list;
    int m_listType = 0;
};

class HistoricalCommissionController : public WTDateBaseController, public StockListHost {
public:
    static constexpr int kSlot = tradeslot::kHistoryHost;

    HistoricalCommissionController();

    void setBankid(const QString& id) { m_bankid = id; }
    void setMoneyid(const QString& id) { m_moneyid = id; }
    [[nodiscard]] QString getStart() const { return getBeginDate(); }
    [[nodiscard]] QString getEnd() const { return getEndDate(); }
    [[nodiscard]] WTStockListView* listView() const { return m_list.data(); }

    void fillRequest(StockListRequest& request) const override;
    void setViewTitleV(int total, int page) override;
    void queryData() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void responseUpdate(Timer& timer) override;

private:
    QPointer<WTStockListView> m_list;
    QString m_bankid;
    QString m_moneyid;
};

class AssetQueryController : public WTViewBaseController, public WTAssetsTableDataSource {
public:
    static constexpr int kSlot = tradeslot::kAssetQuery;
    static constexpr int kFundsType = 12;  // the request type of its 11104

    AssetQueryController();

    [[nodiscard]] WTAssetsTable* assetsTable() const { return m_assets.data(); }
    [[nodiscard]] WTStockListView* listView() const { return m_list.data(); }
    QString assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier) override;
    // The panel's currency switch: asks for the chosen currency's record
    // (11104 with its 1028) and shows it when it comes.
    void currencySelecterAction(SegmentedControl& control);

    void setViewTitleV(int total, int page) override;
    void loadSelfView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void responseUpdate(Timer& timer) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    void fillAssets();
    // Asks for the funds of a currency code (1028: 0 yuan, 1 US dollars,
    // 2 Hong Kong dollars); the servers answer with that currency's record.
    void requestFunds(int currency);
    // Shows the record of the switch's index (0 "¥", 1 "$", 2 "HKD").
    void showCurrency(int index);

    QPointer<WTAssetsTable> m_assets;
    QPointer<WTStockListView> m_list;
    QHash<QString, QString> m_values;  // tag -> value of the shown record
    QHash<QString, QHash<QString, QString>> m_capital;  // currency code (1028) -> its record
    int m_fundsAwaited = 0;  // funds requests without their reply yet
    bool m_listAsked = false;
};

class HistoryQueryMenuController : public StockSlotMenu {
public:
    static constexpr int kSlot = tradeslot::kHistoryMenu;

    HistoryQueryMenuController();
};
