/*
 * Builds a bar of button groups from stored descriptions and handles taps on them. Drawing
 * triggers a rebuild: drawContents discards the last layout, creates a container with a scrolling
 * strip for each group, and ends by expanding the current group. The lists of containers, strips,
 * selections and paging flags run parallel, indexed by group, while the list of items is flat and
 * told apart by tag. CustomToolBarPopMenu keeps this flow and overrides the frames, the decoration
 * and the expansion.
 */
#include "ui/widgets/CustomToolBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

#include <QtCore/QStringList>

#include <algorithm>

namespace {

constexpr double kExpandDuration = 0.5;  // seconds
// The right-stack test of an expansion counts 60 points per group button,
// whatever the configured group button width.
constexpr qreal kStackSlot = 60;

Image barBackground()
{
    return Image::named(QStringLiteral("BG_32H.png")).stretchable(0, 0);
}

QColor lightText()
{
    return palette::kToolbarDimText;
}

} // namespace

const QString CustomToolBar::kBtnTitle = QStringLiteral("BtnTitle");
const QString CustomToolBar::kBtnBeginTag = QStringLiteral("BtnBeginTag");
const QString CustomToolBar::kItemBeginTag = QStringLiteral("ItemBeginTag");
const QString CustomToolBar::kScrollItems = QStringLiteral("ScrollItems");
const QString CustomToolBar::kSelIndex = QStringLiteral("selIndex");

// The background view starts without a superview; drawContents inserts it below the containers
// when it is wanted. While it has no superview the bar must delete it itself, hence the test in
// the destructor.
CustomToolBar::CustomToolBar(const RectF& frame) : View(frame)
{
    setBackgroundColor(clearColor());
    m_baseView = new View(RectF(0, 0, frame.width(), frame.height()));
    m_baseView->setBackgroundColor(clearColor());
    addSubview(m_baseView);
    m_infoBGView = new ImageView(m_baseView->frame());
    m_infoBGView->setImage(barBackground());
}

CustomToolBar::~CustomToolBar()
{
    m_operation = nullptr;
    if (m_infoBGView && !m_infoBGView->superview())
        delete m_infoBGView.data();
}

void CustomToolBar::addDicObject(const QVariantMap& description, int group)
{
    m_mToolBarItemDic.insert(group, description);
}

// Tags accumulate over calls until clearData. btnItemAction takes the first entry whose span ends
// above the tapped tag, so the list must be in ascending order.
void CustomToolBar::addBeginTagObjectsFromArray(const QList<int>& tags)
{
    m_itemBeginTagArray.append(tags);
}

void CustomToolBar::clearData()
{
    m_mToolBarItemDic.clear();
    m_subViewsArray.clear();
    m_scrollViewsArray.clear();
    m_itemBeginTagArray.clear();
    m_btnSelArray.clear();
    m_currentSelBtnArray.clear();
    m_scrollVStatusArray.clear();
}

// Descriptions and begin tags survive, since the next layout is built from them. With the
// container list empty, expandToolBar and the offset functions return early until then.
void CustomToolBar::clearViews()
{
    if (m_infoBGView)
        m_infoBGView->removeFromSuperview();
    // The containers hold the strips and every button of the last layout.
    for (const QPointer<View>& container : m_builtContainers) {
        if (container)
            container->discard();
    }
    m_builtContainers.clear();
    // Nothing may reach the discarded buttons and strips any more.
    m_subViewsArray.clear();
    m_scrollViewsArray.clear();
    m_btnSelArray.clear();
}

Button* CustomToolBar::buttonInGroup(int group, int tag) const
{
    if (group < 0 || group >= m_subViewsArray.size())
        return nullptr;
    // Group and page buttons sit directly in the container, items one level deeper in the strip.
    // The container is searched first, so its button wins if a tag occurs twice.
    for (View* view : {m_subViewsArray[group], static_cast<View*>(m_scrollViewsArray[group])}) {
        for (View* child : view->subviews()) {
            if (auto* button = dynamic_cast<Button*>(child); button && button->tag() == tag)
                return button;
        }
    }
    return nullptr;
}

