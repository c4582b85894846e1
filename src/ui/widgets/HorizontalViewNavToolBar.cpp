/*
 * Builds and runs the top bar of the landscape chart. The constructor makes the child views, lays
 * them out through configToolBar, and only then subscribes to the market notifications and starts
 * the clock timer. After that the chart pushes texts and colours in through the setters, while
 * taps travel the other way, through three small handlers to the attached operation. The clock
 * label and the activity indicator share one place, and the two notification handlers decide which
 * of them is visible.
 */
#include "ui/widgets/HorizontalViewNavToolBar.h"

#include "market/net/NetDataComm.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/SegmentButton.h"
#include "ui/shell/UtilView.h"

#include <QtCore/QLocale>

#include <cmath>

namespace {

constexpr qreal kBackgroundHeight = 40;
constexpr qreal kSegmentHeight = 32;
constexpr int kSegmentFixedHeight = 30;  // in both orientations
// The clock's room and its distance from the right edge (查询's room).
constexpr qreal kClockWidth = 44;
constexpr qreal kClockRight = 43;

QString clockText()
{
    // 24-hour digits whatever the user's settings.
    return QLocale(QStringLiteral("en_US")).toString(Clock::currentDateTime().time(), QStringLiteral("HH:mm"));
}

} // namespace

HorizontalViewNavToolBar::HorizontalViewNavToolBar(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    lTitle = makeLabel();
    lCode = makeLabel();
    lPrice = makeLabel();
    lZdf = makeLabel();
    lZf = makeLabel();
    lTime = makeLabel();
    activityView = new ActivityIndicatorView(ActivityIndicatorView::Style::White);
    setFontsize(kFontSize);
    // The title is laid out in 16 points and may shrink as far as 14 to fit its room.
    lTitle->setAdjustsFontSizeToFitWidth(true);
    lTitle->setMinimumFontSize(kFontSize);
    setBackgroundColor(palette::kToolbarBackground);

    m_background = new ImageView(RectF(0, 0, frame.width(), kBackgroundHeight));
    const Image background = Image::named(QStringLiteral("BG_32H.png"));
    // A null image has no size to halve and is passed on as it is. Otherwise the stretch point is
    // the middle, so that the picture's ends keep their shape.
    m_background->setImage(background.isNull()
                               ? background
                               : background.stretchable(background.size().width() / 2, background.size().height() / 2));
    addSubview(m_background);

    segCtrl = new SegmentButton();
    segCtrlR = new SegmentButton();
    m_leftArrow = makeArrow(kLeftArrowTag, QStringLiteral("Left_TR.png"));
    m_rightArrow = makeArrow(kRightArrowTag, QStringLiteral("Right_TR.png"));
    for (View* view : std::initializer_list<View*>{segCtrl, m_leftArrow, m_rightArrow, lTime, lTitle, lCode, lPrice,
                                                   lZdf, lZf, activityView, segCtrlR})
        addSubview(view);

    // Uses the background, labels, segments, arrows and indicator without null checks, and reads
    // the font size, so it has to come after all of them are set up.
    configToolBar(frame);

    auto& center = NotificationCenter::defaultCenter();
    // Both observers are registered with this object as the owner, which is what the destructor
    // removes them by.
    center.addObserver(kRequestNotification, [this](const Notification&) { localRequsetCallBack(); }, this);
    center.addObserver(kResponseNotification, [this](const Notification&) { localResponseCallback(); }, this);
    timer = Timer::scheduled(kClockInterval, true, [this](Timer&) { handleTimer(); });
}

HorizontalViewNavToolBar::~HorizontalViewNavToolBar()
{
    // The timer and the observers call into this object, so both are stopped before its members
    // go.
    timer.reset();
    NotificationCenter::defaultCenter().removeObservers(this);
}

