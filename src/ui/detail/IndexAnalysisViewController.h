#pragma once
// IndexAnalysisViewController ("分析"): two pages swiped sideways for the
// market of an index: the index contribution list ("指数贡献", page 0) and
// the big-order monitor ("大单监控", page 1). Every settled swipe requests
// the page now shown; a row of the contribution list opens that stock's
// detail screen, which then pages through the contribution list. No timer
// refresh: a swipe, "刷新" or a return to the foreground.
//
// Made new for each opening (jumpToIndexAnalysis, which sends the first
// contribution request) and owned by the navigation stack. Main thread only.

#include "platform/ui/PageControl.h"
#include "ui/charts/IndexBarView.h"
#include "ui/lists/IndexBigView.h"
#include "ui/lists/IndexGXListView.h"
#include "platform/ui/ScrollView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>


class IndexAnalysisViewController : public ViewBaseController, public ScrollViewDelegate {
public:
    static constexpr int kRows = 30;

    IndexAnalysisViewController();

    [[nodiscard]] QString stkCode() const { return m_stkCode; }
    void setStkCode(const QString& code) { m_stkCode = code; }
    [[nodiscard]] ScrollView* mScrollView() const { return m_mScrollView.data(); }
    [[nodiscard]] IndexGXListView* indexgxlistview() const { return m_indexgxlistview.data(); }
    [[nodiscard]] IndexBigView* ddkzV() const { return m_ddkzV.data(); }
    [[nodiscard]] PageControl* pageControl() const { return m_pageControl.data(); }
    [[nodiscard]] int currentPage() const;
    [[nodiscard]] static qreal pageHeight();

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void processRefresh(bool force);
    void refreshData() override { processRefresh(true); }
    void didBecomeActive() override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;
    void onClicked(View* view, const QVariant& userdata) override;
    void responseIndexGX() override;
    void removeSelfView() override;

private:
    QString m_stkCode;
    QPointer<ScrollView> m_mScrollView;
    QPointer<IndexGXListView> m_indexgxlistview;
    QPointer<IndexBigView> m_ddkzV;
    QPointer<PageControl> m_pageControl;
    QPointer<IndexBarView> m_indexbar;
};
