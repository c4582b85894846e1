/*
 * Shows the paging hint of a list: two lines of text with an arrow or a spinner to their left. It
 * neither tracks scrolling nor loads anything; its owner reports each stage. During a pull,
 * changArrowAnimate() flips the arrow and can ask for release, and resetArrowAnimate() undoes
 * that. startRefreshAction() then swaps the arrow for the spinner, and endRefreshAction() swaps
 * them back and restores the prompt. The row range in the lower line comes from the position and
 * total members at the moment of the call.
 */
#include "ui/shell/ListViewAnimation.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"

namespace {

constexpr double kArrowTurnSeconds = 0.3;

void turnArrow(ImageView* arrow, qreal degrees)
{
    // Built from the identity each time, so the angle is absolute: asking for 180 twice leaves the
    // arrow flipped instead of turning it back.
    QTransform turned;
    if (degrees != 0)
        turned.rotate(degrees);
    // Scrolling asks on every step; only a change of direction animates.
    if (arrow->transform() == turned)
        return;
    View::animate(kArrowTurnSeconds, [arrow, turned] { arrow->setTransform(turned); }, {},
                  AnimationCurve::EaseInOut);
}

// New size with the same x and bottom edge.
void resizeKeepingBottom(View* view, const SizeF& size)
{
    const RectF old = view->frame();
    // A label at y 0 and 36 high that is given a height of 20 moves to y 16, so its bottom edge
    // stays at 36.
    view->setFrame(RectF(old.x(), old.bottom() - size.height(), size.width(), size.height()));
}

} // namespace

ListViewAnimation::ListViewAnimation(const RectF& frame)
    : View(frame),
      m_topLabTxt(new Label()),
      m_bottomLabTxt(new Label()),
      m_arrowImag(new ImageView()),
      m_activityV(new ActivityIndicatorView(ActivityIndicatorView::Style::White)),
      m_rtScroll(frame)
{
    setBackgroundColor(clearColor());
    setOpaque(false);
    // Left edge of both text lines; the arrow ends exactly here. A width of 320 gives 96.
    const int x0 = int(frame.width() * 0.3);
    const qreal h = m_animationHeight;
    m_topLabTxt->setFrame(RectF(x0, 0, frame.width(), h * 0.6));
    m_bottomLabTxt->setFrame(RectF(x0, h * 0.4, frame.width(), h * 0.4));
    m_arrowImag->setFrame(RectF(x0 - m_arrowWidth, 0, m_arrowWidth, m_arrowHeight));
    const qreal side = m_activeHeight;
    // Centred on a point 0.7 arrow widths left of the text and halfway down, so the spinner
    // appears where the arrow was.
    m_activityV->setFrame(RectF(x0 - m_arrowWidth * 0.7 - side / 2, h * 0.5 - side / 2, side, side));
    // Keeps the spinner invisible outside a refresh, since it shares its place with the arrow.
    m_activityV->setHidesWhenStopped(true);
    // The casts give the braced list a single element type; without them the loop does not
    // compile, as the pointers are of different classes.
    for (View* view : {static_cast<View*>(m_topLabTxt), static_cast<View*>(m_bottomLabTxt),
                       static_cast<View*>(m_arrowImag), static_cast<View*>(m_activityV)}) {
        view->setBackgroundColor(clearColor());
        addSubview(view);
    }
}

// Lays the parts out again with proportions slightly different from the constructor's: the text
// starts at 0.32 of the width (102 for 320), and the spinner is left-aligned with the arrow and
// centred on the lower line. The width is taken from m_rtScroll, not from the view's current
// frame.
void ListViewAnimation::resizeContentsView()
{
    const qreal width = m_rtScroll.width();
    const int x0 = int(width * 0.32);
    const qreal h = m_animationHeight;
    m_topLabTxt->setFrame(RectF(x0, 0, width, h * 0.6));
    m_bottomLabTxt->setFrame(RectF(x0, h * 0.4, width, h * 0.4));
    m_arrowImag->setFrame(RectF(x0 - m_arrowWidth, 0, m_arrowWidth, m_arrowHeight));
    m_activityV->setFrame(RectF(x0 - m_arrowWidth, h * 0.4 + (h * 0.4 - m_activeHeight) * 0.5,
                                m_activeHeight, m_activeHeight));
}

QString ListViewAnimation::pullPrompt(bool top)
{
    return top ? QStringLiteral("下拉可翻到上一页...") : QStringLiteral("上拉可翻到下一页...");
}

