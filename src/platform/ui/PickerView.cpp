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
    m_loaded = true;
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfComponents(*this)) : 0;
    while (m_lists.size() > count)
        delete m_lists.takeLast();
    while (m_lists.size() < count) {
        auto* list = new QListWidget(this);
        const int component = int(m_lists.size());
        list->setFont(Fonts::systemFont(20));
        list->setUniformItemSizes(true);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setStyleSheet(listStyle(0, 0));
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
    m_filling = true;
    list->clear();
    const int rows = m_dataSource ? qMax(0, m_dataSource->numberOfRows(*this, component)) : 0;
    for (int r = 0; r < rows; ++r) {
        auto* item = new QListWidgetItem(m_delegate ? m_delegate->titleForRow(*this, r, component) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, int(kRowHeight)));
        list->addItem(item);
    }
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
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtCenter);
    m_filling = false;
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
    const qreal share = flexible > 0 ? qMax<qreal>(0, total - fixed) / flexible : 0;
    // Columns narrower than the picker together sit in its middle; the
    // outer ones reach out to the edges, padded so their titles stay in
    // their columns, so that a selected row is marked the whole width.
    const qreal margin = flexible == 0 ? qMax<qreal>(0, total - fixed) / 2 : 0;
    qreal x = margin;
    for (int c = 0; c < n; ++c) {
        const qreal w = widths[c] >= 0 ? widths[c] : share;
        const qreal padLeft = c == 0 ? margin : 0;
        const qreal padRight = c == n - 1 ? margin : 0;
        QListWidget* list = m_lists[c];
        const QString style = listStyle(int(padLeft), int(padRight));
        if (list->styleSheet() != style)
            list->setStyleSheet(style);
        list->setGeometry(QRect(int(origin.x() + x - padLeft), int(origin.y()), int(w + padLeft + padRight),
                                int(bounds().height())));
        x += w;
    }
}

// The chosen row's band runs across its list; the selection indicator adds
// a line above and below it.
QString PickerView::listStyle(int padLeft, int padRight) const
{
    const QString lines = m_showsIndicator ? QStringLiteral("border-top: 1px solid rgba(0,0,0,90);"
                                                            "border-bottom: 1px solid rgba(0,0,0,90);")
                                           : QString();
    return QStringLiteral("QListWidget { background: transparent; outline: none; }"
                          "QListWidget::item { padding-left: %1px; padding-right: %2px; }"
                          "QListWidget::item:selected { background: rgba(0,0,0,25); color: black; %3 }")
        .arg(padLeft)
        .arg(padRight)
        .arg(lines);
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    if (m_showsIndicator == shows)
        return;
    m_showsIndicator = shows;
    setNeedsLayout();
}
