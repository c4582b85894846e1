#pragma once
// The fixture of the fund tests: the stock tests' fixture (trading peer,
// logged-in road) with the fund screens registered, and helpers that type
// into the fund forms, read the fund list's cells and the peer's fund
// state and request counts.

#include "ui/trade-fund/AIPOpen.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/FundAccountScreens.h"
#include "ui/trade-fund/FundMenus.h"
#include "ui/trade-fund/FundQueries.h"
#include "ui/trade-fund/OpenEndFundForms.h"
#include "ui/trade-fund/TradeFundScreens.h"

#include "../trade-stock/StockTestSupport.h"

#include "trade/catalogue/TradeCatalogue.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>

#include <functional>

namespace fundtest {

using namespace stocktest;

// Funds of the peer (trade_fund.py): an open fund the customer holds, one
// above the customer's risk level, one in its offering, a closed one, one
// of a company without a fund account, the conversion's in fund.
inline const QString kOpenFund = QStringLiteral("110001");
inline const QString kRiskyFund = QStringLiteral("110008");
inline const QString kOfferingFund = QStringLiteral("110015");
inline const QString kOpenFund2 = QStringLiteral("110029");
inline const QString kClosedFund = QStringLiteral("110036");
inline const QString kInFund = QStringLiteral("110050");
inline const QString kNoAccountFund = QStringLiteral("110092");
inline const QString kAccount = QStringLiteral("10001000");

class FundPeerTest : public StockPeerTest {
protected:
    void SetUp() override
    {
        StockPeerTest::SetUp();
        registerTradeFundScreens();
    }

