/*
 * Keeps one process-wide hold flag, which a Running scope clears and then puts back as it was.
 */
#include "platform/IdleRotation.h"

namespace {
bool g_held = false;
} // namespace

bool IdleRotation::isHeld()
{
    return g_held;
}

void IdleRotation::setHeld(bool held)
{
    g_held = held;
}

IdleRotation::Running::Running()
    : m_wasHeld(g_held)
{
    g_held = false;
}

IdleRotation::Running::~Running()
{
    g_held = m_wasHeld;
}
