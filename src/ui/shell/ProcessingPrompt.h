#pragma once
// ProcessingPrompt: the waiting alert of a request whose answer the screen
// waits for ("正在处理,请稍后..."): no buttons, a white spinner near its
// bottom, and a one-shot time-out after which the spinner stops, the
// message says the operation timed out and the alert closes a little later.
// The owner is the alert's delegate and forwards willPresentAlertView; it
// hears every close (answer, time-out, a new prompt) through `closed`.
//
// Main thread only; the prompt belongs to its owner.

#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class ProcessingPrompt {
public:
    static constexpr qreal kSpinnerLift = 35;

    struct Times {
        double timeoutSeconds;
        double closeSeconds;
    };

    // Shows a new prompt; a previous one is dismissed first.
    void open(const QString& title, const QString& message, AlertViewDelegate* delegate, Times times,
              std::function<void()> closed)
    {
        if (m_alert)
            m_alert->dismissWithClickedButtonIndex(0, false);
        m_closed = std::move(closed);
        m_times = times;
        auto* alert = new AlertView(title, message, delegate, QString());
        m_alert = alert;
        alert->show();
        m_timerOut = Timer::scheduled(times.timeoutSeconds, false, [this](Timer& timer) { timedOut(timer); });
    }

    // From the delegate's willPresentAlertView: true when it is this prompt
    // (which then gets its spinner).
    bool willPresent(AlertView& alert)
    {
        if (&alert != m_alert.data())
            return false;
        if (m_spinner)
            m_spinner->discard();
        auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White);
        const RectF bounds = alert.bounds();
        spinner->setCenter(PointF(bounds.width() / 2, bounds.height() - kSpinnerLift));
        spinner->setHidesWhenStopped(false);
        alert.addSubview(spinner);
        spinner->startAnimating();
        m_spinner = spinner;
        return true;
    }

    // Reports the close, then dismisses the prompt when it still shows.
    void close()
    {
        if (m_closed)
            m_closed();
        if (m_alert && m_alert->isAlertVisible())
            m_alert->dismissWithClickedButtonIndex(0, true);
    }

    [[nodiscard]] AlertView* alert() const { return m_alert.data(); }

    // The time-out (the prompt's own timer only, while it shows).
    void timedOut(Timer& timer)
    {
        if (!m_alert || !m_alert->isAlertVisible() || &timer != m_timerOut.get())
            return;
        if (m_spinner)
            m_spinner->stopAnimating();
        m_alert->setMessage(QStringLiteral("操作已超时,请检查网络状态"));
        m_closeTimer = Timer::scheduled(m_times.closeSeconds, false, [this](Timer&) { close(); });
    }

private:
    QPointer<AlertView> m_alert;
    QPointer<ActivityIndicatorView> m_spinner;
    std::unique_ptr<Timer> m_timerOut;
    std::unique_ptr<Timer> m_closeTimer;
    std::function<void()> m_closed;
    Times m_times{0, 0};
};
