// QnvMainScreenController: layout, pages, tool bar, menu, badge and the
// trading-mode confirmations.

#include "ui/home/QnvMainScreenController.h"

#include "market/engine/DataEngine.h"
#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/WTConfigLoader.h"
#include "ui/home/FunctionRouter.h"
#include "ui/lists/MainPageSelfSelListViewEX.h"
#include "ui/home/HomeLog.h"
#include "ui/shell/Palette.h"
#include "ui/shell/SubviewSlot.h"
#include "ui/widgets/CustomBadgeButton.h"
#include "ui/home/MainPageMinuteViewController.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/shell/CustomMenuView.h"
#include "ui/shell/GraphicViewBase.h"
#include "ui/shell/ITradingEntry.h"
#include "util/Util.h"

namespace {

// The property list is looked up by the broker flag, so each broker's build can bring its own
// icons. The preload list and the icon grid both use this path and therefore agree.
QString iconConfigPath()
{
    return Bundle::mainBundle().pathForResource(WTConfigLoader().hasQSFLAG(), QStringLiteral("plist"));
}

// The broker's home icons: their image names (ICONBTN) and tags (BTNTAG).
QVariantMap iconConfig(const QString& path)
{
    // A path that was not found and a file that cannot be read both end as an empty map, which
    // later yields no icons rather than an error.
    if (path.isEmpty())
        return {};
    const std::optional<QVariant> read = PlistStore::readFile(path);
    return read ? read->toMap() : QVariantMap();
}

// Where the panel's parts sit (points).
constexpr qreal kChartTop = 30;
constexpr qreal kChartHeight = 160;
// Follows from the chart: 30 + 160 = 190. The news page then starts one tab height lower, at 190 +
// 30 = 220. These values are written out, so a change to one must be carried to the others and to
// the chart controller's own frame and height.
constexpr qreal kStripTop = 190;
constexpr qreal kTabHeight = 30;
constexpr qreal kNewsTop = 220;
constexpr qreal kPageControlHeight = 7;
constexpr qreal kPageControlGap = 28;
constexpr qreal kMenuHeight = 60;
constexpr qreal kTipWidth = 15;
constexpr double kIconActionDelay = 0.01;
const QColor kTipColor = palette::kTipText;

RectF appFrame()
{
    return Screen::main().applicationFrame();
}

// The screen is the tall phone (640 x 1136 pixels).
bool isTallScreen()
{
    return Screen::main().height() >= 568;
}

Label* makeTip(const QString& text, const RectF& frame)
{
    auto* tip = new Label(frame);
    tip->setText(text);
    tip->setFont(Fonts::boldSystemFont(18));
    tip->setTextColor(kTipColor);
    tip->setBackgroundColor(Qt::transparent);
    tip->setTextAlignment(TextAlignment::Center);
    tip->setUserInteractionEnabled(false);
    return tip;
}

} // namespace

QnvMainScreenController::QnvMainScreenController()
{
    setIsNeedRequest(false);
}

QnvMainScreenController::~QnvMainScreenController()
{
    // The panel container is in no view: it is ours.
    delete m_mWebViewScrollView.data();
    // A raw pointer that is null until buildPanel() has run; deleting null does nothing, so a
    // screen that was never shown can be destroyed too.
    delete m_minuteViewController;
}

PageControl* QnvMainScreenController::pageControl() const
{
    return m_pageControl.data();
}

MainPageSelfSelListViewEX* QnvMainScreenController::listRowView() const
{
    return m_listRowView.data();
}

ActivityIndicatorView* QnvMainScreenController::activityView() const
{
    return m_activityV.data();
}

Label* QnvMainScreenController::leftTip() const
{
    return m_leftTip.data();
}

Label* QnvMainScreenController::rightTip() const
{
    return m_rightTip.data();
}

qreal QnvMainScreenController::pageWidth() const
{
    // Falls back to the application frame's width while the scroll view does not exist or after it
    // has gone.
    return m_mScrollView ? m_mScrollView->frame().width() : appFrame().width();
}

QList<Button*> QnvMainScreenController::iconButtons() const
{
    return liveViews(m_icons);
}

// ----- building ------------------------------------------------------------------------

