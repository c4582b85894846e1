#pragma once
// MarginAssetQueryController, slot 34, "资产查询": the credit account's
// assets for one currency at a time (12132, the panel with the "¥", "$",
// "HKD" switch) over its positions (the margin query list, show type 1).
//
// Each appearance asks for the assets; their reply shows the yuan record
// and only then asks for the positions' first page. A currency's record
// is its first row, or a later one flagged 1415 = "1". A currency without
// a record, and every appearance until the reply, shows "--".
//
// The panel and the list are built once; each appearance empties them.
//
// Main thread only.

#include "ui/trade-framework/WTAssetsTable.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-margin/WTMarginCollectionView.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

class MarginAssetQueryController : public WTViewBaseController, public WTAssetsTableDataSource {
public:
    static constexpr qreal kPanelHeight = 180;

    MarginAssetQueryController();

    [[nodiscard]] WTAssetsTable* assetsTable() const { return m_AssetsTable.data(); }
    [[nodiscard]] WTMarginCollectionView* listView() const { return m_list.data(); }
    // The shown record's value of a tag; "--" before the reply.
    QString assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier) override;

    // The currency switch: index 0, 1, 2 shows currency "0", "1", "2".
    void currencySelecterAction();

    void loadSelfView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    void createAssetsTableTitles();
    void setupAssetsData();
    // The record shown; none: every value of the record shown before "--".
    void assetsViewShowData(const QHash<QString, QString>* record);

    QPointer<WTAssetsTable> m_AssetsTable;
    QPointer<WTMarginCollectionView> m_list;
    QHash<QString, QHash<QString, QString>> m_CapitalDict;  // currency -> tag -> value
    QHash<QString, QString> m_AssetsData;
    bool m_awaitingAssets = false;
};
