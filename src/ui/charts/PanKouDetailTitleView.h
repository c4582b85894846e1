#pragma once
// PanKouDetailTitleView: the one-line column header ("时间", "价格",
// "成交量") the handicap screen places over its tick table.
//
// Main thread only.

#include "ui/shell/ViewBase.h"

class PanKouDetailTitleView : public ViewBase {
public:
    PanKouDetailTitleView(const RectF& frame, ViewBaseController* controller);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
};
