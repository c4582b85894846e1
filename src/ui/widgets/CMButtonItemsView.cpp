/*
 * Draws a strip of tabs with a marker under the chosen one and tells a delegate about taps.
 * buildStrip lays out the background, tabs, marker, separators and base line from a list of
 * titles; the variants differ in titles, pictures and colours. A tap moves the marker and
 * recolours the titles before it is reported, while a selection set from code changes the strip
 * without telling the delegate. The two- and three-title variants start empty and need initButtoms
 * before a selection has any effect.
 */
#include "ui/widgets/CMButtonItemsView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

namespace {

constexpr qreal kMarkerWidth = 10;
constexpr qreal kMarkerHeight = 7;
constexpr qreal kMarkerY = 28;
constexpr int kTitleSize = 14;
constexpr double kMarkerDuration = 0.3;  // seconds

ImageView* imageView(const RectF& frame, const Image& image)
{
    auto* view = new ImageView(frame);
    view->setImage(image);
    return view;
}

QColor flatSelected()
{
    return palette::kFlatTabChosenText;
}

} // namespace

// Leaves the strip without tabs, so a derived class can lay out its own instead of getting the
// default three. The width comes from the screen, not from the frame passed in.
CMButtonItemsView::CMButtonItemsView(const RectF& frame, ViewBaseController* controller, NoBuild)
    : ViewBase(frame, controller), m_width(Screen::main().applicationFrame().width())
{
    setBackgroundColor(clearColor());
}

CMButtonItemsView::CMButtonItemsView(const RectF& frame, ViewBaseController* controller)
    : CMButtonItemsView(frame, controller, NoBuild{})
{
    initButtoms();
}

QColor CMButtonItemsView::selectedColor()
{
    return palette::kTabChosenText;
}

void CMButtonItemsView::initButtoms()
{
    buildStrip({QStringLiteral("异动观察"), QStringLiteral("异动观察"), QStringLiteral("资讯")}, {0, 1, 2}, 0);
    recolour(0);
}

View* CMButtonItemsView::makeBackground(const RectF& frame)
{
    auto* background = imageView(frame, Gdip::getRetinaImage(QStringLiteral("centerBtnsBg.png")));
    return background;
}

// Centres the marker under a tab: the tab's left edge, plus half a tab, less half the marker. With
// a width of 320 and three tabs, index 1 gives 106.67 + 53.33 - 5 = 155.
RectF CMButtonItemsView::markerFrame(int index) const
{
    // An empty strip counts as one tab, which avoids a division by zero.
    const int k = qMax(1, int(m_btnsArray.size()));
    const qreal W = m_width;
    return RectF(index * W / k + W / (2 * k) - kMarkerWidth / 2, kMarkerY, kMarkerWidth, kMarkerHeight);
}

// Appends to the tab and separator lists without clearing them, so it is meant to run once for a
// strip.
void CMButtonItemsView::buildStrip(const QStringList& titles, const QList<int>& tags, int markerAt)
{
    const int k = int(titles.size());
    const qreal W = m_width;
    m_background = makeBackground(RectF(0, 0, W, kHeight));
    addSubview(m_background);
    for (int i = 0; i < k; ++i) {
        // Width and position are floating-point divisions, so the tabs fill the strip with no gap:
        // 320 over three tabs gives 106.67 each.
        auto* tab = new Button(Button::Type::Custom, RectF(i * W / k, 0, W / k, kHeight));
        // value() gives 0 when there are fewer tags than titles, instead of failing.
        tab->setTag(tags.value(i));
        tab->setBackgroundColor(clearColor());
        tab->setTitle(titles[i]);
        UtilView::setTitleFont(tab, Fonts::systemFont(kTitleSize));
        tab->setContentHorizontalAlignment(Control::HorizontalAlignment::Center);
        tab->setContentVerticalAlignment(Control::VerticalAlignment::Center);
        tab->addTarget(Control::TouchUpInside, [this](Control& sender) { btnAction(static_cast<Button&>(sender)); });
        // Tabs are added to the strip after the background, so they lie over it and over the
        // marker and separators, which are the background's children.
        addSubview(tab);
        m_btnsArray.append(tab);
    }
    // This must follow the loop, because markerFrame divides the width by the number of tabs
    // already in m_btnsArray.
    m_imgbgView = imageView(markerFrame(markerAt), Image::named(QStringLiteral("selfselected.png")));
    m_background->addSubview(m_imgbgView);
    // Starting at 1 puts a separator on each inner boundary only: three tabs get two.
    for (int i = 1; i < k; ++i) {
        View* separator = imageView(RectF(i * W / k, 8, 2, 14), Image::named(QStringLiteral("btnbreakline.png")));
        m_background->addSubview(separator);
        m_separators.append(separator);
    }
    m_bottomLine = imageView(RectF(0, kHeight - 1, W, 1), Image::named(QStringLiteral("yellowLine.png")));
    m_background->addSubview(m_bottomLine);
}

