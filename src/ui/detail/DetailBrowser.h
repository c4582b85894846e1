#pragma once
// DetailBrowser: the web pages of the detail screens.
// - The information page (page 2 of the detail screen) is a DetailInfoPage
//   made by the installed factory: the application installs the web view
//   page (installWebInfoPage); without a factory the page stays empty.
// - openInBrowserScreen() shows a page in the browser screen (table entry
//   8): back to it when it is on the stack, else pushed; the manager loads
//   only addresses on the build's allow-list.
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

class View;

class DetailInfoPage {
public:
    virtual ~DetailInfoPage() = default;
    // The page's view (owned by whoever places it).
    [[nodiscard]] virtual View* pageView() = 0;
    virtual void setCurFrame(const RectF& frame) = 0;
    virtual void loadUrl(const QUrl& url) = 0;
    // Empties the page before another security.
    virtual void reset() = 0;
};

class DetailBrowser {
public:
    using InfoPageFactory = std::function<std::unique_ptr<DetailInfoPage>()>;

    static void setInfoPageFactory(InfoPageFactory factory);
    [[nodiscard]] static std::unique_ptr<DetailInfoPage> makeInfoPage();
    // The information page on the platform's web view (allow-listed hosts).
    static void installWebInfoPage();

    static void openInBrowserScreen(const QUrl& url, const QString& title, const QString& code);
};
