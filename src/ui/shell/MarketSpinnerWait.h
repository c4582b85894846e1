#pragma once
// MarketSpinnerWait: a market screen's spinner that turns while one of its
// requests waits for its answer.
//
// The screen starts it with the request's packet type once the request is
// sent; the screen's answer handler stops it (stop). The market connection
// keeps each request sent in its pending list until it is answered or
// waited too long (NetDataComm's expiry pass), and says so with
// kResponseNotification: at the first such notice that finds the type no
// longer pending, the spinner stops too, so a request lost on the link
// does not leave it turning.
//
// Main thread only; the wait belongs to its screen, the spinner is the
// screen's (a spinner gone meanwhile is passed over).

#include "platform/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"

#include <QtCore/QPointer>

class MarketSpinnerWait {
public:
    MarketSpinnerWait() = default;
    ~MarketSpinnerWait();
    MarketSpinnerWait(const MarketSpinnerWait&) = delete;
    MarketSpinnerWait& operator=(const MarketSpinnerWait&) = delete;

    // Starts the spinner for the request of that packet type, sent.
    void start(ActivityIndicatorView* spinner, int requestType);
    // The answer came (or the screen stops waiting): the spinner stops.
    void stop();
    [[nodiscard]] bool isWaiting() const { return m_token != 0; }

private:
    void responded();
    void unobserve();

    QPointer<ActivityIndicatorView> m_spinner;
    int m_type = 0;
    NotificationCenter::Token m_token = 0;
};
