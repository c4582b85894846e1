#pragma once
// The fixture of the e-contract and customer-service tests: the stock
// fixture (trading peer, login road) with these screens registered, a
// market screen manager that records the browser pages it is asked to
// load, and helpers for alerts, buttons and the peer's record of requests.

#include "trade/core/TradeRows.h"
#include "ui/service-contract/ContractSignPages.h"
#include "ui/service-contract/CustomerIF.h"
#include "ui/service-contract/CustomerVote.h"
#include "ui/service-contract/EContractMenus.h"
#include "ui/service-contract/ElectronicContractsFlow.h"
#include "ui/service-contract/ServiceContractScreens.h"
#include "ui/service-contract/SignStatusQuery.h"
#include "ui/shell/TradeSlots.h"

#include "../trade-stock/StockTestSupport.h"

namespace servicetest {

using namespace stocktest;

// Records the pages the screens open in the market side's browser.
class BrowserRecorder : public shelltest::FakeScreenManager {
public:
    void loadBrowserPage(const QUrl& url, const QString& title, const QString& code) override
    {
        pages.append({url, title});
        calls << QStringLiteral("loadBrowserPage %1").arg(code);
    }
    struct Page {
        QUrl url;
        QString title;
    };
    QList<Page> pages;
};

class ServiceContractPeerTest : public StockPeerTest {
protected:
    void SetUp() override
    {
        StockPeerTest::SetUp();
        registerServiceContractScreens();
        browser.navigation = navigation;
        IMarketScreenManager::setInstance(&browser);
    }

    template <class Screen>
    Screen* slot(int number)
    {
        return dynamic_cast<Screen*>(mgr()->screenAt(number));
    }
    // Opens a slot and waits for it on top.
    template <class Screen>
    Screen* open(int number, const QVariant& userInfo = QVariant())
    {
        mgr()->switchCurView(number, userInfo);
        Screen* screen = slot<Screen>(number);
        return waitForTop(screen) ? screen : nullptr;
    }
    // The value of a field of the last request of a function.
    QString sent(int function, const char* tag) { return fieldOf(lastRequest(function), tag); }
    // The peer answers the function with a failure (once).
    void failOnce(int function, const QString& text)
    {
        set(QStringLiteral("fail"),
            QJsonObject{{QString::number(function),
                         QJsonObject{{QStringLiteral("code"), -9}, {QStringLiteral("text"), text},
                                     {QStringLiteral("count"), 1}}}});
    }
    static AlertView* alertWithTitle(const QString& title)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->title() == title)
                return alert;
        }
        return nullptr;
    }
    bool waitForTitle(const QString& title)
    {
        return settle([&] { return alertWithTitle(title) != nullptr; });
    }
    static void press(Button* button)
    {
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(Control::TouchUpInside);
    }
    // Closes the alert with that message by its button.
    void close(const QString& message, int index = 0)
    {
        AlertView* alert = alertWith(message);
        ASSERT_NE(alert, nullptr) << message.toStdString();
        tap(alert, index);
        drain();
    }

    BrowserRecorder browser;
};

} // namespace servicetest
