#pragma once
// The fixture of the road tests: the assembled application launched
// against the peers as scripts/run.sh starts them (trading, market and
// web peers; a road adds its own), and a user who only clicks, types and
// presses keys: each click first checks that the view is what lies under
// the pointer, so a keyboard area or an overlay over a button fails the
// test. Screenshots of the whole screen mark the steps.

#include "AppTestSupport.h"

#include "app/MarketScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <typeinfo>

namespace apptest {

inline constexpr int kRoadWaitMs = 15000;

class RoadTest : public PeerAppTest {
protected:
    PeerProcess webPeer;
    uitest::Finger finger;
    int shots = 0;
    // Screenshots are named "<prefix>_NN_<step>.png".
    const char* shotPrefix = "app_road";

    void SetUp() override
    {
        WTScreenTable::resetRegistrations();
        WTTradeState::instance().reset();
        WTLoginRoute::reset();
        PeerAppTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(webPeer.start(QStringLiteral("web_peer.py"))) << qPrintable(webPeer.errorString());
        const QByteArray site = QByteArray("http://127.0.0.1:") + QByteArray::number(webPeer.port(QStringLiteral("http")));
        for (const char* name : {"QNV_NEWS_SITE", "QNV_COMMUNITY_SITE", "QNV_PAYMENT_SITE", "QNV_PARTNER_SITE"})
            qputenv(name, site);
        // As main() does it, before the launch.
        registerMarketScreens();
    }

    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        delegate.reset();  // with the stack, before the screen managers
        uitest::drain();
        WTViewControllerMgr::resetInstance();
        WTNavigation::setNavigationController(nullptr);
        QnvViewControllerMgr::resetInstance();
        ScreenRegistry::resetForTesting();
        WTScreenTable::resetRegistrations();
        WTTradeState::instance().reset();
        WTLoginRoute::reset();
        Keyboard::resetForTesting();
        for (const char* name : {"QNV_NEWS_SITE", "QNV_COMMUNITY_SITE", "QNV_PAYMENT_SITE", "QNV_PARTNER_SITE"})
            qunsetenv(name);
        webPeer.stop();
        PeerAppTest::TearDown();
    }

    static bool settle(const std::function<bool()>& done) { return waitUntil(done, kRoadWaitMs); }

    ViewController* top() const { return delegate->NavController->topViewController(); }
    std::string topName() const
    {
        ViewController* screen = top();
        return screen ? typeid(*screen).name() : "none";
    }
    bool waitForTop(ViewController* screen)
    {
        return screen && settle([&] { return top() == screen; });
    }
    static ViewController* slot(int number) { return WTViewControllerMgr::Instance()->screenAt(number); }

    // The whole screen with its alerts, as the user sees it.
    void shot(const char* step)
    {
        uitest::drain(10);
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        const QString path =
            QStringLiteral(QNV_SCREENSHOT_DIR "/%1_%2_%3.png").arg(QLatin1String(shotPrefix)).arg(++shots, 2, 10, QChar(u'0')).arg(QLatin1String(step));
        EXPECT_TRUE(Screen::main().hostWidget()->grab().save(path)) << qPrintable(path);
    }

    static bool shown(const View* view)
    {
        for (const View* v = view; v; v = v->superview()) {
            if (v->isHidden() || v->alpha() < 0.01)
                return false;
        }
        return view && view->window();
    }

    // A click in the middle of a view; the view must be what lies under
    // the pointer there (not covered by the keyboard area or an overlay).
    void click(View* view)
    {
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(shown(view)) << typeid(*view).name() << " is not on screen";
        const QPointF at = uitest::screenPoint(view, rectCenter(view->bounds()));
        QWidget* host = Screen::main().hostWidget();
        QWidget* hit = host->childAt(at.toPoint());
        while (hit && hit != view)
            hit = hit->parentWidget();
        ASSERT_EQ(hit, view) << typeid(*view).name() << " is covered at (" << at.x() << ", " << at.y() << ") by "
                             << (host->childAt(at.toPoint()) ? typeid(*host->childAt(at.toPoint())).name() : "nothing");
        finger.tap(at);
        uitest::drain();
    }

    // Keys typed on the desktop keyboard go to the field being edited.
    static QWidget* editedField()
    {
        auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        return field ? field->lineEdit() : nullptr;
    }
    void type(TextField* field, const QString& text)
    {
        click(field);
        ASSERT_EQ(Responder::firstResponder(), field) << "the click did not start editing";
        QTest::keyClicks(editedField(), text);
        uitest::drain();
    }
    static void pressEnter()
    {
        if (QWidget* field = editedField())
            QTest::keyClick(field, Qt::Key_Return);
        uitest::drain();
    }

    // The label or button on screen under a view that reads text.
    static View* findText(View* root, const QString& text)
    {
        if (!root || !shown(root))
            return nullptr;
        if (auto* label = dynamic_cast<Label*>(root); label && label->text() == text)
            return label;
        if (auto* button = dynamic_cast<Button*>(root); button && button->currentTitle() == text)
            return button;
        for (View* child : root->subviews()) {
            if (View* found = findText(child, text))
                return found;
        }
        return nullptr;
    }

    static AlertView* alertStarting(const QString& start)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message().startsWith(start) || alert->title().startsWith(start))
                return alert;
        }
        return nullptr;
    }
    AlertView* waitForAlert(const QString& start)
    {
        settle([&] { return alertStarting(start) != nullptr; });
        return alertStarting(start);
    }
    void clickAlert(AlertView* alert, int index)
    {
        ASSERT_NE(alert, nullptr);
        uitest::drain();
        click(alert->buttonAtIndex(index));
    }

    static bool visibleOnScreen(View* view)
    {
        const RectF frame = view->convertRectToView(view->bounds(), nullptr);
        return Screen::main().bounds().contains(frame);
    }
    static void wheel(View* view, int delta)
    {
        const QPointF at = uitest::screenPoint(view, rectCenter(view->bounds()));
        QWidget* host = Screen::main().hostWidget();
        QWidget* target = host->childAt(at.toPoint());
        if (!target)
            return;
        QWheelEvent event(target->mapFrom(host, at), host->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        uitest::drain();
    }

    void back()
    {
        Button* button = delegate->NavController->navigationBar()->backButton();
        click(button);
    }

};

} // namespace apptest
