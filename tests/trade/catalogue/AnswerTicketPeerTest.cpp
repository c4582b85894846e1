// Which request an answer answers, against the loopback trading peer: each
// reply and failure names the ticket of its own request, in the order the
// requests of its function went out, also when it comes late (and the
// request's type field holds that request's type meanwhile); an answer
// that names its code goes to a request of that code; a request whose link
// broke after it was written, whose HTTP reply came without its answer,
// whose POST may have reached the server without an answer coming back,
// that a newer one of its kind replaced before it went, or whose time is
// up owns no later answer, and a listener hears of it.

#include "CataloguePeerSupport.h"

#include "net/AysncSock.h"
#include "platform/Clock.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

using namespace peertest;

namespace {

// Every answer handled, with the ticket the catalogue named for it, and
// the quote's type field.
struct TicketLog : WTDataEngineOberverInterface {
    void responseC(int number, const QVariant&) override
    {
        answers.append({number, TradeCatalogue::Instance()->answeringTicket()});
        if (number == 11102 || number == 11103)
            quoteTypes.append(TradeCatalogue::Instance()->SearchHQType);
        if (onAnswer)
            onAnswer(number);
    }
    QList<std::pair<int, quint64>> answers;
    QList<int> quoteTypes;
    std::function<void(int)> onAnswer;
};

// How often the catalogue told that answers can no longer come.
struct EndLog : AnswersEndedListener {
    void answersEnded() override { ++heard; }
    int heard = 0;
};

using Answers = QList<std::pair<int, quint64>>;

class AnswerTicketPeerTest : public CataloguePeerTest {
protected:
    void SetUp() override
    {
        CataloguePeerTest::SetUp();
        // A socket thread whose link is cut gives up soon.
        engine->aysncSock->m_nNetConnRepCount = 2;
        engine->aysncSock->m_fBackoffFirst = 0.05;
        engine->aysncSock->m_fBackoffCap = 0.2;
        if (heartbeatInterval > 0)
            engine->tunables.heartbeatInterval = heartbeatInterval;
        // Before the login: its request holds the link for as long.
        if (answerWait > 0)
            engine->tunables.answerWait = answerWait;
        login("10001000");
        // Once logged in: a loaded machine may keep a login answer longer.
        if (aliveTimeout > 0)
            engine->aysncSock->setRunningAliveTimeout(aliveTimeout);
        engine->observer.attachObserver(&tickets);
        catalogue->listen(&ends);
    }

    // From now on the requests go as HTTP POSTs.
    void useHttp()
    {
        engine->isSocket = false;
        engine->wtserverAddr = QStringLiteral("127.0.0.1");
        engine->wtserverPort = peer.port(QStringLiteral("http"));
    }

    // A quote request of the code; its ticket.
    quint64 askQuote(const QByteArray& code, int type = 3)
    {
        if (!catalogue->request11102("0", code, type))
            return 0;
        return catalogue->lastTicket();
    }
    // A maximum request at the price; its ticket.
    quint64 askMaximum(const QByteArray& price, int type = 5)
    {
        if (!catalogue->request11110(TradeCatalogue::Request11110{.accountType = "3", .shareholderAccount = kShanghai,
                                                                  .exchange = "1", .code = "600000", .price = price,
                                                                  .availableFunds = "", .tag1247 = ""},
                                     type))
            return 0;
        return catalogue->lastTicket();
    }
    // A buy order of 600000; its ticket.
    quint64 order()
    {
        if (!catalogue->request11116({.business = "0", .accountType = "3", .shareholderAccount = kShanghai,
                                      .exchange = "1", .code = "600000", .price = "10.30", .tag1029 = "1",
                                      .quantity = "100"},
                                     6))
            return 0;
        return catalogue->lastTicket();
    }

    // Waits for this many more answers of the function (replies and refusals).
    bool waitForAnswers(int function, qsizetype count)
    {
        const qsizetype before = answersOf(function).size();
        return qnvtest::waitUntil([&] { return answersOf(function).size() >= before + count; }, kWaitMs);
    }
    bool waitForQuotes(qsizetype count) { return waitForAnswers(11102, count); }
    Answers answersOf(int function) const
    {
        Answers out;
        for (const auto& answer : tickets.answers) {
            if (answer.first == function || answer.first == function + 1)
                out.append(answer);
        }
        return out;
    }
    Answers quotes() const { return answersOf(11102); }

