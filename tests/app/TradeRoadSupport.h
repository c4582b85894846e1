#pragma once
// The fixture of the trading roads in the assembled application (the
// road fixture of AppTestSupport.h): the trading menus, their sections and
// rows, the query lists, the logins on the way. Each click first checks
// that the view is what lies under the pointer.

#include "AppTestSupport.h"

#include "app/MarketScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "ui/charts/KLineView.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/quote/KeypadController.h"
#include "ui/shell/customerLabelCell.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTMYUITableView.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/WTStockListView.h"
#include "ui/trade-login/NewTradeLogin.h"
#include "ui/trade-login/VerificationScreens.h"
#include "ui/trade-stock/StockListCell.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <typeinfo>

namespace roadtest {

using namespace apptest;

// What an accepted order or request says before its contract number.
inline const QString kContractShown = QStringLiteral("  委托请求提交成功。合同号为：");

class TradeRoadFixture : public RoadFixture {
protected:
    // The home screen's wealth-centre icon (function 1036).
    static constexpr int kWealthCentreIcon = 1036;

    std::string topName() const
    {
        ViewController* screen = top();
        return screen ? typeid(*screen).name() : "none";
    }
    bool waitForTop(ViewController* screen)
    {
        return screen && settle([&] { return top() == screen; });
    }
    static ViewController* slot(int number) { return WTViewControllerMgr::Instance()->screenAt(number); }

    static bool shown(const View* view) { return road::shown(view); }
    static bool ringedOn(const View* view) { return road::ringedOn(view); }
    // A click at a point of a view (a segment of a control ...).
    void clickAt(View* view, const PointF& local)
    {
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(shown(view)) << typeid(*view).name() << " is not on screen";
        finger.tap(uitest::screenPoint(view, local));
        uitest::drain();
    }

    static QWidget* editedField() { return road::editedField(); }
    void type(TextField* field, const QString& text) { road::type(finger, field, text); }
    static void pressEnter() { road::pressEnter(); }
    static View* findText(View* root, const QString& text) { return road::findText(root, text); }
    static AlertView* alertStarting(const QString& start) { return road::alertStarting(start); }
    AlertView* waitForAlert(const QString& start)
    {
        settle([&] { return alertStarting(start) != nullptr; });
        return alertStarting(start);
    }
    void clickAlert(AlertView* alert, int index)
    {
        ASSERT_NE(alert, nullptr);
        uitest::drain();
        click(alert->buttonAtIndex(index));
    }

