#pragma once
// MessageComposeViewController: the text-message composer. There is no
// messaging on the desktop: the screen shows the recipients and the text
// (which the user may edit) and, when the user presses "发送", records the
// message as what would have been sent and reports it sent. "取消" reports
// it cancelled. The delegate dismisses the composer, as on the phone; without
// a delegate it dismisses itself.

#include "platform/ui/ViewController.h"

#include <QtCore/QStringList>

class MessageComposeViewController;
class TextView;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeDelegate {
public:
    virtual ~MessageComposeDelegate() = default;
    virtual void didFinishWithResult(MessageComposeViewController& controller, MessageComposeResult result) = 0;
};

class MessageComposeViewController : public ViewController {
public:
    struct Message {
        QStringList recipients;
        QString body;
    };

    MessageComposeViewController();

    // Whether this machine "can send" text (true unless switched off, for
    // tests of the no-messaging path).
    [[nodiscard]] static bool canSendText();
    static void setCanSendText(bool can);
    // Messages the user confirmed, oldest first.
    [[nodiscard]] static QList<Message> sentMessages();
    static void clearSentMessages();

    [[nodiscard]] QStringList recipients() const { return m_recipients; }
    void setRecipients(const QStringList& recipients);
    [[nodiscard]] QString body() const;
    void setBody(const QString& body);
    [[nodiscard]] MessageComposeDelegate* messageComposeDelegate() const { return m_delegate; }
    void setMessageComposeDelegate(MessageComposeDelegate* delegate) { m_delegate = delegate; }

    // The two buttons of the screen.
    void send();
    void cancel();

    void loadView() override;

private:
    void finish(MessageComposeResult result);

    QStringList m_recipients;
    QString m_body;
    MessageComposeDelegate* m_delegate = nullptr;
    TextView* m_bodyView = nullptr;
    bool m_finished = false;
};
