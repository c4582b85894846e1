#pragma once
// Delays between reconnection attempts: each failure doubles the delay from
// `first` up to `cap`, and every delay is drawn within +-jitter of its
// nominal value (never above the cap), so that many clients that lost the
// same server do not come back in step. Success starts over.
//
// Plain value type; the caller serialises access.

#include <QtCore/QtGlobal>

#include <random>

struct BackoffPolicy {
    double first = 0.2;   // seconds, the delay after the first failure
    double cap = 10.0;    // seconds, the longest delay
    double jitter = 0.2;  // fraction of the nominal delay, either way
};

class Backoff {
public:
    using Policy = BackoffPolicy;

    explicit Backoff(Policy policy = {}, quint32 seed = std::random_device{}());

    // The delay before the next attempt (seconds), counting one failure more.
    double next();
    // After a success: the next failure waits `first` again.
    void reset();
    [[nodiscard]] int failures() const { return m_failures; }
    [[nodiscard]] const Policy& policy() const { return m_policy; }
    void setPolicy(const Policy& policy) { m_policy = policy; }

private:
    Policy m_policy;
    int m_failures = 0;
    std::mt19937 m_random;
};