    // A row of a trading menu on top by its text (the first open section
    // that has it), scrolled into view with the wheel when off screen.
    void clickMenuRow(ViewController* menu, const QString& text)
    {
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitForTop(menu)) << topName();
        View* row = findRowText(menu->view(), text);
        // A row off screen may have no cell yet: down first, then up.
        for (int turn = 0; turn < 40 && (!row || !visibleOnScreen(row)); ++turn) {
            const bool up = row ? uitest::screenPoint(row, PointF()).y() < Screen::main().bounds().height() / 2
                                : turn >= 20;
            wheel(menu->view(), up ? 120 : -120);
            row = findRowText(menu->view(), text);
        }
        ASSERT_NE(row, nullptr) << "no row " << qPrintable(text);
        while (row && !dynamic_cast<TableViewCell*>(row))
            row = row->superview();
        click(row);
    }
    // A label of a table row that reads text (a section header may read the
    // same).
    static View* findRowText(View* root, const QString& text)
    {
        if (!root || !road::shown(root))
            return nullptr;
        if (auto* label = dynamic_cast<Label*>(root); label && label->text() == text) {
            for (View* up = label; up; up = up->superview()) {
                if (dynamic_cast<TableViewCell*>(up))
                    return label;
            }
        }
        for (View* child : root->subviews()) {
            if (View* found = findRowText(child, text))
                return found;
        }
        return nullptr;
    }
    static bool visibleOnScreen(View* view)
    {
        const RectF frame = view->convertRectToView(view->bounds(), nullptr);
        return Screen::main().bounds().contains(frame);
    }
    // The wheel over the middle of a view: as the desktop's own wheel
    // event does, it goes up the widgets until one takes it.
    static void wheel(View* view, int delta)
    {
        const QPointF at = uitest::screenPoint(view, rectCenter(view->bounds()));
        QWidget* host = Screen::main().hostWidget();
        for (QWidget* target = host->childAt(at.toPoint()); target; target = target->parentWidget()) {
            QWheelEvent event(target->mapFrom(host, at), host->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
            if (event.isAccepted())
                break;
        }
        uitest::drain();
    }

    // The header of a section of an accordion menu by its caption. A menu
    // builds new headers at every reload (a section opened or closed, a
    // reply come in) and deletes the old ones, so a header is found afresh
    // after every wait and never kept across one.
    static SectionHeaderView* sectionHeader(ViewController* menu, const QString& caption)
    {
        return menu ? findHeader(menu->view(), caption) : nullptr;
    }
    static SectionHeaderView* findHeader(View* root, const QString& caption)
    {
        if (!root || !road::shown(root))
            return nullptr;
        if (auto* header = dynamic_cast<SectionHeaderView*>(root); header && header->titleLabel()->text() == caption)
            return header;
        for (View* child : root->subviews()) {
            if (SectionHeaderView* found = findHeader(child, caption))
                return found;
        }
        return nullptr;
    }
    // The wheel over a menu until a section's header takes a click in its
    // middle (on screen, under neither the navigation bar nor the bottom
    // bar): down while the header is in the lower half, up while in the
    // upper.
    void scrollToSection(ViewController* menu, const QString& caption)
    {
        ASSERT_NE(menu, nullptr);
        for (int turn = 0; turn < 40; ++turn) {
            SectionHeaderView* header = sectionHeader(menu, caption);
            if (!header || road::reachable(header))
                return;
            const qreal middle = uitest::screenPoint(header, rectCenter(header->bounds())).y();
            wheel(menu->view(), middle > Screen::main().bounds().height() / 2 ? -120 : 120);
        }
    }
    // A click on a section's header: a closed section opens, an open one
    // closes (a header without rows opens its screen).
    void clickSection(ViewController* menu, const QString& caption)
    {
        ASSERT_NO_FATAL_FAILURE(scrollToSection(menu, caption));
        SectionHeaderView* header = sectionHeader(menu, caption);
        ASSERT_NE(header, nullptr) << "no section " << qPrintable(caption);
        click(header);
    }
    // A section of a menu opened, unless it is open already.
    void openSection(ViewController* menu, const QString& caption)
    {
        ASSERT_NO_FATAL_FAILURE(scrollToSection(menu, caption));
        SectionHeaderView* header = sectionHeader(menu, caption);
        ASSERT_NE(header, nullptr) << "no section " << qPrintable(caption);
        if (!header->opened())
            click(header);
    }
    // A section of the menu on top opened (when closed), then its row.
    void openRow(ViewController* menu, const QString& section, const QString& row)
    {
        ASSERT_TRUE(waitForTop(menu)) << topName();
        ASSERT_NO_FATAL_FAILURE(openSection(menu, section));
        clickMenuRow(menu, row);
    }

    // The list of a query host once its page is in.
    WTStockListView* waitForList(ViewController* host, std::function<WTStockListView*()> list)
    {
        if (!waitForTop(host))
            return nullptr;
        if (!settle([&] { return list() && !list()->isAwaitingReply() && !list()->rows().isEmpty(); }))
            return nullptr;
        return list();
    }
    static int rowWith(WTStockListView* list, const char* tag, const QString& value)
    {
        for (int i = 0; i < list->rows().size(); ++i) {
            if (stocktest::listCell(list, i, tag) == value)
                return i;
        }
        return -1;
    }
    void clickRow(WTListView* list, int row)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_GE(row, 0);
        click(list->lTableV()->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    // The row of a list whose tag holds the value.
    void clickListRow(WTStockListView* list, const char* tag, const QString& value)
    {
        ASSERT_NE(list, nullptr);
        const int row = rowWith(list, tag, value);
        ASSERT_GE(row, 0) << "no row with " << tag << " " << qPrintable(value);
        clickRow(list, row);
    }

    // A price of the form's five-level panel (bid or ask 1) by a click,
    // which puts it in the price field; the price.
    QString takePanelPrice(FiveBuySellPanel* panel, PriceTextField* price, bool atAsk = false)
    {
        const QString level = (atAsk ? panel->lbSellPrice(1) : panel->lbBuyPrice(1))->text();
        click(atAsk ? panel->btnSellPrice(1) : panel->btnBuyPrice(1));
        EXPECT_EQ(price->textField()->text(), level);
        return level;
    }
    // Runs a change that asks the form's maximum again (a new price) and
    // waits for its answer, so that a shot shows the maximum at the price
    // shown: the answer before the change must be in (the label filled),
    // the label is emptied, and the answer to the change fills it again.
    void awaitNewMaximum(Label* maximum, const std::function<void()>& change)
    {
        ASSERT_TRUE(settle([&] { return !maximum->text().isEmpty(); })) << "no maximum before the change";
        maximum->setText(QString());
        change();
        ASSERT_TRUE(settle([&] { return !maximum->text().isEmpty(); })) << "no maximum after the change";
    }
    // The contract number of the success alert (what follows the text
    // before it), shot, then the alert's button clicked; empty, with a
    // failure, when no such alert comes.
    QString takeContract(const char* step, const QString& before = kContractShown)
    {
        AlertView* done = waitForAlert(before);
        if (!done) {
            ADD_FAILURE() << "no contract number";
            return QString();
        }
        const QString contract = done->message().mid(before.size());
        shot(step);
        clickAlert(done, 0);
        return contract;
    }

    // Where the desktop delivers a key: to the field being edited on the
    // screen shown, else to the window (an untaken key goes up to it from a
    // field too).
    static QWidget* keyTarget()
    {
        auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        return field && road::shown(field) ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget();
    }
    // A key as the customer presses it, having read what is up: a pop-up
    // that came up by itself takes no key that acts in its first half
    // second, so such a key waits for it (keys typed ahead are sent raw).
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const bool acts = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
            || key == Qt::Key_Space;
        if (acts && overlays::unread()) {
            EXPECT_TRUE(qnvtest::waitUntil([] { return !overlays::unread(); }));
        }
        QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
        uitest::drain();
    }
    static void typeKeys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(keyTarget(), c.toLatin1());
        uitest::drain();
    }