void QnvMainScreenController::loadSelfView()
{
    DataEngine* engine = DataEngine::Instance();
    const RectF frame = appFrame();
    const qreal w = frame.width();
    const qreal h = frame.height();

    titleV()->setTitleText(engine->ProName, QString());

    View* root = coverRoot(frame, palette::kScreenBackground);

    auto* scroll = new ScrollView(RectF(0, 0, w, h - kNavBarHeight - kToolbarHeight));
    // The content is 60 points taller than the view. The background is later sized from this
    // content height, so it covers the extra part as well.
    scroll->setContentSize(SizeF(w, scroll->frame().height() + 60));
    scroll->setAlwaysBounceVertical(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setPagingEnabled(false);
    scroll->setDelegate(this);
    // The icons are a grid for the desktop's arrow keys.
    keynav::setRole(scroll, keynav::Role::Grid);
    m_mScrollView = scroll;

    // Must come before setTopItems() and setWebItems(), which return without adding anything while
    // the panel's scroll views do not exist.
    buildPanel(frame);

    auto* pages = new PageControl(
        RectF(0, h - kNavBarHeight - kToolbarHeight - kPageControlGap - kPageControlHeight, w, kPageControlHeight));
    pages->setNumberOfPages(2);
    // Page 1 matches the loadScrollViewWithPage(1) call below. viewWillAppear() compares this
    // value with the engine's page number to decide whether another background is needed.
    pages->setCurrentPage(1);
    pages->setHidden(true);
    pages->setUserInteractionEnabled(false);
    m_pageControl = pages;

    root->addSubview(scroll);
    root->addSubview(pages);

    setTopItems();
    setWebItems();
    loadScrollViewWithPage(1);

    placeToolbar2(root, h - kNavBarHeight - kToolbarHeight, w);
    loadHomeToolbar();

    // With a home page index of 0 the number becomes 1, equal to the page control, so the first
    // appearance loads no further page. Any other index gives 0, and page 0 is loaded then.
    engine->nMainScreenPageNumber = engine->nHomePageIndex == 0 ? 1 : 0;

    loadHomeMenuItem();
    showNavRightBtn();
    showLeftNavCustomView(engine->isSuccessLogin && !engine->reg_username.isEmpty());

    // The same list kind that the mini chart's controller starts with (kDefaultListViewTag), so a
    // tap on the chart and the list agree from the start.
    if (m_listRowView)
        m_listRowView->setViewType(1025);
    if (!m_topBtnArray.isEmpty())
        selectTopButton(m_topBtnArray.first());
    if (!m_tabBarArray.isEmpty() && m_tabBarArray.first())
        m_tabBarArray.first()->setSelected(true);
    // Nothing has scrolled yet, so no scroll callback has set the arrows. This first call needs
    // the content size that setTopItems() gave the strip.
    changeScrollTipStatus(m_tabBarScrollView);
    requestStockListConfig();
}

void QnvMainScreenController::buildPanel(const RectF& frame)
{
    DataEngine* engine = DataEngine::Instance();
    const qreal w = frame.width();
    const qreal h = frame.height();
    const qreal half = w / 2;

    auto* panel = new ScrollView(
        RectF(0, 0, w, h - kNavBarHeight - kToolbarHeight - kPageControlHeight - kStripHeight - 1));
    panel->setDelegate(this);
    // Content as large as the frame leaves nothing to scroll until the news page reports its
    // height to resizeWebViewSize().
    panel->setContentSize(panel->frame().size());
    m_mWebViewScrollView = panel;

    auto* strip = new ImageView(RectF(0, kStripTop, w, kTabHeight));
    strip->setImage(Image::named(QStringLiteral("BG_32H.png")));
    auto* chartBackground = new ImageView(RectF(half, kChartTop, half, kChartHeight));
    chartBackground->setImage(Image::named(QStringLiteral("MAINPAGEBG.png")));

    m_minuteViewController = new MainPageMinuteViewController();
    // The chart's root view places itself in the left half, 30 points down and 160 high; the list
    // and its background take the right half at the same height.
    View* chart = m_minuteViewController->view();

    auto* list = new MainPageSelfSelListViewEX(RectF(half, kChartTop, half, kChartHeight), this);
    list->attachOperation(this);
    list->setIsShowSelfSelList(true);
    m_listRowView = list;

    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White);
    // The middle of the chart, not of the panel: on a width of 320 this is x = 80 and y = 30 + 80
    // = 110.
    spinner->setCenter(PointF(half / 2, kChartTop + kChartHeight / 2));
    spinner->setHidesWhenStopped(true);
    m_activityV = spinner;

    auto* buttons = new ScrollView(RectF(0, 0, w, kTabHeight));
    buttons->setShowsHorizontalScrollIndicator(false);
    buttons->setDelegate(this);
    m_tabBarScrollView = buttons;
    m_leftTip = makeTip(QStringLiteral("«"), RectF(0, 0, kTipWidth, kTabHeight));
    m_rightTip = makeTip(QStringLiteral("»"), RectF(w - kTipWidth, 0, kTipWidth, kTabHeight));

    // Later subviews lie above earlier ones. The background image therefore goes in before the
    // list, the arrows after the button strip they overlap, and the spinner last so that the chart
    // does not cover it.
    panel->addSubview(buttons);
    panel->addSubview(strip);
    panel->addSubview(chartBackground);
    panel->addSubview(list);
    panel->addSubview(chart);
    panel->addSubview(m_leftTip);
    panel->addSubview(m_rightTip);
    panel->addSubview(spinner);

    // The embedded news page, when the build has the browser.
    const qreal newsHeight = (h - kNavBarHeight - kToolbarHeight) - 30 - 30 - kChartHeight - kStripHeight;
    if (ViewController* news = ScreenRegistry::create(ScreenClass::BroPageHomeController)) {
        news->setParent(this);
        m_broController = news;
        // The registry hands out a plain view controller. The browser calls are made only if it
        // also implements BrowserScreen; its view is placed in the panel either way.
        if (auto* page = dynamic_cast<BrowserScreen*>(news)) {
            page->setSizeDelegate(this);
            page->setTitleText(QStringLiteral("朔衡"), QString());
        }
        news->view()->setFrame(RectF(0, kNewsTop, w, newsHeight));
        panel->addSubview(news->view());
        // The filter is in place before the first load is asked for, so events of the page's view
        // already reach eventFilter() if that address has to be held.
        news->view()->installEventFilter(this);
        loadNewsPage(QUrl(engine->m_strMainPageURL));
    }
}

