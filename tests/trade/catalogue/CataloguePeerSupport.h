#pragma once
// The catalogue against the loopback trading peer (tests/peers/trade_peer.py,
// which answers every function from a table of its own): a session with
// the real session head, a call per function, and checks that compare what
// the catalogue parsed with the reply text the peer says it served.
//
// Served replies are read here as plainly as possible: the fields between
// "21002" and "21003" make a record, "1289" is the total, the first
// "21000" the record count.

#include "trade/core/TradeTestSupport.h"

#include "TestSupport.h"
#include "peers/PeerProcess.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace peertest {

// The peer's shareholder accounts of the ordinary account.
inline constexpr char kShanghai[] = "A123456789";
inline constexpr char kShenzhen[] = "0123456789";

using C = TradeCatalogue;
using Field = std::pair<int, QString>;
using Fields = QList<Field>;

inline constexpr int kWaitMs = qnvtest::kHangMs;
inline const QString kMobile = QStringLiteral("13800000000");

// A reply as the peer served it.
struct Served {
    int number = 0;
    bool failure = false;
    QString errorText;
    std::optional<int> total;
    std::optional<int> count;
    QList<Fields> records;
    Fields loose;  // fields outside the records

    // The last value of the tag in record i; null when it has none.
    [[nodiscard]] QString value(qsizetype i, int tag) const
    {
        QString found;
        for (const Field& f : records.at(i)) {
            if (f.first == tag)
                found = f.second;
        }
        return found;
    }
    // The last value of the tag in any record.
    [[nodiscard]] QString anyValue(int tag) const
    {
        QString found;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString v = value(i, tag);
            if (!v.isNull())
                found = v;
        }
        return found;
    }

    static Served parse(const QString& text)
    {
        Served s;
        const QStringList fields = text.split(QChar(0x01), Qt::SkipEmptyParts);
        bool inRecord = false;
        for (const QString& raw : fields) {
            const qsizetype eq = raw.indexOf(u'=');
            if (eq < 0)
                continue;
            const int tag = raw.first(eq).toInt();
            const QString value = raw.sliced(eq + 1);
            if (tag == 8) {
            } else if (tag == 21004) {
                s.number = value.toInt();
            } else if (tag == 21008) {
                s.failure = true;
            } else if (tag == 21009) {
                s.errorText = value;
            } else if (!inRecord && tag == 1289 && !s.total) {
                s.total = value.toInt();
            } else if (!inRecord && tag == 21000 && !s.count) {
                s.count = value.toInt();
            } else if (tag == 21002) {
                inRecord = true;
                s.records.append(Fields());
            } else if (tag == 21003) {
                inRecord = false;
            } else if (tag == 21001) {
            } else if (inRecord) {
                s.records.last().append({tag, value});
            } else {
                s.loose.append({tag, value});
            }
        }
        return s;
    }
};

// A check: an empty text when the catalogue holds what was served, else
// what differs.
using Check = std::function<QString(const C&, const Served&)>;

inline QString fieldsText(const Fields& fields)
{
    QStringList parts;
    for (const Field& f : fields)
        parts.append(QString::number(f.first) + u'=' + f.second);
    return parts.join(u' ');
}

template <class Row>
Fields genericFields(const Row& row)
{
    Fields fields;
    if constexpr (WTRow::HasGenericLists<Row>) {
        for (qsizetype i = 0; i < row.WTHead.size(); ++i)
            fields.append({row.WTHead.at(i).toInt(), row.WTField.at(i)});
    }
    return fields;
}

// One row against record i: the generic pair exactly, the typed fields the
// value of their tag (except the tags the reply does not take).
template <class Row>
QString compareRow(const Row& row, const Served& served, qsizetype i, const std::set<int>& untaken)
{
    bool generic = false;
    if constexpr (WTRow::HasGenericLists<Row>) {
        generic = !row.WTHead.isEmpty();
        if (generic && genericFields(row) != served.records.at(i))
            return QStringLiteral("row %1: %2, served %3").arg(i).arg(fieldsText(genericFields(row)),
                                                                    fieldsText(served.records.at(i)));
    }
    if constexpr (WTRow::HasTypedFields<Row>) {
        bool anyTyped = false;
        for (int tag : Row::kTypedTags) {
            const QString* field = row.typedField(tag);
            anyTyped = anyTyped || !field->isNull();
        }
        if (!generic || anyTyped) {
            for (int tag : Row::kTypedTags) {
                const QString expected = untaken.count(tag) ? QString() : served.value(i, tag);
                const QString& got = *row.typedField(tag);
                if (got != expected || got.isNull() != expected.isNull())
                    return QStringLiteral("row %1 tag %2: %3, served %4").arg(i).arg(tag).arg(got, expected);
            }
        }
    }
    return QString();
}

