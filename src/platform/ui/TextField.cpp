#include "platform/ui/TextField.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

#include <QtGui/QClipboard>
#include <QtGui/QFocusEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>

const QString TextField::kTextDidBeginEditingNotification = QStringLiteral("TextFieldTextDidBeginEditingNotification");
const QString TextField::kTextDidChangeNotification = QStringLiteral("TextFieldTextDidChangeNotification");
const QString TextField::kTextDidEndEditingNotification = QStringLiteral("TextFieldTextDidEndEditingNotification");

// The line edit: every edit is routed to its field.
class FieldLineEdit : public QLineEdit {
public:
    explicit FieldLineEdit(TextField* field) : QLineEdit(field), m_field(field)
    {
        setFrame(false);
        setContextMenuPolicy(Qt::NoContextMenu);
        setDragEnabled(false);
        setAcceptDrops(false);
        setFocusPolicy(Qt::ClickFocus);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; }"));
    }

protected:
    bool event(QEvent* event) override
    {
        // No tab chain on the phone: tab keys do nothing.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                return true;
        }
        return QLineEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            m_field->insertText(QGuiApplication::clipboard()->text());
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            m_field->cutSelection();
            return;
        }
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
            return;
        switch (event->key()) {
        case Qt::Key_Backspace:
            m_field->deleteBackward();
            return;
        case Qt::Key_Delete:
            m_field->deleteForward();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_field->returnKeyPressed();
            return;
        default:
            break;
        }
        const QString text = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.at(0).isPrint()) {
            m_field->insertText(text);
            return;
        }
        QLineEdit::keyPressEvent(event);  // moving, selecting, copying
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const QString commit = event->commitString();
        if (commit.isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&preedit);
        m_field->insertText(commit);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A click begins editing, or does nothing when the delegate says no.
        if (!m_field->isFirstResponder() && !m_field->becomeFirstResponder()) {
            event->accept();
            return;
        }
        QLineEdit::mousePressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (m_field->m_focusing || m_field->isFirstResponder())
            return;
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return;
        if (!m_field->becomeFirstResponder())
            clearFocus();
    }

private:
    TextField* m_field;
};

TextField::TextField(const RectF& frame)
    : Control(frame), m_edit(new FieldLineEdit(this)), m_clearButton(new Button(Button::Type::Custom)),
      m_font(Fonts::systemFont(17))
{
    m_edit->show();
    m_clearButton->setTitle(QStringLiteral("\u2715"));
    m_clearButton->setTitleColor(QColor(150, 150, 150));
    m_clearButton->titleLabel()->setFont(Fonts::systemFont(13));
    m_clearButton->setHidden(true);
    m_clearButton->addTarget(Control::TouchUpInside, [this](Control&) { clearButtonTapped(); });
    addSubview(m_clearButton);
    applyFont();
    setTextColor(m_textColor);
    setTextAlignment(m_alignment);
}

TextField::~TextField()
{
    if (isFirstResponder()) {
        releaseFirstResponder();
        Keyboard::hide(this);
    }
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
    m_edit->setText(text);
    applyFont();
    updateClearButton();
}

QString TextField::placeholder() const
{
    return m_edit->placeholderText();
}

void TextField::setPlaceholder(const QString& placeholder)
{
    m_edit->setPlaceholderText(placeholder);
}

void TextField::setFont(const QFont& font)
{
    m_font = font;
    applyFont();
}

void TextField::setTextColor(const QColor& color)
{
    m_textColor = color;
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::PlaceholderText, QColor(180, 180, 185));
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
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
    QFont font = m_font;
    if (m_adjusts && !m_edit->text().isEmpty() && m_edit->width() > 0) {
        const qreal minimum = m_minimumFontSize > 0 ? m_minimumFontSize : 8;
        font = Fonts::withSize(m_font, TextDrawing::fittingFontSize(m_edit->displayText(), m_font, minimum,
                                                                    m_edit->width() - 4));
    }
    m_edit->setFont(font);
}

bool TextField::insertText(const QString& text)
{
    QString typed = Keyboard::filter(text, m_keyboardType);
    if (m_autocap == Autocapitalization::AllCharacters)
        typed = typed.toUpper();
    if (typed.isEmpty())
        return false;
    if (m_edit->hasSelectedText())
        return replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), typed);
    return replace(m_edit->cursorPosition(), 0, typed);
}

bool TextField::deleteBackward()
{
    if (m_edit->hasSelectedText())
        return replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), QString());
    const int cursor = m_edit->cursorPosition();
    if (cursor <= 0)
        return false;
    const QString current = m_edit->text();
    const int length = cursor >= 2 && current.at(cursor - 1).isLowSurrogate()
            && current.at(cursor - 2).isHighSurrogate() ? 2 : 1;
    return replace(cursor - length, length, QString());
}

