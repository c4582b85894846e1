/*
 * Shows a form for a text message and records the confirmed message in a list instead of sending
 * it. The recipients and body are set first, loadView builds the form from them, and the two
 * buttons lead to send or cancel. Both end in finish, which reports one result to the delegate or,
 * without one, dismisses the form. The list of messages and the can-send flag are shared by all
 * instances and outlive each of them.
 */
#include "platform/ui/MessageComposeViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiLog.h"

namespace {

bool s_canSend = true;

QList<MessageComposeViewController::Message>& sent()
{
    // A local static is built on first use, so the list doesn't depend on the order in which other
    // globals are initialised.
    static QList<MessageComposeViewController::Message> messages;
    return messages;
}

} // namespace

MessageComposeViewController::MessageComposeViewController()
{
    setTitle(QStringLiteral("新短信"));
}

bool MessageComposeViewController::canSendText()
{
    return s_canSend;
}

void MessageComposeViewController::setCanSendText(bool can)
{
    s_canSend = can;
}

QList<MessageComposeViewController::Message> MessageComposeViewController::sentMessages()
{
    // Returned by value, so a later clearSentMessages doesn't change what the caller holds.
    return sent();
}

void MessageComposeViewController::clearSentMessages()
{
    sent().clear();
}

void MessageComposeViewController::setRecipients(const QStringList& recipients)
{
    // loadView writes the recipients into the label once, so they have to be set before the view
    // loads to be shown.
    m_recipients = recipients;
}

QString MessageComposeViewController::body() const
{
    // Once the text view exists it holds the user's edits, while m_body keeps only what was last
    // set by code.
    return m_bodyView ? m_bodyView->text() : m_body;
}

void MessageComposeViewController::setBody(const QString& body)
{
    m_body = body;
    if (m_bodyView)
        m_bodyView->setText(body);
}

void MessageComposeViewController::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(Qt::white);

    auto* bar = new NavigationBar(RectF(0, 20, bounds.width(), NavigationBar::kHeight));
    // This callback and the send button's capture the controller, so neither control may be
    // triggered after it is gone.
    auto* cancelItem = new BarButtonItem(QStringLiteral("取消"), BarButtonItem::Style::Plain,
                                         [this](BarButtonItem&) { cancel(); });
    navigationItem()->setRightBarButtonItem(cancelItem);
    bar->showItems(navigationItem(), nullptr);
    root->addSubview(bar);

    // y runs down the form; each later step is the height of the element just placed plus a gap,
    // such as 24 + 6 for the recipients and 160 + 8 for the text.
    qreal y = 20 + NavigationBar::kHeight + 8;
    auto* to = new Label(RectF(10, y, bounds.width() - 20, 24));
    to->setFont(Fonts::systemFont(15));
    to->setText(QStringLiteral("收件人：") + m_recipients.join(QStringLiteral("、")));
    root->addSubview(to);
    y += 30;

    m_bodyView = new TextView(RectF(10, y, bounds.width() - 20, 160));
    m_bodyView->setFont(Fonts::systemFont(15));
    // Carries over a body set before the view was loaded; from here on body() reads the text view.
    m_bodyView->setText(m_body);
    m_bodyView->layer().setBorderWidth(0.5);
    m_bodyView->layer().setBorderColor(QColor(200, 200, 200));
    root->addSubview(m_bodyView);
    y += 168;

    auto* note = new Label(RectF(10, y, bounds.width() - 20, 40));
    note->setFont(Fonts::systemFont(12));
    note->setTextColor(QColor(120, 120, 120));
    note->setNumberOfLines(2);
    note->setLineBreakMode(LineBreakMode::WordWrap);
    note->setText(QStringLiteral("本机不能发送短信：按“发送”确认这条短信，它会被记下而不会发出。"));
    root->addSubview(note);
    y += 46;

    auto* sendButton = new Button(Button::Type::RoundedRect, RectF(10, y, bounds.width() - 20, 40));
    sendButton->setTitle(QStringLiteral("发送"));
    sendButton->titleLabel()->setFont(Fonts::boldSystemFont(17));
    sendButton->addTarget(Control::TouchUpInside, [this](Control&) { send(); });
    root->addSubview(sendButton);
    setView(root);
}

void MessageComposeViewController::send()
{
    // A second press, or one after a cancel, must not record the message again or report another
    // result.
    if (m_finished)
        return;
    // Recorded before finish, so a delegate that reads sentMessages in its callback finds this
    // message there. The body comes from body() to include the user's edits.
    sent().append({m_recipients, body()});
    // Only the number of recipients is logged, not who they are or what the text says.
    qCInfo(lcUiPhone) << "text message confirmed for" << m_recipients.size()
                      << "recipient(s); not sent (no messaging on this machine)";
    finish(MessageComposeResult::Sent);
}

void MessageComposeViewController::cancel()
{
    if (!m_finished)
        finish(MessageComposeResult::Cancelled);
}

void MessageComposeViewController::finish(MessageComposeResult result)
{
    // Set before the callback, so that a send or cancel made from within it does nothing.
    m_finished = true;
    // With a delegate, dismissing the form is left to it; the controller dismisses itself only
    // when there is none.
    if (m_delegate)
        m_delegate->didFinishWithResult(*this, result);
    else
        dismissViewController(true);
}
