#pragma once
// FunctionRouter: the function-id router of the market screens and every
// screen opener.
//
// switchView() maps a function id (the tag of a tapped icon or button) to an
// opener, a web page, the price-alert centre or a trading entry; ids it does
// not know go to the screen manager unchanged (list types, screen indexes).
// The openers bring one screen forward, prepare the engine's state and send
// the first market request, so the screen can draw as soon as the answer
// arrives. Screens reach the openers through the screen base (which
// forwards to the installed IFunctionRouter) or directly through
// FunctionRouter::Instance().
//
// Screens of later libraries are found through ScreenRegistry (table
// entries and screens made per opening) and the trading entries through
// ITradingEntry; an opener whose screen or entry is not in the build shows
// the plain "not available" alert (showNotAvailable).
//
// Web pages: each address is put together from percent-encoded components
// on a configured site (UrlPolicy); codes from outside are checked with
// isSecurityCode() first. The "my information" page (id 1097) carries the
// account or mobile number and goes only to an https site; it is never
// logged.
//
// Main thread only. The router keeps no state of its own; the delayed
// requests (0.05 s after a screen change) run on the main run loop and are
// dropped when their screen is gone.

#include "ui/home/ScreenRegistry.h"
#include "ui/shell/IFunctionRouter.h"

#include "platform/ui/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>

class View;
class ViewController;
class ViewBaseController;

class FunctionRouter : public IFunctionRouter {
public:
    // Delay of the requests that follow a screen change, seconds.
    static constexpr double kRequestDelay = 0.05;
    // The browser's page codes.
    static constexpr int kPageCodeCount = 23;

    static FunctionRouter& Instance();

    // ----- the router
    void switchView(ViewBaseController& from, View& sender) override;
    // The function id of the trading entry by mode (also the home screen's
    // 交易): the current trading system decides.
    void tradeEntryByMode(ViewBaseController& from);
    // The bottom bar of the screens whose last tab is 设置 (the home
    // screen, the code keypad): 交易 (tag 3) enters trading by the mode and
    // 设置 (tag 4) opens the system settings. False for the other tags,
    // which the screen's base handles.
    bool settingsBarAction(ViewBaseController& from, int tag);

    // ----- list and screen openers
    void doChangeHomePage(ViewBaseController& from) override;
    void doChangeRankView(ViewBaseController& from) override;
    void doChangeSelfSelView(ViewBaseController& from) override;
    void jumpToGGQQView(ViewBaseController& from);
    void jumpToBKJC(ViewBaseController& from) override;
    void jumpToDDE(ViewBaseController& from);
    void jumpToJDTJ(ViewBaseController& from);
    void jumpToZJLX(ViewBaseController& from);
    void jumpToHistory(ViewBaseController& from) override;
    void jumpToDPIndex(ViewBaseController& from);
    void jumpToZDF5Min(ViewBaseController& from, int type) override;
    void jumpToGlobalIndex(ViewBaseController& from);
    void jumpToOpenFund(ViewBaseController& from) override;
    void jumpToForeignCharge(ViewBaseController& from) override;
    void jumpToKFJJFund(ViewBaseController& from);
    void jumpToHKStock(ViewBaseController& from) override;
    void jumpToForeignFutures(ViewBaseController& from);
    void jumpToFutures(ViewBaseController& from) override;
    void jumpToBounds(ViewBaseController& from) override;
    void jumpToExpected(ViewBaseController& from);
    void loadZDPH(ViewBaseController& from, int list, int typeId, int direction);
    void jumpToDecisionSystem(ViewBaseController& from);
    void jumpToGlobalMarket(ViewBaseController& from);
    void jumpToSystemSettings(ViewBaseController& from);
    void jumpToBindPhoneNo(ViewBaseController& from);
    void jumpToVerifyNo(ViewBaseController& from);
    void jumpToServiceCenter(ViewBaseController& from);
    void jumpToSalesDepartmentsQuery(ViewBaseController& from);
    void jumpToRecommand(ViewBaseController& from);
    void jumpToStkAlertView(ViewBaseController& from);
    void jumpToStockAttention(ViewBaseController& from, const QString& code);
    void jumpToIndexAnalysis(ViewBaseController& from, const QString& code);
    void jumpToPanKou(ViewBaseController& from, const QString& code);
    void jumpToStockRealInfo(ViewBaseController& from, const QString& code);
    // Static, up/down and dynamic data the engine does not hold yet, then
    // the last 20 trades.
    void requestPanKouViewData(const QString& code);
    // The attention trends of the code (sector and stock, 26 points).
    void requestStockAttentionData(const QString& code);

