#pragma once
// WTViewBaseController: the base of the trading screens that are plain
// screens (order forms, query hosts, chat pages, fund forms, the date-range
// base).
//
// A screen listens to both engines from construction to destruction: it is
// appended to the market engine's observer list and to the trading
// engine's (only drawn views go to the front of that one), and it answers
// every callback with the interfaces' empty defaults. It also adopts
// WTViewOperation (its drawn views report row taps to it) and
// WTScreenPresets (the screen manager presets its fields).
//
// Trading screens are created once by the screen manager and shown many
// times; the base keeps the screen's bookkeeping across visits:
// - isviewupdate: true exactly while the screen is on screen;
// - savDistance: seconds since 1970 of the last appearance after having
//   been hidden, or of the last resignation (kNoTimeStamp: none); the lists
//   compare it with the market engine's refresh period;
// - when the screen has left the navigation stack (popped, not covered),
//   each drawn view of getShowViews() is reset and cleared and
//   removeSelfView() runs;
// - while on screen, leaving the foreground returns the stack to the
//   market home screen.
//
// Main thread only. Give the screen a QObject parent to keep it off the
// navigation stack's ownership (the screen manager does).

#include "market/engine/DataEngineObserver.h"
#include "platform/ui/ViewController.h"
#include "trade/core/WTDataEngineObserver.h"
#include "ui/shell/TitleView.h"
#include "ui/trade-framework/WTScreenObservation.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTViewBase.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class AlertView;
class NavigationController;

class WTViewBaseController : public ViewController,
                             public DataEngineOberverInterface,
                             public WTDataEngineOberverInterface,
                             public WTViewOperation,
                             public WTScreenPresets {
public:
    // savDistance when no time stamp is held.
    static constexpr double kNoTimeStamp = 1e-7;

    WTViewBaseController();
    ~WTViewBaseController() override;

    [[nodiscard]] WTViewBase* bView() const { return m_bView.data(); }
    void setBView(WTViewBase* view) { m_bView = view; }
    [[nodiscard]] WTViewBase* getView() const { return bView(); }
    [[nodiscard]] TitleView* titleV() const { return m_titleV.data(); }
    // A view taken down with its window (the application ending) is off
    // screen too, though nothing said it disappeared.
    [[nodiscard]] bool isviewupdate() const { return m_isviewupdate && isViewLoaded(); }
    [[nodiscard]] bool isForceViewUpdate() const { return m_isForceViewUpdate; }
    void setIsForceViewUpdate(bool force) { m_isForceViewUpdate = force; }
    [[nodiscard]] double savDistance() const { return m_savDistance; }
    void setSavDistance(double seconds) { m_savDistance = seconds; }
    [[nodiscard]] AlertView* message() const;
    void setMessage(AlertView* alert);

    // ----- hooks
    // Builds the screen's view (from loadView); a plain view when none is set.
    virtual void loadSelfView() {}
    // Every time the screen has appeared.
    virtual void showSelfView() {}
    // Once the screen has left the navigation stack.
    virtual void removeSelfView() {}
    [[nodiscard]] virtual bool isViewShow(const QVariant& what) const
    {
        Q_UNUSED(what);
        return false;
    }
    // The drawn views to reset and clear when the screen leaves the stack.
    [[nodiscard]] virtual QList<WTViewBase*> getShowViews() const { return {}; }
    virtual void showCloseKeyBoard(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    virtual void hideCloseKeyBoard(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    virtual void didBecomeActive() {}
    // While on screen: back to the market home screen, then saveCurDistance().
    virtual void willResignActive();
    virtual void setViewTitleV(int a, int b)
    {
        Q_UNUSED(a);
        Q_UNUSED(b);
    }
    void saveCurDistance();
    // Titles the screen "<name> <page> / <pages>" and keeps the list's name
    // for the back button of the screen pushed over it (ListScreenTitle).
    void setListTitle(const QString& name, int page, int pages) { setTitle(m_listTitle.compose(name, page, pages)); }
    // The same for a list that may have no name (a type outside the
    // screen's lists): no title at all then.
    void setNamedListTitle(const QString& name, int page, int pages)
    {
        if (name.isEmpty())
            setTitle(QString());
        else
            setListTitle(name, page, pages);
    }
    // The same for page `page` of `total` rows at `pageRows` a page.
    void setListRowsTitle(const QString& name, int total, int page, int pageRows);

    // Whether the controller is among the navigation stack's screens.
    [[nodiscard]] static bool _isfindVBCinNav(const NavigationController* navigation, const ViewController* vbc);

    // WTViewOperation: nothing here.
    void onClicked(View* sender, const QVariant& userdata) override;

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] int supportedInterfaceOrientations() const override { return OrientationMaskPortrait; }
    [[nodiscard]] bool shouldAutorotate() const override { return false; }
    [[nodiscard]] bool shouldAutorotateToInterfaceOrientation(int orientation) const
    {
        Q_UNUSED(orientation);
        return false;
    }

private:
    void observeResignation(bool observe);

    QPointer<WTViewBase> m_bView;
    QPointer<TitleView> m_titleV;
    QPointer<AlertView> m_message;
    ListScreenTitle m_listTitle;
    double m_savDistance = kNoTimeStamp;
    quint64 m_resignToken = 0;
    bool m_isviewupdate = false;
    bool m_isForceViewUpdate = false;
};

// Seconds since 1970 now, from the platform clock (a FakeClock in tests).
[[nodiscard]] double wtSecondsSince1970();
