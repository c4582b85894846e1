/*
 * Keeps the chat's seat list and its states up to date and routes taps on it. loadbrokers rebuilds
 * the parallel row lists from the chat engine and asks for each seat's state; the answers land in
 * m_states, from which detailOf forms the detail text. The same rebuild runs on appearing and on
 * each timer tick, while chat events just recompute the details. Rows are told apart by their
 * title, which selects the image and the screen to open. Callbacks that outlive the list are
 * guarded by a QPointer.
 */
#include "ui/service/IMComunicationList.h"

#include "chat/ChatEngine.h"
#include "platform/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

const QString kSeatCellId = QStringLiteral("PersidentsCellIdentifier");
// A seat's row holds its name over its state: room for both lines.
constexpr qreal kSeatRowHeight = 54;
// loadbrokers writes these titles into the rows and SwitchView compares against them, so both must
// use the same constants.
const QString kSystemMessagesRow = QStringLiteral("系统消息");
const QString kExitRow = QStringLiteral("退出");

void showCurView(int slot)
{
    WTViewControllerMgr::Instance()->switchCurView(slot);
}

// The seat roles the list knows: the title the server gives a seat, its
// image, its talk screen, and where the engine keeps the seat's address.
struct SeatRole {
    const char16_t* title;
    const char* image;
    int slot;
    // Stays null for the two adviser roles, and loadbrokers then stores no address.
    QString TradeDataEngine::*onlineUrl = nullptr;
};

const SeatRole kSeatRoles[] = {
    {u"总部坐席", "first.png", tradeslot::kHeadSeatTalk, &TradeDataEngine::ZBOnLineUrl},
    {u"营业部坐席", "tq_yybzy.png", tradeslot::kBranchSeatTalk, &TradeDataEngine::YYBOnLineUrl},
    {u"总部专家", "zbzj.png", tradeslot::kExpertTalk, &TradeDataEngine::ZBZJOnLineUrl},
    {u"客户经理", "third.png", tradeslot::kCustomerManagerTalk},
    {u"投资顾问", "imtzgw.png", tradeslot::kAdviserTalk},
};

// Needs an exact title match. On null, getImageName falls back to a default image and SwitchView
// goes on to the two fixed rows.
const SeatRole* seatRole(const QString& title)
{
    for (const SeatRole& role : kSeatRoles) {
        if (title == QStringView(role.title))
            return &role;
    }
    return nullptr;
}

} // namespace

IMComunicationList::IMComunicationList() : WTTableViewBaseController(TableView::Style::Grouped)
{
    setObjectName(QStringLiteral("IMComunicationList"));
    setTitle(QStringLiteral("互动交流"));
}

IMComunicationList::~IMComunicationList()
{
    // The alert holds a plain pointer to this list as its delegate and may still be open, so it
    // has to be detached here.
    if (m_baseAlert)
        m_baseAlert->setDelegate(nullptr);
}

void IMComunicationList::loadView()
{
    WTTableViewBaseController::loadView();
    TableView* table = tableView();
    table->setBackgroundColor(palette::kMenuBackground);
    table->setSeparatorInset(EdgeInsets());
    table->setRowHeight(kSeatRowHeight);
    m_online = true;
}

void IMComunicationList::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    setTitle(QStringLiteral("互动交流"));
    m_online = true;
    loadbrokers();
    // Derives the images from m_array, so it has to follow loadbrokers and come before the reload.
    loadbrokerImage();
    tableView()->reloadData();
    StatusTimer();
}

void IMComunicationList::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_online = false;
    // The timer's callback holds a bare this, so the timer must not keep firing once the page has
    // gone.
    if (m_timer)
        m_timer->invalidate();
}

void IMComunicationList::StatusTimer()
{
    m_timer = Timer::scheduled(kRefreshSeconds, true, [this](Timer&) { Refresh(); });
}

void IMComunicationList::Refresh()
{
    loadbrokers();
    RefreshOnlineStatus();
}

void IMComunicationList::RefreshOnlineStatus()
{
    if (TableView* table = tableView())
        table->reloadData();
}

