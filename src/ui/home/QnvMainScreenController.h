#pragma once
// QnvMainScreenController: the market home screen, entry 0 of the screen
// manager's table and the root of the navigation stack.
//
// What the user sees: a page of function icons read from the build's icon
// list (a property list named after the broker code, keys ICONBTN and
// BTNTAG), a five-button tool bar (首页 排行 自选 交易 设置), a four-item
// pop-up menu and the navigation bar of the market screen base. Every icon
// goes to the function-id router.
//
// It also builds a quote panel (a quote list with its list buttons, a mini
// minute chart, news tabs and an embedded news page) inside a container
// that is never placed in the screen's view; the panel still requests and
// refreshes its data on the engine's timers, and its answers keep the
// engine's current security in step.
//
// The screen stays on the market engine's observer list for the whole run,
// so two of its answer handlers act while other screens are on top: the
// static-data handler opens the security that a search, a push message or a
// price-alert row looked up (the manager's autoSwitchType), and the
// account-error handler ends the application.
//
// Refresh times (savDistance) are the monotonic seconds of the screen base.
// Main thread only; created once by the screen manager.

#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/MarketSpinnerWait.h"
#include "ui/shell/ViewBaseController.h"

#include "platform/ui/ScrollView.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <optional>

class ActivityIndicatorView;
class BarButtonItem;
class Button;
class MainPageSelfSelListViewEX;
class Label;
class MainPageMinuteViewController;
class PageControl;

class QnvMainScreenController : public ViewBaseController,
                                public ScrollViewDelegate,
                                public BroPageViewResize,
                                public OwnListRequests {
public:
    // Function id of the message-alert icon (its badge counts messages).
    static constexpr int kMessageAlertTag = 1031;
    // Tag of the account-error alert.
    static constexpr int kAccountErrorAlertTag = 4;
    // Request type of the stock-list configuration document.
    static constexpr int kStockListConfigReqType = 10000;
    // Icon geometry.
    static constexpr int kIconWidth = 71;
    static constexpr int kIconHeight = 80;
    static constexpr int kIconRowPitch = 88;

    QnvMainScreenController();
    // The bundle images the screen draws when it is first shown.
    static QStringList firstImageNames();
    ~QnvMainScreenController() override;

    // ----- parts
    [[nodiscard]] PageControl* pageControl() const;
    [[nodiscard]] ScrollView* mScrollView() const { return m_mScrollView.data(); }
    [[nodiscard]] ScrollView* mWebViewScrollView() const { return m_mWebViewScrollView.data(); }
    [[nodiscard]] MainPageSelfSelListViewEX* listRowView() const;
    [[nodiscard]] MainPageMinuteViewController* minuteViewController() const { return m_minuteViewController; }
    // The embedded news page (nullptr while no browser is in the build).
    [[nodiscard]] ViewController* broController() const { return m_broController.data(); }
    [[nodiscard]] ActivityIndicatorView* activityView() const;
    [[nodiscard]] const QList<QPointer<Button>>& topBtnArray() const { return m_topBtnArray; }
    [[nodiscard]] const QList<QPointer<Button>>& tabBarArray() const { return m_tabBarArray; }
    [[nodiscard]] ScrollView* tabBarScrollView() const { return m_tabBarScrollView.data(); }
    [[nodiscard]] Label* leftTip() const;
    [[nodiscard]] Label* rightTip() const;
    [[nodiscard]] bool needChangeStock() const { return m_needChangeStock; }
    // The icons of the page, in building order.
    [[nodiscard]] QList<Button*> iconButtons() const;

    // ----- layout, pages and tool bar
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void loadHomeToolbar();
    void toolbarAction(BarButtonItem& item) override;
    void loadHomeMenuItem();
    void menuItemClick(CustomMenuView* menu, int index) override;
    void setIconbtns();
    void sendAction2(Button* button);
    void setMsgAlertBtnNumber(const QString& number);
    void doChangeHomePage() override;
    void switchPage(int page, bool animate);
    void loadScrollViewWithPage(int page);
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    // The news page reports its content size; the panel grows with it.
    void resizeWebViewSize(View* view, const SizeF& size) override;
    void resizeMainBrowser();
    void changeScrollTipStatus(ScrollView* scrollView);
    void scrollViewWillBeginDragging(ScrollView& view) override;
    void scrollViewDidScroll(ScrollView& view) override;

    // ----- data, refresh and answers
    void updateMainPageList(int kind);
    void requestData();
    // The ranking list from the panel list's position (sent: true).
    bool requestRankViewData() override;
    // The mini chart's group: static, dynamic data and minute values.
    void requestMinuteData(const QVariantMap& info);
    void sendAction(Button* button);
    void sendWebAction(Button* button);
    void onClicked(View* view, const QVariant& userdata) override;
    void refreshData() override;
    void didBecomeActive() override;
    void willResignActive() override;
    void requestStockListConfig();

    void responseSelfStock(int kind) override;
    void responseList(int kind) override;
    void responseNoData() override;
    void responseSecurityMinVal() override;
    void responseUpdate(Timer& timer) override;
    void responseSecurityStatic() override;
    void responseACCOUNTERR() override;
    void responseSelfSelOperation(int result) override;
    void responseNewMobileLogin() override;
    void responseHttpData(const QObject* object, const QVariant& jsonData, int reqType, int reqDataType,
                          const QString& url) override;

    // The market-side login retry of the index timer backs off while the
    // server refuses: the seconds to wait after the last attempt.
    [[nodiscard]] double loginRetryDelay() const { return m_loginRetryDelay; }

private:
    void buildPanel(const RectF& frame);
    void setTopItems();
    void setWebItems();
    void selectTopButton(Button* button);
    // After a list answer with `rows` rows in the engine.
    void listAnswered(qsizetype rows);
    // The news page loads only while it is on screen: its first load opens
    // the web engine (its libraries, its helper processes and well over a
    // hundred megabytes), which a page nobody sees must not cost. A load
    // asked for while it is not on screen notes the address; the page loads
    // the last one noted when it is next shown.
    void loadNewsPage(const QUrl& url);
    void reloadNewsPage();
    [[nodiscard]] bool isNewsPageOnScreen() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The minutes asked (sent): the spinner turns until they or the end of
    // their wait come.
    void startSpinner();
    void stopSpinner();
    void sendIndexRefresh();
    [[nodiscard]] bool isLoginRetryDue() const;
    [[nodiscard]] qreal pageWidth() const;

    QPointer<PageControl> m_pageControl;
    QPointer<ScrollView> m_mScrollView;
    QPointer<ScrollView> m_mWebViewScrollView;  // owned here: never in a view
    QPointer<MainPageSelfSelListViewEX> m_listRowView;
    MainPageMinuteViewController* m_minuteViewController = nullptr;
    QPointer<ViewController> m_broController;
    QPointer<ActivityIndicatorView> m_activityV;
    MarketSpinnerWait m_minuteWait;
    QList<QPointer<Button>> m_topBtnArray;
    QPointer<ScrollView> m_tabBarScrollView;
    QPointer<Label> m_leftTip;
    QPointer<Label> m_rightTip;
    QList<QPointer<Button>> m_tabBarArray;
    QList<QPointer<Button>> m_icons;
    bool m_needChangeStock = true;
    // The market login retry of the index timer: seconds between attempts
    // (0 before the first) and when the last one went out.
    double m_loginRetryDelay = 0;
    double m_lastLoginAttempt = -1;
    bool m_listFilledLogged = false;
    // An address noted while the news page was not on screen.
    std::optional<QUrl> m_heldNewsPage;
};
