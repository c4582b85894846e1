// A seeded search over the ways the market link can fail while the
// customer chooses cities on the branches-by-city screen. Each seed draws a
// short walk: cities chosen one by one or several before any answer, the
// screen left and opened again, against the market peer playing faults of
// the same seed: answers held and let go in order, the link closed by the
// server with branch lists out. After every answer the list shown under a
// city is that city's own, never another's, and "none" never shows for a
// city with branches; after each fault a city chosen on a calm link shows
// its own list once its answer came.
//
// The seeds: qnvtest::faultSeeds(); a failure names the seed and its steps.

#include "BranchTestSupport.h"

#include "FaultSeeds.h"

#include <random>

namespace faultschedulebranches {

using namespace branchtest;

constexpr int kCities = 3;  // the peer's cities, in the drop-down's order
constexpr int kStepsPerSeed = 8;
constexpr int kFailuresShown = 3;

class RandomFaultScheduleBranches : public BranchTest, public DataEngineOberverInterface {
protected:
    void TearDown() override
    {
        if (m_attached)
            engine()->observer->deatchObserver(this);
        BranchTest::TearDown();
    }

    SearchDepartmentByCityController* openScreen()
    {
        navigation()->popToRootViewController(false);
        uitest::drain();
        AppointOpenAccountListController* menu = openBranchMenu(1);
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

    // A city chosen on a calm link shows its own list once its answer came.
    void chooseCalm(int city)
    {
        const int answers = m_answers;
        m_steps.append(QStringLiteral("choose %1 (calm)").arg(city));
        choose(city);
        const QString chosen = title();
        // Answers of earlier requests may come first: its own list, or a
        // failure, ends the wait.
        const bool shown = waitFor([&] {
            return !m_failure.isEmpty()
                   || (m_answers > answers && names(m_screen->displayed()) == m_reference.value(chosen));
        });
        if (!shown)
            fail(QStringLiteral("under %1 no list came; the server has %2")
                     .arg(chosen, m_reference.value(chosen).join(u',')));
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

    void walk(quint32 seed)
    {
        std::mt19937 rng(seed);
        const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        m_steps.clear();
        m_failure.clear();
        m_walking = true;
        for (int step = 0; step < kStepsPerSeed && m_failure.isEmpty() && !HasFatalFailure(); ++step) {
            const int kind = below(10);
            if (kind < 3) {
                chooseCalm(below(kCities));
            } else if (kind < 8) {
                // Held: one to three cities chosen before any answer; then
                // either let go in order, or the server closes the link and
                // they are lost.
                const bool lost = kind >= 5;
                setFault("hold");
                const int chosen = 1 + below(3);
                QStringList cities;
                for (int i = 0; i < chosen; ++i) {
                    const int city = below(kCities);
                    cities.append(QString::number(city));
                    choose(city);
                }
                if (lost) {
                    market.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")},
                                               {QStringLiteral("port"), QStringLiteral("market")}});
                }
                setFault("none");
                m_steps.append(QStringLiteral("%1 choose %2 held, then %3")
                                   .arg(step)
                                   .arg(cities.join(u' '), lost ? u"the server closes the link" : u"let go"));
                chooseCalm(below(kCities));
            } else {
                m_steps.append(QStringLiteral("leave and reopen"));
                if (!openScreen())
                    fail(QStringLiteral("the screen did not open again"));
                else
                    chooseCalm(below(kCities));
            }
        }
        m_walking = false;
    }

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
    ASSERT_TRUE(openScreen());
    // The city list first, with the list of the city it opens on.
    ASSERT_TRUE(waitFor([this] { return !title().isEmpty() && !m_screen->displayed().isEmpty(); }));
    ASSERT_TRUE(settleConnection());
    engine()->observer->attachObserver(this, false);
    m_attached = true;
    // The lists of a calm server, each city once.
    for (int city = 0; city < kCities; ++city) {
        const int answers = m_answers;
        choose(city);
        const QString name = title();
        ASSERT_FALSE(name.isEmpty());
        ASSERT_TRUE(waitFor([&] { return m_answers > answers && !m_screen->displayed().isEmpty(); })) << city;
        ASSERT_TRUE(settleConnection());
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
