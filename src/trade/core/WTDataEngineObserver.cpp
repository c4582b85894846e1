/*
 * Delivers the trading engine's events to a list of observers by calling one virtual method on
 * each of them. An event enters through a fire operation, either directly or by way of fireReply,
 * which picks the operation from a callback number. The operation wraps the matching response call
 * in a lambda and hands it to broadcast, which runs it over m_list. Attaching, detaching and
 * moving change that same list and so decide who is called and in which order. An observer's
 * destructor takes it off its lists, which keeps dead pointers out of later broadcasts.
 */
#include "trade/core/WTDataEngineObserver.h"

// --- the observer's side --------------------------------------------------------

WTDataEngineOberverInterface::~WTDataEngineOberverInterface()
{
    // This runs last, after the derived parts are gone. Until then the observer stays listed, so a
    // broadcast started while a derived class is being destroyed can still call it, with members
    // that may already be gone; a class whose teardown can cause a broadcast has to detach itself
    // earlier.
    m_listedOn.leaveAll(this);
}

// --- the list -------------------------------------------------------------------

WTDataEngineObserver::~WTDataEngineObserver() = default;

void WTDataEngineObserver::attachObserver(WTDataEngineOberverInterface* observer)
{
    // The test has to come before the next statement, which calls isWTViewBase() through the
    // pointer.
    if (!observer)
        return;
    // The answer of isWTViewBase() at this moment picks the end of the list. Attaching A and B,
    // then the views V and W, gives W, V, A, B; attaching A again gives W, V, B, A. When attached
    // from a base class constructor, an observer is asked before a derived override is in effect,
    // so a view would be listed as an ordinary observer.
    m_list.attach(observer, observer->isWTViewBase());
}

// Needed for an observer that lives on but wants no more callbacks; one that is being destroyed is
// taken off by its own destructor.
void WTDataEngineObserver::deatchObserver(WTDataEngineOberverInterface* observer)
{
    m_list.detach(observer);
}

// Makes an observer the last one to be called. Views get no special treatment here: in the list W,
// V, A, B, moving W gives V, A, B, W, so that view then stands behind the ordinary observers until
// it is attached again.
void WTDataEngineObserver::movelost(WTDataEngineOberverInterface* observer)
{
    m_list.moveToEnd(observer);
}

// The answer holds only until the list changes next. Callbacks may attach and detach, so ask again
// after a fire operation instead of keeping an earlier result.
bool WTDataEngineObserver::contains(const WTDataEngineOberverInterface* observer) const
{
    return m_list.contains(observer);
}

// The vector belongs to the caller and does not follow later changes of the list. Its pointers are
// non-owning, so one of them dangles once that observer is destroyed; do not keep the vector
// across calls that can destroy observers.
std::vector<WTDataEngineOberverInterface*> WTDataEngineObserver::observers() const
{
    return m_list.observers();
}

// Common path of the fire operations. The call is handed on as an lvalue, not forwarded, because
// it is run once per observer and must not be used up by the first. The second argument selects
// which newcomers still get a turn: with the list V, A, B, if A attaches an ordinary observer C
// and a view W, then C is called after B and W is not called this time. As the template is defined
// in this source file, code that uses it has to stay here too.
template <typename Call>
void WTDataEngineObserver::broadcast(Call&& call)
{
    // Unlike the market list, observers attached behind the others during a
    // broadcast (not views) are called at its end, in list order, each once.
    m_list.broadcast(call, [](const WTDataEngineOberverInterface* o) { return !o->isWTViewBase(); });
}

// --- the fire operations ----------------------------------------------------------

void WTDataEngineObserver::fireD(int number, const QVariant& userobj)
{
    // The lambda holds references to the parameters, here and in the operations below, so it must
    // not be kept beyond the fire call. A defaulted userobj is a temporary that lives until the
    // caller's full expression ends, which is long enough for the broadcast.
    broadcast([&](WTDataEngineOberverInterface* o) { o->responseD(number, userobj); });
}

// Nothing here ties this to fireReply. The caller has to fire the function-specific operation
// first and this one afterwards, or responseC would no longer be the last callback of a reply.
void WTDataEngineObserver::fireC(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->responseC(number, userobj); });
}

// Carries no function number, so observers tell events apart by the contents of userobj alone.
// They receive a reference to the caller's object; one that needs the event after its callback has
// to copy it.
void WTDataEngineObserver::fireIM(const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->responseIM(userobj); });
}

// The refusal goes to the whole list, not just to the observer that made the request, so an
// observer has to compare number with the request it sent. When userobj is left out, observers get
// an invalid QVariant whose toMap() is empty, and "error" read from it as an int gives 0.
void WTDataEngineObserver::fireError(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->responseError(number, userobj); });
}

