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
// Ownership: an alert that has been shown deletes itself (on a later pass of
// the event loop) once it is dismissed, unless setDeleteOnDismiss(false);
// keep it in a QPointer. One never shown belongs to its creator. The
// delegate is not owned and must outlive the alert or be cleared.

#include "platform/ui/View.h"

#include <QtCore/QStringList>

class AlertView;
class Button;
class Label;
class PopupWindow;
class TextField;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView& alert, int index) { Q_UNUSED(alert); Q_UNUSED(index); }
    virtual void willPresentAlertView(AlertView& alert) { Q_UNUSED(alert); }
    virtual void didPresentAlertView(AlertView& alert) { Q_UNUSED(alert); }
    virtual void willDismissWithButtonIndex(AlertView& alert, int index) { Q_UNUSED(alert); Q_UNUSED(index); }
    virtual void didDismissWithButtonIndex(AlertView& alert, int index) { Q_UNUSED(alert); Q_UNUSED(index); }
};

class AlertView : public View {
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
    [[nodiscard]] AlertViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(AlertViewDelegate* delegate) { m_delegate = delegate; }

    int addButtonWithTitle(const QString& title);
    [[nodiscard]] QString buttonTitleAtIndex(int index) const;
    [[nodiscard]] int numberOfButtons() const { return int(m_buttonTitles.size()); }
    // -1 when there is none.
    [[nodiscard]] int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index);
    [[nodiscard]] int firstOtherButtonIndex() const;
    // The button of an index while the alert is laid out (after show()).
    [[nodiscard]] Button* buttonAtIndex(int index) const;

    [[nodiscard]] Style alertViewStyle() const { return m_style; }
    void setAlertViewStyle(Style style);
    // 0: the login or only field, 1: the password field; nullptr otherwise.
    [[nodiscard]] TextField* textFieldAtIndex(int index) const;

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* messageLabel() const { return m_messageLabel; }

    void show();
    void dismissWithClickedButtonIndex(int index, bool animated);
    [[nodiscard]] bool isAlertVisible() const { return m_showing; }
    void setDeleteOnDismiss(bool deletes) { m_deleteOnDismiss = deletes; }

    // Alerts on screen now, oldest first.
    [[nodiscard]] static QList<AlertView*> visibleAlerts();

private:
    void build();
    void buttonTapped(int index);

    QString m_title;
    QString m_message;
    AlertViewDelegate* m_delegate;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    Style m_style = Style::Default;
    Label* m_titleLabel;
    Label* m_messageLabel;
    QList<TextField*> m_fields;
    QList<Button*> m_buttons;
    QList<View*> m_separators;
    QPointer<PopupWindow> m_window;
    bool m_showing = false;
    bool m_dismissing = false;
    bool m_deleteOnDismiss = true;
};
