/*
 * Lists trading permissions, each with its status and a button to open or cancel it. Each
 * appearance sends a query, and its reply fills m_signStatusArray, from which the cells are built.
 * A button tap passes its row to signOperation, which shows the agreement text if there is one and
 * then sends the change. The answer to the change appears in a message, and dismissing that
 * message leaves the screen. m_selectedRow carries the chosen row from the tap to the later
 * confirmation.
 */
#include "ui/service-contract/SignStatusQuery.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Palette.h"

namespace {

constexpr int kStatusReply = 12477;
// The number itself reports a failed change; the successful reply comes as this plus one, 12479.
constexpr int kChangeRequest = 12478;
const QString kCellIdentifier = QStringLiteral("SignStatusCell");

Label* cellLabel(View* parent)
{
    auto* label = new Label();
    label->setFont(Fonts::boldSystemFont(14));
    label->setTextColor(palette::kMenuText);
    label->setBackgroundColor(clearColor());
    parent->addSubview(label);
    return label;
}

} // namespace

// ----- SignStatusCell

SignStatusCell::SignStatusCell(const RectF& frame, const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(frame);
    contentView()->setBackgroundColor(palette::kMenuBackground);
    m_lbAccount = cellLabel(contentView());
    m_lbStatus = cellLabel(contentView());
    m_btnOperate = new Button(Button::Type::RoundedRect);
    m_btnOperate->setTitleColor(palette::kMenuText);
    // The handler takes no row with it. operatePermission reads the button's tag at the time of
    // the tap, so a reused cell acts on the row it shows now.
    m_btnOperate->addTarget(Control::TouchUpInside, [this](Control&) { operatePermission(); });
    contentView()->addSubview(m_btnOperate);
    m_line = new View();
    m_line->setBackgroundColor(palette::kMenuSeparator);
    contentView()->addSubview(m_line);
    setSelectionStyle(SelectionStyle::None);
}

void SignStatusCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    m_lbAccount->setFrame(RectF(10, 5, w / 2, 30));
    m_lbStatus->setFrame(RectF(w / 2, 5, w / 2, 30));
    // Centres a button 100 points wide: in a cell 320 wide it runs from 110 to 210.
    m_btnOperate->setFrame(RectF(w / 2 - 50, 40, 100, 40));
    m_line->setFrame(RectF(0, SignStatusQuery::kRowHeight - 1, w, 1));
}

void SignStatusCell::setAccount(const QString& text)
{
    m_lbAccount->setText(text);
}

void SignStatusCell::setStatus(const QString& text)
{
    m_lbStatus->setText(text);
}

void SignStatusCell::setOperate(const QString& title, int tag)
{
    m_btnOperate->setTitle(title);
    // The tag is the row number, which signOperation uses as an index into m_signStatusArray.
    m_btnOperate->setTag(tag);
}

void SignStatusCell::operatePermission()
{
    if (m_delegate)
        m_delegate->signOperation(m_btnOperate->tag());
}

// ----- SignStatusQuery

SignStatusQuery::SignStatusQuery()
{
    setObjectName(QStringLiteral("SignStatusQuery"));
    setTitle(QStringLiteral("交易权限设置"));
}

// An alert can still be open when the screen goes. Clearing its delegate keeps it from calling a
// destroyed object; an alert that is already gone reads as null here.
SignStatusQuery::~SignStatusQuery()
{
    for (AlertView* alert : {m_confirmAlert.data(), m_messageAlert.data()}) {
        if (alert)
            alert->setDelegate(nullptr);
    }
}

QString SignStatusQuery::getStringByArray(const QStringList& entries)
{
    return entries.join(u',');
}

void SignStatusQuery::viewWillAppear(bool animated)
{
    EContractTable::viewWillAppear(animated);
    setTitle(QStringLiteral("交易权限设置"));

    const TradeDataEngine* engine = TradeDataEngine::Instance();
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Stays true when m_str1819 is neither "0" nor "1". Nothing is sent then, and no failure
    // notice appears.
    bool sent = true;
    if (m_str1819 == u"0")
        sent = catalogue->request12476(econtract::wire(m_str1925), "", "");
    else if (m_str1819 == u"1")
        sent = catalogue->request12476(econtract::wire(m_str1925), econtract::wire(getStringByArray(engine->GDYD1021)),
                                       econtract::wire(getStringByArray(engine->GDYD1019)));
    if (!sent)
        econtract::showNotSent();
}

