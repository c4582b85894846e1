#include "ui/trade-kit/FormKeys.h"

#include "platform/ui/PopupWindow.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

namespace tradekit {

namespace {

bool formKeysShown(const View* view)
{
    for (const View* v = view; v; v = v->superview()) {
        if (v->isHidden())
            return false;
    }
    return view && view->window();
}

} // namespace

FormKeys::FormKeys(std::function<QList<TextField*>()> fields, std::function<void()> submit,
                   std::function<bool()> escape)
    : m_fields(std::move(fields)), m_submit(std::move(submit)), m_escape(std::move(escape))
{
}

FormKeys::~FormKeys()
{
    setActive(false);
}

void FormKeys::setActive(bool active)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (active == m_active || !app)
        return;
    m_active = active;
    if (active)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
}

bool FormKeys::walk(bool backwards)
{
    QList<TextField*> fields;
    for (TextField* field : m_fields()) {
        if (field && field->isEnabled() && formKeysShown(field))
            fields.append(field);
    }
    if (fields.isEmpty())
        return false;
    const qsizetype at = fields.indexOf(dynamic_cast<TextField*>(Responder::firstResponder()));
    const qsizetype n = fields.size();
    qsizetype next = 0;
    if (at >= 0)
        next = (at + (backwards ? n - 1 : 1)) % n;
    else if (backwards)
        next = n - 1;
    return fields.at(next)->becomeFirstResponder();
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !PopupWindow::openPopups().isEmpty())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return walk(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a field Return ends the editing (the field's own key).
        if (dynamic_cast<TextField*>(Responder::firstResponder()) || !m_submit)
            return false;
        m_submit();
        return true;
    case Qt::Key_Escape:
        return m_escape && m_escape();
    default:
        return false;
    }
}

} // namespace tradekit
