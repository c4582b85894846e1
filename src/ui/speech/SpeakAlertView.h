#pragma once
// SpeakAlertView: the modal dialog of voice search. A window of alert level
// dims the screen and shows a panel with a title, under style 1 a content
// view below the title, and a row of buttons. The owner rebuilds it for each
// state: resetLayout(), title, style, content, buttons, then show().
//
// Keys: Escape presses the first button, Enter the last, when enabled.
// The dialog owns its content view and buttons; resetLayout() deletes them.
// Main thread only.

#include "platform/ui/Window.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <functional>

class Button;
class Label;

class SpeakAlertView : public Window {
public:
    static constexpr qreal kPanelWidth = 270;
    static constexpr qreal kMargin = 16;
    static constexpr qreal kTitleHeight = 24;
    static constexpr qreal kContentGap = 10;
    static constexpr qreal kButtonHeight = 44;
    static constexpr qreal kCornerRadius = 8;

    // Over the interface (the window of the view the dialog belongs to
    // covers it), in the orientation it has.
    SpeakAlertView();
    ~SpeakAlertView() override;

    // Removes the content view and the buttons.
    void resetLayout();
    [[nodiscard]] QString title() const;
    void setTitle(const QString& title);
    [[nodiscard]] int style() const { return m_style; }
    // 1: the content view stands below the title; otherwise it is not shown.
    void setStyle(int style);
    [[nodiscard]] View* contentView() const { return m_content; }
    void setContentView(View* view);
    // Appends a button; a disabled one shows dimmed and takes no touches.
    Button* addButton(const QString& title, std::function<void()> action, bool disabled);
    [[nodiscard]] QList<Button*> buttons() const;
    [[nodiscard]] Button* buttonWithTitle(const QString& title) const;

    // Shows the dialog, or lays it out again when it is up.
    void show(bool animated);
    void hide(bool animated);
    [[nodiscard]] bool isShowing() const { return !isHidden(); }

    [[nodiscard]] View* panel() const { return m_panel; }
    // The panel's transform. The interface is laid out afresh in each
    // orientation and the dialog's window takes its size, so the panel stays
    // upright, centred again whenever the window changes size.
    [[nodiscard]] QTransform dialogTransform() const;
    void setDialogTransform(const QTransform& transform);

    // A key pressed while the dialog is up; true when it pressed a button.
    bool handleKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void layoutSubviews() override;

private:
    void layoutPanel();
    void openKeyScope();

    View* m_panel = nullptr;
    Label* m_titleLabel = nullptr;
    View* m_buttonRow = nullptr;
    QPointer<View> m_content;
    QList<QPointer<Button>> m_buttons;
    QList<QPointer<View>> m_lines;  // the separators of the button row
    int m_style = 0;
};
