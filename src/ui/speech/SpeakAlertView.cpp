/*
 * Runs a modal dialog whose content and buttons are replaced for each state while the window stays
 * the same. The setters and addButton() collect the parts; show() then has layoutPanel() place
 * them, opens the overlay if it is not up yet, and starts a key scope for the current buttons.
 * Keys reach the buttons through that scope or through handleKey(), and both send the same event
 * as a tap, so an action is written once. Parts changed after show() are not laid out until show()
 * is called again.
 */
#include "ui/speech/SpeakAlertView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/shell/SubviewSlot.h"

#include <QtGui/QKeyEvent>

SpeakAlertView::SpeakAlertView() : Window(Screen::main().interfaceBounds())
{
    setBackgroundColor(palette::kSpeechDim);
    setWindowLevel(kLevelAlert);
    // The height of 200 is provisional: layoutPanel() sets the real one before the dialog is
    // shown.
    m_panel = new View(RectF(0, 0, kPanelWidth, 200));
    m_panel->setBackgroundColor(palette::kSpeechPanel);
    m_panel->layer().setCornerRadius(kCornerRadius);
    m_panel->setClipsToBounds(true);
    m_titleLabel = new Label(RectF(kMargin, kMargin, kPanelWidth - 2 * kMargin, kTitleHeight));
    m_titleLabel->setFont(Fonts::boldSystemFont(17));
    m_titleLabel->setTextColor(palette::kPageText);
    m_titleLabel->setBackgroundColor(clearColor());
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_panel->addSubview(m_titleLabel);
    m_buttonRow = new View(RectF(0, 0, kPanelWidth, kButtonHeight));
    m_buttonRow->setBackgroundColor(clearColor());
    m_panel->addSubview(m_buttonRow);
    addSubview(m_panel);
    setHidden(true);
}

// The scope's callbacks capture this dialog, so the scope must be closed before the object is
// gone.
SpeakAlertView::~SpeakAlertView()
{
    keynav::closeScope(this);
}

// Title, style and the panel's transform stay as they were, so the owner must set the first two
// again if the new state differs. Emptying the button row takes the separators along with the
// buttons, which is why m_lines is cleared without discarding them one by one.
void SpeakAlertView::resetLayout()
{
    if (m_content)
        m_content->discard();
    m_content.clear();
    m_buttonRow->removeAllSubviews();
    m_buttons.clear();
    m_lines.clear();
}

QString SpeakAlertView::title() const
{
    return m_titleLabel->text();
}

void SpeakAlertView::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

void SpeakAlertView::setStyle(int style)
{
    m_style = style;
}

// Puts the view into the panel; its position and whether it is visible are settled in
// layoutPanel(). Its size must be set by the caller, as the layout keeps it.
void SpeakAlertView::setContentView(View* view)
{
    replaceSubview(*m_panel, m_content, view);
}

// The order of the calls matters: buttons stand from left to right as added, and the keys use the
// first and the last. An empty action is allowed and makes the button do nothing. The button has
// no frame until layoutPanel() gives it one.
Button* SpeakAlertView::addButton(const QString& title, std::function<void()> action, bool disabled)
{
    auto* button = new Button(Button::Type::Custom);
    button->setTitle(title);
    button->titleLabel()->setFont(Fonts::systemFont(17));
    button->setTitleColor(palette::kSpeechButtonText, Button::Normal);
    button->setTitleColor(palette::kDisabledText, Button::Disabled);
    button->setBackgroundColor(clearColor());
    button->setEnabled(!disabled);
    button->addTarget(Control::TouchUpInside, [action = std::move(action)](Control&) {
        if (action)
            action();
    });
    m_buttonRow->addSubview(button);
    m_buttons.append(button);
    return button;
}

QList<Button*> SpeakAlertView::buttons() const
{
    return liveViews(m_buttons);
}

// Needs the exact title; with duplicates the one added first wins, and null means that none
// matches.
Button* SpeakAlertView::buttonWithTitle(const QString& title) const
{
    for (Button* b : buttons()) {
        if (b->title() == title)
            return b;
    }
    return nullptr;
}