bool TextField::deleteForward()
{
    if (m_edit->hasSelectedText())
        return replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), QString());
    const int cursor = m_edit->cursorPosition();
    const QString current = m_edit->text();
    if (cursor >= current.size())
        return false;
    const int length = cursor + 1 < current.size() && current.at(cursor).isHighSurrogate() ? 2 : 1;
    return replace(cursor, length, QString());
}

void TextField::cutSelection()
{
    if (!m_edit->hasSelectedText())
        return;
    if (!m_secure)
        QGuiApplication::clipboard()->setText(m_edit->selectedText());
    replace(m_edit->selectionStart(), int(m_edit->selectedText().size()), QString());
}

bool TextField::replace(int location, int length, const QString& replacement)
{
    const QString current = m_edit->text();
    if (location < 0 || length < 0 || location + length > current.size())
        return false;
    if (m_delegate && !m_delegate->shouldChangeCharacters(*this, location, length, replacement))
        return false;
    QString next = m_edit->text();
    if (location + length > next.size())
        return false;  // the delegate changed the text meanwhile
    next.replace(location, length, replacement);
    m_edit->setText(next);
    m_edit->setCursorPosition(location + int(replacement.size()));
    textChanged();
    return true;
}

void TextField::textChanged()
{
    applyFont();
    updateClearButton();
    const QPointer<TextField> self = this;
    sendActionsForControlEvents(EditingChanged);
    if (self)
        NotificationCenter::defaultCenter().postNotificationName(
            kTextDidChangeNotification, {{QStringLiteral("object"), QVariant::fromValue<QObject*>(this)}});
}

void TextField::returnKeyPressed()
{
    if (m_delegate && !m_delegate->shouldReturn(*this))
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
    if (m_delegate && !m_delegate->shouldClear(*this))
        return;
    if (m_edit->text().isEmpty())
        return;
    m_edit->clear();
    textChanged();
}

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled();
}

bool TextField::becomeFirstResponder()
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
    m_editing = true;
    m_focusing = true;
    m_edit->setFocus(Qt::OtherFocusReason);
    m_focusing = false;
    if (m_clearsOnBegin && !m_edit->text().isEmpty() && (!m_delegate || m_delegate->shouldClear(*this))) {
        m_edit->clear();
        applyFont();
    }
    Keyboard::show(this, m_inputView.data(), m_keyboardType);
    const QPointer<TextField> self = this;
    if (m_delegate)
        m_delegate->didBeginEditing(*this);
    if (!self)
        return true;
    sendActionsForControlEvents(EditingDidBegin);
    if (!self)
        return true;
    NotificationCenter::defaultCenter().postNotificationName(
        kTextDidBeginEditingNotification, {{QStringLiteral("object"), QVariant::fromValue<QObject*>(this)}});
    updateClearButton();
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    if (m_delegate && !m_delegate->shouldEndEditing(*this))
        return false;
    endEditingNow();
    return true;
}

void TextField::forceResignFirstResponder()
{
    if (isFirstResponder())
        endEditingNow();
}

void TextField::endEditingNow()
{
    releaseFirstResponder();
    m_editing = false;
    m_edit->deselect();
    m_edit->clearFocus();
    Keyboard::hide(this);
    updateClearButton();
    const QPointer<TextField> self = this;
    if (m_delegate)
        m_delegate->didEndEditing(*this);
    if (!self)
        return;
    sendActionsForControlEvents(EditingDidEnd);
    if (!self)
        return;
    NotificationCenter::defaultCenter().postNotificationName(
        kTextDidEndEditingNotification, {{QStringLiteral("object"), QVariant::fromValue<QObject*>(this)}});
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
    if (!m_clearButton->isHidden()) {
        m_clearButton->setFrame(RectF(right - 19, (b.height() - 19) / 2, 19, 19));
        right -= 23;
    }
    const QPointF origin = QPointF(inset, 0) + contentOriginInWidget();
    m_edit->setGeometry(QRect(int(origin.x()), int(origin.y()), int(qMax<qreal>(0, right - inset)), int(b.height())));
    applyFont();
}

void TextField::drawRect(GraphicsContext& context, const RectF& rect)
{
    switch (m_border) {
    case BorderStyle::None:
        return;
    case BorderStyle::Line:
        context.setStrokeColor(Qt::black);
        context.setLineWidth(1);
        context.strokeRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    case BorderStyle::Bezel:
        context.setStrokeColor(QColor(120, 120, 120));
        context.setLineWidth(1);
        context.strokeRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        context.setStrokeColor(QColor(200, 200, 200));
        context.strokeRect(rect.adjusted(1.5, 1.5, -1.5, -1.5));
        return;
    case BorderStyle::RoundedRect: {
        QPainter& p = context.painter();
        p.setPen(QPen(QColor(200, 200, 205), 0.5));
        if (!backgroundColor().isValid() || backgroundColor().alpha() == 0)
            p.setBrush(Qt::white);
        else
            p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        return;
    }
    }
}