    StkDetailInfoViewController* detailScreen() const
    {
        return dynamic_cast<StkDetailInfoViewController*>(manager()->screenAt(QnvViewControllerMgr::kDetailScreen));
    }
    // 600000's detail, by the code search.
    void openStock()
    {
        typeKeys(QStringLiteral("60000"));
        auto* search = dynamic_cast<KeypadController*>(top());
        ASSERT_NE(search, nullptr) << topName();
        ASSERT_TRUE(settle([&] {
            if (top() != search || search->queryTable()->numberOfRowsInSection(0) == 0)
                return false;
            search->queryTable()->layoutIfNeeded();
            const auto* first =
                dynamic_cast<customerLabelCell*>(search->queryTable()->cellForRowAtIndexPath(IndexPath{0, 0}));
            return first && first->mLeftLabel()->text().contains(QStringLiteral("60000"));
        }));
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        ASSERT_TRUE(waitForTop(detailScreen())) << topName();
    }
    // Its K-line page, drawn.
    void openKLine()
    {
        ASSERT_NO_FATAL_FAILURE(openStock());
        StkDetailInfoViewController* detail = detailScreen();
        press(Qt::Key_PageDown);
        ASSERT_TRUE(settle([&] {
            return detail->curPage() == 1 && detail->klineVC()->klineView()->getNumCanDraw() > 0
                && qnvtest::marketIdle();
        }));
    }

    // The home screen's icon, scrolled into view with the wheel.
    void clickHomeIcon(QnvMainScreenController* home, int tag)
    {
        ASSERT_TRUE(waitForTop(home)) << topName();
        Button* icon = nullptr;
        for (Button* button : home->iconButtons()) {
            if (button->tag() == tag)
                icon = button;
        }
        ASSERT_NE(icon, nullptr) << "no home icon " << tag;
        for (int turn = 0; turn < 10 && !visibleOnScreen(icon); ++turn)
            wheel(home->mScrollView(), -120);
        click(icon);
    }

    // The launch up to the home screen, past the first run's announcement.
    void reachHome()
    {
        Qnv_IphoneAppDelegate* d = start();
        ASSERT_TRUE(waitUntil([&] { return !d->bInit(); })) << "stage " << d->progFlag();
        // A first run: the risk announcement over the launch screen.
        ASSERT_TRUE(settle([&] { return d->bulletinAlert() != nullptr; }));
        clickAlert(d->bulletinAlert(), 0);
        // Only once: the stock pool screen, built with the others at the
        // launch, leaves the first run's announcement to the launch.
        ASSERT_EQ(alertStarting(QStringLiteral("风险提示")), nullptr);
        ASSERT_TRUE(settle([&] { return d->welcomeV == nullptr; }));
        ASSERT_TRUE(waitForTop(QnvViewControllerMgr::Instance()->homeScreen())) << topName();
        shot("home");
    }

