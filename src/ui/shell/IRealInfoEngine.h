#pragma once
// The market engine's related-information family (real-time commentary,
// packets 2600 and 2602) and its rise/fall statistics request (2965), as the
// chart base and the detail-page requests use them. That family
// implements this (an adapter over DataEngine) and installs it with
// setInstance(); until then the commentary poll and the statistics request
// are skipped with one log line.
//
// Main thread only; the installer keeps ownership.

#include "ui/shell/InstalledService.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class IRealInfoEngine : public InstalledService<IRealInfoEngine> {
public:
    virtual ~IRealInfoEngine() = default;

    // 2600: one item (C-string code, info type, item id); the answer puts
    // the item number in the engine's stk_sid and its text in stk_scontent.
    virtual void requestStockRelInfo(const QString& code, int type, int idd) = 0;
    // 2602: a page of items from wPos, wNum of them.
    virtual void requestStockRelInfoList(const QString& code, int type, quint16 wPos,
                                         int wNum) = 0;
    // 2965: rise/fall statistics of an index.
    virtual void requestZDJSData(const QString& code, int wPos) = 0;

    // Text of the last commentary item; null when none was received.
    [[nodiscard]] virtual QString stk_scontent() const = 0;
    // Number of the last item shown to the user.
    [[nodiscard]] virtual int curRealInfoId() const = 0;
    virtual void setCurRealInfoId(int id) = 0;
    // The kept commentary rows.
    [[nodiscard]] virtual int realInfoCount() const = 0;
    virtual void clearRealInfoList() = 0;
    [[nodiscard]] virtual int curRealInfoPos() const = 0;
    virtual void setCurRealInfoPos(int pos) = 0;
    // Market-hours status of the kept rows.
    [[nodiscard]] virtual bool bCurRealInfoStatus() const = 0;
    virtual void setBCurRealInfoStatus(bool status) = 0;
};
