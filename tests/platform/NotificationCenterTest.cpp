// The notification centre: delivery order, removal during a post, threads.

#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QtCore/QThread>

#include <thread>
#include <vector>

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter& center = NotificationCenter::defaultCenter();
    void SetUp() override { center.resetForTesting(); }
    void TearDown() override { center.resetForTesting(); }
};

const QString kRequest = QStringLiteral("kRequestNotification");
const QString kResponse = QStringLiteral("kResponseNotification");

TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderToThatNameOnly)
{
    std::vector<QString> calls;
    center.addObserver(kRequest, [&](const Notification& n) {
        calls.push_back(QStringLiteral("first ") + n.name + u' ' + n.userInfo.value(QStringLiteral("type")).toString());
    });
    center.addObserver(kResponse, [&](const Notification&) { calls.push_back(QStringLiteral("response")); });
    center.addObserver(kRequest, [&](const Notification&) { calls.push_back(QStringLiteral("second")); });

    center.postNotificationName(kRequest, {{QStringLiteral("type"), 2939}});
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("first kRequestNotification 2939"),
                                           QStringLiteral("second")}));
    calls.clear();
    center.postNotificationName(QStringLiteral("nobody listens"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, ObserversMayRemoveThemselvesAndOthersDuringAPost)
{
    std::vector<int> calls;
    NotificationCenter::Token self = 0;
    NotificationCenter::Token later = 0;
    self = center.addObserver(kResponse, [&](const Notification&) {
        calls.push_back(1);
        center.removeObserver(self);
        center.removeObserver(later);
        // added now: waits for the next post
        center.addObserver(kResponse, [&](const Notification&) { calls.push_back(4); });
    });
    center.addObserver(kResponse, [&](const Notification&) { calls.push_back(2); });
    later = center.addObserver(kResponse, [&](const Notification&) { calls.push_back(3); });

    center.postNotificationName(kResponse);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    center.postNotificationName(kResponse);
    EXPECT_EQ(calls, (std::vector<int>{2, 4}));
}

TEST_F(NotificationCenterTest, RemovesAnOwnersObserversAllOrByName)
{
    int a = 0;
    int b = 0;
    const int ownerA = 0;
    const int ownerB = 0;
    center.addObserver(kRequest, [&](const Notification&) { ++a; }, &ownerA);
    center.addObserver(kResponse, [&](const Notification&) { ++a; }, &ownerA);
    center.addObserver(kRequest, [&](const Notification&) { ++b; }, &ownerB);

    center.removeObservers(&ownerA, kRequest);
    center.postNotificationName(kRequest);
    center.postNotificationName(kResponse);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);

    center.removeObservers(&ownerA);
    center.postNotificationName(kResponse);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(center.observerCount(kRequest), 1);
}

TEST_F(NotificationCenterTest, DeliversOnThePostingThread)
{
    QThread* deliveredOn = nullptr;
    center.addObserver(kResponse, [&](const Notification&) { deliveredOn = QThread::currentThread(); });
    QThread* poster = nullptr;
    std::thread worker([&] {
        poster = QThread::currentThread();
        center.postNotificationName(kResponse);
    });
    worker.join();
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(deliveredOn, poster);
}

} // namespace
