#pragma once
// MinuteHorizontalViewController: the landscape minute chart in the left
// half of the detail screen's landscape container. Its lower pane shows the
// volume bars or one of three Level-2 intraday series, picked from a bar
// that slides in from the left; its refresh adds the chosen series'
// request to the detail screen's group (or sends it alone). The marker
// button opens the security's news page in the browser screen.
//
// Created once by the detail screen and kept for the run; never pushed.
// Main thread only.

#include "platform/ui/Button.h"
#include "ui/charts/MinuteFullScreenView.h"
#include "ui/detail/Level2ChartController.h"

#include <QtCore/QPointer>


class MinuteHorizontalViewController : public Level2ChartController {
public:
    static constexpr int kBarButtonTag = 10;  // 10, 11, 12

    MinuteHorizontalViewController();

    [[nodiscard]] MinuteFullScreenView* fullMinView() const { return m_fullMinView.data(); }
    [[nodiscard]] View* l2IndexView() const { return m_l2IndexView.data(); }
    [[nodiscard]] Button* btnL2() const { return m_btnL2.data(); }
    [[nodiscard]] Button* infoMineBtn() const { return m_infoMineBtn.data(); }
    [[nodiscard]] Button* barButton(int tag) const;

    void loadSelfView() override;
    void processRefresh(bool force) override;
    void checkMinuteHViewStatus();
    void checkDisplayL2Btn();
    void reCalcMineBtnPos();
    void reset();
    void l2BtnAction();
    void showExBar();
    void hideExBar();
    void l2ItemAction(Button& sender);
    void infoMinBtnAction();

    void responseSecurityMinVal() override { reCalcMineBtnPos(); }

protected:
    [[nodiscard]] MinuteL2View* level2Chart() const override { return m_fullMinView.data(); }

private:
    void setBarButtonLook(Button* button, bool selected);
    void slideBar(qreal x);

    QPointer<MinuteFullScreenView> m_fullMinView;
    QPointer<View> m_l2IndexView;
    QPointer<Button> m_btnL2;
    QPointer<Button> m_infoMineBtn;
    QList<QPointer<Button>> m_barButtons;
};
