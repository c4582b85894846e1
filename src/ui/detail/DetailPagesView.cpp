/*
 * Turns the pages of a side-by-side scroll area by wheel, drag and keyboard. Wheel notches are
 * reduced to a direction and go through stepPage, which checks the bounds and leaves the movement
 * to the base class. The key filter knows no view: it reaches the pages only through its two
 * callbacks.
 */
#include "ui/detail/DetailPagesView.h"

#include "platform/ui/Overlays.h"
#include "ui/charts/KLineView.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <cmath>

int DetailPagesView::pageCount() const
{
    const qreal width = frame().width();
    // Rounded to the nearest page: content 1080 wide in a 360 wide frame is 3 pages. A frame
    // without width counts as 0 pages, so stepPage refuses every step.
    return width > 0 ? int(std::lround(contentSize().width() / width)) : 0;
}

int DetailPagesView::currentPage() const
{
    const qreal width = frame().width();
    return width > 0 ? int(std::lround(contentOffset().x() / width)) : 0;
}

// Ends by calling the base class's wheelScrolled by its qualified name; the override here calls
// stepPage, so an unqualified call would recurse without end.
bool DetailPagesView::stepPage(int step)
{
    if (step == 0 || isDragging())
        return false;
    const int pages = pageCount();
    const int from = currentPage();
    // With 3 pages and the offset at page 4, a step back goes to page 2, the last one, not to 3.
    const int to = from >= pages && step < 0 ? pages - 1 : from + (step > 0 ? 1 : -1);
    if (to < 0 || to >= pages)
        return false;
    // The wheel's paging: one page, settling as a swipe does.
    return ScrollView::wheelScrolled(PointF(to > from ? 1 : -1, 0));
}

bool DetailPagesView::wheelScrolled(const PointF& delta)
{
    // Sideways movement wins over vertical; only its sign counts, so a large delta still turns one
    // page.
    const qreal d = delta.x() != 0 ? delta.x() : delta.y();
    return d != 0 && stepPage(d > 0 ? 1 : -1);
}

bool DetailPagesView::shouldBeginPan(const PointF& start, const PointF& now, bool inSubview)
{
    if (!inSubview)
        return ScrollView::shouldBeginPan(start, now, false);
    // An exact diagonal counts as vertical and stays with the content.
    if (std::abs(now.x() - start.x()) <= std::abs(now.y() - start.y()))
        return false;
    // Climbs from the deepest view under the starting point, so a drag begun on a child of a
    // K-line chart is left to the chart too.
    for (View* v = hitTest(start); v && v != this; v = v->superview()) {
        if (dynamic_cast<KLineView*>(v))
            return false;
    }
    return ScrollView::shouldBeginPan(start, now, false);
}

int DetailPageKeys::stepOf(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_PageDown:
        return 1;
    case Qt::Key_PageUp:
        return -1;
    case Qt::Key_Right:
        return modifiers & Qt::ControlModifier ? 1 : 0;
    case Qt::Key_Left:
        return modifiers & Qt::ControlModifier ? -1 : 0;
    default:
        return 0;
    }
}

bool DetailPageKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int step = stepOf(key->key(), key->modifiers());
    // Returning false lets the key travel on to its receiver; true, at the end, uses it up.
    if (step == 0 || overlays::up())
        return false;
    // Keys typed into a field move its cursor.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)
        || qobject_cast<QAbstractSpinBox*>(focus))
        return false;
    if (!m_applies || !m_applies())
        return false;
    if (m_step)
        m_step(step);
    return true;
}
