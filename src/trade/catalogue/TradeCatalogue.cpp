/*
 * Sends the trading requests described by the area tables and directs their replies to the
 * matching parsers. send() looks up a compiled form, fills its fields, adds the session head and
 * queues the text, then remembers the request in a queue per function. When a reply comes,
 * replyArriving() must run before the parser and replyHandled() after it: between the two, the
 * request being answered supplies the kept value and page size. Remembered requests also leave
 * their queue when their link ends, they are dropped or their time is up, and listeners are then
 * told.
 */
#include "trade/catalogue/TradeCatalogue.h"

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "trade/catalogue/CatalogueSchema.h"
#include "trade/catalogue/TradeQuoteRecords.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"

#include <algorithm>
#include <iterator>
#include <memory>

using namespace catalogue;
using namespace trade;

namespace {

// Replies that name what they answer: the function and the tag of the
// code, in its request and in its reply.
struct NamedAnswer {
    int function = 0;
    int tag = 0;
};
constexpr NamedAnswer kNamedAnswers[] = {
    {11102, 1036},  // the quote of a security
    {11916, 1090},  // a fund's information
    {12670, 1036},  // the quote of an HK share
};

int namedAnswerTag(int function)
{
    for (const NamedAnswer& named : kNamedAnswers) {
        if (named.function == function)
            return named.tag;
    }
    // 0 means that replies to this function are matched by order alone.
    return 0;
}

// Look-ups and maxima: a screen shows only the answer of the newest it
// asked, so a queued one asked again by the same screen (its type) need
// not go. Orders, and whatever changes state, are never among them.
constexpr int kAskedAgainOnly[] = {11102, 11110, 12124, 12566, 12570, 12670};

quint64 kindOf(int function, std::optional<int> type)
{
    if (!type || std::find(std::begin(kAskedAgainOnly), std::end(kAskedAgainOnly), function)
                     == std::end(kAskedAgainOnly))
        return 0;
    // The function fills the upper 32 bits and the type the lower. The casts to quint32 keep a
    // negative type from spreading into the function: 11102 with type -1 gives 0x00002B5EFFFFFFFF.
    return quint64(quint32(function)) << 32 | quint32(*type);
}

// Where a request field's value comes from.
enum class Source : quint8 {
    Argument,
    Fixed,
    Session,          // a value of g_head
    QuestionFlag,     // %1350
    FundBusiness,     // %1088
    CollateralCode,   // %1026
};

// One field of a form, read from its token. The source decides which members count: arg, counted
// from 1, for arguments, fixed for a fixed value and slot for a session value.
struct FieldSpec {
    QByteArray tag;
    Source source = Source::Argument;
    int arg = 0;
    QByteArray fixed;
    bool omitWhenMinusOne = false;
    HeadSlot slot{};
};

// A request form with its field tokens read.
struct CompiledForm {
    // Points into the area's table, so the tables' storage must last as long as the compiled
    // forms, which are static.
    const RequestForm* form = nullptr;
    int function = 0;
    QList<FieldSpec> fields;
};

int functionOfSelector(QByteArrayView selector)
{
    qsizetype i = 0;
    while (i < selector.size() && (selector[i] < '0' || selector[i] > '9'))
        ++i;
    int n = 0;
    for (; i < selector.size() && selector[i] >= '0' && selector[i] <= '9'; ++i)
        n = n * 10 + (selector[i] - '0');
    return n;
}

std::optional<HeadSlot> sessionSlot(int tag)
{
    for (const HeadSlot& slot : {kSlot21010, kSlot1205, kSlot1207, kSlot1203, kSlot1005, kSlot1016, kSlot1030}) {
        if (slot.tag == tag)
            return slot;
    }
    return std::nullopt;
}

// Reads the field tokens of a form (CatalogueSchema.h); false for a token
// it cannot read or an argument the builder does not have.
bool compile(const RequestForm& form, CompiledForm& out)
{
    out.form = &form;
    out.function = functionOfSelector(form.selector);
    // Only tokens without a source advance this counter. With three arguments, "1028 1023=#3 1036"
    // takes arguments 1, 3 and 2.
    int next = 1;
    const QList<QByteArray> tokens = QByteArray(form.fields).split(' ');
    for (const QByteArray& token : tokens) {
        if (token.isEmpty())
            continue;
        FieldSpec spec;
        const qsizetype eq = token.indexOf('=');
        spec.tag = eq < 0 ? token : token.first(eq);
        if (!isDecimalTag(spec.tag))
            return false;
        const QByteArray source = eq < 0 ? QByteArray() : token.sliced(eq + 1);
        if (source.isEmpty()) {
            spec.arg = next++;
        } else if (source.startsWith('#')) {
            QByteArray digits = source.sliced(1);
            if (digits.endsWith('?')) {
                spec.omitWhenMinusOne = true;
                digits.chop(1);
            }
            // Digits that do not parse give 0, which the range check below rejects.
            spec.arg = digits.toInt();
        } else if (source.size() >= 2 && source.startsWith('"') && source.endsWith('"')) {
            spec.source = Source::Fixed;
            spec.fixed = source.sliced(1, source.size() - 2);
        } else if (source == "@") {
            const std::optional<HeadSlot> slot = sessionSlot(tagNumber(spec.tag));
            if (!slot)
                return false;
            spec.source = Source::Session;
            spec.slot = *slot;
        } else if (source == "%1350") {
            spec.source = Source::QuestionFlag;
        } else if (source == "%1088") {
            spec.source = Source::FundBusiness;
            spec.arg = 1;
        } else if (source == "%1026") {
            spec.source = Source::CollateralCode;
            spec.arg = 1;
        } else {
            return false;
        }
        if (spec.source == Source::Argument && (spec.arg < 1 || spec.arg > form.args))
            return false;
        out.fields.append(spec);
    }
    for (const Keep& keep : form.keeps) {
        // Argument 0 stands for the trailing int, so a form may keep it only if it takes one.
        if (keep.field && (keep.arg < 0 || keep.arg > form.args || (keep.arg == 0 && !form.type)))
            return false;
    }
    return true;
}

// Every form by selector, read once.
const QHash<QByteArray, CompiledForm>& compiledForms()
{
    // Built on the first send. A token that does not read ends the program there, whichever form
    // was asked for, so a mistake in any table shows at once. Of two forms with the same selector
    // the later one replaces the earlier.
    static const QHash<QByteArray, CompiledForm> forms = [] {
        QHash<QByteArray, CompiledForm> all;
        for (const AreaTables& tables : allTables()) {
            for (const RequestForm& form : tables.forms) {
                CompiledForm compiled;
                if (!compile(form, compiled))
                    qFatal("trading catalogue: request form %s does not read", form.selector);
                all.insert(QByteArray(form.selector), compiled);
            }
        }
        return all;
    }();
    return forms;
}

HeadSeparators separatorsOf(Layout layout)
{
    switch (layout) {
    case Layout::Joined: return HeadSeparators::None;
    case Layout::After: return HeadSeparators::After;
    case Layout::Both: return HeadSeparators::Both;
    case Layout::Before:
    // Own shares the value of Before, but send() passes no head with it.
    case Layout::Own: break;
    }
    return HeadSeparators::Before;
}

} // namespace

