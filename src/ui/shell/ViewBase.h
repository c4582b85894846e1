#pragma once
// ViewBase: the base of every view that shows market data or belongs to a
// market screen (charts, quote panels, lists, tool bars, menus, strips).
//
// A ViewBase is on the market engine's observer list from construction to
// destruction (views stand before the screens on that list, so they hear
// each broadcast first) and answers every callback with the interface's
// empty default; subclasses override what they use. Callbacks arrive on the
// main thread after the engine has stored the answer in its fields.
//
// Every view is created by its market screen (the owner), which it never
// owns. A touch anywhere in a market view closes the more-menu of the
// screen on top of the navigation stack and is reported to the view's
// ViewOperation receiver (normally the owner).
//
// Main thread only.

#include "market/engine/DataEngineObserver.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

class AlertView;
class GraphicsContext;
class ViewBaseController;

// Where a market view reports taps; not owned by the view.
class ViewOperation {
public:
    virtual ~ViewOperation() = default;
    virtual void onClicked(View* view, const QVariant& userdata)
    {
        Q_UNUSED(view);
        Q_UNUSED(userdata);
    }
    virtual void onDoubleClicked(View* view, const QVariant& userdata)
    {
        Q_UNUSED(view);
        Q_UNUSED(userdata);
    }
};

class ViewBase : public View, public DataEngineOberverInterface {
public:
    // Black, multi-touch, cleared before each drawing, not opaque; joins the
    // market engine's observer list.
    ViewBase(const RectF& frame, ViewBaseController* controller);
    ~ViewBase() override;

    [[nodiscard]] bool isViewBase() const override { return true; }

    [[nodiscard]] int fontsize() const { return m_fontsize; }
    void setFontsize(int size) { m_fontsize = size; }
    void setFontSize(int size) { m_fontsize = size; }

    void attachOperation(ViewOperation* operation) { m_operation = operation; }
    [[nodiscard]] ViewOperation* operation() const { return m_operation; }
    [[nodiscard]] ViewBaseController* ownerController() const;

    // Set by subclasses that have nothing to draw (they then draw the
    // no-data text).
    [[nodiscard]] bool isnodata() const { return m_isnodata; }
    void setIsnodata(bool nodata) { m_isnodata = nodata; }

    // Hooks: the view's title; drop the data; back to the initial state.
    [[nodiscard]] virtual QString getTitle() const { return QString(); }
    virtual void clearViewData() {}
    virtual void reset() {}
    // Drops the data, then goes back to the initial state.
    void clearAndReset()
    {
        clearViewData();
        reset();
    }

    // "暂无数据!" in white 20 points, vertically centred, left-aligned.
    void drawnoDatatext(GraphicsContext* context, const RectF& rt);

    // The n-th (from 0) direct subview of `view` that is a T, or nullptr.
    template <typename T>
    [[nodiscard]] static T* findSubViewIn(View* view, int index)
    {
        if (!view || index < 0)
            return nullptr;
        for (View* subview : view->subviews()) {
            if (T* match = dynamic_cast<T*>(subview)) {
                if (index-- == 0)
                    return match;
            }
        }
        return nullptr;
    }
    // Aligns the n-th label among the alert's direct subviews (1: the
    // message); nothing when there is none.
    static void setTextAlignment(TextAlignment alignment, AlertView* alertView, int index);

    // Market hours on the exchange's clock (Util::exchangeDateTime()),
    // weekdays and holidays ignored: type 0 9:15-15:20, types 1, 2, 9, 10,
    // 11, 12 8:50-15:20, others always.
    [[nodiscard]] static bool checkUpdateStatus(int type);

    // Closes the top screen's more-menu, then tells the operation.
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;

private:
    QPointer<ViewBaseController> m_owner;
    ViewOperation* m_operation = nullptr;
    int m_fontsize = 0;
    bool m_isnodata = false;
};
