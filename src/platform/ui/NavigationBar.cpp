#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiColor.h"

namespace {

constexpr qreal kBarEdgeMargin = 8;
constexpr qreal kBarItemGap = 6;
constexpr qreal kNavButtonHeight = 30;
const QString kShortBack = QStringLiteral("\u2039 返回");

// The back button's title: "‹ " and the back item's title, else the
// title of the screen below, else "返回".
QString backTitleOf(const NavigationItem& below)
{
    QString title = QStringLiteral("返回");
    if (BarButtonItem* back = below.backBarButtonItem(); back && !back->title().isEmpty())
        title = back->title();
    else if (!below.title().isEmpty())
        title = below.title();
    return QStringLiteral("\u2039 ") + title;
}

// Titles the back button and fits its width, which grows to three eighths
// of the bar at most (120 on a portrait phone, so that a wider bar shows a
// longer title whole); false when the title is wider than that (it is
// then cut).
bool titleBackButton(Button& button, const QString& title, qreal barWidth)
{
    button.setTitle(title);
    const qreal fit = button.sizeThatFits(SizeF()).width() + 12;
    const qreal cap = qMax<qreal>(120, barWidth * 3 / 8);
    const RectF f = button.frame();
    button.setFrame(RectF(f.x(), f.y(), qMin(cap, fit), f.height()));
    return fit <= cap;
}

} // namespace

NavigationBar::NavigationBar(const RectF& frame)
    : View(frame), m_barTint(colorWithRGBA(0.19, 0.19, 0.19)), m_titleLabel(new Label())
{
    m_titleLabel->setFont(Fonts::boldSystemFont(18));
    m_titleLabel->setTextColor(m_tint);
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    m_titleLabel->setMinimumFontSize(12);
    addSubview(m_titleLabel);
    setAutoresizingMask(FlexibleWidth);
}

NavigationBar::~NavigationBar()
{
    if (m_top)
        m_top->setChangeListener(nullptr);
    detachBorrowed();
}

void NavigationBar::showItems(NavigationItem* top, NavigationItem* back)
{
    if (m_top && m_top != top)
        m_top->setChangeListener(nullptr);
    if (m_back && m_back != back && m_back != top)
        m_back->setChangeListener(nullptr);
    m_top = top;
    m_back = back;
    if (top)
        top->setChangeListener([this] { rebuild(); });
    rebuild();
}

NavigationItem* NavigationBar::topItem() const
{
    return m_top.data();
}

NavigationItem* NavigationBar::backItem() const
{
    return m_back.data();
}

Button* NavigationBar::backButton() const
{
    return m_backButton.data();
}

void NavigationBar::setTintColor(const QColor& color)
{
    m_tint = color;
    rebuild();
}

void NavigationBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    setNeedsDisplay();
}

void NavigationBar::setTitleFont(const QFont& font)
{
    m_titleLabel->setFont(font);
    setNeedsLayout();
}

View* NavigationBar::viewForItem(const BarButtonItem* item) const
{
    for (const auto& list : {&m_leftViews, &m_rightViews}) {
        for (const auto& entry : *list) {
            if (entry.first == item)
                return entry.second.data();
        }
    }
    return nullptr;
}

void NavigationBar::detachBorrowed(const QSet<const View*>& staying)
{
    // Custom views and the title view belong to their items: hand them back.
    for (auto* list : {&m_leftViews, &m_rightViews}) {
        for (const auto& entry : *list) {
            View* view = entry.second.data();
            BarButtonItem* item = entry.first.data();
            if (item)
                item->removeChangeListener(this);
            if (!view)
                continue;
            if (item && item->customView() == view) {
                if (!staying.contains(view))
                    view->removeFromSuperview();
            } else {
                view->discard();
            }
        }
        list->clear();
    }
    if (m_titleView) {
        if (!staying.contains(m_titleView))
            m_titleView->removeFromSuperview();
        if (!m_titlePlaced.isEmpty())
            m_titleView->setFrame(RectF(m_titleView->frame().topLeft(), m_titleNatural));
        m_titleView = nullptr;
    }
    m_titlePlaced = SizeF();
    if (m_backButton) {
        m_backButton->discard();
        m_backButton = nullptr;
    }
}

View* NavigationBar::makeItemView(BarButtonItem* item)
{
    if (View* custom = item->customView())
        return custom;
    auto* button = new Button(Button::Type::Custom);
    if (!item->image().isNull())
        button->setImage(item->image());
    button->setTitle(item->title());
    button->setTitleColor(item->tintColor().isValid() ? item->tintColor() : m_tint);
    QColor pressed = item->tintColor().isValid() ? item->tintColor() : m_tint;
    pressed.setAlphaF(0.4);
    button->setTitleColor(pressed, Button::Highlighted);
    button->titleLabel()->setFont(item->style() == BarButtonItem::Style::Done ? Fonts::boldSystemFont(16)
                                                                                : Fonts::systemFont(16));
    button->setEnabled(item->isEnabled());
    button->setTag(item->tag());
    const QPointer<BarButtonItem> target = item;
    button->addTarget(Control::TouchUpInside, [target](Control&) {
        if (target)
            target->trigger();
    });
    const SizeF fit = button->sizeThatFits(SizeF());
    const qreal width = item->width() > 0 ? item->width() : qMax<qreal>(32, fit.width() + 12);
    button->setFrame(RectF(0, 0, width, kNavButtonHeight));
    return button;
}

