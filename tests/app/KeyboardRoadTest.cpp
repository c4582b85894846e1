// The assembled application by the desktop keyboard: a table of screens and
// keys walked from the home screen with keys only (the icons by the arrows,
// the code search by typing, its results, the detail's tabs, a quote list,
// the pages with a 返回 of their own left by Escape), and every trading
// form's submit button taking a click while a field is being edited, with
// nothing over it; the application's own keypad, date pickers and choice
// panels rising over a form leave the field they serve and its submit
// button clear.

#include "TradeRoadSupport.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "ui/account/RecommandController.h"
#include "ui/account/RegistController.h"
#include "ui/account/SubscriberLoginC.h"
#include "ui/alerts/stkPriceAlertSettingController.h"
#include "ui/branches/AppointOpenAccountForms.h"
#include "ui/charts/KLineView.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/quote/KeypadController.h"
#include "ui/quote/StockListViewController.h"
#include "ui/shell/CustomMenuView.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/shell/ScrollTableListViewBase.h"
#include "ui/shell/TradeSlots.h"
#include "ui/shell/customerLabelCell.h"
#include "ui/speech/SpeakAlertView.h"
#include "ui/settings/MultipleListTableViewC.h"
#include "ui/settings/RefreshRateSettings.h"
#include "ui/settings/SystemSettingsController.h"
#include "ui/trade-framework/WTNotAvailableController.h"
#include "ui/trade-fund/AIPOpen.h"
#include "ui/trade-fund/FundQueries.h"
#include "ui/trade-fund/OpenEndFundForms.h"
#include "ui/trade-kit/WTDateBaseController.h"
#include "ui/trade-kit/WTStockListView.h"
#include "ui/trade-margin/CollateralTransferForms.h"
#include "ui/trade-margin/MarginOrderForms.h"
#include "ui/trade-repurchase/FundAccountForm.h"
#include "ui/trade-repurchase/MoneyCenterScreens.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/NewShareScreens.h"
#include "ui/trade-stock/StockQueryHosts.h"
#include "ui/trade-stock/Warrant.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"
#include "ui/browser/BroPageController.h"
#include "ui/products/StockOptionListViewController.h"
#include "ui/service-contract/ElectronicContractsFlow.h"
#include "ui/widgets/CustomToolBar.h"
#include "ui/widgets/CustomeAlertView.h"
#include "ui/widgets/ScrollViewToolBar.h"
#include "platform/ui/web/WebView.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>
#include <typeinfo>

using namespace roadtest;

namespace {

class KeyboardRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_keyboard_road");
        TradeRoadFixture::SetUp();
    }

    // The login road, each form's button clicked while its last field is
    // still being edited, up to the trading menu.
    void logIn()
    {
        BarButtonItem* tradeItem = nullptr;
        for (BarButtonItem* item : home()->toolbar2()->items()) {
            if (item->title() == QStringLiteral("交易"))
                tradeItem = item;
        }
        ASSERT_NE(tradeItem, nullptr);
        click(home()->toolbar2()->viewForItem(tradeItem));
        MobileFormScreen* verify = nullptr;
        ASSERT_TRUE(settle([&] { return (verify = dynamic_cast<MobileFormScreen*>(top())) != nullptr; })) << topName();
        type(verify->mobileField(), QStringLiteral("13800000000"));
        type(verify->secondField(), QStringLiteral("123456"));
        ASSERT_TRUE(editedField());
        click(verify->confirmButton());
        auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
        ASSERT_TRUE(waitForTop(login)) << topName();
        type(login->accountList()->textField(), QStringLiteral("10001000"));
        type(login->passwordField(), QStringLiteral("111111"));
        ASSERT_TRUE(editedField());
        shot("login_editing");
        click(login->loginButton());
        ASSERT_TRUE(waitForTop(slot(0))) << topName();
    }

    QnvMainScreenController* home() const { return manager()->homeScreen(); }
    int homeIcon(int tag) const
    {
        const QList<Button*> icons = home()->iconButtons();
        for (int i = 0; i < icons.size(); ++i) {
            if (icons.at(i)->tag() == tag)
                return i;
        }
        return -1;
    }
    // The home icon the arrows chose, by its function id.
    int chosenIcon() const
    {
        const QList<Button*> icons = home()->iconButtons();
        const int item = keynav::selectedItem();
        return keynav::selectedView() == home()->mScrollView() && item >= 0 && item < icons.size()
            ? icons.at(item)->tag()
            : -1;
    }
    bool isTab(Button* tab) const { return tab && !tab->backgroundImage().isNull(); }
    // The list of the screen on top once it has its rows and the market has
    // no request out that could refill them; null before.
    ScrollTableListViewBase* settledList() const
    {
        if (top() == home() || top() == nullptr || home()->view()->window())
            return nullptr;
        if (!qnvtest::marketIdle())
            return nullptr;
        // By dynamic_cast: the views are no QObject classes of their own,
        // so findChildren<ScrollTableListViewBase*> takes any view.
        for (View* view : top()->view()->findChildren<View*>()) {
            auto* list = dynamic_cast<ScrollTableListViewBase*>(view);
            if (list && road::reachable(list) && list->getTableRowCount() > 0)
                return list;
        }
        return nullptr;
    }

    // Tab round the screen on top: every stop (until one comes again) is the
    // field being edited, on screen, or an item ringed where it shows, not
    // under another view.
    void everyTabStopWearsTheRing()
    {
        ViewController* screen = top();
        // A stop: the field being edited (item -2), or the view chosen and its
        // item (-1: none, so no ring).
        const auto stop = [] {
            if (auto* field = dynamic_cast<TextField*>(Responder::firstResponder()); field && road::shown(field))
                return qMakePair(static_cast<View*>(field), -2);
            return qMakePair(keynav::selectedView(), keynav::selectedItem());
        };
        QList<QPair<View*, int>> stops;
        for (int i = 0; i < 30; ++i) {
            press(Qt::Key_Tab);
            ASSERT_EQ(top(), screen) << "Tab left the screen";
            const QPair<View*, int> now = stop();
            SCOPED_TRACE(testing::Message() << "stop " << i << ": "
                                            << (now.first ? typeid(*now.first).name() : "none") << " item "
                                            << now.second);
            ASSERT_NE(now.first, nullptr) << "Tab chose nothing";
            if (stops.contains(now))
                break;
            stops.append(now);
            if (now.second == -2) {
                EXPECT_TRUE(road::reachable(now.first)) << "the field edited is not on screen";
                continue;
            }
            EXPECT_GE(now.second, 0) << "a stop without an item to ring";
            View* ring = keynav::ring();
            ASSERT_NE(ring, nullptr);
            EXPECT_TRUE(road::shown(ring)) << "no ring";
            const QPointF at = uitest::screenPoint(ring, rectCenter(ring->bounds()));
            EXPECT_TRUE(QRectF(Screen::main().hostWidget()->rect()).contains(at)) << "the ring is off the window";
            QWidget* hit = Screen::main().hostWidget()->childAt(at.toPoint());
            while (hit && hit != now.first)
                hit = hit->parentWidget();
            EXPECT_EQ(hit, now.first) << "the ringed item is under another view";
        }
        EXPECT_GE(stops.size(), 2) << "Tab has nowhere to go";
    }

    // The ring over a view, drawn in front of what else is there: its colour
    // at its left edge in the window's picture.
    static bool ringDrawnOn(View* view)
    {
        if (!ringedOn(view) || !keynav::hasSelection())
            return false;
        View* ring = keynav::ring();
        const QImage image = Screen::main().hostWidget()->grab().toImage();
        const QPoint edge =
            (uitest::screenPoint(ring, PointF(0, ring->bounds().height() / 2)) * image.devicePixelRatio()).toPoint();
        for (int dx = 0; dx < 4; ++dx) {
            if (isRingColour(image.pixelColor(edge + QPoint(dx, 0))))
                return true;
        }
        return false;
    }
    // The ring drawn round a part of a view, on what lies outside it: its
    // colour in the window's picture a pixel beyond the middle of each side.
    static bool ringDrawnRound(View* view, const RectF& part)
    {
        const QImage image = Screen::main().hostWidget()->grab().toImage();
        const PointF mid = rectCenter(part);
        const QList<PointF> beyond = {PointF(part.left() - 1, mid.y()), PointF(part.right() + 1, mid.y()),
                                      PointF(mid.x(), part.top() - 1), PointF(mid.x(), part.bottom() + 1)};
        return std::all_of(beyond.cbegin(), beyond.cend(), [&](const PointF& at) {
            return isRingColour(image.pixelColor((uitest::screenPoint(view, at) * image.devicePixelRatio()).toPoint()));
        });
    }
    static bool isRingColour(const QColor& c)
    {
        const QColor want = focusring::kColor;
        return qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40
            && qAbs(c.blue() - want.blue()) < 40;
    }
    // Tab until there (at most `most` times).
    static void tabUntil(const std::function<bool()>& there, int most = 14)
    {
        for (int i = 0; i < most && !there(); ++i)
            press(Qt::Key_Tab);
    }

    // A step of a road by keys: what happens first, keys and text typed on
    // the screen reached so far, then what must hold (waited for).
    struct Step {
        const char* what;
        QList<int> keys;
        QString text;
        std::function<bool()> holds;
        std::function<void()> first = {};
        const char* shot = nullptr;  // the screen once the step holds
    };
    void walk(const QList<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.first)
                step.first();
            for (int key : step.keys)
                press(key);
            typeKeys(step.text);
            ASSERT_TRUE(settle(step.holds))
                << "on top: " << topName() << ", chosen: "
                << (keynav::selectedView() ? typeid(*keynav::selectedView()).name() : "none") << " item "
                << keynav::selectedItem() << ", security " << qPrintable(DataEngine::Instance()->stk_code) << " type "
                << DataEngine::Instance()->stk_type;
            uitest::drain(5);
            if (step.shot)
                shot(step.shot);
        }
    }
};

TEST_F(KeyboardRoadTest, TheScreensTakeTheDesktopKeys)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    auto* detail = dynamic_cast<StkDetailInfoViewController*>(manager()->screenAt(QnvViewControllerMgr::kDetailScreen));
    ASSERT_NE(detail, nullptr);
    KeypadController* search = nullptr;
    // A commentary item popped up over the home screen, as the market's
    // pushes show it.
    QPointer<AlertView> pushed;
    auto pushAlert = [&] {
        pushed = new AlertView(QStringLiteral("实时解盘提示"), QStringLiteral("沪指午后震荡走高"), nullptr,
                               QStringLiteral("更多"), {QStringLiteral("关闭")});
        pushed->show();
    };

    // A click on the 查询 button of the navigation bar.
    auto clickQuery = [&] {
        Button* query = nullptr;
        const NavigationBar* bar = QnvViewControllerMgr::Instance()->navigationController()->navigationBar();
        for (QWidget* widget : bar->findChildren<QWidget*>()) {
            auto* button = dynamic_cast<Button*>(widget);
            if (button && button->currentTitle() == QStringLiteral("查询") && road::shown(button))
                query = button;
        }
        ASSERT_NE(query, nullptr);
        click(query);
    };

    const QList<Step> steps = {
        {"the arrows walk the home icons by place",
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down},
         {},
         [&] { return chosenIcon() == 1027; }},
        {"Up back a row, Left a column", {Qt::Key_Up, Qt::Key_Left}, {}, [&] { return chosenIcon() == 1001; }},
        {"typing under a pushed alert opens nothing beneath it",
         {},
         QStringLiteral("139"),
         [&] { return top() == home() && pushed && pushed->isAlertVisible(); },
         pushAlert},
        {"Escape closes the alert", {Qt::Key_Escape}, {}, [&] { return top() == home() && (!pushed || !pushed->isAlertVisible()); }},
        {"typing on the home screen opens the code search, which takes it",
         {},
         QStringLiteral("60000"),
         [&] {
             search = dynamic_cast<KeypadController*>(top());
             if (!search || search->displayTF()->text() != QStringLiteral("60000")
                 || search->queryTable()->numberOfRowsInSection(0) == 0)
                 return false;
             // The answer to the search, not the list shown before it.
             search->queryTable()->layoutIfNeeded();
             const auto* first = dynamic_cast<customerLabelCell*>(
                 search->queryTable()->cellForRowAtIndexPath(IndexPath{0, 0}));
             return first && first->mLeftLabel()->text().contains(QStringLiteral("60000"));
         }},
        {"Down chooses the first result under the search field",
         {Qt::Key_Down},
         {},
         [&] { return keynav::selectedView() == search->queryTable() && keynav::selectedItem() == 0; }},
        {"Enter opens the chosen result, a stock with its tabs",
         {Qt::Key_Return},
         {},
         [&] { return top() == detail && road::shown(detail->panBtn()) && isTab(detail->panBtn()); }},
        {"Right switches the detail's tab", {Qt::Key_Right}, {}, [&] { return isTab(detail->xiangBtn()); }},
        {"and again", {Qt::Key_Right}, {}, [&] { return isTab(detail->mingBtn()); }},
        {"Left back", {Qt::Key_Left}, {}, [&] { return isTab(detail->xiangBtn()); }},
        {"a click on the detail's 查询 opens the code search, its keypad up",
         {},
         {},
         [&] {
             search = dynamic_cast<KeypadController*>(top());
             return search && road::shown(search->keyPadV());
         },
         clickQuery},
        {"Escape puts the keypad away, the search stays, its field still edited",
         {Qt::Key_Escape},
         {},
         [&] {
             return top() == search && !road::shown(search->keyPadV()) && search->displayTF()->isFirstResponder();
         }},
        {"Tab past the voice button to the segments over the search's list; Left shows 我的自选",
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Left},
         {},
         [&] { return search->dspType() == 0; }},
        {"Right 最新浏览", {Qt::Key_Right}, {}, [&] { return search->dspType() == 1; }},
        {"Escape again closes the search, back on the detail", {Qt::Key_Escape}, {}, [&] { return top() == detail; }},
        {"Escape leaves the detail by its 返回", {Qt::Key_Escape}, {}, [&] { return top() != detail; }},
        {"Escape again, home", {Qt::Key_Escape}, {}, [&] { return top() == home(); }},
        {"the icons again, from the one chosen before the alert (涨跌排行): 最新浏览",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         {},
         [&] { return chosenIcon() == 1026; }},
        {"Space opens it (once the home screen has gone)",
         {Qt::Key_Space},
         {},
         // The slide over: the home screen has left the window, and the
         // rows the list asks for on appearing have come.
         [&] { return settledList() != nullptr; }},
        {"Down chooses the list's first row",
         {Qt::Key_Down},
         {},
         [&] { return dynamic_cast<ScrollTableListViewBase*>(keynav::selectedView()) && keynav::selectedItem() == 0; }},
        {"Enter opens its detail", {Qt::Key_Return}, {}, [&] { return top() == detail; }},
        {"Escape back to the list, Escape home", {Qt::Key_Escape, Qt::Key_Escape}, {}, [&] { return top() == home(); }},
        {"精品资讯 by the arrows and Enter",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return},
         {},
         [&] { return top() != home(); }},
        {"its own 返回 takes Escape", {Qt::Key_Escape}, {}, [&] { return top() == home(); }},
        {"typing opens the search again, its keypad up",
         {},
         QStringLiteral("6"),
         [&] {
             search = dynamic_cast<KeypadController*>(top());
             return search && search->displayTF()->text() == QStringLiteral("6") && road::shown(search->keyPadV());
         }},
        {"Escape puts the keypad away, the search stays",
         {Qt::Key_Escape},
         {},
         [&] { return top() == search && !road::shown(search->keyPadV()); }},
        {"Escape again leaves the search, home", {Qt::Key_Escape}, {}, [&] { return top() == home(); }},
    };
    ASSERT_NO_FATAL_FAILURE(walk(steps));
    shot("home_again");
}

