/*
 * Builds a dimming root view with one panel and stacks the title, the message and the action rows
 * in it, using a running y that ends as the panel's height. The layout runs when the view loads
 * and again from scratch when an action is added later. A button keeps only its row index and
 * comes back through triggerAction(), the same way in that callers use.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <QtCore/QtMath>

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : m_message(message), m_style(style)
{
    setTitle(title);
}

void AlertController::addAction(const QString& title, ActionStyle style, std::function<void()> handler)
{
    // Before the view is loaded there is no panel to lay out; loadView() then picks up the actions
    // stored so far.
    m_actions.append({title, style, std::move(handler)});
    if (isViewLoaded())
        layoutPanel();
}

QStringList AlertController::actionTitles() const
{
    QStringList titles;
    for (const Action& action : m_actions)
        titles.append(action.title);
    return titles;
}

void AlertController::triggerAction(int index)
{
    if (index < 0 || index >= m_actions.size())
        return;
    // The handler is copied out first, so that it can still run if dismissing destroys this
    // controller and its action list. No member is touched after the dismissal.
    const std::function<void()> handler = m_actions[index].handler;
    if (presentingViewController())
        dismissViewController(true);
    if (handler)
        handler();
}

AlertController::~AlertController()
{
    // Covers a controller that is destroyed without viewWillDisappear() having run.
    RisingPanel::fall(this);
}

void AlertController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Shown, the view fills the window from its top left: the panel's
    // frame is where it rises to.
    if (m_filled && m_panel && m_style == Style::ActionSheet)
        RisingPanel::rise(this, m_panel->frame(), {m_filled.data()});
}

void AlertController::viewWillDisappear(bool animated)
{
    RisingPanel::fall(this);
    ViewController::viewWillDisappear(animated);
}

void AlertController::loadView()
{
    auto* root = new View(Screen::main().bounds());
    root->setBackgroundColor(QColor(0, 0, 0, 100));
    m_panel = new View();
    m_panel->setBackgroundColor(QColor(247, 247, 247, 250));
    m_panel->layer().setCornerRadius(m_style == Style::Alert ? 7 : 4);
    m_panel->layer().setMasksToBounds(true);
    root->addSubview(m_panel);
    setView(root);
    // This comes last because the layout needs both m_panel and the bounds of the view set just
    // above.
    layoutPanel();
}

void AlertController::layoutPanel()
{
    m_panel->removeAllSubviews();
    const RectF bounds = view()->bounds();
    const qreal width = m_style == Style::Alert ? 270 : bounds.width() - 16;
    const qreal inner = width - 32;
    qreal y = 12;
    auto addLabel = [&](const QString& text, const QFont& font, const QColor& color) {
        if (text.isEmpty())
            return;
        auto* label = new Label();
        label->setFont(font);
        label->setTextColor(color);
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreakMode::WordWrap);
        label->setText(text);
        const SizeF size = TextDrawing::sizeOfText(text, font, SizeF(inner, 0), LineBreakMode::WordWrap);
        // The frame is rounded up to whole units so that the last line of text is not cut off.
        label->setFrame(RectF(16, y, inner, qCeil(size.height())));
        m_panel->addSubview(label);
        y += size.height() + 6;
    };
    addLabel(title(), Fonts::boldSystemFont(m_style == Style::Alert ? 17 : 13), QColor(60, 60, 60));
    addLabel(m_message, Fonts::systemFont(13), QColor(90, 90, 90));
    y += 6;
    for (int i = 0; i < m_actions.size(); ++i) {
        const Action& action = m_actions[i];
        auto* button = new Button(Button::Type::Custom, RectF(0, y, width, 44));
        button->setTitle(action.title);
        button->setTitleColor(action.style == ActionStyle::Destructive ? QColor(255, 59, 48) : QColor(0, 122, 255));
        button->titleLabel()->setFont(action.style == ActionStyle::Cancel ? Fonts::boldSystemFont(18)
                                                                          : Fonts::systemFont(18));
        auto* line = new View(RectF(0, y, width, 0.5));
        line->setBackgroundColor(QColor(0, 0, 0, 50));
        // The pointer turns null with the controller, so a tap that arrives after its end does
        // nothing.
        const QPointer<AlertController> self = this;
        button->addTarget(Control::TouchUpInside, [self, i](Control&) {
            if (self)
                self->triggerAction(i);
        });
        m_panel->addSubview(button);
        // Added after the button, the hairline is drawn over the button's top edge.
        m_panel->addSubview(line);
        y += 44;
    }
    // In bounds of 320 by 480 with y at 150, an alert's panel is 270 wide at (25, 165), and a
    // sheet's is 304 wide at (8, 322).
    if (m_style == Style::Alert)
        m_panel->setFrame(RectF(qRound((bounds.width() - width) / 2), qRound((bounds.height() - y) / 2), width, y));
    else
        m_panel->setFrame(RectF(8, bounds.height() - y - 8, width, y));
}
