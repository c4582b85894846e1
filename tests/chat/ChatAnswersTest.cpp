// Readers of the chat's HTTP answers: an authentication answer and each way
// it can fall short, seat states, history pages and system-message
// documents of any length.

#include "chat/ChatAnswers.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace chat;

namespace {

// An authentication answer in the server's layout.
QStringList goodAuthenticationLines()
{
    // Line numbers matter: the refusal cases below spoil lines by index. Token is 0, server 1, uin
    // 2 and strid 3.
    QStringList lines{QStringLiteral("token=t1000"), QStringLiteral("server:h:1"), QStringLiteral("uin=3010001000"),
                      QStringLiteral("strid=im3010001000")};
    // Seventeen url lines fill indexes 4 to 20, which puts the password at 21.
    for (int i = 4; i <= 20; ++i)
        lines << QStringLiteral("url%1:http://h:8080/u%1").arg(i);
    // The last three lines are password (21), advisers (22) and seats (23). The three seat
    // literals join into one line ended by "end", so the answer has 24 lines in all.
    lines << QStringLiteral("password=pw001000")
          << QStringLiteral("brokers=2000000001|n|客户经理|x|,2000000002|n|投资顾问|x")
          << QStringLiteral("s|1000|x|总部坐席|h:8080/kefu/state.do?seat=1000&token=t,"
                            "s|9|x|其他|h:8080/other&token=t,"
                            "s|1002|x|营业部坐席|h:8080/kefu/state.do?seat=1002&token=t,end");
    return lines;
}

} // namespace

TEST(ChatAnswersTest, AnAcceptedAuthenticationFillsEveryValue)
{
    const std::optional<Authentication> auth = readAuthentication(goodAuthenticationLines().join(u'\n'));
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->uin, QStringLiteral("3010001000"));
    EXPECT_EQ(auth->strid, QStringLiteral("im3010001000"));
    EXPECT_EQ(auth->password, QByteArray("pw001000"));
    // Advisers come out flat, number then role, so entry k sits at 2k and 2k + 1.
    EXPECT_EQ(auth->brokers, (QStringList{QStringLiteral("2000000001"), QStringLiteral("客户经理"),
                                          QStringLiteral("2000000002"), QStringLiteral("投资顾问")}));
    // Seats are flat pairs too, name then address, with "&token=t" cut off the address. Seat 9,
    // whose address is not the state service, is left out.
    EXPECT_EQ(auth->urlArray, (QStringList{QStringLiteral("总部坐席"), QStringLiteral("h:8080/kefu/state.do?seat=1000"),
                                           QStringLiteral("营业部坐席"), QStringLiteral("h:8080/kefu/state.do?seat=1002")}));
    // Of the 17 url lines only five entries are expected here.
    EXPECT_EQ(auth->urllist.size(), 5);
}