// The code search by the keyboard alone: Tab leaves the code field for the
// voice button, the segments over the list and the results, and comes
// round to the field; Shift+Tab walks back; Enter on the voice button
// opens the voice search as its click does; typing goes on into the field.
TEST_F(KeyboardRoadTest, TabWalksTheCodeSearchFromItsFieldAndBack)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    KeypadController* search = nullptr;
    const auto field = [&] { return search->displayTF(); };
    const auto voice = [&] { return dynamic_cast<Button*>(search->navigationItem()->rightBarButtonItem()->customView()); };
    const auto segments = [&] { return dynamic_cast<SegmentedControl*>(search->queryTable()->headerViewForSection(0)); };
    const auto ringed = [](View* view) { return view && keynav::selectedView() == view && keynav::hasSelection(); };
    QPointer<SegmentedControl> strip;
    const auto rebuiltStrip = [&] { return segments() && segments() != strip && qnvtest::marketIdle(); };
    const auto speaking = [] {
        for (Window* window : Window::windows()) {
            if (auto* speak = dynamic_cast<SpeakAlertView*>(window); speak && !speak->isHidden())
                return speak;
        }
        return static_cast<SpeakAlertView*>(nullptr);
    };
    const QList<Step> steps = {
        {"typing on the home screen opens the code search",
         {},
         QStringLiteral("6"),
         [&] {
             search = dynamic_cast<KeypadController*>(top());
             return search && field()->text() == QStringLiteral("6") && field()->isFirstResponder();
         }},
        {"Backspace empties the field: the segments over the list",
         {Qt::Key_Backspace},
         {},
         [&] {
             return field()->text().isEmpty() && segments() && road::shown(segments())
                 && search->queryTable()->numberOfRowsInSection(0) > 0 && qnvtest::marketIdle();
         }},
        {"Tab leaves the field for the voice button",
         {Qt::Key_Tab},
         {},
         [&] { return ringed(voice()) && !field()->isFirstResponder(); }},
        {"Tab: the segments, the ring on the open one",
         {Qt::Key_Tab},
         {},
         [&] { return ringed(segments()) && keynav::selectedItem() == search->dspType(); }},
        // Each switch asks for its list, and its answer builds the strip
        // again over the new rows: the ring goes over to the new strip.
        {"Left: 我的自选, the strip built again keeps the ring, on it",
         {Qt::Key_Left},
         {},
         [&] { return rebuiltStrip() && search->dspType() == 0 && ringed(segments()) && keynav::selectedItem() == 0; },
         [&] { strip = segments(); }},
        {"Right: 最新浏览, the ring on it",
         {Qt::Key_Right},
         {},
         [&] { return rebuiltStrip() && search->dspType() == 1 && ringed(segments()) && keynav::selectedItem() == 1; },
         [&] { strip = segments(); }},
        {"Tab goes on from the strip: the results", {Qt::Key_Tab}, {}, [&] { return ringed(search->queryTable()); }},
        {"Shift+Tab back: the segments", {Qt::Key_Backtab}, {}, [&] { return ringed(segments()); }},
        {"the voice button", {Qt::Key_Backtab}, {}, [&] { return ringed(voice()); }},
        {"the field", {Qt::Key_Backtab}, {}, [&] { return field()->isFirstResponder() && !keynav::hasSelection(); }},
        {"Shift+Tab round to the results", {Qt::Key_Backtab}, {}, [&] { return ringed(search->queryTable()); }},
        {"Tab on, through the row's own button, round to the field",
         {},
         {},
         [&] {
             if (field()->isFirstResponder())
                 return true;
             press(Qt::Key_Tab);
             return false;
         }},
        {"typing goes on into the field", {}, QStringLiteral("60"), [&] { return field()->text() == QStringLiteral("60"); }},
        {"Tab: the voice button again", {Qt::Key_Tab}, {}, [&] { return ringed(voice()); }},
        {"typing there goes into the field, which takes the keys back",
         {},
         QStringLiteral("0"),
         [&] {
             return field()->text() == QStringLiteral("600") && field()->isFirstResponder() && !keynav::hasSelection();
         }},
        {"Tab: the voice button", {Qt::Key_Tab}, {}, [&] { return ringed(voice()); }},
        {"Enter opens the voice search", {Qt::Key_Return}, {}, [&] { return speaking() != nullptr; }},
    };
    ASSERT_NO_FATAL_FAILURE(walk(steps));
    speaking()->buttons().first()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return speaking() == nullptr; }));

    ASSERT_NO_FATAL_FAILURE(walk({{"Tab round to the voice button",
                                   {},
                                   {},
                                   [&] {
                                       if (ringed(voice()))
                                           return true;
                                       press(Qt::Key_Tab);
                                       return false;
                                   }},
                                  {"Space opens it too", {Qt::Key_Space}, {}, [&] { return speaking() != nullptr; }}}));
    speaking()->buttons().first()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return speaking() == nullptr; }));
    // The matches of "600", the ring on the voice button.
    ASSERT_TRUE(settle([&] {
        const auto* first =
            dynamic_cast<customerLabelCell*>(search->queryTable()->cellForRowAtIndexPath(IndexPath{0, 0}));
        return first && first->mLeftLabel()->text().contains(QStringLiteral("600")) && qnvtest::marketIdle();
    }));
    shot("code_search_keys");
}

// A ranking shown a page at a time: PageDown asks for the next page and
// PageUp for the first again, as pulls past the list's ends do, also while
// Tab's ring is on the bar over it; Right and Left switch its category in
// the bar under it, as clicks on the tabs do.
TEST_F(KeyboardRoadTest, PageKeysTurnAListsPagesAndArrowsItsCategories)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ScrollTableListViewBase* list = nullptr;
    const auto category = [&] {
        auto* screen = dynamic_cast<StockListViewController*>(top());
        return screen && screen->scrolltoolbar() && settledList() ? screen->scrolltoolbar()->curSelIndex() : -1;
    };
    const QList<Step> steps = {
        {"the arrows choose 涨跌排行", {Qt::Key_Down, Qt::Key_Right}, {}, [&] { return chosenIcon() == 1001; }},
        {"Enter opens it", {Qt::Key_Return}, {}, [&] { return (list = settledList()) != nullptr && list->pos() == 0; }},
        {"PageDown turns to the next page",
         {Qt::Key_PageDown},
         {},
         [&] { return settledList() == list && list->pos() > 0; }},
        {"PageUp back to the first", {Qt::Key_PageUp}, {}, [&] { return settledList() == list && list->pos() == 0; }},
        {"the ring on the bar, PageDown still turns the list's page",
         {Qt::Key_PageDown},
         {},
         [&] { return settledList() == list && list->pos() > 0; },
         [&] {
             NavigationBar* bar = delegate->NavController->navigationBar();
             for (int i = 0; i < 6 && keynav::selectedView() != bar; ++i)
                 press(Qt::Key_Tab);
         }},
        {"PageUp too", {Qt::Key_PageUp}, {}, [&] { return settledList() == list && list->pos() == 0; }},
        {"Tab on to the list; Right switches to the next category",
         {Qt::Key_Right},
         {},
         [&] { return category() == 1; },
         [&] {
             for (int i = 0; i < 6 && keynav::selectedView() != list; ++i)
                 press(Qt::Key_Tab);
         }},
        {"and again", {Qt::Key_Right}, {}, [&] { return category() == 2; }},
        {"Left back", {Qt::Key_Left}, {}, [&] { return category() == 1; }},
    };
    ASSERT_NO_FATAL_FAILURE(walk(steps));
}

// A quote list's columns beyond the window's width: Shift+Right and
// Shift+Left move them a column at a time, the titles with them, as a drag
// does; Left and Right still switch the categories.
TEST_F(KeyboardRoadTest, ShiftArrowsMoveAQuoteListsColumns)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ScrollTableListViewBase* list = nullptr;
    const auto category = [&] {
        auto* screen = dynamic_cast<StockListViewController*>(top());
        return screen && screen->scrolltoolbar() && settledList() ? screen->scrolltoolbar()->curSelIndex() : -1;
    };
    ASSERT_NO_FATAL_FAILURE(walk({{"涨跌排行 by the arrows and Enter",
                                   {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return},
                                   {},
                                   [&] { return (list = settledList()) != nullptr; }}}));
    ScrollView* columns = list->rScrollV();
    const qreal end = columns->contentSize().width() - columns->bounds().width();
    ASSERT_GT(end, 1) << "every column fits the window";
    const auto offset = [&] { return columns->contentOffset().x(); };
    const int before = category();

    press(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(settle([&] { return offset() > 0; }));
    const qreal one = offset();
    EXPECT_LT(one, columns->bounds().width()) << "more than a column at once";
    EXPECT_EQ(list->titleViewR()->contentOffset().x(), one) << "the titles stay behind";
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(settle([&] { return offset() > one || offset() == end; }));
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(settle([&] { return offset() == one; }));
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(settle([&] { return offset() == 0; }));
    EXPECT_EQ(category(), before);

    ASSERT_NO_FATAL_FAILURE(
        walk({{"Right still switches the category", {Qt::Key_Right}, {}, [&] { return category() == before + 1; }}}));

    // Tab's ring on another stop (the bar's button): the columns still move.
    ASSERT_TRUE(settle([&] { return (list = settledList()) != nullptr; }));
    press(Qt::Key_Tab);
    ASSERT_TRUE(settle([&] { return keynav::hasSelection() && keynav::selectedView() != list; }));
    const qreal from = list->rScrollV()->contentOffset().x();
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(settle([&] { return list->rScrollV()->contentOffset().x() > from; }));
}

// 系统设置 by keys alone: a refresh period chosen on the wheel and saved by
// the navigation bar's 保存 beside the back button (the wheel must not take
// the arrows from the bar Tab chose), then the SMS alert subscription saved
// the same way, its answer shown to the user.
TEST_F(KeyboardRoadTest, TheSettingsAreChangedAndSavedByKeysAlone)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    DataEngine* engine = DataEngine::Instance();
    NavigationBar* bar = delegate->NavController->navigationBar();
    RefreshRateSettings* rates = nullptr;
    int listPeriod = -1;
    const QString smsAnswer = QStringLiteral("短信预警提示设置失败!\n错误原因:用户未登录.");
    const auto answerShown = [&] {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return std::any_of(alerts.begin(), alerts.end(), [&](AlertView* alert) {
            return alert->title() == QStringLiteral("系统提示") && alert->message() == smsAnswer;
        });
    };
    // Tab round to the navigation bar, then Right to the button after the
    // back button.
    const auto barSave = [&] {
        for (int i = 0; i < 6 && keynav::selectedView() != bar; ++i)
            press(Qt::Key_Tab);
        press(Qt::Key_Right);
    };
    const QList<Step> steps = {
        {"the arrows choose 系统设置 on the home screen",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right},
         {},
         [&] { return chosenIcon() == 1018; }},
        {"Enter opens the settings (the stock pools known, which the SMS alerts need)",
         {Qt::Key_Return},
         {},
         [&] { return dynamic_cast<SystemSettingsController*>(top()) && !engine->dicStockPoolList.isEmpty(); }},
        {"功能设置", {Qt::Key_Down, Qt::Key_Return}, {}, [&] { return dynamic_cast<SystemSetTableViewC*>(top()); }},
        {"刷新频率",
         {Qt::Key_Down, Qt::Key_Return},
         {},
         [&] {
             rates = dynamic_cast<RefreshRateSettings*>(top());
             return rates && rates->picker() && !home()->view()->window();
         }},
        {"Right takes the periods' column, Down the next period",
         {Qt::Key_Right, Qt::Key_Down},
         {},
         [&] {
             const int row = rates->picker()->selectedRowInComponent(1);
             listPeriod = row >= 0 && row < int(RefreshRateSettings::kRateSeconds.size())
                 ? RefreshRateSettings::kRateSeconds[size_t(row)]
                 : -1;
             return listPeriod > 0 && listPeriod != int(engine->t1);
         }},
        {"Tab to the bar, Right to 保存, Enter saves the period",
         {Qt::Key_Return},
         {},
         [&] { return int(engine->t1) == listPeriod; },
         barSave},
        {"Escape back to 功能设置", {Qt::Key_Escape}, {}, [&] { return dynamic_cast<SystemSetTableViewC*>(top()); }},
        {"its 锐拓短信预警设置 row by the arrows and Enter",
         {Qt::Key_Return},
         {},
         [&] { return dynamic_cast<MultipleListTableViewC*>(top()); },
         [&] {
             for (int i = 0; i < 8 && keynav::selectedItem() != 4; ++i)
                 press(Qt::Key_Down);
         }},
        {"the first stock pool ticked by Enter",
         {Qt::Key_Down, Qt::Key_Return},
         {},
         [&] { return (engine->tmpMsg & 1) == 1; }},
        {"保存 by the keys: the server's answer is shown", {Qt::Key_Return}, {}, answerShown, barSave},
        {"Escape closes it", {Qt::Key_Escape}, {}, [&] { return !answerShown(); }},
    };
    ASSERT_NO_FATAL_FAILURE(walk(steps));
}

// Tab on 我的自选 walks its stops round, and each wears the ring where the
// user sees it: a stop without a ring (a view off screen or under another)
// leaves the keyboard user guessing where the keys went.
TEST_F(KeyboardRoadTest, EveryTabStopOnTheWatchListWearsTheRing)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    press(Qt::Key_Right);
    ASSERT_EQ(chosenIcon(), 1025);
    press(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return top() != home() && top() != nullptr && !home()->view()->window(); }))
        << topName();
    everyTabStopWearsTheRing();
}

// A stock's K-line page opened afresh: its drop-down menus, slid out of
// sight, are no stops.
TEST_F(KeyboardRoadTest, EveryTabStopOnAFreshKLinePageWearsTheRing)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openKLine());
    everyTabStopWearsTheRing();
}

