// A seeded search over the ways the market link can fail while the
// customer chooses cities on the branches-by-city screen. Each seed draws a
// short walk: cities chosen one by one or several before any answer, the
// screen left and opened again, against the market peer playing faults of
// the same seed: answers held and let go in order; the link closed by the
// server with branch lists out; a server that reads the requests and
// answers none, closes the link, reads the request sent again and answers
// that one neither, then answers again (what it read is lost: its time
// runs out); the link closed by the client with lists out. After every
// answer the list shown under a city is that city's own, never another's,
// and "none" never shows for a city with branches; a list whose link the
// client closed comes once the link is back; after each fault a city
// chosen on a calm link shows its own list once its answer came.
//
// The clock is a fake one that keeps up with real time, and jumps over the
// time a lost request waits for its answer.
//
// The seeds: qnvtest::faultSeeds(); a failure names the seed and its steps.

#include "BranchTestSupport.h"

#include "FaultSeeds.h"
#include "QueuedPackets.h"
#include "platform/Clock.h"

#include <memory>
#include <random>

namespace faultschedulebranches {

using namespace branchtest;

constexpr int kCities = 3;  // the peer's cities, in the drop-down's order
constexpr int kStepsPerSeed = 8;
constexpr int kFailuresShown = 3;

class RandomFaultScheduleBranches : public BranchTest, public DataEngineOberverInterface {
protected:
    void SetUp() override
    {
        BranchTest::SetUp();
        m_clock = std::make_unique<FakeClock>();
    }
    void TearDown() override
    {
        if (m_attached)
            engine()->observer->deatchObserver(this);
        m_clock.reset();
        BranchTest::TearDown();
    }

    // Real time passes for the sockets; the fake clock follows it in small
    // steps, far below the times it counts.
    bool waitFor(const std::function<bool()>& done, int ms = qnvtest::kHangMs)
    {
        return qnvtest::waitKeepingUp(done, [this](double seconds) { m_clock->advance(seconds); }, ms);
    }

    SearchDepartmentByCityController* openScreen()
    {
        navigation()->popToRootViewController(false);
        uitest::drain();
        // The home screen's refresh clears the queue: what it asks for is
        // answered before the branch menu opens.
        if (!waitFor(qnvtest::marketIdle))
            return nullptr;
        navigation()->pushViewController(new AppointOpenAccountListController(1), false);
        uitest::drain();
        auto* menu = topAs<AppointOpenAccountListController>();
        if (!menu)
            return nullptr;
        menu->selectRow(1);
        uitest::drain();
        m_screen = topAs<SearchDepartmentByCityController>();
        return m_screen;
    }
    QString title() const { return m_screen ? m_screen->titleCityList()->label()->text() : QString(); }
    void choose(int city)
    {
        ButtonDrowList* cities = m_screen->titleCityList();
        cities->didSelectRow(*cities->listView(), IndexPath{0, city});
        uitest::drain();
    }
    // One to three cities, chosen one after the other.
    template <class Below>
    QString chooseSome(Below& below)
    {
        const int chosen = 1 + below(3);
        QStringList cities;
        for (int i = 0; i < chosen; ++i) {
            const int city = below(kCities);
            cities.append(QString::number(city));
            choose(city);
        }
        return cities.join(u' ');
    }

    // After every answer: what shows under the title is the title city's.
    void responseSalesDepartmentInfo() override
    {
        ++m_answers;
        check("after an answer");
    }
    void check(const char* when)
    {
        if (!m_walking || !m_screen || top() != m_screen)
            return;
        const QString city = title();
        const QStringList shown = names(m_screen->displayed());
        if (!shown.isEmpty() && shown != m_reference.value(city))
            fail(QStringLiteral("%1: under %2 shows %3; the server's branches of %2 are %4")
                     .arg(QLatin1String(when), city, shown.join(u','), m_reference.value(city).join(u',')));
        if (!m_screen->noDepartmentsLabel()->isHidden() && m_reference.contains(city))
            fail(QStringLiteral("%1: under %2 says there are no branches").arg(QLatin1String(when), city));
    }
    void fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = what;
    }

