/*
 * Shows columns of choices, each a Qt list widget filled from the data source and the delegate. A
 * full reload matches the number of lists to the data source's count, refills them and lays them
 * out; a layout, a column reload or a row selection starts one when nothing was loaded yet. A
 * list's position in m_lists is its component number. Code that changes rows here sets m_filling
 * meanwhile, so the row-change handler does not report those changes to the delegate.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/Fonts.h"

#include <QtWidgets/QListWidget>

PickerView::PickerView(const RectF& frame) : View(frame)
{
    setBackgroundColor(Qt::white);
    setNeedsLayout();
}

PickerView::~PickerView()
{
    m_delegate = nullptr;
    m_dataSource = nullptr;
}

void PickerView::reloadAllComponents()
{
    // Set first: the layout at the end runs layoutSubviews(), which would otherwise start this
    // reload again.
    m_loaded = true;
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfComponents(*this)) : 0;
    // Lists come and go at the end only, so the component number captured by a surviving list's
    // handler stays right.
    while (m_lists.size() > count)
        delete m_lists.takeLast();
    while (m_lists.size() < count) {
        auto* list = new QListWidget(this);
        const int component = int(m_lists.size());
        list->setFont(Fonts::systemFont(20));
        list->setUniformItemSizes(true);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setStyleSheet(listStyleSheet());
        // With the list as context object, the connection ends when the list is deleted.
        QObject::connect(list, &QListWidget::currentRowChanged, list, [this, component](int row) {
            if (m_filling || row < 0)
                return;
            if (QListWidget* l = m_lists.value(component))
                l->scrollToItem(l->item(row), QAbstractItemView::PositionAtCenter);
            if (m_delegate)
                m_delegate->didSelectRow(*this, row, component);
        });
        list->show();
        m_lists.append(list);
    }
    for (int c = 0; c < count; ++c)
        fill(c);
    setNeedsLayout();
    layoutIfNeeded();
}

void PickerView::reloadComponent(int component)
{
    if (!m_loaded) {
        reloadAllComponents();
        return;
    }
    if (component >= 0 && component < m_lists.size())
        fill(component);
}

void PickerView::fill(int component)
{
    QListWidget* list = m_lists[component];
    const int previous = list->currentRow();
    // Clearing and refilling change the current row, which must not pass for a choice.
    m_filling = true;
    list->clear();
    const int rows = m_dataSource ? qMax(0, m_dataSource->numberOfRows(*this, component)) : 0;
    for (int r = 0; r < rows; ++r) {
        auto* item = new QListWidgetItem(m_delegate ? m_delegate->titleForRow(*this, r, component) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, int(kRowHeight)));
        list->addItem(item);
    }
    // The old row is kept where it still exists: row 7 in a column shrunk to 5 rows becomes 4, and
    // a new list's -1 becomes 0. An empty column gets no current row.
    if (rows > 0)
        list->setCurrentRow(qBound(0, previous, rows - 1));
    m_filling = false;
}

int PickerView::numberOfRowsInComponent(int component) const
{
    const QListWidget* list = m_lists.value(component);
    return list ? list->count() : 0;
}

int PickerView::selectedRowInComponent(int component) const
{
    const QListWidget* list = m_lists.value(component);
    return list && list->count() > 0 ? list->currentRow() : -1;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    Q_UNUSED(animated);
    if (!m_loaded)
        reloadAllComponents();
    QListWidget* list = m_lists.value(component);
    if (!list || row < 0 || row >= list->count())
        return;
    m_filling = true;
    list->setCurrentRow(row);
    // The handler returns early while m_filling is set, so its centring has to be done here.
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtCenter);
    m_filling = false;
}

// The chosen row's band runs across its list; the selection indicator adds
// a line above and below it.
QString PickerView::listStyleSheet() const
{
    const QString lines = m_showsIndicator ? QStringLiteral("border-top: 1px solid rgba(0,0,0,90);"
                                                            "border-bottom: 1px solid rgba(0,0,0,90);")
                                           : QString();
    return QStringLiteral("QListWidget { background: transparent; outline: none; }"
                          "QListWidget::item:selected { background: rgba(0,0,0,25); color: black; %1 }")
        .arg(lines);
}

void PickerView::layoutSubviews()
{
    if (!m_loaded && m_dataSource)
        reloadAllComponents();
    const int n = int(m_lists.size());
    if (n == 0)
        return;
    const QPointF origin = contentOriginInWidget();
    const qreal total = bounds().width();
    QList<qreal> widths;
    qreal fixed = 0;
    int flexible = 0;
    for (int c = 0; c < n; ++c) {
        const qreal w = m_delegate ? m_delegate->widthForComponent(*this, c) : -1;
        widths.append(w);
        if (w >= 0)
            fixed += w;
        else
            ++flexible;
    }
    // With 320 in all and widths of 100, -1 and -1, the two flexible columns get 110 each. Fixed
    // widths that fill the picker leave them 0.
    const qreal share = flexible > 0 ? qMax<qreal>(0, total - fixed) / flexible : 0;
    // Columns narrower than the picker sit in its middle, as a wheel's do.
    // A single column's list spans the whole picker (its titles stay
    // centred) so the chosen row's band runs from edge to edge.
    const qreal margin = flexible == 0 ? qMax<qreal>(0, total - fixed) / 2 : 0;
    // Two fixed columns of 100 and 80 in a width of 320 start at 70.
    qreal x = n == 1 ? 0 : margin;
    for (int c = 0; c < n; ++c) {
        const qreal w = n == 1 ? total : widths[c] >= 0 ? widths[c] : share;
        // Only the geometry is cut to whole pixels; x keeps its fraction, so the loss does not add
        // up from column to column.
        m_lists[c]->setGeometry(QRect(int(origin.x() + x), int(origin.y()), int(w), int(bounds().height())));
        x += w;
    }
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    m_showsIndicator = shows;
    for (QListWidget* list : std::as_const(m_lists))
        list->setStyleSheet(listStyleSheet());
}