TEST_F(KeyboardRoadTest, EveryTradingFormsButtonsTakeAClickWhileAFieldIsEdited)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logIn());
    ViewController* menu = slot(0);
    ViewController* login = slot(NewTradeLogin::kSlot);

    // Every trading screen that has a text field: with its first field
    // being edited, no button of the screen is covered, and its submit
    // button takes a real click at its place.
    static const QStringList kSubmits = {
        QStringLiteral("确定"), QStringLiteral("确认"), QStringLiteral("买入"), QStringLiteral("卖出"),
        QStringLiteral("提交"), QStringLiteral("申购"), QStringLiteral("赎回"), QStringLiteral("认购"),
        QStringLiteral("转换"), QStringLiteral("划转"), QStringLiteral("下单"), QStringLiteral("查询"),
        QStringLiteral("开户"), QStringLiteral("登录"), QStringLiteral("转账"), QStringLiteral("保存")};
    int forms = 0;
    QStringList clicked;
    for (int number = 1; number < WTScreenTable::kSlotCount; ++number) {
        ViewController* screen = slot(number);
        if (!screen || dynamic_cast<WTNotAvailableController*>(screen) || screen == login)
            continue;
        WTViewControllerMgr::Instance()->switchCurView(number, 0);
        uitest::drain(10);
        // A switch the manager puts off holds the clicks until it has run.
        ASSERT_TRUE(settle([] { return !ScreenChange::isUnderWay(); }));
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        if (top() == screen) {
            QList<TextField*> fields;
            std::function<void(View*)> collect = [&](View* view) {
                if (!road::shown(view) || !view->isUserInteractionEnabled())
                    return;
                if (auto* field = dynamic_cast<TextField*>(view); field && field->isEnabled()) {
                    fields.append(field);
                    return;
                }
                for (View* child : view->subviews())
                    collect(child);
            };
            collect(screen->view());
            TextField* editing = nullptr;
            for (TextField* field : fields) {
                if (!road::reachable(field))
                    continue;
                click(field);
                if (Responder::firstResponder() == field) {
                    editing = field;
                    break;
                }
            }
            if (editing) {
                ++forms;
                SCOPED_TRACE(qPrintable(QStringLiteral("slot %1 %2").arg(number).arg(screen->title())));
                // The screen's own area, under the navigation bar.
                NavigationBar* bar = delegate->NavController->navigationBar();
                RectF shownArea = Screen::main().bounds();
                shownArea.setTop(bar->convertPointToView(PointF(0, bar->bounds().height()), nullptr).y());
                Button* submit = nullptr;
                std::function<void(View*)> check = [&](View* view) {
                    if (!road::shown(view) || !view->isUserInteractionEnabled())
                        return;
                    if (auto* button = dynamic_cast<Button*>(view); button && button->isEnabled()) {
                        const PointF middle = button->convertPointToView(rectCenter(button->bounds()), nullptr);
                        if (shownArea.contains(middle)) {
                            if (!road::reachable(button)) {
                                const QPointF at = uitest::screenPoint(button, rectCenter(button->bounds()));
                                QWidget* over = Screen::main().hostWidget()->childAt(at.toPoint());
                                ADD_FAILURE() << "covered: " << qPrintable(button->currentTitle()) << " "
                                              << typeid(*button).name() << " at " << at.x() << "," << at.y()
                                              << " by " << (over ? typeid(*over).name() : "nothing");
                            }
                            if (!submit && kSubmits.contains(button->currentTitle().remove(u' ')))
                                submit = button;
                        }
                        return;
                    }
                    for (View* child : view->subviews())
                        check(child);
                };
                check(screen->view());
                if (submit) {
                    // A button acts on the press or on the release.
                    int taps = 0;
                    const int up = submit->addTarget(Control::TouchUpInside, [&](Control&) { ++taps; });
                    const int down = submit->addTarget(Control::TouchDown, [&](Control&) { ++taps; });
                    const QPointer<Button> guard = submit;
                    click(submit);
                    EXPECT_GE(taps, 1) << "the click did not reach " << qPrintable(guard ? guard->currentTitle() : QString());
                    if (guard) {
                        guard->removeTarget(up);
                        guard->removeTarget(down);
                    }
                    clicked << screen->title();
                    // The second login's answer shows its alert wherever the customer is by then: a
                    // late one came over the next screen's buttons.
                    if (auto* second = dynamic_cast<CollateralTransferLogin*>(screen)) {
                        ASSERT_TRUE(settle([&] { return !second->isWaiting(); })) << "no answer to the second login";
                    }
                }
            }
        }
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        // Back to the menu, past what an answer to the click may still
        // have opened.
        ASSERT_TRUE(settle([&] {
            for (AlertView* alert : AlertView::visibleAlerts())
                alert->dismissWithClickedButtonIndex(0, false);
            if (top() == menu)
                return true;
            if (delegate->NavController->viewControllers().contains(menu))
                delegate->NavController->popToViewController(menu, false);
            else
                WTViewControllerMgr::Instance()->switchCurView(0, 0);  // a screen that took the stack's place
            return top() == menu;
        })) << "after slot " << number << ", on top: " << topName();
    }
    EXPECT_GE(forms, 30);
    EXPECT_GE(clicked.size(), 25) << qPrintable(clicked.join(u' '));

    // The account forms: their buttons too, while the first field is edited
    // (the recommendation's keypad up).
    delegate->NavController->popToRootViewController(false);
    uitest::drain();
    // The recommendation's note is the server's prompt once the launch's
    // prompts are in: its shot waits for them.
    ASSERT_TRUE(settle([] {
        return !DataEngine::Instance()->getPromptTextByID(RecommandController::kPromptTextId).isEmpty();
    })) << "the server's prompts";
    struct AccountForm {
        ViewController* screen;
        std::function<View*()> input;
        std::function<Button*()> submit;
    };
    auto* subscriber = new SubscriberLoginC();
    auto* regist = new RegistController();
    auto* verify2 = new VerifyCodeController();
    auto* recommend = new RecommandController();
    const QList<AccountForm> accountForms = {
        {subscriber, [&] { return subscriber->userNameT(); }, [&] { return subscriber->loginBtn(); }},
        {regist, [&] { return regist->phoneTF(); }, [&] { return regist->bindBtn(); }},
        {verify2, [&] { return verify2->numTF(); }, [&] { return verify2->verifyBtn(); }},
        {recommend, [&] { return recommend->phoneTF(); },
         [&] { return dynamic_cast<Button*>(navButton(QStringLiteral("发送"))); }},
    };
    for (const AccountForm& form : accountForms) {
        SCOPED_TRACE(qPrintable(form.screen->title()));
        delegate->NavController->pushViewController(form.screen, false);
        uitest::drain(10);
        ASSERT_EQ(top(), form.screen);
        click(form.input());
        ASSERT_TRUE(dynamic_cast<View*>(Responder::firstResponder()) == form.input());
        shot("account_form_editing");
        Button* submit = form.submit();
        ASSERT_NE(submit, nullptr);
        int taps = 0;
        submit->addTarget(Control::TouchUpInside, [&](Control&) { ++taps; });
        click(submit);
        EXPECT_EQ(taps, 1);
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        delegate->NavController->popToRootViewController(false);
        uitest::drain();
    }
}

// Where a view lies on the screen (the desktop window's coordinates), for
// views in the screen's window and in the pop-up windows over it alike.
RectF onScreen(const View* view)
{
    const RectF r = view->convertRectToView(view->bounds(), nullptr);
    const Window* window = view->window();
    return window ? r.translated(window->frame().x(), window->frame().y()) : r;
}

TEST_F(KeyboardRoadTest, RisingPanelsLeaveTheFieldTheyServeAndTheSubmitButtonClear)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logIn());
    ViewController* menu = slot(0);
    WTViewControllerMgr* mgr = WTViewControllerMgr::Instance();

    // Each screen by its road, the field whose click raises the panel, the
    // form's submit button (none for a modal choice, which may cover the
    // form but not the field it fills), the panel on screen (empty while
    // down) and its way down.
    struct Case {
        const char* what;
        const char* shot;
        std::function<ViewController*()> open;
        std::function<View*()> field;
        std::function<Button*()> submit;
        std::function<View*()> panel;
        std::function<void()> lower;
    };
    auto datePanel = [](CustomDatePicker* picker) -> View* { return picker && picker->isShown() ? picker : nullptr; };
    auto hideDate = [](CustomDatePicker* picker) {
        if (picker && picker->isShown())
            picker->hidePickView(*picker->cancelButton());
    };
    // A query's list with its rows in, so that the shot shows them.
    auto answered = [](const auto* list) { return list && !list->isAwaitingReply() && list->engineRow(0); };
    auto sheetPanel = [](ActionSheet* sheet) -> View* { return sheet && sheet->isSheetVisible() ? sheet : nullptr; };
    auto history = [] { return dynamic_cast<WTDateBaseController*>(slot(tradeslot::kHistoryHost)); };
    auto repo = [] { return dynamic_cast<WTPriceRepurchaseController*>(slot(tradeslot::kPriceRepurchaseList)); };
    auto back = [] { return dynamic_cast<WTBackPurchaseController*>(slot(tradeslot::kBackPurchase)); };
    auto funds = [] { return dynamic_cast<FundQueriesCOntroller*>(slot(tradeslot::kFundQueries)); };
    auto aip = [] { return dynamic_cast<AIPOpen*>(slot(tradeslot::kAIPOpen)); };
    auto trading = [this, mgr](int number, const QVariant& type, std::function<bool()> built) {
        return [this, mgr, number, type, built]() -> ViewController* {
            mgr->switchCurView(number, type);
            return settle([&] { return top() == slot(number) && built(); }) ? slot(number) : nullptr;
        };
    };
    QPointer<stkPriceAlertSettingController> alertEditor;
    QPointer<AppointOpenAccountCounterDetailController> appointment;
    auto pushed = [this](ViewController* screen) -> ViewController* {
        delegate->NavController->popToRootViewController(false);
        uitest::drain();
        delegate->NavController->pushViewController(screen, false);
        return waitForTop(screen) ? screen : nullptr;
    };
    const QList<Case> cases = {
        {"the history query's date picker", "history_date_picker",
         trading(tradeslot::kHistoryHost, 0,
                 [&] {
                     auto* host = dynamic_cast<HistoricalCommissionController*>(history());
                     return host && host->endDate() && answered(host->listView());
                 }),
         [&] { return history()->endDate(); }, [&] { return history()->confirmButton(); },
         [&] { return datePanel(history()->datePicker()); }, [&] { hideDate(history()->datePicker()); }},
        {"the reserved amount's date picker", "reserved_amount_date_picker",
         trading(tradeslot::kPriceRepurchaseList, WTPriceRepurchaseController::kReservedAmount,
                 [&] { return repo() && repo()->formDateField() && repo()->confirmButton() && repo()->lockint() != 0; }),
         [&] { return repo()->formDateField(); }, [&] { return repo()->confirmButton(); },
         [&] { return datePanel(repo()->pickerView()); }, [&] { hideDate(repo()->pickerView()); }},
        {"the buy-back list's date picker", "buy_back_date_picker",
         trading(tradeslot::kBackPurchase, 2,
                 [&] { return back() && back()->endTextField() && answered(back()->listRowView()); }),
         [&] { return back()->endTextField(); }, [&] { return back()->queryButton(); },
         [&] { return datePanel(back()->pickerView()); }, [&] { hideDate(back()->pickerView()); }},
        {"the fund history's date sheet", "fund_history_date_sheet",
         trading(tradeslot::kFundQueries, 7,
                 [&] { return funds() && funds()->endTextField() && answered(funds()->listRowView()); }),
         [&] { return funds()->endTextField(); }, [] { return nullptr; },
         [&] { return sheetPanel(funds()->dateSheet()); },
         [&] { funds()->dateSheet()->dismissWithClickedButtonIndex(0, false); }},
        {"the fund plan's date sheet", "fund_plan_date_sheet", trading(tradeslot::kAIPOpen, 0, [&] { return aip() && aip()->endDate(); }),
         [&] { return aip()->endDate(); }, [] { return nullptr; }, [&] { return sheetPanel(aip()->sheet()); },
         [&] { aip()->sheet()->dismissWithClickedButtonIndex(aip()->sheet()->cancelButtonIndex(), false); }},
        {"the price alert's keypad", "price_alert_keypad",
         [&] {
             alertEditor = stkPriceAlertSettingController::editorFor(QStringLiteral("600000"), QString());
             return pushed(alertEditor);
         },
         [&] { return alertEditor->fieldOfTag(102); },
         [&] { return dynamic_cast<Button*>(navButton(QStringLiteral("保存"))); },
         []() -> View* { return Keyboard::isVisible() ? Keyboard::currentInputView() : nullptr; },
         [] {
             if (auto* edited = dynamic_cast<TextField*>(Responder::firstResponder()))
                 edited->resignFirstResponder();
         }},
        {"the appointment's date panel", "appointment_date_panel",
         [&] {
             appointment = new AppointOpenAccountCounterDetailController();
             return pushed(appointment);
         },
         [&] { return appointment->dateDropDownBtn(); }, [] { return nullptr; },
         [&]() -> View* {
             PickerActionView* panel = appointment->pickerActionView();
             return panel && panel->isShown() ? panel : nullptr;
         },
         [&] { appointment->pickerActionView()->dismiss(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewController* screen = c.open();
        ASSERT_NE(screen, nullptr) << "on top: " << topName();
        uitest::drain(10);
        View* field = c.field();
        ASSERT_NE(field, nullptr);
        QPointer<Button> submit = c.submit();
        const RectF fieldBefore = onScreen(field);
        const RectF submitBefore = submit ? onScreen(submit) : RectF();

        // The field takes the click that raises the panel (a date field
        // through the button over it).
        const QPointF at = uitest::screenPoint(field, rectCenter(field->bounds()));
        QWidget* const pressed = Screen::main().hostWidget()->childAt(at.toPoint());
        const char* const pressedName = pressed ? typeid(*pressed).name() : "nothing";
        finger.tap(at);
        uitest::drain();
        // Up, and showing over the screen (not resting below it).
        View* panel = nullptr;
        ASSERT_TRUE(settle([&] {
            return (panel = c.panel()) != nullptr && onScreen(panel).top() < onScreen(screen->view()).bottom() - 40;
        })) << "on top: " << topName() << "; the click went to " << pressedName << "; the panel "
            << (panel ? "stayed low" : "is not up");
        uitest::drain(10);
        const RectF up = onScreen(panel);
        EXPECT_FALSE(onScreen(field).intersects(up)) << "the field is under the panel";
        EXPECT_GE(onScreen(field).top(), onScreen(screen->view()).top()) << "the field went off the screen";
        shot(c.shot);
        if (submit) {
            EXPECT_FALSE(onScreen(submit).intersects(up)) << "the submit button is under the panel";
            int taps = 0;
            const int target = submit->addTarget(Control::TouchUpInside, [&](Control&) { ++taps; });
            finger.tap(uitest::screenPoint(submit, rectCenter(submit->bounds())));
            uitest::drain();
            EXPECT_EQ(taps, 1) << "the click did not reach the submit button";
            if (submit)
                submit->removeTarget(target);
            for (AlertView* alert : AlertView::visibleAlerts())
                alert->dismissWithClickedButtonIndex(0, false);
            uitest::drain();
        }
        if (c.panel())
            c.lower();
        ASSERT_TRUE(settle([&] { return c.panel() == nullptr; }));
        uitest::drain(10);
        EXPECT_EQ(onScreen(c.field()), fieldBefore) << "the form is not back";
        if (submit) {
            EXPECT_EQ(onScreen(submit), submitBefore) << "the form is not back";
        }
        // Back to the menu for the next trading screen.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        if (delegate->NavController->viewControllers().contains(menu))
            delegate->NavController->popToViewController(menu, false);
        uitest::drain();
    }
}

} // namespace

// The margin menu by the keyboard alone: the arrows choose a credit form's
// row, Enter opens it, the fields are typed, Tab reaches the order button,
// Enter confirms; answered (by Enter, then by a click), the result leaves
// the form, and the menu has its ring on the row that opened it, from
// which Down goes on.
TEST_F(KeyboardRoadTest, AFormThatLeavesWithItsResultGivesTheMenuItsRingBack)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ViewController* menu = slot(tradeslot::kMarginMenu);
    ASSERT_NO_FATAL_FAILURE(logInFromHome(1, QStringLiteral("20001000"), menu));
    setPeer("fill_rule", QStringLiteral("none"));
    auto* form = dynamic_cast<MarginTransaction*>(slot(tradeslot::kCreditOrder));
    ASSERT_NE(form, nullptr);

    // Whether the ring is on a menu row that reads the text.
    const auto ringedRow = [&](const QString& text) {
        View* row = findRowText(menu->view(), text);
        View* ring = keynav::ring();
        if (!row || !ring || !road::shown(ring) || !keynav::hasSelection())
            return false;
        while (row && !dynamic_cast<TableViewCell*>(row))
            row = row->superview();
        const QPointF middle = uitest::screenPoint(ring, rectCenter(ring->bounds()));
        const QPointF top = uitest::screenPoint(row, PointF(0, 0));
        const QPointF bottom = uitest::screenPoint(row, PointF(row->bounds().width(), row->bounds().height()));
        return QRectF(top, bottom).contains(middle);
    };
    struct Answer {
        const char* what;
        bool byClick;
    };
    for (const Answer answer : {Answer{"the result answered by Enter", false}, Answer{"by a click", true}}) {
        SCOPED_TRACE(answer.what);
        ASSERT_TRUE(waitForTop(menu)) << topName();
        for (int i = 0; i < 40 && !ringedRow(QStringLiteral("融资买入")); ++i)
            press(Qt::Key_Down);
        ASSERT_TRUE(ringedRow(QStringLiteral("融资买入"))) << "Down never reached the row";
        View* list = keynav::selectedView();
        const int opener = keynav::selectedItem();
        press(Qt::Key_Return);
        ASSERT_TRUE(waitForTop(form)) << topName();

        // Tab begins the first field to fill, the code; the quote fills the
        // price, Tab on to the quantity.
        press(Qt::Key_Tab);
        ASSERT_EQ(Responder::firstResponder(), form->tfStockCode());
        typeKeys(QStringLiteral("600000"));
        ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
        for (int i = 0; i < 4 && Responder::firstResponder() != form->tfNumber()->textField(); ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(Responder::firstResponder(), form->tfNumber()->textField());
        typeKeys(QStringLiteral("100"));
        for (int i = 0; i < 20 && keynav::selectedView() != form->entrustBtn(); ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(keynav::selectedView(), form->entrustBtn()) << "Tab never reached the order button";
        shot("credit_form_by_keys");
        press(Qt::Key_Return);
        ASSERT_TRUE(settle([&] { return form->alertMsg() && form->alertMsg()->isAlertVisible(); }));
        press(Qt::Key_Return);
        AlertView* done = waitForAlert(kContractShown);
        ASSERT_NE(done, nullptr);
        if (answer.byClick)
            clickAlert(done, 0);
        else
            press(Qt::Key_Return);
        ASSERT_TRUE(waitForTop(menu)) << topName();
        ASSERT_TRUE(settle([&] { return AlertView::visibleAlerts().isEmpty(); }));
        shot("menu_after_result");

        // The ring is back on the row (at once, or with the next key), and
        // Down goes on from it.
        press(Qt::Key_Down);
        EXPECT_EQ(keynav::selectedView(), list);
        EXPECT_EQ(keynav::selectedItem(), opener + 1) << "Down started afresh";
        press(Qt::Key_Up);
        ASSERT_TRUE(ringedRow(QStringLiteral("融资买入")));
    }
}

namespace {

// The value of a script in the page (waited for).
QString pageValue(WebView* web, const QString& script)
{
    QString value;
    bool done = false;
    web->evaluateJavaScript(script, [&](const QVariant& result) {
        value = result.toString();
        done = true;
    });
    qnvtest::waitUntil([&] { return done; });
    return value;
}

// Whether the ring is drawn on the page's link `id`, in the page or in a
// frame of its own site (on screen, not only in the page's state: the engine
// paints a moment later): a pixel of the ring's colour along the left edge of
// the link's box, which is found by the page as a share of its window and so
// holds at any zoom.
bool linkRingDrawn(WebView* web, const QString& id)
{
    const QStringList box = pageValue(web, QStringLiteral(
        "(function(){function box(d,x,y){var e=d.getElementById('%1');"
        "if(e){var r=e.getBoundingClientRect();return [x+r.left,y+r.top,y+r.bottom];}"
        "var f=d.getElementsByTagName('iframe');for(var i=0;i<f.length;++i){var c=f[i].contentDocument;"
        "if(!c)continue;var q=f[i].getBoundingClientRect();"
        "var b=box(c,x+q.left+f[i].clientLeft,y+q.top+f[i].clientTop);if(b)return b;}return null;}"
        "var b=box(document,0,0);return b?[b[0]/innerWidth,b[1]/innerHeight,b[2]/innerHeight].join(' '):'';})()").arg(id))
                                .split(u' ');
    if (box.size() != 3)
        return false;
    const QImage image = Screen::main().hostWidget()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const RectF area = web->convertRectToView(web->bounds(), nullptr);
    const int left = int((area.x() + box[0].toDouble() * area.width()) * scale);
    const int top = int((area.y() + box[1].toDouble() * area.height()) * scale);
    const int bottom = int((area.y() + box[2].toDouble() * area.height()) * scale);
    const QColor ring = focusring::kColor;
    const auto near = [&](const QColor& c) {
        return qAbs(c.red() - ring.red()) < 40 && qAbs(c.green() - ring.green()) < 40
            && qAbs(c.blue() - ring.blue()) < 40;
    };
    const int middle = (top + bottom) / 2;
    for (int x = qMax(0, left - 2); x <= left + 6 && x < image.width(); ++x) {
        if (middle >= 0 && middle < image.height() && near(image.pixelColor(x, middle)))
            return true;
    }
    return false;
}

// The link that has the page's focus (in a frame of the page's own site
// too) and how it is outlined: "<id> <style> <colour>", empty when no link
// has it.
const QString kFocusedLink = QStringLiteral(
    "(function(){var e=document.activeElement;"
    "while(e&&e.tagName=='IFRAME'&&e.contentDocument)e=e.contentDocument.activeElement;"
    "if(!e||e.tagName!='A')return '';var c=e.ownerDocument.defaultView.getComputedStyle(e);"
    "return e.id+' '+c.outlineStyle+' '+c.outlineColor;})()");

// The link `id` has the page's focus, wears the ring in the keyboard's ring
// colour and shows it on screen.
bool ringedPageLink(WebView* web, const QString& id)
{
    const QString ring = QStringLiteral("%1 solid rgb(%2, %3, %4)")
                             .arg(id)
                             .arg(focusring::kColor.red())
                             .arg(focusring::kColor.green())
                             .arg(focusring::kColor.blue());
    return pageValue(web, kFocusedLink) == ring && linkRingDrawn(web, id);
}

// A key given to the page, which has the keyboard focus (as a step's first
// action).
std::function<void()> pageKey(int key)
{
    return [key] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        uitest::drain();
    };
}

// The button of a choice prompt shown (the F10 prompt, on the application's
// own alert or on the system one) by its title.
Button* promptButton(const QString& title)
{
    for (Window* window : Window::windows()) {
        auto* custom = dynamic_cast<CustomeAlertView*>(window);
        if (!custom || custom->isHidden())
            continue;
        for (int tag = 1; Button* button = custom->buttonWithTag(tag); ++tag) {
            if (button->currentTitle() == title)
                return button;
        }
    }
    for (AlertView* alert : AlertView::visibleAlerts()) {
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == title)
                return alert->buttonAtIndex(i);
        }
    }
    return nullptr;
}