template <class Row>
QString compareRows(const QList<Row>& rows, const Served& served, const std::set<int>& untaken = {})
{
    if (rows.size() != served.records.size())
        return QStringLiteral("%1 rows, served %2").arg(rows.size()).arg(served.records.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString diff = compareRow(rows.at(i), served, i, untaken);
        if (!diff.isEmpty())
            return diff;
    }
    return QString();
}

inline QString compareCount(int got, const Served& served)
{
    const std::optional<int> expected = served.total ? served.total : served.count;
    if (!expected || got != *expected)
        return QStringLiteral("count %1, served %2").arg(got).arg(expected ? *expected : -1);
    return QString();
}

// The list field List (and its count) hold the served records.
template <auto List>
Check rows(int C::*count = nullptr, std::set<int> untaken = {})
{
    return [count, untaken](const C& c, const Served& s) {
        QString diff = compareRows(c.*List, s, untaken);
        if (diff.isEmpty() && count)
            diff = compareCount(c.*count, s);
        return diff;
    };
}

// A list that has rows only with a column configuration of its reply.
template <auto List>
Check configuredRows(int number, int C::*count)
{
    return [number, count](const C& c, const Served& s) {
        const auto pair = std::as_const(c.engine()).columnPair(number);
        QString diff = pair && !pair.headers->isEmpty() ? compareRows(c.*List, s)
                       : (c.*List).isEmpty()           ? QString()
                                                        : QStringLiteral("rows without a configuration");
        if (diff.isEmpty())
            diff = compareCount(c.*count, s);
        return diff;
    };
}

// Single fields: each holds the served value of its tag (empty when none).
inline Check picks(std::initializer_list<std::pair<int, QString C::*>> fields)
{
    const QList<std::pair<int, QString C::*>> list(fields);
    return [list](const C& c, const Served& s) {
        for (const auto& [tag, field] : list) {
            const QString expected = s.anyValue(tag);
            if ((c.*field).isEmpty() ? !expected.isEmpty() : c.*field != expected)
                return QStringLiteral("tag %1: %2, served %3").arg(tag).arg(c.*field, expected);
        }
        return QString();
    };
}

// A call of one builder and what its reply must leave.
struct PeerCall {
    const char* name;
    std::function<bool(C&)> send;
    Check check;
};

class CataloguePeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade.debug=false"));
        ASSERT_TRUE(peer.start(QStringLiteral("trade_peer.py"))) << peer.errorString().toStdString();
        engine = tradetest::startEngineAt(peer.port(QStringLiteral("trade")), app, kMobile);
        engine->installSessionParts();
        engine->observer.attachObserver(&observer);
        catalogue = TradeCatalogue::Instance();
    }
    void TearDown() override
    {
        tradetest::stopEngine();
        peer.stop();
        QLoggingCategory::setFilterRules(QString());
    }

    QJsonObject command(const char* name, QJsonObject args = {})
    {
        args.insert(QStringLiteral("cmd"), QString::fromUtf8(name));
        return peer.control(args);
    }
    bool set(const QJsonObject& values) { return peer.set(values); }

    bool waitFor(const QString& entry)
    {
        return qnvtest::waitUntil([&] { return log.contains(entry); }, kWaitMs);
    }

    // Key exchange and login of an account: "ordinary", "margin" or "option".
    void login(const QByteArray& account, const char* kind = "ordinary")
    {
        log.clear();
        engine->requestD(trade::toGB18030(QStringLiteral("朔衡证券")), 0, kMobile.toLatin1(), 1);
        ASSERT_TRUE(waitFor(QStringLiteral("D:0")));
        ASSERT_EQ(engine->Judgekey, 1);
        TRADEPASS.setText("111111");
        const QByteArrayView kindText(kind);
        if (kindText == "option") {
            ASSERT_TRUE(engine->request11100("111111", "8001", account, "10", kMobile.toLatin1(), "0", "", "-1", "-1",
                                             "", "", "device", "1", 2));
        } else {
            ASSERT_TRUE(engine->request11100("111111", "8001", account, "10", kMobile.toLatin1(), "0", "", "-1", "-1",
                                             "", "", "device", kindText == "margin" ? 10 : 1));
        }
        ASSERT_TRUE(waitFor(QStringLiteral("C:11101")));
        ASSERT_TRUE(hasTradeSession());
        engine->IS_MARGIN = kindText == "margin";
    }

    QJsonObject stats() { return command("stats"); }
    QJsonObject lastRequest(int function)
    {
        return stats().value(QStringLiteral("requests")).toObject().value(QString::number(function)).toObject();
    }

    // Sends the call and waits for its reply (or failure); the reply the
    // peer served, parsed. function: the request's number.
    std::optional<Served> exchange(const PeerCall& call, int function)
    {
        log.clear();
        if (!call.send(*catalogue)) {
            ADD_FAILURE() << call.name << ": refused, " << trade::describe(engine->lastRequestError);
            return std::nullopt;
        }
        const QString reply = QStringLiteral("C:%1").arg(function + 1);
        const QString failure = QStringLiteral("C:%1").arg(function);
        if (!qnvtest::waitUntil([&] { return log.contains(reply) || log.contains(failure); }, kWaitMs)) {
            ADD_FAILURE() << call.name << ": no reply; log " << log.join(u' ').toStdString() << "; the peer: "
                          << QJsonDocument(lastRequest(function)).toJson(QJsonDocument::Compact).left(3000).toStdString();
            return std::nullopt;
        }
        const QJsonObject request = lastRequest(function);
        if (request.contains(QStringLiteral("layout")))
            ADD_FAILURE() << call.name << ": the peer saw another layout: "
                          << request.value(QStringLiteral("layout")).toVariant().toString().toStdString();
        return Served::parse(request.value(QStringLiteral("reply")).toString());
    }

    // Every call: a reply (not a failure) whose content the catalogue holds.
    void runAll(std::initializer_list<PeerCall> calls)
    {
        for (const PeerCall& call : calls) {
            SCOPED_TRACE(call.name);
            const int function = functionOf(call.name);
            const std::optional<Served> served = exchange(call, function);
            if (!served)
                continue;
            if (served->failure) {
                ADD_FAILURE() << call.name << ": failure " << served->errorText.toStdString();
                continue;
            }
            EXPECT_EQ(served->number, function + 1);
            if (call.check) {
                const QString diff = call.check(*catalogue, *served);
                EXPECT_TRUE(diff.isEmpty()) << call.name << ": " << diff.toStdString();
            }
        }
        EXPECT_EQ(peer.errorCounts(), QStringList());
    }

    // A failure the peer is told to give: the catalogue's fields stay as
    // they were and the engine keeps the text.
    template <class Field>
    void expectFailureKeeps(const PeerCall& call, const Field& field)
    {
        const int function = functionOf(call.name);
        const Field before = field;
        ASSERT_TRUE(set(QJsonObject{{QStringLiteral("fail"),
                                     QJsonObject{{QString::number(function),
                                                  QJsonObject{{QStringLiteral("code"), -7},
                                                              {QStringLiteral("text"), QStringLiteral("系统繁忙")},
                                                              {QStringLiteral("count"), 1}}}}}}));
        const std::optional<Served> served = exchange(call, function);
        ASSERT_TRUE(served);
        EXPECT_TRUE(served->failure);
        EXPECT_EQ(engine->Str21009, QStringLiteral("系统繁忙"));
        EXPECT_TRUE(field == before);
    }

    static int functionOf(const char* name)
    {
        const QByteArrayView text(name);
        qsizetype i = 0;
        while (i < text.size() && (text[i] < '0' || text[i] > '9'))
            ++i;
        int n = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    }

    PeerProcess peer;
    tradetest::FakeTradeApp app;
    QStringList log;
    tradetest::RecordingObserver observer{&log};
    TradeDataEngine* engine = nullptr;
    TradeCatalogue* catalogue = nullptr;
};

} // namespace peertest
