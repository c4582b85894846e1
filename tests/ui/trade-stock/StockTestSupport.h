#pragma once
// The fixture of the stock order and query tests: the login road's fixture
// (trading peer, logged-in road to the stock menu) with the stock screens
// registered, and helpers that drive the order form and the lists.

#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-stock/StockQueryHosts.h"
#include "ui/trade-stock/TradeStockScreens.h"

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-kit/MaximumWait.h"

#include "StockListCell.h"
#include "../trade-login/TradeLoginTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <iterator>

namespace stocktest {

using namespace tradelogintest;

class StockPeerTest : public TradeLoginPeerTest {
protected:
    // The line edit of the field being edited, if any.
    static QLineEdit* edited()
    {
        auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        return field ? field->lineEdit() : nullptr;
    }
    // A key of the desktop keyboard: to the field being edited, else the window.
    static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = edited() ? static_cast<QWidget*>(edited()) : Screen::main().hostWidget();
        QTest::keyClick(target, Qt::Key(k), modifiers);
        drain();
    }
    void SetUp() override
    {
        TradeLoginPeerTest::SetUp();
        registerTradeStockScreens();
    }

    EntrustBuy* form() { return dynamic_cast<EntrustBuy*>(mgr()->screenAt(EntrustBuy::kSlot)); }
    template <class Screen>
    Screen* screen(int slot)
    {
        return dynamic_cast<Screen*>(mgr()->screenAt(slot));
    }
    // A slot's screen (with its list type) opened over the trading menu, on top.
    ViewController* openSlotOnTop(int slot, const QVariant& listType = 0)
    {
        navigation->popToViewController(mgr()->screenAt(0), false);
        drain();
        mgr()->switchCurView(slot, listType);
        return waitForTop(mgr()->screenAt(slot)) ? top() : nullptr;
    }
    // A screen the trading menu makes for its row, on top.
    ViewController* openTradeMenuRow(const QString& label, const QString& section)
    {
        auto* menu = screen<TradeMenu>(tradeslot::kTradeMenu);
        navigation->popToViewController(menu, false);
        drain();
        menu->TradeMenuEnter(label, section);
        return settle([&] { return top() != menu && top()->isViewLoaded(); }) ? top() : nullptr;
    }