// The window's menu opened by `open` (Shift+F10 or a right click, as the
// desktop sends them); `inMenu` runs from the menu's own loop, with the
// menu, which is closed after it unless it closed itself. False when no
// menu came.
bool withMenuOpenedBy(const std::function<void()>& open, const std::function<void(QMenu*)>& inMenu)
{
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || opened)
            return;
        opened = true;
        poll.stop();
        const QPointer<QMenu> shown = menu;
        inMenu(menu);
        if (shown && shown->isVisible())
            shown->close();
    });
    poll.start(0);
    open();
    poll.stop();
    uitest::drain();
    return opened;
}

bool withWindowMenu(const std::function<void(QMenu*)>& inMenu, QWidget* target)
{
    return withMenuOpenedBy([target] { QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier); }, inMenu);
}

} // namespace

// Places where the keys stopped and only the mouse went on, walked by the
// keys alone: each road a screen and the keys pressed on it, and what must
// follow. A trading list's pages turn at once, its rows are walked; the
// option list's title drop-down opens, is walked and chosen from; an open
// drop-down or menu (the option list's title, the K-line page's 周期▲, a
// form's account list) keeps every key (typing, Tab, Ctrl+arrows), and
// its ring through the window's menu; the F10
// prompt takes one Return; a page's link chosen by Tab is marked, and Tab
// passes by what takes no focus there; an order confirmation shows the
// button Return presses.
TEST_F(KeyboardRoadTest, TheKeysGoOnWhereOnlyTheMouseWent)
{
    tradePeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("hk")},
                                  {QStringLiteral("account"), QStringLiteral("10001000")},
                                  {QStringLiteral("shareholders"),
                                   QJsonArray{QJsonArray{QStringLiteral("17"), QStringLiteral("H10001000")},
                                              QJsonArray{QStringLiteral("18"), QStringLiteral("S10001000")}}}});
    setPeer("rows", QJsonObject{{QStringLiteral("12438"), 25}});
    ASSERT_NO_FATAL_FAILURE(reachHome());
    WTViewControllerMgr* mgr = WTViewControllerMgr::Instance();

    // 期权: its title's drop-down (交易所期权 ▾) by the keys.
    StockOptionListViewController* options = nullptr;
    const auto openOptions = [&] {
        ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home(), 10018));
        ASSERT_TRUE(settle([&] {
            options = dynamic_cast<StockOptionListViewController*>(top());
            return options && !options->optionListRowView()->rows().isEmpty() && !home()->view()->window();
        })) << topName();
    };
    const auto title = [&] { return options->titleButton(); };
    const QList<Step> optionRoad = {
        {"Tab to the bar, Right to the title",
         {},
         {},
         [&] { return ringedOn(title()); },
         [&] {
             tabUntil([&] { return keynav::selectedView() == delegate->NavController->navigationBar(); });
             for (int i = 0; i < 4 && !ringedOn(title()); ++i)
                 press(Qt::Key_Right);
         }},
        {"Enter opens the drop-down, the ring on the page shown",
         {Qt::Key_Return},
         {},
         [&] {
             return options->dropDownTable() && keynav::selectedView() == options->dropDownTable()
                 && keynav::selectedItem() == 0 && road::shown(keynav::ring());
         }},
        {"a digit typed stays in it: no code search opens, the ring stays",
         {},
         QStringLiteral("6"),
         [&] {
             return top() == options && options->dropDownTable() && keynav::selectedView() == options->dropDownTable()
                 && keynav::selectedItem() == 0 && road::shown(keynav::ring()) && qnvtest::marketIdle();
         }},
        {"Down: 正股关联",
         {Qt::Key_Down},
         {},
         [&] { return keynav::selectedItem() == 1 && road::shown(keynav::ring()); },
         {},
         "keys_option_drop_down"},
        {"Tab stays in it, round to 交易所期权",
         {Qt::Key_Tab},
         {},
         [&] {
             return options->dropDownTable() && keynav::selectedView() == options->dropDownTable()
                 && keynav::selectedItem() == 0;
         }},
        {"Shift+Tab: back to 正股关联",
         {Qt::Key_Backtab},
         {},
         [&] {
             return options->dropDownTable() && keynav::selectedView() == options->dropDownTable()
                 && keynav::selectedItem() == 1;
         }},
        {"Enter chooses it; the ring is back on the title",
         {Qt::Key_Return},
         {},
         [&] {
             return options->currentType() == StockOptionListViewController::kStockPage && !options->dropDownTable()
                 && ringedOn(title());
         }},
        {"Enter opens it again, Escape shuts it and the screen stays",
         {Qt::Key_Return, Qt::Key_Escape},
         {},
         [&] { return top() == options && !options->dropDownTable() && ringedOn(title()); }},
    };

    // The F10 prompt over a stock's detail: one Return chooses the form
    // ringed as it shows.
    auto* detail = dynamic_cast<StkDetailInfoViewController*>(manager()->screenAt(QnvViewControllerMgr::kDetailScreen));
    ASSERT_NE(detail, nullptr);
    auto* browser = dynamic_cast<BroPageController*>(manager()->screenAt(QnvViewControllerMgr::kBrowserScreen));
    ASSERT_NE(browser, nullptr);
    const auto openDetail = [&] {
        ASSERT_NO_FATAL_FAILURE(openStock());
        DataEngine::Instance()->isShowF10Alert = true;
        detail->showF10();
    };
    const QList<Step> f10Road = {
        {"one Return chooses 传统F10, ringed as the prompt shows: the F10 page",
         {Qt::Key_Return},
         {},
         [&] { return top() == browser && !promptButton(QStringLiteral("传统F10")); },
         [&] {
             EXPECT_TRUE(ringedOn(promptButton(QStringLiteral("传统F10")))) << "no ring on what Return presses";
             shot("keys_f10_prompt");
         }},
    };

    // A page of links (精品资讯): the link Tab chose wears the ring.
    WebView* web = nullptr;
    const auto openPage = [&] {
        ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home(), 1015));
        ASSERT_TRUE(settle([&] {
            web = top() == browser ? browser->subWebView() : nullptr;
            return web && road::shown(web) && !web->isLoading()
                && !pageValue(web, QStringLiteral("document.getElementById('article_2') ? 'y' : ''")).isEmpty();
        })) << topName();
    };
    const auto ringedLink = [&](const QString& id) { return ringedPageLink(web, id); };
    const auto tabIntoPage = [&] { tabUntil([&] { return keynav::selectedView() == web; }); };
    const QList<Step> pageRoad = {
        {"Tab gives the page the keys: its first link, ringed",
         {},
         {},
         [&] { return ringedLink(QStringLiteral("article_1")); },
         tabIntoPage},
        {"Tab in the page: the next link, ringed instead",
         {},
         {},
         [&] { return ringedLink(QStringLiteral("article_2")) && !linkRingDrawn(web, QStringLiteral("article_1")); },
         pageKey(Qt::Key_Tab),
         "keys_page_link"},
    };

    // Pages of the web site with a stop among their links that takes no
    // focus: Tab passes it by to the next link, Shift+Tab back; a frame's
    // links are walked in its place, ringed.
    const QString site = QString::fromUtf8(qgetenv("QNV_NEWS_SITE"));
    const auto openSitePage = [&](const QString& path) {
        return [&, path] {
            manager()->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
            browser->loadUrl(QUrl(site + path));
            ASSERT_TRUE(settle([&] {
                web = top() == browser ? browser->subWebView() : nullptr;
                return web && road::shown(web) && !web->isLoading() && web->url().path() == path
                    && !pageValue(web, QStringLiteral("document.getElementById('second') ? 'y' : ''")).isEmpty();
            })) << topName();
        };
    };
    const auto stepInto = [&] {
        return Step{"Tab into the page: its first link", {}, {}, [&] { return ringedLink(QStringLiteral("first")); },
                    tabIntoPage};
    };
    // Tab passes `what` to the second link, Shift+Tab back to the first.
    const auto passByRoad = [&](const char* forth, const char* back) {
        return QList<Step>{
            stepInto(),
            {forth, {}, {}, [&] { return ringedLink(QStringLiteral("second")); }, pageKey(Qt::Key_Tab)},
            {back, {}, {}, [&] { return ringedLink(QStringLiteral("first")); }, pageKey(Qt::Key_Backtab)},
        };
    };
    const QList<Step> hiddenLinkRoad = passByRoad("Tab passes the closed drop-down's hidden link: the second",
                                                  "Shift+Tab passes it back: the first");
    const QList<Step> disabledGroupRoad = passByRoad(
        "Tab passes the disabled group's field and button: the second link", "Shift+Tab passes them back: the first");
    const QList<Step> frameRoad = {
        stepInto(),
        {"Tab: the frame's first link, ringed",
         {},
         {},
         [&] { return ringedLink(QStringLiteral("inner_first")); },
         pageKey(Qt::Key_Tab),
         "keys_page_frame_link"},
        {"Tab: the frame's second", {}, {}, [&] { return ringedLink(QStringLiteral("inner_second")); }, pageKey(Qt::Key_Tab)},
        {"Tab out of the frame: the page's second link",
         {},
         {},
         [&] { return ringedLink(QStringLiteral("second")); },
         pageKey(Qt::Key_Tab)},
        {"Shift+Tab back into the frame: its second link",
         {},
         {},
         [&] { return ringedLink(QStringLiteral("inner_second")); },
         pageKey(Qt::Key_Backtab)},
        {"Shift+Tab twice: out of the frame, the page's first link",
         {},
         {},
         [&] { return ringedLink(QStringLiteral("first")); },
         [&] {
             pageKey(Qt::Key_Backtab)();
             pageKey(Qt::Key_Backtab)();
         }},
    };

    // The e-contract journal, three pages: they turn at once, its rows are
    // walked and opened, and Tab stops on it.
    auto* journalForm = dynamic_cast<ElectronicContractsFlowForm*>(slot(tradeslot::kEContractFlowForm));
    auto* journal = dynamic_cast<ElectronicContractsFlowController*>(slot(tradeslot::kEContractFlow));
    ASSERT_TRUE(journalForm && journal);
    const auto openJournalForm = [&] {
        mgr->switchCurView(tradeslot::kEContractFlowForm, 0);
        ASSERT_TRUE(waitForTop(journalForm)) << topName();
    };
    const auto journalPage = [&](int page, int rows) {
        ElectronicContractsFlow* list = journal->listRowView();
        return top() == journal && list->m_rows.size() == rows
            && journal->title() == QStringLiteral("电子合同流水查询 %1 / 3").arg(page);
    };
    const auto journalRow = [&](int row) {
        return keynav::selectedView() == journal->listRowView() && keynav::selectedItem() == row
            && road::shown(keynav::ring());
    };
    const QList<Step> journalRoad = {
        {"Enter opens the journal", {Qt::Key_Return}, {}, [&] { return journalPage(1, 10); }},
        {"PageDown turns to the second page at once", {Qt::Key_PageDown}, {}, [&] { return journalPage(2, 10); }},
        {"End: the last page", {Qt::Key_End}, {}, [&] { return journalPage(3, 5); }},
        {"Home: the first, its first row ringed", {Qt::Key_Home}, {}, [&] { return journalPage(1, 10) && journalRow(0); }},
        {"Down, the second", {Qt::Key_Down}, {}, [&] { return journalRow(1); }},
        {"Enter shows its record",
         {Qt::Key_Return},
         {},
         [&] { return alertStarting(TradeDataEngine::Instance()->Headers12439.value(0)) != nullptr; }},
        {"Escape closes it, the ring back on the row",
         {Qt::Key_Escape},
         {},
         [&] { return AlertView::visibleAlerts().isEmpty() && journalRow(1); }},
        {"Tab leaves the list and comes round to it",
         {},
         {},
         [&] { return journalRow(0) || journalRow(1); },
         [&] {
             press(Qt::Key_Tab);
             tabUntil([&] { return keynav::selectedView() == journal->listRowView(); });
         }},
    };

    // The HK-connect order form: Tab goes down the form as it reads, the
    // accounts above the code first; the confirmation rings 确定.
    auto* hk = dynamic_cast<HKEntrustBuyAndSell*>(slot(tradeslot::kHKConnectOrder));
    ASSERT_NE(hk, nullptr);
    const auto openHK = [&] {
        mgr->switchCurView(tradeslot::kHKConnectOrder, 0);
        ASSERT_TRUE(settle([&] { return top() == hk && hk->accountDownList()->dropDownBtn()->isEnabled(); }))
            << topName();
    };
    // Tab round the form from where it starts: the stops in turn (the field
    // edited, else the view chosen), until one comes again.
    QList<View*> round;
    const auto tabRound = [&] {
        round.clear();
        for (int i = 0; i < 30; ++i) {
            press(Qt::Key_Tab);
            auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
            View* stop = field && road::shown(field) ? field : keynav::selectedView();
            if (!stop || round.contains(stop))
                return;
            round.append(stop);
        }
    };
    // Each stop after the one before it on the screen (lower, or further
    // right in its row), once round from the last to the first.
    const auto readingOrder = [&] {
        int turns = 0;
        for (qsizetype i = 0; i < round.size(); ++i) {
            const View* a = round.at(i);
            const View* b = round.at((i + 1) % round.size());
            const QPointF pa = uitest::screenPoint(a, rectCenter(a->bounds()));
            const QPointF pb = uitest::screenPoint(b, rectCenter(b->bounds()));
            if (std::abs(pa.y() - pb.y()) > 2 ? pb.y() < pa.y() : pb.x() < pa.x())
                ++turns;
        }
        return turns == 1;
    };
    const auto inRound = [&](std::initializer_list<View*> views) {
        qsizetype last = -1;
        const qsizetype from = round.indexOf(*views.begin());
        for (View* view : views) {
            const qsizetype at = round.indexOf(view);
            if (at < 0 || (at - from + round.size()) % round.size() < last)
                return false;
            last = (at - from + round.size()) % round.size();
        }
        return true;
    };
    const QList<Step> hkRoad = {
        {"Tab round the form reads it top to bottom: account, code, order type, price, quantity, 买入",
         {},
         {},
         [&] {
             return readingOrder()
                 && inRound({hk->accountDownList()->dropDownBtn(), hk->tfStockCode(),
                             hk->typeDownList()->dropDownBtn(), hk->tfPrice()->textField(),
                             hk->tfNumber()->textField(), hk->entrustBtn()});
         },
         tabRound},
    };
    const QList<Step> confirmationRoad = {
        {"the code typed, the quote fills the price",
         {},
         QStringLiteral("00700"),
         [&] { return hk->lbStockName()->text() == QStringLiteral("腾讯控股") && !hk->tfPrice()->textField()->text().isEmpty(); },
         [&] { tabUntil([&] { return Responder::firstResponder() == hk->tfStockCode(); }); }},
        {"the quantity typed",
         {},
         QStringLiteral("100"),
         [&] { return hk->tfNumber()->textField()->text() == QStringLiteral("100"); },
         [&] { tabUntil([&] { return Responder::firstResponder() == hk->tfNumber()->textField(); }); }},
        {"Return shows the confirmation with 确定 ringed",
         {Qt::Key_Return},
         {},
         [&] { return hk->alertMsg() && hk->alertMsg()->isAlertVisible() && ringedOn(hk->alertMsg()->buttonAtIndex(1)); },
         {},
         "keys_hk_confirmation"},
        {"Escape keeps the order back", {Qt::Key_Escape}, {}, [&] { return AlertView::visibleAlerts().isEmpty() && top() == hk; }},
    };
    // The stock order form reads top to bottom too.
    auto* order = slot(tradeslot::kStockOrder);
    const QList<Step> orderRoad = {
        {"Tab round the stock order form reads it top to bottom", {}, {}, readingOrder, tabRound},
    };

    // ----- the K-line page's pop-ups, trading lists' ends, 预警设置's
    // switches, the code search's field, 用户登录's 注册 row

    // The K-line page's 周期▲ and 除权 drop-downs: opened by Return with the
    // ring on the current choice, walked by Up and Down (and Tab, which stays
    // in them), chosen by Return, shut by Escape, which leaves the screen be.
    const auto periodBar = [&] { return dynamic_cast<CustomToolBarPopMenu*>(detail->customtoolbarV()); };
    const auto menuRinged = [](View* menu, int item) {
        return road::reachable(menu) && keynav::selectedView() == menu && keynav::selectedItem() == item
            && road::shown(keynav::ring());
    };
    const auto periodMenuShut = [&] { return !road::reachable(detail->toolbarMenu()); };
    const auto indicatorButton = [&](const QString& title) {
        auto* button = dynamic_cast<Button*>(keynav::selectedView());
        return button && button->isDescendantOfView(detail->customtoolbarV()) && button->title() == title;
    };
    const QList<Step> periodRoad = {
        {"Tab to 周期▲, Return opens its menu, the ring on 周期",
         {Qt::Key_Return},
         {},
         [&] { return menuRinged(detail->toolbarMenu(), 0); },
         [&] { tabUntil([&] { return ringedOn(periodBar()->switchBtn()); }, 30); },
         "keys_kline_period_menu"},
        {"Ctrl+Left and Ctrl+Right stay in the menu (the page under it stays); Down: 指标",
         {Qt::Key_Down},
         {},
         [&] {
             return menuRinged(detail->toolbarMenu(), 1) && detail->curPage() == 1
                 && detail->mScrollView()->contentOffset().x() == detail->mScrollView()->frame().width();
         },
         [&] {
             press(Qt::Key_Left, Qt::ControlModifier);
             press(Qt::Key_Right, Qt::ControlModifier);
         }},
        {"a right click brings the window's menu; Escape shuts it: the ring still on 指标",
         {},
         {},
         [&] { return top() == detail && menuRinged(detail->toolbarMenu(), 1); },
         [&] {
             // As the desktop delivers it: to the window.
             QWindow* desktop = Screen::main().hostWidget()->windowHandle();
             const QPoint at = Screen::main().hostWidget()->rect().center();
             EXPECT_TRUE(withMenuOpenedBy(
                 [&] {
                     QTest::mousePress(desktop, Qt::RightButton, Qt::NoModifier, at);
                     QTest::mouseRelease(desktop, Qt::RightButton, Qt::NoModifier, at);
                 },
                 [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); }))
                 << "no window menu";
         }},
        {"Down: 指标; Tab stays in the menu, round to 周期 and on",
         {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab},
         {},
         [&] { return menuRinged(detail->toolbarMenu(), 1); }},
        {"Return chooses it: the indicators in the bar, the ring back on the switch",
         {Qt::Key_Return},
         {},
         [&] {
             return periodBar()->curGroupBtnIndex() == 1 && periodMenuShut() && ringedOn(periodBar()->switchBtn());
         }},
        {"Tab to MACD, Return draws it",
         {Qt::Key_Return},
         {},
         [&] { return detail->klineVC()->klineView()->m_seltech == 2; },
         [&] { tabUntil([&] { return indicatorButton(QStringLiteral("MACD")); }, 30); }},
        {"Shift+Tab back to the switch, Return opens the menu on 指标; Escape shuts it, the detail stays",
         {Qt::Key_Return, Qt::Key_Escape},
         {},
         [&] { return top() == detail && periodMenuShut() && ringedOn(periodBar()->switchBtn()); },
         [&] {
             for (int i = 0; i < 30 && !ringedOn(periodBar()->switchBtn()); ++i)
                 press(Qt::Key_Backtab);
         }},
        {"opened by a click, Escape shuts it too, and only it",
         {Qt::Key_Escape},
         {},
         [&] { return top() == detail && periodMenuShut(); },
         [&] {
             click(periodBar()->switchBtn());
             ASSERT_TRUE(settle([&] { return road::reachable(detail->toolbarMenu()); }));
         }},
    };
    const auto exRights = [&] { return detail->klineVC()->exRightMenuV(); };
    int exRightsAsked = 0;
    const QList<Step> exRightsRoad = {
        {"Tab to 除权, Return opens its menu, the ring on 不复权",
         {Qt::Key_Return},
         {},
         [&] { return menuRinged(exRights(), 2); },
         [&] { tabUntil([&] { return ringedOn(detail->klineVC()->btnER()); }, 30); },
         "keys_kline_ex_rights_menu"},
        {"Up, Up: 前复权; Return asks for the ex-rights, the ring back on the button",
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return},
         {},
         [&] {
             return packetsSeen(2958) > exRightsAsked && detail->klineVC()->btnER()->title() == QStringLiteral("前复权")
                 && !road::reachable(exRights()) && ringedOn(detail->klineVC()->btnER());
         },
         [&] { exRightsAsked = packetsSeen(2958); }},
        {"Return opens it on 前复权, Escape shuts it, the detail stays",
         {Qt::Key_Return, Qt::Key_Escape},
         {},
         [&] { return top() == detail && !road::reachable(exRights()) && ringedOn(detail->klineVC()->btnER()); },
         [&] {
             press(Qt::Key_Return);
             ASSERT_TRUE(settle([&] { return menuRinged(exRights(), 0); }));
             press(Qt::Key_Escape);
             ASSERT_TRUE(settle([&] { return !road::reachable(exRights()); }));
         }},
    };

    // Home and End on a trading list: its first or last page, and on that
    // page (or a list of one page) its first or last row. 委托撤单 holds the
    // open orders (a page), 当日委托 all of today's (more than a page).
    auto* queries = dynamic_cast<CollectionQueriesController*>(slot(tradeslot::kQueryHost));
    ASSERT_NE(queries, nullptr);
    constexpr int kPageRows = 14;
    const auto records = [&] { return queries->listView()->stockCount(); };
    const auto openQuery = [&](int type, bool onePage) {
        return [&, type, onePage] {
            mgr->switchCurView(tradeslot::kQueryHost, type);
            ASSERT_TRUE(settle([&] {
                return top() == queries && !queries->listView()->rows().isEmpty() && qnvtest::marketIdle();
            })) << topName();
            ASSERT_EQ(records() <= kPageRows, onePage) << records() << " records";
        };
    };
    const auto pages = [&] { return (records() + kPageRows - 1) / kPageRows; };
    const auto lastRows = [&] { return records() - (pages() - 1) * kPageRows; };
    const auto ordersPage = [&](int page, int rows) {
        return queries->title().endsWith(QStringLiteral("%1 / %2").arg(page).arg(pages()))
            && queries->listView()->rows().size() == rows;
    };
    const auto ringedRow = [](View* list, int row) {
        return keynav::selectedView() == list && keynav::selectedItem() == row && road::shown(keynav::ring());
    };
    const QList<Step> onePageRoad = {
        {"End: the last row", {Qt::Key_End}, {}, [&] { return ringedRow(queries->listView(), records() - 1); }},
        {"Home: the first", {Qt::Key_Home}, {}, [&] { return ringedRow(queries->listView(), 0); }},
    };
    const QList<Step> pagesRoad = {
        {"End: the last page", {Qt::Key_End}, {}, [&] { return ordersPage(pages(), lastRows()); }},
        {"End again: its last row", {Qt::Key_End}, {}, [&] { return ringedRow(queries->listView(), lastRows() - 1); }},
        {"Home: the first page", {Qt::Key_Home}, {}, [&] { return ordersPage(1, kPageRows); }},
        {"Home again: its first row", {Qt::Key_Home}, {}, [&] { return ringedRow(queries->listView(), 0); }},
    };
    const QList<Step> journalEndsRoad = {
        {"Enter opens the journal", {Qt::Key_Return}, {}, [&] { return journalPage(1, 10); }},
        {"End: its last page", {Qt::Key_End}, {}, [&] { return journalPage(3, 5); }},
        {"End again: its last row", {Qt::Key_End}, {}, [&] { return journalRow(4); }},
    };
    // 当日调拨流水 (two pages): Home rings the first row of the first page
    // and End the last row of the last, whatever page and row they start
    // from.
    const QList<Step> transfersEndsRoad = {
        {"End: the last page, its last row ringed",
         {Qt::Key_End},
         {},
         [&] { return ordersPage(pages(), lastRows()) && ringedRow(queries->listView(), lastRows() - 1); }},
        {"Home from there: the first page, its first row",
         {Qt::Key_Home},
         {},
         [&] { return ordersPage(1, kPageRows) && ringedRow(queries->listView(), 0); }},
        {"Down, End: the last row of the last page",
         {Qt::Key_Down, Qt::Key_End},
         {},
         [&] { return ordersPage(pages(), lastRows()) && ringedRow(queries->listView(), lastRows() - 1); },
         {},
         "keys_transfers_end"},
    };
    // The option list with the ring on its title: Home and End go to the
    // list as PageUp and PageDown do, not along the bar.
    const auto optionRows = [&] { return int(options->optionListRowView()->rows().size()); };
    const QList<Step> optionEndsRoad = {
        {"Tab to the bar, Right to the title, End: the list's last row",
         {Qt::Key_End},
         {},
         [&] { return ringedRow(options->optionListRowView(), optionRows() - 1); },
         [&] {
             tabUntil([&] { return keynav::selectedView() == delegate->NavController->navigationBar(); });
             for (int i = 0; i < 4 && !ringedOn(title()); ++i)
                 press(Qt::Key_Right);
             ASSERT_TRUE(ringedOn(title()));
         }},
        {"Home: its first", {Qt::Key_Home}, {}, [&] { return ringedRow(options->optionListRowView(), 0); }},
    };

    // 预警设置: Tab from the last field, the keypad up, goes on to the two
    // switches below it, and the keypad makes way.
    QPointer<stkPriceAlertSettingController> alertEditor;
    const auto openAlertEditor = [&] {
        alertEditor = stkPriceAlertSettingController::editorFor(QStringLiteral("600000"), QStringLiteral("浦发银行"));
        delegate->NavController->pushViewController(alertEditor, false);
        ASSERT_TRUE(waitForTop(alertEditor)) << topName();
    };
    const auto ringedSwitch = [](int tag) {
        auto* toggle = dynamic_cast<Switch*>(keynav::selectedView());
        return toggle && toggle->tag() == tag && ringedOn(toggle) && !Keyboard::isVisible();
    };
    const auto turnoverEdited = [&] {
        TextField* field = alertEditor->fieldOfTag(stkPriceAlertSettingController::kTagTurnover);
        return field && Responder::firstResponder() == field;
    };
    const QList<Step> alertSwitchesRoad = {
        {"Tab to 日换手率, the keypad up",
         {},
         {},
         [&] { return turnoverEdited() && Keyboard::isVisible(); },
         [&] {
             tabUntil(turnoverEdited);
         }},
        {"Tab: 预警有效期, ringed, the keypad gone",
         {Qt::Key_Tab},
         {},
         [&] { return ringedSwitch(stkPriceAlertSettingController::kTagValidity); },
         {},
         "keys_alert_validity"},
        {"Tab: 每日信息地雷", {Qt::Key_Tab}, {}, [&] { return ringedSwitch(stkPriceAlertSettingController::kTagMine); }},
    };

    // The code search opened by typing: its field goes on being edited once
    // the screen is in, shows what the keypad types (capitals), and takes a
    // paste also after Escape put the keypad away.
    KeypadController* codeSearch = nullptr;
    const auto searchField = [&] { return codeSearch->displayTF(); };
    const QList<Step> searchFieldRoad = {
        {"typing pfyh on the home screen: the search, PFYH in its field, being edited",
         {},
         QStringLiteral("pfyh"),
         [&] {
             codeSearch = dynamic_cast<KeypadController*>(top());
             return codeSearch && !home()->view()->window() && searchField()->text() == QStringLiteral("PFYH")
                 && searchField()->isFirstResponder() && qnvtest::marketIdle();
         }},
        {"Backspace empties it: still edited",
         {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace},
         {},
         [&] { return searchField()->text().isEmpty() && searchField()->isFirstResponder() && qnvtest::marketIdle(); }},
        {"Escape puts the keypad away; Ctrl+V pastes 600000 into the field, whose whole code opens 浦发银行",
         {},
         {},
         [&] { return top() == detail && DataEngine::Instance()->stk_code == QStringLiteral("SH600000"); },
         [&] {
             press(Qt::Key_Escape);
             ASSERT_TRUE(settle([&] {
                 return top() == codeSearch && !road::shown(codeSearch->keyPadV()) && searchField()->isFirstResponder();
             }));
             QGuiApplication::clipboard()->setText(QStringLiteral("600000"));
             press(Qt::Key_V, Qt::ControlModifier);
         }},
    };

    // 用户登录: its 注册 row is reached by Tab after 取消, and by Down from it.
    auto* subscriberLogin =
        dynamic_cast<SubscriberLoginC*>(manager()->screenAt(QnvViewControllerMgr::kSubscriberLoginScreen));
    ASSERT_NE(subscriberLogin, nullptr);
    const auto registerRow = [&] {
        View* row = findRowText(subscriberLogin->view(), QStringLiteral("注册"));
        while (row && !dynamic_cast<TableViewCell*>(row))
            row = row->superview();
        return row;
    };
    const QList<Step> registerRoad = {
        {"Tab round the form: 取消, then the 注册 row",
         {Qt::Key_Tab},
         {},
         [&] { return ringedOn(registerRow()); },
         [&] { tabUntil([&] { return ringedOn(subscriberLogin->backBtn()); }); },
         "keys_login_register_row"},
        {"Shift+Tab back to 取消, Down: 注册 again",
         {Qt::Key_Backtab, Qt::Key_Down},
         {},
         [&] { return ringedOn(registerRow()); }},
        {"Return opens the registration page",
         {Qt::Key_Return},
         {},
         [&] { return top() == browser; }},
    };

    // 交易登录's 账户类型 and 资金调拨's 转出账户: an open form drop-down keeps
    // the keys (what is typed, Tab) until it is chosen from or shut.
    auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
    ASSERT_NE(login, nullptr);
    const auto listOpen = [](DropDownListBase* list) {
        return list->showList() && list->listView() && road::shown(list->listView());
    };
    const auto listRinged = [&](DropDownListBase* list, int row) {
        return listOpen(list) && ringedRow(list->listView(), row);
    };
    const auto typeList = [&] { return login->typeList(); };
    const auto typeRows = [&] { return int(typeList()->list().size()); };
    const auto accountText = [&] { return login->accountList()->textField()->text(); };
    // The account typed, left as it was: not edited again, nothing added.
    const auto accountKept = [&] {
        return login->accountText() == QStringLiteral("10001000") && !accountText().contains(QStringLiteral("55"))
            && Responder::firstResponder() != login->accountList()->textField();
    };
    const QList<Step> loginRoad = {
        {"the account typed",
         {},
         QStringLiteral("10001000"),
         [&] { return accountText() == QStringLiteral("10001000"); },
         [&] { tabUntil([&] { return Responder::firstResponder() == login->accountList()->textField(); }); }},
        {"Shift+Tab to 账户类型's arrow, Return opens its list, the ring on the type shown",
         {Qt::Key_Return},
         {},
         [&] { return listRinged(typeList(), typeList()->selectedRow()); },
         [&] {
             for (int i = 0; i < 6 && !ringedOn(typeList()->dropDownBtn()); ++i)
                 press(Qt::Key_Backtab);
         },
         "keys_login_type_list"},
        {"Tab and typed digits stay in it: the next type ringed (round: this build has one), the account as typed",
         {Qt::Key_Tab},
         QStringLiteral("55"),
         [&] {
             return listRinged(typeList(), (typeList()->selectedRow() + 1) % typeRows()) && accountKept()
                 && login->passwordField()->text().isEmpty();
         }},
        {"Escape shuts only the list: the ring on its arrow, the login stays",
         {Qt::Key_Escape},
         {},
         [&] { return top() == login && !listOpen(typeList()) && ringedOn(typeList()->dropDownBtn()); }},
        {"the password typed, Return logs in",
         {},
         {},
         [&] { return top() == slot(tradeslot::kTradeMenu); },
         [&] {
             tabUntil([&] { return Responder::firstResponder() == login->passwordField(); });
             typeKeys(QStringLiteral("111111"));
             press(Qt::Key_Return);
         }},
    };

    auto* flitting = dynamic_cast<FundsFlitting*>(slot(tradeslot::kFundsFlitting));
    ASSERT_NE(flitting, nullptr);
    const auto outList = [&] { return flitting->outList(); };
    const auto outRows = [&] { return int(outList()->list().size()); };
    const auto amount = [&] { return flitting->tx4()->text(); };
    int outShown = 0;
    const QList<Step> flittingRoad = {
        {"转出金额 7.89 typed",
         {},
         QStringLiteral("7.89"),
         [&] { return amount() == QStringLiteral("7.89"); },
         [&] { tabUntil([&] { return Responder::firstResponder() == flitting->tx4(); }); }},
        {"Shift+Tab to 转出账户's arrow, Return opens its list, the ring on the account shown",
         {Qt::Key_Return},
         {},
         [&] { return outRows() > 1 && listRinged(outList(), outShown); },
         [&] {
             outShown = outList()->getSelectedRow();
             for (int i = 0; i < 8 && !ringedOn(outList()->dropDownBtn()); ++i)
                 press(Qt::Key_Backtab);
         },
         "keys_flitting_out_list"},
        {"typed digits and Tab stay in it: the next account ringed, the amount as typed",
         {Qt::Key_Tab},
         QStringLiteral("55"),
         [&] { return listRinged(outList(), (outShown + 1) % outRows()) && amount() == QStringLiteral("7.89"); }},
        {"Shift+Tab: back to the account shown", {Qt::Key_Backtab}, {}, [&] { return listRinged(outList(), outShown); }},
        {"Escape shuts only the list: the ring on its arrow, the form stays",
         {Qt::Key_Escape},
         {},
         [&] {
             return top() == flitting && !listOpen(outList()) && ringedOn(outList()->dropDownBtn())
                 && amount() == QStringLiteral("7.89");
         }},
        {"Return opens it again, Down, Return chooses the next account: shown, the ring back on the arrow",
         {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return},
         {},
         [&] {
             const int next = std::min(outShown + 1, outRows() - 1);
             return !listOpen(outList()) && outList()->getSelectedRow() == next
                 && outList()->textField()->text() == outList()->list().value(next)
                 && ringedOn(outList()->dropDownBtn());
         }},
    };

    // The window turned while a drop-down or menu is open: it shuts, the
    // ring back on what opened it, in landscape and back in portrait; opened
    // again in landscape it hangs under its opener there.
    const auto turn = [] { press(Qt::Key_L, Qt::ControlModifier); };
    const auto landscape = [&](bool on) {
        return Screen::main().isLandscapeWindow() == on && !delegate->NavController->isTransitioning()
            && qnvtest::marketIdle();
    };
    const auto centreX = [](const View* view) { return uitest::screenPoint(view, rectCenter(view->bounds())).x(); };
    const QList<Step> optionTurnRoad = {
        {"Tab to the bar, Right to the title, Return opens the drop-down",
         {Qt::Key_Return},
         {},
         [&] { return options->dropDownTable() && keynav::selectedView() == options->dropDownTable(); },
         [&] {
             tabUntil([&] { return keynav::selectedView() == delegate->NavController->navigationBar(); });
             for (int i = 0; i < 4 && !ringedOn(title()); ++i)
                 press(Qt::Key_Right);
         }},
        {"Ctrl+L turns the window: the drop-down shut, the ring on the title",
         {},
         {},
         [&] { return landscape(true) && !options->dropDownTable() && ringedOn(title()); },
         turn,
         "keys_option_turned"},
        {"Return opens it under the title",
         {Qt::Key_Return},
         {},
         [&] {
             return options->dropDownTable() && keynav::selectedView() == options->dropDownTable()
                 && road::shown(keynav::ring()) && std::abs(centreX(options->dropDownTable()) - centreX(title())) < 2;
         },
         {},
         "keys_option_turned_drop_down"},
        {"Ctrl+L turns it back: shut, the ring on the title",
         {},
         {},
         [&] { return landscape(false) && !options->dropDownTable() && ringedOn(title()); },
         turn},
        {"Return opens it under the title again",
         {Qt::Key_Return},
         {},
         [&] {
             return options->dropDownTable() && keynav::selectedView() == options->dropDownTable()
                 && std::abs(centreX(options->dropDownTable()) - centreX(title())) < 2;
         }},
    };
    const QList<Step> exRightsTurnRoad = {
        {"Tab to 除权, Return opens its menu",
         {Qt::Key_Return},
         {},
         [&] { return menuRinged(exRights(), 2); },
         [&] { tabUntil([&] { return ringedOn(detail->klineVC()->btnER()); }, 30); }},
        {"Ctrl+L: the landscape chart", {}, {}, [&] { return landscape(true) && Screen::main().isInterfaceLandscape(); }, turn},
        {"Ctrl+L back: the menu shut, the keys not in it, the ring on 除权 as before the turn",
         {},
         {},
         [&] {
             return landscape(false) && !road::reachable(exRights()) && keynav::selectedView() != exRights()
                 && ringedOn(detail->klineVC()->btnER());
         },
         turn,
         "keys_kline_ex_rights_turned"},
        {"Tab to 除权, Return opens its menu again, ringed",
         {Qt::Key_Return},
         {},
         [&] { return menuRinged(exRights(), 2); },
         [&] { tabUntil([&] { return ringedOn(detail->klineVC()->btnER()); }, 30); }},
    };
    // A period chosen on the landscape chart's bar: turned back, the ring is
    // on that period in the page's bar (its page of the strip shown), not on
    // the one chosen before the turn, which the strip has scrolled away.
    const auto periodChip = [](View* bar, const QString& title) -> Button* {
        for (View* view : bar->findChildren<View*>()) {
            auto* chip = dynamic_cast<Button*>(view);
            if (chip && chip->currentTitle() == title && road::shown(chip))
                return chip;
        }
        return nullptr;
    };
    const auto pagePeriod = [&](const char* title) { return periodChip(periodBar(), QString::fromUtf8(title)); };
    const auto chartPeriod = [&](const char* title) {
        return periodChip(detail->customtoolbarH(), QString::fromUtf8(title));
    };
    const auto ringedShown = [](Button* chip) { return chip && ringedOn(chip) && road::reachable(chip); };
    const QList<Step> periodTurnRoad = {
        {"the periods in the page's bar, Tab to 日K线",
         {},
         {},
         [&] { return ringedShown(pagePeriod("日K线")); },
         [&] {
             if (periodBar()->curGroupBtnIndex() != 0) {
                 tabUntil([&] { return ringedOn(periodBar()->switchBtn()); }, 30);
                 press(Qt::Key_Return);
                 ASSERT_TRUE(settle([&] { return menuRinged(detail->toolbarMenu(), 1); }));
                 press(Qt::Key_Up);
                 press(Qt::Key_Return);
                 ASSERT_TRUE(settle([&] { return periodBar()->curGroupBtnIndex() == 0 && periodMenuShut(); }));
             }
             tabUntil([&] { return ringedOn(pagePeriod("日K线")); }, 30);
         }},
        {"Ctrl+L: the landscape chart", {}, {}, [&] { return landscape(true) && Screen::main().isInterfaceLandscape(); }, turn},
        {"Tab to 1分钟 on the chart's bar, Return: one-minute bars",
         {Qt::Key_Return},
         {},
         [&] { return detail->klineVC()->klineView()->m_selcycle == 1 && qnvtest::marketIdle(); },
         [&] { tabUntil([&] { return ringedOn(chartPeriod("1分钟")); }, 30); }},
        {"Ctrl+L back: the ring on 1分钟 in the page's bar, shown",
         {},
         {},
         [&] { return landscape(false) && ringedShown(pagePeriod("1分钟")); },
         turn,
         "keys_kline_period_turned"},
        {"Tab goes on from it: 5分钟", {Qt::Key_Tab}, {}, [&] { return ringedShown(pagePeriod("5分钟")); }},
    };
    const QList<Step> flittingTurnRoad = {
        {"Shift+Tab to 转出账户's arrow, Return opens its list",
         {Qt::Key_Return},
         {},
         [&] { return listOpen(outList()) && keynav::selectedView() == outList()->listView(); },
         [&] {
             for (int i = 0; i < 8 && !ringedOn(outList()->dropDownBtn()); ++i)
                 press(Qt::Key_Backtab);
         }},
        {"Ctrl+L: the list shut, the ring on its arrow",
         {},
         {},
         [&] { return landscape(true) && !listOpen(outList()) && ringedOn(outList()->dropDownBtn()); },
         turn},
        {"Return opens it, Ctrl+L back: shut, the ring on its arrow",
         {},
         {},
         [&] { return landscape(false) && !listOpen(outList()) && ringedOn(outList()->dropDownBtn()); },
         [&] {
             press(Qt::Key_Return);
             ASSERT_TRUE(settle([&] { return listOpen(outList()); }));
             turn();
         }},
    };
    // The journal's pages turned by the keys from a ringed row: the row in
    // its place on the new page (the last, on a shorter page).
    const QList<Step> journalPagesRoad = {
        {"Enter opens the journal, Home rings its first row, Down twice the third",
         {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down},
         {},
         [&] { return journalPage(1, 10) && journalRow(2); },
         [&] {
             press(Qt::Key_Return);
             ASSERT_TRUE(settle([&] { return journalPage(1, 10); }));
         }},
        {"PageDown: the second page, its third row ringed",
         {Qt::Key_PageDown},
         {},
         [&] { return journalPage(2, 10) && journalRow(2); },
         {},
         "keys_journal_page_down"},
        {"PageUp: the first again, its third row", {Qt::Key_PageUp}, {}, [&] { return journalPage(1, 10) && journalRow(2); }},
        {"PageDown, Down to the eighth row, PageDown: the last page, its last row",
         {Qt::Key_PageDown},
         {},
         [&] { return journalPage(3, 5) && journalRow(4); },
         [&] {
             press(Qt::Key_PageDown);
             ASSERT_TRUE(settle([&] { return journalPage(2, 10) && journalRow(2); }));
             for (int i = 0; i < 5; ++i)
                 press(Qt::Key_Down);
             ASSERT_TRUE(settle([&] { return journalRow(7); }));
         }},
    };

    // 委托买入's 股东账号 opened by a click while 委托价格 is edited: the click
    // leaves the price edited, as a click on any button does, and the open
    // list has the keys; shut by Escape, by a choice with the keys or by a
    // turn, the price has them again, as after a choice by a click: no ring
    // on the arrow beside its edit frame, what is typed goes into it and
    // Tab goes on from it.
    auto* buy = dynamic_cast<QuoteOrderForm*>(order);
    ASSERT_NE(buy, nullptr);
    const auto accounts = [&] { return buy->accountDownList(); };
    // Its views are made as it first shows.
    const auto price = [&] { return buy->tfPrice()->textField(); };
    const auto priceKeepsTheKeys = [&] {
        return !listOpen(accounts()) && Responder::firstResponder() == price() && !keynav::selectedView()
            && !road::shown(keynav::ring());
    };
    QString priceShown;
    const auto openOverPrice = [&] {
        click(price());
        ASSERT_EQ(Responder::firstResponder(), price());
        priceShown = price()->text();
        click(accounts()->dropDownBtn());
        ASSERT_TRUE(settle([&] { return listOpen(accounts()); }));
    };
    const QList<Step> accountOverPriceRoad = {
        {"a click in 委托价格, a click on 股东账号's arrow: the list open and ringed; a digit typed stays in it",
         {},
         QStringLiteral("7"),
         [&] {
             return keynav::selectedView() == accounts()->listView() && road::shown(keynav::ring())
                 && price()->text() == priceShown;
         },
         openOverPrice,
         "keys_order_accounts_over_price"},
        {"Escape shuts it: no ring on the arrow, a digit typed goes into the price",
         {Qt::Key_Escape},
         QStringLiteral("7"),
         [&] { return priceKeepsTheKeys() && price()->text() == priceShown + QStringLiteral("7"); },
         {},
         "keys_order_accounts_shut"},
        {"Tab goes on from the price: 买入数量 edited",
         {Qt::Key_Tab},
         {},
         [&] { return Responder::firstResponder() == buy->tfNumber()->textField(); }},
        {"opened again over the price edited, Down and Return choose: the price keeps the keys",
         {Qt::Key_Down, Qt::Key_Return},
         {},
         priceKeepsTheKeys,
         openOverPrice},
        {"opened again over the price edited, Ctrl+L: shut, the price keeps the keys",
         {},
         {},
         [&] { return landscape(true) && priceKeepsTheKeys(); },
         [&] {
             ASSERT_NO_FATAL_FAILURE(openOverPrice());
             turn();
         }},
        {"Ctrl+L back; Tab goes on from the price",
         {Qt::Key_Tab},
         {},
         [&] { return landscape(false) && Responder::firstResponder() == buy->tfNumber()->textField(); },
         turn},
    };

    const auto openFlitting = [&] {
        mgr->switchCurView(tradeslot::kFundsFlitting, 0);
        ASSERT_TRUE(settle([&] {
            return top() == flitting && outRows() > 1 && outList()->dropDownBtn()->isEnabled() && qnvtest::marketIdle();
        })) << topName();
    };

    struct Road {
        const char* what;
        std::function<void()> open;
        QList<Step> steps;
        bool trading = false;
        const char* shot = "keys_go_on";  // the screen at the road's end, if named
        bool logsIn = false;  // a trading road whose steps log in themselves
    };
    const QList<Road> roads = {
        {"期权", openOptions, optionRoad, false, "keys_option_list"},
        {"the F10 prompt", openDetail, f10Road, false, "keys_f10_page"},
        {"a page of links", openPage, pageRoad, false, nullptr},
        {"a page with a hidden link", openSitePage(QStringLiteral("/links/hidden.html")), hiddenLinkRoad, false, nullptr},
        {"a page with a disabled group", openSitePage(QStringLiteral("/links/fieldset.html")), disabledGroupRoad, false,
         nullptr},
        {"a page with a frame", openSitePage(QStringLiteral("/links/framed.html")), frameRoad, false, nullptr},
        {"the K-line page's 周期▲", [&] { openKLine(); }, periodRoad, false, "keys_kline_indicators"},
        {"the K-line page's 除权", [&] { openKLine(); }, exRightsRoad, false, nullptr},
        {"the option list's ends", openOptions, optionEndsRoad, false, nullptr},
        {"预警设置's switches", openAlertEditor, alertSwitchesRoad, false, nullptr},
        {"the code search's field", [] {}, searchFieldRoad, false, "keys_search_pasted"},
        {"用户登录's 注册",
         [&] {
             manager()->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
             ASSERT_TRUE(waitForTop(subscriberLogin)) << topName();
         },
         registerRoad, false, nullptr},
        // Before the trading roads, which end on the trading menu.
        {"期权's title drop-down as the window turns", openOptions, optionTurnRoad, false, "keys_option_turned_back"},
        {"the K-line page's 除权 as the window turns", [&] { openKLine(); }, exRightsTurnRoad, false, nullptr},
        {"the K-line page's periods as the window turns", [&] { openKLine(); }, periodTurnRoad, false, nullptr},
        {"交易登录's 账户类型",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickTradeItem());
             ASSERT_NO_FATAL_FAILURE(verifyMobile());
         },
         loginRoad, true, nullptr, true},
        {"资金调拨's 转出账户",
         openFlitting,
         flittingRoad, true, "keys_flitting"},
        {"委托撤单, a list of one page", openQuery(3, true), onePageRoad, true, nullptr},
        {"当日委托, a list of pages", openQuery(1, false), pagesRoad, true, "keys_orders_ends"},
        {"the e-contract journal's ends", openJournalForm, journalEndsRoad, true, nullptr},
        {"the e-contract journal", openJournalForm, journalRoad, true, "keys_journal"},
        {"the HK-connect order's Tab", openHK, hkRoad, true, "keys_hk_order"},
        {"the HK-connect order's confirmation", openHK, confirmationRoad, true, "keys_hk_order_kept"},
        {"the stock order",
         [&] {
             mgr->switchCurView(tradeslot::kStockOrder, 0);
             ASSERT_TRUE(waitForTop(order)) << topName();
         },
         orderRoad, true, "keys_stock_order"},
        {"当日调拨流水's ends from any page", openQuery(5, false), transfersEndsRoad, true, nullptr},
        {"the e-contract journal's pages", openJournalForm, journalPagesRoad, true, nullptr},
        {"委托买入's 股东账号 over the price edited",
         [&] {
             mgr->switchCurView(tradeslot::kStockOrder, 0);
             ASSERT_TRUE(settle([&] {
                 return top() == order && buy->accountDownList()->dropDownBtn()->isEnabled() && qnvtest::marketIdle();
             })) << topName();
         },
         accountOverPriceRoad, true, "keys_order_accounts"},
        {"资金调拨's 转出账户 as the window turns",
         openFlitting,
         flittingTurnRoad, true, "keys_flitting_turned"},
    };
    bool loggedIn = false;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        if (road.trading && !loggedIn && !road.logsIn) {
            ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(tradeslot::kTradeMenu)));
            loggedIn = true;
        }
        loggedIn = loggedIn || road.logsIn;
        [&] {
            ASSERT_NO_FATAL_FAILURE(road.open());
            walk(road.steps);
        }();
        if (road.shot)
            shot(road.shot);
        // Back to where the next road starts: nothing over the screens,
        // home (the trading menu for a trading road).
        for (Window* window : Window::windows()) {
            if (auto* custom = dynamic_cast<CustomeAlertView*>(window); custom && !custom->isHidden())
                custom->dismissWithIndex(0);
        }
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        ViewController* start = road.trading ? slot(tradeslot::kTradeMenu) : static_cast<ViewController*>(home());
        if (road.trading)
            mgr->switchCurView(tradeslot::kTradeMenu, 0);
        else
            delegate->NavController->popToRootViewController(false);
        ASSERT_TRUE(waitForTop(start)) << topName();
        keynav::clearSelection();
    }
}