// Makes the catalogue on first use and hands it to the engine as its extension. Callers get a
// plain pointer and must not delete it.
TradeCatalogue* TradeCatalogue::Instance()
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    if (auto* catalogue = dynamic_cast<TradeCatalogue*>(engine->extension()))
        return catalogue;
    auto made = std::make_unique<TradeCatalogue>(*engine);
    TradeCatalogue* catalogue = made.get();
    engine->setExtension(std::move(made));
    return catalogue;
}

TradeCatalogue::TradeCatalogue(TradeDataEngine& engine) : m_engine(engine)
{
    install();
    m_engine.addSessionClearer([this] {
        R11103.wipe();
        R12567.wipe();
        // The second login belongs to this trading login: the next customer
        // (or the next account) logs in to their own ordinary account.
        for (ITEM12234& item : LIST12234)
            item.wipePassword();
        // Cleared only after each item has wiped its password, since the items cannot be reached
        // afterwards. The count goes back to 0 along with the list.
        LIST12234.clear();
        COUNT12234 = 0;
    });
}

TradeCatalogue::~TradeCatalogue()
{
    // The installed parsers capture this object, so they are replaced by empty ones before it
    // goes.
    for (int number : parsedReplies())
        m_engine.setReplyParser(number, {});
}

void TradeCatalogue::install()
{
    for (const AreaTables& tables : allTables()) {
        for (const ReplySpec& spec : tables.replies) {
            // The parser keeps this pointer, not a copy of the description, so the reply tables
            // must outlive the catalogue.
            const ReplySpec* s = &spec;
            m_engine.setReplyParser(spec.number,
                                    [this, s](QByteArrayView body, qsizetype length) { parse(*s, body, length); });
        }
    }
}

