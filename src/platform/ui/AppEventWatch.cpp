#include "platform/ui/AppEventWatch.h"

#include <QtCore/QCoreApplication>

namespace appevents {

void watch(QObject* filter, bool& watching, bool on)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || on == watching)
        return;
    watching = on;
    if (on)
        app->installEventFilter(filter);
    else
        app->removeEventFilter(filter);
}

} // namespace appevents
