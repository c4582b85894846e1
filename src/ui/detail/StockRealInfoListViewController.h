#pragma once
// StockRealInfoListViewController ("实时解盘"), entry 3 of the screen
// manager's table: the market's real-time commentary texts that the engine
// holds (always for "SH000001"), each further page of ten appended at the
// end by the footer button. The texts are shown as plain text. Rows are 100
// points high in portrait and 70 in landscape, where the strip, ticker and
// bottom bar give their room to the list.
//
// Kept for the run by the screen manager. Main thread only.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/charts/IndexBarView.h"
#include "platform/ui/TableView.h"
#include "ui/shell/MarketSpinnerWait.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>


class StockRealInfoListViewController : public ViewBaseController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
public:
    static constexpr int kPage = 10;

    StockRealInfoListViewController();

    [[nodiscard]] TableView* mTableView() const { return m_mTableView.data(); }
    [[nodiscard]] ActivityIndicatorView* activityV() const { return m_activityV.data(); }
    [[nodiscard]] bool isAwaitingNextPage() const { return m_nextPageWait.isWaiting(); }
    [[nodiscard]] Label* labelTip() const { return m_labelTip.data(); }
    [[nodiscard]] Button* loadNextPageData() const { return m_loadNextPageData.data(); }
    [[nodiscard]] View* footer() const { return m_footer.data(); }
    [[nodiscard]] View* IndexView() const { return m_IndexView.data(); }
    [[nodiscard]] bool isLandscape() const;

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] int supportedInterfaceOrientations() const override { return 30; }
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void resizeViews(int orientation);

    void loadNextPageAction();
    void refreshData() override;
    void responseStockRelInfoList(int kind) override;
    void responseNoData() override;
    void refreshFooterViewStatus();

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void requestNextPage();

    QPointer<TableView> m_mTableView;
    QPointer<ActivityIndicatorView> m_activityV;
    MarketSpinnerWait m_nextPageWait;  // m_activityV's
    QPointer<View> m_IndexView;
    QPointer<IndexBarView> m_indexbar;
    QPointer<Label> m_labelTip;
    QPointer<Button> m_loadNextPageData;
    QPointer<View> m_footer;
};