void IMComunicationList::responseIM(const QVariant& userobj)
{
    // The chat was lost, restored or ended: the seats' details follow.
    const int cmd = userobj.toMap().value(QStringLiteral("cmd")).toInt();
    if (cmd == ChatEngine::kEventMessage || !m_online)
        return;
    for (qsizetype row = 0; row < m_array.size() && row < m_details.size(); ++row) {
        // An empty detail marks a row that is no seat, such as an adviser or a fixed row; those
        // must stay empty.
        if (!m_details.at(row).isEmpty())
            m_details[row] = detailOf(m_array.at(row));
    }
    RefreshOnlineStatus();
}

// ----- rows

QString IMComunicationList::detailOf(const QString& seat) const
{
    // Not logged in to the chat: no seat can be reached, whatever its state.
    if (!ChatEngine::Instance()->isConnected())
        return seat + QStringLiteral(":无法连接");
    // Until the first answer arrives the detail is the bare seat name, with no state behind it.
    const auto it = m_states.constFind(seat);
    if (it == m_states.constEnd())
        return seat;
    if (*it == u"1")
        return seat + QStringLiteral(":在线");
    if (*it == u"0")
        return seat + QStringLiteral(":不在线");
    return seat + QStringLiteral(":无服务人员");
}

void IMComunicationList::loadbrokers()
{
    ChatEngine* chat = ChatEngine::Instance();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // Both lists are flat pairs but are read differently: a seat pair is name then address, while
    // for a broker the second element, the role, is shown.
    const QStringList brokers = chat->returnAutMSG(2);
    const QStringList seats = chat->returnAutMSG(3);
    m_array.clear();
    m_details.clear();
    for (qsizetype i = 0; i + 1 < seats.size(); i += 2) {
        const QString& name = seats.at(i);
        const QString& address = seats.at(i + 1);
        m_array << name;
        // Uses the last known state, so a rebuild does not blank the seat while its new answer is
        // awaited.
        m_details << detailOf(name);
        if (const SeatRole* role = seatRole(name); role && role->onlineUrl)
            trade->*role->onlineUrl = address;
        // The row is already in both lists at this point, so even an answer given at once would
        // find it.
        askState(name, address);
    }
    for (qsizetype i = 0; i + 1 < brokers.size(); i += 2) {
        m_array << brokers.at(i + 1);
        m_details << QString();
    }
    // The two fixed rows must come last, because loadbrokerImage treats the final two entries as
    // these.
    m_array << kSystemMessagesRow << kExitRow;
    m_details << QString() << QString();
}

void IMComunicationList::askState(const QString& seat, const QString& address)
{
    if (m_asking.contains(seat))
        return;
    // Marked before the request is made: if the answer came at once and the mark were set
    // afterwards, the seat would stay marked and never be asked again.
    m_asking.insert(seat);
    QPointer<IMComunicationList> self(this);
    ChatEngine::Instance()->requestOnline(address, [self, seat](const QString& state) {
        if (!self)
            return;
        self->m_asking.remove(seat);
        self->m_states.insert(seat, state);
        // The lists may have been rebuilt since the request, so the row is looked up again by
        // name. A seat that has left the list keeps its stored state but touches no row.
        const qsizetype row = self->m_array.indexOf(seat);
        if (row >= 0 && row < self->m_details.size()) {
            self->m_details[row] = self->detailOf(seat);
            // Off screen the state and detail are still stored; just the reload is left out, and
            // viewWillAppear reloads anyway.
            if (self->m_online)
                self->RefreshOnlineStatus();
        }
    }, false);
}

QString IMComunicationList::getImageName(const QString& title)
{
    // Any other adviser role looks like 客户经理.
    const SeatRole* role = seatRole(title);
    return QString::fromLatin1(role ? role->image : "third.png");
}

void IMComunicationList::loadbrokerImage()
{
    if (m_array.isEmpty())
        return;
    m_imageNames.clear();
    // Stops before the two fixed rows: with five rows, indexes 0 to 2 get role images and the two
    // names below fill 3 and 4, so image and row indexes agree.
    for (qsizetype i = 0; i + 2 < m_array.size(); ++i)
        m_imageNames << getImageName(m_array.at(i));
    m_imageNames << QStringLiteral("fifth.png") << QStringLiteral("tq_tuichu.png");
}

