/*
 * Shows plain multi-line text in a QTextEdit and routes the user's edits through the view, so that
 * the widget does not change its own document. Key presses and pastes reach the inner editor,
 * which passes them on as insertText or deleteBackward calls. Replacements end in replace, which
 * checks the range, asks the delegate and only then touches the document. Text set by code goes
 * straight into the document and meets neither the keyboard filter nor the delegate. The DidChange
 * hooks push font, colour and alignment to the widget.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/TextInputEditor.h"

#include <QtCore/QMimeData>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>

#include <algorithm>

class ViewTextEdit : public TextInputEditor<QTextEdit, TextView> {
public:
    explicit ViewTextEdit(TextView* view) : TextInputEditor(view)
    {
        setAcceptRichText(false);
        setFrameStyle(QFrame::NoFrame);
        setContextMenuPolicy(Qt::NoContextMenu);
        // An undo step would change the document behind the back of replace and the delegate, so
        // no history is kept; keyPressEvent swallows the matching shortcuts.
        setUndoRedoEnabled(false);
        setFocusPolicy(Qt::ClickFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(4);
    }

protected:
    [[nodiscard]] bool takesEdits() const override { return !isReadOnly(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Nothing can be edited in this state, so QTextEdit may handle copying, selecting and
        // scrolling itself.
        if (isReadOnly()) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
            return;
        if (event->matches(QKeySequence::Cut)) {
            copy();
            m_input->deleteBackward();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            QTextEdit::keyPressEvent(event);  // goes to insertFromMimeData
            return;
        }
        switch (event->key()) {
        case Qt::Key_Backspace:
            m_input->deleteBackward();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_input->insertText(QStringLiteral("\n"));
            return;
        default:
            break;
        }
        if (typeText(event))
            return;
        if (event->key() == Qt::Key_Delete)
            return;  // forward delete is not on the phone's keyboard
        // Keys that type nothing, such as the arrows, keep QTextEdit's own behaviour.
        QTextEdit::keyPressEvent(event);
    }

    // Replaces QTextEdit's own insertion, so pasted text takes the same route as typed text. Data
    // without a text form, such as a bare image, is dropped.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!isReadOnly() && source && source->hasText())
            m_input->insertText(source->text());
    }
};

TextView::TextView(const RectF& frame) : TextInput(frame, Fonts::systemFont(12)), m_edit(new ViewTextEdit(this))
{
    setEditor(m_edit);
    m_edit->show();
    // The base constructor ran before m_edit existed and could not style it, hence the current
    // font and colour are set once more here.
    setFont(font());
    setTextColor(textColor());
    setBackgroundColor(Qt::white);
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
    setTextAlignment(textAlignment());
}

void TextView::fontDidChange()
{
    m_edit->setFont(font());
    m_edit->document()->setDefaultFont(font());
}

void TextView::textColorDidChange()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, textColor());
    // The transparent base lets the view's own background show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
}

void TextView::textAlignmentDidChange()
{
    const TextAlignment alignment = textAlignment();
    // Starting from the current option keeps its other settings, such as wrapping. Alignments
    // other than Center and Right end up as left.
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(alignment == TextAlignment::Center ? Qt::AlignHCenter
                        : alignment == TextAlignment::Right ? Qt::AlignRight : Qt::AlignLeft);
    m_edit->document()->setDefaultTextOption(option);
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    m_edit->setReadOnly(!editable);
    // This must follow setReadOnly, which picks interaction flags of its own.
    m_edit->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    if (!editable && isFirstResponder())
        endEditingNow();
}

void TextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_edit->setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

std::pair<int, int> TextView::selectedRange() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

// With the text "hello", location 3 and length 10 give start 3 and end 5, which selects "lo". A
// negative length counts as 0 and just places the cursor.
void TextView::setSelectedRange(int location, int length)
{
    const int size = int(text().size());
    const int start = std::clamp(location, 0, size);
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + std::max(length, 0), start, size), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

bool TextView::insertText(const QString& text)
{
    if (!m_editable)
        return false;
    // Line breaks pass every keyboard (the return key).
    QStringList parts = text.split(u'\n');
    for (QString& part : parts)
        part = Keyboard::filter(part, keyboardType());
    const QString typed = parts.join(u'\n');
    // Returning before replace keeps the selection when the filter has dropped everything that was
    // typed. Text with a line break is not empty here, even if its parts are.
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
    return deleteCharacterBefore(cursor.position());
}

// A false result means the document was left as it was. The delegate is asked while the old text
// is still in place, and didChange comes after both the text and the cursor are up to date.
bool TextView::replace(int location, int length, const QString& replacement)
{
    if (!rangeFits(text(), location, length))
        return false;
    if (delegate() && !delegate()->shouldChangeText(*this, location, length, replacement))
        return false;
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(location);
    cursor.setPosition(location + length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    // The local cursor now stands behind the inserted text; handing it over moves the visible one
    // there.
    m_edit->setTextCursor(cursor);
    if (delegate())
        delegate()->didChange(*this);
    return true;
}

void TextView::layoutSubviews()
{
    const QPointF origin = contentOriginInWidget();
    m_edit->setGeometry(QRect(int(origin.x()), int(origin.y()), int(bounds().width()), int(bounds().height())));
}