// Turns a callback number known only at run time into a call of the fire operation with that
// number. The result tells whether such an operation exists, not whether anyone was called: with
// an empty list a known callback still returns true. The general operations fireD, fireC, fireIM
// and fireError cannot be reached from here.
bool WTDataEngineObserver::fireReply(int callback, int number, const QVariant& userobj)
{
    // Only callback selects the operation; number is passed through unchecked and may differ from
    // it. The order of the cases has no effect. A new reply needs four matching pieces: a response
    // method in the interface, a fire declaration, its definition below, and a case here.
    switch (callback) {
    case 12101: fire12101(number, userobj); return true;
    case 12095: fire12095(number, userobj); return true;
    case 12093: fire12093(number, userobj); return true;
    case 12099: fire12099(number, userobj); return true;
    case 12097: fire12097(number, userobj); return true;
    case 13065: fire13065(number, userobj); return true;
    case 11109: fire11109(number, userobj); return true;
    case 13057: fire13057(number, userobj); return true;
    case 13055: fire13055(number, userobj); return true;
    case 13029: fire13029(number, userobj); return true;
    case 11101: fire11101(number, userobj); return true;
    case 13009: fire13009(number, userobj); return true;
    case 12059: fire12059(number, userobj); return true;
    case 12057: fire12057(number, userobj); return true;
    case 11105: fire11105(number, userobj); return true;
    case 11155: fire11155(number, userobj); return true;
    case 12075: fire12075(number, userobj); return true;
    case 11133: fire11133(number, userobj); return true;
    case 12437: fire12437(number, userobj); return true;
    case 11135: fire11135(number, userobj); return true;
    case 12087: fire12087(number, userobj); return true;
    case 12345: fire12345(number, userobj); return true;
    case 11137: fire11137(number, userobj); return true;
    case 12427: fire12427(number, userobj); return true;
    case 11141: fire11141(number, userobj); return true;
    case 11143: fire11143(number, userobj); return true;
    case 11147: fire11147(number, userobj); return true;
    case 11149: fire11149(number, userobj); return true;
    case 11913: fire11913(number, userobj); return true;
    case 11925: fire11925(number, userobj); return true;
    case 12053: fire12053(number, userobj); return true;
    case 11927: fire11927(number, userobj); return true;
    case 11103: fire11103(number, userobj); return true;
    case 11111: fire11111(number, userobj); return true;
    case 11125: fire11125(number, userobj); return true;
    case 12635: fire12635(number, userobj); return true;
    case 11131: fire11131(number, userobj); return true;
    case 11123: fire11123(number, userobj); return true;
    case 11919: fire11919(number, userobj); return true;
    case 12073: fire12073(number, userobj); return true;
    case 11117: fire11117(number, userobj); return true;
    case 11917: fire11917(number, userobj); return true;
    case 11901: fire11901(number, userobj); return true;
    case 11909: fire11909(number, userobj); return true;
    case 11115: fire11115(number, userobj); return true;
    case 12019: fire12019(number, userobj); return true;
    case 11907: fire11907(number, userobj); return true;
    case 11903: fire11903(number, userobj); return true;
    case 12011: fire12011(number, userobj); return true;
    case 12065: fire12065(number, userobj); return true;
    case 11151: fire11151(number, userobj); return true;
    case 12021: fire12021(number, userobj); return true;
    case 11107: fire11107(number, userobj); return true;
    case 12431: fire12431(number, userobj); return true;
    case 11915: fire11915(number, userobj); return true;
    case 11905: fire11905(number, userobj); return true;
    case 11127: fire11127(number, userobj); return true;
    // Returns true although no observer is called, because fire12121 exists but does not
    // broadcast.
    case 12121: fire12121(number, userobj); return true;
    // An unknown callback reaches no observer. 12010 and 12079 have no case of their own, so
    // fireReply(12010, 12010) ends here with false; their callbacks are 12011 and 11927.
    case 12377: fire12377(number, userobj); return true;    default:
        return false;
    }
}

// Pattern of the numbered operations that follow, fire12121 excepted: each calls the response
// method with its own number on the listed observers. The response methods share one signature, so
// a wrong digit in the lambda would compile and quietly deliver the reply to the wrong callback;
// compare both numbers when adding or copying one.
void WTDataEngineObserver::fire12101(int number, const QVariant& userobj)
{
    // An observer that does not override this response still takes its turn and runs the empty
    // default, so observers need not register for single numbers.
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12101(number, userobj); });
}

void WTDataEngineObserver::fire12095(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12095(number, userobj); });
}

void WTDataEngineObserver::fire12093(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12093(number, userobj); });
}

void WTDataEngineObserver::fire12099(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12099(number, userobj); });
}

void WTDataEngineObserver::fire12097(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12097(number, userobj); });
}

void WTDataEngineObserver::fire13065(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response13065(number, userobj); });
}

void WTDataEngineObserver::fire11109(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11109(number, userobj); });
}

void WTDataEngineObserver::fire13057(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response13057(number, userobj); });
}

void WTDataEngineObserver::fire13055(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response13055(number, userobj); });
}

void WTDataEngineObserver::fire13029(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response13029(number, userobj); });
}

