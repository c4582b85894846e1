#pragma once
// Window: a top-level view of the screen. Windows are hidden when built;
// makeKeyAndVisible() shows one and makes it the key window (the one that
// takes keyboard input and presents alerts' owners). Windows stack by level:
// normal windows, the keyboard, the status bar, then alert-level windows.
//
// The root view controller's view fills the window and gets the appearance
// calls (viewWillAppear ...) when the window is shown or the root changes.
//
// Windows live inside the screen's desktop window, which owns them; the
// application may delete its own windows at any time. Main thread only.

#include "platform/ui/View.h"

class ViewController;

class Window : public View {
public:
    static constexpr qreal kLevelNormal = 0;
    static constexpr qreal kLevelKeyboard = 500;
    static constexpr qreal kLevelStatusBar = 1000;
    static constexpr qreal kLevelAlert = 2000;

    // Default frame: the screen's bounds.
    explicit Window(const RectF& frame);
    Window();
    ~Window() override;

    [[nodiscard]] qreal windowLevel() const { return m_level; }
    void setWindowLevel(qreal level);

    void makeKeyAndVisible();
    void makeKeyWindow();
    [[nodiscard]] bool isKeyWindow() const { return s_key == this; }
    [[nodiscard]] static Window* keyWindow() { return s_key; }
    // Every window of the screen, bottom to top.
    [[nodiscard]] static QList<Window*> windows();

    [[nodiscard]] ViewController* rootViewController() const;
    // The old root's view leaves the window (the window does not own
    // controllers).
    void setRootViewController(ViewController* controller);

    void setVisible(bool visible) override;

protected:
    void frameDidChange(const RectF& oldFrame) override;

private:
    friend class Screen;
    void placeRootView();

    qreal m_level = kLevelNormal;
    QPointer<ViewController> m_root;
    quint64 m_order = 0;  // raise order among windows of one level
    static inline Window* s_key = nullptr;
};
