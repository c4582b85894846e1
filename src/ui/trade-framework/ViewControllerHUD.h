#pragma once
// ViewControllerHUD: the loading overlay any screen can drive around its
// requests: "正在加载..." (or the caller's text) over the screen's view,
// and, when no answer hid it within 20 s, a 2-second notice
// "请求超时，请稍后再试!" in its place.
//
// The overlay and its state (the covered view, whether it is showing) are
// kept on the screen object itself; a screen makes the overlay once while
// building its view (initHUD) and drops it when it goes (destroyHUD).
// Showing before initHUD or after destroyHUD does nothing; showing twice
// keeps the first time-out; a hide cancels the pending time-out.
//
// The show and hide steps may be called from any thread: they are handed to
// the main thread and take effect there in call order. The time-out runs on
// the main run loop (on fake time under a FakeClock).
//
// The screen names the requests its overlay waits for (awaitSent, right
// after each request's builder, on the main thread): once none of them can
// be answered any more (their link ended), the overlay ends at once as at
// its time-out, with the same notice. A hide forgets them.

#include <QtCore/QString>

class ProgressHUD;
class View;
class ViewController;

class ViewControllerHUD {
public:
    static constexpr double kTimeoutSeconds = 20.0;
    static constexpr double kTimeoutNoticeSeconds = 2.0;
    static constexpr qreal kOpacity = 0.5;
    static constexpr int kLabelFontSize = 14;
    static const QString kDefaultText;  // "正在加载..."
    static const QString kTimeoutText;  // "请求超时，请稍后再试!"

    ViewControllerHUD() = delete;

    static void initHUD(ViewController& screen);
    static void initHUDAtView(ViewController& screen, View* view);
    static void showHudWithAnimation(ViewController& screen, const QString& text, bool animated);
    static void hideHudDefault(ViewController& screen);
    // The request the catalogue sent last is one the screen's overlay, shown
    // (or about to show), waits for. Main thread only.
    static void awaitSent(ViewController& screen);
    static void destroyHUD(ViewController& screen);
    // The time-out step over the view.
    static void _showDefaultTimeoutHudAtView(ViewController& screen, View* view);
    // The 2-second time-out notice alone, over the view (any view, with or
    // without an overlay of its screen).
    static ProgressHUD* showTimeoutNotice(View* view);
    // The screen's overlay is up, or its time-out notice: a wait of the
    // screen that ends now is told by that overlay, not once more.
    [[nodiscard]] static bool coversWait(const ViewController& screen);

    // What tests and screens read.
    [[nodiscard]] static ProgressHUD* hud(const ViewController& screen);
    [[nodiscard]] static View* targetView(const ViewController& screen);
    [[nodiscard]] static bool isShowing(const ViewController& screen);
    // The notice of the last time-out while it is up.
    [[nodiscard]] static ProgressHUD* timeoutNotice(const ViewController& screen);
};
