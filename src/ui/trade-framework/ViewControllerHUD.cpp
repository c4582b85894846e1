/*
 * Runs a loading overlay for a screen without adding members to the screen class: the state is a
 * named child object, created on first need and found again by name. Init builds the overlay, show
 * starts the countdown, and then either a hide or the time-out step ends the wait. The time-out
 * step has two triggers, the countdown and the RequestWait callback, and whichever comes first
 * disarms the other. Show and hide act through steps on the main thread, which look the state up
 * again because the screen may have gone meanwhile.
 */
#include "ui/trade-framework/ViewControllerHUD.h"

#include "platform/RunLoop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ViewController.h"
#include "ui/trade-framework/ProgressHUD.h"
#include "ui/trade-framework/RequestWait.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

const QString ViewControllerHUD::kDefaultText = QStringLiteral("正在加载...");
const QString ViewControllerHUD::kTimeoutText = QStringLiteral("请求超时，请稍后再试!");

namespace {

// The values kept on a screen: a child object of it, so they go with it.
class HUDState : public QObject {
public:
    // The callback may hold the screen by plain reference because this object is its child and is
    // deleted with it. The test of showing keeps a request that ends after the hide from raising a
    // notice.
    explicit HUDState(ViewController& screen)
        : requests([this, &screen] {
              // The requests' answers can no longer come: the time-out's step now.
              if (showing)
                  ViewControllerHUD::_showDefaultTimeoutHudAtView(screen, targetView.data());
          })
    {
    }

    // The views belong to the view tree and can be deleted there first; a QPointer then reads as
    // null instead of dangling.
    QPointer<ProgressHUD> hud;
    QPointer<View> targetView;
    QPointer<ProgressHUD> notice;
    bool showing = false;
    // The requests the overlay waits for.
    RequestWait requests;
};

const char kStateName[] = "qnv_hud_state";

// Looks at direct children only, so the state of a screen nested inside this one is not mistaken
// for its own.
HUDState* stateOf(const ViewController& screen)
{
    return screen.findChild<HUDState*>(QString::fromLatin1(kStateName), Qt::FindDirectChildrenOnly);
}

HUDState* makeState(ViewController& screen)
{
    if (HUDState* state = stateOf(screen))
        return state;
    auto* state = new HUDState(screen);
    state->setObjectName(QString::fromLatin1(kStateName));
    state->setParent(&screen);
    return state;
}

// The address serves as a number that identifies the timer and is never turned back into a
// pointer; a null view gives 0.
QVariant timeoutKey(View* view)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(view));
}

// The key comes from the present targetView, so this must run before targetView changes, or the
// pending call is not found.
void cancelTimeout(HUDState* state)
{
    cancelDelayedCalls(state, timeoutKey(state->targetView.data()));
}

} // namespace

void ViewControllerHUD::initHUD(ViewController& screen)
{
    initHUDAtView(screen, screen.view());
}

void ViewControllerHUD::initHUDAtView(ViewController& screen, View* view)
{
    if (!view)
        return;
    HUDState* state = makeState(screen);
    state->targetView = view;
    auto* hud = new ProgressHUD(view);
    hud->setLabelText(kDefaultText);
    hud->setOpacity(kOpacity);
    hud->setLabelFont(Fonts::systemFont(kLabelFontSize));
    view->addSubview(hud);
    state->hud = hud;
}

void ViewControllerHUD::showHudWithAnimation(ViewController& screen, const QString& text, bool animated)
{
    const QPointer<ViewController> guard = &screen;
    runOnMain([guard, text, animated] {
        HUDState* state = guard ? stateOf(*guard) : nullptr;
        if (!state || !state->hud)
            return;
        // The text changes even when the overlay is already up, but the countdown does not
        // restart: shown at 0 s and again at 15 s, it still times out at 20 s.
        state->hud->setLabelText(text);
        if (state->showing)
            return;
        state->showing = true;
        state->hud->setDimBackground(false);
        state->hud->superview()->bringSubviewToFront(state->hud);
        state->hud->show(animated);
        const QPointer<View> target = state->targetView;
        runAfterDelay(kTimeoutSeconds, [guard, target] {
            if (guard)
                _showDefaultTimeoutHudAtView(*guard, target.data());
        }, state, timeoutKey(target.data()));
    }, &screen);
}