void QnvMainScreenController::setTopItems()
{
    if (!m_tabBarScrollView)
        return;
    const QList<int>& ids = DataEngine::Instance()->mainPageBtnFuncArray;
    const int width = int(appFrame().width());
    // Four buttons of 71 points take 284, and the rest is split into eight margins, one on each
    // side of a button. At 320 this gives e = 4 and a step of 79, so the buttons start at 4, 83,
    // 162 and 241. Further buttons continue to the right.
    const int e = (width - 284) / 8;
    for (int i = 0; i < ids.size(); ++i) {
        auto* button = new Button(Button::Type::Custom, RectF(e + (2 * e + 71) * i, 0, 71, kTabHeight));
        button->setTitle(Util::getTitleByTag(ids.at(i)));
        button->titleLabel()->setFont(Fonts::boldSystemFont(14));
        // The tag is the function id itself, so the handler can tell the buttons apart without
        // knowing their order.
        button->setTag(ids.at(i));
        button->setBackgroundImage(Image::named(QStringLiteral("HighlightItem.png")), Button::Selected);
        // The handler holds a guarded pointer, so a tap delivered after the screen is gone does
        // nothing.
        QPointer<QnvMainScreenController> self(this);
        button->addTarget(Control::TouchUpInside, [self](Control& sender) {
            if (self)
                self->sendAction(static_cast<Button*>(&sender));
        });
        m_tabBarScrollView->addSubview(button);
        m_topBtnArray.append(button);
    }
    const qreal stripWidth = m_tabBarScrollView->frame().width();
    // Each button counts for a quarter of the strip: five ids on a width of 320 give 400 points to
    // scroll through, while four just fill it. No ids give a width of 0.
    m_tabBarScrollView->setContentSize(SizeF(stripWidth / 4 * ids.size(), kTabHeight));
}

