/*
 * Holds the one process-wide application pointer in an atomic; it is never deleted here.
 */
#include "trade/core/ITradeApplication.h"

#include <atomic>

namespace {
std::atomic<ITradeApplication*> g_application{nullptr};
} // namespace

ITradeApplication* tradeApplication()
{
    return g_application.load();
}

void setTradeApplication(ITradeApplication* app)
{
    g_application.store(app);
}
