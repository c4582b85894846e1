#pragma once
// GraphicViewBase: the base of the minute and K-line chart views. Besides
// the ViewBase services it carries the real-time commentary pop-up: on each
// tick of the engine's sixth refresh timer, while its screen is on screen
// and commentary is enabled, it asks for the market's latest commentary
// item, and shows each new item once in an alert whose "更多" opens the
// commentary list screen.
//
// ImageViewBase: a ViewBase that draws one bundle image over its frame.

#include "platform/ui/AlertView.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QPointer>

class Timer;

// The chart screen's receiver of cursor changes; not owned by the view.
class KlineViewOperation {
public:
    virtual ~KlineViewOperation() = default;
    // true while the chart's cursor is up.
    virtual void hideKlineViewCursor(bool hide) = 0;
};

class GraphicViewBase : public ViewBase, public AlertViewDelegate {
public:
    GraphicViewBase(const RectF& frame, ViewBaseController* controller);
    ~GraphicViewBase() override;

    void attach(KlineViewOperation* operation) { m_klineOperation = operation; }
    [[nodiscard]] KlineViewOperation* klineOperation() const { return m_klineOperation; }
    // The commentary pop-up now or last shown (nullptr once it is gone).
    [[nodiscard]] AlertView* popRealInfoAlert() const { return m_popRealInfoAlert.data(); }

    // The commentary poll: needs the launch announcements over
    // (isBulletinAlert), commentary enabled, the owner on screen and the
    // engine's timer 6; a busy connection defers the request (2600).
    void responseUpdate(Timer& timer) override;
    // Shows an item newer than the last one shown.
    void responseStockRelInfo(int kind) override;
    // "更多" (index 0) of the pop-up goes back to the commentary list screen
    // when it is on the stack, else opens it and asks for its items.
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    static const QString kRealInfoCode;  // "SH000001"

private:
    QPointer<AlertView> m_popRealInfoAlert;
    KlineViewOperation* m_klineOperation = nullptr;
};

class ImageViewBase : public ViewBase {
public:
    ImageViewBase(const RectF& frame, ViewBaseController* controller, const QString& imgName);

    [[nodiscard]] QString imgPathName() const { return m_imgPathName; }
    void setImgPathName(const QString& name) { m_imgPathName = name; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QString m_imgPathName;
};