    // Opens the order form (0 buy, 1 sell) and waits for it.
    void openForm(int direction)
    {
        mgr()->switchCurView(EntrustBuy::kSlot, direction);
        ASSERT_TRUE(waitForTop(form()));
    }
    // Types a code as the customer does, and waits for its quote.
    void typeCode(const QString& code)
    {
        TextField* field = form()->tfStockCode();
        field->becomeFirstResponder();
        field->insertText(code);
        ASSERT_TRUE(settle([&] { return !form()->lbStockName()->text().isEmpty(); }));
    }
    bool waitForMaximum()
    {
        return settle([&] { return !form()->tfAvailbaleAmount()->text().isEmpty(); });
    }
    // Fills the quantity and presses the order button; the confirmation.
    AlertView* confirmOrder(const QString& quantity)
    {
        form()->tfNumber()->textField()->setText(quantity);
        form()->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        return form()->alertMsg();
    }
    QJsonObject book(const QString& account = QStringLiteral("10001000"))
    {
        return control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("book")}, {QStringLiteral("account"), account}})
            .value(QStringLiteral("book"))
            .toObject();
    }
    QJsonArray bookOrders() { return book().value(QStringLiteral("orders")).toArray(); }
    static AlertView* alertTitled(const QString& title)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->title() == title)
                return alert;
        }
        return nullptr;
    }
    bool waitForAlertStarting(const QString& start)
    {
        return settle([&] {
            for (AlertView* alert : AlertView::visibleAlerts()) {
                if (alert->message().startsWith(start))
                    return true;
            }
            return false;
        });
    }
    static AlertView* alertStarting(const QString& start)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message().startsWith(start))
                return alert;
        }
        return nullptr;
    }
    // Opens a list of the query host and waits for its first page.
    WTStockListView* openQueryList(int listType)
    {
        mgr()->switchCurView(CollectionQueriesController::kSlot, listType);
        auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
        if (!waitForTop(host))
            return nullptr;
        if (!settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }))
            return nullptr;
        return host->listView();
    }
    static void tapRow(WTStockListView* list, int row)
    {
        list->tableViewRowTouchEndAtIndexPath(*list->lTableV(), IndexPath{0, row});
    }
    // The cell text of a list row in the column of a tag.
    static QString cell(WTStockListView* list, int row, const char* tag) { return listCell(list, row, tag); }
    // Waits for a list to have its page.
    bool waitForList(WTStockListView* list)
    {
        return settle([&] { return list && !list->isAwaitingReply(); });
    }
    static int rowWith(WTStockListView* list, const char* tag, const QString& value)
    {
        for (int i = 0; i < list->rows().size(); ++i) {
            if (cell(list, i, tag) == value)
                return i;
        }
        return -1;
    }
    // A tap on the header of a section of an accordion menu's table, where
    // the customer taps it.
    static void tapSectionHeader(TableView* table, int section)
    {
        ASSERT_NE(table, nullptr);
        auto* header = dynamic_cast<SectionHeaderView*>(table->headerViewForSection(section));
        ASSERT_NE(header, nullptr) << "no header of section " << section;
        uitest::Finger finger;
        finger.tap(uitest::screenPoint(header, rectCenter(header->bounds())));
        drain();
    }
    // Types into a field as the customer does.
    static void type(TextField* field, const QString& text)
    {
        ASSERT_NE(field, nullptr);
        field->becomeFirstResponder();
        field->insertText(text);
        field->resignFirstResponder();
    }
    // Picks a row of a drop-down as the customer does.
    static void pick(EntrustDropDownList* list, int row)
    {
        ASSERT_NE(list, nullptr);
        list->dropDownBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        ASSERT_NE(list->listView(), nullptr);
        keynav::clearSelection();  // the press of the click on the row
        list->didSelectRow(*list->listView(), IndexPath{0, row});
        drain();
    }
    // The screen on top, once what is under way has drawn.
    void shoot(const QString& name)
    {
        drain(5);
        saveScreenshot(navigation->view(), name);
    }
    // A quote form shot while the customer types the quantity on the
    // phone's keyboard (the stand-in panel of its height), the panel shown
    // as the customer sees it: the keyboard close button stands above the
    // panel, keeps off the bid/ask panel and the form's rows and buttons,
    // and its tap ends the typing and takes the panel and itself away.
    void shootTyping(QuoteOrderForm* form, const QString& name)
    {
        ASSERT_NE(form, nullptr);
        Keyboard::setSystemKeyboardHeight(Keyboard::kDefaultHeight);
        const auto desktop = qScopeGuard([] { Keyboard::setSystemKeyboardHeight(0); });
        TextField* quantity = form->tfNumber()->textField();
        quantity->resignFirstResponder();  // begins anew, on the phone's keyboard
        quantity->becomeFirstResponder();
        drain(5);
        ASSERT_TRUE(Keyboard::isVisible());
        saveScreenshotWithKeyboard(navigation->view(), name);
        Button* close = form->closeBtn();
        ASSERT_FALSE(close->isHidden());
        ASSERT_NE(close->window(), nullptr);
        const RectF closeOnScreen =
            close->convertRectToView(close->bounds(), nullptr).translated(close->window()->frame().topLeft());
        EXPECT_LE(closeOnScreen.bottom(), Keyboard::frame().top());
        const View* kept[] = {form->fiveBuySell(), form->tfNewPrice(), form->tflastClose(), form->lbNumber(),
                              form->tfNumber(),    form->entrustBtn(), form->clearBtn()};
        for (std::size_t i = 0; i < std::size(kept); ++i)
            EXPECT_FALSE(close->frame().intersects(kept[i]->frame())) << "view " << i;
        close->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_TRUE(close->isHidden());
        EXPECT_FALSE(quantity->isFirstResponder());
        drain();
        EXPECT_FALSE(Keyboard::isVisible());
    }
    // The screen with the keyboard panel over its lower part.
    static void saveScreenshotWithKeyboard(View* screen, const QString& name)
    {
        QImage image = screen->renderToImage(2.0);
        {
            QPainter painter(&image);
            // The painter works in the image's own points.
            const qreal scale = 2.0 / image.devicePixelRatio();
            for (Window* window : Window::windows()) {
                if (window->windowLevel() == Window::kLevelKeyboard && !window->isHidden())
                    painter.drawImage(window->frame().topLeft() * scale, window->renderToImage(2.0));
            }
        }
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        image.save(QStringLiteral(QNV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }
    // The screen with the alert over it, as the customer sees them.
    static void saveScreenshotWithAlert(View* screen, AlertView* alert, const QString& name)
    {
        QImage image = screen->renderToImage(2.0);
        if (alert) {
            QPainter painter(&image);
            painter.fillRect(image.rect(), QColor(0, 0, 0, 96));
            // Both images carry a device pixel ratio of 2: the painter
            // places in points, not pixels.
            const QImage shown = alert->renderToImage(2.0);
            const QSizeF room = image.deviceIndependentSize();
            const QSizeF box = shown.deviceIndependentSize();
            painter.drawImage(QPointF((room.width() - box.width()) / 2, (room.height() - box.height()) / 2), shown);
        }
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        image.save(QStringLiteral(QNV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }
    // A tap on an alert's button, as the customer makes it.
    static void tap(AlertView* alert, int index)
    {
        ASSERT_NE(alert, nullptr);
        drain();
        ASSERT_NE(alert->buttonAtIndex(index), nullptr);
        alert->buttonAtIndex(index)->sendActionsForControlEvents(Control::TouchUpInside);
    }
    // The peer holds its next answer back until the answer to a later
    // request goes out, which takes it along: a reply comes exactly when
    // the test sends another request, whatever the machine's speed.
    void holdNextReply()
    {
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                            {QStringLiteral("mode"), QStringLiteral("coalesce")},
                            {QStringLiteral("count"), 2},
                            {QStringLiteral("hold_ms"), 600000},
                            {QStringLiteral("ports"), QJsonArray{QStringLiteral("trade")}}});
    }
    // Under that fake clock the waits move it on too, a little at a time
    // (for the screen changes), until the returned guard goes.
    [[nodiscard]] auto stepFakeClock(FakeClock& clock)
    {
        fakeClock = &clock;
        return qScopeGuard([this] { fakeClock = nullptr; });
    }
    // The list's spinner, up, ends after the time-out with one notice over
    // the list.
    static void expectWaitEnds(WTListView* list, FakeClock& clock)
    {
        EXPECT_FALSE(list->waitingView()->isHidden());
        clock.advance(ViewControllerHUD::kTimeoutSeconds);
        drain();
        EXPECT_TRUE(list->waitingView()->isHidden());
        EXPECT_EQ(tradeui::timeoutNoticesOver(list), 1);
    }
    // A form's maximum held past its time: a second before, nothing shown
    // and no notice; then "-" (or what lost says) with one time-out notice
    // over the form, and the form no longer waiting.
    static void expectMaximumLost(FakeClock& clock, View* form, const std::function<QString()>& shown,
                                  const std::function<bool()>& awaiting,
                                  const QString& lost = tradekit::MaximumWait::kNoMaximum)
    {
        clock.advance(tradekit::MaximumWait::kSeconds - 1);
        drain();
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(tradeui::timeoutNoticesOver(form), 0);
        clock.advance(1);
        drain();
        EXPECT_EQ(shown(), lost);
        EXPECT_EQ(tradeui::timeoutNoticesOver(form), 1);
        EXPECT_FALSE(awaiting());
    }
    // A maximum lost before (its notice gone), answered again now: the press
    // (the form's order button) asks for it once more, the wait ends with
    // the maximum shown, and the orders counted stay as they were.
    void expectAskedAgain(int function, const std::function<void()>& press, const std::function<bool()>& awaiting,
                          const std::function<QString()>& shown, const std::function<int()>& orders)
    {
        holdAnswer(function, false);
        const int asked = requestCount(function);
        const int ordersBefore = orders();
        press();
        ASSERT_TRUE(peerRead(function, asked + 1));
        ASSERT_TRUE(settle([&] { return !awaiting(); }));
        const QString value = shown();
        EXPECT_FALSE(value.isEmpty() || value == tradekit::MaximumWait::kNoMaximum) << value.toStdString();
        dismissAll();
        EXPECT_EQ(orders(), ordersBefore);
    }
    // The press asks for a maximum lost before (its notice gone); that
    // answer is held past the time-out, then let go (another request takes
    // it along): it comes, and the field still shows what lost says.
    void expectLateAnswerDropped(FakeClock& clock, View* form, int function, const std::function<void()>& press,
                                 const std::function<bool()>& awaiting, const std::function<QString()>& shown,
                                 const QString& lost = tradekit::MaximumWait::kNoMaximum)
    {
        holdNextReply();
        const int asked = requestCount(function);
        const int answered = m_answers.count.value(function + 1);
        press();
        ASSERT_TRUE(peerRead(function, asked + 1));
        EXPECT_TRUE(awaiting());
        clock.advance(tradekit::MaximumWait::kSeconds);
        drain();
        EXPECT_FALSE(awaiting());
        EXPECT_EQ(tradeui::timeoutNoticesOver(form), 1);
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();
        stopHolding();
        TradeCatalogue::Instance()->request12132("0", "1");  // takes the held answer along
        ASSERT_TRUE(settle([&] { return m_answers.count.value(function + 1) > answered; }));
        EXPECT_EQ(shown(), lost);
    }
    // The answer of a request whose wait ended with a notice shows (result,
    // once up) and takes that notice away: closing the answer leaves no
    // notice behind.
    void expectAnswerTakesNoticeAway(const std::function<AlertView*()>& result, const QString& notice)
    {
        ASSERT_TRUE(settle([&] { return result() != nullptr; }));
        EXPECT_EQ(alertWith(notice), nullptr);
        tap(result(), 0);
        drain();
        EXPECT_EQ(alertWith(notice), nullptr);
    }
    // The peer keeps its answers to the function back (held: a server too
    // slow for the client's wait), or writes those it kept, in order, and
    // answers again.
    void holdAnswer(int function, bool held)
    {
        set(QStringLiteral("answers"),
            QJsonObject{{QString::number(function), held ? QStringLiteral("late") : QStringLiteral("default")}});
    }
    // The peer answers nothing to the function (as if the link lost its
    // answers) until holdAnswer lets it answer again.
    void loseAnswers(int function)
    {
        set(QStringLiteral("answers"), QJsonObject{{QString::number(function), QJsonValue()}});
    }
    void stopHolding()
    {
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                            {QStringLiteral("mode"), QStringLiteral("none")},
                            {QStringLiteral("ports"), QJsonArray{QStringLiteral("trade")}}});
    }
    static void dismissAll()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        drain();
    }

    // The answers the app has taken in, by number (once attached to the
    // trading observer).
    struct Answers : WTDataEngineOberverInterface {
        void responseC(int number, const QVariant&) override { ++count[number]; }
        QHash<int, int> count;
    } m_answers;
};

} // namespace stocktest
