#pragma once
// HKAssetQueryController: the HK-connect "资金股份" screen, made by the
// trading menu for each visit (a pushed screen). The assets panel at the
// top (a WTAssetsTable in two columns, its currency switch hidden) shows
// one record of the HK funds (12666 with 1028 "0", answered with a record
// per currency): the one the reply leaves kept, where a record of another
// currency than 0 always replaces the kept one and a record of currency 0
// does only the first time or when marked 1415 "1" (the servers send 0,
// 1, 2: the HK dollars' record shows). Each value shows as the server
// wrote it; the items are the configured columns of 12667 without the
// currency. The holdings
// list (12654, the stock list kind 25 whose "卖出" opens the HK order form)
// fills the rest and is asked for its first page after each funds reply or
// refusal. The navigation bar's refresh asks the funds again.
//
// Main thread only.

#include "ui/trade-framework/WTAssetsTable.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>

class HKAssetQueryController : public WTViewBaseController, public WTAssetsTableDataSource {
public:
    static const QString kClassName;
    static constexpr qreal kPanelHeight = 120;

    HKAssetQueryController();

    [[nodiscard]] WTAssetsTable* assetsTable() const { return m_AssetsTable.data(); }
    [[nodiscard]] WTStockListView* listRowView() const { return m_listRowView.data(); }
    [[nodiscard]] WTStockListView* listView() const { return listRowView(); }
    [[nodiscard]] const QMap<QString, QString>& assetsData() const { return m_AssetsData; }

    // The record the panel shows among the funds records, in the order
    // they came (see above); -1 for none.
    [[nodiscard]] static int shownRecord(const QList<QMap<QString, QString>>& records);

    void refreshAssetsTable();
    QString assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier) override;
    void loadSelfView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    void createAssetsTableTitles();
    void assetsViewShowData(const QMap<QString, QString>* record);
    void requestHoldings();

    QPointer<WTAssetsTable> m_AssetsTable;
    QPointer<WTStockListView> m_listRowView;
    QMap<QString, QString> m_AssetsData;
    bool m_awaitingAssets = false;
};
