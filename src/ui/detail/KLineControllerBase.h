#pragma once
// KLineControllerBase: what the detail screen's two K-line controllers share
// (the landscape chart KLineHorizontalViewControlller and the K-line page
// KlineInScrollViewController): the held-down scroll buttons, whose step
// grows by 0.1 bar on every tick of a repeating timer up to 8 bars; the
// ex-rights button with its three-item drop-down; the caption by mode; the
// reset before a new security. The subclasses place the views and decide
// the refresh, the drop-down's positions and when the button shows.
//
// Created once by the detail screen and kept for the run; never pushed.
// Main thread only.

#include "platform/ui/Button.h"
#include "ui/charts/KLineView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

#include <memory>

class Timer;

class KLineControllerBase : public ViewBaseController {
public:
    static constexpr float kMaxStep = 8.0f;

    ~KLineControllerBase() override;

    [[nodiscard]] KLineView* klineView() const { return m_klineView.data(); }
    [[nodiscard]] CustomMenuView* exRightMenuV() const { return m_exRightMenuV.data(); }
    [[nodiscard]] Button* btnER() const { return m_btnER.data(); }
    [[nodiscard]] int dspKlineType() const { return m_dspKlineType; }
    [[nodiscard]] Timer* scrollTimer() const { return m_timer.get(); }

    // The chart's period.
    [[nodiscard]] int getCurSelType() const;
    void RefreshKLineView();
    void refreshERBtnStatus(int mode);
    virtual void checkERRighStatus() = 0;
    virtual void processRefresh(bool force) = 0;
    virtual void reset();
    void resetEXRightMenu();

    // Held-down scrolling: touch down on a scroll button (tag 0 back,
    // 1 forward), the timer's tick, and the finger lifted.
    void klineMove(Button& sender);
    void onTimer();
    void klinePage();

    void btnERAction();
    virtual void showEXRightMenu() = 0;
    virtual void removeEXRightMenu() = 0;
    void menuItemClick(CustomMenuView* menu, int index) override;
    void hiddenERBtn(bool hide);

    void didBecomeActive() override;
    void willResignActive() override;

protected:
    explicit KLineControllerBase(double scrollInterval);
    // The chart made by the subclass's layout (kept as bView).
    void adoptChart(KLineView* chart);
    void addScrollButtons(const RectF& back, const RectF& forward);
    // The drop-down toggle: +1 slide it out, -1 slide it in, 0 leave it.
    [[nodiscard]] virtual int exRightToggle() const = 0;
    // The legend strip's width with the button hidden, and what the shown
    // button takes of it.
    [[nodiscard]] virtual qreal legendWidth() const = 0;
    [[nodiscard]] virtual qreal legendShare() const = 0;
    // The drop-down slid out to (or in to) the top edge y; out, it keeps the
    // keys until it is in again (CustomMenuView::droppedDown).
    void slideMenuOut(qreal y);
    void slideMenuIn(qreal y);

    QPointer<KLineView> m_klineView;
    QPointer<CustomMenuView> m_exRightMenuV;
    QPointer<Button> m_btnER;

private:
    void stepChart();
    void slideMenuTo(qreal y);

    std::unique_ptr<Timer> m_timer;
    int m_dspKlineType = 0;
    int m_exRightMode = 2;  // the caption's: 0 前复权, 1 后复权, 2 除权
};
