/*
 * Turns the answers of the chat's HTTP services into typed values. The readers are independent of
 * one another: each takes a whole answer, checks counts and lengths before it indexes, and reports
 * an unusable one as nullopt or, for a seat state, as "-1". Authentication is cut at fixed
 * positions and history pages are searched for the two chat numbers. System messages are walked
 * element by element, where every helper must leave the XML reader at the end tag of the element
 * it was given, or the loop above it would lose its level.
 */
#include "chat/ChatAnswers.h"

#include "chat/ChatPacket.h"
#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QMap>
#include <QtCore/QXmlStreamReader>

namespace chat {

namespace {

constexpr int kAuthLines = 24;
constexpr int kAuthPieces = 10;
constexpr int kLineUin = 2;
constexpr int kLineStrid = 3;
constexpr int kLinePassword = 21;
constexpr int kLineBrokers = 22;
constexpr int kLineSeats = 23;
constexpr int kUinLength = 10;
constexpr int kStridLength = 12;
// More than any document holds; a larger count is not believed.
constexpr int kMaxSystemMessages = 1000;

QString textOf(QXmlStreamReader& xml)
{
    // Child markup inside the element is flattened into its text; the default mode would raise an
    // XML error on it instead.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

std::optional<SystemMessage> readItem(QXmlStreamReader& xml)
{
    SystemMessage item;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"TITLE")
            item.title = textOf(xml);
        else if (name == u"CREATE_TIME")
            item.time = textOf(xml);
        else if (name == u"BODY")
            item.body = textOf(xml);
        else
            xml.skipCurrentElement();
    }
    // The loop ends both at the item's end tag and at malformed XML; only hasError() tells the two
    // apart.
    if (xml.hasError())
        return std::nullopt;
    return item;
}

} // namespace

Authentication::~Authentication()
{
    trade::secureWipe(password);
}

// Exact comparison: a name with extra blanks does not match, and readAuthentication() then skips
// that seat.
bool isZuoXi(QStringView name)
{
    return name == u"客户经理" || name == u"总部坐席" || name == u"营业部坐席" || name == u"总部专家";
}

std::optional<Authentication> readAuthentication(QStringView answer)
{
    if (!answer.startsWith(u"token"))
        return std::nullopt;
    const QList<QStringView> lines = answer.split(u'\n');
    const QList<QStringView> pieces = answer.split(u':');
    // Both constants are counts, so passing here makes line index 23 and piece index 9 valid for
    // every at() below.
    if (lines.size() < kAuthLines || pieces.size() < kAuthPieces)
        return std::nullopt;
    const QStringView uinLine = lines.at(kLineUin);
    const QStringView stridLine = lines.at(kLineStrid);
    const QStringView passwordLine = lines.at(kLinePassword);
    // Each minimum is the prefix plus the value, 4 + 10 = 14 for the number, so the sliced() calls
    // stay in range. A password line of exactly 9 characters passes and gives an empty password.
    if (uinLine.size() < 4 + kUinLength || stridLine.size() < 6 + kStridLength || passwordLine.size() < 9)
        return std::nullopt;

    Authentication auth;
    auth.uin = uinLine.sliced(4, kUinLength).toString();
    if (!chatNumber(auth.uin))
        return std::nullopt;
    auth.strid = stridLine.sliced(6, kStridLength).toString();
    for (int i = 1; i < kAuthPieces; i += 2)
        auth.urllist.append(pieces.at(i).toString());

    const QList<QStringView> brokerPieces = lines.at(kLineBrokers).split(u'|');
    // Only full groups count: 9 pieces give k = 0 and 1 (last indexes 3 and 7), while k = 2 would
    // need index 11, so the ninth piece is ignored.
    for (qsizetype k = 0; 4 * k + 3 < brokerPieces.size(); ++k) {
        const QStringView first = brokerPieces.at(4 * k);
        const qsizetype cut = k == 0 ? 8 : 1;
        if (first.size() <= cut)
            return std::nullopt;
        const QString number = first.sliced(cut).toString();
        if (!chatNumber(number))
            return std::nullopt;
        auth.brokers << number << brokerPieces.at(4 * k + 2).toString();
    }

    QList<QStringView> seats = lines.at(kLineSeats).split(u',');
    // split() returns at least one piece even for an empty line, so there is one to remove. "a,b,"
    // splits into "a", "b" and "", and the empty tail goes.
    seats.removeLast();
    for (const QStringView seat : seats) {
        const QList<QStringView> fields = seat.split(u'|');
        // An unknown seat name only skips the seat; a known one without "&token" refuses the whole
        // answer.
        if (fields.size() < 5 || !isZuoXi(fields.at(3)))
            continue;
        const qsizetype token = fields.at(4).indexOf(u"&token");
        if (token < 0)
            return std::nullopt;
        auth.urlArray << fields.at(3).toString() << fields.at(4).first(token).toString();
    }
    auth.password = passwordLine.sliced(9).toUtf8();
    return auth;
}

