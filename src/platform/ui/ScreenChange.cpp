// ScreenChange: the hold on the touches and on the keys that act while a
// screen or a pop-up changes.

#include "platform/ui/ScreenChange.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextInputChain.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewInternals.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>

#include <memory>

namespace {

int s_screenChanges = 0;       // screen changes under way
int s_keyHolds = 0;            // holds on the keys that act: changes, pop-ups a key brought
bool s_keyThisTurn = false;    // a key was pressed in this turn of the event loop
bool s_inputThisTurn = false;  // a key, a mouse button or a finger was pressed or lifted

// The last key released, and the time the desktop gave its release (0 for
// keys made without a time, which never pass for repeats).
struct Release {
    int key = 0;
    quint64 time = 0;
} s_lastRelease;

// Sets a flag for the rest of this turn of the event loop.
void markTurn(bool& flag)
{
    if (flag)
        return;
    flag = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [&flag] { flag = false; });
}

// Whether a key acts: Return, Enter, Escape, and Space outside a text being
// edited (a space typed into a text is text, and so is one typed while
// only notices are up that goes into the screen's field under them); none
// with Ctrl, Alt or Meta.
bool acts(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Space:
        // Under notices only, typing goes on into the screen's field.
        return !TextInputChain::takesText(dynamic_cast<View*>(Responder::firstResponder()))
            && !keynav::typingGoesUnderNotices();
    default:
        return false;
    }
}

// First on the application: the keys that act reach nothing while they are
// held (their press, and the shortcut override that comes before it, so
// that no shortcut takes them either); a key let through, and a press or
// lift of the mouse or a finger, marks its turn of the event loop.
class HeldKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (ScreenChange::holdsKey(*static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                markTurn(s_keyThisTurn);
                markTurn(s_inputThisTurn);
            }
            return false;
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                s_lastRelease = Release{key->key(), key->timestamp()};
            return QObject::eventFilter(watched, event);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            markTurn(s_inputThisTurn);
            return QObject::eventFilter(watched, event);
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void ScreenChange::watchKeys()
{
    static std::unique_ptr<HeldKeys> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = std::make_unique<HeldKeys>();
    appevents::holdFirst(filter.get());
}

std::shared_ptr<ScreenChange> ScreenChange::begin(View* scope, Keys keys)
{
    std::shared_ptr<ScreenChange> change(new ScreenChange(keys));
    ++s_screenChanges;
    if (keys == Keys::Held) {
        ++s_keyHolds;
        watchKeys();
    }
    if (scope)
        TouchTracker::viewGone(scope);
    else
        TouchTracker::cancelAll();
    return change;
}

std::function<void(bool)> ScreenChange::until(std::function<void(bool)> done)
{
    const std::shared_ptr<ScreenChange> change = begin(nullptr, Keys::Held);
    return [change, done = std::move(done)](bool finished) {
        change->end();
        if (done)
            done(finished);
    };
}

bool ScreenChange::isUnderWay()
{
    return s_screenChanges > 0;
}

void ScreenChange::holdKeysTypedAhead()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !s_keyThisTurn)
        return;
    ++s_keyHolds;
    QTimer::singleShot(0, app, [] { --s_keyHolds; });
}

bool ScreenChange::inputThisTurn()
{
    return s_inputThisTurn;
}

bool ScreenChange::holdsKeys()
{
    // A pop-up still unread holds them, unless a menu of the desktop the
    // customer opened over it has the keys.
    return s_keyHolds > 0 || (overlays::unread() && !overlays::menuOpen());
}

bool ScreenChange::holdsKey(const QKeyEvent& key)
{
    // One key, one action: the desktop's repeats of a key held down act on
    // nothing, least of all on what its first press brought up.
    return acts(key) && (isRepeat(key) || holdsKeys());
}

bool ScreenChange::isRepeat(const QKeyEvent& key)
{
    if (key.isAutoRepeat())
        return true;
    return key.type() != QEvent::KeyRelease && key.timestamp() != 0 && key.key() == s_lastRelease.key
        && key.timestamp() == s_lastRelease.time;
}

void ScreenChange::end()
{
    if (m_ended)
        return;
    m_ended = true;
    --s_screenChanges;
    if (m_keys == Keys::Held)
        --s_keyHolds;
}
