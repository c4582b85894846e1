#include "app/MarketScreens.h"

#include "app/AppLog.h"
#include "market/engine/DataEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {

// The stage the market screen manager reports once its screens are built.
constexpr int kScreensBuiltStage = 2;

void notBuilt(const char* what)
{
    qCInfo(lcApp) << "market screens not built yet:" << what;
}

} // namespace

EmptyMarketScreens::EmptyMarketScreens() = default;

EmptyMarketScreens::~EmptyMarketScreens() = default;

ViewController* EmptyMarketScreens::rootViewController()
{
    if (!m_root) {
        m_root = new ViewController();
        m_root->view()->setBackgroundColor(Qt::white);
        DataEngine::Instance()->setProgressBarValue(kScreensBuiltStage);
    }
    return m_root;
}

bool EmptyMarketScreens::isHomeScreen(const ViewController* controller) const
{
    return controller && controller == m_root;
}

void EmptyMarketScreens::popToRootView(bool)
{
}

bool EmptyMarketScreens::popViewEx(bool, int)
{
    return false;
}

void EmptyMarketScreens::switchCurView(int type, const QVariant&, bool)
{
    qCInfo(lcApp) << "market screens not built yet: screen" << type;
}

void EmptyMarketScreens::setAutoSwitchType(int)
{
}

void EmptyMarketScreens::refreshHomeData()
{
}

void EmptyMarketScreens::setMsgAlertBtnNumber(const QString& text)
{
    m_badge = text;
}

void EmptyMarketScreens::loadBrowserPage(const QUrl& url, const QString&, const QString&)
{
    qCInfo(lcApp) << "market screens not built yet: browser page on" << url.host();
}

QString EmptyMarketScreens::convertGuessURL() const
{
    return QString();
}

bool EmptyMarketScreens::isAlertCenterOnStack() const
{
    return false;
}

void EmptyMarketScreens::popToAlertCenter(int)
{
    notBuilt("message centre");
}

void EmptyMarketScreens::pushNewAlertCenter(int)
{
    notBuilt("message centre");
}

void EmptyMarketScreens::pushAttentionScreen()
{
    notBuilt("attention screen");
}
