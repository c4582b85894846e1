/*
 * Draws a row of equal segments and turns a touch on one of them into a selection. The titles,
 * enabled flags and labels are parallel lists with one entry per segment, so inserting or removing
 * changes the first two together and then rebuilds the labels. A touch passes from
 * beginTracking(), which marks the pressed segment, to endTracking() or cancelTracking(), which
 * clears the mark. The selected and pressed indices drive both the title colours in
 * restyleLabels() and the fills in drawRect(), so a change to either index needs a restyle and a
 * redraw.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/ColorContrast.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

// An empty frame keeps its top left corner and gets 60 points per segment by 29, so three items
// give 180 x 29. With no items it is still one segment wide.
SegmentedControl::SegmentedControl(const QStringList& items, const RectF& frame)
    : Control(frame.isEmpty() ? RectF(frame.topLeft(), SizeF(qMax<qsizetype>(1, items.size()) * 60, 29)) : frame),
      m_titles(items), m_font(Fonts::systemFont(13))
{
    m_enabled = QList<bool>(items.size(), true);
    rebuildLabels();
}

// Replaces every label, so a pointer obtained earlier from labelForSegment() no longer belongs to
// a segment, and styling a caller put on the old labels is lost.
void SegmentedControl::rebuildLabels()
{
    for (Label* label : m_labels)
        label->discard();
    m_labels.clear();
    for (const QString& title : m_titles) {
        auto* label = new Label();
        label->setText(title);
        label->setTextAlignment(TextAlignment::Center);
        addSubview(label);
        m_labels.append(label);
    }
    restyleLabels();
    setNeedsLayout();
    setNeedsDisplay();
}

// Sets the font and colour of all labels from the control's state, overwriting what a caller set
// on them. Grey for a disabled segment or control wins over the selected colour.
void SegmentedControl::restyleLabels()
{
    for (int i = 0; i < m_labels.size(); ++i) {
        const bool on = i == m_selected || i == m_pressed;
        m_labels[i]->setFont(m_font);
        QColor color = on ? selectedTitleColor() : m_tint;
        if (!m_enabled.value(i, true) || !isEnabled())
            color = QColor(180, 180, 180);
        m_labels[i]->setTextColor(color);
    }
}


QColor SegmentedControl::selectedTitleColor() const
{
    // The default tint has a lightness of about 0.5 and takes white; only a tint of 0.9 or more
    // goes on to the search below.
    if (m_tint.lightnessF() < 0.9)
        return Qt::white;
    // The colour behind the control, when it reads on the light fill;
    // else black.
    for (const View* view = superview(); view; view = view->superview()) {
        // The nearest ancestor with a mostly opaque background decides, and the walk ends there
        // even when its colour reads too poorly and black is used.
        const QColor behind = view->backgroundColor();
        if (behind.isValid() && behind.alphaF() > 0.5)
            return contrastRatio(behind, m_tint) >= 3 ? behind : QColor(Qt::black);
    }
    return Qt::black;
}

// The selected title's colour can depend on the ancestors' backgrounds, which are out of reach
// while the control has no superview.
void SegmentedControl::didMoveToSuperview()
{
    restyleLabels();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index outside the segments clears the selection.
    m_selected = index >= 0 && index < m_titles.size() ? index : kNoSegment;
    restyleLabels();
    setNeedsDisplay();
}

void SegmentedControl::setTitle(const QString& title, int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    m_labels[index]->setText(title);
}

void SegmentedControl::insertSegment(const QString& title, int index)
{
    // An index past the end appends and a negative one inserts at the front.
    index = qBound(0, index, int(m_titles.size()));
    m_titles.insert(index, title);
    m_enabled.insert(index, true);
    // Keeps the same segment selected after the shift: with 1 selected, inserting at 1 makes it 2.
    // kNoSegment is -1, below any clamped index, so it stays.
    if (m_selected >= index)
        ++m_selected;
    rebuildLabels();
}

void SegmentedControl::removeSegment(int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles.removeAt(index);
    m_enabled.removeAt(index);
    // Removing the selected segment leaves none selected. Removing an earlier one moves the index
    // down, so 3 becomes 2.
    if (m_selected == index)
        m_selected = kNoSegment;
    else if (m_selected > index)
        --m_selected;
    rebuildLabels();
}

void SegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_enabled.clear();
    m_selected = kNoSegment;
    rebuildLabels();
}

void SegmentedControl::setEnabledForSegment(bool enabled, int index)
{
    if (index < 0 || index >= m_enabled.size())
        return;
    m_enabled[index] = enabled;
    restyleLabels();
}

bool SegmentedControl::isEnabledForSegment(int index) const
{
    // An index out of range counts as disabled here.
    return m_enabled.value(index, false);
}

void SegmentedControl::setTintColor(const QColor& color)
{
    m_tint = color;
    restyleLabels();
    setNeedsDisplay();
}

void SegmentedControl::setTitleFont(const QFont& font)
{
    m_font = font;
    restyleLabels();
}

int SegmentedControl::segmentAt(const PointF& point) const
{
    const int n = int(m_titles.size());
    if (n == 0 || !bounds().contains(point))
        return kNoSegment;
    // At 180 points and three segments, x = 130 gives 130 / 60, segment 1 + 1 = 2. A point exactly
    // on the right edge would give 3, which the bound brings back to 2.
    return qBound(0, int((point.x() - bounds().x()) / (bounds().width() / n)), n - 1);
}

void SegmentedControl::layoutSubviews()
{
    const int n = int(m_labels.size());
    if (n == 0)
        return;
    // Each label stays 2 points clear of its segment's sides: with 60 point segments the second
    // starts at 62 and is 56 wide.
    const qreal w = bounds().width() / n;
    for (int i = 0; i < n; ++i)
        m_labels[i]->setFrame(RectF(i * w + 2, 0, w - 4, bounds().height()));
}

void SegmentedControl::drawRect(GraphicsContext& context, const RectF& rect)
{
    const int n = int(m_titles.size());
    QPainter& p = context.painter();
    // The half point inset centres the 1 point pen inside the edge, so the outline is not cut off
    // by the bounds.
    const RectF outline = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (n > 0) {
        const qreal w = rect.width() / n;
        for (int i = 0; i < n; ++i) {
            if (i != m_selected && i != m_pressed)
                continue;
            QColor fill = m_tint;
            // A pressed segment that is not yet selected shows the tint at half strength.
            if (i == m_pressed && i != m_selected)
                fill.setAlphaF(0.5);
            // The clip keeps the fill of an end segment inside the rounded corners; restoring
            // drops it before the outline is drawn.
            p.save();
            QPainterPath clip;
            clip.addRoundedRect(outline, 4, 4);
            p.setClipPath(clip);
            p.fillRect(RectF(rect.x() + i * w, rect.y(), w, rect.height()), fill);
            p.restore();
        }
    }
    p.setPen(QPen(m_tint, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outline, 4, 4);
    if (n > 1) {
        const qreal w = rect.width() / n;
        for (int i = 1; i < n; ++i)
            p.drawLine(PointF(rect.x() + i * w, rect.top()), PointF(rect.x() + i * w, rect.bottom()));
    }
}

bool SegmentedControl::beginTracking(const Touch& touch)
{
    const int segment = segmentAt(touch.locationInView(this));
    // Refusing here leaves m_pressed unset, so a disabled segment never lights up.
    if (segment == kNoSegment || !m_enabled.value(segment, true))
        return false;
    m_pressed = segment;
    restyleLabels();
    setNeedsDisplay();
    return true;
}

void SegmentedControl::endTracking(const Touch& touch)
{
    const int segment = segmentAt(touch.locationInView(this));
    // The pressed index is copied and cleared first, so the restyling below no longer counts the
    // segment as pressed.
    const int pressed = m_pressed;
    m_pressed = kNoSegment;
    // The touch must end on the segment it began on; sliding to another one selects nothing.
    if (segment == pressed && segment != kNoSegment && !isRepeatedTap(touch)) {
        // Compared before m_selected is overwritten. Touching the segment already selected sends
        // no event, unless the control is momentary.
        const bool changed = m_momentary || segment != m_selected;
        if (!m_momentary)
            m_selected = segment;
        else
            m_selected = kNoSegment;
        restyleLabels();
        setNeedsDisplay();
        if (changed) {
            if (m_momentary)
                m_selected = segment;  // readable in the action, then cleared
            // Sent after the state is updated, so the action reads the new index from
            // selectedSegmentIndex().
            sendActionsForControlEvents(ValueChanged);
            if (m_momentary)
                m_selected = kNoSegment;
        }
        return;
    }
    restyleLabels();
    setNeedsDisplay();
}

void SegmentedControl::cancelTracking()
{
    m_pressed = kNoSegment;
    restyleLabels();
    setNeedsDisplay();
}
