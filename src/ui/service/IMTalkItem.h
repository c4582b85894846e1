#pragma once
// IMTalkItem: a chat page, the conversation of the customer with one chat
// partner (a service seat or a personal adviser): a list of time rows and
// speech bubbles, a text field with "发送" and "历史聊天记录". The five
// pages (IMTalkItems.h) differ only in their Partner.
//
// The conversation lives as long as the chat stay: the page's
// conversation flag (WTTradeState) is set on its first appearance in the
// stay, and a page that finds it clear empties its conversation. Messages
// from the partner are added whether the page is shown or not, once its
// view exists.
//
// Sending: a seat page first asks the seat's state (not while an answer is
// pending); not online, the typed text is discarded with the page's
// not-online text. An empty text is refused. The message goes to the
// partner's chat number with the chosen saved user's mobile number; a
// message the engine could not put on a logged-in link (the link lost, the
// login on a new one pending) is kept and shows as unsent (a red mark
// beside its bubble; no seat state is asked then), and a tap on it sends it
// again (while the chat is still away the tap says so in the chat's state
// alert, which the notice of its return replaces); a refusal (no mobile number, no such adviser, too long) is told in
// an alert and nothing is added. Return in the text field sends.
//
// A time row (yy-MM-dd HH:mm, the calendar year) comes before a message
// when the list is empty or more than 300 s passed since the last one.
//
// An adviser page's partner is the last pair of the authentication's
// "brokers" with the page's title as role, for sending, receiving and the
// history alike.
//
// Main thread only (chat events reach it there).

#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/service/ChatBubble.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

class ImageView;

class IMTalkItem : public WTViewBaseController,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public TextFieldDelegate {
public:
    struct Partner {
        QString title;            // navigation title and, for an adviser, its role name
        QString seatNumber;       // a service seat's chat number; empty for an adviser
        QString TradeDataEngine::*onlineUrl = nullptr;  // the seat's state address; null for an adviser
        QString notOnlineText;    // the alert when the seat is not online
        bool WTTradeState::*alive = nullptr;  // the conversation flag
    };

    // One row of the conversation.
    struct Row {
        QDateTime time;   // a time row when valid
        QString text;
        bool own = false;
        bool unsent = false;
        std::unique_ptr<chatbubble::BubbleHolderView> view;  // the bubble's holding view, built when the row was added
    };

    static constexpr double kTimeRowGap = 300;  // seconds between time rows
    static constexpr qreal kTimeRowHeight = 30;

    explicit IMTalkItem(Partner partner);
    ~IMTalkItem() override;

    [[nodiscard]] const Partner& partner() const { return m_partner; }
    // The partner's chat number now (empty: no such adviser).
    [[nodiscard]] QString partnerNumber() const;

    [[nodiscard]] const std::vector<Row>& chatArray() const { return m_rows; }
    [[nodiscard]] const QDateTime& lastTime() const { return m_lastTime; }
    [[nodiscard]] TableView* tableview() const { return m_table; }
    [[nodiscard]] TextField* msginput() const { return m_input; }
    [[nodiscard]] Button* sendbutton() const { return m_send; }
    [[nodiscard]] Button* historybutton() const { return m_history; }
    [[nodiscard]] bool isRaised() const { return !m_normal; }

    // Appends a message of the partner (main thread).
    void setMSGView(const QString& text);
    void SendButton_Click();
    // Sends an unsent own message of that row again; true once it is on
    // its way (the mark goes).
    bool resend(int row);
    void Historymsg_click();
    // Drops the keyboard and puts the input row back.
    void dropKeyboard();

    // ----- framework
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void responseIM(const QVariant& userobj) override;
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;

    // ----- text field
    void didBeginEditing(TextField& field) override;
    bool shouldReturn(TextField& field) override;

    // ----- table
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    // A tap on an unsent message sends it again.
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void deliver(const QString& text);
    void append(const QString& text, bool own, bool unsent);
    void alert(const QString& title, const QString& message);
    void placeInputRow(qreal y);

    Partner m_partner;
    std::vector<Row> m_rows;
    QDateTime m_lastTime;
    QPointer<TableView> m_table;
    QPointer<View> m_panel;
    QPointer<TextField> m_input;
    QPointer<Button> m_send;
    QPointer<Button> m_history;
    bool m_normal = true;      // the input row stands at its resting place
    bool m_listening = false;  // the page's field began editing: keyboard notifications move its row
    int m_keyboardHeight = 0;
    bool m_checking = false;        // a seat-state answer is awaited before sending
    bool m_historyPending = false;  // a history is being fetched
};