QString readSeatState(const QByteArray& answer)
{
    const QString minusOne = QStringLiteral("-1");
    if (answer.isEmpty())
        return minusOne;
    const QString text = QString::fromUtf8(answer);
    if (text == u"not kefu")
        return minusOne;
    const QStringList pieces = text.split(u'|');
    if (pieces.size() < 2)
        return minusOne;
    // Trimming lets a line end after the value pass: "x|1\r\n" gives "1".
    const QString state = pieces.at(1).trimmed();
    if (state == u"1" || state == u"0")
        return state;
    return minusOne;
}

std::optional<HistoryPage> readHistoryPage(const QString& answer, const QString& ownUin, const QString& partnerUin,
                                           const QString& label)
{
    const QStringList lines = answer.split(u'\n');
    const QString& paging = lines.first();
    const qsizetype next = paging.indexOf(u"nextpage");
    const qsizetype total = paging.indexOf(u"totalpages");
    if (next < 0 || total < 0)
        return std::nullopt;
    // For "nextpage=2,totalpages=5", next is 0 and total 11: the value runs from 0 + 8 + 1 = 9 up
    // to 10, which is "2", and the total starts at 11 + 10 + 1 = 22, which is "5". If totalpages
    // comes first, the end falls before the start and the page is refused.
    const qsizetype nextStart = next + qsizetype(sizeof("nextpage") - 1) + 1;
    const qsizetype nextEnd = total - 1;
    if (nextEnd < nextStart)
        return std::nullopt;
    bool okNext = false;
    bool okTotal = false;
    HistoryPage page;
    page.nextPage = paging.mid(nextStart, nextEnd - nextStart).trimmed().toInt(&okNext);
    page.totalPages = paging.mid(total + qsizetype(sizeof("totalpages") - 1) + 1).trimmed().toInt(&okTotal);
    if (!okNext || !okTotal)
        return std::nullopt;

    qsizetype i = 1;
    while (i < lines.size()) {
        const QString& header = lines.at(i);
        const qsizetype own = ownUin.isEmpty() ? -1 : header.indexOf(ownUin);
        const qsizetype partner = partnerUin.isEmpty() ? -1 : header.indexOf(partnerUin);
        QString who;
        qsizetype after = -1;
        // The own number is tested first, so a header naming both numbers gets `label`. With
        // "(1234567890)10:00" it is found at 1, and the rest starts at 1 + 10 + 1 = 12: "10:00".
        if (own >= 1) {
            who = label;
            after = own + ownUin.size() + 1;
        } else if (partner >= 1) {
            who = QStringLiteral("我:");
            after = partner + partnerUin.size() + 1;
        } else {
            ++i;
            continue;
        }
        page.entries.append({who + header.mid(after), i + 1 < lines.size() ? lines.at(i + 1) : QString()});
        // Stepping over message and separator keeps a chat number inside a message text from being
        // taken for a header.
        i += 3;
    }
    return page;
}

std::optional<QList<SystemMessage>> readSystemMessages(const QString& document)
{
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement() || xml.name() != u"PARAMS")
        return std::nullopt;
    std::optional<int> count;
    QMap<int, SystemMessage> items;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == u"ITEMNUM") {
            bool ok = false;
            const int n = textOf(xml).trimmed().toInt(&ok);
            if (!ok || n < 0)
                return std::nullopt;
            // The cap bounds the output loop below. ITEMNUM may stand before or after the items,
            // as they are only matched against it at the end.
            count = qMin(n, kMaxSystemMessages);
            continue;
        }
        bool numbered = false;
        const int index = name.startsWith(u"ITEM") ? name.mid(4).toInt(&numbered) : -1;
        // "ITEM" followed by digits only: ITEM01 or ITEM+1 is no item.
        if (!numbered || index < 0 || QString::number(index) != name.mid(4)) {
            xml.skipCurrentElement();
            continue;
        }
        const std::optional<SystemMessage> item = readItem(xml);
        if (!item)
            return std::nullopt;
        // A repeated index replaces the earlier item.
        items.insert(index, *item);
    }
    if (xml.hasError() || !count)
        return std::nullopt;
    QList<SystemMessage> out;
    // With a count of 3 and the items 0, 2 and 5, the result is items 0 and 2.
    for (int i = 0; i < *count; ++i) {
        const auto it = items.constFind(i);
        if (it != items.constEnd())
            out.append(*it);
    }
    return out;
}

QString historyLabel(const QString& seat)
{
    if (seat == u"1000")
        return QStringLiteral("总部坐席:");
    if (seat == u"1002")
        return QStringLiteral("营业部坐席:");
    if (seat == u"1001")
        return QStringLiteral("总部专家:");
    return QStringLiteral("客户经理:");
}

} // namespace chat