// Stacks title, content and button row from the top, then sizes the panel to fit. Without content
// the row starts at 16 + 24 + 10 = 50 and the panel is 94 high; content 100 high moves the row to
// 160 and makes the panel 204.
void SpeakAlertView::layoutPanel()
{
    qreal y = kMargin + kTitleHeight + kContentGap;
    if (m_content) {
        m_content->setHidden(m_style != 1);
        if (m_style == 1) {
            const SizeF size = m_content->frame().size();
            m_content->setFrame(RectF((kPanelWidth - size.width()) / 2, y, size.width(), size.height()));
            y += size.height() + kContentGap;
        }
    }
    // The layout runs again on each show(), so the separators of the previous run must go first or
    // they would pile up.
    for (const QPointer<View>& line : m_lines) {
        if (line)
            line->discard();
    }
    m_lines.clear();
    const QList<Button*> list = buttons();
    m_buttonRow->setFrame(RectF(0, y, kPanelWidth, kButtonHeight));
    if (!list.isEmpty()) {
        auto* line = new View(RectF(0, 0, kPanelWidth, 0.5));
        line->setBackgroundColor(palette::kAlertSeparator);
        m_buttonRow->addSubview(line);
        m_lines.append(line);
        // The buttons share the width equally: two get 135 each, with a separator at x = 135. They
        // start 0.5 down to leave room for the line above them.
        const qreal width = kPanelWidth / qreal(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            list[i]->setFrame(RectF(width * qreal(i), 0.5, width, kButtonHeight - 0.5));
            if (i > 0) {
                auto* separator = new View(RectF(width * qreal(i), 0, 0.5, kButtonHeight));
                separator->setBackgroundColor(palette::kAlertSeparator);
                m_buttonRow->addSubview(separator);
                m_lines.append(separator);
            }
        }
    }
    const qreal height = y + kButtonHeight;
    // Frame and centre are set with the transform taken off, so that they describe the upright
    // panel; the transform then goes back on.
    const QTransform turned = m_panel->transform();
    m_panel->setTransform(QTransform());
    m_panel->setFrame(RectF(0, 0, kPanelWidth, height));
    m_panel->setCenter(rectCenter(bounds()));
    m_panel->setTransform(turned);
}

void SpeakAlertView::show(bool animated)
{
    layoutPanel();
    // A dialog that is already up changes in place, with no second overlay and no fade.
    if (overlays::isOpen(this)) {
        // A new state of the dialog, with buttons of its own.
        openKeyScope();
        return;
    }
    // Up over everything, it keeps every key: the search field edited under
    // it keeps the desktop's focus, and its keypad would type into it.
    overlays::open(this);
    setFocus(Qt::OtherFocusReason);
    openKeyScope();
    if (animated && View::areAnimationsEnabled()) {
        m_panel->setAlpha(0);
        View::animate(0.2, [this] { m_panel->setAlpha(1); });
    } else {
        // Set outright so that the panel is opaque without the fade, whatever alpha it had before.
        m_panel->setAlpha(1);
    }
}

// Does nothing when the dialog is not open, so it can be called twice. Key handling is told last,
// after the overlay is closed. Content and buttons are kept; they go with resetLayout().
void SpeakAlertView::hide(bool animated)
{
    Q_UNUSED(animated);  // the dialog only ever leaves at once
    if (!overlays::isOpen(this))
        return;
    keynav::closeScope(this);
    setHidden(true);
    overlays::close(this);
    keynav::overlayGone(this);
}

// Tab and the arrows walk the buttons with the ring, from the one Enter
// presses (the last: 说完了, 请再说一遍), ringed as each state shows; Enter
// or Space presses the one ringed, Escape the first (取消).
void SpeakAlertView::openKeyScope()
{
    // A selection left inside the dialog belongs to the state before; clearing it lets the ring
    // start from the button that .first returns.
    if (View* chosen = keynav::selectedView(); chosen && chosen->isDescendantOfView(this))
        keynav::clearSelection();
    // Both callbacks ask for the buttons when they run, not now, so they don't hold on to buttons
    // that resetLayout() has deleted. A disabled first button makes Escape do nothing, and a
    // disabled last one leaves the ring without a start.
    keynav::openScope(this, {.close =
                                 [this] {
                                     const QList<Button*> list = buttons();
                                     if (!list.isEmpty() && list.first()->isEnabled())
                                         list.first()->sendActionsForControlEvents(Control::TouchUpInside);
                                 },
                             .first = [this]() -> View* {
                                 const QList<Button*> list = buttons();
                                 return !list.isEmpty() && list.last()->isEnabled() ? list.last() : nullptr;
                             }});
}

// With a single button, Escape and Enter both press it. A hidden dialog, an empty row, another key
// or a disabled button gives false, and the caller may pass the key on.
bool SpeakAlertView::handleKey(int key)
{
    const QList<Button*> list = buttons();
    if (isHidden() || list.isEmpty())
        return false;
    Button* button = nullptr;
    if (key == Qt::Key_Escape)
        button = list.first();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        button = list.last();
    if (!button || !button->isEnabled())
        return false;
    // The action may rebuild the dialog and delete this button, so it must not be used after this
    // call.
    button->sendActionsForControlEvents(Control::TouchUpInside);
    return true;
}

void SpeakAlertView::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event->key()))
        event->accept();
    else
        Window::keyPressEvent(event);
}

// Centres the panel again in the new bounds without changing its size, which does not depend on
// the window.
void SpeakAlertView::layoutSubviews()
{
    // The interface turned: the window has its new size.
    const QTransform turned = m_panel->transform();
    m_panel->setTransform(QTransform());
    m_panel->setCenter(rectCenter(bounds()));
    m_panel->setTransform(turned);
}

QTransform SpeakAlertView::dialogTransform() const
{
    return m_panel->transform();
}

// The transform lasts: both layout methods take it off for their work and restore it.
void SpeakAlertView::setDialogTransform(const QTransform& transform)
{
    m_panel->setTransform(transform);
}
