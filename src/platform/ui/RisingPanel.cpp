/*
 * Moves a screen's views up by one common distance to clear a panel, and undoes the move later. A
 * static table, keyed by the panel's address, holds the frames before and after; the address
 * serves as a key and is not dereferenced. rise() begins with fall(), so repeated calls measure
 * from the unmoved places and do not add up. Views are held through QPointer, since they may be
 * deleted while the panel is up.
 */
#include "platform/ui/RisingPanel.h"

#include "platform/ui/View.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kMoveSeconds = 0.25;
constexpr char kSubmitProperty[] = "qnvSubmitButton";

struct Moved {
    QPointer<View> view;
    RectF original;
    RectF shifted;
};

struct Record {
    QPointer<View> content;
    qreal shift = 0;
    QList<Moved> moved;
};

QHash<const void*, Record>& records()
{
    static QHash<const void*, Record> r;
    return r;
}

// Shown on screen: itself and every superview not hidden.
bool shown(const View* view)
{
    for (const View* v = view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    }
    return view != nullptr;
}

// The closure holds its own copy of the list, so it does not depend on the record, which callers
// clear or destroy.
void setFrames(const QList<Moved>& moved, bool back)
{
    auto apply = [moved, back] {
        for (const Moved& m : moved) {
            if (!m.view)
                continue;
            if (!back)
                m.view->setFrame(m.shifted);
            else if (m.view->frame() == m.shifted)
                m.view->setFrame(m.original);  // else laid out anew meanwhile: its new place stands
        }
    };
    if (View::areAnimationsEnabled())
        View::animate(kMoveSeconds, apply);
    else
        apply();
}

// Leaves an emptied record: a later fall() for that panel then moves nothing and shiftOf() gives
// 0.
void putBack(Record& record)
{
    setFrames(record.moved, true);
    record.moved.clear();
    record.shift = 0;
}

} // namespace

View* RisingPanel::screenRootOf(View* view)
{
    for (View* v = view; v; v = v->superview()) {
        if (v->viewController())
            return v;
    }
    return nullptr;
}

void RisingPanel::markSubmit(View* button)
{
    if (button)
        button->setProperty(kSubmitProperty, true);
}

bool RisingPanel::isSubmit(const View* view)
{
    return view && view->property(kSubmitProperty).toBool();
}

// Searches depth first and returns the first marked view; a hidden or fully transparent child
// rules out its whole subtree.
View* RisingPanel::submitIn(View* content)
{
    if (!content || !shown(content))
        return nullptr;
    for (View* child : content->subviews()) {
        if (child->isHidden() || child->alpha() <= 0)
            continue;
        if (isSubmit(child))
            return child;
        if (View* found = submitIn(child))
            return found;
    }
    return nullptr;
}

void RisingPanel::rise(const void* panel, const RectF& panelFrame, const QList<View*>& keep, const View* panelView)
{
    // Comes before the early returns, so a rise that finds nothing to move still undoes this
    // panel's earlier move.
    fall(panel);
    View* first = keep.value(0);
    View* root = screenRootOf(first);
    if (!root)
        return;
    // A panel inside the screen moves its siblings; one over it (its own
    // window, the keyboard area) the screen's views.
    View* content = root;
    if (panelView && panelView->superview() && panelView->isDescendantOfView(root))
        content = panelView->superview();
    if (!first->isDescendantOfView(content))
        return;
    // Another panel's move of the same content goes first.
    for (auto it = records().begin(); it != records().end(); ++it) {
        if (it.value().content == content && !it.value().moved.isEmpty())
            putBack(it.value());
    }

    QList<View*> clear;
    for (View* v : keep) {
        if (v && v->isDescendantOfView(content) && shown(v))
            clear.append(v);
    }
    if (View* submit = submitIn(content); submit && !clear.contains(submit))
        clear.append(submit);
    // Converting to nullptr gives window coordinates, the ones panelFrame uses.
    const qreal contentTop = content->convertRectToView(content->bounds(), nullptr).top();
    qreal need = 0;
    qreal room = std::numeric_limits<qreal>::max();
    for (View* v : clear) {
        const RectF r = v->convertRectToView(v->bounds(), nullptr);
        // With the panel's top at 264, a view ending at 300 needs 300 + 6 - 264 = 42. The largest
        // need and the smallest room among the views count.
        need = std::max(need, r.bottom() + kMargin - panelFrame.top());
        room = std::min(room, r.top() - contentTop);
    }
    // The first view (the field) stays shown whatever the rest needs.
    const RectF field = first->convertRectToView(first->bounds(), nullptr);
    // Counts the field even when it is not shown and so was left out of the clear list.
    room = std::min(room, field.top() - contentTop);
    // A need of 42 with a room of 30 moves the content 30, and the lowest view stays partly
    // covered. With no view to clear the need is 0 and nothing moves.
    const qreal shift = std::floor(std::max<qreal>(0, std::min(need, room)));
    if (shift <= 0)
        return;

    Record record;
    record.content = content;
    record.shift = shift;
    for (View* child : content->subviews()) {
        // The panel, and panels resting below the shown area, stay.
        if (child == panelView || child->frame().top() >= content->bounds().bottom())
            continue;
        const RectF original = child->frame();
        record.moved.append({child, original, original.translated(0, -shift)});
    }
    setFrames(record.moved, false);
    records().insert(panel, record);
}

void RisingPanel::fall(const void* panel)
{
    auto it = records().find(panel);
    if (it == records().end())
        return;
    Record record = it.value();
    // The copy is taken before erasing makes the iterator invalid, and the entry is gone before
    // any frame changes.
    records().erase(it);
    putBack(record);
}

qreal RisingPanel::shiftOf(const void* panel)
{
    return records().value(panel).shift;
}
