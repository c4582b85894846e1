#pragma once
// AlertView: a modal message with buttons over a dimmed screen. Buttons are
// numbered in the order they were given: the cancel button (when there is
// one) is 0, the other buttons follow; addButtonWithTitle() appends. With two
// buttons they stand side by side (cancel at the left), otherwise they are
// stacked (cancel at the bottom).
//
// The alert is a view: its direct subviews are the title label (the first
// Label) and the message label (the second), then any text fields, then the
// buttons. The delegate may add views in willPresentAlertView(), when the
// alert already has its final size.
//
// A tap on a button calls, in order: clickedButtonAtIndex,
// willDismissWithButtonIndex, didDismissWithButtonIndex.
// dismissWithClickedButtonIndex() does the same without clickedButtonAtIndex.
//
// The desktop keyboard: while the alert is the pop-up shown, Return (or
// Enter) taps the default button and Escape the button of the cancel role,
// whatever has the focus (not while the desktop's menu is open over the
// window: the menu has the keys). The cancel role is the cancel button unless the
// owner names another one (setCancelRoleIndex: an alert whose acting button
// stands in the cancel position, so that Escape never acts); an alert of one
// button gives both keys to it; an alert without buttons takes no keys. The
// default button is the first one that is not the cancel role; the alert
// shows with the ring on it (unless it has text fields), so the user sees
// which button Return presses.
//
// A notice (setNotice: the alert of a state the customer did not ask
// about, as a lost link, which may come up mid-word) leaves what is typed
// to the text being edited under it; Return, Enter and Escape stay its own.
//
// One alert is shown at a time: an alert shown while another pop-up is up
// shows in its place, and the other waits, hidden, for its turn (Overlays.h);
// it shows again, with the ring on its default button, once the one over
// it goes. A waiting alert is still up (isAlertVisible) and its owner may
// change or dismiss it.
//
// Ownership: an alert that has been shown deletes itself (on a later pass of
// the event loop) once it is dismissed, unless setDeleteOnDismiss(false);
// keep it in a QPointer. One never shown belongs to its creator. The
// delegate is not owned and must outlive the alert or be cleared.

#include "platform/ui/ButtonPopup.h"

#include <QtCore/QStringList>

#include <optional>

class AlertView;
class Label;
class TextField;

class AlertViewDelegate : public ButtonPopupDelegate<AlertView> {
public:
    virtual void willPresentAlertView(AlertView& alert) { Q_UNUSED(alert); }
    virtual void didPresentAlertView(AlertView& alert) { Q_UNUSED(alert); }
};

class AlertView : public ButtonPopup<AlertView, AlertViewDelegate> {
public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };
    static constexpr qreal kWidth = 270;

    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    [[nodiscard]] QString title() const;
    void setTitle(const QString& title);
    [[nodiscard]] QString message() const;
    void setMessage(const QString& message);

    int addButtonWithTitle(const QString& title);
    [[nodiscard]] QString buttonTitleAtIndex(int index) const;
    [[nodiscard]] int numberOfButtons() const { return int(m_buttonTitles.size()); }
    // -1 when there is none.
    [[nodiscard]] int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index);
    [[nodiscard]] int firstOtherButtonIndex() const;
    // The button Escape taps (-1: none), and the one Return taps.
    [[nodiscard]] int cancelRoleIndex() const;
    void setCancelRoleIndex(int index);
    [[nodiscard]] int defaultButtonIndex() const;
    // A key of the desktop keyboard; true when the alert took it (tapped a
    // button).
    bool handleKey(int key);

    [[nodiscard]] Style alertViewStyle() const { return m_style; }
    void setAlertViewStyle(Style style);
    // 0: the login or only field, 1: the password field; nullptr otherwise.
    [[nodiscard]] TextField* textFieldAtIndex(int index) const;

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* messageLabel() const { return m_messageLabel; }

    // Set before show().
    void setNotice(bool notice) { m_notice = notice; }

    void show();
    [[nodiscard]] bool isAlertVisible() const { return isShowing(); }

    // Alerts up now, oldest first: the one shown over the screen is the
    // last, unless an action sheet or the application's own alert stands
    // over it; the others wait their turn.
    [[nodiscard]] static QList<AlertView*> visibleAlerts();

private:
    class KeyFilter;
    [[nodiscard]] bool isTopmost() const;
    void dropKeyFilter();
    void build();
    void prepareToPresent(PopupWindow& window) override;
    void animateIn(const std::function<void(bool)>& done) override;
    void animateOut(const std::function<void(bool)>& done) override;
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    [[nodiscard]] int markedButtonIndex() const override { return defaultButtonIndex(); }
    void dismissalWillBegin() override;
    void didLeaveWindow() override;

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    std::optional<int> m_cancelRole;  // set by the owner; else the cancel button
    QPointer<QObject> m_keyFilter;  // while shown; deleted later (it may be running)
    Style m_style = Style::Default;
    bool m_notice = false;
    Label* m_titleLabel;
    Label* m_messageLabel;
    QList<TextField*> m_fields;
    QList<View*> m_separators;
};
