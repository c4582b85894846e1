// Reconnection delays: doubling from the first delay to the cap, each
// within the jitter of its nominal value, starting over after a success.

#include "net/Backoff.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BackoffTest, DoublesToTheCapWithinTheJitterAndStartsOverAfterSuccess)
{
    Backoff backoff(BackoffPolicy{0.2, 10.0, 0.2}, 7);
    const std::vector<double> nominal = {0.2, 0.4, 0.8, 1.6, 3.2, 6.4, 10, 10, 10};
    for (size_t i = 0; i < nominal.size(); ++i) {
        const double delay = backoff.next();
        EXPECT_GE(delay, nominal[i] * 0.8) << i;
        EXPECT_LE(delay, std::min(10.0, nominal[i] * 1.2)) << i << ": never above the cap";
    }
    EXPECT_EQ(backoff.failures(), int(nominal.size()));
    for (int i = 0; i < 100; ++i)
        EXPECT_LE(backoff.next(), 10.0);

    backoff.reset();
    EXPECT_EQ(backoff.failures(), 0);
    const double first = backoff.next();
    EXPECT_GE(first, 0.16);
    EXPECT_LE(first, 0.24);
}

TEST(BackoffTest, JitterSpreadsClientsAndZeroJitterIsExact)
{
    // Two clients that fail in step do not retry in step.
    Backoff a(BackoffPolicy{}, 1);
    Backoff b(BackoffPolicy{}, 2);
    bool differ = false;
    for (int i = 0; i < 5; ++i)
        differ |= a.next() != b.next();
    EXPECT_TRUE(differ);

    Backoff exact(BackoffPolicy{0.5, 3.0, 0.0}, 3);
    EXPECT_EQ(exact.next(), 0.5);
    EXPECT_EQ(exact.next(), 1.0);
    EXPECT_EQ(exact.next(), 2.0);
    EXPECT_EQ(exact.next(), 3.0);
}