void CMButtonItemsView::setTitle(const QString& title, int forSegmentAtIndex)
{
    // An index without a tab is ignored, which also covers a strip not built yet.
    if (forSegmentAtIndex < 0 || forSegmentAtIndex >= m_btnsArray.size())
        return;
    m_btnsArray[forSegmentAtIndex]->setTitle(title);
}

void CMButtonItemsView::showBtnAnimation(View* view, const RectF& rect)
{
    if (view)
        View::animate(kMarkerDuration, [view, rect] { view->setFrame(rect); }, {}, AnimationCurve::EaseInOut);
}

// Recolours the whole strip, so the former choice is cleared without being remembered. An index
// that matches no tab, such as -1, leaves all titles in the plain colour.
void CMButtonItemsView::recolour(int index)
{
    for (int i = 0; i < m_btnsArray.size(); ++i)
        m_btnsArray[i]->setTitleColor(i == index ? selectedColor() : palette::kCaptionText);
}

// Changes the look only; storing the index and telling the delegate are left to the callers.
void CMButtonItemsView::selectTab(int index)
{
    showBtnAnimation(m_imgbgView, markerFrame(index));
    recolour(index);
}

void CMButtonItemsView::reportTap(Button& button)
{
    if (!m_delegate)
        return;
    // Stored before the delegate is called, so a delegate that asks for the current index during
    // the call gets the new one.
    m_currentIndex = button.tag();
    m_delegate->buttonItemsClick(&button);
}

void CMButtonItemsView::btnAction(Button& button)
{
    // Picture tabs after the first markerTabs open something else; the
    // selection stays.
    const int index = indexOfTab(&button);
    if (index >= 0 && index < m_markerTabs)
        selectTab(index);
    // Picture tabs are reported too, as this is how the delegate learns it should open what they
    // stand for.
    reportTap(button);
}

// ----- CMButtonItemsViewEx

CMButtonItemsViewEx::CMButtonItemsViewEx(const RectF& frame, ViewBaseController* controller)
    : CMButtonItemsView(frame, controller, NoBuild{})
{
    buildStrip({QStringLiteral("全部回答"), QStringLiteral("我的提问"), QStringLiteral("我要提问")}, {0, 1, 2}, 0);
    m_btnsArray[2]->setBackgroundImage(Image::named(QStringLiteral("iWantToAsk.png")));
    // Tabs 0 and 1 move the marker; a tap on tab 2, the one with the picture, is only reported.
    m_markerTabs = 2;
    recolour(0);
}

// ----- CMButtonItemsViewWithThreeItem

CMButtonItemsViewWithThreeItem::CMButtonItemsViewWithThreeItem(const RectF& frame, ViewBaseController* controller)
    : CMButtonItemsView(frame, controller, NoBuild{})
{
}

