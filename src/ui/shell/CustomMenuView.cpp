/*
 * Draws two grid menus whose buttons are made anew inside drawRect() from the titles, row count
 * and column count. The setters only store values, so a change shows at the next drawing. Each
 * button's tag is its item's index. In CustomMenuView a tap or a key choice goes through
 * reportSoon() to the queued reportItem() and on to the attached operation, while WTCustomMenuView
 * hands its operation the button directly. Showing and removing CustomMenuView also switches its
 * Escape watch and its hold on the key selection.
 */
#include "ui/shell/CustomMenuView.h"

#include "platform/RunLoop.h"
#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/Window.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/SubviewSlot.h"

#include <QtCore/QtMath>
#include <QtGui/QKeyEvent>

#include <algorithm>

namespace {

QColor gridColor()
{
    return palette::kMoreMenuGrid;
}

Button* makeItemButton(const QString& title, int tag, int fontsize, const RectF& frame, bool glows)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setBackgroundColor(clearColor());
    button->setShowsTouchWhenHighlighted(glows);
    button->setTitle(title);
    button->setTitleColor(palette::kCaptionText);
    button->setTitleColor(palette::kPressedText, Button::Highlighted);
    button->titleLabel()->setFont(Fonts::boldSystemFont(fontsize));
    button->setTag(tag);
    return button;
}

} // namespace

// ----- CustomMenuView

CustomMenuView::CustomMenuView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller),
      m_fillColor(palette::kMoreMenuFill),
      m_menuShowPos(frame.topLeft()),
      m_menuHiddenPos(frame.topLeft())
{
    // Both positions start at the frame's origin, so showing and hiding lead to the same place
    // until the owner sets them apart.
    setFontsize(15);
    setClearsContextBeforeDrawing(true);
    setBackgroundColor(clearColor());
    keynav::setRole(this, keynav::Role::Grid);
}

void CustomMenuView::moveTo(qreal y, bool animated)
{
    const RectF current = frame();
    const RectF target(current.x(), y, current.width(), current.height());
    slideView(this, target, animated ? 0.3 : 0);
}

void CustomMenuView::showMenuView(bool animated)
{
    moveTo(m_menuShowPos.y(), animated);
    watchEscape(true);
    // The shown menu takes the arrow keys.
    keynav::select(this, -1);
}

void CustomMenuView::removeMenuView(bool animated)
{
    // The watch ends before the slide starts, so another Escape during the slide is not taken by
    // this menu. The selection is cleared only if this menu holds it, which leaves another view's
    // selection alone.
    watchEscape(false);
    if (keynav::selectedView() == this)
        keynav::clearSelection();
    moveTo(m_menuHiddenPos.y(), animated);
}

void CustomMenuView::watchEscape(bool on)
{
    appevents::watch(this, m_watchingEscape, on);
}

void CustomMenuView::droppedDown(View* opener, int current, std::function<void()> close)
{
    m_dropDownOpen = true;
    // The inner max keeps the upper bound at 0 for an empty menu, since std::clamp needs low <=
    // high. With six items, 9 becomes 5 and -1 becomes 0.
    keynav::droppedDown(this, std::clamp(current, 0, std::max(0, int(m_menuItemsArray.size()) - 1)), opener,
                        std::move(close), [this](int index) { reportSoon(index); });
}

void CustomMenuView::droppedDownGone()
{
    // The flag lets a host call this on every way of closing: without an open drop-down, or a
    // second time, it does nothing.
    if (!m_dropDownOpen)
        return;
    m_dropDownOpen = false;
    keynav::dropDownGone(this);
}

bool CustomMenuView::eventFilter(QObject* watched, QEvent* event)
{
    // With an overlay up the key passes on untouched. Otherwise returning true consumes it, so one
    // press does not also act on the watched object.
    if (event->type() == QEvent::KeyPress && isVisible() && !overlays::up()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        removeMenuView(true);
        return true;
    }
    return ViewBase::eventFilter(watched, event);
}