Button* CustomToolBar::currentGroupButton() const
{
    return buttonInGroup(m_curGroupBtnIndex, description(m_curGroupBtnIndex).value(kBtnBeginTag).toInt());
}

Button* CustomToolBar::makeButton(int tag, const QString& title, const RectF& frame)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setTag(tag);
    if (!title.isNull()) {
        button->setTitle(title);
        UtilView::setTitleFont(button, Fonts::boldSystemFont(m_fontsize));
    }
    return button;
}

void CustomToolBar::styleItem(Button* item, bool selected) const
{
    item->setTitleColor(selected ? palette::kToolbarChosenText : lightText());
    item->setBackgroundColor(selected ? palette::kToolbarChosenFace : clearColor());
}

// Containers are equally wide and start one group button apart. With W = 320, three groups and
// 60-point buttons, each is 200 wide, at x = 0, 60 and 120. This is the left-stacked state, from
// which expandRight moves the later ones away.
RectF CustomToolBar::containerFrame(int group, int groups, qreal W, qreal H) const
{
    return RectF(group * m_nGroupBtnWidth, 0, W - (groups - 1) * m_nGroupBtnWidth, H);
}

// What the group button leaves of the container: in the 320-point example 140 points from x = 60,
// or when paged 80 points from x = 90, between two 30-point page buttons.
RectF CustomToolBar::stripFrame(bool paged, int groups, qreal W, qreal H) const
{
    if (paged)
        return RectF(m_nGroupBtnWidth + m_nFlipPageBtnWidth, 0,
                     W - groups * m_nGroupBtnWidth - 2 * m_nFlipPageBtnWidth, H);
    return RectF(m_nGroupBtnWidth, 0, W - groups * m_nGroupBtnWidth, H);
}

RectF CustomToolBar::leftPageFrame(qreal stripWidth, qreal H) const
{
    Q_UNUSED(stripWidth);
    return RectF(m_nGroupBtnWidth, 2, m_nFlipPageBtnWidth, H - 4);
}

RectF CustomToolBar::rightPageFrame(qreal stripWidth, qreal H) const
{
    return RectF(m_nGroupBtnWidth + m_nFlipPageBtnWidth + stripWidth, 2, m_nFlipPageBtnWidth, H - 4);
}

RectF CustomToolBar::itemFrame(int index, qreal w, qreal H) const
{
    return RectF(index * w, 5, w, H - 10);
}

// Rounds down, so a page holds whole items: 140 / 60 gives 2. A strip narrower than an item gives
// 0, which the layout treats as a single page.
int CustomToolBar::itemsPerPage(qreal stripWidth, qreal w) const
{
    return w > 0 ? int(stripWidth / w) : 0;
}

void CustomToolBar::decorateContainer(View* container, const QVariantMap& description, qreal H)
{
    container->setBackgroundColor(palette::kToolbarBackground);
    if (!m_isHiddenBackgroundImg) {
        auto* background = new ImageView(RectF(0, 0, container->frame().width(), container->frame().height()));
        background->setImage(barBackground());
        container->addSubview(background);
    }
    Button* group = makeButton(description.value(kBtnBeginTag).toInt(), description.value(kBtnTitle).toString(),
                               RectF(3, 3, m_nGroupBtnWidth - 5, H - 6));
    group->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    group->setTitleColor(palette::kToolbarText);
    group->setTitleColor(palette::kPressedText, Button::Highlighted);
    group->addTarget(Control::TouchUpInside, [this](Control& sender) { grouBtnAction(static_cast<Button&>(sender)); });
    container->addSubview(group);
}

// A 240-point strip with 60-point items holds 4 per page, so item 9 is on page 9 / 4 = 2, at
// offset 480. Index -1 (no selection) gives the first page. The content size must be set before
// the call because it bounds the result; for an unpaged strip that bound is 0.
qreal CustomToolBar::pageOffsetForItem(int group, int index) const
{
    const ScrollView* strip = m_scrollViewsArray[group];
    const qreal stripWidth = strip->frame().width();
    if (stripWidth <= 0)
        return 0;
    const int perPage = itemsPerPage(stripWidth, m_nScrollItemWidth);
    const qreal offset = perPage > 0 ? stripWidth * (std::max(0, index) / perPage)
                                     : stripWidth * int(int(index * m_nScrollItemWidth) / stripWidth);
    // A strip narrower than its items, or rounded-up pages, can put the
    // item's page past the content: show the last page instead.
    return qBound<qreal>(0, offset, qMax<qreal>(0, strip->contentSize().width() - stripWidth));
}