    bool setAnswers(const QJsonValue& value, int function = 11102)
    {
        return set(QJsonObject{{QStringLiteral("answers"), QJsonObject{{QString::number(function), value}}}});
    }
    // The peer reads, and acts on, the next request of the function, but
    // never answers it.
    bool skipOne(int function)
    {
        return set(QJsonObject{{QStringLiteral("skip"), QJsonObject{{QString::number(function), 1}}}});
    }
    bool fault(const char* mode, QJsonObject args = {}, const char* port = "trade")
    {
        args.insert(QStringLiteral("mode"), QString::fromUtf8(mode));
        args.insert(QStringLiteral("ports"), QJsonArray{QString::fromUtf8(port)});
        return command("fault", args).value(QStringLiteral("ok")).toBool();
    }

    // Trade connections the peer accepted.
    int connections()
    {
        const QJsonObject ports = stats().value(QStringLiteral("ports")).toObject();
        return ports.value(QStringLiteral("trade")).toObject().value(QStringLiteral("connections")).toInt();
    }
    // Requests of the function the peer read.
    int read(int function)
    {
        return stats().value(QStringLiteral("functions")).toObject().value(QString::number(function)).toInt();
    }
    int quotesRead() { return read(11102); }
    bool waitRead(int function, int count)
    {
        return qnvtest::waitUntil([&] { return read(function) >= count; }, kWaitMs);
    }
    // The codes of the quote requests the peer read, in order.
    QStringList quoteCodesRead()
    {
        QStringList codes;
        const QJsonArray entries = command("log").value(QStringLiteral("entries")).toArray();
        for (const QJsonValue& entry : entries) {
            const QJsonObject e = entry.toObject();
            if (e.value(QStringLiteral("function")).toInt() == 11102)
                codes.append(e.value(QStringLiteral("fields")).toArray().last().toArray().at(1).toString());
        }
        return codes;
    }

    int aliveTimeout = 0;  // tenths of a second without bytes before the link is replaced; 0: the client's own
    double heartbeatInterval = 0;  // s between heartbeats; 0: the engine's own
    double answerWait = 0;  // s the answer of a request may take; 0: the engine's own
    TicketLog tickets;
    EndLog ends;
};

TEST_F(AnswerTicketPeerTest, RepliesAndRefusalsNameTheirOwnRequestsAlsoWhenLate)
{
    ASSERT_TRUE(setAnswers(QStringLiteral("late")));
    const quint64 known = askQuote("600000", 3);
    const quint64 unknown = askQuote("999999", 5);
    ASSERT_NE(known, 0u);
    ASSERT_GT(unknown, known);
    // Another function's answer, come meanwhile, names its own request.
    ASSERT_TRUE(catalogue->request11104("0", "1", 4));
    const quint64 funds = catalogue->lastTicket();
    ASSERT_TRUE(waitFor(QStringLiteral("C:11105")));
    EXPECT_EQ(tickets.answers.last(), std::make_pair(11105, funds));
    EXPECT_TRUE(quotes().isEmpty());

    ASSERT_TRUE(setAnswers(QStringLiteral("default")));
    ASSERT_TRUE(waitForQuotes(2));
    EXPECT_EQ(catalogue->SearchHQType, 5);  // the type sent last, again
    const quint64 again = askQuote("000001", 6);
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, known}, {11102, unknown}, {11103, again}}));
    EXPECT_EQ(tickets.quoteTypes, (QList<int>{3, 5, 6}));
    // Outside an answer no request is being answered.
    EXPECT_EQ(catalogue->answeringTicket(), 0u);
}

TEST_F(AnswerTicketPeerTest, EveryRequestOutOwnsItsAnswerHoweverManyWait)
{
    ASSERT_TRUE(setAnswers(QStringLiteral("late")));
    const int before = quotesRead();
    Answers expected;
    for (int i = 0; i < 20; ++i) {
        const quint64 ticket = askQuote(i % 2 == 0 ? "600000" : "999999", 10 + i);
        ASSERT_NE(ticket, 0u);
        expected.append({i % 2 == 0 ? 11103 : 11102, ticket});
    }
    ASSERT_TRUE(waitRead(11102, before + 20));
    ASSERT_TRUE(setAnswers(QStringLiteral("default")));
    ASSERT_TRUE(waitForQuotes(20));
    EXPECT_EQ(quotes(), expected);
    QList<int> types;
    for (int i = 0; i < 20; ++i)
        types.append(10 + i);
    EXPECT_EQ(tickets.quoteTypes, types);
}

