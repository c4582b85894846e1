#include "ui/widgets/ScrollViewToolBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/SubviewSlot.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/ScrollViewToolBarOperation.h"

#include <cmath>

namespace {

constexpr qreal kHighlightInset = 5;  // the highlighted pill's top and bottom margin
constexpr qreal kItemGap = 2;         // left and right margin of a plain tab

QColor highlightedTitleColor()
{
    return palette::kToolbarChosenText;  // dark grey
}

QColor plainTitleColor()
{
    return palette::kToolbarDimText;  // light text on the dark bar
}

} // namespace

ScrollViewToolBar::ScrollViewToolBar(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(kFontSize);
    m_btnPrevPage = makePageButton(kPrevPageTag, QStringLiteral("Left_TR.png"));
    m_btnNextPage = makePageButton(kNextPageTag, QStringLiteral("Right_TR.png"));

    auto* row = new ScrollView(RectF(m_pageBtnWidth, 0, qMax<qreal>(0, frame.width() - 2 * m_pageBtnWidth),
                                     frame.height()));
    row->setBackgroundColor(clearColor());
    row->setScrollEnabled(true);
    row->setPagingEnabled(false);
    row->setShowsHorizontalScrollIndicator(true);
    row->setShowsVerticalScrollIndicator(false);
    row->setDelaysContentTouches(true);
    // The phone held a touch back from the tabs for a moment, so a swipe that
    // started on a tab still scrolled the row. Touches reach the tabs at once
    // here; letting the row take a drag over from a tab keeps that swipe.
    row->setCanCancelContentTouches(true);
    m_scrollBar = row;
    addSubview(row);
    addSubview(m_btnPrevPage);
    addSubview(m_btnNextPage);
    row->flashScrollIndicators();

    // The desktop's Left and Right switch the tabs, as taps on them do (a
    // tab on another page is scrolled into the row first); Tab rings the
    // bar as one strip, on its highlighted tab.
    keynav::Items tabs;
    tabs.count = [this] { return int(m_btnItemArray.size()); };
    tabs.rect = [this](int i) {
        const Button* tab = itemButton(i);
        return tab ? tab->convertRectToView(tab->bounds(), this) : RectF();
    };
    tabs.current = [this] { return itemButton(m_curSelIndex) ? m_curSelIndex : -1; };
    tabs.reveal = [this](int i) {
        if (Button* tab = itemButton(i); tab && m_scrollBar)
            m_scrollBar->scrollRectToVisible(tab->frame(), false);
    };
    keynav::setItems(this, keynav::Role::Tabs, std::move(tabs));
}

ScrollViewToolBar::~ScrollViewToolBar()
{
    m_operation = nullptr;
}

ScrollViewToolBar* ScrollViewToolBar::addListBar(View* parent, const RectF& frame, ViewBaseController* controller,
                                                 ScrollViewToolBarOperation* operation)
{
    auto* bar = new ScrollViewToolBar(frame, controller);
    bar->setItemWidth(kPortraitItemWidth);
    bar->attach(operation);
    parent->addSubview(bar);
    return bar;
}

Button* ScrollViewToolBar::makePageButton(int tag, const QString& image)
{
    auto* button = new Button(Button::Type::Custom);
    button->setTag(tag);
    button->setShowsTouchWhenHighlighted(true);
    button->setImage(Gdip::getRetinaImage(image));
    button->addTarget(Control::TouchUpInside, [this](Control& sender) { pageAction(static_cast<Button&>(sender)); });
    return button;
}

void ScrollViewToolBar::setScrollBarItems(const QStringList& items)
{
    m_scrollItemArray = items;
}

QList<Button*> ScrollViewToolBar::btnItemArray() const
{
    return liveViews(m_btnItemArray);
}

Button* ScrollViewToolBar::itemButton(int index) const
{
    if (index < 0 || index >= m_btnItemArray.size())
        return nullptr;
    return m_btnItemArray.at(index).data();
}

int ScrollViewToolBar::itemsPerPage(qreal rowWidth) const
{
    if (m_itemWidth <= 0 || rowWidth < m_itemWidth)
        return 0;
    return int(rowWidth / m_itemWidth);
}

void ScrollViewToolBar::styleItem(Button& item, int index, bool highlighted, qreal rowHeight) const
{
    const qreal x = qreal(index) * m_itemWidth;
    item.layer().setCornerRadius((rowHeight - 2 * kHighlightInset) * 0.5 - 0.5);
    item.layer().setMasksToBounds(true);
    if (highlighted) {
        UtilView::setTitleFont(&item, UtilView::GetBoldSysFont2(fontsize() - 1));
        item.setFrame(RectF(x, kHighlightInset, qMax(0, m_itemWidth), qMax<qreal>(0, rowHeight - 2 * kHighlightInset)));
        item.setBackgroundColor(palette::kToolbarChosenFace);
        item.setTitleColor(highlightedTitleColor());
    } else {
        UtilView::setTitleFont(&item, UtilView::GetBoldSysFont2(fontsize()));
        item.setFrame(RectF(x + kItemGap, 0, qMax<qreal>(0, m_itemWidth - 2 * kItemGap), rowHeight));
        item.setBackgroundColor(clearColor());
        item.setTitleColor(plainTitleColor());
    }
}

void ScrollViewToolBar::removeItemButtons()
{
    // discard(): a tab may be the control whose action is running now.
    for (const QPointer<Button>& button : std::as_const(m_btnItemArray)) {
        if (button)
            button->discard();
    }
    m_btnItemArray.clear();
}