// The web page that starts the web engine (精品资讯, the launch's first
// page): Tab rings its links from the first one on, and Return follows the
// link ringed. On the desktop's own window system (tests/scripts/
// with-x-server.sh), where the engine's first widget gives the desktop
// window a native window of another kind; in a process of its own, since
// the engine, once open, stays for the process.
TEST_F(KeyboardRoadTest, ThePageThatStartsTheWebEngineRingsTheLinkTabChose)
{
    if (!qEnvironmentVariableIsSet("QNV_TEST_X_SERVER"))
        GTEST_SKIP() << "runs under tests/scripts/with-x-server.sh";
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_FALSE(WebView::isEngineLoaded()) << "the page is to start the engine";
    auto* browser = dynamic_cast<BroPageController*>(manager()->screenAt(QnvViewControllerMgr::kBrowserScreen));
    ASSERT_NE(browser, nullptr);
    WebView* web = nullptr;
    const QList<Step> steps = {
        {"精品资讯: its page, loaded",
         {},
         {},
         [&] {
             web = top() == browser ? browser->subWebView() : nullptr;
             return web && road::shown(web) && !web->isLoading()
                 && !pageValue(web, QStringLiteral("document.getElementById('article_2') ? 'y' : ''")).isEmpty();
         },
         [&] { clickHomeIcon(home(), 1015); }},
        {"Tab into the page: its first link, ringed",
         {},
         {},
         [&] { return ringedPageLink(web, QStringLiteral("article_1")); },
         [&] {
             for (int i = 0; i < 14 && keynav::selectedView() != web; ++i)
                 press(Qt::Key_Tab);
         },
         "keys_first_page_link"},
        {"Tab: the next link, ringed instead",
         {},
         {},
         [&] { return ringedPageLink(web, QStringLiteral("article_2")) && !linkRingDrawn(web, QStringLiteral("article_1")); },
         pageKey(Qt::Key_Tab)},
        {"Return follows the link ringed",
         {},
         {},
         [&] { return web->url().path() == QStringLiteral("/wap/news/article/2.html") && !web->isLoading(); },
         pageKey(Qt::Key_Return)},
    };
    walk(steps);
}