void NavigationBar::rebuild()
{
    // The top item's own views come back at once: they stay (the search
    // field in the title goes on being edited after a push settles).
    QSet<const View*> staying;
    if (const NavigationItem* item = m_top.data()) {
        staying.insert(item->titleView());
        if (const BarButtonItem* left = item->leftBarButtonItem())
            staying.insert(left->customView());
        for (const BarButtonItem* right : item->rightBarButtonItems())
            staying.insert(right->customView());
    }
    staying.remove(nullptr);
    detachBorrowed(staying);
    NavigationItem* top = m_top.data();
    if (!top) {
        m_titleLabel->setText(QString());
        setNeedsLayout();
        return;
    }
    if (BarButtonItem* left = top->leftBarButtonItem()) {
        View* view = makeItemView(left);
        addSubview(view);
        m_leftViews.append({left, view});
        left->setChangeListener(this, [this] { rebuild(); });
    } else if (m_back && !top->hidesBackButton()) {
        auto* button = new Button(Button::Type::Custom);
        button->setTitle(backTitleOf(*m_back));
        button->setTitleColor(m_tint);
        QColor pressed = m_tint;
        pressed.setAlphaF(0.4);
        button->setTitleColor(pressed, Button::Highlighted);
        button->titleLabel()->setFont(Fonts::systemFont(16));
        button->setFrame(RectF(0, 0, 0, kNavButtonHeight));
        button->addTarget(Control::TouchUpInside, [this](Control&) {
            if (m_backAction)
                m_backAction();
        });
        addSubview(button);
        m_backButton = button;
    }
    for (BarButtonItem* right : top->rightBarButtonItems()) {
        View* view = makeItemView(right);
        addSubview(view);
        m_rightViews.append({right, view});
        right->setChangeListener(this, [this] { rebuild(); });
    }
    if (View* titleView = top->titleView()) {
        addSubview(titleView);
        m_titleView = titleView;
        m_titleLabel->setHidden(true);
    } else {
        m_titleLabel->setHidden(false);
        m_titleLabel->setText(top->title());
        m_titleLabel->setTextColor(m_tint);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews()
{
    const RectF b = bounds();
    // The back button reads the screen below's title whole, or "返回" where
    // that title is wider than the button may grow; each layout decides
    // afresh, so a bar that widens and narrows again looks as before.
    if (m_backButton && m_back && !titleBackButton(*m_backButton, backTitleOf(*m_back), b.width()))
        titleBackButton(*m_backButton, kShortBack, b.width());
    qreal left = kBarEdgeMargin;
    qreal right = b.width() - kBarEdgeMargin;
    const auto placeItems = [&] {
        left = kBarEdgeMargin;
        auto placeLeft = [&](View* view) {
            const RectF f = view->frame();
            view->setFrame(RectF(left, (b.height() - f.height()) / 2, f.width(), f.height()));
            left += f.width() + kBarItemGap;
        };
        if (m_backButton)
            placeLeft(m_backButton);
        for (const auto& entry : m_leftViews) {
            if (entry.second)
                placeLeft(entry.second);
        }
        right = b.width() - kBarEdgeMargin;
        for (const auto& entry : m_rightViews) {
            View* view = entry.second.data();
            if (!view)
                continue;
            const RectF f = view->frame();
            right -= f.width();
            view->setFrame(RectF(right, (b.height() - f.height()) / 2, f.width(), f.height()));
            right -= kBarItemGap;
        }
    };
    placeItems();
    // A title too long for the room beside the back button's title takes
    // that room: the button then reads "返回", as the phone's bar does.
    if (m_backButton && !m_titleView && m_backButton->currentTitle() != kShortBack) {
        const qreal half = qMin(b.width() / 2 - left, right - b.width() / 2);
        const QFont smallest = Fonts::boldSystemFont(qMax<qreal>(1, m_titleLabel->minimumFontSize()));
        if (TextDrawing::sizeOfLine(m_titleLabel->text(), smallest).width() > half * 2) {
            titleBackButton(*m_backButton, kShortBack, b.width());
            placeItems();
        }
    }
    // The title is centred on the bar when it fits between the items; a
    // wider one moves clear of them, and one wider than the room between
    // them takes that room.
    const qreal room = qMax<qreal>(0, right - left);
    const auto placedX = [&](qreal w) { return qMax(left, qMin(right - w, (b.width() - w) / 2)); };
    if (m_titleView) {
        // The size the view asks for, not the one an earlier, shorter bar
        // left it with: a view that only knows its frame asks for the size
        // we placed it at, and then keeps the size it came with.
        SizeF f = m_titleView->sizeThatFits(b.size());
        if (!m_titlePlaced.isEmpty() && f == m_titlePlaced)
            f = m_titleNatural;
        m_titleNatural = f;
        const qreal h = qMin(f.height(), b.height());
        const qreal w = qMin(f.width(), room);
        m_titleView->setFrame(RectF(placedX(w), (b.height() - h) / 2, w, h));
        m_titlePlaced = SizeF(w, h);
    } else {
        const qreal half = qMin(b.width() / 2 - left, right - b.width() / 2);
        qreal w = qMax<qreal>(0, half * 2);
        qreal x = (b.width() - w) / 2;
        const qreal natural = m_titleLabel->sizeThatFits(SizeF(b.width(), b.height())).width();
        if (natural > w && room > w) {
            w = qMin(natural, room);
            x = placedX(w);
        }
        m_titleLabel->setFrame(RectF(x, 0, w, b.height()));
    }
}

void NavigationBar::drawRect(GraphicsContext& context, const RectF& rect)
{
    context.setFillColor(m_barTint);
    context.fillRect(rect);
    context.setFillColor(QColor(0, 0, 0, 90));
    context.fillRect(RectF(rect.x(), rect.bottom() - 0.5, rect.width(), 0.5));
}
