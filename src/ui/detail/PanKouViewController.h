#pragma once
// PanKouViewController ("盘口信息"): the handicap grid of the current
// security above a table of its latest trades, paged 20 trades at a time by
// pulling the table past its top (the trades after the window) or its
// bottom (the trades before it). Automatic refreshes follow the latest
// trades until the user has paged back; then they update only the quotes.
// A strip adds the security to the self-selected list or removes it.
//
// Made new for each opening (jumpToPanKou, which also sends the first
// requests) and owned by the navigation stack. Main thread only.

#include "platform/ui/Button.h"
#include "ui/charts/IndexBarView.h"
#include "ui/charts/PanKouDetailTitleView.h"
#include "ui/charts/PanKouView.h"
#include "ui/detail/SelfSelButtons.h"
#include "ui/shell/ListViewAnimation.h"
#include "platform/ui/TableView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

class SecurityMinDataItem;

class PanKouViewController : public ViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr int kPage = 20;
    static constexpr int kAddTag = SelfSelButtons::kAddTag;
    static constexpr int kDelTag = SelfSelButtons::kDelTag;

    PanKouViewController();
    ~PanKouViewController() override;

    [[nodiscard]] PanKouView* baseInfo() const { return m_baseInfo.data(); }
    [[nodiscard]] TableView* detailCtns() const { return m_detailCtns.data(); }
    [[nodiscard]] ListViewAnimation* topLVA() const { return m_topLVA.data(); }
    [[nodiscard]] ListViewAnimation* bottomLVA() const { return m_bottomLVA.data(); }
    [[nodiscard]] Button* addSelBtn() const { return m_selfSel.addBtn(); }
    [[nodiscard]] Button* delSelBtn() const { return m_selfSel.delBtn(); }
    [[nodiscard]] int rowHeight() const { return m_rowHeight; }
    [[nodiscard]] int flipPageType() const { return m_flipPageType; }
    [[nodiscard]] bool isRefresh() const { return m_isRefresh; }
    [[nodiscard]] int rowCount() const { return int(m_dataArray.size()); }
    // The pull limits of the table: bottom B and top T.
    [[nodiscard]] qreal bottomLimit() const;
    [[nodiscard]] qreal topLimit() const { return -2.0 * m_rowHeight; }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override;
    void removeSelfView() override;
    void releaseResourceWhenRemoveView() override;
    void processRefresh(bool force);
    void refreshData() override { processRefresh(true); }
    void btnAction(Button& sender);
    void didBecomeActive() override;
    void responseUpdate(Timer& timer) override;
    void responseSecurityMin() override;
    void responseSelfSelOperation(int result) override;
    void resizeContents();

    void scrollViewDidScroll(ScrollView& view) override;
    void scrollViewDidEndDragging(ScrollView& view, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void holdOffset(qreal y);
    void releaseViews();

    QPointer<PanKouView> m_baseInfo;
    QPointer<PanKouDetailTitleView> m_detailTitle;
    QPointer<TableView> m_detailCtns;
    QPointer<ListViewAnimation> m_topLVA;
    QPointer<ListViewAnimation> m_bottomLVA;
    SelfSelButtons m_selfSel;
    QPointer<IndexBarView> m_indexbar;
    int m_rowHeight = 20;
    int m_flipPageType = 0;
    bool m_isRefresh = true;
    QList<SecurityMinDataItem> m_dataArray;
};