void QnvMainScreenController::setWebItems()
{
    if (!m_mWebViewScrollView)
        return;
    const QStringList titles = {QStringLiteral("今日头条"), QStringLiteral("滚动新闻"), QStringLiteral("早晚报"),
                                QStringLiteral("研究报告"), QStringLiteral("更多")};
    const int width = int(appFrame().width());
    // Five tabs of 63 points take 315. At a width of 320 the integer division 5 / 8 gives d = 0,
    // so the tabs stand edge to edge at 0, 63, 126, 189 and 252.
    const int d = (width - 315) / 8;
    for (int i = 0; i < titles.size(); ++i) {
        auto* tab = new Button(Button::Type::Custom, RectF(d + (2 * d + 63) * i, kStripTop, 63, kTabHeight));
        tab->setTitle(titles.at(i));
        tab->titleLabel()->setFont(Fonts::boldSystemFont(12));
        // Here the tag is the tab's position from 0 to 4, not a function id as on the list
        // buttons. Reordering the titles changes what each tag means to sendWebAction().
        tab->setTag(i);
        tab->setBackgroundImage(Image::named(QStringLiteral("HighlightItem.png")), Button::Selected);
        QPointer<QnvMainScreenController> self(this);
        tab->addTarget(Control::TouchUpInside, [self](Control& sender) {
            if (self)
                self->sendWebAction(static_cast<Button*>(&sender));
        });
        m_mWebViewScrollView->addSubview(tab);
        m_tabBarArray.append(tab);
    }
}

void QnvMainScreenController::loadScrollViewWithPage(int page)
{
    if (page < 0 || !m_mScrollView)
        return;
    const qreal w = pageWidth();
    const QString name = isTallScreen() ? QStringLiteral("MM_BG1136.png") : QStringLiteral("MM_BG.png");
    auto* background =
        new ImageViewBase(RectF(page * w, 0, w, m_mScrollView->contentSize().height()), this, name);
    background->attachOperation(this);
    // The icons are built once and stay on top: a page built again only
    // lays its background under them (a second set would cover the first,
    // badge and all).
    if (m_icons.isEmpty()) {
        // The background goes in first so that the icons lie above it. If the icon list yields
        // nothing, m_icons stays empty and the next page load tries to build the icons again.
        m_mScrollView->addSubview(background);
        setIconbtns();
    } else {
        m_mScrollView->insertSubviewBelow(background, m_icons.first());
    }
}

// Static, so the names can be had before a screen exists. It lists each ICONBTN entry, even one
// that setIconbtns() leaves out because it has no matching tag.
QStringList QnvMainScreenController::firstImageNames()
{
    QStringList names{QStringLiteral("BG_32H.png"), QStringLiteral("MAINPAGEBG.png"),
                      QStringLiteral("HighlightItem.png")};
    for (const QVariant& image : iconConfig(iconConfigPath()).value(QStringLiteral("ICONBTN")).toList())
        names << image.toString();
    return names;
}

void QnvMainScreenController::setIconbtns()
{
    if (!m_mScrollView)
        return;
    const QString path = iconConfigPath();
    qCInfo(lcHome) << "home icons:" << path;
    const QVariantMap icons = iconConfig(path);
    const QVariantList images = icons.value(QStringLiteral("ICONBTN")).toList();
    const QVariantList tags = icons.value(QStringLiteral("BTNTAG")).toList();
    const int w = int(pageWidth());
    // Three icons of 71 points take 213, and the rest is split into six margins. At 320 this gives
    // g = 17 and a step of 105, so the columns start at 17, 122 and 227. Icon 4 falls in column 1
    // of row 1, at x = 122 and y = 2 + 88 = 90.
    const int g = (w - 213) / 6;
    // Image and tag are paired by position. The shorter list sets the count, so surplus entries of
    // the other are ignored and no index runs past the end.
    const int count = int(qMin(images.size(), tags.size()));
    for (int i = 0; i < count; ++i) {
        const int tag = tags.at(i).toInt();
        auto* icon = new CustomBadgeButton(
            RectF(g + (2 * g + kIconWidth) * (i % 3), 2 + kIconRowPitch * (i / 3), kIconWidth, kIconHeight));
        icon->setBackgroundImage(Image::named(images.at(i).toString()));
        icon->setTag(tag);
        icon->setTitle(Util::getTitleByTag(tag));
        icon->titleLabel()->setFont(Fonts::boldSystemFont(14));
        icon->setContentVerticalAlignment(Control::VerticalAlignment::Bottom);
        QPointer<QnvMainScreenController> self(this);
        icon->addTarget(Control::TouchUpInside, [self](Control& sender) {
            if (self)
                self->sendAction2(static_cast<Button*>(&sender));
        });
        m_mScrollView->addSubview(icon);
        // The list also tells loadScrollViewWithPage() that the icons exist, and its first entry
        // marks where a new background is inserted.
        m_icons.append(icon);
    }
    const qreal frameHeight = appFrame().height();
    // With the height set in loadSelfView(), a tall screen's view equals the limit and scrolling
    // goes off; on a shorter screen the limit is 20 points lower, so scrolling stays on.
    const qreal limit = frameHeight - kToolbarHeight - kNavBarHeight - (isTallScreen() ? 0 : 20);
    m_mScrollView->setScrollEnabled(m_mScrollView->frame().height() > limit);
}

