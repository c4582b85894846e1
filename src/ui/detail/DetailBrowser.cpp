/*
 * Supplies the detail screen's information page through a replaceable factory, and sends other
 * addresses to the shared browser screen. Installing a factory only stores it; a page with its own
 * web view is built each time makeInfoPage runs, so installation has to come first or the caller
 * gets null.
 */
#include "ui/detail/DetailBrowser.h"

#include "platform/ui/web/WebView.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/Palette.h"

#include <QtCore/QPointer>

namespace {

DetailBrowser::InfoPageFactory& dbFactory()
{
    // Built on first use, so it is ready whatever the order of static initialisation; it is empty
    // until a factory is set.
    static DetailBrowser::InfoPageFactory factory;
    return factory;
}

class DetailWebInfoPage : public DetailInfoPage {
public:
    DetailWebInfoPage() : m_view(new WebView(RectF()))
    {
        m_view->setAllowedHosts(UrlPolicy::allowedHosts());
        m_view->setBackgroundColor(palette::kScreenBackground);
    }
    ~DetailWebInfoPage() override
    {
        // A placed view belongs to its superview, so only an unplaced one is deleted here. If the
        // superview has already destroyed it, the guarded pointer is null and nothing is deleted
        // twice.
        if (m_view && !m_view->superview())
            delete m_view.data();
    }
    View* pageView() override { return m_view.data(); }
    void setCurFrame(const RectF& frame) override
    {
        if (m_view)
            m_view->setFrame(frame);
    }
    void loadUrl(const QUrl& url) override
    {
        if (m_view && url.isValid())
            m_view->loadRequest(url);
    }
    void reset() override
    {
        if (m_view) {
            // Stopped first, so that a load still running does not compete with the blank page.
            m_view->stopLoading();
            m_view->loadHTMLString(QString(), QUrl());
        }
    }

private:
    QPointer<WebView> m_view;
};

} // namespace

void DetailBrowser::setInfoPageFactory(InfoPageFactory factory)
{
    dbFactory() = std::move(factory);
}

std::unique_ptr<DetailInfoPage> DetailBrowser::makeInfoPage()
{
    return dbFactory() ? dbFactory()() : nullptr;
}

void DetailBrowser::installWebInfoPage()
{
    setInfoPageFactory([] { return std::make_unique<DetailWebInfoPage>(); });
}

void DetailBrowser::openInBrowserScreen(const QUrl& url, const QString& title, const QString& code)
{
    if (!url.isValid())
        return;
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // Going back is tried first; a new browser screen is opened only when that fails. Either way
    // the page is loaded last, once the screen is in place.
    if (!manager->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant(), true);
    manager->loadBrowserPage(url, title, code);
}
