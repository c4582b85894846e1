#pragma once
// TradeCatalogue: the trading function catalogue. For every trading
// function number N it holds the request builders (request<N>...) and the
// parser of the reply N+1, and keeps what the replies fill (counts, lists,
// single fields, R11103 and R12567) as fields that the trading screens read
// in their responseC callback, which always follows the parser.
//
// It is built from a schema: one request form per builder and one reply
// description per reply number (CatalogueSchema.h, the tables of each area
// file); the replies that need more have parsers of their own in their
// area. The business areas, one per file pair TradeDataEngine<Area>:
//   StockOrder   order forms: quote, funds, maximum quantity, orders
//   StockQuery   paged stock queries
//   StockMore    share transfer, subscriptions, second forms, seats
//   Transfer     bank-securities transfers, fund pooling and allocation
//   Contract     e-contracts, agreements, permissions, NEEQ
//   MarginOrder  margin orders, collateral login and transfer
//   MarginQuery  margin lists
//   Risk         questionnaires, risk levels, customer information
//   Fund         open-end funds
//   FundMore     exchange-side funds, investment plans, fund lists
//   Repurchase   quote and agreed repurchase
//   Cash         cash-management products
//   Option       stock options
//   Wealth       bank-wealth and OTC products
//   HK           HK connect
//
// Requests: each builder goes through send(), which keeps the type
// fields, formats the text (formatRequestText: every value checked, the
// text refused past 1,023 bytes, never cut) and hands it to the engine's
// requestCBase. Nothing of a request's text is logged.
//
// Replies: the engine's dispatcher runs the installed parser of N+1 (a
// failure reply, N with 21008/21009, reaches none). A short list reply is
// padded with empty rows up to its announced count, but never past the
// page the request asked for (1277) or, without one, 20 rows. Replies are
// matched to their requests in order: a parser that reads a request's
// type (the one-security selectors, 11917, 11925, 12605) uses the value
// sent with the request being answered.
//
// Tickets: each request sent has one (lastTicket, read right after the
// builder), and while a reply or failure is handled answeringTicket names
// the request it answers, so a screen takes only the answers of its own
// requests; meanwhile the field a request keeps its type in (SearchHQType
// of 11102 ...) holds the type of the request answered, not of the one
// sent last, which it holds again afterwards unless a screen set it while
// handling the answer. The server answers the requests of one function in the order
// they came, each exactly once, on the link they came over: a request
// whose screen stopped waiting still owns its late answer, however many
// of its function are out, and one whose link ended (or whose HTTP reply
// came without it, or whose session key went) gets none. An answer that
// names what it answers (a quote's or a fund's code: kNamedAnswers) goes
// to the oldest request out of that code, so one the server never
// answered costs no other request its answer. A request that has waited
// past twice the answer time (TradeDataEngine::Tunables::answerWait) is
// given up and takes no answer any more: where answers name nothing, a
// skipped one then no longer shifts the later ones. A listener
// (AnswersEndedListener) hears when requests lost their answers so, and
// when look-ups and maxima asked again before the earlier ones went out
// took their place (only the newest of each function and type goes:
// requestCBase's kind).
//
// The catalogue is an extension of the engine (TradeEngineExtension): the
// engine owns it and destroys it with itself. Main thread only.

#include "trade/catalogue/TradeDataEngineCash.h"
#include "trade/catalogue/TradeDataEngineContract.h"
#include "trade/catalogue/TradeDataEngineFund.h"
#include "trade/catalogue/TradeDataEngineFundMore.h"
#include "trade/catalogue/TradeDataEngineHK.h"
#include "trade/catalogue/TradeDataEngineMarginOrder.h"
#include "trade/catalogue/TradeDataEngineMarginQuery.h"
#include "trade/catalogue/TradeDataEngineOption.h"
#include "trade/catalogue/TradeDataEngineRepurchase.h"
#include "trade/catalogue/TradeDataEngineRisk.h"
#include "trade/catalogue/TradeDataEngineStockMore.h"
#include "trade/catalogue/TradeDataEngineStockOrder.h"
#include "trade/catalogue/TradeDataEngineStockQuery.h"
#include "trade/catalogue/TradeDataEngineTransfer.h"
#include "trade/catalogue/TradeDataEngineWealth.h"
#include "trade/core/TradeDataEngine.h"
#include "util/ObserverList.h"

#include <QtCore/QHash>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class Timer;

namespace catalogue {
struct RequestForm;
struct ReplySpec;
} // namespace catalogue

// Hears that the answers of some requests can no longer come (their link
// ended, a newer request of their kind went in their place, or they were
// given up after twice the answer time): awaitsAnswer is false for them
// from then on. It may be told in the middle of the engine's work, so it
// sends nothing from the call.
class AnswersEndedListener {
public:
    AnswersEndedListener() = default;
    AnswersEndedListener(const AnswersEndedListener&) = delete;
    AnswersEndedListener& operator=(const AnswersEndedListener&) = delete;
    virtual void answersEnded() = 0;

protected:
    virtual ~AnswersEndedListener() { m_listedOn.leaveAll(this); }

private:
    friend class ObserverList<AnswersEndedListener>;
    ObserverListMembership<AnswersEndedListener> m_listedOn;
};

