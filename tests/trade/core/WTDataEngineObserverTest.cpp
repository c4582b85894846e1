// The trading observer list: order, moves, and changes during a broadcast.

#include "trade/core/WTDataEngineObserver.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace {

// Records each callback as a text in a log that several probes share, so one comparison checks who
// was called, in what order and how often. The log is borrowed and must outlive the probe; the
// tests declare it first.
class Probe : public WTDataEngineOberverInterface {
public:
    Probe(QString name, QStringList* log, bool view = false) : m_name(std::move(name)), m_log(log), m_view(view) {}

    // Decides the place in the list: attachObserver puts views at the front and others at the end.
    bool isWTViewBase() const override { return m_view; }
    void responseC(int number, const QVariant&) override
    {
        // Logged before the hook runs, so the entry stands ahead of whatever the hook sets off.
        m_log->append(m_name + u':' + QString::number(number));
        if (onC)
            onC();
    }
    void responseD(int, const QVariant&) override { m_log->append(m_name + QStringLiteral(":D")); }
    void responseIM(const QVariant& event) override { m_log->append(m_name + QStringLiteral(":IM ") + event.toMap().value(QStringLiteral("k")).toString()); }
    void response11125(int number, const QVariant&) override { m_log->append(m_name + QStringLiteral(":11125/") + QString::number(number)); }

    // Lets a test change the list or destroy another probe in the middle of fireC. Calling an
    // empty std::function throws, hence the check in responseC.
    std::function<void()> onC;

private:
    QString m_name;
    QStringList* m_log;
    bool m_view;
};

TEST(WTDataEngineObserverTest, ViewsStandFirstMostRecentFirst)
{
    QStringList log;
    Probe plain(QStringLiteral("plain"), &log);
    Probe view1(QStringLiteral("view1"), &log, true);
    Probe view2(QStringLiteral("view2"), &log, true);
    WTDataEngineObserver list;
    // Attached first and still called last: each view goes in front of everything already there,
    // which gives view2, view1, plain.
    list.attachObserver(&plain);
    list.attachObserver(&view1);
    list.attachObserver(&view2);
    list.fireC(11105);
    EXPECT_EQ(log, (QStringList{QStringLiteral("view2:11105"), QStringLiteral("view1:11105"),
                                QStringLiteral("plain:11105")}));
}

TEST(WTDataEngineObserverTest, AttachingAgainMovesWithoutDuplicating)
{
    QStringList log;
    Probe a(QStringLiteral("a"), &log);
    Probe b(QStringLiteral("b"), &log);
    Probe v(QStringLiteral("v"), &log, true);
    Probe w(QStringLiteral("w"), &log, true);
    WTDataEngineObserver list;
    for (Probe* p : {&a, &b, &v, &w})
        list.attachObserver(p);
    // The four calls above leave w, v, a, b. Moving a to the end gives w, v, b, a, and moving v to
    // the front gives v, w, b, a, still four entries.
    list.attachObserver(&a);  // to the end
    list.attachObserver(&v);  // to the front
    EXPECT_EQ(list.count(), 4);
    list.fireC(1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("v:1"), QStringLiteral("w:1"), QStringLiteral("b:1"), QStringLiteral("a:1")}));

    // movelost: to the end; an object not listed changes nothing.
    log.clear();
    Probe stranger(QStringLiteral("x"), &log);
    // Being a view does not keep v at the front here: v, w, b, a becomes w, b, a, v. Attaching it
    // again would be what brings it forward.
    list.movelost(&v);
    list.movelost(&stranger);
    EXPECT_EQ(list.count(), 4);
    list.fireC(2);
    EXPECT_EQ(log, (QStringList{QStringLiteral("w:2"), QStringLiteral("b:2"), QStringLiteral("a:2"), QStringLiteral("v:2")}));
}

