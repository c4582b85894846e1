/*
 * Runs one conversation page for a seat or an adviser, both described by a Partner. Incoming
 * events and sent texts meet in append, which adds rows to m_rows; the table draws from that list.
 * Sending goes from SendButton_Click, with an online check for seats, to deliver, which turns the
 * engine's result into a row or an alert. Rows own their bubble views and cells just borrow them,
 * so a cell has to give its view back before it is reused or destroyed. The input row moves up
 * with the keyboard, and m_normal records whether it is at rest.
 */
#include "ui/service/IMTalkItem.h"

#include "chat/ChatEngine.h"
#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "ui/service/ChatBubble.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTChatLogin.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

const QString kTalkCellId = QStringLiteral("Cell");
constexpr qreal kPanelHeight = 65;
// The 30 high row ends 54 above the bottom of the frame. The panel spans 109 to 44 above it, which
// leaves 10 between the row and the panel's lower edge.
constexpr qreal kInputOffset = 84;      // the input row's distance from the bottom of the frame
constexpr qreal kMarkSize = 18;

// The red mark beside an own message that did not go out.
class UnsentMark : public View {
public:
    explicit UnsentMark(const RectF& frame) : View(frame)
    {
        setBackgroundColor(Qt::transparent);
        // Lets a tap on the mark reach the row, whose selection sends the message again.
        setUserInteractionEnabled(false);
    }
    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        Q_UNUSED(rect);
        context.setFillColor(palette::kChatBadge);
        context.fillEllipseInRect(bounds());
        context.setFillColor(palette::kChatBadgeText);
        context.drawText(QStringLiteral("!"), bounds(), Fonts::boldSystemFont(13), LineBreakMode::Clip,
                         TextAlignment::Center);
    }
};

// A row's cell: hosts the row's holding view without owning it.
class IMTalkCell : public TableViewCell {
public:
    IMTalkCell() : TableViewCell(Style::Default, kTalkCellId)
    {
        setSelectionStyle(SelectionStyle::None);
        setBackgroundColor(Qt::transparent);
        contentView()->setBackgroundColor(Qt::transparent);
    }
    // Detaches the bubble before the content view goes; otherwise it would be deleted with its
    // parent although its row still owns it.
    ~IMTalkCell() override { release(); }

    void host(chatbubble::BubbleHolderView* view, bool unsent)
    {
        // Hosting the same view again skips the detaching but still updates the mark, which is how
        // a resent message loses it after a reload.
        if (m_hosted != view) {
            release();
            m_hosted = view;
            if (view)
                contentView()->addSubview(view);
        }
        if (unsent && view) {
            // Beside the bubble, at its middle.
            const RectF holder = view->frame();
            if (!m_mark) {
                m_mark = new UnsentMark(RectF());
                contentView()->addSubview(m_mark);
            }
            // With a holder at y 0 and a layout height of 40, the middle is 0 + 9 + 17 = 26, so
            // the 18 high mark starts at 17. Across, it starts 22 left of the holder, which leaves
            // a gap of 4.
            const qreal middle = holder.y() + 9 + (view->layoutHeight() - 6) / 2;
            m_mark->setFrame(RectF(holder.x() - kMarkSize - 4, middle - kMarkSize / 2, kMarkSize, kMarkSize));
            m_mark->setHidden(false);
        } else if (m_mark) {
            m_mark->setHidden(true);
        }
    }
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        // A waiting cell must not keep a bubble, since its row may be shown in another cell
        // meanwhile.
        release();
        textLabel()->setText(QString());
        if (m_mark)
            m_mark->setHidden(true);
    }

private:
    // The holding view goes back to its row, which owns it.
    void release()
    {
        // The pointer is null when the row, and its view with it, was destroyed first.
        if (m_hosted)
            m_hosted->removeFromSuperview();
        m_hosted = nullptr;
    }

    QPointer<View> m_hosted;
    QPointer<UnsentMark> m_mark;
};

qreal frameHeight()
{
    return Screen::main().applicationFrame().height();
}

} // namespace

IMTalkItem::IMTalkItem(Partner partner) : m_partner(std::move(partner))
{
    // Reads the member, because the parameter has been moved from.
    setObjectName(m_partner.title);
    setTitle(m_partner.title);
}

// A holding view is owned by its row; a cell only shows it and gives it
// back when it goes, so either may go first.
IMTalkItem::~IMTalkItem() = default;

