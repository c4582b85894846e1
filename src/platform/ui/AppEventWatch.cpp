/*
 * Keeps the order of the application's event filters by relying on a Qt rule: installing a filter
 * that is already installed moves it to the front.
 */
#include "platform/ui/AppEventWatch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace appevents {

namespace {

QPointer<QObject>& first()
{
    static QPointer<QObject> filter;
    return filter;
}

} // namespace

void watch(QObject* filter, bool& watching, bool on)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || on == watching)
        return;
    watching = on;
    if (on)
        putInFront(filter);
    else
        app->removeEventFilter(filter);
}

void putInFront(QObject* filter)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !filter)
        return;
    app->installEventFilter(filter);
    // Installed after the new filter, the held one is in front again; if it is the new one, once
    // is enough.
    if (QObject* held = first().data(); held && held != filter)
        app->installEventFilter(held);
}

void holdFirst(QObject* filter)
{
    first() = filter;
    putInFront(filter);
}

} // namespace appevents
