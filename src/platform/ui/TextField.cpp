#include "platform/ui/TextField.h"

#include "platform/NotificationCenter.h"
#include "platform/SecureMemory.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInputEditor.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <optional>
#include <utility>

const QString TextField::kTextDidBeginEditingNotification = QStringLiteral("TextFieldTextDidBeginEditingNotification");
const QString TextField::kTextDidChangeNotification = QStringLiteral("TextFieldTextDidChangeNotification");
const QString TextField::kTextDidEndEditingNotification = QStringLiteral("TextFieldTextDidEndEditingNotification");

// The line edit: every edit is routed to its field.
namespace {
// QLineEdit's own margin left and right of its text.
constexpr int kLineEditMargin = 2;

// What an edit changed: the range of the old text (UTF-16 offsets) and
// what took its place. Never splits a surrogate pair.
struct Change {
    int location = 0;
    int length = 0;
    QString replacement;
};

Change changeBetween(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    if (head > 0 && before.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    if (tail > 0 && before.at(before.size() - tail).isLowSurrogate())
        --tail;
    return {int(head), int(before.size() - head - tail), after.mid(head, after.size() - head - tail)};
}

// The text with [location, location + length) replaced, built in one
// allocation: no intermediate copy of a secure text is let go unwiped.
QString edited(const QString& text, int location, int length, const QString& replacement)
{
    const QStringView whole(text);
    QString out;
    out.reserve(text.size() - length + replacement.size());
    out.append(whole.first(location));
    out.append(replacement);
    out.append(whole.sliced(location + length));
    return out;
}

// Wipes a text nothing else holds any more.
void wipeText(QString& text)
{
    if (!text.isEmpty() && text.isDetached())
        SecureMemory::wipe(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}
} // namespace

class FieldLineEdit : public TextInputEditor<QLineEdit, TextField> {
public:
    explicit FieldLineEdit(TextField* field) : TextInputEditor(field)
    {
        setFrame(false);
        setContextMenuPolicy(Qt::NoContextMenu);
        setDragEnabled(false);
        setAcceptDrops(false);
        setFocusPolicy(Qt::ClickFocus);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; }"));
        // The line edit also edits by itself: a middle click pastes the
        // desktop's selection, and the desktop's key scheme may delete a
        // word or the line. Such a change is taken back at once and offered
        // to the field as a paste or a deletion of its own (the keyboard
        // type, the rule, the delegate), once the line edit's handling is
        // over: a delegate may end the field.
        connect(this, &QLineEdit::textChanged, this, [this] { m_shown = text(); });
        connect(this, &QLineEdit::textEdited, this, [this] { takeBackOwnEdit(); });
    }

protected:
    bool event(QEvent* event) override
    {
        // What the line edit changed by itself comes before the next input.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
            offerOwnEdit();
            break;
        default:
            break;
        }
        return TextInputEditor::event(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        const QString shown = m_input->displayedText();
        if (shown == text()) {
            QLineEdit::paintEvent(event);
            return;
        }
        // A text that does not fit, not being edited: cut with the
        // ellipsis where the field says (the line edit would show its end,
        // cut anywhere).
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect().adjusted(kLineEditMargin, 0, -kLineEditMargin, 0),
                         int((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), shown);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            m_input->paste(QGuiApplication::clipboard()->text());
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            m_input->cutSelection();
            return;
        }
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
            return;
        switch (event->key()) {
        case Qt::Key_Backspace:
            m_input->deleteBackward();
            return;
        case Qt::Key_Delete:
            m_input->deleteForward();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_input->returnKeyPressed();
            return;
        default:
            break;
        }
        if (!typeText(event))
            QLineEdit::keyPressEvent(event);  // moving, selecting, copying
    }

private:
    // textEdited comes before textChanged: m_shown is still the old text.
    void takeBackOwnEdit()
    {
        const QString before = m_shown;
        const QString after = text();
        if (after == before)
            return;
        const bool waiting = m_ownEdit.has_value();
        m_ownEdit = {before, after};
        setText(before);
        setCursorPosition(changeBetween(before, after).location);
        if (!waiting)
            QMetaObject::invokeMethod(this, [this] { offerOwnEdit(); }, Qt::QueuedConnection);
    }

    void offerOwnEdit()
    {
        if (!m_ownEdit)
            return;
        auto [before, after] = *std::exchange(m_ownEdit, std::nullopt);
        const Change change = changeBetween(before, after);
        const bool stillShown = text() == before;  // else the program has set another text since
        if (m_input->isSecureTextEntry()) {
            wipeText(before);
            wipeText(after);
        }
        if (!stillShown)
            return;
        if (change.replacement.isEmpty()) {
            m_input->replace(change.location, change.length, QString());
            return;
        }
        if (change.length > 0)
            setSelection(change.location, change.length);
        else
            setCursorPosition(change.location);
        m_input->insert(change.replacement, false);  // a paste of the desktop's selection
    }

