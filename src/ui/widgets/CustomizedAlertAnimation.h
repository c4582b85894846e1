#pragma once
// CustomizedAlertAnimation: the bounce with which an alert panel pops in
// (scale 0.001 -> 1.1 -> 0.9 -> 1 in 0.2 + 0.15 + 0.15 s, about the
// orientation of the status bar) and its fade-out (alpha to 0 in 0.15 s).
//
// The animated view and the delegate are not owned; the owner clears the
// delegate (or destroys the animation) before it goes. Main thread only.

#include <QtCore/QPointer>
#include <QtGui/QTransform>

#include <memory>

class View;

class CustomizedAlertAnimationDelegate {
public:
    virtual ~CustomizedAlertAnimationDelegate() = default;
    // Called right after the last step of the bounce has started.
    virtual void showCustomizedAlertAnimationIsOverWithUIView(View* view) = 0;
    // Called when the fade-out has ended.
    virtual void dismissCustomizedAlertAnimationIsOverWithUIView(View* view) = 0;
};

class CustomizedAlertAnimation {
public:
    explicit CustomizedAlertAnimation(View* view = nullptr);
    ~CustomizedAlertAnimation();
    CustomizedAlertAnimation(const CustomizedAlertAnimation&) = delete;
    CustomizedAlertAnimation& operator=(const CustomizedAlertAnimation&) = delete;

    static std::unique_ptr<CustomizedAlertAnimation> customizedAlertAnimationWithUIview(View* view);

    [[nodiscard]] View* view() const { return m_view.data(); }
    void setView(View* view);
    [[nodiscard]] CustomizedAlertAnimationDelegate* delegate() const { return m_delegate; }
    void setDelegate(CustomizedAlertAnimationDelegate* delegate) { m_delegate = delegate; }

    void showAlertAnimation();
    void dismissAlertAnimation();
    // The base transform of the status bar's orientation: portrait (1)
    // none, 3 a quarter turn, 4 three quarters, anything else a half turn
    // the other way.
    [[nodiscard]] static QTransform transformForOrientation();

private:
    QPointer<View> m_view;
    CustomizedAlertAnimationDelegate* m_delegate = nullptr;
    // Completions of running animations check it, so that none reaches a
    // delegate after the animation object is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
