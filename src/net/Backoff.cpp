/*
 * Turns a running count of failures into a randomised, capped wait; each next() call also advances
 * the count.
 */
#include "net/Backoff.h"

#include <algorithm>
#include <cmath>

Backoff::Backoff(Policy policy, quint32 seed) : m_policy(policy), m_random(seed) {}

// With the default policy the nominal delays run 0.2, 0.4, 0.8, 1.6, 3.2, 6.4, then 10.
double Backoff::next()
{
    // 2^n grows past any cap long before the exponent could overflow.
    const double nominal = std::min(m_policy.cap, m_policy.first * std::ldexp(1.0, std::min(m_failures, 30)));
    ++m_failures;
    const double spread = std::clamp(m_policy.jitter, 0.0, 1.0);
    std::uniform_real_distribution<double> factor(1.0 - spread, 1.0 + spread);
    return std::clamp(nominal * factor(m_random), 0.0, m_policy.cap);
}

void Backoff::reset()
{
    m_failures = 0;
}