// The first run's risk announcement over the launch screen: it shows its
// one button ringed, and Return answers it as a click does, while the keys
// do nothing else before the home screen is there.
TEST_F(KeyboardRoadTest, ReturnAnswersTheAnnouncementOverTheLaunchScreen)
{
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !d->bInit(); })) << "stage " << d->progFlag();
    ASSERT_TRUE(settle([&] { return d->bulletinAlert() != nullptr && d->welcomeV != nullptr; }));
    EXPECT_TRUE(ringedOn(d->bulletinAlert()->buttonAtIndex(0)));
    // Up by itself, it takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    press(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return AlertView::visibleAlerts().isEmpty() && d->welcomeV == nullptr; }));
    ASSERT_TRUE(waitForTop(home())) << topName();
}

// While an alert or a menu is up no key reaches what lies under it. The
// launch notice under the window's menu: Return is the menu's (its entry
// turns the window), the notice stays. The stock order form under its
// confirmation, its quantity still being edited (the field keeps the
// desktop's focus): what is typed, the arrows and Return are the
// confirmation's; the field takes the typing again once it goes. The same
// form under the window's menu: Return is the menu's, no confirmation
// comes up under it.
TEST_F(KeyboardRoadTest, NoKeyReachesWhatLiesUnderAnAlertOrAMenu)
{
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !d->bInit(); })) << "stage " << d->progFlag();
    ASSERT_TRUE(settle([&] { return d->bulletinAlert() != nullptr && d->welcomeV != nullptr; }));
    const QPointer<AlertView> notice = d->bulletinAlert();
    // Down chooses the menu's first entry (横屏/竖屏), Return takes it.
    const auto menuTurn = [] {
        EXPECT_TRUE(withWindowMenu(
            [](QMenu* menu) {
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            },
            keyTarget()))
            << "no window menu";
    };
    const auto turnBack = [] {
        QTest::keyClick(keyTarget(), Qt::Key_L, Qt::ControlModifier);
        uitest::drain();
    };
    const QList<Step> launchRoad = {
        {"the window's menu over the notice takes Return: the window turns, the notice stays ringed",
         {},
         {},
         [&] {
             return Screen::main().isLandscapeWindow() && notice && notice->isAlertVisible()
                 && ringedOn(notice->buttonAtIndex(0));
         },
         menuTurn},
        {"Ctrl+L turns it back", {}, {}, [] { return !Screen::main().isLandscapeWindow(); }, turnBack},
        {"Return answers the notice",
         {Qt::Key_Return},
         {},
         [&] { return AlertView::visibleAlerts().isEmpty() && d->welcomeV == nullptr; }},
    };
    ASSERT_NO_FATAL_FAILURE(walk(launchRoad));
    ASSERT_TRUE(waitForTop(home())) << topName();
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(tradeslot::kTradeMenu)));
    setPeer("fill_rule", QStringLiteral("none"));

    auto* order = dynamic_cast<EntrustBuy*>(slot(tradeslot::kStockOrder));
    ASSERT_NE(order, nullptr);
    WTViewControllerMgr::Instance()->switchCurView(tradeslot::kStockOrder, 0);
    ASSERT_TRUE(waitForTop(order)) << topName();
    TextField* quantity = order->tfNumber()->textField();
    const auto ordersBooked = [&] { return bookedOrders(QStringLiteral("10001000")).size(); };
    const qsizetype booked = ordersBooked();
    const auto tabTo = [](TextField* field) {
        for (int i = 0; i < 12 && Responder::firstResponder() != field; ++i)
            press(Qt::Key_Tab);
    };
    const auto confirmation = [&] {
        AlertView* alert = order->alertMsg();
        return alert && alert->isAlertVisible() ? alert : nullptr;
    };
    const QList<Step> orderRoad = {
        {"the code typed, the quote fills the price",
         {},
         QStringLiteral("600000"),
         [&] {
             return order->lbStockName()->text() == QStringLiteral("浦发银行")
                 && !order->tfPrice()->textField()->text().isEmpty();
         },
         [&] { tabTo(order->tfStockCode()); }},
        {"the quantity typed", {}, QStringLiteral("100"), [&] { return quantity->text() == QStringLiteral("100"); },
         [&] { tabTo(quantity); }},
        {"a click on 买入 while it is edited: the confirmation, 确定 ringed",
         {},
         {},
         [&] {
             return confirmation() && ringedOn(confirmation()->buttonAtIndex(1))
                 && Responder::firstResponder() == quantity;
         },
         [&] { click(order->entrustBtn()); }},
        {"typed under it: the quantity stays, the confirmation and its ring too",
         {Qt::Key_Backspace, Qt::Key_Up},
         QStringLiteral("600000"),
         [&] {
             return quantity->text() == QStringLiteral("100") && confirmation()
                 && ringedOn(confirmation()->buttonAtIndex(1));
         },
         {},
         "keys_typed_under_confirmation"},
        {"Left walks its buttons: 取消",
         {Qt::Key_Left},
         {},
         [&] { return confirmation() && ringedOn(confirmation()->buttonAtIndex(0)); }},
        {"Return presses 取消: the order is kept back, the field takes the typing again",
         {Qt::Key_Return},
         QStringLiteral("0"),
         [&] { return !confirmation() && quantity->text() == QStringLiteral("1000") && ordersBooked() == booked; }},
        {"the window's menu over the form takes Return: no confirmation under it",
         {},
         {},
         [&] {
             return Screen::main().isLandscapeWindow() && !QApplication::activePopupWidget()
                 && AlertView::visibleAlerts().isEmpty() && Responder::firstResponder() == quantity;
         },
         menuTurn},
        {"Ctrl+L turns it back", {}, {}, [] { return !Screen::main().isLandscapeWindow(); }, turnBack},
    };
    ASSERT_NO_FATAL_FAILURE(walk(orderRoad));
    EXPECT_EQ(ordersBooked(), booked);
}

