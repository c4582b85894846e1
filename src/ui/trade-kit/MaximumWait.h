#pragma once
// MaximumWait: an order form's wait for the answers to its maximum
// requests (how much may be bought or sold).
//
// Each request sent is counted (await). The server answers in order, so
// the answers to the requests out when the form was cleared (forget) are
// the old code's and are dropped by accept(); so is an answer come after
// the wait ended. When no answer came within kSeconds (the link lost it)
// every request out is taken as lost and the owner hears of it (its
// time-out handler, which usually shows kNoMaximum with the time-out
// notice through showLost); the owner's next request waits again.
//
// Main thread only.

#include "ui/trade-framework/ViewControllerHUD.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

class QObject;
class View;

namespace tradekit {

class MaximumWait {
public:
    static constexpr double kSeconds = ViewControllerHUD::kTimeoutSeconds;
    static const QString kNoMaximum;  // "-": the maximum's answer did not come

    // The time-out runs among the guard's delayed calls.
    MaximumWait(const QObject* guard, std::function<void()> timedOut);
    ~MaximumWait();
    MaximumWait(const MaximumWait&) = delete;
    MaximumWait& operator=(const MaximumWait&) = delete;

    // A maximum request went out: its answer is awaited for kSeconds.
    void await();
    // The requests out are no longer awaited; their answers are dropped.
    void forget();
    // An answer came: whether it answers a request still awaited.
    [[nodiscard]] bool accept();
    // An accepted answer was shown: the time-out goes once no newer
    // request is out.
    void answered();
    // Both at once, for an answer shown as soon as it is accepted.
    [[nodiscard]] bool take();
    [[nodiscard]] bool isAwaiting() const { return m_out > 0; }

    // The maximum shown in the field (a label or a read-only text field),
    // and in the fields filled from the same answer, is "-" with the
    // time-out notice over the view.
    template <class Field, class... Others>
    static void showLost(Field& field, View* over, Others&... others)
    {
        field.setText(kNoMaximum);
        (others.setText(kNoMaximum), ...);
        ViewControllerHUD::showTimeoutNotice(over);
    }
    // No maximum is shown in the field: none asked yet, or it was lost.
    template <class Field>
    [[nodiscard]] static bool lacks(const Field& field)
    {
        const QString shown = field.text();
        return shown.isEmpty() || shown == kNoMaximum;
    }
    // The field shows a maximum whose answer was lost.
    template <class Field>
    [[nodiscard]] static bool wasLost(const Field& field)
    {
        return field.text() == kNoMaximum;
    }

private:
    void timeOut();
    void cancelTimeOut();

    const QObject* m_guard;
    std::function<void()> m_timedOut;
    QVariant m_key;
    int m_out = 0;    // requests awaited
    int m_stale = 0;  // requests out when the form was cleared
};

} // namespace tradekit