void TradeCatalogue::parse(const ReplySpec& spec, QByteArrayView body, qsizetype length)
{
    switch (spec.shape) {
    case Shape::Paged:
    case Shape::Records:
        parseList(*this, spec, body);
        break;
    case Shape::Single:
        parseSingle(*this, spec, body);
        break;
    case Shape::Generic:
        parseGeneric(*this, spec, body);
        break;
    case Shape::Special:
        spec.special(*this, body, length);
        break;
    }
}

QList<QByteArray> TradeCatalogue::selectors()
{
    QList<QByteArray> all;
    for (const AreaTables& tables : allTables()) {
        for (const RequestForm& form : tables.forms)
            all.append(QByteArray(form.selector));
    }
    return all;
}

QList<int> TradeCatalogue::parsedReplies()
{
    QList<int> all;
    for (const AreaTables& tables : allTables()) {
        for (const ReplySpec& spec : tables.replies)
            all.append(spec.number);
    }
    return all;
}

// Returns whether the request was queued. The selector, the number of arguments and the presence
// of a type must all fit the form; a mismatch is an error of the calling code, logged and
// asserted. Kept fields are written before the text is built, so they hold the new values even
// when the request is then refused.
bool TradeCatalogue::send(const char* selector, std::initializer_list<QByteArrayView> args, std::optional<int> type)
{
    const auto& forms = compiledForms();
    const auto it = forms.constFind(QByteArray(selector));
    if (it == forms.constEnd() || qsizetype(args.size()) != it->form->args || type.has_value() != it->form->type) {
        qCCritical(lcTradeEngine) << "trading catalogue: no request form" << selector << "with" << args.size()
                                  << "arguments";
        Q_ASSERT(false);
        return false;
    }
    const CompiledForm& compiled = *it;
    const RequestForm& form = *compiled.form;
    // Arguments are counted from 1, as in the form tokens.
    const auto arg = [&args](int k) { return args.begin()[k - 1]; };

    // A form that keeps no field still remembers its type, which answeringKept() gives back during
    // the answer.
    int kept = type.value_or(0);
    int C::*keptIn = nullptr;
    for (const Keep& keep : form.keeps) {
        if (!keep.field)
            continue;
        const int value = keep.arg == 0 ? type.value_or(0) : leadingNumber(arg(keep.arg));
        this->*keep.field = value;
        // Only the first kept field travels with the request and is put back in place for its
        // answer. A second one is just set here.
        if (!keptIn) {
            kept = value;
            keptIn = keep.field;
        }
        // Sent while an answer is handled: the field is this request's now.
        if (m_restore && m_restore->field == keep.field)
            m_restore.reset();
    }

    bool collateral = false;
    int pageSize = -1;
    const int namedTag = namedAnswerTag(compiled.function);
    QByteArray code;
    QList<TradeField> fields;
    fields.reserve(compiled.fields.size());
    for (const FieldSpec& spec : compiled.fields) {
        QByteArray value;
        switch (spec.source) {
        case Source::Argument:
            // The continue goes on with the next field, so tag and value are both left out of the
            // request.
            if (spec.omitWhenMinusOne && leadingNumber(arg(spec.arg)) == -1)
                continue;
            value = arg(spec.arg).toByteArray();
            break;
        case Source::Fixed:
            value = spec.fixed;
            break;
        case Source::Session:
            value = g_head.text(spec.slot.offset, spec.slot.size);
            break;
        case Source::QuestionFlag:
            value = m_engine.Fun11101No1350 == u"1" ? "1" : "0";
            break;
        case Source::FundBusiness:
            value = leadingNumber(arg(1)) == 3 ? QByteArray("2") : arg(1).toByteArray();
            break;
        case Source::CollateralCode:
            // Reading 100 does two things: the field is sent as "7", and the collateral head
            // replaces the session head below. The head can therefore be chosen only after all
            // fields are read.
            collateral = leadingNumber(arg(1)) == 100;
            value = collateral ? QByteArray("7") : arg(1).toByteArray();
            break;
        }
        // The page size asked for is remembered so that padRows() can fill up a short reply. It
        // stays -1 for a form without this field.
        if (spec.tag == "1277")
            pageSize = leadingNumber(value);
        // The code sent is kept for takeAnswered(), which compares it with the code in the reply.
        if (namedTag != 0 && tagNumber(spec.tag) == namedTag)
            code = value;
        fields.append(TradeField{spec.tag, std::move(value)});
    }

    std::optional<QByteArray> head;
    if (form.layout != Layout::Own) {
        if (collateral)
            head = m_engine.DANBAOPIN_loginhead();
        else if (ITradeSessionHead* session = m_engine.sessionHead())
            head = session->loginhead();
        else
            return m_engine.refuse(compiled.function, TradeRequestError::NoSessionHead);
    }
    TradeTextResult built = formatRequestText(QByteArray::number(compiled.function),
                                              head ? std::optional<QByteArrayView>(*head) : std::nullopt,
                                              separatorsOf(form.layout), fields, form.maxText);
    // The head holds the session value and the trading password; fields
    // may hold passwords too.
    if (head)
        secureWipe(*head);
    // Wiped before the result is checked, so a text that formatRequestText() refuses leaves them
    // cleared too.
    for (TradeField& field : fields)
        secureWipe(*field.value);
    if (built.error != TradeRequestError::None)
        return m_engine.refuse(compiled.function, built.error, built.tag);
    const bool sent = m_engine.requestCBase(built.text, kindOf(compiled.function, type));
    secureWipe(built.text);
    // 0 stands for no ticket, and awaitsAnswer() answers false for it.
    m_lastTicket = sent ? m_engine.lastQueuedSerial() : 0;
    if (sent) {
        // Kept until its answer comes, its link ends or its time is up,
        // however many wait: forgetting one would hand its answer to the
        // request after it.
        const double givenUpAt = Clock::now() + 2 * m_engine.tunables.answerWait;
        // Added at the back, so each queue runs from oldest to newest, the order takeAnswered()
        // relies on.
        m_pending[compiled.function].push_back(Pending{kept, pageSize, m_lastTicket, keptIn, code, givenUpAt});
        // Also sets the timer, so that the new request has its deadline watched.
        giveUpOverdue();
    }
    return sent;
}