// A quote, a fund's information and an HK quote name the code they answer:
// one the server read and never answered costs no later request its answer.
struct NamedCase {
    const char* name;
    int function;
    std::function<bool(C&, const QByteArray& code)> ask;
    QByteArray lost;
    QByteArray other;
};

void PrintTo(const NamedCase& c, std::ostream* out)
{
    *out << c.name;
}

class NamedAnswerPeerTest : public AnswerTicketPeerTest, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(NamedAnswerPeerTest, AnAnswerGoesToTheRequestOfItsCode)
{
    const NamedCase& c = GetParam();
    const int before = read(c.function);
    ASSERT_TRUE(skipOne(c.function));
    ASSERT_TRUE(c.ask(*catalogue, c.lost));
    const quint64 lost = catalogue->lastTicket();
    ASSERT_TRUE(waitRead(c.function, before + 1));
    ASSERT_TRUE(c.ask(*catalogue, c.other));
    const quint64 other = catalogue->lastTicket();
    ASSERT_TRUE(waitForAnswers(c.function, 1));
    EXPECT_EQ(answersOf(c.function), (Answers{{c.function + 1, other}}));
    // Its answer may still come.
    EXPECT_TRUE(catalogue->awaitsAnswer(lost));
}

INSTANTIATE_TEST_SUITE_P(
    Functions, NamedAnswerPeerTest,
    ::testing::Values(
        NamedCase{"quote", 11102, [](C& c, const QByteArray& code) { return c.request11102("0", code, 3); },
                  "600000", "000001"},
        NamedCase{"fund", 11916, [](C& c, const QByteArray& code) { return c.request11916(code, "0", "1", 7); },
                  "110001", "110029"},
        NamedCase{"hk", 12670, [](C& c, const QByteArray& code) { return c.request12670(code, "17", "3", 9); },
                  "00700", "00941"}),
    [](const auto& info) { return std::string(info.param.name); });

// A maximum names nothing: a request left unanswered takes the answers of
// the next ones until it has waited twice the answer time, and no longer.
TEST_F(AnswerTicketPeerTest, AMaximumLeftUnansweredIsGivenUpAfterTwiceItsTime)
{
    FakeClock clock;
    const double wait = engine->tunables.answerWait;
    const int before = read(11110);
    ASSERT_TRUE(skipOne(11110));
    const quint64 lost = askMaximum("10.30");
    ASSERT_NE(lost, 0u);
    ASSERT_TRUE(waitRead(11110, before + 1));
    clock.advance(2 * wait - 1);
    EXPECT_TRUE(catalogue->awaitsAnswer(lost));
    EXPECT_EQ(ends.heard, 0);
    clock.advance(2);
    EXPECT_FALSE(catalogue->awaitsAnswer(lost));
    EXPECT_EQ(ends.heard, 1);

    const quint64 next = askMaximum("10.40");
    ASSERT_TRUE(waitForAnswers(11110, 1));
    EXPECT_EQ(answersOf(11110), (Answers{{11111, next}}));
}

TEST_F(AnswerTicketPeerTest, ALateMaximumWithinTwiceItsTimeStillGoesToItsOwnRequest)
{
    FakeClock clock;
    const double wait = engine->tunables.answerWait;
    ASSERT_TRUE(setAnswers(QStringLiteral("late"), 11110));
    const int before = read(11110);
    const quint64 first = askMaximum("10.30");
    ASSERT_TRUE(waitRead(11110, before + 1));
    clock.advance(1.5 * wait);
    const quint64 second = askMaximum("10.40");
    ASSERT_TRUE(waitRead(11110, before + 2));
    ASSERT_TRUE(setAnswers(QStringLiteral("default"), 11110));
    ASSERT_TRUE(waitForAnswers(11110, 2));
    EXPECT_EQ(answersOf(11110), (Answers{{11111, first}, {11111, second}}));
    EXPECT_EQ(ends.heard, 0);
}