// The window's menu over an alert: the entries that would open a screen
// under it are greyed while it is up, by the keys (Down passes them) and by
// the mouse (a click on one does nothing); turning the window still works
// over it. When the menu closes the alert keeps its ring, a right click
// having taken nothing away, and Return answers it.
TEST_F(KeyboardRoadTest, TheWindowsMenuOverAnAlertOpensNoScreenUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ViewController* const under = top();
    const QPointer<AlertView> alert =
        new AlertView(QStringLiteral("提示"), QStringLiteral("  证券代码尚无行情，请稍后再试。"), nullptr,
                      QStringLiteral("确定"), {});
    alert->show();
    ASSERT_TRUE(settle([&] { return alert->isAlertVisible() && ringedOn(alert->buttonAtIndex(0)); }));
    const auto alertKept = [&] {
        return top() == under && alert && alert->isAlertVisible() && !QApplication::activePopupWidget()
            && ringedOn(alert->buttonAtIndex(0));
    };
    const QString screenEntry = QStringLiteral("服务中心");
    const QStringList windowEntries{QStringLiteral("横屏/竖屏"), QStringLiteral("退出")};

    // By the keys: Down walks the window's entries only; Return would
    // open 服务中心 if Down reached it.
    QStringList greyed;
    QStringList walked;
    ASSERT_TRUE(withWindowMenu(
        [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator() && !action->isEnabled())
                    greyed << action->text();
            }
            for (qsizetype i = 0; i < 2 * menu->actions().size(); ++i) {
                QTest::keyClick(menu, Qt::Key_Down);
                QAction* active = menu->activeAction();
                if (!active)
                    continue;
                if (!walked.contains(active->text()))
                    walked << active->text();
                if (active->text() == screenEntry) {
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            QTest::keyClick(menu, Qt::Key_Escape);
        },
        keyTarget()));
    EXPECT_TRUE(greyed.contains(screenEntry)) << qPrintable(greyed.join(u' '));
    for (const QString& entry : windowEntries)
        EXPECT_FALSE(greyed.contains(entry)) << qPrintable(entry);
    std::sort(walked.begin(), walked.end());
    QStringList expectedWalk = windowEntries;
    std::sort(expectedWalk.begin(), expectedWalk.end());
    EXPECT_EQ(walked, expectedWalk);
    ASSERT_TRUE(settle(alertKept)) << topName();

    // By the mouse: a right click on the alert opens the menu; a click on
    // 服务中心 opens nothing, a click on 横屏/竖屏 turns the window.
    QWindow* desktop = Screen::main().hostWidget()->windowHandle();
    ASSERT_NE(desktop, nullptr);
    const QPoint onAlert = uitest::screenPoint(alert->buttonAtIndex(0), PointF(4, 4)).toPoint();
    const auto clickEntry = [&](const QString& title) {
        return withMenuOpenedBy(
            [&] {
                QTest::mouseMove(desktop, onAlert);
                QTest::mousePress(desktop, Qt::RightButton, Qt::NoModifier, onAlert);
                QTest::mouseRelease(desktop, Qt::RightButton, Qt::NoModifier, onAlert);
            },
            [&](QMenu* menu) {
                for (QAction* action : menu->actions()) {
                    if (action->text() != title)
                        continue;
                    const QPoint at = menu->actionGeometry(action).center();
                    QTest::mouseMove(menu, at);
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
                }
            });
    };
    ASSERT_TRUE(clickEntry(screenEntry)) << "no window menu";
    ASSERT_TRUE(settle(alertKept)) << topName();
    ASSERT_TRUE(clickEntry(windowEntries.first())) << "no window menu";
    ASSERT_TRUE(settle([&] { return Screen::main().isLandscapeWindow() && alertKept(); })) << topName();
    press(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(settle([&] { return !Screen::main().isLandscapeWindow() && alertKept(); })) << topName();

    press(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return !alert || !alert->isAlertVisible(); }));
    EXPECT_EQ(top(), under) << topName();
}

