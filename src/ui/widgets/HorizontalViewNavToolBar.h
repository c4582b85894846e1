#pragma once
// HorizontalViewNavToolBar: the bar at the top of the landscape chart,
// where the navigation bar is hidden. It shows the security's name and
// code, its latest price and two change figures, a clock ("HH:mm", set at
// layout and every 30 s) and an activity indicator that spins in the
// clock's place while market requests are out (from a request notification
// to the next response notification; requests are not counted). It offers the segments
// "返回" (tag 0) and the chart kind (tag 1), two arrows to the previous
// (tag 1) and next (tag 2) security, and "查询" (the code search); taps go
// to the operation, which decides what they do.
//
// The operation is not owned; taps do nothing without one. Main thread
// only: the notifications come from the market connection on the main
// thread, the clock runs on the main run loop.

#include "ui/shell/HViewNavToolBarOperation.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QPointer>

#include <memory>

class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class SegmentButton;
class Timer;

class HorizontalViewNavToolBar : public ViewBase {
public:
    static constexpr int kFontSize = 14;
    static constexpr double kClockInterval = 30.0;  // s
    static constexpr int kLeftArrowTag = 1;
    static constexpr int kRightArrowTag = 2;

    HorizontalViewNavToolBar(const RectF& frame, ViewBaseController* controller);
    ~HorizontalViewNavToolBar() override;

    // Lays the bar out for its frame (width W, height H).
    void configToolBar(const RectF& frame);

    void setNavTitle(const QString& name, const QString& code);
    void setPriceString(const QString& text, const QColor& color);
    void setZDFString(const QString& text, const QColor& color);
    void setZFString(const QString& text, const QColor& color);
    // Empties the price and the change figures; name, code and clock stay.
    void clearViewData() override;
    // The chart-kind segment's title (the kind it switches to, e.g. "分时").
    void setSwitchBtnTitle(const QString& title);
    void attach(HViewNavToolBarOperation* receiver) { operation = receiver; }

    // Button actions; each tells the operation when one is attached.
    void segmentAction(Button& sender);
    void segmentRAction(Button& sender);
    void pageBtnAction(Button& sender);
    // Notifications of the market connection.
    void localRequsetCallBack();
    void localResponseCallback();
    // The clock.
    void handleTimer();

    Label* lTitle = nullptr;
    Label* lCode = nullptr;
    Label* lPrice = nullptr;
    Label* lZdf = nullptr;
    Label* lZf = nullptr;
    Label* lTime = nullptr;
    ActivityIndicatorView* activityView = nullptr;
    SegmentButton* segCtrl = nullptr;
    SegmentButton* segCtrlR = nullptr;
    std::unique_ptr<Timer> timer;
    HViewNavToolBarOperation* operation = nullptr;

    [[nodiscard]] Button* leftArrow() const { return m_leftArrow; }
    [[nodiscard]] Button* rightArrow() const { return m_rightArrow; }

private:
    Label* makeLabel();
    Button* makeArrow(int tag, const QString& image);

    ImageView* m_background = nullptr;
    Button* m_leftArrow = nullptr;
    Button* m_rightArrow = nullptr;
    bool m_segmentsBuilt = false;
};