TEST_F(AnswerTicketPeerTest, ARequestWhoseLinkBrokeOwnsNoLaterAnswer)
{
    ASSERT_TRUE(fault("silent"));
    const int handled = quotesRead();
    ASSERT_NE(askQuote("600000"), 0u);
    ASSERT_TRUE(waitRead(11102, handled + 1));
    ASSERT_TRUE(fault("refuse", QJsonObject{{QStringLiteral("drop"), true}}));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !engine->aysncSock->hasThread(); }, kWaitMs));

    ASSERT_TRUE(fault("none"));
    // The same code: it would be answered to the lost request.
    const quint64 next = askQuote("600000");
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, next}}));
}

TEST_F(AnswerTicketPeerTest, AnHttpReplyWithoutItsAnswerLeavesItsRequestNone)
{
    useHttp();
    ASSERT_TRUE(setAnswers(QJsonValue()));
    ASSERT_NE(askQuote("600000"), 0u);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return engine->requestQueue.isEmpty() && !engine->hasHttpRequestInFlight(); },
                                   kWaitMs));

    ASSERT_TRUE(setAnswers(QStringLiteral("default")));
    const quint64 next = askQuote("600000");
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, next}}));
}

// A request a reply's handler sends goes out while that reply is still
// being handled (an order form asks for the maximum once the quote came).
TEST_F(AnswerTicketPeerTest, ARequestSentWhileAnHttpReplyIsHandledKeepsItsAnswer)
{
    useHttp();
    quint64 maximum = 0;
    tickets.onAnswer = [&](int number) {
        if (number == 11103 && maximum == 0)
            maximum = askMaximum("10.30");
    };
    ASSERT_NE(askQuote("600000"), 0u);
    ASSERT_TRUE(waitForAnswers(11110, 1));
    ASSERT_NE(maximum, 0u);
    EXPECT_EQ(answersOf(11110), (Answers{{11111, maximum}}));
}

// An order whose POST may have reached the server (its answer was cut off,
// as by a time-out) is never posted again: the server may have placed it.
// Its answers end, as on a socket link that broke.
TEST_F(AnswerTicketPeerTest, AnOrderWhosePostFailedAfterItWentIsNeverPostedAgain)
{
    useHttp();
    const int before = read(11116);
    ASSERT_TRUE(fault("close_mid", {}, "http"));
    const quint64 placed = order();
    ASSERT_NE(placed, 0u);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !engine->hasHttpRequestInFlight(); }, kWaitMs));
    EXPECT_FALSE(catalogue->awaitsAnswer(placed));
    EXPECT_EQ(ends.heard, 1);
    EXPECT_EQ(read(11116), before + 1);

    ASSERT_TRUE(fault("none", {}, "http"));
    const quint64 next = askQuote("600000");
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, next}}));
    EXPECT_TRUE(answersOf(11116).isEmpty());
    EXPECT_EQ(read(11116), before + 1);
}

// An order whose POST was refused never reached the server: it goes with
// the next send, unless it waited longer than an order form waits for its
// result by then.
class UnsentPostPeerTest : public AnswerTicketPeerTest, public ::testing::WithParamInterface<double> {};

TEST_P(UnsentPostPeerTest, AnOrderWhosePostWasRefusedGoesAgainOnlyWhileItsResultIsAwaited)
{
    const double waited = GetParam();
    const bool goes = waited <= engine->tunables.resendWindow;
    FakeClock clock;
    useHttp();
    const int before = read(11116);
    ASSERT_TRUE(fault("refuse", {}, "http"));
    const quint64 placed = order();
    ASSERT_NE(placed, 0u);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !engine->hasHttpRequestInFlight(); }, kWaitMs));
    EXPECT_TRUE(catalogue->awaitsAnswer(placed));

    clock.advance(waited);
    ASSERT_TRUE(fault("none", {}, "http"));
    const quint64 next = askQuote("600000");
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, next}}));
    EXPECT_EQ(answersOf(11116), goes ? (Answers{{11117, placed}}) : Answers());
    EXPECT_EQ(read(11116), before + (goes ? 1 : 0));
    EXPECT_FALSE(catalogue->awaitsAnswer(placed));
    EXPECT_EQ(peer.errorCounts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Waited, UnsentPostPeerTest, ::testing::Values(1.0, 16.0),
                         [](const auto& info) { return std::to_string(int(info.param)) + "s"; });

