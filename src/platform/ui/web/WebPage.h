#pragma once
// WebPage: the engine behind a WebView, as the web engine module gives it.
//
// Qt WebEngine (with Qt Quick, Qml and its helper processes) is not linked
// into the application: it lives in a module library, libqnv_webengine.so,
// that WebView opens when it first loads a page (WebEngineModule.cpp). The
// application's start therefore neither relocates nor initialises it. The
// module exports one C function, kWebPageFactorySymbol, of type
// WebPageFactory; both sides are built from this header, and a module of
// another interface version is refused.
//
// Main thread only. The page's widget is a child of the parent given to the
// factory and is deleted with the WebPage.

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>

class QWidget;

// Numbered as the platform numbered them.
enum class WebNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

// What the page tells its view.
class WebPageHost {
public:
    // Every navigation, before it starts; false cancels it.
    virtual bool acceptNavigation(const QUrl& url, WebNavigationType type, bool mainFrame) = 0;
    virtual void pageLoadStarted() = 0;
    virtual void pageLoadFinished(bool ok) = 0;
    // The page's content size in the engine's pixels (zoom applied).
    virtual void pageContentsSizeChanged(const QSizeF& size) = 0;

protected:
    ~WebPageHost() = default;
};

class WebPage {
public:
    virtual ~WebPage() = default;

    [[nodiscard]] virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool canGoBack() const = 0;
    [[nodiscard]] virtual bool canGoForward() const = 0;
    [[nodiscard]] virtual QUrl url() const = 0;
    [[nodiscard]] virtual QString title() const = 0;
    // In the page's main world; done (may be empty) gets the result later.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    // In a world of the application's own, apart from the page's scripts:
    // runs also where the page's own scripts may not.
    virtual void runApplicationJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    // Runs the script in that world of every document the page loads from
    // now on, each frame's too, as the document is made (before the page's
    // own scripts, and also where they may not run).
    virtual void addApplicationScript(const QString& script) = 0;
    [[nodiscard]] virtual qreal zoomFactor() const = 0;
    virtual void setZoomFactor(qreal factor) = 0;
    // Whether pages may run their own scripts (from the next navigation on).
    virtual void setJavaScriptEnabled(bool enabled) = 0;
};

// Schemes of the desktop's handlers (calls, messages, mail): the engine
// registers them as its own so that their links reach acceptNavigation(),
// and the view hands them to the application.
inline constexpr const char* kWebSystemSchemes[] = {"tel", "telprompt", "sms", "mailto"};

// Raised whenever WebPage or WebPageHost changes.
constexpr int kWebPageInterfaceVersion = 3;
constexpr const char* kWebPageFactorySymbol = "qnvCreateWebPage";
// Makes a page in parent reporting to host; null when version differs from
// the module's kWebPageInterfaceVersion or the engine cannot start.
using WebPageFactory = WebPage* (*)(int version, QWidget* parent, WebPageHost* host);