QString IMTalkItem::partnerNumber() const
{
    // A seat carries its own number. An adviser's is looked up by role on each call and may be
    // empty, so callers have to check it.
    if (!m_partner.seatNumber.isEmpty())
        return m_partner.seatNumber;
    return ChatEngine::Instance()->brokerNumber(m_partner.title);
}

void IMTalkItem::loadSelfView()
{
    // Positions count up from the bottom of the frame. For a height of 460 the table covers 0 to
    // 351, the panel 351 to 416, the history button 356 to 376 and the input row 376 to 406.
    const qreal h = frameHeight();
    auto* page = new View(RectF(0, 0, 320, h - 44));
    page->setBackgroundColor(palette::kChatBackground);
    page->setAutoresizesSubviews(true);
    page->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);

    m_table = makeTable(page, RectF(0, 0, 320, h - 109), this,
                        {.background = Qt::transparent, .separators = false, .flushSeparators = true});

    m_panel = new View(RectF(0, h - 109, 320, kPanelHeight));
    m_panel->setBackgroundColor(palette::kChatPanel);
    page->addSubview(m_panel);

    // Added to the page after the panel it overlaps, as are the field and the send button, so that
    // they lie on top of it.
    m_history = new Button(Button::Type::Custom, RectF(2, h - 104, 320, 20));
    m_history->setTitle(QStringLiteral("历史聊天记录"));
    m_history->setTitleColor(palette::kCaptionText);
    m_history->addTarget(Control::TouchUpInside, [this](Control&) { Historymsg_click(); });
    page->addSubview(m_history);

    m_input = new TextField(RectF(2, h - kInputOffset, 240, 30));
    m_input->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_input->setTextColor(palette::kFieldText);
    m_input->setTextAlignment(TextAlignment::Center);
    m_input->setContentVerticalAlignment(Control::VerticalAlignment::Center);
    m_input->setKeyboardType(KeyboardType::NamePhonePad);
    m_input->setDelegate(this);
    page->addSubview(m_input);

    m_send = new Button(Button::Type::RoundedRect, RectF(245, h - kInputOffset, 73, 30));
    m_send->setTitle(QStringLiteral("发送"));
    m_send->setTitleColor(palette::kPanelButtonText);
    // The rounded-rectangle button's white face, under its black title.
    m_send->setBackgroundColor(palette::kPanelButtonFace);
    m_send->layer().setCornerRadius(6);
    m_send->addTarget(Control::TouchUpInside, [this](Control&) { SendButton_Click(); });
    page->addSubview(m_send);

    m_lastTime = Clock::currentDateTime();
    m_normal = true;
    setView(page);
}

void IMTalkItem::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    setTitle(m_partner.title);
    dropKeyboard();
    // A reference into the shared trade state, chosen by the partner's member pointer, so raising
    // it below is seen by whoever clears the conversations.
    bool& alive = WTTradeState::instance().*m_partner.alive;
    if (!alive) {
        alive = true;
        // Destroys the old bubbles too; the reload must follow so that the table does not ask for
        // rows that are gone.
        m_rows.clear();
        if (m_table)
            m_table->reloadData();
    }
}

void IMTalkItem::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    dropKeyboard();
}

// ----- receiving

void IMTalkItem::responseIM(const QVariant& userobj)
{
    const QVariantMap event = userobj.toMap();
    if (event.value(QStringLiteral("cmd")).toInt() != ChatEngine::kEventMessage)
        return;
    const QString partner = partnerNumber();
    bool ok = false;
    const qulonglong number = partner.toULongLong(&ok);
    // Compares as numbers, so leading zeros do not matter. Without the ok check, a partner without
    // a number would count as 0 and match an event that has no sender.
    if (!ok || event.value(QStringLiteral("senderuin")).toULongLong() != number)
        return;
    // Until the view exists the page has no conversation to add to.
    if (!isViewLoaded())
        return;
    setMSGView(event.value(QStringLiteral("msg")).toString());
}

void IMTalkItem::setMSGView(const QString& text)
{
    append(text, false, false);
}

void IMTalkItem::append(const QString& text, bool own, bool unsent)
{
    const QDateTime now = Clock::currentDateTime();
    // The gap is counted from the last time row, not the last message, so a steady exchange still
    // gets a new time row now and then. The first row of a conversation is a time row in any case.
    if (m_rows.empty() || m_lastTime.secsTo(now) > kTimeRowGap) {
        Row time;
        time.time = now;
        m_rows.push_back(std::move(time));
        m_lastTime = now;
    }
    Row row;
    row.text = text;
    row.own = own;
    row.unsent = unsent;
    // The row takes ownership here; the view lives until the row is removed.
    row.view.reset(chatbubble::bubbleView(text, own));
    m_rows.push_back(std::move(row));
    if (!m_table)
        return;
    m_table->reloadData();
    // Comes after the reload, because the table does not know the new last row before it.
    m_table->scrollToRowAtIndexPath(IndexPath{0, int(m_rows.size()) - 1}, TableView::ScrollPosition::Bottom, true);
}