void QnvMainScreenController::sendAction2(Button* button)
{
    // Both the screen and the button can be destroyed during the delay, so each is held by a
    // guarded pointer and checked before switchView() runs.
    QPointer<Button> sender(button);
    QPointer<QnvMainScreenController> self(this);
    runAfterDelay(kIconActionDelay, [self, sender] {
        if (self && sender)
            self->switchView(sender.data());
    }, this);
}

void QnvMainScreenController::setMsgAlertBtnNumber(const QString& number)
{
    if (!m_mScrollView)
        return;
    for (View* subview : m_mScrollView->subviews()) {
        // Backgrounds are subviews of the same scroll view, and the cast skips them. The first
        // icon with the message-alert id takes the number; if the broker's list has no such icon,
        // the number is dropped.
        auto* badge = dynamic_cast<CustomBadgeButton*>(subview);
        if (badge && badge->tag() == kMessageAlertTag) {
            badge->setBageValue(number);
            return;
        }
    }
}

// ----- appearance ----------------------------------------------------------------------

void QnvMainScreenController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    m_needChangeStock = true;
    if (m_minuteViewController)
        m_minuteViewController->setUpdateState(true);
    const int page = DataEngine::Instance()->nMainScreenPageNumber;
    // This comparison has to come before switchPage(), which sets both numbers to 0 and would hide
    // a difference.
    if (m_pageControl && page != m_pageControl->currentPage())
        loadScrollViewWithPage(page);
    switchPage(page, false);
}

void QnvMainScreenController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    setIsNeedRequest(true);
    // Undone by viewWillAppear(), so the chart's update flag is on only between appearing and
    // disappearing.
    if (m_minuteViewController)
        m_minuteViewController->setUpdateState(false);
    removeMenuView();
    saveCurDistance();
}

// ----- pages ---------------------------------------------------------------------------

void QnvMainScreenController::doChangeHomePage()
{
    // The 1 is short-lived: switchPage() sets the engine's number back to 0 before it returns.
    DataEngine::Instance()->nMainScreenPageNumber = 1;
    switchPage(1, true);
}

void QnvMainScreenController::switchPage(int page, bool animate)
{
    // The page asked for has no effect: the view scrolls to its origin, and the page control and
    // the engine's number both end at 0. Keeping these two equal stops viewWillAppear() from
    // laying another background.
    Q_UNUSED(page);
    if (m_mScrollView)
        m_mScrollView->setContentOffset(PointF(0, 0), animate);
    if (m_pageControl && m_pageControl->currentPage() != 0)
        m_pageControl->setCurrentPage(0);
    DataEngine::Instance()->nMainScreenPageNumber = 0;
}

// ----- tool bar and menu -------------------------------------------------------------------

void QnvMainScreenController::loadHomeToolbar()
{
    loadToolbarItems({QStringLiteral("首页"), QStringLiteral("排行"), QStringLiteral("自选"), QStringLiteral("交易"),
                      QStringLiteral("设置")});
}

void QnvMainScreenController::toolbarAction(BarButtonItem& item)
{
    // The router gets the first try; only an item it does not take falls through to the base
    // class.
    if (!FunctionRouter::Instance().settingsBarAction(*this, item.tag()))
        ViewBaseController::toolbarAction(item);
}

void QnvMainScreenController::loadHomeMenuItem()
{
    // The titles, the images and the cases in menuItemClick() are tied together by position, so a
    // change of order must be made in all three.
    loadMenuItems(1, 4, kMenuHeight,
                  {QStringLiteral("专家直播"), QStringLiteral("关注度"), QStringLiteral("推荐好友"),
                   QStringLiteral("意见反馈")},
                  {QStringLiteral("menu_Broadcast.png"), QStringLiteral("menu_community.png"),
                   QStringLiteral("menu_recommand.png"), QStringLiteral("menu_feedback.png")});
}

void QnvMainScreenController::menuItemClick(CustomMenuView* menu, int index)
{
    // Only this screen's own current menu is answered; a null menu or another one is ignored and
    // not closed.
    if (!menu || menu != customMenuV())
        return;
    FunctionRouter& router = FunctionRouter::Instance();
    switch (index) {
    case 0:
        router.jumpToBrowser(*this, 2);
        break;
    case 1:
        router.jumpToBrowser(*this, 1);
        break;
    case 2:
        router.jumpToRecommand(*this);
        break;
    case 3:
        router.jumpToBrowser(*this, 11);
        break;
    default:
        break;
    }
    removeMenuViewAnimate();
}