// Behind a stalled POST a form's look-ups and maxima asked again go once
// each, as asked last; the orders and other screens' requests all go, with
// sequence numbers that follow on.
TEST_F(AnswerTicketPeerTest, LookUpsAskedAgainBehindAStalledPostGoOnceAsAskedLast)
{
    useHttp();
    const int quotesBefore = quotesRead();
    ASSERT_TRUE(fault("hold", {}, "http"));
    const quint64 first = askQuote("600000");
    ASSERT_TRUE(waitRead(11102, quotesBefore + 1));

    const quint64 q1 = askQuote("000001");
    const quint64 m1 = askMaximum("10.30");
    const quint64 q2 = askQuote("600036");
    const quint64 other = askQuote("600519", 4);
    const quint64 q3 = askQuote("601318");
    const quint64 m2 = askMaximum("10.40");
    const quint64 placed = order();
    for (quint64 ticket : {q1, m1, q2})
        EXPECT_FALSE(catalogue->awaitsAnswer(ticket)) << ticket;
    for (quint64 ticket : {first, other, q3, m2, placed})
        EXPECT_TRUE(catalogue->awaitsAnswer(ticket)) << ticket;
    EXPECT_EQ(ends.heard, 3);

    const int maximaBefore = read(11110);
    ASSERT_TRUE(fault("none", {}, "http"));
    ASSERT_TRUE(waitForAnswers(11116, 1));
    EXPECT_EQ(quotes(), (Answers{{11103, first}, {11103, other}, {11103, q3}}));
    EXPECT_EQ(answersOf(11110), (Answers{{11111, m2}}));
    EXPECT_EQ(answersOf(11116), (Answers{{11117, placed}}));
    EXPECT_EQ(quoteCodesRead().mid(quotesBefore),
              (QStringList{QStringLiteral("600000"), QStringLiteral("600519"), QStringLiteral("601318")}));
    EXPECT_EQ(read(11110), maximaBefore + 1);
    EXPECT_EQ(peer.errorCounts(), QStringList());
}

} // namespace

// A link the socket client replaces by itself (the peer closed it, or it
// went quiet past the idle period once the answer's time was up) loses the
// answers of the requests written to it, which a listener hears of, and
// the next request of that function, sent on the new link as soon as the
// link is replaced, gets its own answer.
class LinkEndPeerTest : public AnswerTicketPeerTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // Tenths of a second: quiet this long, the link is replaced.
        if (std::string_view(GetParam()) == "idle")
            aliveTimeout = 20;
        // The quote's time is soon up on the link, but never in the
        // catalogue: only the link's end ends its request.
        answerWait = 0.5;
        AnswerTicketPeerTest::SetUp();
        clock = std::make_unique<FakeClock>();
    }
    void TearDown() override
    {
        clock.reset();
        AnswerTicketPeerTest::TearDown();
    }
    std::unique_ptr<FakeClock> clock;
};

TEST_P(LinkEndPeerTest, ARequestOnTheReplacedLinkOwnsNoAnswerOfTheNext)
{
    const std::string_view how = GetParam();
    ASSERT_TRUE(setAnswers(QStringLiteral("late")));
    const int linked = connections();
    const int before = quotesRead();
    const quint64 lost = askQuote("600000");
    ASSERT_NE(lost, 0u);
    ASSERT_TRUE(waitRead(11102, before + 1));
    EXPECT_TRUE(catalogue->awaitsAnswer(lost));
    EXPECT_EQ(ends.heard, 0);
    if (how == "closed") {
        ASSERT_GT(command("drop", QJsonObject{{QStringLiteral("port"), QStringLiteral("trade")}})
                      .value(QStringLiteral("connections")).toInt(), 0);
    }
    // The same socket thread opens the next link.
    ASSERT_TRUE(qnvtest::waitUntil([&] { return connections() > linked; }, kWaitMs));
    EXPECT_TRUE(engine->aysncSock->hasThread());

    // Asked at once, whether or not the end has been heard yet, for the
    // same code: its answer must not go to the request of the ended link.
    const quint64 next = askQuote("600000");
    // Released now, the lost answer has no link left to go over.
    ASSERT_TRUE(setAnswers(QStringLiteral("default")));
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, next}}));
    EXPECT_FALSE(catalogue->awaitsAnswer(lost));
    EXPECT_GT(ends.heard, 0);
}

