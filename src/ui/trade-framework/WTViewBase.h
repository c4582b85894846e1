#pragma once
// WTViewBase: the base of the drawn views of the trading side (the grid
// lists and, through them, the query lists of the business screens).
//
// A WTViewBase is on the trading engine's observer list from construction
// until viewWillDisappear() or destruction. The list puts trading views in
// front of every other observer (the latest view first), so a list hears
// the reply to its own request before the screen that owns it. Every
// callback answers with the interface's empty default.
//
// The view knows the screen that made it (ownerController, not owned; the
// lists read its isviewupdate, savDistance and isForceViewUpdate) and the
// receiver of its row taps (WTViewOperation, not owned). A touch that
// begins on the view goes no further up the responder chain unless a
// subclass handles it.
//
// Main thread only.

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "trade/core/WTDataEngineObserver.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

class WTViewBaseController;

// The receiver of the drawn trading views' row taps; a double tap goes
// unanswered unless the receiver takes it.
class WTViewOperation {
public:
    virtual ~WTViewOperation() = default;
    virtual void onClicked(View* sender, const QVariant& userdata) = 0;
    virtual void onDoubleClicked(View* sender, const QVariant& userdata)
    {
        Q_UNUSED(sender);
        Q_UNUSED(userdata);
    }
};

class WTViewBase : public View, public WTDataEngineOberverInterface {
public:
    // Black, multi-touch, cleared before drawing, not opaque; joins the
    // trading engine's observer list.
    WTViewBase(const RectF& frame, ViewController* controller);
    ~WTViewBase() override;

    [[nodiscard]] bool isWTViewBase() const override { return true; }

    [[nodiscard]] int fontsize() const { return m_fontsize; }
    void setFontsize(int size) { m_fontsize = size; }

    void attachOperation(WTViewOperation* operation) { m_operation = operation; }
    [[nodiscard]] WTViewOperation* operation() const { return m_operation; }

    [[nodiscard]] ViewController* ownerController() const { return m_owner.data(); }
    // The owner as a trading screen, or nullptr.
    [[nodiscard]] WTViewBaseController* ownerScreen() const;
    // Whether the owner is on screen (its isviewupdate); false without one.
    [[nodiscard]] bool isOwnerOnScreen() const;

    // Leaves the trading engine's observer list; owners call it when their
    // screen goes away.
    virtual void viewWillDisappear();
    // Hooks: drop the rows; back to the first page and default state; the
    // view's title.
    virtual void clearViewData() {}
    virtual void reset() {}
    [[nodiscard]] virtual QString getTitle() const { return QString(); }

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;

private:
    WTViewOperation* m_operation = nullptr;
    QPointer<ViewController> m_owner;
    int m_fontsize = 0;
};
