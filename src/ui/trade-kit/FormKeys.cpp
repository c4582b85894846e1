#include "ui/trade-kit/FormKeys.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInputChain.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>

namespace tradekit {

FormKeys::FormKeys(std::function<void()> submit, std::function<bool()> shown)
    : m_submit(std::move(submit)), m_shown(std::move(shown))
{
}

FormKeys::~FormKeys()
{
    setActive(false);
}

void FormKeys::setActive(bool active)
{
    appevents::watch(this, m_active, active);
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || overlays::up())
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m_submit || (m_shown && !m_shown()))
        return false;
    // A list item the arrow keys chose takes Enter itself; a field ringed
    // where its editing ended does not: Enter outside a field submits.
    if (keynav::hasSelection() && !TextInputChain::takesText(keynav::selectedView()))
        return false;
    if (auto* field = dynamic_cast<TextField*>(Responder::firstResponder())) {
        // In a field before the last, Return ends the editing (the field's
        // own key), as it does in a field whose own Return confirms.
        if (!keynav::isLastInput(field) || field->hasTargetsFor(Control::EditingDidEndOnExit))
            return false;
        // In the last one it ends the editing as the field's Return does,
        // then confirms the form, once: the key goes no further.
        const QPointer<TextField> guard = field;
        field->returnKeyPressed();
        if (guard && guard->isFirstResponder() && !guard->resignFirstResponder())
            return true;
    }
    m_submit();
    return true;
}

} // namespace tradekit