// ----- sending

void IMTalkItem::SendButton_Click()
{
    // Disabling the button does not stop the keyboard's Return key, which calls this method too,
    // so m_checking blocks a second send during the state check.
    if (!m_input || m_checking)
        return;
    // Taken now and carried into the callback, so the message is the text as it stood when sending
    // was requested.
    const QString text = m_input->text();
    // Without a logged-in link the seat's state says nothing (its service
    // may be down with the chat): the message is kept as unsent.
    if (!m_partner.onlineUrl || !ChatEngine::Instance()->isConnected()) {
        deliver(text);
        return;
    }
    // A seat: only while it is online.
    m_checking = true;
    m_send->setEnabled(false);
    QPointer<IMTalkItem> self(this);
    const QString address = TradeDataEngine::Instance()->*m_partner.onlineUrl;
    ChatEngine::Instance()->requestOnline(address, [self, text](const QString& state) {
        if (!self)
            return;
        // Both are undone before the state is judged, so the next send is possible whatever the
        // answer.
        self->m_checking = false;
        self->m_send->setEnabled(true);
        // Any other state drops the text: the field is emptied and no row is added.
        if (state != u"1") {
            self->dropKeyboard();
            self->m_input->setText(QString());
            self->alert(QStringLiteral("提示信息"), self->m_partner.notOnlineText);
            return;
        }
        self->deliver(text);
    });
}

void IMTalkItem::deliver(const QString& text)
{
    // Both sending paths pass through here; for a seat the check therefore comes after the state
    // answer.
    if (text.isEmpty()) {
        alert(QStringLiteral("发送失败！"), QStringLiteral("发送的内容不能为空！"));
        dropKeyboard();
        return;
    }
    const QString partner = partnerNumber();
    const QString noPartner = QStringLiteral("您的%1尚未指定！").arg(m_partner.title);
    if (partner.isEmpty()) {
        alert(QStringLiteral("发送失败！"), noPartner);
        dropKeyboard();
        return;
    }
    // The first two results add a row and empty the field. The other three add no row and leave
    // the text in the field, so the user can correct it or try again.
    switch (ChatEngine::Instance()->requestSendMSG(text, partner)) {
    case ChatEngine::SendResult::Queued:
        append(text, true, false);
        m_input->setText(QString());
        break;
    case ChatEngine::SendResult::NotConnected:
        // The row keeps the text with its mark, and a tap on it goes through resend.
        append(text, true, true);
        m_input->setText(QString());
        break;
    case ChatEngine::SendResult::NoMobile:
        alert(QStringLiteral("发送失败！"), QStringLiteral("未找到已验证的手机号码，请先完成手机验证！"));
        break;
    case ChatEngine::SendResult::NoReceiver:
        alert(QStringLiteral("发送失败！"), noPartner);
        break;
    case ChatEngine::SendResult::TooLong:
        alert(QStringLiteral("发送失败！"), QStringLiteral("发送的内容过长！"));
        break;
    }
    dropKeyboard();
}

bool IMTalkItem::resend(int rowIndex)
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (rowIndex < 0 || size_t(rowIndex) >= m_rows.size())
        return false;
    Row& row = m_rows[size_t(rowIndex)];
    if (!row.own || !row.unsent)
        return false;
    const QString partner = partnerNumber();
    if (partner.isEmpty())
        return false;
    // Goes straight to the engine without asking for the seat's state. Anything but Queued leaves
    // the row marked, so it can be tapped again.
    if (ChatEngine::Instance()->requestSendMSG(row.text, partner) != ChatEngine::SendResult::Queued) {
        // A state of the chat: the notice of its return replaces it.
        wtchat::showChatNotice(QStringLiteral("发送失败！"), QStringLiteral("与客服的连接尚未恢复，请稍后再试。"));
        return false;
    }
    // The row stays where it is; no second row and no new time row are added.
    row.unsent = false;
    if (m_table)
        m_table->reloadData();
    return true;
}

void IMTalkItem::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    resend(indexPath.row);
}