void TradeCatalogue::replyArriving(int number, QByteArrayView body)
{
    // An answer carries the odd number after its function, while an even number is the function
    // itself: 11103 and 11102 both belong to 11102.
    m_answeringFunction = number % 2 != 0 ? number - 1 : number;
    // Cleared before overdue requests are given up, because that may call listeners, which must
    // not see the request of an earlier reply as the one being answered.
    m_answering.reset();
    // A request whose time is up takes no answer, even if its timer has
    // not run yet.
    giveUpOverdue();
    m_answering = takeAnswered(m_answeringFunction, number, body);
    if (m_answering && m_answering->field) {
        // While the reply is handled, the field shows the value its request was sent with. If a
        // screen has since moved from 1 to 2, the answer to the request for 1 is handled with 1,
        // and replyHandled() puts 2 back.
        m_restore = Restore{m_answering->field, this->*m_answering->field};
        this->*m_answering->field = m_answering->kept;
    }
}

// Finds the request a reply answers and removes it from its queue; nullopt when none fits. Without
// a code to go by, the oldest request of the function is taken.
std::optional<TradeCatalogue::Pending> TradeCatalogue::takeAnswered(int function, int number, QByteArrayView body)
{
    const auto it = m_pending.find(function);
    if (it == m_pending.end() || it->empty())
        return std::nullopt;
    std::deque<Pending>& pending = *it;
    auto answered = pending.begin();
    // A reply that names its code answers the oldest request of that code
    // (or one that named none); a failure names nothing.
    const int tag = namedAnswerTag(function);
    if (tag != 0 && number != function) {
        QByteArrayView code;
        BodyReader reader(body);
        for (ReplyField field; code.isEmpty() && reader.next(field);) {
            if (field.tag == tag)
                code = field.value;
        }
        if (!code.isEmpty()) {
            answered = std::find_if(pending.begin(), pending.end(), [code](const Pending& request) {
                // With requests for codes A and B waiting, a reply naming B takes the second and
                // leaves the first in place. A reply naming C takes neither, so both go on
                // waiting.
                return request.code.isEmpty() || request.code == code;
            });
            if (answered == pending.end())
                return std::nullopt;  // none of ours asked for it
        }
    }
    // Moved out first, since erasing invalidates the iterator.
    Pending taken = std::move(*answered);
    pending.erase(answered);
    return taken;
}

