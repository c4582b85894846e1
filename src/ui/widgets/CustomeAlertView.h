#pragma once
// CustomeAlertView: the application's own alert. A window of its own at
// alert level dims the whole screen and shows a grey panel with curved
// corners (myView) and a row of buttons at its bottom. The owner puts any
// content into the panel when the alert is about to show
// (CustomeAlertViewOnshow) and hears the pressed button by its tag, 1 to n
// (CustomeAlertViewDismiss).
//
// Lifecycle: hidden after creation; show() makes it visible; a button or
// dismissWithIndex() hides it again. The owner owns the alert (delete it, or
// keep it for the next show); hiding never destroys it, so a second
// dismissal without a new show() only hides a hidden window. While shown
// the panel moves up for the keyboard. It stands over the screens as the
// other alerts do (Overlays.h): one shown while it is up takes its place,
// and it waits, hidden but still showing (isShowing), for its turn.
//
// The desktop keyboard: while shown the alert is the shared key
// navigation's top scope (keynav::openScope): Tab, Shift+Tab and the arrows
// walk the panel's controls (the owner's, such as a close button or a
// switch, then the button row), ringing the chosen one; Enter or Space
// presses it (a switch turns). The row's first button is ringed as the
// alert shows (unless the panel shows a text field), so one Enter presses
// it; Enter with nothing chosen rings it. Escape dismisses with index 0
// (as a close button does: the delegate is not called); hidden, the alert
// gives the screen under it its choice back.
//
// The delegate is not owned; it may delete the alert from inside its
// CustomeAlertViewDismiss. Main thread only.

#include "platform/ui/Window.h"
#include "platform/ui/TextField.h"
#include "ui/widgets/CustomizedAlertAnimation.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>

class ActivityIndicatorView;
class Button;
class Control;
class CustomeAlertView;
class NotificationCenter;

class CustomeAlertViewDelegate {
public:
    virtual ~CustomeAlertViewDelegate() = default;
    // Before the window becomes visible: fill alert.myView, and resize the
    // panel with resetFrame() when the content needs it.
    virtual void CustomeAlertViewOnshow(CustomeAlertView& alert) = 0;
    // A button was pressed; index is its tag (1 to n).
    virtual void CustomeAlertViewDismiss(CustomeAlertView& alert, int index) = 0;
};

class CustomeAlertView : public Window,
                         public CustomizedAlertAnimationDelegate,
                         public TextFieldDelegate {
public:
    // Panel geometry, points.
    static constexpr qreal kPanelX = 20;
    static constexpr qreal kPanelY = 120;
    static constexpr qreal kPanelHeight = 200;
    static constexpr qreal kPanelMinHeight = 200;
    static constexpr qreal kPanelMaxHeight = 300;
    static constexpr qreal kButtonHeight = 50;
    static constexpr qreal kCornerRadius = 6;

    // Titles and widths (points) of the buttons, left to right. When the
    // two lists differ in length the alert has no buttons.
    CustomeAlertView(const QStringList& btnTitleArray, const QList<qreal>& widethArray);
    CustomeAlertView();
    ~CustomeAlertView() override;

    // Only when hidden: asks the delegate for its content, unhides, pops the
    // panel in and follows the keyboard.
    void show();
    // Stores the index in cancelBtnIndex, stops following the keyboard and
    // hides the window. The delegate is not called.
    void dismissWithIndex(int index);
    // Sets the panel's frame with its height held to 200..300, centred on
    // (screen width / 2, screen height / 2 - 20); the button row follows.
    void resetFrame(const RectF& frame);
    // A button of the row: tells the delegate, ends editing in the panel's
    // text fields, then dismisses with the button's tag.
    void pressoKButton(Button* button);

    // The button of a tag (1 to n), nullptr when there is none.
    [[nodiscard]] Button* buttonWithTag(int tag) const;
    [[nodiscard]] bool isShowing() const { return m_showing; }
    // The control of the panel the keyboard chose (nullptr when none), and
    // the ring around it (nullptr while none is chosen).
    [[nodiscard]] Control* chosenStop() const;
    [[nodiscard]] View* ring() const;

    // The owner's content panel.
    View* myView = nullptr;
    // The button row (nullptr when titles and widths did not match).
    View* btnVew = nullptr;
    // Free for the owner; the alert does not use it.
    ActivityIndicatorView* activityIndicator = nullptr;
    std::unique_ptr<CustomizedAlertAnimation> animation;
    CustomeAlertViewDelegate* delegate = nullptr;
    // Index given to the last dismissal; 0 at creation.
    int cancelBtnIndex = 0;

    // CustomizedAlertAnimationDelegate: both only log.
    void showCustomizedAlertAnimationIsOverWithUIView(View* view) override;
    void dismissCustomizedAlertAnimationIsOverWithUIView(View* view) override;

    // TextFieldDelegate: return ends editing; ending is always allowed.
    bool shouldReturn(TextField& field) override;
    bool shouldEndEditing(TextField& field) override;

private:
    void build(const QStringList* titles, const QList<qreal>* widths);
    // Builds the button row into the panel; nothing when the lists differ.
    void setBtnView(const QStringList& titles, const QList<qreal>& widths);
    // The keys are the alert's, its first button ringed (unless a text
    // field shows).
    void openKeyScope();
    void keyboardWillShow();
    void keyboardWillHide();
    [[nodiscard]] PointF restingCenter() const;

    QPointer<Window> m_previousKey;
    bool m_showing = false;
    bool m_observingKeyboard = false;
};
