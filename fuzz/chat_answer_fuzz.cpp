// libFuzzer target: the answers of the chat's HTTP services, decoded as the
// chat engine decodes them (UTF-8), into their readers. The first byte picks
// the reader:
//   0: the authentication
//   1: a seat state
//   2: a history page; the first two lines are the own and the partner's
//      chat number, the rest is the answer
//   3: the system-message document
// Besides the sanitizers it checks what the readers promise: an accepted
// authentication has a 10-digit chat number, a 12-character identifier,
// five address values and pairs of advisers and seats; a seat state is one
// of three values; a history entry carries its label; a document's count
// is believed up to 1000 messages only.

#include "chat/ChatAnswers.h"
#include "chat/ChatPacket.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("chat_answer_fuzz");
    if (size < 1)
        return 0;
    const QByteArray body = fuzzsupport::bytes(data + 1, size - 1).toByteArray();
    switch (data[0] % 4) {
    case 0: {
        const std::optional<chat::Authentication> auth = chat::readAuthentication(QString::fromUtf8(body));
        if (auth) {
            fuzzsupport::check(auth->uin.size() == 10 && chat::chatNumber(auth->uin).has_value());
            fuzzsupport::check(auth->strid.size() <= 12 && auth->urllist.size() == 5);
            fuzzsupport::check(auth->brokers.size() % 2 == 0 && auth->urlArray.size() % 2 == 0);
            for (qsizetype i = 0; i < auth->brokers.size(); i += 2)
                fuzzsupport::check(chat::chatNumber(auth->brokers.at(i)).has_value());
            for (qsizetype i = 0; i < auth->urlArray.size(); i += 2)
                fuzzsupport::check(chat::isZuoXi(auth->urlArray.at(i)));
        }
        break;
    }
    case 1: {
        const QString state = chat::readSeatState(body);
        fuzzsupport::check(state == u"1" || state == u"0" || state == u"-1");
        break;
    }
    case 2: {
        const QString text = QString::fromUtf8(body);
        const QString own = text.section(u'\n', 0, 0);
        const QString partner = text.section(u'\n', 1, 1);
        const QString answer = text.section(u'\n', 2);
        const QString label = QStringLiteral("总部坐席:");
        if (const std::optional<chat::HistoryPage> page = chat::readHistoryPage(answer, own, partner, label)) {
            for (const chat::HistoryEntry& entry : page->entries)
                fuzzsupport::check(entry.header.startsWith(label) || entry.header.startsWith(u"我:"));
        }
        break;
    }
    default: {
        const std::optional<QList<chat::SystemMessage>> messages = chat::readSystemMessages(QString::fromUtf8(body));
        fuzzsupport::check(!messages || messages->size() <= 1000);
        break;
    }
    }
    return 0;
}
