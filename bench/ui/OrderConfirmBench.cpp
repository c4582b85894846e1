// An order against the local trading peer: from the confirmation's "确定"
// tap (waiting alert, request built and queued, the socket woken) to the
// contract number on screen (reply read, parsed, handed to the form, the
// success alert shown). One socket round trip to the peer is included.
//
// Set up once: the trading peer, the key exchange and the login, then the
// order form on screen: the ordinary buy (11116) on the ordinary account,
// the credit order form's financing buy (12026) on the credit account. Each
// iteration types the code (the form forgets its quote with each order
// sent), waits for the quote and the maximum that follows it, and fills
// price and quantity, all outside the timing; only the order's request and
// reply fall inside. The peer books both orders alike (the account's orders,
// and for the credit order its credit), so the two figures compare the same
// work.

#include "net/ServerInfo.h"
#include "peers/PeerProcess.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/MobileAccountList.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/trade-margin/MarginOrderForms.h"
#include "ui/trade-stock/EntrustBuy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include "BenchWait.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// The ordinary (10001000) or the credit (20001000) account.
bool orderBenchLogIn(TradeDataEngine& engine, quint16 port, bool margin)
{
    const QByteArray account = margin ? "20001000" : "10001000";
    engine.isSocket = true;
    engine.InitSockServerList({ServerInfo{QStringLiteral("127.0.0.1"), port}});
    engine.MobileAccountArray = {
        MobileAccountList{QStringLiteral("13800000000"), QStringLiteral("123456"), QStringLiteral("朔衡证券"), QString()}};
    engine.entrustIndex = 0;
    engine.IS_ASTOCK = !margin;
    engine.IS_MARGIN = margin;
    // As the login form leaves them: the head carries the password.
    TRADEPASS.setText("111111");
    TRADE_ACCOUNT.wipe();
    TRADE_ACCOUNT.setText(0, 10, "0");
    TRADE_ACCOUNT.setText(10, 70, account);
    engine.requestD("broker", 0, "13800000000", 1);
    if (!bench::waitFor([&] { return engine.Judgekey != 0; }) || engine.Judgekey != 1)
        return false;
    if (!engine.request11100("111111", "8001", account, "10", "13800000000", "0", account, "-1", "-1", "", "1",
                             "02:00:00:00:00:01", margin ? 10 : 1))
        return false;
    return bench::waitFor([&] { return !engine.GDYD1019.isEmpty(); });
}

// Types the code into the emptied form and waits for its quote and the
// maximum that follows it.
bool orderBenchEnterCode(QuoteOrderForm& form)
{
    form.tfStockCode()->becomeFirstResponder();
    form.tfStockCode()->insertText(QStringLiteral("600000"));
    return bench::waitFor([&] { return !form.tfAvailbaleAmount()->text().isEmpty(); });
}

void orderBenchRun(benchmark::State& state, bool margin, const std::function<QuoteOrderForm*()>& makeForm)
{
    PeerProcess peer;
    if (!peer.start(QStringLiteral("trade_peer.py"))) {
        state.SkipWithError("no trading peer");
        return;
    }
    View::setAnimationsEnabled(false);
    // A session of its own: a new key exchange with this peer.
    TradeDataEngine::resetInstance();
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->installSessionParts();
    TradeCatalogue::Instance();
    if (!orderBenchLogIn(*engine, peer.port(QStringLiteral("trade")), margin)) {
        state.SkipWithError("login to the peer failed");
        return;
    }
    // Made with the engine it listens to.
    QuoteOrderForm* form = makeForm();
    auto* navigation = new NavigationController(form);
    auto* window = new Window();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    Screen::main().show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        state.PauseTiming();
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        bench::settle();
        // The form forgets the quote with each order sent: the code is
        // typed again, and its quote and maximum come back before the
        // confirmation, as they do long before a customer taps it.
        if (!orderBenchEnterCode(*form)) {
            state.SkipWithError("no quote");
            break;
        }
        form->tfPrice()->textField()->setText(QStringLiteral("10.31"));
        form->tfNumber()->textField()->setText(QStringLiteral("100"));
        AlertView* previous = form->alertMsg();
        form->iconAction();
        AlertView* confirm = form->alertMsg();
        AlertView* before = form->okmsg();
        QCoreApplication::processEvents();
        if (!confirm || confirm == previous || !confirm->buttonAtIndex(1)) {
            state.SkipWithError("no confirmation");
            break;
        }
        state.ResumeTiming();

        confirm->buttonAtIndex(1)->sendActionsForControlEvents(Control::TouchUpInside);
        const bool shown = bench::waitFor([&] {
            AlertView* ok = form->okmsg();
            return ok && ok != before && AlertView::visibleAlerts().contains(ok);
        });
        if (!shown) {
            state.SkipWithError("no contract number");
            break;
        }
    }
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    delete window;
    delete navigation;
    peer.stop();
    bench::settle();
}

void BM_OrderConfirmToContractShown(benchmark::State& state)
{
    orderBenchRun(state, false, [] {
        auto* form = new EntrustBuy();
        form->setListType(0);
        return form;
    });
}
BENCHMARK(BM_OrderConfirmToContractShown)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same road for a financing buy of the credit account (12026).
void BM_CreditOrderConfirmToContractShown(benchmark::State& state)
{
    orderBenchRun(state, true, [] {
        auto* form = new MarginTransaction();
        form->setListType(0);
        return form;
    });
}
BENCHMARK(BM_CreditOrderConfirmToContractShown)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
