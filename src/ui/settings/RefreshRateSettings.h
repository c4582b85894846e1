#pragma once
// RefreshRateSettings ("刷新频率设置"): how often the market screens
// refresh. Two wheels (column, rate) edit the periods of the engine's first
// four refresh timers (lists, minute charts, K-line charts, home screen) in
// 5, 10, 15, 30 or 60 seconds; "保存" gives each changed timer its new
// period, restarts it and stores it in user.plist ("Timer1".."Timer4").
//
// A period is kept as the whole seconds plus 0.k for timer k (15.1, 5.2,
// ...); the screen reads it truncated. Made new for each opening.

#include "platform/ui/Label.h"
#include "ui/settings/WheelSettingsController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <array>

class RefreshRateSettings : public WheelSettingsController {
public:
    static constexpr std::array<int, 5> kRateSeconds = {5, 10, 15, 30, 60};

    RefreshRateSettings();

    [[nodiscard]] const QStringList& nameArray() const { return column(0); }
    [[nodiscard]] const QStringList& rateArray() const { return column(1); }
    [[nodiscard]] int mNameRowIndex() const { return m_nameRowIndex; }
    [[nodiscard]] int mRateRowIndex() const { return m_rateRowIndex; }
    // The edited period of timer k (1..4), whole seconds.
    [[nodiscard]] int editedPeriod(int timer) const { return m_curT.at(size_t(timer - 1)); }
    [[nodiscard]] Label* curSettings1() const { return m_curSettings1.data(); }
    [[nodiscard]] Label* curSettings2() const { return m_curSettings2.data(); }
    // The rate row of a period in seconds (0 for a period outside the rates).
    [[nodiscard]] static int rateRowOf(int seconds);

    void refreshSettingsInfo();
    // The save button.
    void rightBtnAction(View* sender) override;

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;

    void didSelectRow(PickerView& picker, int row, int component) override;

private:
    int m_nameRowIndex = 0;
    int m_rateRowIndex = 0;
    std::array<int, 4> m_curT{};
    QPointer<Label> m_curSettings1;
    QPointer<Label> m_curSettings2;
};
