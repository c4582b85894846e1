/*
 * Keeps the registered application pointer in an atomic, without owning or deleting it.
 */
#include "market/net/IMarketApplication.h"

#include <atomic>

namespace {
std::atomic<IMarketApplication*> g_app{nullptr};
} // namespace

IMarketApplication* marketApplication()
{
    return g_app.load();
}

void setMarketApplication(IMarketApplication* app)
{
    g_app.store(app);
}