void TradeCatalogue::replyHandled()
{
    // Unless a screen set the field itself meanwhile (a request sent then
    // drops m_restore).
    if (m_restore && m_answering && this->*m_restore->field == m_answering->kept)
        this->*m_restore->field = m_restore->value;
    m_restore.reset();
    m_answeringFunction = 0;
    m_answering.reset();
}

void TradeCatalogue::answersEnded(quint64 serial)
{
    // Ends every request with a ticket up to this serial, whatever its function. Later ones go on
    // waiting.
    endRequests([serial](const Pending& request) { return request.ticket <= serial; });
}

void TradeCatalogue::requestsDropped(const QList<quint64>& serials)
{
    endRequests([&serials](const Pending& request) { return serials.contains(request.ticket); });
}

// Removes the picked requests from all queues and tells the listeners once, however many ended.
// They are called after the removal, so awaitsAnswer() is already false for the ended requests.
void TradeCatalogue::endRequests(const std::function<bool(const Pending&)>& pick)
{
    bool ended = false;
    for (std::deque<Pending>& pending : m_pending)
        ended = std::erase_if(pending, pick) > 0 || ended;
    if (ended)
        m_answersEndedListeners.broadcast([](AnswersEndedListener* listener) { listener->answersEnded(); });
}

void TradeCatalogue::giveUpOverdue()
{
    const double now = Clock::now();
    endRequests([now](const Pending& request) { return request.givenUpAt <= now; });
    // Looked up after endRequests(), whose listeners may have sent new requests. 0 means that
    // nothing waits.
    double next = 0;
    for (const std::deque<Pending>& pending : m_pending) {
        for (const Pending& request : pending)
            next = next == 0 ? request.givenUpAt : std::min(next, request.givenUpAt);
    }
    if (next == 0) {
        if (m_giveUpTimer)
            m_giveUpTimer->invalidate();
        return;
    }
    if (!m_giveUpTimer)
        m_giveUpTimer = std::make_unique<Timer>();
    // One timer serves all queues. It is set for the earliest deadline, and its callback runs this
    // method again, which ends what is due and sets the next one.
    m_giveUpTimer->start(next - now, false, [this](Timer&) { giveUpOverdue(); });
}

bool TradeCatalogue::awaitsAnswer(quint64 ticket) const
{
    if (ticket == 0)
        return false;
    for (const std::deque<Pending>& pending : m_pending) {
        for (const Pending& request : pending) {
            if (request.ticket == ticket)
                return true;
        }
    }
    return false;
}

// Gives the value the request was sent with while an answer to this function is being handled. At
// other times, or when no request was matched, the caller's current value comes back.
int TradeCatalogue::answeringKept(int function, int current) const
{
    return m_answering && m_answeringFunction == function ? m_answering->kept : current;
}

int TradeCatalogue::answeringPageSize(int function) const
{
    // A page size of 0 or less, or a reply without a matched request, falls back to the default.
    if (m_answering && m_answeringFunction == function && m_answering->pageSize > 0)
        return m_answering->pageSize;
    return kDefaultPadRows;
}

QList<AreaTables> catalogue::allTables()
{
    // Request forms, selectors and reply parsers are all gathered from this list, so the tables of
    // a new area take effect only once they are named here.
    return {stockOrderTables(), stockQueryTables(), stockMoreTables(), transferTables(), contractTables(),
            marginOrderTables(), marginQueryTables(), riskTables(), fundTables(), fundMoreTables(),
            repurchaseTables(), cashTables(), optionTables(), wealthTables(), hkTables()};
}

bool catalogue::send(TradeCatalogue& catalogue, const char* selector, std::initializer_list<QByteArrayView> args,
                     std::optional<int> type)
{
    return catalogue.send(selector, args, type);
}