QString ListViewAnimation::rangeText() const
{
    // The start is zero-based and the end is printed as it is, so it counts as exclusive: start
    // 20, end 40 and total 95 read "查看 21~40条(共 95条)". Positions changed later show only after the
    // next call that writes this text.
    return QStringLiteral("查看 %1~%2条(共 %3条)").arg(m_startPos + 1).arg(m_endPos).arg(m_totalCount);
}

void ListViewAnimation::startRefreshAction()
{
    m_activityV->startAnimating();
    m_arrowImag->setHidden(true);
    m_topLabTxt->setText(QStringLiteral("正在下载数据..."));
    m_bottomLabTxt->setText(rangeText());
}

// Unlike the form without arguments, it blanks the upper line and puts the loading message in the
// lower one, with no row range.
void ListViewAnimation::startRefreshAction(int page, int pageCount)
{
    Q_UNUSED(page);
    Q_UNUSED(pageCount);
    m_activityV->startAnimating();
    m_arrowImag->setHidden(true);
    m_topLabTxt->setText(QStringLiteral(""));
    m_bottomLabTxt->setText(QStringLiteral("正在下载数据..."));
}

// Makes the arrow visible again but leaves its rotation alone; resetArrowAnimate() is what turns
// it back.
void ListViewAnimation::endRefreshAction(bool top)
{
    m_activityV->stopAnimating();
    m_arrowImag->setHidden(false);
    m_topLabTxt->setText(pullPrompt(top));
    m_bottomLabTxt->setText(rangeText());
}

void ListViewAnimation::endRefreshAction(bool top, int pageCount)
{
    m_activityV->stopAnimating();
    m_arrowImag->setHidden(false);
    m_topLabTxt->setText(QStringLiteral(""));
    // The number is a count of rows, not of pages: 20 with top set gives "下拉查看前20条数据".
    m_bottomLabTxt->setText(top ? QStringLiteral("下拉查看前%1条数据").arg(pageCount)
                                : QStringLiteral("上拉查看后%1条数据").arg(pageCount));
}

void ListViewAnimation::changArrowAnimate(int unused, bool isChangeText)
{
    Q_UNUSED(unused);
    turnArrow(m_arrowImag, 180);
    // Without isChangeText the upper line keeps its text, for example the blank left by the
    // endRefreshAction() form that takes a count.
    if (isChangeText)
        m_topLabTxt->setText(QStringLiteral("松开立即刷新数据..."));
}

void ListViewAnimation::resetArrowAnimate(bool top, bool isChangeText)
{
    turnArrow(m_arrowImag, 0);
    if (isChangeText)
        m_topLabTxt->setText(pullPrompt(top));
}

// Stops only the spinner. An arrow hidden by startRefreshAction() stays hidden until
// endRefreshAction() shows it.
void ListViewAnimation::resetAnimateView()
{
    m_activityV->stopAnimating();
}

// The constructor sets no image, so the arrow has nothing to draw before this call.
void ListViewAnimation::setArrowImage(const Image& image)
{
    m_arrowImag->setImage(image);
}

// Lasts only until the next refresh call or arrow change that writes the upper line.
void ListViewAnimation::setTopLabelTxt(const QString& text)
{
    m_topLabTxt->setText(text);
}

void ListViewAnimation::setBottomLabelText(const QString& text)
{
    m_bottomLabTxt->setText(text);
}

void ListViewAnimation::setTopLabelTextColor(const QColor& color)
{
    m_topLabTxt->setTextColor(color);
}

void ListViewAnimation::setBottomLabelTextColor(const QColor& color)
{
    m_bottomLabTxt->setTextColor(color);
}

void ListViewAnimation::setTopLabelTextFont(const QFont& font)
{
    m_topLabTxt->setFont(font);
}

void ListViewAnimation::setBottomLabelTextFont(const QFont& font)
{
    m_bottomLabTxt->setFont(font);
}

void ListViewAnimation::setTopLabeltextAligment(int alignment)
{
    m_topLabTxt->setTextAlignment(alignmentOf(alignment));
}

void ListViewAnimation::setBottomLabeltextAligment(int alignment)
{
    m_bottomLabTxt->setTextAlignment(alignmentOf(alignment));
}

// resizeContentsView() sets both label frames afresh, so a size given here has to come after it.
void ListViewAnimation::setTopLabelFrameSize(const SizeF& size)
{
    resizeKeepingBottom(m_topLabTxt, size);
}

void ListViewAnimation::setBottomLabelFrameSize(const SizeF& size)
{
    resizeKeepingBottom(m_bottomLabTxt, size);
}