void CustomMenuView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // The buttons and icons of the previous drawing go (not the keys' ring
    // around one of them); this one makes them again from the current arrays.
    for (View* child : subviews()) {
        // Every subview except the ring goes, so a view that an owner adds to the panel does not
        // survive a redraw.
        if (child != keynav::ring())
            child->discard();
    }
    drawFrame(context, rect);
    drawAxis(context, rect);
    drawContents(context, rect);
    // Comes last because the new buttons exist only after drawContents().
    keynav::itemsChanged(this);
}

void CustomMenuView::drawFrame(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    Q_UNUSED(rect);
    layer().setCornerRadius(10);
    layer().setMasksToBounds(true);
    // The flag decides only who picks the border's colour; the width of 2.5 is set either way.
    if (!m_isShowBorder)
        layer().setBorderColor(palette::kMoreMenuBorder);
    setBackgroundColor(m_fillColor);
    layer().setBorderWidth(2.5);
}

void CustomMenuView::drawAxis(GraphicsContext& context, const RectF& rect)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (m_rowNum > 1) {
        const qreal step = qFloor(h / m_rowNum);
        for (int k = 1; k < m_rowNum; ++k) {
            const PointF pts[2] = {PointF(x + 4, k * step), PointF(x + 4 + (w - 8), k * step)};
            Gdip::drawLine(&context, pts, 2, gridColor(), 1.1f);
        }
    }
    if (m_colNum > 1) {
        // The 8 is a margin of 4 on either side. A width of 320 with 4 columns gives floor(312 /
        // 4) = 78 and lines at x + 82, x + 160 and x + 238.
        const qreal step = qFloor((w - 8) / m_colNum);
        for (int k = 1; k < m_colNum; ++k) {
            const qreal lineX = x + 4 + k * step;
            const PointF pts[2] = {PointF(lineX, y + 4), PointF(lineX, y + 4 + (h - 8))};
            Gdip::drawLine(&context, pts, 2, gridColor(), 1.1f);
        }
    }
}

void CustomMenuView::drawContents(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    // Zero columns would make the row and column arithmetic below divide by zero.
    if (m_menuItemsArray.isEmpty() || m_rowNum < 1 || m_colNum < 1)
        return;
    // For 320 x 130 with 4 columns, 2 rows and 70 x 55 icons, cells are 79 x 64 and ix and iy are
    // both 4. Item 5 falls in column 1, row 1: its icon is at (83, 68) and its button at (79, 64),
    // 60 high, which lifts the bottom title 4 clear of the cell's edge. Titles must fit rows times
    // columns: a ninth would land in row 2, at y 128.
    const qreal cw = qFloor((rect.width() - 2) / m_colNum);
    const qreal ch = qFloor((rect.height() - 2) / m_rowNum);
    const qreal ix = qFloor((cw - m_btnSize.width()) * 0.5);
    const qreal iy = qFloor((ch - m_btnSize.height()) * 0.5);
    const bool withIcons = !m_menuItemsIcnArray.isEmpty();
    for (int i = 0; i < m_menuItemsArray.size(); ++i) {
        const int column = i % m_colNum;
        const int row = i / m_colNum;
        if (withIcons) {
            auto* icon = new ImageView(RectF(ix + column * cw, iy + row * ch, m_btnSize.width(),
                                             m_btnSize.height()));
            // The icon list may be shorter than the titles; items past its end keep an empty icon
            // place and the bottom title.
            if (i < m_menuItemsIcnArray.size())
                icon->setImage(Image::named(m_menuItemsIcnArray.at(i)));
            // The icons are smaller than their place: unstretched at its top,
            // they leave the bottom to the title.
            icon->setContentMode(ImageView::ContentMode::Top);
            addSubview(icon);
        }
        RectF frame(column * cw, row * ch, cw, ch);
        if (withIcons)
            frame.setHeight(ch - iy);
        Button* button = makeItemButton(m_menuItemsArray.at(i), i, fontsize(), frame, true);
        if (withIcons)
            button->setContentVerticalAlignment(Control::VerticalAlignment::Bottom);
        button->addTarget(Control::TouchUpInside,
                          [this](Control& sender) { menuAcction(static_cast<Button&>(sender)); });
        addSubview(button);
    }
}

