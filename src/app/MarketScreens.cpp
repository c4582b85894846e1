/*
 * Connects the market screens to the rest of the application. registerMarketScreens() installs the
 * hooks and runs each library's registration, which has to happen before the first use of the
 * screen manager builds its table. After that the MarketScreens functions look up the manager's
 * home screen or navigation stack afresh on each call and keep no pointers of their own, so a
 * screen that is absent is noticed at the time of the call.
 */
#include "app/MarketScreens.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "ui/account/AccountScreens.h"
#include "ui/branches/BranchScreens.h"
#include "ui/browser/BrowserScreens.h"
#include "ui/detail/DetailScreens.h"
#include "ui/forecast/ForecastScreens.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/products/ProductsScreens.h"
#include "ui/quote/KeypadController.h"
#include "ui/quote/StockListViewController.h"
#include "ui/alerts/AlertsScreens.h"
#include "ui/settings/SettingsScreens.h"
#include "ui/shell/TradeSlots.h"
#include "ui/speech/VoiceSearchController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-margin/TradeMarginScreens.h"

void prepareMarketScreens()
{
    WebView::prepareApplication();
}

namespace {

// The search screen's side of voice search: one controller per search
// screen, made on the first press of its voice button and gone with it.
class KeypadVoiceHost : public QObject, public VoiceSearchHost {
public:
    // Found again by this name: the class has no meta-object of its own, so
    // a search by type would take any child of the keypad.
    static constexpr const char* kName = "keypadVoiceHost";

    // Being a child of the keypad, the host is deleted by Qt along with it and needs no delete
    // elsewhere.
    explicit KeypadVoiceHost(KeypadController& keypad)
        : QObject(&keypad), m_keypad(keypad), m_controller(*this)
    {
        setObjectName(QString::fromLatin1(kName));
    }

    View* voiceSearchView() override { return m_keypad.view(); }
    void voiceSearchRecognized(const QString& text) override { m_keypad.searchByVoiceText(text); }
    VoiceSearchController& controller() { return m_controller; }

private:
    // Declared before the controller so that the reference is already bound when the controller is
    // constructed with this host.
    KeypadController& m_keypad;
    VoiceSearchController m_controller;
};

// Handles every press of the voice button. The first press creates the host and later ones find it
// again, so the same controller sees all presses on one search screen.
void startVoiceSearch(KeypadController& keypad)
{
    auto* host = keypad.findChild<KeypadVoiceHost*>(QString::fromLatin1(KeypadVoiceHost::kName), Qt::FindDirectChildrenOnly);
    if (!host)
        host = new KeypadVoiceHost(keypad);
    host->controller().rightBtnAction();
}

} // namespace

void registerMarketScreens()
{
    KeypadController::setVoiceSearchHandler(startVoiceSearch);
    registerHomeScreens();
    registerQuoteScreens();
    // The trade screen manager is looked up inside the lambda, so registration itself does not
    // touch it; that happens when a stock list asks for the synchronisation screen.
    StockListViewController::tradeSynchronisationOpener() = [](int handOver) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kSynchCodes, QVariant(handOver));
    };
    registerDetailScreens();
    registerBrowserScreens();
    registerForecastScreens();
    registerProductsScreens();
    registerAccountScreens();
    registerSettingsScreens();
    registerBranchScreens();
    registerMarginMarketScreens();
    registerAlertsScreens();
    IFunctionRouter::setInstance(&FunctionRouter::Instance());
}

namespace MarketScreens {

namespace {

QnvViewControllerMgr* manager()
{
    return QnvViewControllerMgr::Instance();
}

QnvMainScreenController* home()
{
    return manager()->homeScreen();
}

// Returns the first match in the stack's order, so with two centres open the lower one is chosen.
// The pointer is borrowed from the stack, and null means no stack or no centre.
ViewController* lowestAlertCenter()
{
    NavigationController* navigation = manager()->navigationController();
    if (!navigation)
        return nullptr;
    for (ViewController* screen : navigation->viewControllers()) {
        if (ScreenRegistry::isA(ScreenClass::StkPriceAlertViewController, screen))
            return screen;
    }
    return nullptr;
}

// Creates the screen before looking at the stack, so a kind that cannot be created shows its alert
// even when there is no navigation controller.
void pushNew(ScreenClass kind, const QVariant& argument, const char* what)
{
    NavigationController* navigation = manager()->navigationController();
    ViewController* screen = ScreenRegistry::create(kind, argument);
    if (!screen) {
        showNotAvailable(QString::fromLatin1(what));
        return;
    }
    if (!navigation) {
        // Nothing has taken the new screen yet, so it is deleted here or it would leak.
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

} // namespace

bool isHomeScreen(const ViewController* controller)
{
    // The null test matters: a null controller would otherwise equal an empty home slot and count
    // as the home screen.
    return controller && controller == manager()->screenAt(QnvViewControllerMgr::kHomeScreen);
}

void refreshHomeData()
{
    if (QnvMainScreenController* screen = home())
        screen->refreshData();
}

void setMsgAlertBtnNumber(const QString& text)
{
    if (QnvMainScreenController* screen = home())
        screen->setMsgAlertBtnNumber(text);
}

void loadBrowserPage(const QUrl& url, const QString& title, const QString& code)
{
    manager()->loadBrowserPage(url, title, code);
}

// Uses the same search as popToAlertCenter(), so true means that a pop made now finds its target.
bool isAlertCenterOnStack()
{
    return lowestAlertCenter() != nullptr;
}

void popToAlertCenter(int dspType)
{
    ViewController* centre = lowestAlertCenter();
    if (!centre)
        return;
    // The navigation controller needs no null check, because the centre was found on its stack.
    manager()->navigationController()->popToViewController(centre, true);
    // The registry matched the screen by its class id, not its C++ type. If the cast fails, the
    // pop still stands and the page is left as it was.
    if (auto* alerts = dynamic_cast<PriceAlertCenterScreen*>(centre))
        alerts->setDspType(dspType);
}

void pushNewAlertCenter(int dspType)
{
    // A new centre gets its page as the creation argument, whereas an existing one is told through
    // setDspType().
    pushNew(ScreenClass::StkPriceAlertViewController, QVariant(dspType), "message centre");
}

void pushAttentionScreen()
{
    pushNew(ScreenClass::StockAttentionViewController, QVariant(), "attention screen");
}

} // namespace MarketScreens