    void logInFunds()
    {
        logIn();
        if (HasFatalFailure())
            return;
        mgr()->switchCurView(FundMenu::kSlot);
        ASSERT_TRUE(waitForTop(mgr()->screenAt(FundMenu::kSlot)));
    }
    FundMenu* fundMenu() { return screen<FundMenu>(FundMenu::kSlot); }
    // Opens a screen (with its list type) and waits for it on top.
    template <class Screen>
    Screen* open(int slot, const QVariant& listType = QVariant())
    {
        mgr()->switchCurView(slot, listType);
        auto* shown = screen<Screen>(slot);
        return waitForTop(shown) ? shown : nullptr;
    }
    // Types into a field as the customer does (editing, then the keys).
    static void typeInto(TextField* field, const QString& text)
    {
        ASSERT_NE(field, nullptr);
        field->becomeFirstResponder();
        for (const QChar c : text)
            field->insertText(QString(c));
        drain();
    }
    static void press(Button* button)
    {
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
    }
    QJsonObject fundBook()
    {
        return control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fund_book")},
                                   {QStringLiteral("account"), kAccount}})
            .value(QStringLiteral("funds"))
            .toObject();
    }
    QJsonObject fundOrder(const QString& contract)
    {
        for (const QJsonValue& order : fundBook().value(QStringLiteral("orders")).toArray()) {
            if (order.toObject().value(QStringLiteral("contract")).toString() == contract)
                return order.toObject();
        }
        return {};
    }
    // The contract number of the success alert on screen.
    static QString shownContract()
    {
        AlertView* done = alertStarting(QStringLiteral("  委托请求提交成功。合同号为："));
        return done ? done->message().section(u'：', 1) : QString();
    }
    // The fund query screen with a list type, once its first page is in.
    WTFundCollectionView* openFundList(int listType)
    {
        mgr()->switchCurView(FundQueriesCOntroller::kSlot, listType);
        auto* host = screen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
        if (!waitForTop(host))
            return nullptr;
        if (!settle([&] { return host->listRowView() && !host->listRowView()->isAwaitingReply(); }))
            return nullptr;
        return host->listRowView();
    }
    // The text of a fund list row in the column of a tag.
    static QString fundCell(WTFundCollectionView* list, int row, const char* tag)
    {
        const int column = int(list->columnTags().indexOf(QLatin1String(tag)));
        if (column < 0 || row >= list->rows().size())
            return QString();
        WTITEM* item = list->rows().at(row)->item(column);
        return item ? item->m_title : QString();
    }
    static int rowWith(WTFundCollectionView* list, const char* tag, const QString& value)
    {
        for (int i = 0; i < list->rows().size(); ++i) {
            if (fundCell(list, i, tag) == value)
                return i;
        }
        return -1;
    }
    static void tapFundRow(WTFundCollectionView* list, int row)
    {
        list->tableViewRowTouchEndAtIndexPath(*list->lTableV(), IndexPath{0, row});
        drain();
    }
    // The navigation bar's back button.
    void back()
    {
        const ViewController* before = top();
        navigation->popViewController(false);
        settle([&] { return top() != before; });
    }
    // The value a form shows beside its code (function: its request, which
    // the next number answers), lost on the link once the code is typed:
    // lost ("-", or nothing for the code's name) and the notice over the
    // form after the time-out, not before. The order button asks again; an
    // answer come after that wait's time-out is not shown, and the next
    // press asks once more and shows the answer. No order goes out.
    void expectLostValueEnds(FakeClock& clock, FundForm* form, TextField* code, const QString& text, TextField* value,
                             int function, int order, const std::function<bool()>& awaiting)
    {
        ASSERT_NE(value, nullptr);
        expectLostShownEnds(clock, form, code, text, [=] { return value->text(); }, function, order, awaiting,
                            tradekit::MaximumWait::kNoMaximum);
    }
    void expectLostShownEnds(FakeClock& clock, FundForm* form, TextField* code, const QString& text,
                             const std::function<QString()>& shown, int function, int order,
                             const std::function<bool()>& awaiting, const QString& lost)
    {
        ASSERT_NE(form, nullptr);
        trade->observer.attachObserver(&m_answers);
        const auto passNotice = [&] {
            clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
            drain();
        };
        holdAnswer(function, true);
        int asked = requestCount(function);
        typeInto(code, text);
        ASSERT_TRUE(peerRead(function, asked + 1));
        EXPECT_TRUE(awaiting());
        expectMaximumLost(clock, form->view(), shown, awaiting, lost);
        passNotice();
        holdAnswer(function, false);
        const int orders = requestCount(order);

        // Asked again; the answer held past the time-out, then let go.
        expectLateAnswerDropped(clock, form->view(), function, [&] {
            form->iconAction();
            dismissAll();
        }, awaiting, shown, lost);
        EXPECT_EQ(requestCount(order), orders);

        expectAskedAgain(function, [&] { form->iconAction(); }, awaiting, shown, [&] { return requestCount(order); });
    }
    // How a look-up's answer is lost: its time-out passes (the answer
    // held past it, then let go and dropped), or the link it went over
    // ends while it is held (the client closes it), so it cannot come.
    enum class Loss { TimeOut, LinkEnded };
    // The code's look-up (function) lost, the rest of the order filled:
    // the order button looks the code up again and waits for that answer
    // ("正在查询") rather than call a fund the server knows unknown (or its
    // name missing); once the answer named the fund, the next press
    // reaches the confirmation. No order goes out. A lost link ends the
    // wait at once, with the time-out notice; the clock stands still.
    void expectLookedUpAgainNotRefused(FakeClock& clock, FundForm* form, TextField* code, const QString& text,
                                       int function, int order, const std::function<void()>& fill,
                                       const std::function<bool()>& awaiting, const std::function<QString()>& name,
                                       Loss loss = Loss::TimeOut)
    {
        ASSERT_NE(form, nullptr);
        trade->observer.attachObserver(&m_answers);
        const int orders = requestCount(order);
        holdAnswer(function, true);
        int asked = requestCount(function);
        const int answered = m_answers.count.value(function + 1);
        typeInto(code, text);
        ASSERT_TRUE(peerRead(function, asked + 1));
        if (loss == Loss::TimeOut) {
            clock.advance(tradekit::MaximumWait::kSeconds);
            drain();
            ASSERT_FALSE(awaiting());
        } else {
            trade->aysncSock->EndInstance();
            ASSERT_TRUE(settle([&] { return !awaiting(); }));
            EXPECT_EQ(tradeui::timeoutNoticesOver(form->view()), 1);
        }
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();
        holdAnswer(function, false);
        if (loss == Loss::TimeOut) {
            ASSERT_TRUE(settle([&] { return m_answers.count.value(function + 1) > answered; }));
        }
        EXPECT_TRUE(name().isEmpty());
        fill();

        asked = requestCount(function);
        form->iconAction();
        const QList<AlertView*> waiting = AlertView::visibleAlerts();
        ASSERT_EQ(waiting.size(), 1);
        EXPECT_EQ(waiting.first()->message(), QStringLiteral("  正在查询，请稍后再试。"));
        dismissAll();
        ASSERT_TRUE(peerRead(function, asked + 1));
        ASSERT_TRUE(settle([&] { return !awaiting(); }));
        EXPECT_FALSE(name().isEmpty());

        form->iconAction();
        ASSERT_NE(form->alertMsg(), nullptr);
        EXPECT_TRUE(form->alertMsg()->message().contains(text)) << form->alertMsg()->message().toStdString();
        tap(form->alertMsg(), 0);
        dismissAll();
        EXPECT_EQ(requestCount(order), orders);
    }
    // The screen as the customer sees it once the keyboard is closed.
    void shot(const QString& name)
    {
        if (auto* form = dynamic_cast<FundForm*>(top()))
            form->closeAction();
        drain();
        saveScreenshot(navigation->view(), QStringLiteral("trade_fund_") + name);
    }
};

} // namespace fundtest