INSTANTIATE_TEST_SUITE_P(HowTheLinkEnds, LinkEndPeerTest, ::testing::Values("closed", "idle"),
                         [](const auto& info) { return std::string(info.param); });

// A request written to a link shortly before it would count as idle keeps
// the link until the request's answer time is up: the answer that comes
// meanwhile is its own. Without a request in time the silence still
// replaces the link.
class QuietLinkPeerTest : public AnswerTicketPeerTest {
protected:
    void SetUp() override
    {
        aliveTimeout = 10;
        heartbeatInterval = 0.1;
        answerWait = 0.2;
        AnswerTicketPeerTest::SetUp();
    }
    // Waits until the peer has read this many more heartbeats: the link
    // has been quiet for as many heartbeat intervals, less one, since.
    // The heartbeats go from this thread's event loop.
    bool waitHeartbeats(int more)
    {
        const auto heartbeats = [this] { return command("counts").value(QStringLiteral("heartbeats")).toInt(); };
        const int heard = heartbeats();
        return qnvtest::waitUntil([&] { return heartbeats() >= heard + more; }, kWaitMs);
    }
};

TEST_F(QuietLinkPeerTest, ARequestWrittenJustBeforeTheLinkWentQuietKeepsItUntilItsAnswerCame)
{
    ASSERT_TRUE(setAnswers(QStringLiteral("late")));
    const int before = quotesRead();
    // The answer's time soon up, the silence replaces the link.
    int linked = connections();
    const quint64 lost = askQuote("600000");
    ASSERT_TRUE(waitRead(11102, before + 1));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return connections() > linked; }, kWaitMs));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !catalogue->awaitsAnswer(lost); }, kWaitMs));

    engine->tunables.answerWait = 30;
    const quint64 asked = askQuote("600000");
    ASSERT_TRUE(waitRead(11102, before + 2));
    linked = connections();
    // Quiet for more than the silence limit (1 s), the answer still out.
    ASSERT_TRUE(waitHeartbeats(16));
    EXPECT_EQ(connections(), linked);
    EXPECT_TRUE(catalogue->awaitsAnswer(asked));
    ASSERT_TRUE(setAnswers(QStringLiteral("default")));
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, asked}}));
}

// A request keeps the answer time it was asked with, also while it waits
// for the link its send opens: a time changed meanwhile does not hold that
// link past its silence.
TEST_F(AnswerTicketPeerTest, ARequestKeepsTheAnswerTimeItWasAskedWith)
{
    engine->aysncSock->m_nNetAliveTimeout = 10;  // tenths of a second, for the next link
    engine->tunables.answerWait = 0.2;
    engine->aysncSock->EndInstance();
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !engine->aysncSock->hasThread(); }, kWaitMs));
    ASSERT_TRUE(setAnswers(QStringLiteral("late")));
    const int linked = connections();
    ASSERT_NE(askQuote("600000"), 0u);
    ASSERT_FALSE(engine->aysncSock->hasThread()) << "the request went without waiting for a link";
    engine->tunables.answerWait = 600;
    // Opened for the request, then replaced once quiet past its idle
    // period and the request's answer time.
    EXPECT_TRUE(qnvtest::waitUntil([&] { return connections() > linked + 1; }, kWaitMs));
    ASSERT_TRUE(setAnswers(QStringLiteral("default")));
}

// A new key exchange on the same link: an answer still out comes sealed
// with the old key, which no longer opens it.
TEST_F(AnswerTicketPeerTest, ANewKeyLeavesTheRequestsSealedWithTheOldOneNoAnswer)
{
    ASSERT_TRUE(setAnswers(QStringLiteral("late")));
    const int before = quotesRead();
    ASSERT_NE(askQuote("600000"), 0u);
    ASSERT_TRUE(waitRead(11102, before + 1));
    const int linked = connections();
    engine->logout();
    login("10001000");

    ASSERT_TRUE(setAnswers(QStringLiteral("default")));
    const quint64 next = askQuote("600000");
    ASSERT_TRUE(waitForQuotes(1));
    EXPECT_EQ(quotes(), (Answers{{11103, next}}));
    EXPECT_EQ(connections(), linked);
}