TEST(WTDataEngineObserverTest, FireOperationsReachTheirCallbacks)
{
    QStringList log;
    Probe a(QStringLiteral("a"), &log);
    WTDataEngineObserver list;
    list.fireC(5);  // empty list: nothing
    list.attachObserver(&a);
    list.fireD(0);
    // The probe logs the value under k, so hello in the log shows that the event itself arrives.
    list.fireIM(QVariantMap{{QStringLiteral("k"), QStringLiteral("hello")}});
    list.fire11125(11125);
    // The result tells whether a callback exists for the number, not whether an observer was told.
    // 11125 returns true and adds the second of the two equal log entries; 12121 returns true and
    // adds none.
    EXPECT_TRUE(list.fireReply(11125, 11125));
    EXPECT_TRUE(list.fireReply(12121, 12121));   // exists, announces nothing
    EXPECT_FALSE(list.fireReply(11106, 11106));  // no such callback
    list.fire12121(12121);
    EXPECT_EQ(log, (QStringList{QStringLiteral("a:D"), QStringLiteral("a:IM hello"), QStringLiteral("a:11125/11125"),
                                QStringLiteral("a:11125/11125")}));
}

TEST(WTDataEngineObserverTest, OneLeavingDuringABroadcastDoesNotMakeTheNextMissIt)
{
    QStringList log;
    WTDataEngineObserver list;
    Probe a(QStringLiteral("a"), &log);
    Probe b(QStringLiteral("b"), &log);
    Probe c(QStringLiteral("c"), &log);
    list.attachObserver(&a);
    list.attachObserver(&b);
    list.attachObserver(&c);
    // a leaves in its own callback: b and c still get theirs.
    a.onC = [&] { list.deatchObserver(&a); };
    // Once a is gone, b moves from place 1 to place 0. A loop that simply went on to place 1 would
    // reach c and pass over b.
    list.fireC(1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("a:1"), QStringLiteral("b:1"), QStringLiteral("c:1")}));

    // b detaches c before c's turn: c is skipped, nobody twice.
    log.clear();
    // Since a has left, b now comes first. c was listed when this broadcast began and must still
    // not be called, so walking a copy taken at the start would not be enough.
    b.onC = [&] { list.deatchObserver(&c); };
    list.fireC(2);
    EXPECT_EQ(log, (QStringList{QStringLiteral("b:2")}));
}

TEST(WTDataEngineObserverTest, ObserversMayBeDestroyedDuringABroadcast)
{
    QStringList log;
    WTDataEngineObserver list;
    Probe a(QStringLiteral("a"), &log);
    // Held on the heap so that the hook of a can destroy it before its turn. The test never
    // detaches it, yet the count drops from 3 to 2: destroying an observer takes it off the list.
    auto b = std::make_unique<Probe>(QStringLiteral("b"), &log);
    Probe c(QStringLiteral("c"), &log);
    list.attachObserver(&a);
    list.attachObserver(b.get());
    list.attachObserver(&c);
    a.onC = [&] { b.reset(); };
    list.fireC(3);
    EXPECT_EQ(log, (QStringList{QStringLiteral("a:3"), QStringLiteral("c:3")}));
    EXPECT_EQ(list.count(), 2);

    // The list itself may go first.
    auto owned = std::make_unique<WTDataEngineObserver>();
    Probe d(QStringLiteral("d"), &log);
    // Here the observer outlives the list it was attached to, the reverse of the case above, so
    // the link has to be cut from the list's side as well.
    owned->attachObserver(&d);
    owned.reset();  // d's destructor must not touch it later
}

TEST(WTDataEngineObserverTest, AttachedDuringABroadcastBehindTheOthersIsCalledOnce)
{
    QStringList log;
    WTDataEngineObserver list;
    Probe a(QStringLiteral("a"), &log);
    Probe b(QStringLiteral("b"), &log);
    Probe late(QStringLiteral("late"), &log);
    Probe lateView(QStringLiteral("lateView"), &log, true);
    list.attachObserver(&a);
    list.attachObserver(&b);
    // From a, b the three calls make lateView, a, b, late and then lateView, b, late, a. The
    // running broadcast goes on to b and late. lateView was put in ahead of the place already
    // reached and waits for the next one.
    a.onC = [&] {
        list.attachObserver(&late);
        list.attachObserver(&lateView);
        list.attachObserver(&a);  // a moves behind: not called again
    };
    list.fireC(4);
    EXPECT_EQ(log, (QStringList{QStringLiteral("a:4"), QStringLiteral("b:4"), QStringLiteral("late:4")}));
    // Without the hook the next broadcast leaves the order alone and shows where the moves ended,
    // with lateView now getting its first call.
    a.onC = nullptr;
    log.clear();
    list.fireC(5);
    EXPECT_EQ(log, (QStringList{QStringLiteral("lateView:5"), QStringLiteral("b:5"), QStringLiteral("late:5"),
                                QStringLiteral("a:5")}));
}

} // namespace
