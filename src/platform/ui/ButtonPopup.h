#pragma once
// ButtonPopup<Popup, Delegate>: what AlertView and ActionSheet share (each
// derives from it as Popup): a view of numbered buttons shown alone in a
// dimmed pop-up window, and its life cycle.
//
// present() opens a new window with the view in it, tells the delegate it
// will present, opens the window over whatever is up (which waits its turn,
// Overlays.h) and animates in (did present once the animation ends, or at
// once when animations are off). A button's tap tells
// the delegate clickedButtonAtIndex and then dismisses with that index:
// willDismissWithButtonIndex, the animation out, the window closes,
// didDismissWithButtonIndex, and the view deletes itself on a later pass of
// the event loop unless setDeleteOnDismiss(false). Delegate calls may delete
// the view; the rest of the sequence is then skipped.
//
// The pop-up lays itself out, animates in and out and names the delegate's
// present calls through the hooks below; it names the buttons that the
// desktop's Escape and Enter press, and shows with the ring on the one
// Enter presses (keynav::markDefault). Main thread only. The delegate is not
// owned.

#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <functional>

// The delegate calls every pop-up makes; each pop-up's delegate adds its
// present calls.
template <class Popup>
class ButtonPopupDelegate {
public:
    virtual ~ButtonPopupDelegate() = default;
    virtual void clickedButtonAtIndex(Popup& popup, int index) { Q_UNUSED(popup); Q_UNUSED(index); }
    virtual void willDismissWithButtonIndex(Popup& popup, int index) { Q_UNUSED(popup); Q_UNUSED(index); }
    virtual void didDismissWithButtonIndex(Popup& popup, int index) { Q_UNUSED(popup); Q_UNUSED(index); }
};

template <class Popup, class Delegate>
class ButtonPopup : public View {
public:
    ~ButtonPopup() override
    {
        if (m_window)
            m_window->close();
    }

    [[nodiscard]] Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    // The button of an index while the pop-up is laid out (once shown).
    [[nodiscard]] Button* buttonAtIndex(int index) const { return m_buttons.value(index); }
    void setDeleteOnDismiss(bool deletes) { m_deleteOnDismiss = deletes; }

    void dismissWithClickedButtonIndex(int index, bool animated)
    {
        if (!m_showing || m_dismissing)
            return;
        m_dismissing = true;
        dismissalWillBegin();
        const QPointer<ButtonPopup> self = this;
        if (m_delegate)
            m_delegate->willDismissWithButtonIndex(popup(), index);
        if (!self)
            return;
        auto finish = [self, index](bool) {
            if (!self)
                return;
            self->m_showing = false;
            self->m_dismissing = false;
            QPointer<PopupWindow> window = self->m_window;
            self->m_window = nullptr;
            self->removeFromSuperview();
            self->didLeaveWindow();
            if (window)
                window->close();
            // The screen under it has its choice back.
            keynav::overlayGone(self);
            if (self->m_delegate)
                self->m_delegate->didDismissWithButtonIndex(self->popup(), index);
            if (self && self->m_deleteOnDismiss)
                self->deleteLater();
        };
        if (animated && areAnimationsEnabled())
            animateOut(finish);
        else
            finish(true);
    }

protected:
    ButtonPopup(const RectF& frame, Delegate* delegate) : View(frame), m_delegate(delegate) {}

    [[nodiscard]] bool isShowing() const { return m_showing; }
    // The window while shown; nullptr otherwise.
    [[nodiscard]] PopupWindow* popupWindow() const { return m_window.data(); }

    void present()
    {
        if (m_showing)
            return;
        m_showing = true;
        m_dismissing = false;
        m_window = new PopupWindow(0.4);
        const QPointer<ButtonPopup> self = this;
        prepareToPresent(*m_window);
        m_window->addSubview(this);
        keynav::setRole(this, keynav::Role::Grid);  // the arrow keys walk the buttons
        m_window->onKey = [self](int key) {
            if (!self)
                return false;
            const int index = key == Qt::Key_Escape ? self->escapeButtonIndex() : self->enterButtonIndex();
            if (index < 0 || !self->buttonAtIndex(index))
                return false;
            self->buttonTapped(index);
            return true;
        };
        // The button Enter presses wears the ring from the start, and again
        // when the pop-up's turn comes back after one shown over it.
        m_window->onShownAgain = [self] {
            if (self)
                keynav::markDefault(self, self->buttonAtIndex(self->markedButtonIndex()));
        };
        notifyWillPresent();
        if (!self || !m_window)
            return;
        m_window->open();
        keynav::markDefault(this, buttonAtIndex(markedButtonIndex()));
        if (!areAnimationsEnabled()) {
            notifyDidPresent();
            return;
        }
        animateIn([self](bool) {
            if (self && self->m_showing && !self->m_dismissing)
                self->notifyDidPresent();
        });
    }

    // A tap on the button of `index` (or what stands for one).
    void buttonTapped(int index)
    {
        if (!m_showing || m_dismissing)
            return;
        const QPointer<ButtonPopup> self = this;
        if (m_delegate)
            m_delegate->clickedButtonAtIndex(popup(), index);
        if (self)
            dismissWithClickedButtonIndex(index, true);
    }

    // Discards the buttons of the last layout and makes room for `count`.
    void clearButtons(int count)
    {
        for (Button* button : m_buttons)
            button->discard();
        m_buttons.clear();
        m_buttons.resize(count);
    }

    // Adds the button of `index` as a subview; its tap goes to
    // buttonTapped(index).
    void addButton(Button* button, int index)
    {
        const QPointer<ButtonPopup> self = this;
        button->addTarget(Control::TouchUpInside, [self, index](Control&) {
            if (self)
                self->buttonTapped(index);
        });
        addSubview(button);
        m_buttons[index] = button;
    }

    // The buttons the desktop's Escape and Enter press; -1: none.
    [[nodiscard]] virtual int escapeButtonIndex() const { return -1; }
    [[nodiscard]] virtual int enterButtonIndex() const { return -1; }
    // The button the ring marks as the pop-up shows: the one Enter presses.
    [[nodiscard]] virtual int markedButtonIndex() const { return enterButtonIndex(); }
    // Lays the pop-up out in its new window, before it is added and opened.
    virtual void prepareToPresent(PopupWindow& window) = 0;
    // Runs the animation in or out; `done` ends it.
    virtual void animateIn(const std::function<void(bool)>& done) = 0;
    virtual void animateOut(const std::function<void(bool)>& done) = 0;
    // The delegate's present calls, named for each pop-up.
    virtual void notifyWillPresent() = 0;
    virtual void notifyDidPresent() = 0;
    // Dismissal begins, before the delegate hears of it.
    virtual void dismissalWillBegin() {}
    // The view left its window, which closes next.
    virtual void didLeaveWindow() {}

private:
    Popup& popup() { return static_cast<Popup&>(*this); }

    Delegate* m_delegate;
    QList<Button*> m_buttons;
    QPointer<PopupWindow> m_window;
    bool m_showing = false;
    bool m_dismissing = false;
    bool m_deleteOnDismiss = true;
};
