/*
 * Builds a modal alert from labels, optional text fields, buttons and hairlines, and lets Return,
 * Enter and Escape tap its buttons. Presenting lays out the content, enters the alert in a list
 * shared by the process and puts a key filter on the application; leaving the window or being
 * destroyed undoes the last two. A new title, message or button while the alert is showing runs
 * build() again, which remakes buttons and hairlines but keeps the labels and fields. A button is
 * known throughout by its index in the title list, wherever it stands on the screen.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/TextField.h"

#include <QtCore/QtMath>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace {

constexpr qreal kPadding = 16;
constexpr qreal kAlertButtonHeight = 44;
constexpr qreal kFieldHeight = 29;
const QColor kButtonTint(0, 122, 255);
const QColor kLine(0, 0, 0, 50);

// The entries are guarded pointers, so an alert that is gone reads as null instead of dangling.
QList<QPointer<AlertView>>& shownAlerts()
{
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

} // namespace

// Takes Return, Enter and Escape for the alert while it is shown.
class AlertView::KeyFilter : public QObject {
public:
    explicit KeyFilter(AlertView* alert) : m_alert(alert) { appevents::putInFront(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Q_UNUSED(watched);
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is not in this mask, so Enter on the keypad still counts.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const int code = key->key();
        if (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_Escape)
            return false;
        // The desktop's menu open over the window has the keys.
        if (!m_alert || !m_alert->isTopmost() || overlays::menuOpen())
            return false;
        // A button the arrow keys chose takes Enter itself.
        if (code != Qt::Key_Escape && keynav::hasSelection())
            return false;
        // The override is only claimed here; the press that follows acts.
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt send the key on as an ordinary press instead of
            // firing a shortcut bound to it.
            event->accept();
            return true;
        }
        // Repeats of a held key are swallowed without a tap, so one long press cannot answer more
        // than it was meant for.
        if (ScreenChange::isRepeat(*key))
            return true;
        // A false result, as when the chosen button is disabled, lets the key travel on to
        // whatever has the focus.
        return m_alert->handleKey(code);
    }

private:
    QPointer<AlertView> m_alert;
};

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : ButtonPopup(RectF(0, 0, kWidth, 100), delegate), m_title(title), m_message(message),
      m_titleLabel(new Label()), m_messageLabel(new Label())
{
    // The test is for null, not for empty: a cancel title that is empty but not null still makes
    // button 0.
    if (!cancelButtonTitle.isNull()) {
        m_buttonTitles.append(cancelButtonTitle);
        m_cancelIndex = 0;
    }
    m_buttonTitles += otherButtonTitles;
    setBackgroundColor(QColor(247, 247, 247, 250));
    layer().setCornerRadius(7);
    layer().setMasksToBounds(true);
    m_titleLabel->setFont(Fonts::boldSystemFont(17));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_messageLabel->setFont(Fonts::systemFont(14));
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(m_titleLabel);
    addSubview(m_messageLabel);
}

AlertView::~AlertView()
{
    dropKeyFilter();
    // The entry can still be matched here, because a QPointer is cleared only later, in the base
    // class destructors.
    shownAlerts().removeAll(this);
}

QString AlertView::title() const
{
    return m_title;
}

void AlertView::setTitle(const QString& title)
{
    m_title = title;
    if (isShowing())
        build();
}

QString AlertView::message() const
{
    return m_message;
}

void AlertView::setMessage(const QString& message)
{
    m_message = message;
    if (isShowing())
        build();
}

int AlertView::addButtonWithTitle(const QString& title)
{
    m_buttonTitles.append(title);
    if (isShowing())
        build();
    return int(m_buttonTitles.size()) - 1;
}

QString AlertView::buttonTitleAtIndex(int index) const
{
    return m_buttonTitles.value(index);
}

void AlertView::setCancelButtonIndex(int index)
{
    // An index out of range means no cancel button. The titles must therefore be added before the
    // index is set.
    m_cancelIndex = index >= 0 && index < m_buttonTitles.size() ? index : -1;
}

int AlertView::cancelRoleIndex() const
{
    // A stored -1 is the owner's explicit "none" and ends the search here, while an unset value
    // falls through to the cancel button and then to a lone button. An alert with the single title
    // "OK" and no cancel button thus returns 0.
    if (m_cancelRole)
        return *m_cancelRole;
    if (m_cancelIndex >= 0)
        return m_cancelIndex;
    return m_buttonTitles.size() == 1 ? 0 : -1;
}

void AlertView::setCancelRoleIndex(int index)
{
    m_cancelRole = index >= 0 && index < m_buttonTitles.size() ? index : -1;
}

int AlertView::defaultButtonIndex() const
{
    // With three buttons and the cancel role on 0 the result is 1; with two buttons and the role
    // on 1 it is 0. When the only button has the role, the loop finds nothing and that button is
    // returned, so both keys tap it. Without buttons the result is -1.
    const int cancel = cancelRoleIndex();
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        if (i != cancel)
            return i;
    }
    return cancel;
}

bool AlertView::handleKey(int key)
{
    if (!isShowing())
        return false;
    int index = -1;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        index = defaultButtonIndex();
    else if (key == Qt::Key_Escape)
        index = cancelRoleIndex();
    Button* button = buttonAtIndex(index);
    if (index < 0 || !button || !button->isEnabled())
        return false;
    buttonTapped(index);
    return true;
}

bool AlertView::isTopmost() const
{
    // The last open pop-up is the one on top. The hidden test also rules out an alert whose window
    // is waiting for its turn.
    const QList<PopupWindow*> popups = PopupWindow::openPopups();
    return isShowing() && popupWindow() && !popups.isEmpty() && popups.last() == popupWindow()
        && !popupWindow()->isHidden();
}

int AlertView::firstOtherButtonIndex() const
{
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        // This goes by the cancel button, not by the cancel role, so giving Escape to another
        // button does not change the answer.
        if (i != m_cancelIndex)
            return i;
    }
    return -1;
}

void AlertView::setAlertViewStyle(Style style)
{
    m_style = style;
    // The old fields go together with what was typed in them. The new ones get their places from
    // build(), which also counts them when it limits the message's height.
    for (TextField* field : m_fields)
        field->discard();
    m_fields.clear();
    const int count = style == Style::Default ? 0 : (style == Style::LoginAndPasswordInput ? 2 : 1);
    for (int i = 0; i < count; ++i) {
        auto* field = new TextField(RectF(0, 0, kWidth - 2 * kPadding, kFieldHeight));
        field->setBorderStyle(TextField::BorderStyle::Line);
        field->setBackgroundColor(Qt::white);
        field->setFont(Fonts::systemFont(14));
        const bool secure = style == Style::SecureTextInput || (style == Style::LoginAndPasswordInput && i == 1);
        field->setSecureTextEntry(secure);
        if (style == Style::LoginAndPasswordInput)
            field->setPlaceholder(i == 0 ? QStringLiteral("登录") : QStringLiteral("密码"));
        addSubview(field);
        m_fields.append(field);
    }
}

TextField* AlertView::textFieldAtIndex(int index) const
{
    return m_fields.value(index);
}

void AlertView::build()
{
    // The old buttons and hairlines go first, since build() may run many times during one showing.
    clearButtons(int(m_buttonTitles.size()));
    for (View* line : m_separators)
        line->discard();
    m_separators.clear();

    const qreal inner = kWidth - 2 * kPadding;
    const RectF screen = Screen::main().bounds();
    qreal y = kPadding + 4;
    m_titleLabel->setText(m_title);
    m_messageLabel->setText(m_message);
    const SizeF titleSize = TextDrawing::sizeOfText(m_title, m_titleLabel->font(), SizeF(inner, 0),
                                                    LineBreakMode::WordWrap);
    m_titleLabel->setFrame(RectF(kPadding, y, inner, qCeil(titleSize.height())));
    y += titleSize.height() + (m_title.isEmpty() ? 0 : 4);
    // The message never pushes the buttons off the screen.
    const qreal buttonsHeight = m_buttonTitles.size() == 2 ? kAlertButtonHeight : kAlertButtonHeight * m_buttonTitles.size();
    // On a screen 480 high, with a title 21 high and two buttons, y is 45 here and the message may
    // take 480 - 40 - 45 - 44 - 16 = 335. Each text field lowers that by 35, and the limit never
    // falls below zero.
    const qreal maxMessage = qMax<qreal>(0, screen.height() - 40 - y - buttonsHeight - kPadding
                                                 - m_fields.size() * (kFieldHeight + 6));
    const SizeF messageSize = TextDrawing::sizeOfText(m_message, m_messageLabel->font(),
                                                      SizeF(inner, maxMessage), LineBreakMode::WordWrap);
    m_messageLabel->setFrame(RectF(kPadding, y, inner, qCeil(messageSize.height())));
    y += messageSize.height() + kPadding;
    for (TextField* field : m_fields) {
        field->setFrame(RectF(kPadding, y, inner, kFieldHeight));
        y += kFieldHeight + 6;
    }

    const int n = int(m_buttonTitles.size());
    QList<int> order;
    for (int i = 0; i < n; ++i)
        order.append(i);
    // Only the places change, not the indexes: three titles with cancel at 0 are stacked as 1, 2,
    // 0. With two titles the list runs from left to right, so a cancel button at 1 gives 1, 0.
    if (n != 2 && m_cancelIndex >= 0) {
        order.removeAll(m_cancelIndex);
        order.append(m_cancelIndex);
    } else if (n == 2 && m_cancelIndex == 1) {
        order = {1, 0};
    }
    auto makeButton = [&](int index, const RectF& frame) {
        auto* button = new Button(Button::Type::Custom, frame);
        button->setTitle(m_buttonTitles[index]);
        button->setTitleColor(kButtonTint);
        button->setTitleColor(QColor(0, 122, 255, 110), Button::Highlighted);
        button->titleLabel()->setFont(index == m_cancelIndex ? Fonts::boldSystemFont(17) : Fonts::systemFont(17));
        // The tag holds the title index, not the position, so it stays right after the reordering
        // above.
        button->setTag(index);
        addButton(button, index);
    };
    auto line = [&](const RectF& frame) {
        auto* separator = new View(frame);
        separator->setBackgroundColor(kLine);
        separator->setUserInteractionEnabled(false);
        addSubview(separator);
        m_separators.append(separator);
    };
    if (n == 2) {
        line(RectF(0, y, kWidth, 0.5));
        makeButton(order[0], RectF(0, y, kWidth / 2, kAlertButtonHeight));
        makeButton(order[1], RectF(kWidth / 2, y, kWidth / 2, kAlertButtonHeight));
        line(RectF(kWidth / 2, y, 0.5, kAlertButtonHeight));
        y += kAlertButtonHeight;
    } else {
        for (int index : order) {
            line(RectF(0, y, kWidth, 0.5));
            makeButton(index, RectF(0, y, kWidth, kAlertButtonHeight));
            y += kAlertButtonHeight;
        }
    }
    // The alert is centred in its pop-up window when it has one, and otherwise in the screen's
    // bounds. By now y is the full height.
    const RectF window = popupWindow() ? popupWindow()->bounds() : screen;
    setFrame(RectF(qRound((window.width() - kWidth) / 2), qRound((window.height() - y) / 2), kWidth, y));
}

void AlertView::show()
{
    present();
}

void AlertView::prepareToPresent(PopupWindow& window)
{
    window.kind = m_notice ? overlays::Kind::Notice : overlays::Kind::Modal;
    // The layout runs before the alert is shown, so the frame is already final when the delegate
    // gets to add its own views.
    build();
    shownAlerts().append(this);
    // Any earlier filter is dropped first, so an alert that is shown again does not end up with
    // two.
    dropKeyFilter();
    m_keyFilter = new KeyFilter(this);
}

void AlertView::dropKeyFilter()
{
    if (!m_keyFilter)
        return;
    // Taking the filter off stops further events at once. Its deletion waits for the event loop,
    // because the key that dismisses the alert is handled inside this filter's own eventFilter().
    qApp->removeEventFilter(m_keyFilter);
    m_keyFilter->deleteLater();
    m_keyFilter = nullptr;
}

void AlertView::animateIn(const std::function<void(bool)>& done)
{
    // The start state is set outside the animated block; the block then gives the end state,
    // opaque and at normal size.
    setAlpha(0);
    setTransform(QTransform::fromScale(1.2, 1.2));
    animate(
        0.2, [this] {
            setAlpha(1);
            setTransform(QTransform());
        },
        ScreenChange::until(done), AnimationCurve::EaseOut);
}

void AlertView::animateOut(const std::function<void(bool)>& done)
{
    // The pop-up window fades together with the alert. It is held by a guarded pointer in case it
    // is gone when the block runs.
    const QPointer<PopupWindow> window = popupWindow();
    animate(
        0.2, [this, window] {
            setAlpha(0);
            if (window)
                window->setAlpha(0);
        },
        ScreenChange::until(done));
}

void AlertView::notifyWillPresent()
{
    if (delegate())
        delegate()->willPresentAlertView(*this);
}

void AlertView::notifyDidPresent()
{
    if (delegate())
        delegate()->didPresentAlertView(*this);
}

void AlertView::dismissalWillBegin()
{
    // Editing ends before the alert goes, so none of its text fields keeps the focus while it
    // fades.
    endEditing(true);
}

void AlertView::didLeaveWindow()
{
    dropKeyFilter();
    shownAlerts().removeAll(this);
    // animateOut() left the alert transparent; one that is kept after dismissal must be visible
    // when it is used again.
    setAlpha(1);
}

QList<AlertView*> AlertView::visibleAlerts()
{
    QList<AlertView*> list;
    for (const auto& alert : shownAlerts()) {
        if (alert)
            list.append(alert.data());
    }
    return list;
}
