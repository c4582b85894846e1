/*
 * Builds and lays out one row of a table: labels, image, accessory, backgrounds and delete button,
 * and sorts the touches on it. Subviews are made when first needed, and setters mark the cell for
 * layout or repaint. layoutSubviews() then shares out the width from the edges inward, while
 * updateSelectionLook() turns the selected and highlighted flags into visible state. The cell
 * decides nothing about selection, deletion or moves: its touch handlers classify a touch when it
 * begins, keep that choice in flags until it ends, and hand the result to the table.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <cmath>

namespace {

// Used at both ends of the content, between image and text, and right of the accessory.
constexpr qreal kCellMargin = 15;
// Both the least leftward travel of a swipe and the limit on its vertical drift.
constexpr qreal kSwipeDistance = 30;
constexpr qreal kDeleteWidth = 70;

// The drawn accessories: a chevron or a check mark.
class AccessorySymbol : public View {
public:
    explicit AccessorySymbol(TableViewCell::AccessoryType type)
        : View(RectF(0, 0, type == TableViewCell::AccessoryType::Checkmark ? 14 : 8, 13)), m_type(type)
    {
        // The symbol is only a picture; the detail disclosure accessory is a Button instead,
        // because it has to react to taps.
        setUserInteractionEnabled(false);
    }
    // The end points are inset so that the 2 wide round-capped line is not cut off at the edges.
    // In a 14 by 13 rect the check mark runs (1, 6.5), (5, 11.5), (13, 1.5).
    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        QPainter& p = context.painter();
        QPen pen(m_type == TableViewCell::AccessoryType::Checkmark ? QColor(0, 122, 255) : QColor(199, 199, 204));
        pen.setWidthF(2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        if (m_type == TableViewCell::AccessoryType::Checkmark) {
            const QPointF points[3] = {{rect.left() + 1, rect.center().y()},
                                       {rect.left() + 5, rect.bottom() - 1.5},
                                       {rect.right() - 1, rect.top() + 1.5}};
            p.drawPolyline(points, 3);
        } else {
            const QPointF points[3] = {{rect.left() + 1.5, rect.top() + 1.5},
                                       {rect.right() - 1.5, rect.center().y()},
                                       {rect.left() + 1.5, rect.bottom() - 1.5}};
            p.drawPolyline(points, 3);
        }
    }
    TableViewCell::AccessoryType m_type;
};

} // namespace

// The 320 by 44 size only holds until the cell gets its real frame. Labels and image go into the
// content view; accessory, backgrounds and delete button are children of the cell itself, so
// narrowing the content view does not move them.
TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier)
    : View(RectF(0, 0, 320, 44)), m_style(style), m_reuseIdentifier(reuseIdentifier), m_contentView(new View(RectF(0, 0, 320, 44)))
{
    setBackgroundColor(Qt::white);
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(m_contentView);
}

TableViewCell::~TableViewCell() = default;

TableView* TableViewCell::tableView() const
{
    return m_table.data();
}

// Creates the label on the first call, so other methods must expect m_textLabel to be null. The
// new label has no useful frame until the layout requested here has run.
Label* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new Label();
        m_textLabel->setFont(m_style == Style::Subtitle ? Fonts::systemFont(17)
                             : m_style == Style::Value2  ? Fonts::boldSystemFont(12)
                                                         : Fonts::systemFont(17));
        if (m_style == Style::Value2) {
            m_textLabel->setTextColor(QColor(0, 122, 255));
            m_textLabel->setTextAlignment(TextAlignment::Right);
        }
        m_contentView->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

// Created on first use like the text label. In the Default style the label exists but
// layoutSubviews() gives it an empty frame, so its text takes no room.
Label* TableViewCell::detailTextLabel()
{
    if (!m_detailLabel) {
        m_detailLabel = new Label();
        switch (m_style) {
        case Style::Value1:
            m_detailLabel->setFont(Fonts::systemFont(17));
            m_detailLabel->setTextColor(QColor(142, 142, 147));
            m_detailLabel->setTextAlignment(TextAlignment::Right);
            break;
        case Style::Value2:
            m_detailLabel->setFont(Fonts::boldSystemFont(15));
            break;
        case Style::Subtitle:
            m_detailLabel->setFont(Fonts::systemFont(12));
            break;
        case Style::Default:
            m_detailLabel->setFont(Fonts::systemFont(14));
            break;
        }
        m_contentView->addSubview(m_detailLabel);
        setNeedsLayout();
    }
    return m_detailLabel;
}

// Asking for the view is enough to create it, but it takes room in the row only once it holds a
// non-null image.
ImageView* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView();
        m_contentView->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

// The type is remembered even while a custom accessory view hides its effect, and it shows again
// when that view is set to null.
void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    updateAccessory();
}

View* TableViewCell::accessoryView() const
{
    return m_accessoryView.data();
}

// The cell discards the view it replaces. The early return keeps a caller who passes the current
// view again from having that same view discarded.
void TableViewCell::setAccessoryView(View* view)
{
    if (m_accessoryView == view)
        return;
    if (m_accessoryView)
        m_accessoryView->discard();
    m_accessoryView = view;
    if (view)
        addSubview(view);
    updateAccessory();
}

// Rebuilds the standard accessory from scratch, and only when there is no custom view, so at most
// one of the two is in use.
void TableViewCell::updateAccessory()
{
    if (m_standardAccessory) {
        m_standardAccessory->discard();
        m_standardAccessory = nullptr;
    }
    if (!m_accessoryView) {
        switch (m_accessoryType) {
        case AccessoryType::None:
            break;
        case AccessoryType::DisclosureIndicator:
        case AccessoryType::Checkmark:
            m_standardAccessory = new AccessorySymbol(m_accessoryType);
            break;
        case AccessoryType::DetailDisclosureButton: {
            auto* button = new Button(Button::Type::DetailDisclosure);
            // The handler holds a guarded pointer, which turns null if the cell is destroyed, and
            // reads m_table at the time of the tap rather than when the button was made.
            const QPointer<TableViewCell> self = this;
            button->addTarget(Control::TouchUpInside, [self](Control&) {
                if (self && self->m_table)
                    self->m_table->accessoryTapped(self.data());
            });
            m_standardAccessory = button;
            break;
        }
        }
        if (m_standardAccessory)
            addSubview(m_standardAccessory);
    }
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    Q_UNUSED(animated);
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateSelectionLook();
}

// Kept apart from m_selected because updateSelectionLook() joins the two with "or": ending a press
// on a selected row leaves it looking selected.
void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    Q_UNUSED(animated);
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    updateSelectionLook();
}

// Goes in at index 0, beneath the selected background and the content. The look is updated last so
// that a view given to an already selected cell is hidden at once if a selected background stands
// in for it.
void TableViewCell::setBackgroundView(View* view)
{
    if (m_backgroundView == view)
        return;
    if (m_backgroundView)
        m_backgroundView->discard();
    m_backgroundView = view;
    if (view) {
        insertSubview(view, 0);
        view->setFrame(bounds());
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    }
    updateSelectionLook();
}

View* TableViewCell::backgroundView() const
{
    return m_backgroundView.data();
}

void TableViewCell::setSelectedBackgroundView(View* view)
{
    if (m_selectedBackgroundView == view)
        return;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->discard();
    m_selectedBackgroundView = view;
    if (view) {
        // Index 1 puts it just above the plain background. If the plain one is set later, its
        // insertion at 0 pushes this one up, so both orders of calls end in the same stacking.
        insertSubview(view, m_backgroundView ? 1 : 0);
        view->setFrame(bounds());
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    }
    updateSelectionLook();
}

View* TableViewCell::selectedBackgroundView() const
{
    return m_selectedBackgroundView.data();
}

// Brings subviews and fill in line with the two flags; whatever changes a flag or the selection
// style must call it. drawRect() repeats the same condition for the fill, so the two have to be
// changed together.
void TableViewCell::updateSelectionLook()
{
    const bool on = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!on);
    // The plain background gives way only when a selected one is there to replace it.
    if (m_backgroundView)
        m_backgroundView->setHidden(on && m_selectedBackgroundView);
    // White text is meant for the blue fill the cell draws itself; over a custom selected
    // background the labels keep their own colours.
    const bool blue = on && m_selectionStyle == SelectionStyle::Blue && !m_selectedBackgroundView;
    if (m_textLabel) {
        m_textLabel->setHighlightedTextColor(Qt::white);
        m_textLabel->setHighlighted(blue);
    }
    if (m_detailLabel) {
        m_detailLabel->setHighlightedTextColor(Qt::white);
        m_detailLabel->setHighlighted(blue);
    }
    // Only the fill drawn for a selection depends on this state.
    const int look = on && !m_selectedBackgroundView ? int(m_selectionStyle) + 1 : 0;
    // A repaint is asked for only when the fill changes: pressing an already selected row leaves
    // the look the same. The one added to the style keeps a style numbered 0 apart from "no fill".
    if (look != m_drawnLook) {
        m_drawnLook = look;
        setNeedsDisplay();
    }
}

// Sets the flags directly so the look is worked out once. Text, image, accessory and backgrounds
// stay as they were, so whoever fills a reused cell must set or clear each of them.
void TableViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
    hideDeleteButton();
    updateSelectionLook();
}

// Order matters here: grip and delete mark claim the ends, the accessory sits inside them, the
// content view gets what is left, and the labels divide the content view. A 320 wide cell with the
// 8 wide chevron puts it at x 297 and leaves the content 287.
void TableViewCell::layoutSubviews()
{
    const RectF b = bounds();
    // A row that can be moved keeps its right end for the reorder grip.
    qreal right = b.width();
    // The cell holds no pointer to the grip or the mark but finds them by object name among its
    // direct children, so these names must match those given where the views are made.
    const auto* grip = findChild<View*>(QStringLiteral("qnv-reorder-grip"), Qt::FindDirectChildrenOnly);
    if (grip && !grip->isHidden())
        right -= grip->frame().width();
    // A row's delete mark in editing mode keeps its left end.
    qreal left = 0;
    const auto* mark = findChild<View*>(QStringLiteral("qnv-delete-mark"), Qt::FindDirectChildrenOnly);
    if (mark && !mark->isHidden())
        left = mark->frame().width();
    qreal contentWidth = right;
    // In editing mode the row's own mark takes the place of its standard
    // accessory (a disclosure arrow leads nowhere while rows are edited),
    // so the content, pushed right by the delete mark, keeps its room.
    const bool editing = left > 0 || right < b.width();
    // Editing is inferred from the room taken, so a row with neither grip nor mark keeps its
    // standard accessory. A custom accessory view is never hidden here; it moves left of the grip.
    if (m_standardAccessory)
        m_standardAccessory->setHidden(editing);
    View* accessory = m_accessoryView ? m_accessoryView.data() : (editing ? nullptr : m_standardAccessory.data());
    if (accessory) {
        const SizeF size = accessory->frame().size();
        accessory->setFrame(RectF(right - kCellMargin - size.width(), (b.height() - size.height()) / 2,
                                  size.width(), size.height()));
        contentWidth = right - size.width() - kCellMargin - 10;
    }
    m_contentView->setFrame(RectF(left, 0, qMax<qreal>(0, contentWidth - left), b.height()));
    // The button lies over the row's right end, covering accessory and grip, without narrowing the
    // content. It is raised on each layout so that views added later do not cover it.
    if (m_deleteButton) {
        m_deleteButton->setFrame(RectF(b.width() - kDeleteWidth, 0, kDeleteWidth, b.height()));
        bringSubviewToFront(m_deleteButton);
    }

    const RectF c = m_contentView->bounds();
    qreal x = kCellMargin;
    // The image keeps its own size and is centred vertically. One 30 wide moves the text start
    // from 15 to 60.
    if (m_imageView && !m_imageView->image().isNull()) {
        const SizeF size = m_imageView->image().size();
        m_imageView->setFrame(RectF(kCellMargin, (c.height() - size.height()) / 2, size.width(), size.height()));
        x += size.width() + kCellMargin;
    } else if (m_imageView) {
        m_imageView->setFrame(RectF());
    }
    const qreal width = qMax<qreal>(0, c.width() - x - kCellMargin);
    const bool hasDetail = m_detailLabel && !m_detailLabel->text().isEmpty();
    switch (m_style) {
    case Style::Default:
        if (m_textLabel)
            m_textLabel->setFrame(RectF(x, 0, width, c.height()));
        if (m_detailLabel)
            m_detailLabel->setFrame(RectF());
        break;
    case Style::Value1: {
        // The detail gets the width it asks for, up to 60 percent. With 290 to share, a detail
        // wanting 200 gets 174 and the text 110 after a gap of 6.
        const qreal detailWidth = hasDetail ? qMin(width * 0.6, m_detailLabel->sizeThatFits(SizeF()).width()) : 0;
        if (m_textLabel)
            m_textLabel->setFrame(RectF(x, 0, qMax<qreal>(0, width - detailWidth - 6), c.height()));
        if (m_detailLabel)
            m_detailLabel->setFrame(RectF(x + width - detailWidth, 0, detailWidth, c.height()));
        break;
    }
    // A fixed 67 wide title column, a gap of 6, then the detail in the rest.
    case Style::Value2:
        if (m_textLabel)
            m_textLabel->setFrame(RectF(x, 0, 67, c.height()));
        if (m_detailLabel)
            m_detailLabel->setFrame(RectF(x + 73, 0, qMax<qreal>(0, width - 73), c.height()));
        break;
    case Style::Subtitle:
        // In a 44 high row the title spans 1 to 22 and the detail 22 to 38. Without detail text
        // the title takes the full height. hasDetail already implies that the detail label exists.
        if (hasDetail) {
            if (m_textLabel)
                m_textLabel->setFrame(RectF(x, c.height() / 2 - 21, width, 21));
            m_detailLabel->setFrame(RectF(x, c.height() / 2, width, 16));
        } else {
            if (m_textLabel)
                m_textLabel->setFrame(RectF(x, 0, width, c.height()));
            if (m_detailLabel)
                m_detailLabel->setFrame(RectF());
        }
        break;
    }
}

void TableViewCell::drawRect(GraphicsContext& context, const RectF& rect)
{
    const bool on = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    if (on && !m_selectedBackgroundView) {
        context.setFillColor(m_selectionStyle == SelectionStyle::Blue ? QColor(0, 122, 255) : QColor(217, 217, 217));
        context.fillRect(rect);
    }
    if (m_showsSeparator && m_separatorColor.isValid() && m_separatorColor.alpha() > 0) {
        context.setFillColor(m_separatorColor);
        context.fillRect(RectF(m_separatorInset, rect.bottom() - 0.5, rect.width() - m_separatorInset, 0.5));
    }
}

// Does nothing if a button is already up, so a new title takes effect only after
// hideDeleteButton().
void TableViewCell::showDeleteButton(const QString& title)
{
    if (m_deleteButton)
        return;
    auto* button = new Button(Button::Type::Custom);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(QColor(255, 59, 48));
    const QPointer<TableViewCell> self = this;
    button->addTarget(Control::TouchUpInside, [self](Control&) {
        if (self && self->m_table)
            self->m_table->deleteTapped(self.data());
    });
    addSubview(button);
    // Must be set before the layout below, which positions the button through this member; the
    // immediate layout gives it its frame before the method returns.
    m_deleteButton = button;
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::hideDeleteButton()
{
    // Clearing the pointer lets a later showDeleteButton() build a fresh button; without a button
    // the call has no effect.
    if (m_deleteButton) {
        m_deleteButton->discard();
        m_deleteButton = nullptr;
    }
}

// Sorts the touch into one of three kinds, tested in order: delete mark, reorder grip, ordinary
// press. Only the last is reported to the table now, so touching the mark or the grip does not
// start a press on the row.
void TableViewCell::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty())
        return;
    m_touchStart = touches.first().locationInView(this);
    m_swiped = false;
    m_markTouch = m_table && m_table->isDeleteMarkPoint(this, m_touchStart);
    if (m_markTouch)
        return;
    m_reordering = m_table && m_table->isGripPoint(this, m_touchStart);
    if (m_reordering) {
        // The frame is saved for following the finger and for a cancelled drag; raising the cell
        // lets it pass above its neighbours.
        m_reorderStartFrame = frame();
        if (View* parent = superview())
            parent->bringSubviewToFront(this);
        return;
    }
    if (m_table)
        m_table->cellTouchBegan(this, touches.first().locationInView(m_table));
}

void TableViewCell::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty() || m_swiped || m_markTouch)
        return;
    if (m_reordering) {
        // The row follows the finger up and down.
        const PointF inParent = touches.first().locationInView(superview());
        RectF lifted = m_reorderStartFrame;
        // Measured in the parent because the cell's own coordinates move along with it. Held 10
        // below its top, a row whose finger is at 150 gets its top at 140; x and size stay as
        // saved.
        lifted.moveTop(inParent.y() - m_touchStart.y());
        setFrame(lifted);
        return;
    }
    const PointF now = touches.first().locationInView(this);
    const qreal dx = now.x() - m_touchStart.x();
    const qreal dy = now.y() - m_touchStart.y();
    // A move of -31 across and 10 down counts as a swipe; -30 across does not yet, nor does a
    // drift of 30. The flag then stops further reports and keeps the release from counting as a
    // tap.
    if (dx < -kSwipeDistance && std::abs(dy) < kSwipeDistance) {
        m_swiped = true;
        if (m_table)
            m_table->cellSwiped(this);
    }
}

void TableViewCell::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (m_markTouch) {
        m_markTouch = false;
        // The touch must also end on the mark; sliding off it before letting go does nothing.
        if (m_table && !touches.isEmpty() && m_table->isDeleteMarkPoint(this, touches.first().locationInView(this)))
            m_table->deleteMarkTapped(this);
        return;
    }
    if (m_reordering) {
        // Cleared before the table is called, since a completed move reloads the table; nothing in
        // the cell is used after that call.
        m_reordering = false;
        if (m_table && !touches.isEmpty())
            m_table->gripReleased(this, touches.first().locationInView(m_table));
        return;
    }
    // A swiped or empty touch is reported as cancelled instead, so the table can end the press
    // begun in touchesBegan().
    if (m_table && !m_swiped && !touches.isEmpty())
        m_table->cellTapped(this, touches.first().locationInView(m_table));
    else if (m_table)
        m_table->cellTouchCancelled(this);
}

void TableViewCell::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    m_markTouch = false;
    if (m_reordering) {
        m_reordering = false;
        // An interrupted drag puts the row back where it was lifted, and the table is not asked to
        // move anything.
        setFrame(m_reorderStartFrame);
        return;
    }
    if (m_table)
        m_table->cellTouchCancelled(this);
}