// Where the keys alone leave the customer: after each of these the ring
// stays on, or comes back to, the stop that had it, so that they see where
// they are and Return acts there. Escape on the home screen, which has
// nothing to go back to, leaves the icon chosen; 交易登录's kind strip
// keeps the ring on the kind Right switched to, drawn round the segment
// outside the control, not on its tint; the 融资融券 menu's header
// that Return opened or closed keeps it; 融资买入's code field, which ends
// its own editing once the code is whole, keeps it while the quote fills
// in (Return outside a field still submits the form); the confirmation
// shut by Escape gives it back to the field Return was pressed in. Each road goes on by the keys whatever the ring does, so
// every stop that loses it is told; the ring is looked for in the window's
// picture, so one covered by what it stands on counts as lost.
TEST_F(KeyboardRoadTest, TheRingStaysOnTheStopTheKeysLeft)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    // A step: what is done first, the keys, the text typed; what must then
    // hold for the road to go on, and where the ring must be.
    struct RingStep {
        const char* what;
        std::function<void()> first;
        QList<int> keys;
        QString text;
        std::function<bool()> holds;
        std::function<View*()> ringed = {};
    };

    int icon = -1;
    const auto iconView = [&]() -> View* {
        const int at = homeIcon(icon);
        return at >= 0 ? home()->iconButtons().at(at) : nullptr;
    };
    const QList<RingStep> homeRoad = {
        {"Down chooses an icon", {}, {Qt::Key_Down}, {}, [&] { return (icon = chosenIcon()) >= 0; }, iconView},
        {"Escape has nothing to go back to: the icon stays ringed",
         {},
         {Qt::Key_Escape},
         {},
         [&] { return top() == home(); },
         iconView},
        {"Return opens it", {}, {Qt::Key_Return}, {}, [&] { return top() != home(); }},
        {"Escape home again", {}, {Qt::Key_Escape}, {}, [&] { return top() == home(); }},
    };

    auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
    ASSERT_NE(login, nullptr);
    SegmentedControl* kinds = nullptr;
    auto* menu = slot(tradeslot::kMarginMenu);
    // The kind ringed, its ring round the segment on the form's background,
    // where it shows as well as any other stop's.
    const auto kindRing = [&](int kind) {
        return [&, kind]() -> View* {
            const qreal w = kinds->bounds().width() / qMax(1, kinds->numberOfSegments());
            const RectF segment(w * kind, 0, w, kinds->bounds().height());
            return keynav::selectedView() == kinds && keynav::selectedItem() == kind
                    && ringDrawnRound(kinds, segment)
                ? kinds
                : nullptr;
        };
    };
    const QList<RingStep> loginRoad = {
        {"交易登录: Shift+Tab from the account to the kind strip, the ring on 普通交易",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickTradeItem());
             ASSERT_NO_FATAL_FAILURE(verifyMobile());
             kinds = login->kindControl();
             tabUntil([&] { return Responder::firstResponder() == login->accountList()->textField(); });
             for (int i = 0; i < 6 && keynav::selectedView() != kinds; ++i)
                 press(Qt::Key_Backtab);
         },
         {},
         {},
         [&] { return keynav::selectedView() == kinds; },
         kindRing(0)},
        {"Right: 融资融券, the ring on it",
         {},
         {Qt::Key_Right},
         {},
         [&] { return kinds->selectedSegmentIndex() == 1; },
         kindRing(1)},
        {"the margin account and its password typed, Return logs in",
         [&] {
             tabUntil([&] { return Responder::firstResponder() == login->accountList()->textField(); });
             typeKeys(QStringLiteral("20001000"));
             tabUntil([&] { return Responder::firstResponder() == login->passwordField(); });
             typeKeys(QStringLiteral("111111"));
         },
         {Qt::Key_Return},
         {},
         [&] { return top() == menu; }},
    };

    // Headers are built again at every reload: found afresh each time.
    const auto header = [&](const char16_t* caption) { return sectionHeader(menu, QString::fromUtf16(caption)); };
    const auto headerView = [&](const char16_t* caption) {
        return [&, caption]() -> View* { return header(caption); };
    };
    const auto ringAt = [](View* view) {
        const View* ring = keynav::ring();
        if (!view || !ring || !road::shown(ring) || !keynav::hasSelection())
            return false;
        const QPointF middle = uitest::screenPoint(ring, rectCenter(ring->bounds()));
        return QRectF(uitest::screenPoint(view, PointF(0, 0)),
                      uitest::screenPoint(view, PointF(view->bounds().width(), view->bounds().height())))
            .contains(middle);
    };
    // The arrow pressed until the header wears the ring (at most `most` times).
    const auto arrowTo = [&](Qt::Key arrow, const char16_t* caption, int most) {
        return [&, arrow, caption, most] {
            for (int i = 0; i < most && !ringAt(header(caption)); ++i)
                press(arrow);
        };
    };
    const QList<RingStep> menuRoad = {
        {"Down to 委托撤单's header",
         arrowTo(Qt::Key_Down, u"委托撤单", 20),
         {},
         {},
         [&] { return ringAt(header(u"委托撤单")); },
         headerView(u"委托撤单")},
        {"Return opens it: the ring on its header",
         {},
         {Qt::Key_Return},
         {},
         [&] { return header(u"委托撤单") && header(u"委托撤单")->opened(); },
         headerView(u"委托撤单")},
        {"Return closes it, the ring stays",
         {},
         {Qt::Key_Return},
         {},
         [&] { return header(u"委托撤单") && !header(u"委托撤单")->opened(); },
         headerView(u"委托撤单")},
        {"Down to 担保品划转's header at the foot of the menu",
         arrowTo(Qt::Key_Down, u"担保品划转", 40),
         {},
         {},
         [&] { return ringAt(header(u"担保品划转")); },
         headerView(u"担保品划转")},
        {"Return opens it, its rows brought into view: the ring on its header",
         {},
         {Qt::Key_Return},
         {},
         [&] { return header(u"担保品划转") && header(u"担保品划转")->opened(); },
         headerView(u"担保品划转")},
        {"Up to the open 信用交易's header",
         arrowTo(Qt::Key_Up, u"信用交易", 40),
         {},
         {},
         [&] { return ringAt(header(u"信用交易")) && header(u"信用交易")->opened(); },
         headerView(u"信用交易")},
    };

    auto* form = dynamic_cast<MarginTransaction*>(slot(tradeslot::kCreditOrder));
    ASSERT_NE(form, nullptr);
    const QList<RingStep> orderRoad = {
        {"Down to 融资买入, Return opens it, Tab begins the code",
         [&] {
             for (int i = 0; i < 10 && !ringAt(findRowText(menu->view(), QStringLiteral("融资买入"))); ++i)
                 press(Qt::Key_Down);
             press(Qt::Key_Return);
             ASSERT_TRUE(waitForTop(form)) << topName();
         },
         {Qt::Key_Tab},
         {},
         [&] { return Responder::firstResponder() == form->tfStockCode(); }},
        {"the whole code ends the field's editing; once the quote is in, the ring is on the code",
         {},
         {},
         QStringLiteral("600000"),
         [&] { return !form->tfAvailbaleAmount()->text().isEmpty() && !form->tfStockCode()->isFirstResponder(); },
         [&]() -> View* { return form->tfStockCode(); }},
        {"Tab goes on from it: the price",
         {},
         {Qt::Key_Tab},
         {},
         [&] { return Responder::firstResponder() == form->tfPrice()->textField(); }},
        {"the quantity typed, Return shows the confirmation",
         [&] {
             tabUntil([&] { return Responder::firstResponder() == form->tfNumber()->textField(); });
             typeKeys(QStringLiteral("100"));
         },
         {Qt::Key_Return},
         {},
         [&] { return form->alertMsg() && form->alertMsg()->isAlertVisible(); }},
        {"Escape shuts it: the ring back on the quantity",
         {},
         {Qt::Key_Escape},
         {},
         [&] { return AlertView::visibleAlerts().isEmpty() && top() == form; },
         [&]() -> View* { return form->tfNumber()->textField(); }},
        {"Space there edits it again",
         {},
         {Qt::Key_Space},
         {},
         [&] {
             return Responder::firstResponder() == form->tfNumber()->textField() && !keynav::hasSelection()
                 && form->tfNumber()->textField()->text() == QStringLiteral("100");
         }},
    };

    struct Road {
        const char* what;
        QList<RingStep> steps;
    };
    for (const Road& road : {Road{"home", homeRoad}, Road{"交易登录", loginRoad}, Road{"融资融券", menuRoad},
                             Road{"融资买入", orderRoad}}) {
        SCOPED_TRACE(road.what);
        for (const RingStep& step : road.steps) {
            SCOPED_TRACE(step.what);
            if (step.first) {
                ASSERT_NO_FATAL_FAILURE(step.first());
            }
            for (int key : step.keys)
                press(key);
            typeKeys(step.text);
            ASSERT_TRUE(settle(step.holds)) << "on top: " << topName();
            if (step.ringed) {
                EXPECT_TRUE(settle([&] { return ringDrawnOn(step.ringed()); })) << "no ring where the keys are";
            }
        }
    }
}

// The forms whose code field ends its own editing once the code is whole
// and fills in from the answer to its look-up: typed into by the keys
// alone, the code field keeps the ring while the answer comes and once it
// is in, BackSpace edits it again, and Tab goes on from it to the next
// field.
TEST_F(KeyboardRoadTest, TheCodeFieldKeepsTheRingWhileItsLookUpFillsIn)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(0)));
    struct CodeForm {
        const char* what;
        int slot;
        QString code;
        std::function<TextField*()> codeField;
        std::function<bool()> filledIn;
    };
    auto* purchase = dynamic_cast<FundEntrustSG*>(slot(FundEntrustSG::kSlot));
    auto* dividend = dynamic_cast<FundDividend*>(slot(FundDividend::kSlot));
    auto* warrant = dynamic_cast<Warrant*>(slot(Warrant::kSlot));
    auto* newShare = dynamic_cast<PurchaseNewStock*>(slot(PurchaseNewStock::kSlot));
    ASSERT_TRUE(purchase && dividend && warrant && newShare);
    const QList<CodeForm> forms = {
        {"基金申购", FundEntrustSG::kSlot, QStringLiteral("110029"), [&] { return purchase->codeField(); },
         [&] { return !purchase->nameField()->text().isEmpty(); }},
        {"分红方式", FundDividend::kSlot, QStringLiteral("110029"), [&] { return dividend->codeField(); },
         [&] { return !dividend->nameField()->text().isEmpty(); }},
        {"权证行权", Warrant::kSlot, QStringLiteral("580990"), [&] { return warrant->tx1(); },
         [&] { return !warrant->tx4()->text().isEmpty(); }},
        {"新股申购", PurchaseNewStock::kSlot, QStringLiteral("732118"), [&] { return newShare->tx1(); },
         [&] { return !newShare->lbStockName()->text().isEmpty(); }},
    };
    for (const CodeForm& f : forms) {
        SCOPED_TRACE(f.what);
        WTViewControllerMgr::Instance()->switchCurView(f.slot, 0);
        ASSERT_TRUE(waitForTop(slot(f.slot))) << topName();
        TextField* code = f.codeField();
        tabUntil([&] { return Responder::firstResponder() == code; });
        ASSERT_EQ(Responder::firstResponder(), code);
        typeKeys(f.code);
        ASSERT_TRUE(settle([&] { return f.filledIn() && !code->isFirstResponder(); })) << "no look-up";
        EXPECT_TRUE(settle([&] { return ringDrawnOn(code); })) << "the code field lost the ring";
        EXPECT_EQ(code->text(), f.code);
        // BackSpace on the ringed field edits it again (a field that
        // clears as its editing begins, as a tap on it does, is emptied);
        // the code retyped is looked up again.
        const bool clears = code->clearsOnBeginEditing();
        press(Qt::Key_Backspace);
        EXPECT_TRUE(code->isFirstResponder());
        EXPECT_EQ(code->text(), clears ? QString() : f.code.chopped(1));
        typeKeys(clears ? f.code : f.code.right(1));
        ASSERT_TRUE(settle([&] { return f.filledIn() && !code->isFirstResponder() && ringDrawnOn(code); }))
            << "no look-up after the BackSpace";
        EXPECT_EQ(code->text(), f.code);
        press(Qt::Key_Tab);
        const bool fieldNext = dynamic_cast<TextField*>(Responder::firstResponder()) != nullptr;
        EXPECT_TRUE(!code->isFirstResponder() && keynav::selectedView() != code
                    && (fieldNext || keynav::hasSelection()))
            << "Tab did not go on from the code field";
    }
}
