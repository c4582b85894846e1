// The installed implementations of the shell's interfaces.

#include "ui/shell/IFunctionRouter.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/IRealInfoEngine.h"
#include "ui/shell/ITradingEntry.h"

namespace {
// These stay null until setInstance() stores something. They are plain pointers: nothing here owns
// an implementation, so whoever destroys one must install null or a successor first.
IMarketScreenManager* s_screenManager = nullptr;
IFunctionRouter* s_router = nullptr;
ITradingEntry* s_tradingEntry = nullptr;
IRealInfoEngine* s_realInfo = nullptr;
} // namespace

// Gives null until a manager is installed, so callers have to allow for that.
IMarketScreenManager* IMarketScreenManager::instance()
{
    return s_screenManager;
}

// Overwrites the previous pointer without deleting it.
void IMarketScreenManager::setInstance(IMarketScreenManager* manager)
{
    s_screenManager = manager;
}

IFunctionRouter* IFunctionRouter::instance()
{
    return s_router;
}

void IFunctionRouter::setInstance(IFunctionRouter* router)
{
    s_router = router;
}

ITradingEntry* ITradingEntry::instance()
{
    return s_tradingEntry;
}

void ITradingEntry::setInstance(ITradingEntry* entry)
{
    s_tradingEntry = entry;
}

IRealInfoEngine* IRealInfoEngine::instance()
{
    return s_realInfo;
}

void IRealInfoEngine::setInstance(IRealInfoEngine* engine)
{
    s_realInfo = engine;
}
