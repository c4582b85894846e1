/*
 * Shows a row of equal-width buttons as one rounded, bordered control. Either setter, for titles
 * or for images, builds the buttons through makeSegment, which gives each its index as tag, the
 * caller's action and the handlers for the pressed colour. finishSegments then stores the colours
 * and styles the outer border. The height is not fixed at that point: layoutSubviews picks it by
 * orientation, and a status bar frame change asks for a new layout.
 */
#include "ui/shell/SegmentButton.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/SubviewSlot.h"
#include "ui/shell/TitleView.h"

// The observer is registered under this object because the callback captures it; the destructor
// must remove it, or a later notification would reach a destroyed view.
SegmentButton::SegmentButton(const RectF& frame) : View(frame)
{
    NotificationCenter::defaultCenter().addObserver(
        Application::kWillChangeStatusBarFrameNotification,
        [this](const Notification&) { willChangeStatusBar(); }, this);
}

SegmentButton::~SegmentButton()
{
    NotificationCenter::defaultCenter().removeObservers(this);
}

void SegmentButton::willChangeStatusBar()
{
    setNeedsLayout();
}

// Goes through liveViews, so callers get the buttons that still exist rather than the stored list
// itself.
QList<Button*> SegmentButton::buttons() const
{
    return liveViews(m_buttons);
}

// count must not be 0, which holds because both setters call this from inside their loop. A frame
// 300 wide with 3 segments gives buttons at 0, 100 and 200.
Button* SegmentButton::makeSegment(int index, int count, const QColor& borderClr,
                                   const Action& action)
{
    const qreal width = frame().width() / count;
    const qreal height = frame().height();
    auto* button = new Button(Button::Type::Custom, RectF(width * index, 0, width, height));
    button->layer().setBorderWidth(0.5);
    button->layer().setBorderColor(borderClr);
    button->layer().setMasksToBounds(true);
    button->setTag(index);
    if (action)
        button->addTarget(Control::TouchUpInside,
                          [action](Control& sender) { action(static_cast<Button&>(sender)); });
    // Leaving the button, lifting the finger or a cancelled touch all take the pressed colour
    // away, while dragging back in restores it through the next handler.
    button->addTarget(Control::TouchDragExit | Control::TouchUpInside | Control::TouchUpOutside
                          | Control::TouchCancel,
                      [this](Control& sender) { buttonUp(static_cast<Button&>(sender)); });
    button->addTarget(Control::TouchDown | Control::TouchDragEnter,
                      [this](Control& sender) { buttonDown(static_cast<Button&>(sender)); });
    return button;
}

// The pressed colour is the background colour passed in; buttonDown reads it later. The corner
// radius set here lasts until layoutSubviews sets its own.
void SegmentButton::finishSegments(const QColor& bgClr, const QColor& borderClr, qreal cornerRadius)
{
    m_bgNormalClr = bgClr;
    m_highLightClr = bgClr;
    layer().setCornerRadius(cornerRadius);
    layer().setBorderColor(borderClr);
    layer().setBorderWidth(1);
    layer().setMasksToBounds(true);
}

void SegmentButton::setSegmentWithTitles(const QStringList& titles, const QColor& bgClr,
                                         const QColor& borderClr, const QFont& titleFont,
                                         const QColor& titleClr, Action selAction)
{
    m_buttons.clear();
    const int count = int(titles.size());
    for (int i = 0; i < count; ++i) {
        Button* button = makeSegment(i, count, borderClr, selAction);
        button->setBackgroundColor(clearColor());
        button->titleLabel()->setFont(titleFont);
        button->setTitle(titles.at(i));
        button->setTitleColor(titleClr);
        addSubview(button);
        m_buttons.append(button);
    }
    finishSegments(bgClr, borderClr, 7);
}

void SegmentButton::setSegmentWithImages(const QList<Image>& images, const QColor& bgClr,
                                         const QColor& borderClr, Action selAction)
{
    m_buttons.clear();
    const int count = int(images.size());
    for (int i = 0; i < count; ++i) {
        Button* button = makeSegment(i, count, borderClr, selAction);
        button->setBackgroundColor(bgClr);
        button->setImage(images.at(i));
        addSubview(button);
        m_buttons.append(button);
    }
    finishSegments(bgClr, borderClr, 5);
}

// The tag is the segment's index from makeSegment. If no button carries it, nothing changes.
void SegmentButton::setBtnTitleByTag(const QString& title, int tag)
{
    for (View* subview : subviews()) {
        auto* button = dynamic_cast<Button*>(subview);
        if (button && button->tag() == tag)
            button->setTitle(title);
    }
}

void SegmentButton::buttonDown(Button& button)
{
    button.setBackgroundColor(m_highLightClr);
}

void SegmentButton::buttonUp(Button& button)
{
    button.setBackgroundColor(clearColor());
}

// The bounds are set only when the size differs, so a settled layout does not resize itself again.
// Segments keep their x and width and take the full height: for a height of 30 the centre is at
// 15, which puts the top at 0.
void SegmentButton::layoutSubviews()
{
    const bool landscape = TitleView::isLandscape();
    const qreal height = landscape ? m_horzViewHeight : m_vertViewHeight;
    if (bounds().size() != SizeF(frame().width(), height))
        setBounds(RectF(0, 0, frame().width(), height));
    for (View* subview : subviews()) {
        const RectF f = subview->frame();
        subview->setFrame(RectF(f.x(), f.y(), f.width(), height));
        subview->setCenter(PointF(subview->center().x(), height / 2));
    }
    layer().setCornerRadius(landscape ? 4 : 5);
}
