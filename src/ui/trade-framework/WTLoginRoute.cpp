/*
 * Keeps two replaceable login steps and runs them on request, falling back to the manager's login
 * command while a step is empty.
 */
#include "ui/trade-framework/WTLoginRoute.h"

#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

std::function<void()>& sendChangeDStep()
{
    // Built on first use and returned by reference, so the setter and reset assign the same object
    // that run later reads.
    static std::function<void()> step;
    return step;
}

std::function<void()>& sendDStep()
{
    static std::function<void()> step;
    return step;
}

void run(const std::function<void()>& step)
{
    // Calling an empty std::function throws, hence the test.
    if (step)
        step();
    else
        WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kLoginCommand);
}

} // namespace

void WTLoginRoute::setSendChangeD(std::function<void()> step)
{
    sendChangeDStep() = std::move(step);
}

void WTLoginRoute::sendChangeD()
{
    run(sendChangeDStep());
}

void WTLoginRoute::setSendD(std::function<void()> step)
{
    sendDStep() = std::move(step);
}

void WTLoginRoute::sendD()
{
    run(sendDStep());
}

void WTLoginRoute::reset()
{
    sendChangeDStep() = nullptr;
    sendDStep() = nullptr;
}