void ViewControllerHUD::hideHudDefault(ViewController& screen)
{
    const QPointer<ViewController> guard = &screen;
    // On the main thread the requests go at once: those the screen sends
    // before the hide takes effect are the next overlay's.
    const bool forgotten = isOnMainThread();
    if (HUDState* state = forgotten ? stateOf(screen) : nullptr)
        state->requests.forget();
    runOnMain([guard, forgotten] {
        HUDState* state = guard ? stateOf(*guard) : nullptr;
        // Called from another thread, the hide forgets the requests here, in its turn on the main
        // thread. This stands before the test below, so they are dropped even if the overlay is
        // not showing.
        if (state && !forgotten)
            state->requests.forget();
        if (!state || !state->hud || !state->showing)
            return;
        state->showing = false;
        state->hud->hide(true);
        cancelTimeout(state);
    }, &screen);
}

void ViewControllerHUD::awaitSent(ViewController& screen)
{
    if (HUDState* state = stateOf(screen); state && state->hud)
        state->requests.keepSent();
}

void ViewControllerHUD::destroyHUD(ViewController& screen)
{
    HUDState* state = stateOf(screen);
    if (!state)
        return;
    // Comes before targetView is cleared, since the timer's key is made from it.
    cancelTimeout(state);
    state->requests.forget();
    state->targetView = nullptr;
    if (state->hud) {
        if (state->hud->superview())
            state->hud->discard();
        else
            delete state->hud.data();
    }
    state->hud = nullptr;
    state->showing = false;
}

void ViewControllerHUD::_showDefaultTimeoutHudAtView(ViewController& screen, View* view)
{
    if (!view)
        return;
    // Either trigger may lead here, so the countdown and the awaited requests are both dropped
    // first. If the link ends after 5 s, for instance, the timer left running would bring a second
    // notice at 20 s.
    HUDState* state = makeState(screen);
    cancelTimeout(state);
    state->requests.forget();
    // Hidden without animation, so that the overlay does not fade out underneath the notice.
    if (state->hud)
        state->hud->hide(false);
    state->showing = false;
    state->notice = showTimeoutNotice(view);
}

ProgressHUD* ViewControllerHUD::showTimeoutNotice(View* view)
{
    if (!view)
        return nullptr;
    auto* notice = new ProgressHUD(view);
    // An empty custom view takes the place of the progress indicator, which leaves only the text.
    notice->setCustomView(new View(RectF()));
    notice->setMode(ProgressHUD::Mode::CustomView);
    notice->setLabelText(kTimeoutText);
    notice->setOpacity(kOpacity);
    notice->setLabelFont(Fonts::systemFont(kLabelFontSize));
    // The notice takes itself off the view once hidden, so callers should hold the result in a
    // QPointer, as the state does.
    notice->setRemoveFromSuperViewOnHide(true);
    view->addSubview(notice);
    notice->show(true);
    notice->hide(true, kTimeoutNoticeSeconds);
    return notice;
}

bool ViewControllerHUD::coversWait(const ViewController& screen)
{
    HUDState* state = stateOf(screen);
    return state && (state->showing || (state->notice && state->notice->isShown()));
}

ProgressHUD* ViewControllerHUD::hud(const ViewController& screen)
{
    HUDState* state = stateOf(screen);
    return state ? state->hud.data() : nullptr;
}

View* ViewControllerHUD::targetView(const ViewController& screen)
{
    HUDState* state = stateOf(screen);
    return state ? state->targetView.data() : nullptr;
}

bool ViewControllerHUD::isShowing(const ViewController& screen)
{
    HUDState* state = stateOf(screen);
    return state && state->showing;
}

ProgressHUD* ViewControllerHUD::timeoutNotice(const ViewController& screen)
{
    HUDState* state = stateOf(screen);
    return state ? state->notice.data() : nullptr;
}
