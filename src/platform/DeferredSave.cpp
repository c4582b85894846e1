/*
 * Joins bursts of changes into one delayed write: m_pending says whether something is unwritten,
 * and m_call holds the scheduled flush().
 */
#include "platform/DeferredSave.h"

#include <QtCore/QCoreApplication>

DeferredSave::DeferredSave(std::function<void()> write) : m_write(std::move(write))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &m_guard, [this] { flush(); });
}

DeferredSave::~DeferredSave() = default;

void DeferredSave::changed()
{
    m_pending = true;
    // A call dropped with the fake clock it waited on is made again.
    if (!m_call.isPending())
        m_call = runAfterDelay(kDelay, [this] { flush(); }, &m_guard);
}

void DeferredSave::flush()
{
    if (!m_pending)
        return;
    // The mark is cleared before writing, so a change made during m_write() schedules another
    // write.
    cancel();
    if (m_write)
        m_write();
}

void DeferredSave::cancel()
{
    m_pending = false;
    m_call.cancel();
}
