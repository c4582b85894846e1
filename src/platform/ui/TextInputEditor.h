#pragma once
// The Qt editor under a text input (QLineEdit under TextField, QTextEdit
// under TextView): the parts of its event handling the inputs share. Tab
// keys walk the window's inputs (TextInputChain), input-method text is
// offered to the input, a click
// begins editing (or does nothing when the delegate says no), and taking the
// focus otherwise makes the input first responder. Each editor adds its own
// key handling. Used by the view layer only.

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/TextInputChain.h"

#include <QtCore/QString>
#include <QtGui/QFocusEvent>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

template <class Widget, class Input>
class TextInputEditor : public Widget {
public:
    explicit TextInputEditor(Input* input) : Widget(input), m_input(input) {}

protected:
    // False while the user may not change the text (a read-only text view):
    // Qt then handles clicks, focus and input methods as it would.
    [[nodiscard]] virtual bool takesEdits() const { return true; }

    bool event(QEvent* event) override
    {
        // Qt's own focus chain would walk every widget; Tab goes to the
        // next input of the window instead, and after the last to the
        // screen's own buttons (the form's).
        if (event->type() == QEvent::KeyPress) {
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            const int key = keyEvent->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                const bool back = key == Qt::Key_Backtab || (keyEvent->modifiers() & Qt::ShiftModifier);
                if (m_input->isFirstResponder())
                    keynav::tabFromInput(m_input, !back);
                return true;
            }
        }
        return Widget::event(event);
    }

    // Offers the printable text a key types (no command modifier held) to
    // the input; false when the key types none.
    bool typeText(const QKeyEvent* event)
    {
        const QString text = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (command || text.isEmpty() || !text.at(0).isPrint())
            return false;
        m_input->insertText(text);
        return true;
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const QString commit = event->commitString();
        if (commit.isEmpty() || !takesEdits()) {
            Widget::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        Widget::inputMethodEvent(&preedit);
        m_input->insertText(commit);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (takesEdits() && !m_input->isFirstResponder() && !m_input->becomeFirstResponder()) {
            event->accept();
            return;
        }
        Widget::mousePressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        Widget::focusInEvent(event);
        if (m_input->m_focusing || m_input->isFirstResponder() || !takesEdits())
            return;
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return;
        if (!m_input->becomeFirstResponder())
            this->clearFocus();
    }

    Input* m_input;
};
