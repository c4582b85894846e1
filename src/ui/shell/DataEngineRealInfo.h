#pragma once
// DataEngineRealInfo: the related-information engine the chart and list
// views use (IRealInfoEngine), served by the market engine's commentary
// fields and requests. The application installs one for its lifetime.
//
// Main thread only, like the engine.

#include "ui/shell/IRealInfoEngine.h"

class DataEngineRealInfo final : public IRealInfoEngine {
public:
    void requestStockRelInfo(const QString& code, int type, int idd) override;
    // wNum is capped at the 16-bit count the request carries.
    void requestStockRelInfoList(const QString& code, int type, quint16 wPos, int wNum) override;
    void requestZDJSData(const QString& code, int wPos) override;

    [[nodiscard]] QString stk_scontent() const override;
    [[nodiscard]] int curRealInfoId() const override;
    void setCurRealInfoId(int id) override;
    [[nodiscard]] int realInfoCount() const override;
    void clearRealInfoList() override;
    [[nodiscard]] int curRealInfoPos() const override;
    void setCurRealInfoPos(int pos) override;
    [[nodiscard]] bool bCurRealInfoStatus() const override;
    void setBCurRealInfoStatus(bool status) override;
};
