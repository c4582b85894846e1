/*
 * Shows connection and version details as table rows and lets the user replace the current market
 * server. loadData fills two parallel lists, texts and roles, which the table and selectRow read
 * by row number. An edit goes from selectRow to the editor alert, then through saveServerEdit to a
 * confirming alert, and ends in applyServer. Between these steps m_curSelIndex and the pending
 * address and port carry the state. The two text fields are made once with the view and lent to
 * the editor alert each time it opens.
 */
#include "ui/quote/SoftwareInfomation.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "market/net/ServerBalance.h"
#include "net/ServerInfo.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"

namespace {

// Counted in UTF-8 bytes, not in characters.
constexpr int kSwiMaxAddressBytes = 255;
// Enough for the largest port, 65535.
constexpr int kSwiMaxPortChars = 5;

// The port is shown even without an address: an empty address with port 0 gives "N/A:0".
QString swiServerText(const QString& address, int port)
{
    return QStringLiteral("%1:%2").arg(address.isEmpty() ? QStringLiteral("N/A") : address).arg(port);
}

} // namespace

SoftwareInfomation::SoftwareInfomation() = default;
// A field inside a view is left to that view; a field outside has no other owner and is deleted
// here. The QPointers read null for a field that is already destroyed, so none is deleted twice.
SoftwareInfomation::~SoftwareInfomation()
{
    // The fields live in the editor alert only while it is shown.
    if (m_txtAddress && !m_txtAddress->superview())
        delete m_txtAddress.data();
    if (m_txtPort && !m_txtPort->superview())
        delete m_txtPort.data();
}

// A failed status check counts as wifi, just like status 1. Status 0 is split by the proxy flag
// into "wap" and "net". Any other status gives an empty text, and the row then shows its caption
// alone.
QString SoftwareInfomation::networkType()
{
    NetDataComm* comm = NetDataComm::Instance();
    int status = 0;
    if (!comm->checkNetworkStatus(&status))
        return QStringLiteral("wifi");
    if (status == 1)
        return QStringLiteral("wifi");
    if (status == 0)
        return comm->isProxyEnalbe ? QStringLiteral("wap") : QStringLiteral("net");
    return QString();
}

// Rebuilds all rows from the engine and the connection. Text and role are appended together by one
// lambda, which keeps both lists the same length and in the same order; a row added to only one of
// them would shift every role after it. It may run before the view exists, as the reload is
// skipped without a table.
void SoftwareInfomation::loadData()
{
    const DataEngine* engine = DataEngine::Instance();
    const NetDataComm* comm = NetDataComm::Instance();
    m_listArray.clear();
    m_rowRoles.clear();
    const auto add = [this](RowRole role, const QString& text) {
        m_rowRoles.append(role);
        m_listArray.append(text);
    };
    const QString balancer = ServerBalance::Instance().managerServerAddr;
    if (!balancer.isEmpty())
        add(RowRole::Balancer, balancer);
    add(RowRole::MarketServer, QStringLiteral("当前行情服务器:") + swiServerText(comm->serverAddr, comm->serverPort));
    // Both address and port must match, and the first match wins. If the current server is not in
    // the list the entry stays -1, and selectRow then opens no editor.
    m_marketEntry = -1;
    for (qsizetype i = 0; i < comm->serverAddrlist.size(); ++i) {
        const ServerInfo& server = comm->serverAddrlist.at(i);
        if (server.seraddress == comm->serverAddr && server.port == comm->serverPort) {
            m_marketEntry = int(i);
            break;
        }
    }
    // Without trade servers one row with the bare caption is still shown; otherwise there is one
    // row for each server, all with the same role.
    if (engine->wtserverAddrlist.isEmpty()) {
        add(RowRole::TradeServer, QStringLiteral("当前委托服务器:"));
    } else {
        for (const ServerInfo& server : engine->wtserverAddrlist)
            add(RowRole::TradeServer, QStringLiteral("当前委托服务器:%1:%2").arg(server.seraddress).arg(server.port));
    }
    // The index is checked against the array, and outside it the row is left out.
    if (comm->mangeServerIndex >= 0 && comm->mangeServerIndex < comm->mangeServerArray.size()) {
        const ServerInfo& server = comm->mangeServerArray.at(comm->mangeServerIndex);
        add(RowRole::ManageServer, QStringLiteral("当前调度服务器:%1:%2").arg(server.seraddress).arg(server.port));
    }
    add(RowRole::Version, QStringLiteral("版本信息  :\t QNV Ver.%1").arg(engine->strCurVerNo));
    add(RowRole::Platform, QStringLiteral("平台标识  :\t %1").arg(QStringLiteral("iphone")));
    add(RowRole::Broker, QStringLiteral("券商标识  :\t %1").arg(engine->flag.toInt()));
    add(RowRole::Network, QStringLiteral("联网方式  :\t %1").arg(networkType()));
    if (m_listRowView)
        m_listRowView->reloadData();
}

