#pragma once
// The fixture of the repurchase, NEEQ and transfer tests: the stock tests'
// fixture (trading peer, login road) with the margin and this area's
// screens registered, logins of the three account kinds, and helpers that
// read the peer's request log and the account's book.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-margin/TradeMarginScreens.h"
#include "ui/trade-repurchase/TradeRepurchaseScreens.h"

#include "../trade-stock/StockTestSupport.h"

namespace repurchasetest {

using namespace stocktest;

inline const QString kOrdinaryAccount = QStringLiteral("10001000");
inline const QString kMarginAccount = QStringLiteral("20001000");
inline const QString kOptionAccount = QStringLiteral("30001000");

class RepurchasePeerTest : public StockPeerTest {
protected:
    void SetUp() override
    {
        StockPeerTest::SetUp();
        registerTradeMarginScreens();
        registerTradeRepurchaseScreens();
    }

    // The login of an account kind (0 ordinary, 1 credit, 2 option), up to
    // its menu.
    void logInAs(int kind)
    {
        trade->IS_ASTOCK = kind == 0;
        trade->IS_MARGIN = kind == 1;
        if (kind == 2)
            entry.jumpToStockOptions(*market);
        else
            enterTrading();
        ASSERT_TRUE(waitForTop(loginForm()));
        const QString account = kind == 0 ? kOrdinaryAccount : kind == 1 ? kMarginAccount : kOptionAccount;
        submit(loginForm(), kind, account, kTradePassword);
        ASSERT_TRUE(settle([&] { return top() != loginForm() && top() != root; }));
        drain();
    }
    // The account's funds ("balance", "available") as the peer keeps them.
    QString funds(const QString& account, const char* key)
    {
        return book(account).value(QStringLiteral("funds")).toObject().value(QLatin1String(key)).toString();
    }
    // The balance of one of the account's fund accounts.
    QString fundAccountBalance(const QString& account, const QString& fundAccount)
    {
        for (const QJsonValue& value : book(account).value(QStringLiteral("fund_accounts")).toArray()) {
            if (value.toObject().value(QStringLiteral("account")).toString() == fundAccount)
                return value.toObject().value(QStringLiteral("balance")).toString();
        }
        return QString();
    }
    QJsonObject neeqOrder(const QString& contract, const QString& account = kOrdinaryAccount)
    {
        for (const QJsonValue& value : book(account).value(QStringLiteral("orders")).toArray()) {
            if (value.toObject().value(QStringLiteral("contract")).toString() == contract)
                return value.toObject();
        }
        return {};
    }
    // The contract number of the success alert, once it shows.
    QString waitForContract()
    {
        if (!waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")))
            return QString();
        return alertStarting(QStringLiteral("  委托请求提交成功。"))->message().section(u'：', 1);
    }
};

} // namespace repurchasetest
