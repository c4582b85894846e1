#pragma once
// What the application delegate needs of the market screens: the screen
// manager's table and switching, the home screen, the embedded browser, the
// price-alert and message centre and the attention screen.
//
// The delegate decides (which page, which list, which request); the screens
// only show. Until the market screen manager is built, EmptyMarketScreens
// stands in: the navigation stack's root is an empty screen, every opener
// logs that its screen is not there, and nothing is on the stack but the
// root.
//
// Main thread only. The delegate owns its IMarketScreens.

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

class NavigationController;
class ViewController;

class IMarketScreens {
public:
    // Indexes of the screen table the delegate names.
    static constexpr int kHomeScreenIndex = 0;
    static constexpr int kBrowserIndex = 8;

    virtual ~IMarketScreens() = default;

    // The root of the navigation stack (the home screen). Taking it the
    // first time builds the screens; the screen manager then raises the
    // launch progress to stage 2. Called once, at launch.
    virtual ViewController* rootViewController() = 0;
    // Called once the navigation stack exists.
    virtual void setNavigationController(NavigationController* navigation) { m_navigation = navigation; }
    [[nodiscard]] NavigationController* navigationController() const { return m_navigation; }

    [[nodiscard]] virtual bool isHomeScreen(const ViewController* controller) const = 0;

    // The screen manager's switching (popToRootView:, popViewEx:index:,
    // switchCurView:userInfo:animated:, autoSwitchType).
    virtual void popToRootView(bool animated) = 0;
    virtual bool popViewEx(bool animated, int index) = 0;
    virtual void switchCurView(int type, const QVariant& userInfo, bool animated) = 0;
    virtual void setAutoSwitchType(int type) = 0;

    // The home screen: refreshData, setMsgAlertBtnNumber:.
    virtual void refreshHomeData() = 0;
    virtual void setMsgAlertBtnNumber(const QString& text) = 0;

    // The browser screen (table entry 8), already on top: loads the page
    // (loadUrl:) and puts the title and code in its title view.
    virtual void loadBrowserPage(const QUrl& url, const QString& title, const QString& code) = 0;
    // The signed user query of the community pages (convertGuessURL).
    [[nodiscard]] virtual QString convertGuessURL() const = 0;

    // The price-alert and message centre.
    [[nodiscard]] virtual bool isAlertCenterOnStack() const = 0;
    // Pops back to the lowest centre on the stack (animated), showing page
    // dspType.
    virtual void popToAlertCenter(int dspType) = 0;
    // Pushes a new centre showing page dspType (animated).
    virtual void pushNewAlertCenter(int dspType) = 0;

    // Pushes a new attention screen (animated).
    virtual void pushAttentionScreen() = 0;

protected:
    NavigationController* m_navigation = nullptr;
};

// The stand-in until the market screens exist.
class EmptyMarketScreens : public IMarketScreens {
public:
    EmptyMarketScreens();
    ~EmptyMarketScreens() override;

    ViewController* rootViewController() override;
    [[nodiscard]] bool isHomeScreen(const ViewController* controller) const override;
    void popToRootView(bool animated) override;
    bool popViewEx(bool animated, int index) override;
    void switchCurView(int type, const QVariant& userInfo, bool animated) override;
    void setAutoSwitchType(int type) override;
    void refreshHomeData() override;
    void setMsgAlertBtnNumber(const QString& text) override;
    void loadBrowserPage(const QUrl& url, const QString& title, const QString& code) override;
    [[nodiscard]] QString convertGuessURL() const override;
    [[nodiscard]] bool isAlertCenterOnStack() const override;
    void popToAlertCenter(int dspType) override;
    void pushNewAlertCenter(int dspType) override;
    void pushAttentionScreen() override;

    // What the home screen would show on its message button.
    [[nodiscard]] QString msgAlertBtnNumber() const { return m_badge; }

private:
    ViewController* m_root = nullptr;  // owned by the navigation stack once it is its root
    QString m_badge;
};