TEST(ChatAnswersTest, AuthenticationAnswersThatFallShortAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(QStringList&)> spoil;
    };
    // One line is spoiled per case, so a refusal points at one check. "uin=30100010x0" keeps its
    // ten characters and can fail only on the letter, and "Token=x" differs from the good start in
    // its capital.
    const Case cases[] = {
        {"Token", [](QStringList& l) { l[0] = QStringLiteral("Token=x"); }},
        {"23 lines", [](QStringList& l) { l.removeLast(); }},
        {"short chat number", [](QStringList& l) { l[2] = QStringLiteral("uin=301000"); }},
        {"chat number not digits", [](QStringList& l) { l[2] = QStringLiteral("uin=30100010x0"); }},
        {"short identifier", [](QStringList& l) { l[3] = QStringLiteral("strid=im30"); }},
        {"short password line", [](QStringList& l) { l[21] = QStringLiteral("pass"); }},
        {"adviser number not digits", [](QStringList& l) { l[22] = QStringLiteral("brokers=abc|n|客户经理|x"); }},
        {"seat without token", [](QStringList& l) { l[23] = QStringLiteral("s|1000|x|总部坐席|h:8080/s,end"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, since spoil edits the list in place.
        QStringList lines = goodAuthenticationLines();
        c.spoil(lines);
        EXPECT_FALSE(readAuthentication(lines.join(u'\n'))) << c.name;
    }
    // Text shorter than the word "token", the bare word, and the word followed by too few lines.
    for (const char* text : {"", "tok", "token", "token\n\n\n"})
        EXPECT_FALSE(readAuthentication(QString::fromLatin1(text))) << text;
    // Every cut of a good answer is refused or read, never read past.
    const QString good = goodAuthenticationLines().join(u'\n');
    // The result is thrown away because a cut near the end may still be readable; what counts is
    // that each call returns.
    for (qsizetype n = 0; n < good.size(); ++n)
        (void)readAuthentication(good.left(n));
}

TEST(ChatAnswersTest, SeatStates)
{
    // The state is the field after the first bar, trimmed, and needs no closing bar: "x| 1 " gives
    // 1. Anything but 1, 0 or -1, such as 2, reads as -1, just like an answer without a bar.
    const std::pair<const char*, const char*> cases[] = {
        {"x|1|y", "1"}, {"x|0|y", "0"}, {"x|-1|y", "-1"}, {"not kefu", "-1"},
        {"no bar", "-1"}, {"", "-1"}, {"x|2|y", "-1"}, {"x| 1 ", "1"},
    };
    for (const auto& [answer, state] : cases)
        EXPECT_EQ(readSeatState(QByteArray(answer)), QString::fromLatin1(state)) << answer;
}

TEST(ChatAnswersTest, HistoryPageLabelsEachEntryBySpeaker)
{
    // A page line comes first, then entries of an @ line and a message. The stray line belongs to
    // no entry and must not add a fourth.
    const QString answer = QStringLiteral(
        "nextpage=1,totalpages=3\n"
        "@3010001000 2024-06-03 10:00:00\n你好\n\n"
        "@1000 2024-06-03 10:00:05\n请问\n\n"
        "stray line\n"
        "@3010001000 2024-06-03 10:00:09\n再见\n");
    const std::optional<HistoryPage> page =
        readHistoryPage(answer, QStringLiteral("3010001000"), QStringLiteral("1000"), QStringLiteral("总部坐席:"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nextPage, 1);
    EXPECT_EQ(page->totalPages, 3);
    ASSERT_EQ(page->entries.size(), 3);
    // Entries marked with the first number passed, 3010001000, take the label given last; those
    // marked 1000 are labelled 我.
    EXPECT_EQ(page->entries[0].header, QStringLiteral("总部坐席:2024-06-03 10:00:00"));
    EXPECT_EQ(page->entries[0].message, QStringLiteral("你好"));
    EXPECT_EQ(page->entries[1].header, QStringLiteral("我:2024-06-03 10:00:05"));
    EXPECT_EQ(page->entries[2].message, QStringLiteral("再见"));
    // Both page values must be there, numeric, and in this order: the last text has both but
    // swapped.
    for (const char* bad : {"", "totalpages=3", "nextpage=x,totalpages=3", "totalpages=1,nextpage=0"})
        EXPECT_FALSE(readHistoryPage(QString::fromLatin1(bad), QStringLiteral("1"), QStringLiteral("2"), {})) << bad;
}

TEST(ChatAnswersTest, SystemMessagesOfAnyCountByExactItemNames)
{
    // The announced count and the number of items written are separate, so the two can be made to
    // disagree.
    const auto document = [](int count, int items) {
        // In each item %1 is the index, and %2 its last digit, which keeps the minute at two
        // digits: item 3 is created at 09:33, item 11 at 09:31.
        QString xml = QStringLiteral("<?xml version=\"1.0\"?><PARAMS><ITEMNUM>%1</ITEMNUM>").arg(count);
        for (int i = 0; i < items; ++i)
            xml += QStringLiteral("<ITEM%1><ID>%1</ID><TITLE>标题%1</TITLE><CREATE_TIME>2024-06-01 09:3%2:00</CREATE_TIME>"
                                  "<BODY>正文 &lt;%1&gt;</BODY><SMESS_URL/></ITEM%1>")
                       .arg(i)
                       .arg(i % 10);
        return xml + QStringLiteral("</PARAMS>");
    };
    // Zero must give an empty list, not a refusal, and 12 brings in two-digit item names.
    for (int count : {0, 2, 12}) {
        const std::optional<QList<SystemMessage>> read = readSystemMessages(document(count, count));
        ASSERT_TRUE(read) << count;
        ASSERT_EQ(read->size(), count);
        if (count == 12) {
            // ITEM1 and ITEM10 are told apart.
            EXPECT_EQ(read->at(1).title, QStringLiteral("标题1"));
            EXPECT_EQ(read->at(10).title, QStringLiteral("标题10"));
            EXPECT_EQ(read->at(11).body, QStringLiteral("正文 <11>"));
            EXPECT_EQ(read->at(3).time, QStringLiteral("2024-06-01 09:33:00"));
        }
    }
    // Items beyond the count are not shown; a missing one is left out.
    EXPECT_EQ(readSystemMessages(document(1, 3))->size(), 1);
    EXPECT_EQ(readSystemMessages(document(3, 2))->size(), 2);
    // An unclosed root, a wrong root, a missing count and a count that is no number are each
    // refused as a whole, unlike a missing item.
    for (const char* bad : {"", "<PARAMS><ITEMNUM>2</ITEMNUM>", "<OTHER/>", "<PARAMS><ITEM0/></PARAMS>",
                            "<PARAMS><ITEMNUM>x</ITEMNUM></PARAMS>"})
        EXPECT_FALSE(readSystemMessages(QString::fromLatin1(bad))) << bad;
}