Label* HorizontalViewNavToolBar::makeLabel()
{
    auto* label = new Label();
    label->setBackgroundColor(clearColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(palette::kToolbarText);
    return label;
}

Button* HorizontalViewNavToolBar::makeArrow(int tag, const QString& image)
{
    auto* button = new Button(Button::Type::Custom);
    button->setTag(tag);
    button->setBackgroundColor(clearColor());
    button->setShowsTouchWhenHighlighted(true);
    button->setImage(Gdip::getRetinaImage(image));
    // Both arrows share one handler; the tag on the button passed along tells previous from next.
    button->addTarget(Control::TouchUpInside, [this](Control& sender) { pageBtnAction(static_cast<Button&>(sender)); });
    return button;
}

void HorizontalViewNavToolBar::configToolBar(const RectF& frame)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    const int size = fontsize();
    const qreal textHeight = UtilView::GetSysFontHeight2(size);

    m_background->setFrame(RectF(0, 0, w, kBackgroundHeight));

    // Centred in the bar's height: with h = 40 the top is (40 - 32) / 2 = 4.
    segCtrl->setFrame(RectF(2, (h - kSegmentHeight) / 2, 84, kSegmentHeight));
    segCtrlR->setFrame(RectF(w - 43, (h - kSegmentHeight) / 2, 42, kSegmentHeight));
    // Titles, colours and handlers are set at the first layout. Later layouts just move the
    // segments, so a title put in by setSwitchBtnTitle() survives them.
    if (!m_segmentsBuilt) {
        const QFont font = Fonts::systemFont(14);
        segCtrl->setSegmentWithTitles({QStringLiteral("返回"), QStringLiteral("分时")}, palette::kSegmentFace,
                                      palette::kSegmentBorder, font, palette::kSegmentText,
                                      [this](Button& sender) { segmentAction(sender); });
        segCtrlR->setSegmentWithTitles({QStringLiteral("查询")}, palette::kSegmentFace, palette::kSegmentBorder,
                                       font, palette::kSegmentText,
                                       [this](Button& sender) { segmentRAction(sender); });
        for (SegmentButton* segments : {segCtrl, segCtrlR}) {
            segments->setHighLightClr(palette::kSegmentPressed);
            segments->setHorzViewHeight(kSegmentFixedHeight);
            segments->setVertViewHeight(kSegmentFixedHeight);
        }
        m_segmentsBuilt = true;
    }

    // From the right: 查询, the clock, the next arrow, each in a room of its
    // own (the indicator takes the clock's room while it spins).
    m_leftArrow->setFrame(RectF(w - 254, 0, 30, h));
    // With w = 568 this arrow spans 451 to 481, the clock 481 to 525 and 查询 525 to 567.
    m_rightArrow->setFrame(RectF(w - kClockRight - kClockWidth - 30, 0, 30, h));

    lTime->setFrame(RectF(w - kClockRight - kClockWidth, 0, kClockWidth, h));
    lTime->setFont(Fonts::boldSystemFont(size));
    lTime->setText(clockText());

    lTitle->setFrame(RectF(w - 234, 0, 133, 0.6 * h));
    lTitle->setFont(Fonts::boldSystemFont(16));
    lCode->setFrame(RectF(w - 234, h / 2, 133, UtilView::GetSysFontHeight2(14)));
    lCode->setFont(Fonts::boldSystemFont(14));
    lPrice->setFrame(RectF(88, 0, 80, h));
    lPrice->setFont(Fonts::boldSystemFont(20));

    // The two change figures meet at the middle of the bar: with h = 40 and a text height of 17
    // the upper one starts at 3 and the lower one at 20. In a low bar the upper start would turn
    // negative and is held at 0.
    lZdf->setFrame(RectF(168, qMax<qreal>(0, std::floor(h / 2 - textHeight)), 68, textHeight));
    lZdf->setTextAlignment(TextAlignment::Left);
    lZdf->setFont(Fonts::boldSystemFont(size));
    lZf->setFrame(RectF(168, h / 2, 68, textHeight));
    lZf->setTextAlignment(TextAlignment::Left);
    lZf->setFont(Fonts::boldSystemFont(size));

    // Read after the clock has its frame, so that the indicator spins at the clock's centre. A
    // layout ends in the idle state, with the clock shown, until the next request notification.
    activityView->setCenter(lTime->center());
    activityView->startAnimating();
    activityView->setHidden(true);
    lTime->setHidden(false);
}

void HorizontalViewNavToolBar::setNavTitle(const QString& name, const QString& code)
{
    lTitle->setText(name);
    lCode->setText(code);
}

void HorizontalViewNavToolBar::setPriceString(const QString& text, const QColor& color)
{
    lPrice->setTextColor(color);
    lPrice->setText(text);
}

void HorizontalViewNavToolBar::setZDFString(const QString& text, const QColor& color)
{
    lZdf->setTextColor(color);
    lZdf->setText(text);
}

void HorizontalViewNavToolBar::setZFString(const QString& text, const QColor& color)
{
    lZf->setTextColor(color);
    lZf->setText(text);
}

void HorizontalViewNavToolBar::clearViewData()
{
    // The colours stay as last set; the next setter call brings its own along with the text.
    lPrice->setText(QStringLiteral(""));
    lZdf->setText(QStringLiteral(""));
    lZf->setText(QStringLiteral(""));
}

void HorizontalViewNavToolBar::setSwitchBtnTitle(const QString& title)
{
    // Tag 1 is the second title given to setSegmentWithTitles, after 返回 at tag 0.
    segCtrl->setBtnTitleByTag(title, 1);
}

void HorizontalViewNavToolBar::segmentAction(Button& sender)
{
    if (operation)
        operation->HViewNavToolBarSwitchAction(&sender);
}

void HorizontalViewNavToolBar::segmentRAction(Button& sender)
{
    if (operation)
        operation->HVIewNavToolBarSearchAction(&sender);
}

void HorizontalViewNavToolBar::pageBtnAction(Button& sender)
{
    if (operation)
        operation->HViewNavToolBarPageAction(&sender);
}

void HorizontalViewNavToolBar::localRequsetCallBack()
{
    activityView->setHidden(false);
    activityView->startAnimating();
    lTime->setHidden(true);
}

void HorizontalViewNavToolBar::localResponseCallback()
{
    // The first response ends the spinning: with two requests out, the clock is back after one
    // answer.
    activityView->stopAnimating();
    activityView->setHidden(true);
    lTime->setHidden(false);
}

void HorizontalViewNavToolBar::handleTimer()
{
    // Read afresh at each tick rather than counted on, so errors do not build up; the shown minute
    // can lag by up to about 30 s.
    if (lTime)
        lTime->setText(clockText());
}