    QString m_shown;  // the text before the line edit's own change
    std::optional<std::pair<QString, QString>> m_ownEdit;  // taken back, not yet offered
};

TextField::TextField(const RectF& frame)
    : TextInput(frame, Fonts::systemFont(17)), m_edit(new FieldLineEdit(this)),
      m_clearButton(new Button(Button::Type::Custom))
{
    setEditor(m_edit);
    m_edit->show();
    m_clearButton->setTitle(QStringLiteral("\u2715"));
    m_clearButton->setTitleColor(QColor(150, 150, 150));
    m_clearButton->titleLabel()->setFont(Fonts::systemFont(13));
    m_clearButton->setHidden(true);
    m_clearButton->addTarget(Control::TouchUpInside, [this](Control&) { clearButtonTapped(); });
    addSubview(m_clearButton);
    applyFont();
    setTextColor(textColor());
    setTextAlignment(textAlignment());
}

QLineEdit* TextField::lineEdit() const
{
    return m_edit;
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::setText(const QString& text)
{
    m_held = false;
    setEditText(text);
    applyFont();
    updateClearButton();
}

void TextField::setEditText(const QString& text)
{
    QString previous = m_edit->text();
    m_edit->setText(text);
    // The line edit and its shadow copy have let go of the old text; it is
    // wiped unless a caller still holds it (which then owns the wiping).
    if (m_secure)
        wipeText(previous);
}

QString TextField::placeholder() const
{
    return m_edit->placeholderText();
}

void TextField::setPlaceholder(const QString& placeholder)
{
    m_edit->setPlaceholderText(placeholder);
    applyFont();
}

void TextField::setRightView(View* view)
{
    if (m_rightView == view)
        return;
    if (m_rightView)
        m_rightView->discard();
    m_rightView = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TextField::fontDidChange()
{
    applyFont();
}

void TextField::textColorDidChange()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, textColor());
    palette.setColor(QPalette::PlaceholderText, QColor(180, 180, 185));
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
}

void TextField::textAlignmentDidChange()
{
    const TextAlignment alignment = textAlignment();
    Qt::Alignment a = Qt::AlignVCenter;
    a |= alignment == TextAlignment::Center ? Qt::AlignHCenter
        : alignment == TextAlignment::Right ? Qt::AlignRight : Qt::AlignLeft;
    m_edit->setAlignment(a);
}

void TextField::setBorderStyle(BorderStyle style)
{
    m_border = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setClearButtonMode(ViewMode mode)
{
    m_clearMode = mode;
    updateClearButton();
}

void TextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    m_edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjusts = adjusts;
    applyFont();
}

void TextField::setMinimumFontSize(qreal size)
{
    m_minimumFontSize = size;
    applyFont();
}

void TextField::applyFont()
{
    const QFont base = font();
    QFont shown = base;
    // The placeholder shows in the field's font: an empty field fits it.
    const QString line = m_edit->text().isEmpty() ? m_edit->placeholderText() : m_edit->displayText();
    if (m_adjusts && !line.isEmpty() && m_edit->width() > 0) {
        const qreal minimum = m_minimumFontSize > 0 ? m_minimumFontSize : 8;
        const QMargins margins = m_edit->textMargins();
        shown = Fonts::withSize(base, TextDrawing::fittingFontSize(line, base, minimum,
                                                                   m_edit->width() - 4 - margins.left()
                                                                       - margins.right()));
    }
    m_edit->setFont(shown);
}

bool TextField::insertText(const QString& text)
{
    return insert(text, true);
}

bool TextField::insert(const QString& text, bool typed)
{
    // A selection typed over is an edit of its own.
    if (m_held && !m_edit->hasSelectedText())
        return false;
    const bool taken = insertAtCursor(text);
    if (!taken && typed && m_holds && m_holds(text))
        m_held = true;
    return taken;
}

bool TextField::insertAtCursor(const QString& text)
{
    QString typed = Keyboard::filter(text, keyboardType());
    if (m_rule && typed != text)
        return false;  // refused whole rather than turned into another text
    if (m_autocap == Autocapitalization::AllCharacters)
        typed = typed.toUpper();
    if (typed.isEmpty())
        return false;
    if (m_edit->hasSelectedText())
        return replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), typed);
    // No copy of the text is held over the edit (see setEditText).
    if (m_typedOver && m_typedOver(m_edit->text(), typed))
        return replace(0, int(m_edit->text().size()), typed);
    return replace(m_edit->cursorPosition(), 0, typed);
}

