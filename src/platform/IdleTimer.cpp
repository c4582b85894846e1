/*
 * Remembers whether the automatic lock is switched off and mirrors that wish into a screen saver
 * inhibition over the session bus. The wish and the inhibition are kept apart, because the bus may
 * be missing or the service may refuse. The cookie that Inhibit returns is stored for the
 * UnInhibit call that ends it.
 */
#include "platform/IdleTimer.h"

#include <QtCore/QLoggingCategory>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusReply>

namespace {

Q_LOGGING_CATEGORY(lcIdleTimer, "qnv.platform.idletimer")

const char* const kScreenSaverService = "org.freedesktop.ScreenSaver";
const char* const kScreenSaverPath = "/org/freedesktop/ScreenSaver";

struct IdleState {
    bool disabled = false;
    quint32 cookie = 0;
    bool inhibiting = false;
};

IdleState& idleState()
{
    static IdleState state;
    return state;
}

bool screenSaverAnswers(QDBusConnection& bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    // The bus itself is asked whether the name has an owner, so no inhibition call goes to an
    // absent service.
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(QString::fromLatin1(kScreenSaverService));
    return registered.isValid() && registered.value();
}

} // namespace

bool IdleTimer::isDisabled()
{
    return idleState().disabled;
}

bool IdleTimer::isInhibiting()
{
    return idleState().inhibiting;
}

void IdleTimer::setDisabled(bool disabled)
{
    IdleState& state = idleState();
    state.disabled = disabled;
    // Compares with the inhibition, not with the former wish: disabling again after a refusal asks
    // once more, while a repeat with the inhibition held does nothing.
    if (disabled == state.inhibiting)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!screenSaverAnswers(bus)) {
        // Nothing to release either: an inhibition ends with its bus.
        state.inhibiting = false;
        return;
    }
    QDBusInterface saver(QString::fromLatin1(kScreenSaverService), QString::fromLatin1(kScreenSaverPath),
                         QString::fromLatin1(kScreenSaverService), bus);
    if (disabled) {
        const QDBusReply<quint32> cookie =
            saver.call(QStringLiteral("Inhibit"), QStringLiteral("qnv"), QStringLiteral("automatic lock disabled"));
        if (!cookie.isValid()) {
            qCInfo(lcIdleTimer) << "screen saver refused the inhibition:" << cookie.error().message();
            return;
        }
        state.cookie = cookie.value();
        state.inhibiting = true;
    } else {
        saver.call(QStringLiteral("UnInhibit"), state.cookie);
        state.cookie = 0;
        state.inhibiting = false;
    }
}