// ----- alerts --------------------------------------------------------------------------

void QnvMainScreenController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The account-error alert ends the application whichever button was pressed, and before any
    // trading code sees the alert.
    if (alert.tag() == kAccountErrorAlertTag) {
        Application::shared().terminate();
        return;
    }
    // The trading entry settles the switch alerts it raised itself (the
    // option system's among them).
    if (ITradingEntry* entry = ITradingEntry::instance(); entry && entry->switchSystemConfirmed(*this, alert, index))
        return;
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // The alerts are told apart by object identity, not by tag. Only button 1 confirms; any other
    // button or alert returns below with the trading mode and the session untouched.
    if (&alert == msgMARGIN() && index == 1) {
        trade->IS_ASTOCK = false;
        trade->IS_MARGIN = true;
        trade->IS_MONEY = false;
    } else if (&alert == msgASTOCK() && index == 1) {
        trade->IS_ASTOCK = true;
        trade->IS_MARGIN = false;
        trade->IS_MONEY = false;
    } else if (&alert == msgMONEY() && index == 1) {
        trade->IS_ASTOCK = false;
        trade->IS_MARGIN = false;
        trade->IS_MONEY = true;
    } else {
        return;
    }
    // Reached only after a confirmed switch to one of the three systems above, so the option mode
    // has to end. One of the four flags is then true.
    trade->IS_STOCKOPTION = false;
    // The session of the other system ends here: head, chosen account and
    // the kept reply buffers are zeroed and the secrets wiped.
    trade->logout();
    trade->LoginOK = false;
    // The new login is sent only after the old session has ended and LoginOK is cleared. Without a
    // trading entry the mode is still switched, but no login goes out.
    if (ITradingEntry* entry = ITradingEntry::instance())
        entry->sendMobileAutoLogin(*this);
}

// ----- the panel's layout -------------------------------------------------------------------

void QnvMainScreenController::resizeWebViewSize(View* page, const SizeF& size)
{
    if (!page || !m_mWebViewScrollView)
        return;
    RectF frame = page->frame();
    frame.setHeight(size.height());
    page->setFrame(frame);
    // The scrollable height is the news page's top plus its reported height: a page of 900 points
    // gives 220 + 900 = 1120.
    m_mWebViewScrollView->setContentSize(SizeF(m_mWebViewScrollView->frame().width(), kNewsTop + size.height()));
    m_mWebViewScrollView->setScrollEnabled(true);
}

void QnvMainScreenController::resizeMainBrowser()
{
    if (!m_mWebViewScrollView || !m_broController || !m_broController->isViewLoaded())
        return;
    const qreal pageHeight = m_broController->view()->frame().height();
    // Uses the page's present frame height and adds 30 points of room at the end: 900 points give
    // 220 + 30 + 900 = 1150.
    m_mWebViewScrollView->setContentSize(
        SizeF(m_mWebViewScrollView->frame().width(), kNewsTop + 30 + pageHeight));
}

void QnvMainScreenController::changeScrollTipStatus(ScrollView* scrollView)
{
    if (!scrollView || !m_leftTip || !m_rightTip)
        return;
    const qreal offset = scrollView->contentOffset().x();
    // An arrow shows only if there is more on its side. With 400 points of content in a 320-point
    // strip, offset 0 shows the right arrow, 40 shows both and 80 only the left. Content that fits
    // shows neither.
    m_leftTip->setHidden(!(offset > 1e-7));
    m_rightTip->setHidden(!(offset < scrollView->contentSize().width() - scrollView->frame().width()));
}

void QnvMainScreenController::scrollViewWillBeginDragging(ScrollView& view)
{
    // Only a drag of the panel that starts within its first screen height measures the news page
    // again; further down the content size stays as it is.
    if (&view == m_mWebViewScrollView.data() && view.contentOffset().y() <= view.frame().height())
        resizeMainBrowser();
}

void QnvMainScreenController::scrollViewDidScroll(ScrollView& view)
{
    // The icon page, the panel and the button strip all report to this delegate, but the arrows
    // belong to the strip alone.
    if (&view == m_tabBarScrollView.data())
        changeScrollTipStatus(&view);
}