bool TextField::paste(const QString& text)
{
    return insert(m_pasteReading ? m_pasteReading(text) : text, false);
}

bool TextField::deleteBackward()
{
    m_held = false;
    if (m_edit->hasSelectedText())
        return replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), QString());
    return deleteCharacterBefore(m_edit->cursorPosition());
}

bool TextField::deleteForward()
{
    m_held = false;
    if (m_edit->hasSelectedText())
        return replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), QString());
    const int cursor = m_edit->cursorPosition();
    int length = 1;
    {
        // No copy of the text is held over the edit (see setEditText).
        const QString current = m_edit->text();
        if (cursor >= current.size())
            return false;
        if (cursor + 1 < current.size() && current.at(cursor).isHighSurrogate())
            length = 2;
    }
    return replace(cursor, length, QString());
}

void TextField::cutSelection()
{
    m_held = false;
    if (!m_edit->hasSelectedText())
        return;
    if (!m_secure)
        QGuiApplication::clipboard()->setText(m_edit->selectedText());
    replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), QString());
}

bool TextField::replace(int location, int length, const QString& replacement)
{
    if (!rangeFits(m_edit->text(), location, length))
        return false;
    if (m_rule) {
        QString candidate = edited(m_edit->text(), location, length, replacement);
        const bool taken = m_rule(candidate);
        if (m_secure)
            wipeText(candidate);
        if (!taken)
            return false;
    }
    if (delegate() && !delegate()->shouldChangeCharacters(*this, location, length, replacement))
        return false;
    if (location + length > m_edit->text().size())
        return false;  // the delegate changed the text meanwhile
    // Built apart: a copy of the old text must not live on through the
    // call that wipes it.
    const QString next = edited(m_edit->text(), location, length, replacement);
    setEditText(next);
    if (length > 0)
        m_held = false;  // the user took text out: the field is edited anew
    m_edit->setCursorPosition(location + int(replacement.size()));
    textChanged();
    return true;
}

void TextField::textChanged()
{
    applyFont();
    updateClearButton();
    announce(EditingChanged, kTextDidChangeNotification);
}

bool TextField::announce(quint32 event, const QString& notification)
{
    const QPointer<TextField> self = this;
    sendActionsForControlEvents(event);
    if (!self)
        return false;
    NotificationCenter::defaultCenter().postNotificationName(
        notification, {{QStringLiteral("object"), QVariant::fromValue<QObject*>(this)}});
    return true;
}

void TextField::returnKeyPressed()
{
    if (delegate() && !delegate()->shouldReturn(*this))
        return;
    const bool ends = hasTargetsFor(EditingDidEndOnExit);
    const QPointer<TextField> self = this;
    sendActionsForControlEvents(EditingDidEndOnExit);
    if (self && ends)
        resignFirstResponder();
}

void TextField::clearButtonTapped()
{
    if (!isFirstResponder() && !becomeFirstResponder())
        return;
    if (delegate() && !delegate()->shouldClear(*this))
        return;
    m_held = false;
    if (m_edit->text().isEmpty())
        return;
    setEditText(QString());
    textChanged();
}

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled();
}

void TextField::editingWillBegin()
{
    m_editing = true;
    m_held = false;
    setNeedsDisplay();
    if (m_clearsOnBegin && !m_edit->text().isEmpty() && (!delegate() || delegate()->shouldClear(*this))) {
        setEditText(QString());
        applyFont();
    }
}

void TextField::editingDidBegin()
{
    if (announce(EditingDidBegin, kTextDidBeginEditingNotification))
        updateClearButton();
}

void TextField::setKeysElsewhere(bool elsewhere)
{
    if (elsewhere == m_keysElsewhere)
        return;
    m_keysElsewhere = elsewhere;
    // The caret goes with the line edit's focus, which the window holds
    // meanwhile; as a pop-up's, so the selection stays.
    QWidget* window = m_edit->window();
    if (elsewhere && window && window->focusWidget() == m_edit)
        window->setFocus(Qt::PopupFocusReason);
    else if (!elsewhere && isFirstResponder())
        m_edit->setFocus(Qt::PopupFocusReason);
    setNeedsDisplay();
}

bool TextField::finishTyping()
{
    if (!m_endOfTyping)
        return false;
    const QString finished = m_endOfTyping(m_edit->text());
    if (finished == m_edit->text())
        return false;
    setText(finished);
    return true;
}

void TextField::editingWillEnd()
{
    finishTyping();
    setKeysElsewhere(false);
    m_editing = false;
    m_held = false;
    setNeedsDisplay();
    m_edit->deselect();
    updateClearButton();
}