void SoftwareInfomation::loadSelfView()
{
    const RectF bounds = Screen::main().bounds();
    View* root = coverRoot(bounds, palette::kScreenBackground);
    m_listRowView = makeTable(root, RectF(0, 0, bounds.width(), bounds.height() - TitleView::statusBarThickness() - 44),
                              this,
                              {.rowHeight = kRowHeight,
                               .background = Qt::transparent,
                               .separatorColor = palette::kSheetBackground,
                               .flushSeparators = true});
    titleV()->setTitleText(QStringLiteral("版本相关信息"), QString());

    // The fields are made without a superview. Their frames are meant for the editor alert, beside
    // the captions that willPresentAlertView places at the same heights, 45 and 75.
    const auto makeField = [this](const RectF& frame) {
        auto* field = new TextField(frame);
        field->setBorderStyle(TextField::BorderStyle::RoundedRect);
        field->setDelegate(this);
        return field;
    };
    m_txtAddress = makeField(RectF(70, 45, 150, 25));
    m_txtPort = makeField(RectF(70, 75, 150, 25));
}

// A first filling only: willPresentAlertView overwrites it with the chosen list entry.
void SoftwareInfomation::fillFieldsFromCurrent()
{
    const NetDataComm* comm = NetDataComm::Instance();
    if (m_txtAddress)
        m_txtAddress->setText(comm->serverAddr.isEmpty() ? QStringLiteral("NA") : comm->serverAddr);
    if (m_txtPort)
        m_txtPort->setText(QString::number(comm->serverPort));
}

// Rows and fields are read afresh on each appearance, because the values are copies and do not
// follow later changes of the connection.
void SoftwareInfomation::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    loadData();
    fillFieldsFromCurrent();
}

void SoftwareInfomation::viewWillDisappear(bool animated)
{
    if (m_txtAddress)
        m_txtAddress->resignFirstResponder();
    if (m_txtPort)
        m_txtPort->resignFirstResponder();
    ViewBaseController::viewWillDisappear(animated);
}

int SoftwareInfomation::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_listArray.size());
}

TableViewCell* SoftwareInfomation::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("Cell"));
    cell->setBackgroundColor(Qt::transparent);
    Label* label = cell->textLabel();
    // value() gives an empty text for a row outside the list instead of failing.
    label->setText(m_listArray.value(indexPath.row));
    label->setTextColor(palette::kCaptionText);
    label->setFont(Fonts::systemFont(16));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(10);
    return cell;
}

void SoftwareInfomation::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    selectRow(indexPath.row);
    table.deselectRow(indexPath, true);
}

// The selection is reset before anything else, so a tap on any other row leaves -1 behind and
// saveServerEdit then does nothing.
void SoftwareInfomation::selectRow(int row)
{
    m_curSelIndex = -1;
    // value() with a default also accepts a row out of range, so this lookup may stand before the
    // range check.
    const RowRole role = m_rowRoles.value(row, RowRole::Version);
    if (row < 0 || row >= m_rowRoles.size())
        return;
    if (role == RowRole::Network) {
        auto* alert = new AlertView(QStringLiteral("Device Toketn"), DataEngine::Instance()->deviceToken, this,
                                    QStringLiteral("确定"));
        alert->setTag(kTokenAlertTag);
        alert->show();
        return;
    }
    if (role != RowRole::MarketServer || m_marketEntry < 0)
        return;
    // This is an index into the connection's server list, not a table row: with the balancer row
    // shown, the market server stands in row 1 while its entry may be 0 or 4.
    m_curSelIndex = m_marketEntry;
    // The message of blank lines leaves room for the captions and fields that are added just
    // before the alert shows.
    auto* alert = new AlertView(QStringLiteral("服务器信息设置"), QStringLiteral("\n\n\n"), this,
                                QStringLiteral("保存"), {QStringLiteral("关闭")});
    // "保存" stands in the cancel place: Escape answers "关闭".
    alert->setCancelRoleIndex(1);
    alert->setTag(kEditorAlertTag);
    alert->show();
}

// All alerts with this screen as delegate arrive here, so the tag picks out the editor. The fields
// take the text of the chosen entry, replacing what an earlier, abandoned edit left in them.
void SoftwareInfomation::willPresentAlertView(AlertView& alert)
{
    if (alert.tag() != kEditorAlertTag)
        return;
    const auto addLabel = [&alert](const QString& text, const RectF& frame) {
        auto* label = new Label(frame);
        label->setText(text);
        label->setFont(Fonts::boldSystemFont(15));
        // The alert is light here: dark text (white would not show).
        label->setTextColor(palette::kPageText);
        label->setBackgroundColor(Qt::transparent);
        alert.addSubview(label);
    };
    addLabel(QStringLiteral("地址:"), RectF(20, 45, 40, 25));
    addLabel(QStringLiteral("端口:"), RectF(20, 75, 35, 25));
    const QList<ServerInfo>& servers = NetDataComm::Instance()->serverAddrlist;
    // Checked again because the server list is shared and the index was taken earlier, at the tap.
    if (m_curSelIndex >= 0 && m_curSelIndex < servers.size()) {
        if (m_txtAddress)
            m_txtAddress->setText(servers.at(m_curSelIndex).seraddress);
        if (m_txtPort)
            m_txtPort->setText(QString::number(servers.at(m_curSelIndex).port));
    }
    if (m_txtAddress)
        alert.addSubview(m_txtAddress);
    if (m_txtPort)
        alert.addSubview(m_txtPort);
}