// Paints nothing but replaces the subviews, so button pointers must not be kept across a draw.
void CustomToolBar::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    drawContents(rect);
}

void CustomToolBar::drawContents(const RectF& rect)
{
    clearViews();
    m_btnSelArray.clear();
    m_currentSelBtnArray.clear();
    m_scrollVStatusArray.clear();
    m_subViewsArray.clear();
    m_scrollViewsArray.clear();
    if (!m_isHiddenBackgroundImg && m_infoBGView)
        m_baseView->insertSubview(m_infoBGView, 0);

    const int n = m_dspTotal;
    if (n < 1)
        return;
    const qreal W = int(rect.width());
    const qreal H = int(rect.height());
    for (int g = 0; g < n; ++g) {
        const QVariantMap group = description(g);
        const QStringList items = group.value(kScrollItems).toStringList();
        const int count = int(items.size());
        // Decided by the item count alone: with the default limit of 5, five items stay unpaged
        // and a sixth brings the page buttons, whatever the strip's width.
        const bool paged = count > m_nScrollItemCount;
        const int selIndex = group.contains(kSelIndex) ? group.value(kSelIndex).toInt() : -1;
        const int beginTag = group.value(kBtnBeginTag).toInt();
        const int itemBeginTag = group.value(kItemBeginTag).toInt();

        auto* strip = new ScrollView(stripFrame(paged, n, W, H));
        strip->setPagingEnabled(false);
        strip->setDelaysContentTouches(true);
        strip->setShowsHorizontalScrollIndicator(false);
        strip->setShowsVerticalScrollIndicator(false);
        strip->setBackgroundColor(clearColor());
        const qreal stripWidth = strip->frame().width();

        auto* container = new View(containerFrame(g, n, W, H));
        decorateContainer(container, group, H);
        if (paged) {
            // pageAction recognises the page buttons by these two tags, so the group button tags
            // of different groups must be at least 3 apart.
            Button* left = makeButton(beginTag + 1, QString(), leftPageFrame(stripWidth, H));
            Button* right = makeButton(beginTag + 2, QString(), rightPageFrame(stripWidth, H));
            left->setImage(Gdip::getRetinaImage(QStringLiteral("Left_TR.png")));
            right->setImage(Gdip::getRetinaImage(QStringLiteral("Right_TR.png")));
            for (Button* page : {left, right}) {
                page->setShowsTouchWhenHighlighted(true);
                page->addTarget(Control::TouchUpInside,
                                [this](Control& sender) { pageAction(static_cast<Button&>(sender)); });
                container->addSubview(page);
            }
        }

        m_itemWidth = m_nScrollItemWidth;
        const qreal w = m_itemWidth;
        // A page of a paged strip holds whole items: the next page's first
        // item starts the next page, none stands half under the page button.
        const int perPage = paged ? itemsPerPage(stripWidth, w) : 0;
        for (int j = 0; j < count; ++j) {
            // With a 200-point strip and 60-point items 3 fit on a page: item 4 takes slot 1 of
            // page 1, at x = 60 + 200 = 260.
            RectF frame = itemFrame(perPage > 0 ? j % perPage : j, w, rect.height());
            if (perPage > 0)
                frame.translate((j / perPage) * stripWidth, 0);
            Button* item = makeButton(itemBeginTag + j, items[j], frame);
            item->setShowsTouchWhenHighlighted(true);
            item->layer().setCornerRadius(item->frame().height() / 2 - 0.5);
            item->layer().setMasksToBounds(true);
            styleItem(item, j == selIndex);
            item->addTarget(Control::TouchUpInside,
                            [this](Control& sender) { btnItemAction(static_cast<Button&>(sender)); });
            strip->addSubview(item);
            m_btnSelArray.append(item);
        }
        m_currentSelBtnArray.append(selIndex);
        m_scrollVStatusArray.append(paged);

        if (paged) {
            const int perPage = itemsPerPage(stripWidth, w);
            // Rounded up so that a part-filled last page counts: 10 items at 4 per page make 3
            // pages.
            const int pages = perPage > 0 ? count / perPage + (count % perPage ? 1 : 0) : 1;
            strip->setContentSize(SizeF(int(stripWidth * pages), H));
        } else {
            strip->setContentSize(SizeF(int(stripWidth), H));
        }
        container->addSubview(strip);
        m_subViewsArray.append(container);
        m_builtContainers.append(container);
        m_scrollViewsArray.append(strip);
        m_baseView->addSubview(container);
        // Must follow setContentSize and the append to m_scrollViewsArray, since pageOffsetForItem
        // reads both.
        if (paged && selIndex != -1)
            strip->setContentOffset(PointF(pageOffsetForItem(g, selIndex), 0), false);
    }
    expandToolBar(m_curGroupBtnIndex, false);
}