void CustomMenuView::menuAcction(Button& button)
{
    // The tag is taken now: a redraw may replace the button.
    reportSoon(button.tag());
}

void CustomMenuView::reportSoon(int index)
{
    // The owner usually switches screens at once; let the highlight show
    // first.
    QPointer<CustomMenuView> self(this);
    // The menu may be destroyed before the queued call runs; the QPointer is then null and the
    // report is dropped.
    runOnMain([self, index] {
        if (self)
            self->reportItem(index);
    });
}

void CustomMenuView::menuItemAction(Button& button)
{
    reportItem(button.tag());
}

void CustomMenuView::reportItem(int index)
{
    // A plain pointer, neither owned nor cleared here: the operation must outlive the menu or be
    // detached with attach(nullptr), as a queued report may still arrive.
    if (m_operation)
        m_operation->menuItemClick(this, index);
}

// ----- WTCustomMenuView

WTCustomMenuView::WTCustomMenuView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(15);
    setBackgroundColor(palette::kMoreMenuBackground);
}

QList<Button*> WTCustomMenuView::btnItemArray() const
{
    return liveViews(m_btnItemArray);
}

void WTCustomMenuView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Only the buttons this view made are discarded, so other subviews stay across redraws.
    for (const QPointer<Button>& button : std::as_const(m_btnItemArray)) {
        if (button)
            button->discard();
    }
    drawAxis(context, rect);
    drawContents(context, rect);
}

void WTCustomMenuView::drawAxis(GraphicsContext& context, const RectF& rect)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    Gdip::drawRect2(&context, rect, gridColor(), 1);
    if (m_rowNum > 1) {
        const qreal step = qFloor(h / m_rowNum);
        for (int k = 1; k < m_rowNum; ++k) {
            const PointF pts[2] = {PointF(x, y + k * step), PointF(x + w, y + k * step)};
            Gdip::drawLine(&context, pts, 2, gridColor(), 1);
        }
    }
    if (m_colNum > 1) {
        // Same floor as the cell width in drawContents(), so with rect at the origin the lines
        // meet the button edges: 320 with 3 columns gives 106, lines at 106 and 212, and 2 points
        // left over at the right.
        const qreal step = qFloor(w / m_colNum);
        for (int k = 1; k < m_colNum; ++k) {
            const PointF pts[2] = {PointF(x + k * step, y), PointF(x + k * step, y + h)};
            Gdip::drawLine(&context, pts, 2, gridColor(), 1);
        }
    }
}

void WTCustomMenuView::drawContents(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    // Cleared ahead of the check, so a grid without rows or columns leaves an empty list, not the
    // discarded buttons.
    m_btnItemArray.clear();
    if (m_rowNum < 1 || m_colNum < 1)
        return;
    const qreal cw = qFloor(rect.width() / m_colNum);
    const qreal ch = qFloor(rect.height() / m_rowNum);
    for (int i = 0; i < m_menuItemsArray.size(); ++i) {
        const int column = i % m_colNum;
        const int row = i / m_colNum;
        Button* button = makeItemButton(m_menuItemsArray.at(i), i, fontsize(),
                                        RectF(column * cw, row * ch, cw, ch), false);
        button->addTarget(Control::TouchUpInside,
                          [this](Control& sender) { menuAcction(static_cast<Button&>(sender)); });
        addSubview(button);
        m_btnItemArray.append(button);
    }
}

void WTCustomMenuView::menuAcction(Button& button)
{
    // The owner runs inside the tap and should read the tag before causing a redraw, which
    // discards this button.
    if (m_operation)
        m_operation->WTmenuItemClick(&button);
}
