/*
 * Shows a picture guide in a scroll view and closes it by sliding it away. Layout is a by-product
 * of drawing: ClassicCaseView::drawRect records where each page or case starts and reports the
 * total size, and the overlay then sets its scroll range and jumps to the opening index. Key
 * handling relies on those recorded starts, so it has none to work with until the first draw. The
 * closing keys, the close button and a swipe past the last page lead to removeHelpTipView, whose
 * animation ends in removeAction.
 */
#include "ui/widgets/ClassicCaseViewTip.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>

namespace {

// These two counts size the case view's own frame. The scroll range is replaced after drawing by
// the size really used.
constexpr int kSidewaysPages = 10;   // the sideways content is ten screens wide
constexpr int kVerticalScreens = 14;  // the vertical content is fourteen screens high
constexpr qreal kTitleHeight = 25;
constexpr qreal kCaseGap = 25;
constexpr double kSlideOutDuration = 0.3;  // seconds

QColor caseGrey()
{
    return palette::kCaseText;
}

} // namespace

// ----- ClassicCaseView

ClassicCaseView::ClassicCaseView(const RectF& frame) : View(frame)
{
    setBackgroundColor(clearColor());
    setOpaque(false);
}

// Both modes build the offsets and content size while painting. Sideways pages are as wide as the
// screen: three pictures on a 320-point screen give offsets 0, 320 and 640 and a content width of
// 960.
void ClassicCaseView::drawRect(GraphicsContext& context, const RectF& rect)
{
    const RectF S = Screen::main().bounds();
    QList<int> offsets;
    SizeF content;
    if (!m_isVertScroll) {
        for (int i = 0; i < m_imgArray.size(); ++i) {
            Gdip::drawImage(&context, RectF(i * S.width(), S.y(), S.width(), S.height()),
                            Gdip::getRetinaImage(m_imgArray[i]), QPainter::CompositionMode_SourceOver, 1);
            offsets.append(int(i * S.width()));
        }
        content = SizeF(S.width() * m_imgArray.size(), rect.height());
    } else {
        const qreal width = rect.width();
        const QFont textFont = UtilView::GetSysFont2(m_fontSize);
        // y runs down the column. On a 480-point-high screen, a text 40 high puts the first
        // picture at 25 + 40 = 65 and the next case at 65 + 480 + 25 = 570.
        qreal y = 0;
        for (int i = 0; i < m_titleArray.size(); ++i) {
            offsets.append(int(y));
            Gdip::drawStringInRectEx(&context, true, m_fontSize + 1, false, m_titleArray[i],
                                     RectF(0, y, width, kTitleHeight), TextAlignment::Left,
                                     LineBreakMode::WordWrap, caseGrey());
            // value() yields an empty string when there are fewer texts than titles, so a short
            // list does not index out of range; the picture name is fetched the same way.
            const QString text = m_contentArray.value(i);
            // The height is measured before drawing because it sets both the text's rectangle and
            // the picture's position. Keep the size and width equal to those used for drawing.
            const qreal t = UtilView::getDspStringSize(text, textFont, RectF(0, 0, width, 0)).height();
            Gdip::drawStringInRectEx(&context, false, m_fontSize, false, text, RectF(0, y + kTitleHeight, width, t),
                                     TextAlignment::Left, LineBreakMode::WordWrap, caseGrey());
            const qreal pictureY = int(y + kTitleHeight + t);
            Gdip::drawImage(&context, RectF(0, pictureY, width, S.height()),
                            Gdip::getRetinaImage(m_imgArray.value(i)), QPainter::CompositionMode_SourceOver, 1);
            y = pictureY + S.height() + kCaseGap;
        }
        content = SizeF(width, y);
    }
    // The offsets must be stored before the delegate is called, since the overlay reads them back
    // through offsetArray() inside that call.
    m_offsetArray = offsets;
    if (m_delegate)
        m_delegate->changeScrollViewContentSize(this, content);
}

// ----- ClassicCaseViewTip

ClassicCaseViewTip::ClassicCaseViewTip(const RectF& frame, bool isVertical, int index)
    : View(frame), m_showIndex(index), m_vertical(isVertical)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    const SizeF caseSize = isVertical ? SizeF(w, kVerticalScreens * h) : SizeF(kSidewaysPages * w, h);
    if (isVertical)
        Application::shared().setStatusBarHidden(true);

    m_scrollV = new ScrollView(RectF(0, 0, w, h));
    m_scrollV->setScrollEnabled(true);
    // Paging suits only the sideways mode; cases vary in height with their text.
    m_scrollV->setPagingEnabled(!isVertical);
    m_scrollV->setShowsHorizontalScrollIndicator(false);
    m_scrollV->setDelegate(this);
    // In vertical mode the content size is first set when the case view has been drawn.
    if (!isVertical)
        m_scrollV->setContentSize(caseSize);
    addSubview(m_scrollV);

    m_caseView = new ClassicCaseView(RectF(PointF(0, 0), caseSize));
    m_caseView->setIsVertScroll(isVertical);
    m_caseView->setCaseViewDelegate(this);
    m_scrollV->addSubview(m_caseView);
    setBackgroundColor(palette::kScreenBackground);

    if (!isVertical) {
        m_pageCtrl = new PageControl(RectF(0, h - 40, w, 10));
        // The case view was just created and has no pictures yet, so this count starts at 0.
        m_pageCtrl->setNumberOfPages(int(m_caseView->imgArray().size()));
        addSubview(m_pageCtrl);
    }

    // The close button's box is faint over the pages; its title reads in
    // full (a faint title would be lost on the dark ground).
    const RectF closeFrame(w - 70, h - 40, 65, 32);
    auto* closeBox = new ImageView(closeFrame);
    closeBox->setImage(Image::named(QStringLiteral("BG_W55H32.png")));
    closeBox->setAlpha(0.3);
    closeBox->setUserInteractionEnabled(false);
    addSubview(closeBox);
    m_closeBtn = new Button(Button::Type::Custom, closeFrame);
    m_closeBtn->setTitle(QStringLiteral("关闭"));
    m_closeBtn->setTitleColor(palette::kCaptionText);
    UtilView::setTitleFont(m_closeBtn, Fonts::boldSystemFont(15));
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control& sender) { btnAction(static_cast<Button&>(sender)); });
    addSubview(m_closeBtn);
    appevents::watch(this, m_watchingKeys, true);
}

