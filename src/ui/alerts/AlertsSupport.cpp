/*
 * Helpers for a notice, a measurement and opening a page in the browser screen.
 */
#include "ui/alerts/AlertsSupport.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "ui/home/QnvViewControllerMgr.h"

#include <QtCore/QtGlobal>

namespace alerts {

void showRetryFailed()
{
    auto* alert = new AlertView(QStringLiteral("提示"), kRetryFailedText, nullptr, QStringLiteral("确定"));
    alert->show();
}

double statusBarHeight()
{
    return qMin<double>(Application::kStatusBarHeight, Screen::main().bounds().width());
}

void openBrowser(const QUrl& url, const QString& title, const QString& code)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // A new browser is shown only when none can be popped back to. Loading comes last, since it
    // needs the screen in place.
    if (!manager->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    manager->loadBrowserPage(url, title, code);
}

} // namespace alerts
