// A seeded search over the ways a link to the trading server can fail while
// the customer works the order forms of the ordinary, credit and option
// accounts. Each seed walks the forms of one account (by the seed, so that
// a seed replays alone): forms opened and left, codes typed over, prices
// typed and stepped (one click or twenty and more at once), orders pressed,
// against the loopback trading peer playing faults drawn from the same
// seed: a function's answers held and let go in order, a silence that makes
// the socket client replace its link with a look-up, a maximum or both out,
// links closed by the server or by the client with requests out, refusals,
// a request read and never answered on a link that lives on (the customer
// then types the other code at once, or waits past the form's wait), a new
// login. The ordinary account is walked over HTTP as well, where the
// server's answers are lost with their responses: a response without the
// answer, or a POST whose response the server holds past its time-out
// (after reading it); the peer must never read a request twice.
//
// After every answer and at every quiet point the walk checks what the form
// shows against the peer's own record of what it answered (its request log):
// a name or maximum beside a code is the answer to a request for that very
// code, and for a maximum that depends on the price, at that very price;
// once the last request of a function was answered and nothing else is out,
// the form shows that answer, and a form showing a code and price asked for
// that price's maximum; a confirmation comes only for a code the server
// knows, and a known code whose look-up was answered is never refused. The
// order button, while the look-up of the code shown is out, says it is
// still asking (or confirms a code already found); after that look-up was
// lost with its link, it asks again.
//
// The seeds: qnvtest::faultSeeds(); a failure names the seed and its steps.

#include "OrderRoads.h"

#include "FaultSeeds.h"

#include "net/AysncSock.h"

#include <QtCore/QJsonArray>

#include <random>

namespace faultschedule {

using namespace orderroads;

// Where a watched function's request carries its code and price, and which
// field of its answer the form shows.
struct AnswerTags {
    int function;
    QString code;
    QString price;  // empty: the answer does not depend on a price
    QString value;
    QString absent = QString();  // what the form shows for an answer without that field
    QString kind = QString();    // the tag of the request's kind (Shown::kind), where answers differ by it
};

const QList<AnswerTags> kAnswerTags = {
    {11102, QStringLiteral("1036"), QString(), QStringLiteral("1037")},
    {11110, QStringLiteral("1036"), QStringLiteral("1041"), QStringLiteral("1061")},
    {11146, QStringLiteral("1036"), QString(), QStringLiteral("1061"), QStringLiteral("0")},
    {11916, QStringLiteral("1090"), QString(), QStringLiteral("1091")},
    {12124, QStringLiteral("1036"), QStringLiteral("1041"), QStringLiteral("1462"), QString(), QStringLiteral("1026")},
    {12566, QStringLiteral("2285"), QString(), QStringLiteral("1037")},
    {12570, QStringLiteral("2285"), QStringLiteral("1041"), QStringLiteral("1462"), QString(), QStringLiteral("1026")},
};

// The accounts the walks log in to, and the roads each drives (by the
// names of OrderRoads' tables). A seed walks the account of its remainder.
enum class Account { Ordinary, Credit, Option };
constexpr int kAccounts = 3;
Account accountOf(quint32 seed)
{
    return Account(seed % kAccounts);
}
const QStringList kWalkedRoads[kAccounts] = {
    {QStringLiteral("stock_buy"), QStringLiteral("stock_sell"), QStringLiteral("fund_purchase")},
    {QStringLiteral("financing_buy"), QStringLiteral("short_sell"), QStringLiteral("collateral_buy")},
    {QStringLiteral("option_buy_open")},
};

// One request as the peer logged it.
struct Logged {
    int function = 0;
    QHash<QString, QString> fields;
    QString answer;  // reply, failure, late, none, canned
    QString late;    // for a late one: "written" once let go on its link, "lost" when the link was gone
    QString reply;

    [[nodiscard]] bool delivered() const
    {
        return answer == u"reply" || answer == u"failure" || answer == u"canned" || late == u"written";
    }
    [[nodiscard]] bool answeredWhole() const { return answer == u"reply" || (answer == u"late" && late == u"written"); }
    // Held by the peer and not yet let go.
    [[nodiscard]] bool held() const { return answer == u"late" && late.isEmpty(); }
    // The value of a tag in the reply (its first field of that tag).
    [[nodiscard]] QString value(const QString& tag) const
    {
        const QString key = tag + u'=';
        for (const QStringView field : QStringView(reply).split(QChar(0x01))) {
            if (field.startsWith(key))
                return field.mid(key.size()).toString();
        }
        return QString();
    }
    [[nodiscard]] bool failed() const { return !value(QStringLiteral("21008")).isEmpty(); }
};

class RandomFaultSchedule : public OrderRoadTest, private WTDataEngineOberverInterface {
protected:
    static constexpr int kStepsPerSeed = 12;
    // The socket client's idle period, in tenths of a second: so long that
    // no walk sees it, or short, for the one silence a step plays.
    static constexpr int kLongIdle = 6000;
    static constexpr int kShortIdle = 10;
    static constexpr int kBurstMin = 20;
    // ms: an HTTP POST whose response the server holds fails this soon.
    static constexpr int kHeldPostMs = 300;
    // The look-ups whose answers name the code they answer.
    inline static const QList<int> kLookUpsNamingTheirCode = {11102, 11916};

    void SetUp() override
    {
        OrderRoadTest::SetUp();
        trade->observer.attachObserver(this);
    }
    void TearDown() override
    {
        trade->observer.deatchObserver(this);
        OrderRoadTest::TearDown();
    }

    // ----- the peer's log