void IMTalkItem::Historymsg_click()
{
    if (m_historyPending)
        return;
    const QString partner = partnerNumber();
    if (partner.isEmpty()) {
        alert(QStringLiteral("提示信息"), QStringLiteral("您的%1尚未指定！").arg(m_partner.title));
        return;
    }
    m_historyPending = true;
    QPointer<IMTalkItem> self(this);
    ChatEngine* chat = ChatEngine::Instance();
    chat->requestHistory(chat->uin, partner, [self] {
        if (!self)
            return;
        // Reset before switching, so the button works again when the user comes back. The screen
        // changes just here, once the request has been answered.
        self->m_historyPending = false;
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kHistoryTalkItem);
    });
}

void IMTalkItem::alert(const QString& title, const QString& message)
{
    auto* alertView = new AlertView(title, message, nullptr, QStringLiteral("确定"));
    alertView->show();
}

// ----- keyboard

void IMTalkItem::placeInputRow(qreal y)
{
    // Moves the field and the button together and keeps their x and width; a view that is gone is
    // skipped.
    for (View* view : {static_cast<View*>(m_input.data()), static_cast<View*>(m_send.data())}) {
        if (!view)
            continue;
        RectF frame = view->frame();
        frame.setY(y);
        frame.setHeight(30);
        view->setFrame(frame);
    }
}

void IMTalkItem::didBeginEditing(TextField& field)
{
    Q_UNUSED(field);
    // Marks that the keyboard was raised for this page's field; showCloseKeyBoard ignores keyboard
    // events until then.
    m_listening = true;
}

void IMTalkItem::showCloseKeyBoard(const QVariantMap& userInfo)
{
    if (!m_listening || !isviewupdate())
        return;
    RectF frame = userInfo.value(Keyboard::kFrameBeginKey).toRectF();
    // Falls back to the end frame when the begin frame has no height.
    if (frame.height() <= 0)
        frame = userInfo.value(Keyboard::kFrameEndKey).toRectF();
    m_keyboardHeight = int(frame.height());
    // With a frame 460 high and a keyboard of 216, the row moves to 460 - 84 - 216 = 160. It is
    // worked out from the resting place, so repeated events do not add up.
    placeInputRow(frameHeight() - kInputOffset - m_keyboardHeight);
    m_normal = false;
}

void IMTalkItem::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (!m_normal) {
        placeInputRow(frameHeight() - kInputOffset);
        m_normal = true;
    }
}

bool IMTalkItem::shouldReturn(TextField& field)
{
    Q_UNUSED(field);
    SendButton_Click();
    return false;
}

void IMTalkItem::dropKeyboard()
{
    // Lowered before the field gives up focus, so a keyboard event during closing cannot lift the
    // row again.
    m_listening = false;
    if (m_input && m_input->isEditing())
        m_input->resignFirstResponder();
    // The hide event may already have lowered the row while the field resigned; m_normal keeps the
    // move from being done twice, and covers the case where no such event came.
    if (!m_normal) {
        placeInputRow(frameHeight() - kInputOffset);
        m_normal = true;
    }
}

// ----- table

int IMTalkItem::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_rows.size());
}

qreal IMTalkItem::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    const Row& row = m_rows.at(size_t(indexPath.row));
    // A valid time is what tells a time row from a message row, here and in cellForRow.
    if (row.time.isValid())
        return kTimeRowHeight;
    // Adds 10 to the bubble's own height, so a layout height of 40 gives a row of 50.
    return row.view ? row.view->layoutHeight() + 10 : kTimeRowHeight;
}

TableViewCell* IMTalkItem::cellForRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = reusableCell(table, kTalkCellId, [&] { return new IMTalkCell(); });
    const Row& row = m_rows.at(size_t(indexPath.row));
    if (row.time.isValid()) {
        // A recycled cell may still show a bubble and a mark; hosting null takes the one off and
        // hides the other.
        cell->host(nullptr, false);
        cell->textLabel()->setTextAlignment(TextAlignment::Center);
        cell->textLabel()->setFont(Fonts::fontWithName(QStringLiteral("HelveticaNeue"), 17));
        cell->textLabel()->setTextColor(palette::kChatText);
        cell->textLabel()->setText(row.time.toString(QStringLiteral("yy-MM-dd HH:mm")));
    } else {
        // Removes the time text a recycled cell may still carry, which would otherwise show with
        // the bubble.
        cell->textLabel()->setText(QString());
        cell->host(row.view.get(), row.unsent);
    }
    return cell;
}