void WTDataEngineObserver::fire11101(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11101(number, userobj); });
}

void WTDataEngineObserver::fire13009(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response13009(number, userobj); });
}

void WTDataEngineObserver::fire12059(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12059(number, userobj); });
}

void WTDataEngineObserver::fire12057(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12057(number, userobj); });
}

void WTDataEngineObserver::fire11105(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11105(number, userobj); });
}

void WTDataEngineObserver::fire11155(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11155(number, userobj); });
}

void WTDataEngineObserver::fire12075(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12075(number, userobj); });
}

void WTDataEngineObserver::fire11133(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11133(number, userobj); });
}

// 12437, 12431 and 12427 are three separate callbacks that differ in one digit or two; an override
// of one does not receive the others.
void WTDataEngineObserver::fire12437(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12437(number, userobj); });
}

void WTDataEngineObserver::fire11135(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11135(number, userobj); });
}

void WTDataEngineObserver::fire12087(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12087(number, userobj); });
}

void WTDataEngineObserver::fire12345(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12345(number, userobj); });
}

void WTDataEngineObserver::fire11137(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11137(number, userobj); });
}

void WTDataEngineObserver::fire12427(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12427(number, userobj); });
}

// 11141, 11143, 11147 and 11149 likewise have an operation each; there is no grouping by range,
// and an observer interested in several overrides several.
void WTDataEngineObserver::fire11141(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11141(number, userobj); });
}

void WTDataEngineObserver::fire11143(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11143(number, userobj); });
}

void WTDataEngineObserver::fire11147(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11147(number, userobj); });
}

void WTDataEngineObserver::fire11149(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11149(number, userobj); });
}

void WTDataEngineObserver::fire11913(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11913(number, userobj); });
}

void WTDataEngineObserver::fire11925(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11925(number, userobj); });
}

void WTDataEngineObserver::fire12053(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12053(number, userobj); });
}

// Serves two replies: fireReply(11927, 12079) arrives as response11927(12079, userobj). An
// observer that treats them differently has to look at number, since the method name does not tell
// them apart.
void WTDataEngineObserver::fire11927(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11927(number, userobj); });
}

void WTDataEngineObserver::fire11103(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11103(number, userobj); });
}

void WTDataEngineObserver::fire11111(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11111(number, userobj); });
}

void WTDataEngineObserver::fire11125(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11125(number, userobj); });
}

void WTDataEngineObserver::fire12635(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12635(number, userobj); });
}

void WTDataEngineObserver::fire11131(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11131(number, userobj); });
}

void WTDataEngineObserver::fire11123(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11123(number, userobj); });
}

void WTDataEngineObserver::fire11919(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11919(number, userobj); });
}

void WTDataEngineObserver::fire12073(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12073(number, userobj); });
}

void WTDataEngineObserver::fire11117(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11117(number, userobj); });
}

void WTDataEngineObserver::fire11917(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11917(number, userobj); });
}

void WTDataEngineObserver::fire11901(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11901(number, userobj); });
}

void WTDataEngineObserver::fire11909(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11909(number, userobj); });
}

void WTDataEngineObserver::fire11115(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11115(number, userobj); });
}

void WTDataEngineObserver::fire12019(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12019(number, userobj); });
}

void WTDataEngineObserver::fire11907(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11907(number, userobj); });
}

void WTDataEngineObserver::fire11903(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11903(number, userobj); });
}

// Shared in the same way by 12010 and 12011: fireReply(12011, 12010) ends in response12011 with
// number 12010, and fireReply(12011, 12011) in the same method with number 12011.
void WTDataEngineObserver::fire12011(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12011(number, userobj); });
}

void WTDataEngineObserver::fire12065(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12065(number, userobj); });
}

void WTDataEngineObserver::fire11151(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11151(number, userobj); });
}

void WTDataEngineObserver::fire12021(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12021(number, userobj); });
}

void WTDataEngineObserver::fire11107(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11107(number, userobj); });
}

void WTDataEngineObserver::fire12431(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12431(number, userobj); });
}

void WTDataEngineObserver::fire11915(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11915(number, userobj); });
}

void WTDataEngineObserver::fire11905(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11905(number, userobj); });
}

void WTDataEngineObserver::fire11127(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response11127(number, userobj); });
}

// The interface declares no response12121, so there is no method to broadcast to. The operation
// has to stay as long as fireReply has a case for it; without that case the callback would return
// false, as an unknown one does.
void WTDataEngineObserver::fire12121(int number, const QVariant& userobj)
{
    // Announces nothing: observers learn of 12121 through responseC.
    Q_UNUSED(number);
    // Both parameters are marked unused to keep the signature equal to that of the other numbered
    // operations without compiler warnings.
    Q_UNUSED(userobj);
}

// Broadcasts like the other numbered operations; only its neighbour above is silent.
void WTDataEngineObserver::fire12377(int number, const QVariant& userobj)
{
    broadcast([&](WTDataEngineOberverInterface* o) { o->response12377(number, userobj); });
}
