#pragma once
// Level2MinViewController: the detail screen's third-page controller. It
// follows the current security in one of two layouts (dspType): 4, the
// latest ticks in a tick list (futures kinds); otherwise a two-segment page
// with "资金流向" (the Level-2 minute chart beside its summary strip) and
// "盈利预期" (the forecast page's holder); 5 leaves only the empty segment
// strip (indexes). Its refresh sends the page's group; the detail screen
// drives it (Parts of the detail screen's timer rule), it has no timer of
// its own.
//
// Created once by the detail screen and kept for the run; never pushed.
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/charts/L2BaseInfoView.h"
#include "ui/charts/L2BuySellInfoViewT.h"
#include "ui/charts/Level2MinView.h"
#include "ui/charts/Level2ScatterView.h"
#include "ui/lists/PriceVolumeListView.h"
#include "ui/detail/Level2ChartController.h"

#include <QtCore/QPointer>

#include <memory>


class ExpectedDetailViewController;
class Timer;

class Level2MinViewController : public Level2ChartController {
public:
    Level2MinViewController();

    [[nodiscard]] int dspType() const { return m_dspType; }
    void setDspType(int type) { m_dspType = type; }
    [[nodiscard]] Level2MinView* l2minuteView() const { return m_l2minuteView.data(); }
    [[nodiscard]] L2BaseInfoView* l2baseInfoV() const { return m_l2baseInfoV.data(); }
    [[nodiscard]] PriceVolumeListView* pvlV() const { return m_pvlV.data(); }
    [[nodiscard]] SegmentedControl* segCtrl() const { return m_segCtrl.data(); }
    [[nodiscard]] ScrollView* expectedScv() const { return m_expectedScv.data(); }
    [[nodiscard]] ExpectedDetailViewController* expectedDetail() const;
    [[nodiscard]] Button* infoMineBtn() const { return m_infoMineBtn.data(); }
    [[nodiscard]] int selectedSegment() const;
    // The page's height below the segment strip.
    [[nodiscard]] static qreal pageHeight();

    void loadSelfView() override;
    void showViewByIndex(int index);
    void setShowSegmentCtrlByIndex(int index);
    void processRefresh(bool force) override;
    // With "盈利预期" selected: a security the forecast does not hold clears it
    // and reloads it 0.5 s later.
    void reloadForecastOnNewSecurity();
    void reloadPriceValList();
    void segmentAction(int segment);
    void reCalcMineBtnPos();
    void showInfoMineView();
    void reset();

    void onClicked(View* view, const QVariant& userdata) override;
    void responseSecurityMinVal() override;
    void responseInfoMineTime() override;

protected:
    [[nodiscard]] MinuteL2View* level2Chart() const override;

private:
    // Asks for the security's information mark (the marker's minute).
    void requestInfoMark(const QString& code);
    void placeMarkerOnChart();

    QPointer<Level2MinView> m_l2minuteView;
    QPointer<L2BaseInfoView> m_l2baseInfoV;
    QPointer<PriceVolumeListView> m_pvlV;
    QPointer<SegmentedControl> m_segCtrl;
    QPointer<ScrollView> m_expectedScv;
    QPointer<ExpectedDetailViewController> m_expectedDetail;
    std::unique_ptr<Timer> m_expectedRefresh;  // the forecast reload, 0.5 s after a new security
    QPointer<Button> m_infoMineBtn;
    QPointer<Level2ScatterView> m_ddkzView;
    QPointer<L2BuySellInfoViewT> m_l2BuySellV;
    int m_dspType = 0;
    QString m_markAskedFor;  // the security whose mark this page asked for
};
