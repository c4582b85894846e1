#pragma once
// The stock-option screens that show and pick, without an order of their
// own:
//
//   StockOptionAssetQueryController  slot 126, "资产查询": the option
//                                    account's funds (12578; the columns
//                                    the login configured for 12579 but
//                                    the currency, one a line, the last
//                                    record's values) over its positions
//                                    (list 19, asked once the funds reply
//                                    or fail, GGQQString2286 = 0); a
//                                    touched position shows its columns,
//                                    currencies by name.
//   StockOptionFindController        slot 129, "期权代码查询": the
//                                    contracts of an underlying (list 22,
//                                    12568), calls or puts ("认 购",
//                                    "认 沽"; calls only for the covered
//                                    opening); a touched contract goes back
//                                    to the order form (slot 125) and the
//                                    search closes.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTAssetsTable.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBase.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/KeyboardCloseForm.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

class StockOptionAssetQueryController : public WTViewBaseController,
                                        public WTAssetsTableDataSource,
                                        public AlertViewDelegate {
public:
    static constexpr int kSlot = tradeslot::kOptionAssets;
    static constexpr qreal kPanelHeight = 180;

    StockOptionAssetQueryController();
    ~StockOptionAssetQueryController() override;

    [[nodiscard]] WTAssetsTable* assetsTable() const { return m_AssetsTable.data(); }
    [[nodiscard]] WTStockListView* listRowView() const { return m_listRowView.data(); }
    [[nodiscard]] AlertView* detailAlert() const { return m_detail.data(); }
    [[nodiscard]] const QHash<QString, QString>& assetsData() const { return m_AssetsData; }

    QString assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier) override;
    void currencySelecterAction();

    void loadSelfView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void onClicked(View* sender, const QVariant& userdata) override;

private:
    void createAssetsTableTitles();
    void setupAssetsData();
    void requestPositions();

    QPointer<WTAssetsTable> m_AssetsTable;
    QPointer<WTStockListView> m_listRowView;
    QPointer<AlertView> m_detail;
    QHash<QString, QString> m_AssetsData;
    bool m_awaitingFunds = false;
};

class StockOptionFindController : public tradekit::KeyboardCloseForm, public WTViewOperation {
public:
    static constexpr int kSlot = tradeslot::kOptionFind;

    StockOptionFindController();
    ~StockOptionFindController() override;

    void setViewType(const QVariant& type) override;
    [[nodiscard]] int viewType() const { return m_viewType; }
    [[nodiscard]] TextField* tfSearch() const { return m_tfSearch; }
    [[nodiscard]] SegmentedControl* segmentControl() const { return m_segmentControl; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] WTStockListView* listRowView() const { return m_listRowView.data(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;
    void onClicked(View* sender, const QVariant& userdata) override;

    void segmentAction();

private:
    void stopEditing();
    void requestFirstPage();

    QPointer<TextField> m_tfSearch;
    QPointer<SegmentedControl> m_segmentControl;
    QPointer<Label> m_titleLabel;
    QPointer<WTStockListView> m_listRowView;
    int m_viewType = 0;
};