// ----- table

int IMComunicationList::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_array.size());
}

TableViewCell* IMComunicationList::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, kSeatCellId, TableViewCell::Style::Subtitle);
    const int row = indexPath.row;
    cell->textLabel()->setText(m_array.value(row));
    cell->detailTextLabel()->setTextColor(palette::kAlertText);
    cell->detailTextLabel()->setText(m_details.value(row));
    cell->imageView()->setImage(Image::named(m_imageNames.value(row)));
    return cell;
}

void IMComunicationList::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    TradeDataEngine::Instance()->setprotecttime(0);
    SwitchView(indexPath.row);
}

void IMComunicationList::SwitchView(int row)
{
    // An index out of range gives an empty title, which matches no branch, so nothing happens.
    const QString title = m_array.value(row);
    if (const SeatRole* role = seatRole(title))
        showCurView(role->slot);
    else if (title == kSystemMessagesRow)
        SystemMSG();
    else if (title == kExitRow)
        LogoutIMView();
}

// ----- system messages

void IMComunicationList::SystemMSG()
{
    if (m_sysPending)
        return;
    m_sysPending = true;
    QPointer<IMComunicationList> self(this);
    ChatEngine::Instance()->requestSysMSG([self](const QString& answer) {
        if (!self)
            return;
        // Cleared before the answer is judged, so the row can be tapped again whichever way it
        // turns out.
        self->m_sysPending = false;
        const std::optional<QList<chat::SystemMessage>> messages = chat::readSystemMessages(answer);
        // An answer that cannot be read and an empty list both lead to the alert.
        if (messages && !messages->isEmpty()) {
            showCurView(tradeslot::kSystemMessages);
            return;
        }
        auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("当前无系统消息！"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
    });
}

void IMComunicationList::requestSystemMsgNum(std::function<void(const QString&)> done)
{
    // The callback captures done and not the list, so it can still report after the list is gone.
    ChatEngine::Instance()->requestSysMSG([done = std::move(done)](const QString& answer) {
        ChatEngine* chat = ChatEngine::Instance();
        QString count = QStringLiteral("0");
        if (chat->isMessageRead) {
            // The read mark is used up by one count: with three messages in the answer, the first
            // count after reading gives 0 and the next gives 3.
            chat->isMessageRead = false;
        } else if (const std::optional<QList<chat::SystemMessage>> messages = chat::readSystemMessages(answer)) {
            count = QString::number(messages->size());
        }
        done(QStringLiteral("未读消息数: ") + count);
    });
}

// ----- leaving the chat

void IMComunicationList::LogoutIMView()
{
    m_baseAlert = new AlertView(QStringLiteral("退出互动交流"), QStringLiteral(" 确定退出互动交流？\n"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    m_baseAlert->show();
}

void IMComunicationList::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Index 1 is the confirming button behind the cancel button; an answer from another alert is
    // ignored as well.
    if (&alert != m_baseAlert.data() || index != 1)
        return;
    ChatEngine* chat = ChatEngine::Instance();
    // Goes out before didIMLogout, which calls endChat. The isLoginTradeByIm flag is read after
    // that, and jumpHomePage lowers it.
    chat->requestIMLogout();
    didIMLogout();
    if (chat->isLoginTradeByIm)
        jumpHomePage();
}

void IMComunicationList::didIMLogout()
{
    // Lowers the flags that the talk pages check on appearing; a page that finds its flag down
    // starts with an empty conversation.
    WTTradeState::instance().clearConversations();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    trade->LoginOK = false;
    trade->isEnterIm = false;
    ChatEngine::Instance()->endChat();
    WTViewControllerMgr::Instance()->popView(true);
}

void IMComunicationList::jumpHomePage()
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    trade->LoginOK = false;
    // logout zeroes the session head and every session buffer (R11155,
    // R11103, PARAM11925, TRADE_ACCOUNT among them).
    trade->logout();
    trade->runheartflag = false;
    // Lowered so that a later chat exit does not end a trading session that the chat did not
    // start.
    ChatEngine::Instance()->isLoginTradeByIm = false;
}