// The caller must have checked that the strip exists: the paging flags outlive clearViews while
// the strips do not, so the flag alone does not prove it.
void CustomToolBar::scrollToSelectedPage(int group, bool animate)
{
    if (!m_scrollVStatusArray.value(group))
        return;
    m_scrollViewsArray[group]->setContentOffset(PointF(pageOffsetForItem(group, m_currentSelBtnArray.value(group)), 0),
                                                animate);
}

void CustomToolBar::moveContainers(const QList<std::pair<View*, qreal>>& moves, bool animate)
{
    auto apply = [moves] {
        for (const auto& [container, x] : moves) {
            RectF frame = container->frame();
            frame.moveLeft(x);
            container->setFrame(frame);
        }
    };
    if (animate)
        View::animate(kExpandDuration, apply, {}, AnimationCurve::EaseInOut);
    else
        apply();
}

// Containers up to the expanded group stand at the left, later ones at the right, so a change
// moves one side only. A group found in the right stack goes left together with those before it;
// for one in the left stack, those after it go right. With 320 points and three 60-point groups,
// group 1's threshold is 320 - 60 * 2 = 200: x = 200 means the right stack, x = 60 the left.
void CustomToolBar::expandToolBar(int group, bool animate)
{
    const int n = containerCount();
    if (group < 0 || group >= n)
        return;
    const int x = int(m_subViewsArray[group]->frame().x());
    const int threshold = int(frame().width() - kStackSlot * (n - group));
    if (x >= threshold)
        expandLeft(group, animate);
    else
        expandRight(group, animate);
    scrollToSelectedPage(group, animate);
}

void CustomToolBar::expandLeft(int group, bool animate)
{
    QList<std::pair<View*, qreal>> moves;
    for (int i = 0; i <= group && i < containerCount(); ++i)
        moves.append({m_subViewsArray[i], i * m_nGroupBtnWidth});
    moveContainers(moves, animate);
}

// Slots count from the right edge: at 320 points with three groups, expanding group 0 puts group 2
// at 260 and group 1 at 200. The group itself stays where it is, and for the last group nothing
// moves.
void CustomToolBar::expandRight(int group, bool animate)
{
    const int n = containerCount();
    QList<std::pair<View*, qreal>> moves;
    for (int i = n - 1; i > group && i >= 0; --i)
        moves.append({m_subViewsArray[i], frame().width() - (n - i) * m_nGroupBtnWidth});
    moveContainers(moves, animate);
}

void CustomToolBar::setSelBtnStatus(int group, int btnIdx)
{
    // The description keeps the selection, so the next layout (the bar is
    // built again whenever it is drawn: shown, resized, redrawn) restores it
    // rather than the selection first described.
    if (auto it = m_mToolBarItemDic.find(group); it != m_mToolBarItemDic.end())
        it->insert(kSelIndex, btnIdx);
    // The description is already updated here, so a selection made before the first layout is not
    // lost.
    if (group < 0 || group >= m_dspTotal || m_btnSelArray.isEmpty())
        return;
    const int begin = description(group).value(kItemBeginTag).toInt();
    for (Button* item : m_btnSelArray) {
        const int tag = item->tag();
        // m_btnSelArray mixes the items of all groups, and the tag span picks out this one's: for
        // begin 50, tags 50 to 99.
        if (tag < begin || tag >= begin + kTagSpan)
            continue;
        const bool selected = tag == begin + btnIdx;
        styleItem(item, selected);
        if (selected && group < m_currentSelBtnArray.size())
            m_currentSelBtnArray[group] = btnIdx;
        // Back on top of its siblings.
        if (View* strip = item->superview())
            strip->bringSubviewToFront(item);
    }
}