    // The title's city shows its own list once an answer after `answers`
    // came (answers of earlier requests may come first).
    void awaitOwnList(int answers, const char* what)
    {
        const QString city = title();
        const bool shown = waitFor([&] {
            return !m_failure.isEmpty()
                   || (m_answers > answers && names(m_screen->displayed()) == m_reference.value(city));
        });
        if (!shown)
            fail(QStringLiteral("under %1 no list came %2; the server has %3")
                     .arg(city, QLatin1String(what), m_reference.value(city).join(u',')));
    }
    // A city chosen on a calm link shows its own list once its answer came.
    void chooseCalm(int city)
    {
        const int answers = m_answers;
        m_steps.append(QStringLiteral("choose %1 (calm)").arg(city));
        choose(city);
        awaitOwnList(answers, "on a calm link");
    }
    void setFault(const char* mode)
    {
        EXPECT_TRUE(market
                        .control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                             {QStringLiteral("mode"), QLatin1String(mode)},
                                             {QStringLiteral("ports"), QJsonArray{QStringLiteral("market")}}})
                        .value(QStringLiteral("ok"))
                        .toBool());
    }
    void serverCloses()
    {
        market.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")},
                                   {QStringLiteral("port"), QStringLiteral("market")}});
    }
    // The server has read more branch requests than `read`.
    void awaitRead(int read, const char* what)
    {
        if (!waitFor([&] { return !m_failure.isEmpty() || packetsSeen(1004) > read; }))
            fail(QStringLiteral("the server read no branch request %1").arg(QLatin1String(what)));
    }

    void walk(quint32 seed)
    {
        std::mt19937 rng(seed);
        const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        m_steps.clear();
        m_failure.clear();
        m_walking = true;
        for (int step = 0; step < kStepsPerSeed && m_failure.isEmpty() && !HasFatalFailure(); ++step) {
            const int kind = below(12);
            if (kind < 3) {
                chooseCalm(below(kCities));
            } else if (kind < 7) {
                // Held: cities chosen before any answer; then either let
                // go in order, or the server closes the link and they are
                // lost.
                const bool lost = kind >= 5;
                setFault("hold");
                const QString cities = chooseSome(below);
                if (lost)
                    serverCloses();
                setFault("none");
                m_steps.append(QStringLiteral("%1 choose %2 held, then %3")
                                   .arg(step)
                                   .arg(cities, lost ? u"the server closes the link" : u"let go"));
                chooseCalm(below(kCities));
            } else if (kind < 9) {
                // Silent: the server reads what it gets and answers nothing,
                // closes the link, reads the request sent again and answers
                // that neither; then it answers again.
                setFault("silent");
                const int read = packetsSeen(1004);
                const QString cities = chooseSome(below);
                m_steps.append(QStringLiteral("%1 choose %2 into a silent server, which closes the link")
                                   .arg(step)
                                   .arg(cities));
                awaitRead(read, "before its close");
                const int beforeClose = packetsSeen(1004);
                serverCloses();
                awaitRead(beforeClose, "sent again after its close");
                setFault("none");
                // The time the lost request waits for its answer.
                m_clock->advance(NetDataComm::kPacketExpirySeconds);
                uitest::drain();
                closeAlerts();
                if (!waitFor([this] { return !m_failure.isEmpty() || qnvtest::marketIdle(); }))
                    fail(QStringLiteral("the link stayed busy after the lost request's time"));
                check("after the lost request's time");
                chooseCalm(below(kCities));
            } else if (kind < 10) {
                // The client ends the link with a list out; the list comes
                // once the link is back.
                setFault("hold");
                const int read = packetsSeen(1004);
                const QString cities = chooseSome(below);
                m_steps.append(QStringLiteral("%1 choose %2 held, then the client closes the link")
                                   .arg(step)
                                   .arg(cities));
                awaitRead(read, "before the client's close");
                const int answers = m_answers;
                NetDataComm::Instance()->aysncSock->EndInstance();
                // Gone before the held answers are let go. The clock stands
                // still meanwhile: a new link, which starts on it, would
                // hide the old one's end.
                if (!qnvtest::waitUntil([] { return !NetDataComm::Instance()->aysncSock->hasThread(); }))
                    fail(QStringLiteral("the client's link did not end"));
                setFault("none");
                awaitOwnList(answers, "after the client closed its link");
                chooseCalm(below(kCities));
            } else {
                m_steps.append(QStringLiteral("leave and reopen"));
                if (!openScreen())
                    fail(QStringLiteral("the screen did not open again"));
                else
                    chooseCalm(below(kCities));
            }
            closeAlerts();
        }
        m_walking = false;
    }

    std::unique_ptr<FakeClock> m_clock;
    int m_answers = 0;
    bool m_attached = false;
    bool m_walking = false;
    SearchDepartmentByCityController* m_screen = nullptr;
    QHash<QString, QStringList> m_reference;  // city -> its branches, as the calm server lists them
    QStringList m_steps;
    QString m_failure;
};

TEST_F(RandomFaultScheduleBranches, EachCityShowsOnlyItsOwnBranches)
{
    // The market link is replaced often here: without the pauses meant for
    // a real network.
    NetDataComm::Instance()->aysncSock->m_fBackoffFirst = 0.001;
    NetDataComm::Instance()->aysncSock->m_fBackoffCap = 0.002;
    // The pass that drops the pending entries out of time runs on real
    // time: often here, so that the lost request's time, passed on the
    // fake clock at once, is soon seen.
    NetDataComm::Instance()->tunables.pendingTimerInterval = 0.02;
    NetDataComm::Instance()->InitTimer();
    ASSERT_TRUE(openScreen());
    // The city list first, with the list of the city it opens on.
    ASSERT_TRUE(waitFor([this] { return !title().isEmpty() && !m_screen->displayed().isEmpty(); }));
    ASSERT_TRUE(waitFor(qnvtest::marketIdle));
    engine()->observer->attachObserver(this, false);
    m_attached = true;
    // The lists of a calm server, each city once.
    for (int city = 0; city < kCities; ++city) {
        const int answers = m_answers;
        choose(city);
        const QString name = title();
        ASSERT_FALSE(name.isEmpty());
        ASSERT_TRUE(waitFor([&] { return m_answers > answers && !m_screen->displayed().isEmpty(); })) << city;
        ASSERT_TRUE(waitFor(qnvtest::marketIdle));
        m_reference.insert(name, names(m_screen->displayed()));
    }
    ASSERT_EQ(m_reference.size(), kCities);

    QList<quint32> failed;
    for (const quint32 seed : qnvtest::faultSeeds()) {
        walk(seed);
        if (HasFatalFailure())
            return;
        if (m_failure.isEmpty())
            continue;
        failed.append(seed);
        if (failed.size() <= kFailuresShown)
            ADD_FAILURE() << "seed " << seed << ": " << m_failure.toStdString() << "\nsteps:\n  "
                          << m_steps.join(QStringLiteral("\n  ")).toStdString();
        else
            break;  // a broken pairing spoils every seed after it
    }
    QStringList list;
    for (const quint32 seed : std::as_const(failed))
        list.append(QString::number(seed));
    EXPECT_TRUE(failed.isEmpty()) << "failing seeds: " << list.join(u' ').toStdString();
}

} // namespace faultschedulebranches