    // Reads the peer's log once it handled that many frames; false when
    // it did not. The entries from the first late one whose end is not yet
    // known are read again each time; those before it are final, and go
    // into the summary (and out of the window, when it grows long).
    bool pullLog(int handled = 0)
    {
        const QJsonObject got = control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("log")},
                                                    {QStringLiteral("since"), m_settledUpTo},
                                                    {QStringLiteral("handled"), handled}});
        m_log.resize(m_settledUpTo - m_logBase);
        for (const QJsonValue& value : got.value(QStringLiteral("entries")).toArray()) {
            const QJsonObject entry = value.toObject();
            Logged logged;
            logged.function = entry.value(QStringLiteral("function")).toInt();
            for (const QJsonValue& field : entry.value(QStringLiteral("fields")).toArray()) {
                const QJsonArray pair = field.toArray();
                if (!pair.at(0).isNull())
                    logged.fields.insert(pair.at(0).toString(), pair.at(1).toString());
            }
            logged.answer = entry.value(QStringLiteral("answer")).toString();
            logged.late = entry.value(QStringLiteral("late")).toString();
            logged.reply = entry.value(QStringLiteral("reply")).toString();
            // Read by the server while it held its POST's response: the
            // answer never reached the client.
            const int index = m_logBase + int(m_log.size());
            if (index >= m_lostFrom && index < m_lostTo && logged.delivered()) {
                logged.answer = QStringLiteral("late");
                logged.late = QStringLiteral("lost");
            }
            m_log.append(logged);
        }
        while (m_settledUpTo - m_logBase < m_log.size()) {
            const Logged& logged = m_log.at(m_settledUpTo - m_logBase);
            if (logged.answer == u"late" && logged.late.isEmpty())
                break;
            m_settled.add(logged);
            ++m_settledUpTo;
        }
        if (m_settledUpTo - m_logBase > kLogWindow) {
            const int drop = m_settledUpTo - m_logBase - kLogWindow / 2;
            m_log.remove(0, drop);
            m_logBase += drop;
        }
        return got.value(QStringLiteral("handled")).toInt() >= handled;
    }
    // The entries not yet final.
    QList<Logged>::const_iterator unsettled() const { return m_log.cbegin() + (m_settledUpTo - m_logBase); }
    int deliveredAnswers() const
    {
        return m_settled.delivered
               + int(std::count_if(unsettled(), m_log.cend(), [](const Logged& l) { return l.delivered(); }));
    }
    QJsonObject counts() { return control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("counts")}}); }

    // Every frame queued has reached the peer, and every answer the peer
    // wrote has been taken in. The engine numbers the frames it queues; the
    // peer counts those it handled, and sends its log once it handled them
    // all. An answer taken may send a request: then another round.
    int framesQueued() const
    {
        // Less those dropped before they went (a look-up asked again).
        return int(trade->lastQueuedSerial() - m_serialBase - (trade->droppedUnsentCount() - m_droppedBase));
    }
    void quiet()
    {
        for (int round = 0;; ++round) {
            // The frames left to the socket thread reach the peer without
            // this thread, which the log's wait holds.
            ASSERT_TRUE(settle([&] { return trade->requestQueue.isEmpty(); })) << "frames stay queued";
            const int queued = framesQueued();
            ASSERT_TRUE(pullLog(queued + m_framesBase)) << "the peer handled fewer frames than were queued";
            const int expected = deliveredAnswers() + m_answersBase;
            ASSERT_TRUE(settle([&] { return answersTaken() >= expected; }))
                << "answers taken " << answersTaken() << ", written " << expected << ": "
                << describeCounts().toStdString();
            // An answer taken lets the request waiting behind it go on the
            // next pass of the event loop: those posted passes run first.
            drain();
            // More taken: requests sent since the log was read were answered.
            if (answersTaken() == expected && framesQueued() == queued)
                return;
            ASSERT_LT(round, 100) << "requests never stop: " << describeCounts().toStdString();
        }
    }

    QString describeCounts() const
    {
        QStringList out;
        for (auto it = m_answers.count.cbegin(); it != m_answers.count.cend(); ++it)
            out.append(QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
        out.append(QStringLiteral("| log"));
        for (qsizetype i = std::max<qsizetype>(0, m_log.size() - 30); i < m_log.size(); ++i)
            out.append(QStringLiteral("%1/%2%3").arg(m_log.at(i).function).arg(m_log.at(i).answer, m_log.at(i).late));
        return out.join(u' ');
    }

    // ----- what a form shows

    // A figure the form shows, with what it depends on: the code, the
    // price (for a figure that depends on one) and the request's kind.
    struct Shows {
        const AnswerTags* tags;
        QString code;
        QString price;
        QString kind;
        QString shown;
        friend bool operator==(const Shows&, const Shows&) = default;
        friend size_t qHash(const Shows& s, size_t seed = 0)
        {
            return qHashMulti(seed, s.tags->function, s.code, s.price, s.kind, s.shown);
        }
    };
    QList<Shows> shows()
    {
        QList<Shows> out;
        if (!m_road || !m_form || top() != m_form)
            return out;
        for (const Shown& shown : m_road->shown) {
            const AnswerTags* tags = tagsOf(shown.function);
            if (!tags)
                continue;
            Shows s{tags, m_road->code(m_form)->text(), QString(), shown.kind, shown.text(m_form).trimmed()};
            if (!tags->price.isEmpty() && m_road->price)
                s.price = m_road->price(m_form)->textField()->text();
            out.append(s);
        }
        return out;
    }
    // Whether the request is of the function and kind, for the code (and,
    // unless the price is null, at the price).
    static bool asks(const Logged& logged, const AnswerTags& tags, const QString& code, const QString& price,
                     const QString& kind)
    {
        return logged.function == tags.function && logged.fields.value(tags.code) == code
               && (price.isNull() || tags.price.isEmpty() || logged.fields.value(tags.price) == price)
               && (kind.isEmpty() || tags.kind.isEmpty() || logged.fields.value(tags.kind) == kind);
    }
    // What the peer answered to requests of the figure's function and kind
    // for its code (and price).
    QStringList answeredFor(const Shows& s) const
    {
        QStringList values = m_settled.shown.value(s.tags->function).value(Settled::key(s.code, s.price, s.kind)).values();
        for (auto it = unsettled(); it != m_log.cend(); ++it) {
            if (asks(*it, *s.tags, s.code, s.price, s.kind) && it->answeredWhole() && !it->failed())
                values.append(shownOf(*it, *s.tags));
        }
        values.removeDuplicates();
        return values;
    }
    // Nothing shown beside a code but an answer to a request for it.
    // What the form shows after an answer is kept until the log that holds
    // the answer's request has been read (at the next quiet point).
    void noteShown()
    {
        for (const Shows& s : shows()) {
            if (!s.shown.isEmpty() && s.shown != tradekit::MaximumWait::kNoMaximum)
                m_seenAfterAnswers.insert(s);
        }
    }
    void checkOwnAnswers(const char* when)
    {
        noteShown();
        const QSet<Shows> seen = std::exchange(m_seenAfterAnswers, {});
        for (const Shows& s : seen) {
            const QStringList values = answeredFor(s);
            if (!values.contains(s.shown))
                fail(QStringLiteral("%1: %2 showed %3 beside %4%5 (answers of %6); the server answered %7 for it")
                         .arg(QLatin1String(when), QLatin1String(m_road->name), s.shown, s.code, atPrice(s))
                         .arg(s.tags->function)
                         .arg(values.isEmpty() ? QStringLiteral("nothing") : values.join(u", ")));
        }
    }
    static QString atPrice(const Shows& s) { return s.price.isEmpty() ? QString() : QStringLiteral(" at ") + s.price; }
    // At a quiet point: the last request of each watched function, when it
    // asked for the code (and price) shown and was answered, is what shows,
    // once the code's look-up found it (a refused look-up leaves a form
    // knowing nothing of the code). A form that shows a code and a price
    // asked for the maximum at that price, unless its last request, at
    // another price, is still held (the newer one waits for its answer).
    void checkLastAnswersShown(const char* when)
    {
        for (const Shows& s : shows()) {
            if (!lookUpAnswered(s.code))
                continue;
            const Logged* last = lastOf(s.tags->function);
            if (!last)
                continue;
            if (!s.price.isEmpty() && asks(*last, *s.tags, s.code, QString(), s.kind)
                && !asks(*last, *s.tags, s.code, s.price, s.kind) && !last->held()) {
                fail(QStringLiteral("%1: %2 shows %3 at %4 and never asked for its maximum there (answers of %5); "
                                    "its last request was at %6")
                         .arg(QLatin1String(when), QLatin1String(m_road->name), s.code, s.price)
                         .arg(s.tags->function)
                         .arg(last->fields.value(s.tags->price)));
                continue;
            }
            if (!asks(*last, *s.tags, s.code, s.price, s.kind) || !last->answeredWhole() || last->failed())
                continue;
            const QString expected = shownOf(*last, *s.tags);
            if (expected.isEmpty() || s.shown == expected)
                continue;
            fail(QStringLiteral("%1: %2 shows \"%3\" beside %4%5 (answers of %6); the server's last answer for it was %7")
                     .arg(QLatin1String(when), QLatin1String(m_road->name), s.shown, s.code, atPrice(s))
                     .arg(s.tags->function)
                     .arg(expected));
        }
    }
    // The last request of the function the peer read.
    const Logged* lastOf(int function) const
    {
        for (auto it = m_log.crbegin(); it != m_log.crend(); ++it) {
            if (it->function == function)
                return &*it;
        }
        return nullptr;
    }
    // The last look-up the peer read, when it asked for this code.
    const Logged* lastLookUpOf(const QString& code) const
    {
        const Logged* last = lastOf(m_road->lookUp);
        const AnswerTags* tags = tagsOf(m_road->lookUp);
        return last && tags && last->fields.value(tags->code) == code ? last : nullptr;
    }
    // The look-up of the code is out: the peer holds its answer, and its
    // link has not ended since.
    bool lookUpOut(const QString& code) const
    {
        const Logged* last = lastLookUpOf(code);
        return last && last->held() && logIndexOf(last) >= m_linkEndedAt;
    }
    // The look-up of the code was lost: its answer went to a link that had
    // ended, or is held on one that ended since.
    bool lookUpLost(const QString& code) const
    {
        const Logged* last = lastLookUpOf(code);
        return last && ((last->answer == u"late" && last->late == u"lost")
                        || (last->held() && logIndexOf(last) < m_linkEndedAt));
    }
    int logIndexOf(const Logged* logged) const { return m_logBase + int(logged - m_log.constData()); }
    // A link ended: what was out on it is lost. The walk goes on once the
    // client heard so: a price stepped before would still wait for the
    // answer that cannot come, and the quiet point after it find the form
    // not yet asking. Every frame queued had reached the peer (the quiet
    // point before), so each one's answer has come or is lost.
    void linkEnded()
    {
        m_linkEndedAt = m_logBase + int(m_log.size());
        const quint64 sent = trade->lastQueuedSerial();
        ASSERT_TRUE(settle([&] { return !awaitsAnyOf(m_heardUpTo, sent); })) << "the client missed the link's end";
        m_heardUpTo = sent;
    }
    // Whether the form's look-up of the code shown was answered with what
    // the server knows of it, and nothing of that function is out.
    bool lookUpAnswered(const QString& code) const
    {
        for (auto it = m_log.crbegin(); it != m_log.crend(); ++it) {
            if (it->function != m_road->lookUp)
                continue;
            const AnswerTags* tags = tagsOf(m_road->lookUp);
            return tags && it->fields.value(tags->code) == code && it->answeredWhole() && !it->failed()
                   && !it->value(tags->value).isEmpty();
        }
        return false;
    }
    static QString shownOf(const Logged& logged, const AnswerTags& tags)
    {
        const QString value = logged.value(tags.value);
        return value.isEmpty() ? tags.absent : value;
    }
    static const AnswerTags* tagsOf(int function)
    {
        for (const AnswerTags& tags : kAnswerTags) {
            if (tags.function == function)
                return &tags;
        }
        return nullptr;
    }

    void responseC(int number, const QVariant&) override
    {
        Q_UNUSED(number);
        if (m_walking)
            noteShown();
    }

    void fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = what;
    }

    // ----- the peer's faults

    void hold(int function)
    {
        holdAnswer(function, true);
        m_held.insert(function);
    }
    void releaseAll()
    {
        if (m_held.isEmpty())
            return;
        QJsonObject answers;
        for (const int function : std::as_const(m_held))
            answers.insert(QString::number(function), QStringLiteral("default"));
        set(QStringLiteral("answers"), answers);
        m_held.clear();
    }
    // Until the peer has seen that many links close: what it lets go
    // after that goes nowhere, and is logged as lost.
    void awaitClosed(int closed)
    {
        const QJsonObject seen = control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("counts")},
                                                     {QStringLiteral("closed"), closed}});
        ASSERT_GE(seen.value(QStringLiteral("closed")).toInt(), closed) << "the link did not close";
    }
    // The client ends its link, and the server has counted its close: a
    // close counted later would pass for the next one the walk awaits. A
    // link the server closed a moment ago may still look open to the
    // client: the server sees no second close of it.
    void clientEndsLink()
    {
        const QJsonObject seen = counts();
        const int closed = seen.value(QStringLiteral("closed")).toInt();
        const bool open = seen.value(QStringLiteral("connections")).toInt() > closed;
        const bool connected = trade->aysncSock->isConnected();
        trade->aysncSock->EndInstance();
        if (connected && open)
            awaitClosed(closed + 1);
    }
    // The socket thread ends at a quiet point; the next send opens a new one
    // with this idle period.
    void restartLink(int idle)
    {
        trade->aysncSock->m_nNetAliveTimeout = idle;
        clientEndsLink();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(settle([&] { return !trade->aysncSock->hasThread(); }));
    }

    // ----- the customer

    void openRoad(const OrderRoad& road)
    {
        m_form = nullptr;
        m_road = &road;
        ViewController* form = road.open();
        ASSERT_NE(form, nullptr) << road.name;
        m_form = form;
        dismissAll();
    }
    QString codeFor(std::mt19937& rng) const
    {
        const QString codes[] = {m_road->known, m_road->other, m_road->unknown};
        std::uniform_int_distribution<int> pick(0, 5);
        const int n = pick(rng);
        return codes[n < 3 ? 0 : n < 5 ? 1 : 2];
    }
    void typeCode(const QString& code, bool retyped)
    {
        if (retyped)
            retype(m_road->code(m_form), code);
        else
            paste(m_road->code(m_form), code);
    }
    void typePrice(const QString& price)
    {
        TextField* field = m_road->price(m_form)->textField();
        field->becomeFirstResponder();
        field->lineEdit()->selectAll();
        field->insertText(price);
        field->resignFirstResponder();
        drain();
    }
    // Clicks on the price's up or down button; a burst clicks on without
    // letting the answers in between, as a customer's fast clicks against a
    // slow server do.
    void stepPrice(bool up, int clicks, bool burst)
    {
        Button* button = up ? m_road->price(m_form)->upButton() : m_road->price(m_form)->downButton();
        for (int i = 0; i < clicks; ++i) {
            button->sendActionsForControlEvents(Control::TouchUpInside);
            if (!burst)
                drain();
        }
        drain();
    }
    // The quantity only: the price the form shows stays.
    void fillQuantity()
    {
        if (auto* quote = dynamic_cast<QuoteOrderForm*>(m_form))
            quote->tfNumber()->textField()->setText(QStringLiteral("100"));
        else if (auto* option = dynamic_cast<StockOptionPositionViewController*>(m_form))
            option->tfNumber()->textField()->setText(QStringLiteral("1"));
        else
            m_road->fill(m_form);
    }
    // The order button: a known code whose look-up was answered is not
    // refused; a confirmation comes only for a code the server knows, and
    // names it. While the look-up of the code is out the button says it is
    // still asking (or confirms a code it found before); once that look-up
    // was lost it asks again, and says so. The confirmation is cancelled.
    void pressOrder()
    {
        dismissAll();
        fillQuantity();
        const QString code = m_road->code(m_form)->text();
        const bool answered = lookUpAnswered(code);
        const bool known = code == m_road->known || code == m_road->other;
        const bool out = lookUpOut(code);
        const bool lost = !out && lookUpLost(code);
        const int orders = ordersSent();
        const qsizetype read = m_logBase + m_log.size();
        press(m_form);
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        // What the button said; the server's refusal of a look-up it asked
        // again (a refusal played) may show beside it.
        QStringList said;
        bool asking = false;
        for (AlertView* alert : alerts) {
            const QString text = alert->message();
            const bool confirmation = !code.isEmpty() && text.contains(code);
            said.append(text.trimmed());
            asking = asking || text == kLookUpOut || confirmation;
            if (text == m_road->refusal && known && answered)
                fail(QStringLiteral("%1 refuses %2 as unknown after the server answered its look-up")
                         .arg(QLatin1String(m_road->name), code));
            if (confirmation && !known)
                fail(QStringLiteral("%1 asks to confirm an order of %2, a code the server does not know: %3")
                         .arg(QLatin1String(m_road->name), code, text));
        }
        if ((out || lost) && !asking)
            fail(QStringLiteral("%1 says \"%2\" of %3 while its look-up is %4")
                     .arg(QLatin1String(m_road->name), said.join(QStringLiteral("\", \"")), code,
                          out ? QStringLiteral("out") : QStringLiteral("lost and asked again")));
        dismissAll();
        quiet();
        if (ordersSent() != orders)
            fail(QStringLiteral("%1 sent an order of %2 that was not confirmed").arg(QLatin1String(m_road->name), code));
        if (lost && !askedLookUpSince(read, code))
            fail(QStringLiteral("%1 did not look %2 up again after its look-up was lost")
                     .arg(QLatin1String(m_road->name), code));
    }
    // Whether the peer read a look-up of the code among the entries from
    // that number on.
    bool askedLookUpSince(qsizetype from, const QString& code) const
    {
        const AnswerTags* tags = tagsOf(m_road->lookUp);
        for (qsizetype i = std::max<qsizetype>(from - m_logBase, 0); i < m_log.size(); ++i) {
            if (tags && m_log.at(i).function == m_road->lookUp && m_log.at(i).fields.value(tags->code) == code)
                return true;
        }
        return false;
    }
    int ordersSent() const
    {
        int sent = 0;
        for (const int function : m_road->orders)
            sent += m_settled.requests.value(function);
        for (auto it = unsettled(); it != m_log.cend(); ++it)
            sent += m_road->orders.contains(it->function) ? 1 : 0;
        return sent;
    }

    // ----- the walk

    // One seed's walk; its steps are written down as they go.
    void walk(quint32 seed, const QList<OrderRoad>& roads, FakeClock& clock)
    {
        std::mt19937 rng(seed);
        const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        m_steps.clear();
        m_failure.clear();
        // Each seed starts on a new link, with nothing of the last one out.
        releaseAll();
        quiet();
        if (!m_http)
            restartLink(kLongIdle);
        if (HasFatalFailure())
            return;
        const QStringList errors = peer.errorCounts();
        openRoad(roads.at(below(int(roads.size()))));
        if (HasFatalFailure())
            return;
        m_walking = true;
        m_seenAfterAnswers.clear();
        const auto note = [this](const QString& step) { m_steps.append(step); };
        note(QStringLiteral("open %1").arg(QLatin1String(m_road->name)));
        int holdSteps = 0;
        // A silence costs real time (the socket client's idle period, or
        // over HTTP the POST's time-out): one seed in five plays one.
        const int silenceAt = below(5) == 0 ? below(kStepsPerSeed) : -1;
        for (int step = 0; step < kStepsPerSeed && m_failure.isEmpty() && !HasFatalFailure(); ++step) {
            const int kind = below(100);
            const bool priced = m_road->price != nullptr;
            if (step == silenceAt && m_http) {
                heldPost(rng);
            } else if (step == silenceAt) {
                silence(rng, clock);
            } else if (kind < 8) {
                openRoad(roads.at(below(int(roads.size()))));
                note(QStringLiteral("open %1").arg(QLatin1String(m_road->name)));
            } else if (kind < 34) {
                const QString code = codeFor(rng);
                const bool retyped = below(2) == 0;
                note(QStringLiteral("%1 %2").arg(retyped ? u"retype" : u"type", code));
                typeCode(code, retyped);
            } else if (kind < 44 && priced) {
                const QString price = QString::number(1 + below(1900) / 100.0, 'f', 2);
                note(QStringLiteral("price %1").arg(price));
                typePrice(price);
            } else if (kind < 56 && priced) {
                const bool burst = below(3) == 0;
                const int clicks = burst ? kBurstMin + below(6) : 1 + below(3);
                const bool up = below(2) == 0;
                note(QStringLiteral("%1 %2 x%3").arg(burst ? u"burst" : u"step", up ? u"up" : u"down").arg(clicks));
                stepPrice(up, clicks, burst);
            } else if (kind < 66) {
                note(QStringLiteral("press order"));
                pressOrder();
            } else if (kind < 74 && !m_http) {
                // Over HTTP an answer held is lost with its response: a skip.
                const int function = m_road->shown.at(below(int(m_road->shown.size()))).function;
                note(QStringLiteral("hold %1").arg(function));
                hold(function);
                holdSteps = 1 + below(4);
            } else if (kind < 80) {
                skipOne(rng, clock);
            } else if (kind < 86) {
                const int function = m_road->shown.at(below(int(m_road->shown.size()))).function;
                const int count = 1 + below(2);
                note(QStringLiteral("refuse %1 x%2").arg(function).arg(count));
                set(QStringLiteral("fail"),
                    QJsonObject{{QString::number(function),
                                 QJsonObject{{QStringLiteral("code"), -7}, {QStringLiteral("text"), QStringLiteral("系统繁忙")},
                                             {QStringLiteral("count"), count}}}});
            } else if (m_http) {
                heldPost(rng);
            } else if (kind < 92) {
                note(QStringLiteral("server closes the link"));
                const int closed = counts().value(QStringLiteral("closed")).toInt();
                const int dropped = control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")},
                                                        {QStringLiteral("port"), QStringLiteral("trade")}})
                                        .value(QStringLiteral("connections"))
                                        .toInt();
                awaitClosed(closed + dropped);
                linkEnded();
            } else if (kind < 98) {
                note(QStringLiteral("client closes the link"));
                clientEndsLink();
                linkEnded();
            } else {
                newLogin(clock);
                note(QStringLiteral("new login"));
            }
            if (holdSteps > 0 && --holdSteps == 0) {
                note(QStringLiteral("let held answers go"));
                releaseAll();
            }
            quiet();
            dismissAll();
            if (HasFatalFailure())
                break;
            checkOwnAnswers("after an answer or at a quiet point");
            checkLastAnswersShown("at a quiet point");
        }
        m_walking = false;
        releaseAll();
        // Nothing the client sent broke a rule of the server's: a request
        // posted again comes with a sequence number already read.
        const QStringList after = peer.errorCounts();
        if (after != errors)
            fail(QStringLiteral("the peer saw errors %1 (before the walk: %2)")
                     .arg(after.join(u' '), errors.join(u' ')));
        QJsonObject refusals;
        for (const AnswerTags& tags : kAnswerTags)
            refusals.insert(QString::number(tags.function), QJsonValue());
        set(QStringLiteral("fail"), refusals);
    }

    // The figure of the road that depends on the price (a buy's maximum),
    // if it has one.
    const AnswerTags* pricedFigure() const
    {
        if (!m_road->price)
            return nullptr;
        for (const Shown& shown : m_road->shown) {
            const AnswerTags* tags = tagsOf(shown.function);
            if (tags && !tags->price.isEmpty())
                return tags;
        }
        return nullptr;
    }
    // The link goes quiet with a look-up, a maximum or both out until the
    // socket client replaces it; their answers never come. Then the
    // customer presses the order button, types the other code or steps the
    // price, and the clock moves past the forms' waits. The link runs with
    // the long idle period but while the requests lost are out: a loaded
    // machine is slow to answer, and a short one replaced the next link too.
    void silence(std::mt19937& rng, FakeClock& clock)
    {
        const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        releaseAll();
        quiet();
        const AnswerTags* priced = pricedFigure();
        // 0: the look-up out, 1: the maximum, 2: both.
        const int out = priced ? below(3) : 0;
        const QString code = below(2) == 0 ? m_road->known : m_road->other;
        const QString again = code == m_road->known ? m_road->other : m_road->known;
        const QStringList what = {QString::number(m_road->lookUp), priced ? QString::number(priced->function) : QString(),
                                  priced ? QStringLiteral("%1 and %2").arg(priced->function).arg(m_road->lookUp) : QString()};
        m_steps.append(QStringLiteral("silence with %1 out (%2)").arg(what.at(out), out == 2 ? again : code));
        // A link with a request written to it is not idle before the
        // request's answer time is up: a new link, whose requests have an
        // answer time as short as the idle period.
        restartLink(kLongIdle);
        if (HasFatalFailure())
            return;
        const double answerWait = trade->tunables.answerWait;
        trade->tunables.answerWait = kShortIdle / 10.0;
        if (out != 0 && !lookUpAnswered(m_road->code(m_form)->text())) {
            typeCode(code, false);
            quiet();
        }
        if (out != 0) {
            hold(priced->function);
            stepPrice(true, 1, false);
        }
        if (out != 1) {
            hold(m_road->lookUp);
            typeCode(out == 2 ? again : code, true);
        }
        trade->tunables.answerWait = answerWait;
        quiet();
        for (const int function : std::as_const(m_held)) {
            const Logged* last = lastOf(function);
            if (!last || !last->held()) {
                fail(QStringLiteral("%1 asked no %2 for the silence to hold").arg(QLatin1String(m_road->name)).arg(function));
                releaseAll();
                quiet();
                return;
            }
        }
        // The socket client ends the quiet link and opens another.
        const int closed = counts().value(QStringLiteral("closed")).toInt();
        trade->aysncSock->setRunningAliveTimeout(kShortIdle);
        awaitClosed(closed + 1);
        trade->aysncSock->setRunningAliveTimeout(kLongIdle);
        if (HasFatalFailure())
            return;
        // The forms hear of it.
        linkEnded();
        if (HasFatalFailure())
            return;
        drain();
        releaseAll();
        quiet();
        goOn(rng, priced);
        quiet();
        checkOwnAnswers("after an answer or after the silence");
        checkLastAnswersShown("after the silence");
        clock.advance(41);
        drain();
        dismissAll();
        quiet();
    }

    // After an answer was lost the customer presses the order button,
    // types the other code or steps the price.
    void goOn(std::mt19937& rng, const AnswerTags* priced)
    {
        const int then = std::uniform_int_distribution<int>(0, 2)(rng);
        if (then == 0) {
            m_steps.append(QStringLiteral("then press order"));
            pressOrder();
        } else if (then == 1 || !priced) {
            const QString next = otherCode();
            m_steps.append(QStringLiteral("then retype ") + next);
            typeCode(next, true);
        } else {
            m_steps.append(QStringLiteral("then step up x1"));
            stepPrice(true, 1, false);
        }
    }
    // The known code the form does not show.
    QString otherCode() const
    {
        return m_road->code(m_form)->text() == m_road->known ? m_road->other : m_road->known;
    }

    // The server reads the next request of one of the form's figures (the
    // code typed over or the price stepped asks for it), acts on it and
    // never answers it; the link lives on. Where the answer names its code
    // (a look-up), the customer may type the code shown before at once;
    // otherwise he waits past the form's wait, by when the request is given
    // up, and asks the same again. Over HTTP the response comes without
    // the answer.
    void skipOne(std::mt19937& rng, FakeClock& clock)
    {
        const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        releaseAll();
        quiet();
        const int function = m_road->shown.at(below(int(m_road->shown.size()))).function;
        const AnswerTags* priced = pricedFigure();
        const bool stepped = priced && function == priced->function;
        const QString before = m_road->code(m_form)->text();
        const QString skippedCode = otherCode();
        m_steps.append(QStringLiteral("skip %1 (%2)")
                           .arg(function)
                           .arg(stepped ? QStringLiteral("step up x1") : QStringLiteral("retype ") + skippedCode));
        const int from = m_logBase + int(m_log.size());
        set(QStringLiteral("skip"), QJsonObject{{QString::number(function), 1}});
        if (stepped)
            stepPrice(true, 1, false);
        else
            typeCode(skippedCode, true);
        quiet();
        set(QStringLiteral("skip"), QJsonObject{{QString::number(function), QJsonValue()}});
        if (HasFatalFailure())
            return;
        bool skipped = false;
        for (qsizetype i = std::max<qsizetype>(from - m_logBase, 0); i < m_log.size(); ++i)
            skipped = skipped || (m_log.at(i).function == function && m_log.at(i).answer == u"skipped");
        if (!skipped) {
            m_steps.append(QStringLiteral("(the form asked none)"));
            return;
        }
        const bool atOnce = function == m_road->lookUp && kLookUpsNamingTheirCode.contains(function)
                            && (before == m_road->known || before == m_road->other) && below(2) == 0;
        if (atOnce) {
            m_steps.append(QStringLiteral("then retype %1 at once").arg(before));
            typeCode(before, true);
        } else {
            waitPastGivingUp(clock);
            m_steps.append(QStringLiteral("then wait, and %1")
                               .arg(stepped ? QStringLiteral("step up x1") : QStringLiteral("retype ") + otherCode()));
            if (stepped)
                stepPrice(true, 1, false);
            else
                typeCode(otherCode(), true);
        }
        quiet();
        checkOwnAnswers("after an answer or after a skipped answer");
        checkLastAnswersShown("after a skipped answer");
        if (atOnce)
            waitPastGivingUp(clock);
    }
    // The customer waits until the requests still out are given up.
    void waitPastGivingUp(FakeClock& clock)
    {
        clock.advance(2 * trade->tunables.answerWait + 1);
        drain();
        dismissAll();
        quiet();
    }

    // Over HTTP the server reads a look-up or a maximum (and acts on it),
    // but holds its response past the POST's time-out: the server may have
    // acted on it, so it never goes again, and its answer is lost. The
    // form may ask again at once; that POST waits for its response, which
    // goes once the server holds no more. Then the customer goes on as
    // after a silence.
    void heldPost(std::mt19937& rng)
    {
        const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        releaseAll();
        quiet();
        const AnswerTags* priced = pricedFigure();
        const bool maximum = priced && below(2) == 0;
        const QString code = otherCode();
        m_steps.append(QStringLiteral("POST of %1 held past its time-out (%2)")
                           .arg(maximum ? priced->function : m_road->lookUp)
                           .arg(maximum ? QStringLiteral("step up x1") : QStringLiteral("retype ") + code));
        httpFault(QStringLiteral("hold"));
        // Nothing is out: the first frame queued is posted at once, and is
        // the first the server reads.
        const quint64 before = trade->lastQueuedSerial();
        m_lostFrom = m_logBase + int(m_log.size());
        m_lostTo = m_lostFrom + 1;
        const int timeout = trade->tunables.httpTimeoutMs;
        trade->tunables.httpTimeoutMs = kHeldPostMs;
        if (maximum)
            stepPrice(true, 1, false);
        else
            typeCode(code, true);
        trade->tunables.httpTimeoutMs = timeout;
        const quint64 held = before + 1;
        const bool posted = trade->lastQueuedSerial() >= held;
        // Its POST timed out: either its answer is over, or nothing is in
        // flight any more (the frame would wait to go again).
        const bool failed = posted && settle([&] {
            return !TradeCatalogue::Instance()->awaitsAnswer(held) || !trade->hasHttpRequestInFlight();
        });
        httpFault(QStringLiteral("none"));
        if (!posted) {
            m_lostTo = 0;
            m_steps.append(QStringLiteral("(the form asked none)"));
            return;
        }
        ASSERT_TRUE(failed) << "the held POST did not time out";
        goOn(rng, priced);
        quiet();
        checkOwnAnswers("after an answer or after a held POST");
        checkLastAnswersShown("after a held POST");
    }
    void httpFault(const QString& mode)
    {
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                            {QStringLiteral("mode"), mode},
                            {QStringLiteral("ports"), QJsonArray{QStringLiteral("http")}}});
    }

    void newLogin(FakeClock& clock)
    {
        releaseAll();
        quiet();
        trade->logout();
        trade->runheartflag = false;
        navigation->setViewControllers({root}, false);
        drain();
        linkEnded();
        const OrderRoad* road = m_road;
        m_form = nullptr;
        // The login road's waits run on the clock.
        fakeClock = &clock;
        logInTo(m_account);
        fakeClock = nullptr;
        if (HasFatalFailure())
            return;
        openRoad(*road);
    }

    void logInTo(Account account)
    {
        switch (account) {
        case Account::Ordinary:
            logIn();
            return;
        case Account::Credit:
            logInMargin();
            return;
        case Account::Option:
            logInOptions();
            return;
        }
    }
    QList<OrderRoad> roadsOf(Account account)
    {
        switch (account) {
        case Account::Ordinary:
            return ordinaryRoads();
        case Account::Credit:
            return creditRoads();
        case Account::Option:
            return optionRoads();
        }
        return {};
    }

    // The seeds of the account, walked after its login.
    void run(Account account)
    {
        QList<quint32> seeds = qnvtest::faultSeeds();
        seeds.removeIf([account](quint32 seed) { return accountOf(seed) != account; });
        if (seeds.isEmpty())
            return;
        m_account = account;
        logInTo(account);
        ASSERT_FALSE(HasFatalFailure());
        // Quiet before the walk: the login's answers are all in.
        ASSERT_TRUE(allAnswered());
        pullLog();
        m_answersBase = answersTaken() - deliveredAnswers();
        m_framesBase = counts().value(QStringLiteral("handled")).toInt();
        m_serialBase = trade->lastQueuedSerial();
        m_heardUpTo = m_serialBase;
        m_droppedBase = trade->droppedUnsentCount();
        if (m_http) {
            // Logged in over the socket; from now on the requests go as POSTs.
            trade->aysncSock->EndInstance();
            ASSERT_TRUE(settle([&] { return !trade->aysncSock->hasThread(); }));
            trade->isSocket = false;
            trade->wtserverAddr = QStringLiteral("127.0.0.1");
            trade->wtserverPort = peer.port(QStringLiteral("http"));
        }
        trade->aysncSock->m_nNetAliveTimeout = kLongIdle;
        // Links end often here: a new one starts, and a full ring takes
        // more, without the pauses meant for a real network.
        trade->tunables.connectRetryDelay = 0.002;
        trade->tunables.ringRetryDelay = 0.002;
        trade->aysncSock->m_fBackoffFirst = 0.001;
        trade->aysncSock->m_fBackoffCap = 0.002;
        const QStringList& walked = kWalkedRoads[int(account)];
        const QList<OrderRoad> all = roadsOf(account);
        QList<OrderRoad> roads;
        for (const OrderRoad& road : all) {
            if (walked.contains(QLatin1String(road.name)))
                roads.append(road);
        }
        ASSERT_EQ(roads.size(), walked.size());
        FakeClock clock;
        QList<quint32> failed;
        for (const quint32 seed : std::as_const(seeds)) {
            walk(seed, roads, clock);
            if (HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << " stopped the walk; steps:\n  "
                              << m_steps.join(QStringLiteral("\n  ")).toStdString();
                return;
            }
            if (!m_failure.isEmpty()) {
                failed.append(seed);
                // The steps of the first few; a line for each.
                if (failed.size() <= 3)
                    ADD_FAILURE() << "seed " << seed << ": " << m_failure.toStdString() << "\nsteps:\n  "
                                  << m_steps.join(QStringLiteral("\n  ")).toStdString();
                else
                    ADD_FAILURE() << "seed " << seed << " (" << m_steps.size() << " steps): " << m_failure.toStdString();
            }
        }
        QStringList names;
        for (const quint32 seed : std::as_const(failed))
            names.append(QString::number(seed));
        EXPECT_TRUE(failed.isEmpty()) << failed.size() << " seeds failed: " << names.join(u' ').toStdString();
    }

    // What the final entries say.
    struct Settled {
        int delivered = 0;
        QHash<int, int> requests;                            // by function
        QHash<int, QHash<QString, QSet<QString>>> shown;     // function -> key -> what its answers show
        // The key of a request for a code (at a price, of a kind).
        static QString key(const QString& code, const QString& price, const QString& kind)
        {
            return code + u'\x1f' + price + u'\x1f' + kind;
        }
        void add(const Logged& logged)
        {
            delivered += logged.delivered() ? 1 : 0;
            ++requests[logged.function];
            const AnswerTags* tags = tagsOf(logged.function);
            if (!tags || !logged.answeredWhole() || logged.failed())
                return;
            const QString code = logged.fields.value(tags->code);
            const QString price = tags->price.isEmpty() ? QString() : logged.fields.value(tags->price);
            const QString value = shownOf(logged, *tags);
            // Under every kind the figure may be looked up by: its own, and none.
            shown[logged.function][key(code, price, QString())].insert(value);
            if (!tags->kind.isEmpty())
                shown[logged.function][key(code, price, logged.fields.value(tags->kind))].insert(value);
        }
    };
    static constexpr int kLogWindow = 4096;

    QList<Logged> m_log;     // the peer's log from m_logBase on
    int m_logBase = 0;
    int m_settledUpTo = 0;   // the entries before it are final
    Settled m_settled;
    int m_answersBase = 0;
    int m_framesBase = 0;
    quint64 m_serialBase = 0;
    quint64 m_droppedBase = 0;
    bool m_http = false;  // the walk goes over HTTP
    // The log's entries from m_lostFrom to before m_lostTo were read while
    // the server held their POSTs' responses past their time-out.
    int m_lostFrom = 0;
    int m_lostTo = 0;
    QSet<int> m_held;
    const OrderRoad* m_road = nullptr;
    ViewController* m_form = nullptr;
    Account m_account = Account::Ordinary;
    int m_linkEndedAt = 0;     // the log's length when a link ended last
    quint64 m_heardUpTo = 0;   // the frames queued before it, whose ends the client has heard
    bool m_walking = false;
    QSet<Shows> m_seenAfterAnswers;
    QStringList m_steps;
    QString m_failure;
};

TEST_F(RandomFaultSchedule, OrdinaryAccountFormsShowOnlyTheServersAnswerForTheirCode)
{
    run(Account::Ordinary);
}

TEST_F(RandomFaultSchedule, CreditAccountFormsShowOnlyTheServersAnswerForTheirCode)
{
    run(Account::Credit);
}

TEST_F(RandomFaultSchedule, OptionAccountFormsShowOnlyTheServersAnswerForTheirCode)
{
    run(Account::Option);
}

TEST_F(RandomFaultSchedule, OrdinaryAccountFormsOverHttpShowOnlyTheServersAnswerForTheirCode)
{
    m_http = true;
    run(Account::Ordinary);
}

} // namespace faultschedule