    // The ordinary account 10001000, given an HK-connect shareholder
    // account, logged in from home up to the trading menu.
    void logInWithHKAccount()
    {
        tradePeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("hk")},
                                      {QStringLiteral("account"), QStringLiteral("10001000")},
                                      {QStringLiteral("shareholders"),
                                       QJsonArray{QJsonArray{QStringLiteral("17"), QStringLiteral("H10001000")}}}});
        ASSERT_NO_FATAL_FAILURE(reachHome());
        ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(tradeslot::kTradeMenu)));
    }
    // 交易 on the home screen's bottom bar: no mobile user yet, so the
    // mobile verification, then the account login of a kind (0 ordinary,
    // 1 margin) up to the kind's menu.
    void logInFromHome(int kind, const QString& account, ViewController* menu)
    {
        ASSERT_NO_FATAL_FAILURE(clickTradeItem());
        logInAfterEntry(kind, account, menu);
    }
    // 交易 on the home screen's bottom bar.
    void clickTradeItem()
    {
        Toolbar* bar = QnvViewControllerMgr::Instance()->homeScreen()->toolbar2();
        ASSERT_NE(bar, nullptr);
        BarButtonItem* tradeItem = nullptr;
        for (BarButtonItem* item : bar->items()) {
            if (item->title() == QStringLiteral("交易"))
                tradeItem = item;
        }
        ASSERT_NE(tradeItem, nullptr);
        click(bar->viewForItem(tradeItem));
    }
    // Replaces what a field shows with typed text: a click, select all,
    // delete, then the keys.
    void retype(TextField* field, const QString& text)
    {
        click(field);
        ASSERT_NE(editedField(), nullptr);
        QTest::keyClick(editedField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editedField(), Qt::Key_Backspace);
        QTest::keyClicks(editedField(), text);
        uitest::drain();
    }

    // After an entry into trading without a mobile user: the mobile
    // verification up to the account login form.
    void verifyMobile()
    {
        // The verification the entry asks for (the trading item's or the
        // wealth centre's).
        MobileFormScreen* verify = nullptr;
        ASSERT_TRUE(settle([&] { return (verify = dynamic_cast<MobileFormScreen*>(top())) != nullptr; }))
            << topName();
        type(verify->mobileField(), QStringLiteral("13800000000"));
        type(verify->secondField(), QStringLiteral("123456"));
        shot("mobile_verification");
        // Return in the last field confirms, as the button does.
        pressEnter();
        ASSERT_TRUE(waitForTop(slot(NewTradeLogin::kSlot))) << topName();
    }
    // After an entry into trading without a mobile user: the mobile
    // verification and the account login of a kind up to the menu.
    void logInAfterEntry(int kind, const QString& account, ViewController* menu)
    {
        ASSERT_NO_FATAL_FAILURE(verifyMobile());
        auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
        ASSERT_NE(login, nullptr);
        SegmentedControl* kinds = login->kindControl();
        EXPECT_EQ(kinds->selectedSegmentIndex(), 0);
        if (kind != 0) {
            const qreal width = kinds->bounds().width() / kinds->numberOfSegments();
            clickAt(kinds, PointF((kind + 0.5) * width, kinds->bounds().height() / 2));
            ASSERT_EQ(kinds->selectedSegmentIndex(), kind);
        }
        type(login->accountList()->textField(), account);
        type(login->passwordField(), QStringLiteral("111111"));
        shot("login_form");
        // Return in the password logs in, as the button does.
        pressEnter();
        ASSERT_TRUE(waitForTop(menu)) << topName();
        EXPECT_TRUE(login->passwordField()->text().isEmpty());
        shot("menu");
    }

    void setPeer(const char* key, const QJsonValue& value) { tradePeer.set(QJsonObject{{QLatin1String(key), value}}); }
    // The orders the trading peer has booked for an account.
    QJsonArray bookedOrders(const QString& account)
    {
        return tradePeer
            .control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("book")}, {QStringLiteral("account"), account}})
            .value(QStringLiteral("book"))
            .toObject()
            .value(QStringLiteral("orders"))
            .toArray();
    }
};

} // namespace roadtest
