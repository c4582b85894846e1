#pragma once
// StockAttentionViewController ("关注度"): the attention figures of the
// engine's current security and of its sector: a header strip, the gain
// comparison chart and the attention histogram with the price line. A
// two-segment control switches both charts between the last five days
// (display type 6) and the last five weeks (26) without asking again; a
// button adds the security to the self-selected list or removes it.
//
// The views redraw themselves on the engine's answers; the screen only asks.
// Once the engine holds both trends, refreshes ask for the newest point only
// (merged), and the timer asks nothing outside the market hours.
//
// Made new for each opening (jumpToStockAttention or the "@view" push
// message, which send the first requests) and owned by the navigation stack.
// Main thread only.

#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

class AttenPlateMinView;
class AttentionStockInfoView;
class Button;
class IndexBarView;
class SegmentedControl;
class StockAttentionHistogramView;

class StockAttentionViewController : public ViewBaseController {
public:
    static constexpr int kFiveDays = 6;
    static constexpr int kFiveWeeks = 26;
    static constexpr int kPoints = 26;

    StockAttentionViewController();
    ~StockAttentionViewController() override;

    [[nodiscard]] AttentionStockInfoView* stockInfoView() const;
    [[nodiscard]] AttenPlateMinView* plateMinView() const;
    [[nodiscard]] StockAttentionHistogramView* histogramView() const;
    [[nodiscard]] Button* addSelectBtn() const;
    [[nodiscard]] SegmentedControl* segCtrl() const;
    [[nodiscard]] bool isReset() const { return m_isReset; }
    // The image the self-selected button shows ("addSelect_H20.png" or
    // "delSelect_H20.png").
    [[nodiscard]] QString selectImageName() const { return m_selectImageName; }
    // The first view's height, C.
    [[nodiscard]] static int contentHeight();

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void processRefresh(bool force);
    void refreshData() override { processRefresh(true); }
    void didBecomeActive() override;
    void responseUpdate(Timer& timer) override;
    void segmentAction(SegmentedControl& control);
    void btnAction(Button& sender);
    void responseSelfSelOperation(int result) override;
    void reset();
    void setSegementIndex(int index);
    void setResetStatus(bool reset) { m_isReset = reset; }
    void removeSelfView() override { reset(); }
    void releaseResourceWhenRemoveView() override;
    void releaseResourceWhenDidUnload() override { releaseResourceWhenRemoveView(); }

private:
    void setDspType(int type);
    void showSelectImage(const QString& name);

    QPointer<AttentionStockInfoView> m_stockInfoView;
    QPointer<AttenPlateMinView> m_plateMinView;
    QPointer<StockAttentionHistogramView> m_histogramView;
    QPointer<Button> m_addSelectBtn;
    QPointer<SegmentedControl> m_segCtrl;
    QPointer<IndexBarView> m_indexbar;
    QString m_selectImageName;
    bool m_isReset = false;
};
