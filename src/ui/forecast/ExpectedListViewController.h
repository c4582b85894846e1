#pragma once
// ExpectedListViewController ("盈利预期", table entry 12): the consensus
// earnings-forecast grid of one of six periods ("1日" to "3月"), chosen on
// the period bar under the grid. Pages are JSON documents of the
// information web site; a page names the addresses of its neighbours, which
// are followed only on that site. A tapped row opens the stock's detail
// screen, which then steps through the rows of the page (the engine's
// expectedlist). The bar's highlight follows the period the grid shows:
// only the answer to the last page asked for is shown, so a late answer for
// a period or page left behind changes nothing. Main thread only.
#include "ui/features/ExpectedListView.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/ScrollViewToolBarOperation.h"

class ImageView;
class ScrollViewToolBar;

class ExpectedListViewController : public ViewBaseController,
                                   public MarketScreenSetup,
                                   public ScrollViewToolBarOperation,
                                   public ExpectedListOperation {
public:
    static constexpr int kPeriodCount = 6;
    static constexpr int kFirstReqID = 10000;

    ExpectedListViewController();
    ~ExpectedListViewController() override;

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void releaseResourceWhenDidUnload() override;
    void refreshData() override { loadJSon(); }

    // The first page of the current period.
    void loadJSon();
    // The current period's first page on the information site (invalid for
    // a period outside 0..5, or without a configured site); sets reqID.
    QUrl getListReqURL();
    // A period tag as the grid takes it: 0..5 themselves, anything else -1.
    [[nodiscard]] static int processScrollBar(int tag);

    void reqExpectedData(bool next) override;
    void scrollToolBarItemClick(Button* item, int barType) override;
    void onClicked(View* view, const QVariant& userdata) override;
    void responseHttpData(const QObject* object, const QVariant& jsonData, int reqType, int reqDataType,
                          const QString& url) override;
    void reloadListTitle();

    // Lays the views out for the window: landscape when wider than tall.
    void resizeViews(bool landscape);

    [[nodiscard]] ExpectedListView* listRowView() const { return m_listRowView; }
    [[nodiscard]] ScrollViewToolBar* scrolltoolbar() const { return m_scrolltoolbar; }
    [[nodiscard]] ImageView* indexView() const { return m_indexView; }
    [[nodiscard]] const QStringList& toolBarArray() const { return m_toolBarArray; }
    [[nodiscard]] int curSelBarIndex() const { return m_mCurSelBarIndex; }
    [[nodiscard]] int reqID() const { return m_reqID; }
    // The address of the last page asked for (empty before the first).
    [[nodiscard]] const QString& sentURL() const { return m_sentURL; }

private:
    void setScrollBarOffset();
    void sendRequest(const QUrl& url);

    ExpectedListView* m_listRowView = nullptr;
    ScrollViewToolBar* m_scrolltoolbar = nullptr;
    ImageView* m_indexView = nullptr;
    QStringList m_toolBarArray;
    int m_mCurSelBarIndex = 0;
    int m_reqID = kFirstReqID;
    QString m_sentURL;
    bool m_landscape = false;
};