    // ----- trading entries
    void doChangeBussinessView(ViewBaseController& from);
    void jumpToMargin(ViewBaseController& from);
    void jumpToStockOptions(ViewBaseController& from);
    void jumpToMoney(ViewBaseController& from);
    void jumpToCallCenter(ViewBaseController& from);

    // ----- information pages
    void jumpToFirmInformation(ViewBaseController& from);
    void jumpToWDInformation(ViewBaseController& from);
    void jumpToWqzGPC(ViewBaseController& from);
    void showBrowserView(ViewBaseController& from);
    // Page `code` (0..22) of the browser's page table, for security `stkCode`
    // where the page needs one. Nothing for a page without an address.
    void jumpToBrowser(ViewBaseController& from, int code, const QString& stkCode = QString());
    // The address and title of a page code (invalid URL when it has none).
    struct Page {
        QUrl url;
        QString title;
        short usage = 0;
    };
    [[nodiscard]] Page browserPage(int code, const QString& stkCode) const;
    // The "my information" address (id 1097); invalid without an https site.
    [[nodiscard]] QUrl wdInformationURL() const;

    // A partner firm's fixed page (QNVPartnerPages key) in the browser, with
    // the title given (or the page's own when that is empty).
    void jumpToPartnerPage(ViewBaseController& from, const QString& key, const QString& title);

    // Called by id 1031 before the price-alert centre opens: the
    // application drops the badge text it holds.
    std::function<void()> clearPushBadge;
    // The help overlay's view, made by the widgets that have it (frame,
    // vertical flag, start index, page images); nullptr when none.
    std::function<View*(const RectF& frame, bool vertical, int index, const QStringList& images)>
        makeClassicCaseView;

    // ----- help overlay
    // Slides the usage guide in; offered automatically only once.
    void showClassicCaseView(ViewBaseController& from, bool vertical, int index);

    // ----- helpers
    // The text's UTF-8 bytes percent-escaped for a URL query, reserved
    // characters included.
    [[nodiscard]] static QString encodeToPercentEscapeString(const QString& text);
    // Two letters, then one to eight digits or letters ("SH600000").
    [[nodiscard]] static bool isSecurityCode(const QString& code);

private:
    FunctionRouter() = default;
    // The manager's plain switch (switchCurView:userInfo:).
    static void switchTo(int type, const QVariant& userInfo = QVariant());
    static void popToRoot();
    static void usage(short id, const QString& code = QString());
    // Switches to menu type `menuType` with the list type and sends the
    // first page of that list.
    static void openList(int menuType, int listType, int field, int typeId, int count);
    // openList of the first ten rows after the pending requests are dropped
    // and the list count reset, counted as a list opening.
    static void openFreshList(int menuType, int listType, int field, int typeId);
    // Opens the browser screen on `url` with the title; popBackFirst: pop
    // back to it when it is on the stack.
    static void openBrowser(const QUrl& url, const QString& title, bool popBackFirst, bool unescaped = false);
    // Pushes a new screen of the class (or the alert) on from's stack.
    static ViewController* pushNew(ScreenClass kind, const QVariant& argument = QVariant());
    // Back to a screen of the class on the stack, or a new one pushed.
    static void popToOrPush(ViewBaseController& from, ScreenClass kind, const QVariant& argument = QVariant());
};