void CustomToolBar::setToolBarOffsetBtnIdx(int group, int btnIdx)
{
    if (group < 0 || group >= containerCount() || !m_scrollVStatusArray.value(group))
        return;
    m_scrollViewsArray[group]->setContentOffset(PointF(pageOffsetForItem(group, btnIdx), 0), false);
}

void CustomToolBar::setToolBarOffsetCurPage(int group, int curPage)
{
    if (group < 0 || group >= containerCount())
        return;
    ScrollView* strip = m_scrollViewsArray[group];
    strip->setContentOffset(PointF(curPage * strip->frame().width(), 0), false);
}

// Leaves m_curGroupBtnIndex unchanged, so a later redraw expands the configured group again unless
// the host sets the new one. The operation is told even if no group matches the tag.
void CustomToolBar::grouBtnAction(Button& button)
{
    for (int g = 0; g < m_dspTotal; ++g) {
        if (description(g).value(kBtnBeginTag).toInt() == button.tag()) {
            expandToolBar(g, true);
            break;
        }
    }
    if (m_operation)
        m_operation->groupBtnClick(this, &button);
}

// Strips also scroll freely, so a step may start between pages. With a 240-point strip and 720
// points of content the last page starts at 480: right from 300 would reach 540 and wraps to 0,
// left from 100 would reach -140 and wraps to 480.
void CustomToolBar::pageAction(Button& button)
{
    const int tag = button.tag();
    for (int g = 0; g < m_dspTotal && g < m_scrollViewsArray.size(); ++g) {
        const int begin = description(g).value(kBtnBeginTag).toInt();
        if (!(begin < tag && tag <= begin + 2))
            continue;
        ScrollView* strip = m_scrollViewsArray[g];
        const qreal w = strip->frame().width();
        const qreal cw = strip->contentSize().width();
        const PointF offset = strip->contentOffset();
        qreal x = 0;
        if (tag == begin + 1) {
            x = offset.x() - w;
            if (x < 0)
                x = cw - w;
        } else {
            x = offset.x() + w;
            if (x > cw - w)
                x = 0;
        }
        strip->setContentOffset(PointF(x, offset.y()), true);
        return;
    }
}

// With begin tags 0, 50 and 100, tag 57 fails 57 < 50, passes 57 < 100 and becomes item 7 of group
// 50 / 50 = 1. The division requires begin tags of 50 times the group number. A tag past the last
// span selects nothing and is reported with the first begin tag.
void CustomToolBar::btnItemAction(Button& button)
{
    const int tag = button.tag();
    int beginTag = -1;
    if (!m_itemBeginTagArray.isEmpty()) {
        beginTag = m_itemBeginTagArray.first();
        for (int t : m_itemBeginTagArray) {
            if (tag < t + kTagSpan) {
                beginTag = t;
                setSelBtnStatus(t / kTagSpan, tag - t);
                break;
            }
        }
    }
    if (m_operation)
        m_operation->customToolBarItemClick(this, &button, beginTag);
}

// ----- CustomToolBarPopMenu

CustomToolBarPopMenu::CustomToolBarPopMenu(const RectF& frame) : CustomToolBar(frame)
{
    setScrollItemCountInPage(3);
    // The width is read once, at construction; a later setGroupBtnWidth moves the containers but
    // does not resize this button.
    m_switchBtn = makeButton(0, QStringLiteral(""), RectF(3, 1, nGroupBtnWidth() - 5, frame.height() - 2));
    m_switchBtn->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    m_switchBtn->setTitleColor(palette::kToolbarText);
    m_switchBtn->setTitleColor(palette::kPressedText, Button::Highlighted);
    m_switchBtn->addTarget(Control::TouchUpInside,
                           [this](Control& sender) { switchBtnAction(static_cast<Button&>(sender)); });
    // A child of the base view rather than of a container, so it survives the rebuilds in which
    // clearViews discards the containers.
    baseView()->addSubview(m_switchBtn);
    baseView()->setBackgroundColor(palette::kSheetBackground);
}

