#include "platform/ui/TextView.h"

#include "platform/ui/Fonts.h"

#include <QtCore/QMimeData>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>

class ViewTextEdit : public QTextEdit {
public:
    explicit ViewTextEdit(TextView* view) : QTextEdit(view), m_view(view)
    {
        setAcceptRichText(false);
        setFrameStyle(QFrame::NoFrame);
        setContextMenuPolicy(Qt::NoContextMenu);
        setUndoRedoEnabled(false);
        setFocusPolicy(Qt::ClickFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(4);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                return true;
        }
        return QTextEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (isReadOnly()) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
            return;
        if (event->matches(QKeySequence::Cut)) {
            copy();
            m_view->deleteBackward();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            QTextEdit::keyPressEvent(event);  // goes to insertFromMimeData
            return;
        }
        switch (event->key()) {
        case Qt::Key_Backspace:
            m_view->deleteBackward();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_view->insertText(QStringLiteral("\n"));
            return;
        default:
            break;
        }
        const QString text = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.at(0).isPrint()) {
            m_view->insertText(text);
            return;
        }
        if (event->key() == Qt::Key_Delete)
            return;  // forward delete is not on the phone's keyboard
        QTextEdit::keyPressEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (!isReadOnly() && source && source->hasText())
            m_view->insertText(source->text());
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const QString commit = event->commitString();
        if (commit.isEmpty() || isReadOnly()) {
            QTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&preedit);
        m_view->insertText(commit);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (!isReadOnly() && !m_view->isFirstResponder() && !m_view->becomeFirstResponder()) {
            event->accept();
            return;
        }
        QTextEdit::mousePressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QTextEdit::focusInEvent(event);
        if (m_view->m_focusing || m_view->isFirstResponder() || isReadOnly())
            return;
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return;
        if (!m_view->becomeFirstResponder())
            clearFocus();
    }

private:
    TextView* m_view;
};

TextView::TextView(const RectF& frame) : View(frame), m_edit(new ViewTextEdit(this)), m_font(Fonts::systemFont(12))
{
    m_edit->show();
    setFont(m_font);
    setTextColor(m_textColor);
    setBackgroundColor(Qt::white);
}

TextView::~TextView()
{
    if (isFirstResponder()) {
        releaseFirstResponder();
        Keyboard::hide(this);
    }
}

QTextEdit* TextView::textEdit() const
{
    return m_edit;
}

QString TextView::text() const
{
    return m_edit->toPlainText();
}

void TextView::setText(const QString& text)
{
    m_edit->setPlainText(text);
    setTextAlignment(m_alignment);
}

void TextView::setFont(const QFont& font)
{
    m_font = font;
    m_edit->setFont(font);
    m_edit->document()->setDefaultFont(font);
}

void TextView::setTextColor(const QColor& color)
{
    m_textColor = color;
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(alignment == TextAlignment::Center ? Qt::AlignHCenter
                        : alignment == TextAlignment::Right ? Qt::AlignRight : Qt::AlignLeft);
    m_edit->document()->setDefaultTextOption(option);
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    m_edit->setReadOnly(!editable);
    m_edit->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    if (!editable && isFirstResponder())
        endEditingNow();
}

void TextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_edit->setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool TextView::insertText(const QString& text)
{
    if (!m_editable)
        return false;
    // Line breaks pass every keyboard (the return key).
    QStringList parts = text.split(u'\n');
    for (QString& part : parts)
        part = Keyboard::filter(part, m_keyboardType);
    const QString typed = parts.join(u'\n');
    if (typed.isEmpty())
        return false;
    const QTextCursor cursor = m_edit->textCursor();
    return replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), typed);
}

bool TextView::deleteBackward()
{
    if (!m_editable)
        return false;
    const QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection())
        return replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), QString());
    const int position = cursor.position();
    if (position <= 0)
        return false;
    const QString current = text();
    const int length = position >= 2 && current.at(position - 1).isLowSurrogate()
            && current.at(position - 2).isHighSurrogate() ? 2 : 1;
    return replace(position - length, length, QString());
}

bool TextView::replace(int location, int length, const QString& replacement)
{
    const QString current = text();
    if (location < 0 || length < 0 || location + length > current.size())
        return false;
    if (m_delegate && !m_delegate->shouldChangeText(*this, location, length, replacement))
        return false;
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(location);
    cursor.setPosition(location + length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    m_edit->setTextCursor(cursor);
    if (m_delegate)
        m_delegate->didChange(*this);
    return true;
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (m_delegate && !m_delegate->shouldBeginEditing(*this))
        return false;
    if (Responder* current = Responder::firstResponder(); current && !current->resignFirstResponder())
        return false;
    takeFirstResponder();
    m_focusing = true;
    m_edit->setFocus(Qt::OtherFocusReason);
    m_focusing = false;
    Keyboard::show(this, m_inputView.data(), m_keyboardType);
    if (m_delegate)
        m_delegate->didBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    if (m_delegate && !m_delegate->shouldEndEditing(*this))
        return false;
    endEditingNow();
    return true;
}

void TextView::forceResignFirstResponder()
{
    if (isFirstResponder())
        endEditingNow();
}

void TextView::endEditingNow()
{
    releaseFirstResponder();
    m_edit->clearFocus();
    Keyboard::hide(this);
    if (m_delegate)
        m_delegate->didEndEditing(*this);
}

void TextView::layoutSubviews()
{
    const QPointF origin = contentOriginInWidget();
    m_edit->setGeometry(QRect(int(origin.x()), int(origin.y()), int(bounds().width()), int(bounds().height())));
}