// Covers an overlay destroyed without passing through removeAction.
ClassicCaseViewTip::~ClassicCaseViewTip()
{
    appevents::watch(this, m_watchingKeys, false);
}

bool ClassicCaseViewTip::eventFilter(QObject* watched, QEvent* event)
{
    // Only a shown overlay takes the keys, and not under an alert or menu
    // up over it; Ctrl and Alt chords stay the window's (Ctrl+L turns it).
    if (event->type() == QEvent::KeyPress && window() && !isHidden() && !overlays::up()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not in this mask, so Shift with a key acts like the key alone.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return handleKey(key->key());
    }
    return View::eventFilter(watched, event);
}

// Returns true on every path, which makes the event filter swallow the key.
bool ClassicCaseViewTip::handleKey(int key)
{
    // During the slide-out keys are still swallowed but do nothing, so a second Escape cannot
    // start another animation.
    if (m_closing)
        return true;
    const int count = int(m_caseView->offsetArray().size());
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        removeHelpTipView();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        // With three pages, a forward key on index 2 closes the overlay. In vertical mode the step
        // past the last case goes to turnTo, which ignores it.
        if (!m_vertical && shownIndex() >= count - 1)
            removeHelpTipView();
        else
            turnTo(shownIndex() + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        turnTo(shownIndex() - 1);
        break;
    default:
        // Nothing typed reaches the screen beneath.
        break;
    }
    return true;
}

// Offsets ascend, so the last match wins. The half point absorbs rounding: with starts 0, 320 and
// 640, a scroll position of 319.6 counts as page 1, while 300 is still page 0. Without offsets the
// result is 0.
int ClassicCaseViewTip::shownIndex() const
{
    const qreal at = m_vertical ? m_scrollV->contentOffset().y() : m_scrollV->contentOffset().x();
    const QList<int>& offsets = m_caseView->offsetArray();
    int index = 0;
    for (int i = 0; i < offsets.size(); ++i) {
        if (offsets[i] <= at + 0.5)
            index = i;
    }
    return index;
}

void ClassicCaseViewTip::turnTo(int index)
{
    const QList<int>& offsets = m_caseView->offsetArray();
    if (index < 0 || index >= offsets.size())
        return;
    m_scrollV->setContentOffset(m_vertical ? PointF(0, offsets[index]) : PointF(offsets[index], 0), false);
    if (m_pageCtrl)
        m_pageCtrl->setCurrentPage(index);
}

// Called from the case view's drawing, so each redraw returns to m_showIndex. The content size is
// set first, so that the offset falls within the new range. An index outside the offsets opens at
// the start.
void ClassicCaseViewTip::changeScrollViewContentSize(ClassicCaseView* caseView, const SizeF& size)
{
    m_scrollV->setContentSize(size);
    qreal offset = 0;
    const QList<int>& offsets = caseView->offsetArray();
    if (m_showIndex >= 0 && m_showIndex < offsets.size())
        offset = offsets[m_showIndex];
    if (m_pageCtrl)
        m_pageCtrl->setCurrentPage(m_showIndex);
    m_scrollV->setContentOffset(m_vertical ? PointF(0, offset) : PointF(offset, 0), false);
}

void ClassicCaseViewTip::scrollViewDidScroll(ScrollView& view)
{
    if (m_vertical)
        return;
    // Three 320-point pages give a limit of 960 - 320 + 20 = 660, so a position of 661 arms
    // closing. This only sets the flag; the overlay stays until the scrolling comes to rest.
    if (int(view.contentOffset().x()) > int(view.contentSize().width()) - view.frame().width() + kCloseOvershoot)
        m_closeTipView = true;
}

void ClassicCaseViewTip::scrollViewDidEndDecelerating(ScrollView& view)
{
    // The division needs a non-zero width and drops the fraction: 640 / 320 is page 2. It agrees
    // with the recorded offsets when the scroll view is as wide as the screen.
    if (m_pageCtrl && view.frame().width() > 0)
        m_pageCtrl->setCurrentPage(int(view.contentOffset().x() / view.frame().width()));
    if (m_closeTipView) {
        m_closeTipView = false;
        removeHelpTipView();
    }
}

void ClassicCaseViewTip::btnAction(Button& button)
{
    Q_UNUSED(button);
    removeHelpTipView();
}

void ClassicCaseViewTip::removeHelpTipView()
{
    m_closing = true;
    RectF out = frame();
    out.moveLeft(out.x() - out.width());
    // The overlay may be destroyed before the animation finishes; the guarded pointer is then null
    // and the completion does nothing.
    const QPointer<ClassicCaseViewTip> self = this;
    View::animate(kSlideOutDuration, [this, out] { setFrame(out); }, [self](bool) {
        if (self)
            self->removeAction();
    });
}

// Key watching stops and the status bar returns before discard(), which must stay last because the
// overlay may not be used after it.
void ClassicCaseViewTip::removeAction()
{
    appevents::watch(this, m_watchingKeys, false);
    Application::shared().setStatusBarHidden(false);
    discard();
}