void CustomToolBarPopMenu::setSwitchBtnTitle(const QString& text)
{
    m_switchBtn->setTitle(text + QStringLiteral("▲"));
}

void CustomToolBarPopMenu::switchBtnAction(Button& button)
{
    if (m_operation)
        m_operation->groupBtnClick(this, &button);
}

// The containers share one place beside the switch button, since one shows at a time. With W = 320
// and the default widths each spans 260 points from x = 60; a paged strip gets 200 of them,
// between page buttons at 0 and 230.
RectF CustomToolBarPopMenu::containerFrame(int group, int groups, qreal W, qreal H) const
{
    Q_UNUSED(group);
    Q_UNUSED(groups);
    return RectF(nGroupBtnWidth(), 0, W - nGroupBtnWidth(), H);
}

RectF CustomToolBarPopMenu::stripFrame(bool paged, int groups, qreal W, qreal H) const
{
    Q_UNUSED(groups);
    if (paged)
        return RectF(nFlipPageBtnWidth(), 0, W - nGroupBtnWidth() - 2 * nFlipPageBtnWidth(), H);
    return RectF(0, 0, W - nGroupBtnWidth(), H);
}

RectF CustomToolBarPopMenu::leftPageFrame(qreal stripWidth, qreal H) const
{
    Q_UNUSED(stripWidth);
    return RectF(0, 2, nFlipPageBtnWidth(), H - 4);
}

RectF CustomToolBarPopMenu::rightPageFrame(qreal stripWidth, qreal H) const
{
    return RectF(nFlipPageBtnWidth() + stripWidth, 2, nFlipPageBtnWidth(), H - 4);
}

// Slots stay w apart while the button is 5 points narrower, which leaves a gap between neighbours.
RectF CustomToolBarPopMenu::itemFrame(int index, qreal w, qreal H) const
{
    return RectF(index * w, 2.5, w - 5, H - 5);
}

// A 170-point strip with 60-point items gives int(2.83 + 0.5) = 3, where the base class gives 2.
// Below half an item width the result is 0.
int CustomToolBarPopMenu::itemsPerPage(qreal stripWidth, qreal w) const
{
    // The nearest whole number of items.
    return w > 0 ? int(stripWidth / w + 0.5) : 0;
}

// Containers start hidden because they overlap; the expandToolBar call that ends drawContents
// uncovers the current one. If the current group is out of range, they all stay hidden.
void CustomToolBarPopMenu::decorateContainer(View* container, const QVariantMap& description, qreal H)
{
    Q_UNUSED(description);
    Q_UNUSED(H);
    container->setBackgroundColor(clearColor());
    container->setHidden(true);
}

// Before the first layout there are no strips, so the call returns with the title unchanged.
void CustomToolBarPopMenu::expandToolBar(int group, bool animate)
{
    if (group < 0 || group >= dspTotal() || group >= int(scrollViewsArray().size()))
        return;
    setSwitchBtnTitle(description(group).value(kBtnTitle).toString());
    expandShow(group, animate);
    scrollToSelectedPage(group, animate);
}

// The other containers are hidden at once, even when animating, so that overlapping strips do not
// show together. This comes before the range check, so an index out of range hides them all.
void CustomToolBarPopMenu::expandShow(int group, bool animate)
{
    const QList<View*>& containers = subViewsArray();
    if (containers.isEmpty())
        return;
    for (int i = 0; i < containers.size(); ++i) {
        if (i != group)
            containers[i]->setHidden(true);
    }
    if (group < 0 || group >= containers.size())
        return;
    View* shown = containers[group];
    if (animate)
        View::animate(0.5, [shown] { shown->setHidden(false); }, {}, AnimationCurve::EaseInOut);
    else
        shown->setHidden(false);
}
