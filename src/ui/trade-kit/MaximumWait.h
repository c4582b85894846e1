#pragma once
// MaximumWait: an order form's wait for the answers to its maximum
// requests (how much may be bought or sold).
//
// Each request sent is awaited by its ticket (await, right after the
// request's builder: TradeCatalogue::lastTicket), and an answer is taken
// only when the catalogue names an awaited ticket as the one it answers
// (accept), so an answer belongs to its own request whatever else was sent
// or answered meanwhile: one to a request out when the form was cleared
// (forget), or come after the wait ended, is dropped. Taking an answer
// ends the wait for the requests sent before it too. A refusal (the
// failure reply of an awaited request) ends its wait as an answer does,
// without the time-out notice, whether or not the owner looks at it. When
// no answer came within kSeconds every request out is no longer awaited,
// though each still owns its answer, should it come late; the owner hears
// of it (its time-out handler, which usually shows kNoMaximum with the
// time-out notice through showLost); the owner's next request waits again.
// When the links of every request awaited ended (their answers can no
// longer come), the wait ends so at once.
//
// A form needs only the maximum of its newest entries, so it asks through
// ask(): one of its maximum requests is out at a time. Asked while one is
// out whose answer can still come, the request waits, the newest in place
// of any earlier, and goes once that answer is in, can no longer come (its
// link ended) or the wait timed out, built from the entries of that
// moment; the answer that came is then an older entry's, and is not taken.
// A slow link so carries one request per
// answer, and never more of one function than the catalogue has answers
// for.
//
// A maximum that depends on an entry (a buy's, on its price) keeps the
// entry each request went out with (ask's entry), and the answer taken
// tells it (takenEntry): a form shows it only beside that entry.
//
// Main thread only.

#include "trade/core/WTDataEngineObserver.h"
#include "ui/trade-framework/ViewControllerHUD.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class QObject;
class View;

namespace tradekit {

class MaximumWait : private WTDataEngineOberverInterface {
public:
    static constexpr double kSeconds = ViewControllerHUD::kTimeoutSeconds;
    static const QString kNoMaximum;  // "-": the maximum's answer did not come

    // The time-out runs among the guard's delayed calls.
    MaximumWait(const QObject* guard, std::function<void()> timedOut);
    ~MaximumWait() override;
    MaximumWait(const MaximumWait&) = delete;
    MaximumWait& operator=(const MaximumWait&) = delete;

    // The request just sent went out: its answer is awaited for kSeconds.
    void await();
    // send() builds and sends a maximum request from the owner's entries
    // and says whether it asked (it is then awaited); it runs now, or once
    // the answer to the request out has come (see above). entry(), when
    // given, reads the entry the maximum depends on as the request goes.
    void ask(std::function<bool()> send, std::function<QString()> entry = nullptr);
    // The requests out are no longer awaited, and one waiting to be asked
    // is not; their answers are dropped, and the next ask() goes at once.
    void forget();
    // An answer (or refusal) is being handled: whether it answers a request
    // still awaited. That request and those sent before it are no longer
    // awaited.
    [[nodiscard]] bool accept();
    // An accepted answer was shown: the time-out goes once no newer
    // request is out.
    void answered();
    // Both at once, for an answer shown as soon as it is accepted.
    [[nodiscard]] bool take();
    [[nodiscard]] bool isAwaiting() const { return !m_out.isEmpty() || m_next; }
    // The ticket of the request whose answer accept() took last.
    [[nodiscard]] quint64 takenTicket() const { return m_taken; }
    // The entry that request went out with (ask's entry); empty without one.
    [[nodiscard]] const QString& takenEntry() const { return m_takenEntry; }
    // Whether the answer taken last was asked at this entry.
    [[nodiscard]] bool takenAt(const QString& entry) const { return m_takenEntry == entry; }
    // The entry changed (the price typed, stepped to or proposed): a
    // maximum the field shows that was asked at another one goes, until
    // the answer at this one comes. A lost one ("-") stays.
    template <class Field>
    void dropUnlessAt(Field& field, const QString& entry) const
    {
        if (!lacks(field) && !takenAt(entry))
            field.setText(QString());
    }

    // The maximum shown in the field (a label or a read-only text field),
    // and in the fields filled from the same answer, is "-" with the
    // time-out notice over the view.
    template <class Field, class... Others>
    static void showLost(Field& field, View* over, Others&... others)
    {
        field.setText(kNoMaximum);
        (others.setText(kNoMaximum), ...);
        ViewControllerHUD::showTimeoutNotice(over);
    }
    // No maximum is shown in the field: none asked yet, or it was lost.
    template <class Field>
    [[nodiscard]] static bool lacks(const Field& field)
    {
        const QString shown = field.text();
        return shown.isEmpty() || shown == kNoMaximum;
    }
    // The field shows a maximum whose answer was lost.
    template <class Field>
    [[nodiscard]] static bool wasLost(const Field& field)
    {
        return field.text() == kNoMaximum;
    }

private:
    // A refusal of an awaited request nobody took ends its wait; the
    // answer to the request out lets the waiting one go.
    void responseC(int number, const QVariant& userobj) override;
    // Hears of the answers that can no longer come, for answersEnded().
    class EndHearer;
    // The request out lost its answer: the waiting one need not wait; and
    // when every request awaited lost its answer, the wait ends as lost.
    void answersEnded();
    // None of the requests awaited can be answered any more.
    [[nodiscard]] bool allLost() const;
    // The request out is done with: the waiting one goes (posted).
    void releaseNext();
    void timeOut();
    void cancelTimeOut();
    void sendNext();
    // sendNext() on a later pass of the event loop, unless the waiting
    // request went or was forgotten meanwhile.
    void postNext();

    const QObject* m_guard;
    std::function<void()> m_timedOut;
    QVariant m_key;
    // Counts the posts of sendNext(); only the last one sends, and none
    // once the wait is gone.
    std::shared_ptr<quint64> m_posts = std::make_shared<quint64>(0);
    std::unique_ptr<EndHearer> m_endHearer;
    QList<quint64> m_out;  // the tickets awaited, oldest first (0: a request refused unsent)
    QMap<quint64, QString> m_entries;  // the entry of each request awaited that has one
    quint64 m_taken = 0;
    QString m_takenEntry;
    quint64 m_sent = 0;  // the ticket sent last, until its answer comes or the wait times out
    std::function<bool()> m_next;  // the request waiting for that answer
    std::function<QString()> m_nextEntry;  // and the entry it will go out with
};

} // namespace tradekit