void TextField::editingDidEnd()
{
    announce(EditingDidEnd, kTextDidEndEditingNotification);
}

void TextField::updateClearButton()
{
    const bool hasText = !m_edit->text().isEmpty();
    bool shown = false;
    switch (m_clearMode) {
    case ViewMode::Never:
        break;
    case ViewMode::WhileEditing:
        shown = hasText && m_editing;
        break;
    case ViewMode::UnlessEditing:
        shown = hasText && !m_editing;
        break;
    case ViewMode::Always:
        shown = hasText;
        break;
    }
    if (shown != !m_clearButton->isHidden()) {
        m_clearButton->setHidden(!shown);
        setNeedsLayout();
        layoutIfNeeded();
    }
}

QString TextField::displayedText() const
{
    const QString text = m_edit->text();
    if (m_editing || m_secure || text.isEmpty())
        return text;
    // A text that fits the line edit's width shows whole, as the line edit
    // shows it (its own margins may take a pixel of the last letter); a
    // longer one is cut inside the margins.
    const QFontMetricsF metrics(m_edit->font());
    const QMargins margins = m_edit->textMargins();
    const qreal width = m_edit->width() - margins.left() - margins.right();
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, TextDrawing::elideMode(m_lineBreak), width - 2 * kLineEditMargin);
}

void TextField::setLineBreakMode(LineBreakMode mode)
{
    Q_ASSERT(mode == LineBreakMode::HeadTruncation || mode == LineBreakMode::MiddleTruncation
             || mode == LineBreakMode::TailTruncation);
    m_lineBreak = mode;
    m_edit->update();
}

void TextField::layoutSubviews()
{
    const RectF b = bounds();
    qreal inset = 0;
    switch (m_border) {
    case BorderStyle::RoundedRect:
        inset = 7;
        break;
    case BorderStyle::Line:
    case BorderStyle::Bezel:
        inset = 4;
        break;
    case BorderStyle::None:
        break;
    }
    qreal right = b.width() - inset;
    if (m_rightView) {
        const RectF f = m_rightView->frame();
        const qreal x = b.width() - f.width();
        m_rightView->setFrame(RectF(x, (b.height() - f.height()) / 2, f.width(), f.height()));
        right = qMin(right, x - 2);
    }
    if (!m_clearButton->isHidden()) {
        m_clearButton->setFrame(RectF(right - 19, (b.height() - 19) / 2, 19, 19));
        right -= 23;
    }
    const QPointF origin = QPointF(inset, 0) + contentOriginInWidget();
    m_edit->setGeometry(QRect(int(origin.x()), int(origin.y()), int(qMax<qreal>(0, right - inset)), int(b.height())));
    applyFont();
}

void TextField::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    const QPointer<TextField> self = this;
    TextInput::touchesEnded(touches, event);
    // The line edit takes the clicks on the text; the field's own border and
    // padding, drawn as the field, take those beside it. Its targets had the
    // touch first.
    if (!self || touches.isEmpty() || !isEnabled() || isFirstResponder())
        return;
    const PointF at = touches.first().locationInView(this);
    if (!bounds().contains(at) || !becomeFirstResponder())
        return;
    // The caret at the nearer end of the text.
    m_edit->setCursorPosition(at.x() < bounds().width() / 2 ? 0 : int(m_edit->text().size()));
}

void TextField::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    const RectF b = bounds();
    switch (m_border) {
    case BorderStyle::None:
        break;
    case BorderStyle::Line:
        context.setStrokeColor(Qt::black);
        context.setLineWidth(1);
        context.strokeRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case BorderStyle::Bezel:
        context.setStrokeColor(QColor(120, 120, 120));
        context.setLineWidth(1);
        context.strokeRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
        context.setStrokeColor(QColor(200, 200, 200));
        context.strokeRect(b.adjusted(1.5, 1.5, -1.5, -1.5));
        break;
    case BorderStyle::RoundedRect: {
        QPainter& p = context.painter();
        p.setPen(QPen(QColor(200, 200, 205), 0.5));
        if (!backgroundColor().isValid() || backgroundColor().alpha() == 0)
            p.setBrush(Qt::white);
        else
            p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        break;
    }
    }
    // The field being edited wears the keyboard's ring: a caret alone is
    // easily missed, and Tab must show where the typing now goes.
    if (m_editing && !m_keysElsewhere) {
        QPainter& p = context.painter();
        const qreal w = focusring::kWidth;
        p.setPen(QPen(focusring::kColor, w));
        p.setBrush(Qt::NoBrush);
        const qreal radius = m_border == BorderStyle::RoundedRect ? 5 : 3;
        p.drawRoundedRect(b.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius);
    }
}