void CMButtonItemsViewWithThreeItem::initButtoms(const QString& text1, const QString& text2, const QString& text3)
{
    buildStrip({text1, text2, text3}, {0, 1, 2}, 0);
    recolour(0);
}

void CMButtonItemsViewWithThreeItem::setSelectedSegmentIndex(int index)
{
    // Before initButtoms the tab list is empty, so each index is refused here and the missing
    // marker is never reached.
    if (index < 0 || index >= m_btnsArray.size())
        return;
    m_selectedSegmentIndex = index;
    setCurrentIndex(index);
    selectTab(index);
}

// ----- CMButtonItemsViewWithFourItem

CMButtonItemsViewWithFourItem::CMButtonItemsViewWithFourItem(const RectF& frame, ViewBaseController* controller)
    : CMButtonItemsView(frame, controller, NoBuild{})
{
    buildStrip({QStringLiteral("盘中直击"), QStringLiteral("我的投顾"), QStringLiteral("高手追踪"),
                QStringLiteral("模拟交易")},
               {0, 1, 2, 3}, 0);
    // The last two are picture buttons inside their quarter.
    const qreal W = stripWidth();
    for (int i : {2, 3}) {
        // Each picture is 10 points narrower than its quarter, with 6.5 free on the left and 3.5
        // on the right. At a width of 320, tab 2 starts at 160 + 6.5 = 166.5 and is 70 wide.
        m_btnsArray[i]->setFrame(RectF(i * W / 4 + 6.5, 2.5, W / 4 - 10, 30));
        m_btnsArray[i]->setBackgroundImage(Image::named(QStringLiteral("match_entrance.png")));
    }
    m_markerTabs = 2;
    recolour(0);
}

void CMButtonItemsViewWithFourItem::recolour(int index)
{
    // The base colours go on first and the chosen tab is painted over them. The picture tabs need
    // the lighter text.
    for (int i = 0; i < m_btnsArray.size(); ++i)
        m_btnsArray[i]->setTitleColor(i < 2 ? palette::kTabText : palette::kTabTextLight);
    if (index >= 0 && index < m_btnsArray.size())
        m_btnsArray[index]->setTitleColor(selectedColor());
}

void CMButtonItemsViewWithFourItem::setSelectedSegmentIndex(int index)
{
    if (index < 0 || index >= m_btnsArray.size())
        return;
    m_selectedSegmentIndex = index;
    setCurrentIndex(index);
    // The marker belongs to the two text tabs. Choosing a picture tab changes the title colour and
    // leaves the marker where it was.
    if (index < 2)
        showBtnAnimation(m_imgbgView, markerFrame(index));
    recolour(index);
}

// ----- CMButtonItemsViewWithTwoItem

CMButtonItemsViewWithTwoItem::CMButtonItemsViewWithTwoItem(const RectF& frame, ViewBaseController* controller)
    : CMButtonItemsView(frame, controller, NoBuild{})
{
}

void CMButtonItemsViewWithTwoItem::initButtoms(const QString& text1, const QString& text2)
{
    buildStrip({text1, text2}, tabTags(), 0);
    m_background->setTag(kBackgroundTag);
    // resetButtonsFrame finds the marker again by this tag, so the two must stay in step.
    m_imgbgView->setTag(kMarkerTag);
    // Two titles give exactly one separator, so first() has something to return.
    m_separators.first()->setTag(kSeparatorTag);
    m_bottomLine->setTag(kBottomLineTag);
    // The marker is only ever moved; the titles show the selection.
    m_imgbgView->setHidden(true);
    recolour(0);
}