QString SignStatusQuery::accountText(int row) const
{
    if (row < 0 || row >= m_signStatusArray.size())
        return QString();
    QString prefix;
    if (m_str1819 == u"0")
        prefix = QStringLiteral("资金账号");
    else if (m_str1819 == u"1")
        prefix = m_accountTypeNames.value(row);
    return prefix + QStringLiteral("  %1").arg(m_signStatusArray.at(row).str1019);
}

int SignStatusQuery::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_signStatusArray.size());
}

qreal SignStatusQuery::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return kRowHeight;
}

TableViewCell* SignStatusQuery::cellForRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = reusableCell(table, kCellIdentifier,
                              [&] { return new SignStatusCell(RectF(0, 0, 320, kRowHeight), kCellIdentifier); });
    cell->attachOperation(this);
    const int row = indexPath.row;
    // The range is tested before the record is read, so a row without a record shows as not opened
    // instead of reading past the end.
    const bool open = row >= 0 && row < m_signStatusArray.size() && m_signStatusArray.at(row).isOpen();
    cell->setAccount(accountText(row));
    cell->setStatus(open ? QStringLiteral("状态：已开通") : QStringLiteral("状态：未开通"));
    cell->setOperate(open ? QStringLiteral("注销") : QStringLiteral("开通"), row);
    return cell;
}

void SignStatusQuery::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
}

void SignStatusQuery::signOperation(int row)
{
    if (row < 0 || row >= m_signStatusArray.size())
        return;
    // Remembered because the confirmation is answered later, and clickedButtonAtIndex receives the
    // alert and not the row.
    m_selectedRow = row;
    const QString text = m_signStatusArray.at(row).str1208;
    // A record without agreement text has nothing to confirm, so its change is sent at once.
    if (text.isEmpty()) {
        sendChange();
        return;
    }
    // Detaches an earlier confirmation, so its answer can no longer reach this screen once
    // m_selectedRow has changed.
    if (m_confirmAlert)
        m_confirmAlert->setDelegate(nullptr);
    m_confirmAlert = new AlertView(QStringLiteral("协议内容"), text, this, QStringLiteral("取消"),
                                   {QStringLiteral("确定")});
    m_confirmAlert->show();
}

void SignStatusQuery::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Only the current confirmation counts, and its cancel button sends nothing.
    if (&alert == m_confirmAlert.data() && index != alert.cancelButtonIndex())
        sendChange();
}

void SignStatusQuery::sendChange()
{
    // A status reply may have replaced the list with a shorter one while the alert was open, so
    // the row is checked again.
    if (m_selectedRow < 0 || m_selectedRow >= m_signStatusArray.size())
        return;
    const List12476& record = m_signStatusArray.at(m_selectedRow);
    // Only "注销" on an opened row cancels; every other row shows "开通".
    const QByteArray operation = record.isOpen() ? "1" : "0";
    if (!TradeCatalogue::Instance()->request12478(operation, econtract::wire(record.str1021),
                                                  econtract::wire(record.str1019), econtract::wire(m_str1925)))
        econtract::showNotSent();
}

void SignStatusQuery::didDismissWithButtonIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    // The confirmation alert has the same delegate and also ends up here. Only the result message
    // may close the screen.
    if (&alert != m_messageAlert.data())
        return;
    econtract::popIfOnTop(*this);
}

void SignStatusQuery::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == kStatusReply) {
        m_signStatusArray = catalogue->ARRAY12476;
        // Each row's own type names it; a type the table does not know
        // shows its code.
        m_accountTypeNames.clear();
        for (const List12476& record : std::as_const(m_signStatusArray)) {
            const TradeHelper::AccountSupport known = TradeHelper::Instance()->getAccountSupport({record.str1021});
            // Appends exactly one name in either case, which keeps the names in step with the
            // records for accountText.
            m_accountTypeNames.append(known.names.isEmpty() ? record.str1021 : known.names.first());
        }
        // A reply that comes before the view is loaded is just stored; the next appearance shows
        // the rows.
        if (isViewLoaded())
            tableView()->reloadData();
    } else if (number == kChangeRequest + 1) {
        // Detaches an earlier message first, so dismissing it does not close the screen while the
        // new one is showing.
        if (m_messageAlert)
            m_messageAlert->setDelegate(nullptr);
        m_messageAlert = new AlertView(QStringLiteral("提示信息"), catalogue->Fun12478No1208, this,
                                       QStringLiteral("确定"));
        m_messageAlert->show();
    } else if (number == kChangeRequest) {
        // A failed change leaves the list and the screen as they are, so the customer can try the
        // row again.
        econtract::showErrorText();
    }
}