// Index 0 is the accepting button in both the editor and the confirming alert. Any other index,
// and the token alert, change nothing.
void SoftwareInfomation::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (alert.tag() == kEditorAlertTag) {
        if (index == 0)
            saveServerEdit();
    } else if (alert.tag() == kConfirmAlertTag && index == 0) {
        applyServer(m_pendingAddress, m_pendingPort);
    }
}

// Detaching the fields lets the next editor alert take them again, and leaves them to the
// destructor once the screen goes.
void SoftwareInfomation::willDismissWithButtonIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    if (alert.tag() != kEditorAlertTag)
        return;
    // The fields outlive the alert, however it closes.
    if (m_txtAddress)
        m_txtAddress->removeFromSuperview();
    if (m_txtPort)
        m_txtPort->removeFromSuperview();
}

// Checks the input and asks; the connection is not touched before the second alert is accepted.
void SoftwareInfomation::saveServerEdit()
{
    if (m_curSelIndex < 0 || m_curSelIndex >= NetDataComm::Instance()->serverAddrlist.size())
        return;
    const QString address = m_txtAddress ? m_txtAddress->text().trimmed() : QString();
    // Stays false when the port field is gone or its text is no whole number: "80a" fails the test
    // below even though it begins with digits.
    bool ok = false;
    const int port = m_txtPort ? m_txtPort->text().trimmed().toInt(&ok) : 0;
    if (address.toUtf8().size() > kSwiMaxAddressBytes || !ServerInfo::isValidHost(address) || !ok
        || !ServerInfo::isValidPort(port)) {
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("服务器地址或端口无效"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
        return;
    }
    // Kept in members because the confirming alert answers later, through clickedButtonAtIndex,
    // which passes them on.
    m_pendingAddress = address;
    m_pendingPort = port;
    auto* confirm = new AlertView(QStringLiteral("提示"),
                                  QStringLiteral("确认使用行情服务器 %1:%2 ? 切换后需要重新登录。").arg(address).arg(port),
                                  this, QStringLiteral("确定"), {QStringLiteral("取消")});
    confirm->setTag(kConfirmAlertTag);
    confirm->show();
}

// Being public, it checks the values itself instead of relying on saveServerEdit. The index is
// checked again too, since the list may have changed while the alert was open.
void SoftwareInfomation::applyServer(const QString& address, int port)
{
    if (!ServerInfo::isValidHost(address) || !ServerInfo::isValidPort(port))
        return;
    NetDataComm* comm = NetDataComm::Instance();
    if (m_curSelIndex < 0 || m_curSelIndex >= comm->serverAddrlist.size())
        return;
    ServerInfo server;
    server.seraddress = address;
    server.port = port;
    // The edited entry goes out and the new one goes to the end, so the length stays the same but
    // the order does not: changing the first of A, B, C to D gives B, C, D. The list is saved
    // after both steps.
    comm->serverAddrlist.removeAt(m_curSelIndex);
    comm->serverAddrlist.append(server);
    NetDataComm::saveRankServerInfo(comm->serverAddrlist);
    comm->serverAddr = address;
    comm->serverPort = port;
    // A server the user typed gets no saved password: the market login
    // asks for it again.
    DataEngine* engine = DataEngine::Instance();
    engine->storeMarketPassword(QString::fromUtf8(engine->reg_username), QString());
    DataEngine::wipeBytes(engine->reg_userpws);
    // Must come last: it looks up the current server in the changed list and so moves
    // m_marketEntry to the new place.
    loadData();
}

// Either field may hold the focus, so both give it up.
bool SoftwareInfomation::shouldReturn(TextField& field)
{
    Q_UNUSED(field);
    if (m_txtAddress)
        m_txtAddress->resignFirstResponder();
    if (m_txtPort)
        m_txtPort->resignFirstResponder();
    return true;
}

// Only the port field is limited. Once it holds five bytes, nothing but the removal of a single
// character is accepted. Content and range are left to saveServerEdit.
bool SoftwareInfomation::shouldChangeCharacters(TextField& field, int location, int length,
                                                const QString& replacement)
{
    Q_UNUSED(location);
    if (&field != m_txtPort.data())
        return true;
    if (field.text().toUtf8().size() >= kSwiMaxPortChars && !(length == 1 && replacement.isEmpty()))
        return false;
    return true;
}
