#pragma once
// The detail screen's two K-line controllers (see KLineControllerBase):
// - KLineHorizontalViewControlller, the landscape K-line chart in the right
//   half of the landscape container: its refresh clears the request queue
//   and reloads 150 bars unless bars are held;
// - KlineInScrollViewController, the portrait K-line page: its refresh keeps
//   a held series and merges the newest bars only while the market is open.

#include "ui/detail/KLineControllerBase.h"

class HKLineView;

class KLineHorizontalViewControlller : public KLineControllerBase {
public:
    KLineHorizontalViewControlller();

    void loadSelfView() override;
    void processRefresh(bool force) override;
    void checkERRighStatus() override;
    void showEXRightMenu() override;
    void removeEXRightMenu() override;

protected:
    [[nodiscard]] int exRightToggle() const override;
    [[nodiscard]] qreal legendWidth() const override;
    [[nodiscard]] qreal legendShare() const override { return 80; }
};

class KlineInScrollViewController : public KLineControllerBase {
public:
    KlineInScrollViewController();

    // The chart's period (the detail screen decides refreshes with it).
    [[nodiscard]] int getKlineCycle() const { return getCurSelType(); }
    // The chart's height on the detail screen's page.
    [[nodiscard]] static qreal chartHeight();

    void loadSelfView() override;
    void processRefresh(bool force) override;
    void checkERRighStatus() override;
    void showEXRightMenu() override;
    void removeEXRightMenu() override;
    void reset() override;
    // The base's: becoming active is the detail screen's business here.
    void didBecomeActive() override {}
    void willResignActive() override { saveCurDistance(); }

    [[nodiscard]] static qreal menuShownY();
    [[nodiscard]] static qreal menuAwayY();

protected:
    [[nodiscard]] int exRightToggle() const override;
    [[nodiscard]] qreal legendWidth() const override;
    [[nodiscard]] qreal legendShare() const override { return 50; }
};