void ScrollViewToolBar::setScrollBarFrame()
{
    removeItemButtons();
    ScrollView* row = m_scrollBar.data();
    if (!row)
        return;
    const qreal w = row->frame().width();
    const qreal hb = row->frame().height();
    const int count = getCountOfItems();

    if (m_isUseItemContents) {
        for (int i = 0; i < count; ++i) {
            auto* item = new Button(Button::Type::Custom);
            item->setTitle(m_scrollItemArray.at(i));
            item->addTarget(Control::TouchUpInside,
                            [this](Control& sender) { scrollbarItemAction(static_cast<Button&>(sender)); });
            item->setTag(m_scrollBarBtnTag + i);
            item->setShowsTouchWhenHighlighted(true);
            styleItem(*item, i, i == m_curSelIndex, hb);
            row->addSubview(item);
            m_btnItemArray.append(item);
        }
    }

    // Whole pages, the last one padded; the row opens on the page of the
    // highlighted tab.
    const int perPage = itemsPerPage(w);
    qreal contentWidth = 0;
    qreal offsetX = 0;
    if (perPage >= 1) {
        const int pages = count / perPage + (count % perPage ? 1 : 0);
        contentWidth = std::trunc(w * pages);
        if (m_curSelIndex >= 0 && m_curSelIndex < count)
            offsetX = w * (m_curSelIndex / perPage);
    } else {
        contentWidth = qreal(count) * qMax(0, m_itemWidth);
    }
    row->setContentSize(SizeF(contentWidth, hb));
    row->setContentOffset(PointF(offsetX, 0));
    keynav::itemsChanged(this);
}

void ScrollViewToolBar::setHighlightSelectedItem(int index)
{
    m_curSelIndex = index;
    const qreal hb = m_scrollBar ? m_scrollBar->frame().height() : 0;
    for (int i = 0; i < m_btnItemArray.size(); ++i) {
        if (Button* item = m_btnItemArray.at(i).data())
            styleItem(*item, i, i == index, hb);
    }
    keynav::itemsChanged(this);
}

void ScrollViewToolBar::setScrollBarContentsOffset(const PointF& offset, bool animated)
{
    if (m_scrollBar)
        m_scrollBar->setContentOffset(offset, animated);
}

RectF ScrollViewToolBar::getScrollBarFrame() const
{
    return m_scrollBar ? m_scrollBar->frame() : RectF();
}

void ScrollViewToolBar::setScrollBarPagingEnabled(bool enabled)
{
    if (m_scrollBar)
        m_scrollBar->setPagingEnabled(enabled);
}

void ScrollViewToolBar::setPageBtnHidden(bool hidden)
{
    if (m_btnPrevPage)
        m_btnPrevPage->setHidden(hidden);
    if (m_btnNextPage)
        m_btnNextPage->setHidden(hidden);
}

void ScrollViewToolBar::scrollbarItemAction(Button& item)
{
    if (m_operation)
        m_operation->scrollToolBarItemClick(&item, m_barTypeIndex);
}

void ScrollViewToolBar::scrollBarBtnAction(Button& button)
{
    if (!m_operation)
        return;
    const int index = button.tag() != 0 ? m_btn2Index : m_btn1Index;
    if (index != -1)
        m_operation->scrollToolBarBtnClick(&button, index);
}

void ScrollViewToolBar::scrollBarTouchDown(Button& button)
{
    Q_UNUSED(button);
}

void ScrollViewToolBar::pageAction(Button& button)
{
    ScrollView* row = m_scrollBar.data();
    if (!row)
        return;
    const qreal w = row->frame().width();
    const PointF offset = row->contentOffset();
    const qreal c = row->contentSize().width();
    qreal x = 0;
    switch (button.tag()) {
    case kPrevPageTag:
        x = offset.x() - w;
        if (x < 0)
            x = c - w;
        break;
    case kNextPageTag:
        x = offset.x() + w;
        if (x > c - w)
            x = 0;
        break;
    default:
        return;
    }
    // Content narrower than the row: there is only the first page.
    x = qMax<qreal>(0, x);
    row->setContentOffset(PointF(x, offset.y()), true);
}

void ScrollViewToolBar::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    // Everything is rebuilt. The page buttons and the row stay subviews while
    // they are laid out again (taking them out would end a drag of the row),
    // and so does the desktop's ring around a tab, which follows the new
    // tabs; everything else goes.
    removeItemButtons();
    for (View* subview : subviews()) {
        if (subview != m_btnPrevPage && subview != m_btnNextPage && subview != m_scrollBar && subview != keynav::ring())
            subview->discard();
    }

    auto* background = new ImageView(rect);
    background->setImage(Image::named(QStringLiteral("seperator.png")));
    addSubview(background);
    sendSubviewToBack(background);

    // A bar narrower than the tabs it is meant to show leaves no room for the
    // page buttons (rather than negative widths).
    m_pageBtnWidth = m_autoCalcBtnWidth ? qMax<qreal>(0, (rect.width() - qreal(m_dspBtnNum) * m_itemWidth) * 0.5)
                                        : kDefaultPageBtnWidth;
    if (m_btnPrevPage) {
        m_btnPrevPage->setFrame(RectF(0, rect.y(), m_pageBtnWidth, rect.height()));
        addSubview(m_btnPrevPage);
    }
    if (m_btnNextPage) {
        m_btnNextPage->setFrame(RectF(rect.width() - m_pageBtnWidth, rect.y(), m_pageBtnWidth, rect.height()));
        addSubview(m_btnNextPage);
    }
    if (!m_scrollBar)
        return;
    m_scrollBar->setFrame(RectF(std::trunc(m_pageBtnWidth), rect.y(),
                                qMax<qreal>(0, rect.width() - 2 * m_pageBtnWidth), rect.height()));
    setScrollBarFrame();
    insertSubviewBelow(m_scrollBar, m_btnPrevPage);
}
