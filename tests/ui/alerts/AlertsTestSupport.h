#pragma once
// Helpers of the price-alert tests: the account fixture (home screens, the
// engine on the loopback market and web peers) with the alert screens and
// the code search registered and the peer's market user kept in the
// engine, plus openers for the centre and the editor.

#include "../account/AccountTestSupport.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/alerts/AlertsScreens.h"
#include "ui/alerts/AlertsSupport.h"
#include "ui/alerts/StkPriceAlertViewController.h"
#include "ui/alerts/stkPriceAlertSettingController.h"
#include "ui/quote/StockListViewController.h"

namespace alertstest {

using namespace accounttest;

class AlertsTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        registerQuoteScreens();
        registerAlertsScreens();
        QFile::remove(alertFile());
        logIn();
        show();
        ASSERT_TRUE(settleConnection());
    }
    void TearDown() override
    {
        AccountTest::TearDown();
        QFile::remove(alertFile());
    }
    static QString alertFile() { return Util::getFilePath(QStringLiteral("stkPriceAlertData.plist")); }
    void logIn(const QString& name = kUser, const QString& password = kPassword)
    {
        engine()->reg_username = name.toUtf8();
        engine()->reg_userpws = password.toUtf8();
    }

    // The centre as 消息预警 opens it, once its current-alert answer is in.
    StkPriceAlertViewController* openCentre()
    {
        const int sent = packetsSeen(3001);
        FunctionRouter::Instance().jumpToStkAlertView(*home());
        uitest::drain();
        auto* centre = topAs<StkPriceAlertViewController>();
        EXPECT_TRUE(centre);
        EXPECT_TRUE(waitForPackets(3001, sent + 1));
        EXPECT_TRUE(settleConnection());
        return centre;
    }
    ViewBaseController* home() const
    {
        return dynamic_cast<ViewBaseController*>(
            QnvViewControllerMgr::Instance()->screenAt(QnvViewControllerMgr::kHomeScreen));
    }
    // Runs act, which sends push requests, and waits until the peer has seen
    // `count` more of them and the connection is idle.
    bool pushRoundTrip(const std::function<void()>& act, int count = 1)
    {
        const int sent = packetsSeen(3001);
        act();
        return waitForPackets(3001, sent + count) && settleConnection();
    }
    QJsonObject lastPush(int subType)
    {
        return peerStats().value(QStringLiteral("requests")).toObject()
            .value(QStringLiteral("3001/%1").arg(subType)).toObject().value(QStringLiteral("fields")).toObject();
    }
    // The codes of the engine's current alerts, in list order.
    QStringList alertCodes()
    {
        QStringList codes;
        for (const STKPriceAlertItem& item : engine()->stockPriceAlertArray)
            codes << item.code;
        return codes;
    }
    // The label texts of a centre row.
    static QStringList rowTexts(StkPriceAlertViewController* centre, const IndexPath& path)
    {
        auto* cell = dynamic_cast<StkPriceAlertCell*>(centre->priceAlertTbl()->cellForRowAtIndexPath(path));
        return cell ? QStringList{cell->lText1()->text(), cell->lText2()->text()} : QStringList();
    }
    // Taps a bar button of the screen on top by title.
    bool tapBarButton(const QString& title)
    {
        Button* button = reachableBarButton(title);
        if (!button)
            return false;
        tap(button);
        uitest::drain();
        return true;
    }
};

} // namespace alertstest