void CMButtonItemsViewWithTwoItem::setSelectedSegmentIndex(int index)
{
    // An empty tab list means the strip was not built and the marker used below does not exist
    // yet.
    if (m_btnsArray.isEmpty())
        return;
    // Choosing the index already stored does nothing. The value -1 is a request of its own: it
    // takes the chosen colour off both titles.
    if (index != currentIndex() && index >= 0 && index < m_btnsArray.size()) {
        m_imgbgView->setHidden(true);
        m_selectedSegmentIndex = index;
        setCurrentIndex(index);
        selectTab(index);
    } else if (index == -1) {
        m_imgbgView->setHidden(true);
        recolour(-1);
    }
}

void CMButtonItemsViewWithTwoItem::btnAction(Button& button)
{
    // The marker is missing before the strip is built, and can also be null after the lookup by
    // tag in resetButtonsFrame.
    if (!m_imgbgView)
        return;
    m_imgbgView->setHidden(true);
    selectTab(indexOfTab(&button));
    reportTap(button);
}

void CMButtonItemsViewWithTwoItem::resetButtonsFrame(const RectF& rect)
{
    // The lines below index both tabs and the separator directly, so an unbuilt strip has to stop
    // here.
    if (m_btnsArray.size() < 2)
        return;
    const qreal a = rect.width();
    // The new width must be in place before markerFrame is called, which computes from it. For a
    // width of 200 the first tab is 100 wide and the marker starts at 50 - 5 = 45.
    setStripWidth(a);
    m_background->setFrame(RectF(0, 0, a, kHeight));
    m_btnsArray[0]->setFrame(RectF(0, 0, a / 2, kHeight));
    m_btnsArray[1]->setFrame(RectF(a / 2, 0, a / 2, kHeight));
    m_imgbgView = dynamic_cast<ImageView*>(m_background->viewWithTag(kMarkerTag));
    if (m_imgbgView) {
        m_imgbgView->setFrame(markerFrame(0));
        m_imgbgView->setHidden(true);
    }
    // Only x follows the new width. The y is read back from the separator because the flat variant
    // centres it, while the picture variant puts it at 8.
    m_separators.first()->setFrame(RectF(a / 2, m_separators.first()->frame().y(), 2, 14));
    m_bottomLine->setFrame(RectF(0, kHeight - 1, a, 1));
}

// ----- CMButtonItemsViewWithTwoItemIOS7

CMButtonItemsViewWithTwoItemIOS7::CMButtonItemsViewWithTwoItemIOS7(const RectF& frame,
                                                                   ViewBaseController* controller)
    : CMButtonItemsViewWithTwoItem(frame, controller)
{
}

// Returns a plain coloured view, so code that handles the background must not take it for an
// ImageView.
View* CMButtonItemsViewWithTwoItemIOS7::makeBackground(const RectF& frame)
{
    auto* background = new View(frame);
    background->setBackgroundColor(palette::kFlatTabBackground);
    return background;
}

void CMButtonItemsViewWithTwoItemIOS7::initButtoms(const QString& text1, const QString& text2)
{
    // The separator and base line restyled below exist only once this call has built the strip.
    CMButtonItemsViewWithTwoItem::initButtoms(text1, text2);
    // Flat look: plain views in place of the pictures.
    const qreal W = stripWidth();
    View* separator = m_separators.first();
    separator->setFrame(RectF(W / 2, (kHeight - 14) / 2, 2, 14));
    // The cast holds because buildStrip makes its separators through imageView. Emptying the
    // picture lets the background colour set next show alone.
    static_cast<ImageView*>(separator)->setImage(Image());
    separator->setBackgroundColor(palette::kFlatTabSeparator);
    static_cast<ImageView*>(m_bottomLine)->setImage(Image());
    m_bottomLine->setBackgroundColor(palette::kFlatTabBaseLine);
}

void CMButtonItemsViewWithTwoItemIOS7::recolour(int index)
{
    // Follows the same rule as the base strip, so -1 clears the choice here too, but with the flat
    // look's colours.
    for (int i = 0; i < m_btnsArray.size(); ++i)
        m_btnsArray[i]->setTitleColor(i == index ? flatSelected() : palette::kFlatTabText);
}