class TradeCatalogue : public TradeEngineExtension,
                       public TradeDataEngineStockOrder,
                       public TradeDataEngineStockQuery,
                       public TradeDataEngineStockMore,
                       public TradeDataEngineTransfer,
                       public TradeDataEngineContract,
                       public TradeDataEngineMarginOrder,
                       public TradeDataEngineMarginQuery,
                       public TradeDataEngineRisk,
                       public TradeDataEngineFund,
                       public TradeDataEngineFundMore,
                       public TradeDataEngineRepurchase,
                       public TradeDataEngineCash,
                       public TradeDataEngineOption,
                       public TradeDataEngineWealth,
                       public TradeDataEngineHK {
public:
    // The catalogue of TradeDataEngine::Instance(), made and installed on
    // first use (again after the engine was reset).
    static TradeCatalogue* Instance();

    // Installs the reply parsers into the engine and registers the
    // clearing of R11103 and R12567 at logout. The engine must outlive it
    // (as its extension it does).
    explicit TradeCatalogue(TradeDataEngine& engine);
    ~TradeCatalogue() override;
    TradeCatalogue(const TradeCatalogue&) = delete;
    TradeCatalogue& operator=(const TradeCatalogue&) = delete;

    [[nodiscard]] TradeDataEngine& engine() const { return m_engine; }

    // The one request builder, by the builder's selector: keeps the type
    // fields, formats and sends. type: the trailing int of builders that
    // have one. False when refused (the engine told the observers).
    bool send(const char* selector, std::initializer_list<QByteArrayView> args, std::optional<int> type);

    // The selectors of every request form, and the reply numbers with a
    // parser.
    [[nodiscard]] static QList<QByteArray> selectors();
    [[nodiscard]] static QList<int> parsedReplies();

    // While the reply to a request of this function is being parsed: the
    // first kept value that request was sent with; otherwise current.
    [[nodiscard]] int answeringKept(int function, int current) const;
    // The most rows a short reply of this function is padded to.
    [[nodiscard]] int answeringPageSize(int function) const;

    // The ticket of the request send() sent last; 0 when it refused.
    [[nodiscard]] quint64 lastTicket() const { return m_lastTicket; }
    // While a reply or failure is handled: the ticket of the request it
    // answers; 0 otherwise, and for an answer to none of ours.
    [[nodiscard]] quint64 answeringTicket() const { return m_answering ? m_answering->ticket : 0; }
    // Whether the answer to the request of this ticket can still come: it
    // has not come, its link has not ended, it was not dropped unsent and
    // it has not been given up.
    [[nodiscard]] bool awaitsAnswer(quint64 ticket) const;
    // The listener hears of every request whose answer can no longer come,
    // until it is destroyed; listening twice lists it once.
    void listen(AnswersEndedListener* listener) { m_answersEndedListeners.attach(listener, false); }

    // TradeEngineExtension
    void replyArriving(int number, QByteArrayView body) override;
    void replyHandled() override;
    void answersEnded(quint64 serial) override;
    void requestsDropped(const QList<quint64>& serials) override;

    // Rows a short list reply is padded to when its request named no page.
    static constexpr int kDefaultPadRows = 20;

private:
    // A sent request whose reply has not come.
    struct Pending {
        int kept = 0;
        int pageSize = -1;  // its 1277, -1 without one
        quint64 ticket = 0;  // the engine's serial of its frame
        int TradeCatalogue::*field = nullptr;  // where kept was kept
        QByteArray code;  // what it asks about, where its answer names it (kNamedAnswers)
        double givenUpAt = 0;  // Clock time: it takes no answer from then on
    };
    // The type field an answer set, and the value it held before.
    struct Restore {
        int TradeCatalogue::*field = nullptr;
        int value = 0;
    };
    void install();
    void parse(const catalogue::ReplySpec& spec, QByteArrayView body, qsizetype length);
    // The request a reply (or failure) of the function answers, taken out
    // of those pending.
    std::optional<Pending> takeAnswered(int function, int number, QByteArrayView body);
    // Drops the requests that pick() picks; the listeners hear of it.
    void endRequests(const std::function<bool(const Pending&)>& pick);
    // Gives up the requests whose time is up, and waits for the next one's.
    void giveUpOverdue();

    TradeDataEngine& m_engine;
    QHash<int, std::deque<Pending>> m_pending;  // by function number
    int m_answeringFunction = 0;                // the function whose reply is being parsed
    std::optional<Pending> m_answering;
    std::optional<Restore> m_restore;
    quint64 m_lastTicket = 0;
    ObserverList<AnswersEndedListener> m_answersEndedListeners;
    std::unique_ptr<Timer> m_giveUpTimer;  // due when the first request out is given up
};
