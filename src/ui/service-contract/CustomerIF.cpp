/*
 * Shows four read-only fields that are filled in two steps. The account number comes from the
 * session head as soon as the screen appears, while the request sent just before brings the full
 * record later. responseC tells the outcome by the number: 12365 leads to ShowClientInfoMSG, which
 * reads the records from TradeCatalogue and not from userobj, and 12364 leads to the error text.
 */
#include "ui/service-contract/CustomerIF.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

constexpr int kCustomerRequest = 12364;
constexpr int kAccountChars = 19;

QString sessionAccount()
{
    return QString::fromUtf8(g_head.text(trade::kSlot1016.offset, trade::kSlot1016.size)).left(kAccountChars);
}

} // namespace

CustomerIF::CustomerIF()
{
    setObjectName(QStringLiteral("CustomerIF"));
    setTitle(QStringLiteral("客户信息"));
}

void CustomerIF::loadSelfView()
{
    const RectF screen = Screen::main().bounds();
    auto* root = new View(screen);
    root->addSubview(new WT_BG(screen));
    auto* panel = new View(screen);
    panel->setBackgroundColor(clearColor());
    root->addSubview(panel);
    const QStringList captions{QStringLiteral("姓     名"), QStringLiteral("客 户 号"), QStringLiteral("身份证号"),
                               QStringLiteral("手机号码")};
    QList<TextField*> fields;
    for (int i = 0; i < captions.size(); ++i) {
        const qreal y = 10 + 40 * i;
        tradekit::makeLabel(panel, captions.at(i), RectF(5, y, 80, 30), 15);
        fields.append(tradekit::makeFormField(panel, RectF(90, y, 190, 30), {.editable = false, .alpha = 0.6}));
    }
    m_tx0 = fields.at(0);
    m_tx1 = fields.at(1);
    m_tx2 = fields.at(2);
    m_tx3 = fields.at(3);
    setView(root);
}

void CustomerIF::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    if (!TradeCatalogue::Instance()->request12364())
        econtract::showNotSent();
    // Set even when the request could not be sent, so the number shows without a reply; a
    // non-empty str1016 in the record later replaces it.
    m_tx1->setText(sessionAccount());
}

void CustomerIF::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    for (TextField* field : {m_tx0.data(), m_tx1.data(), m_tx2.data(), m_tx3.data()}) {
        field->setText(QString());
        field->resignFirstResponder();
    }
}

QString CustomerIF::maskAccount(const QString& text)
{
    QString masked = text.isNull() ? QStringLiteral("") : text;
    const qsizetype n = masked.size();
    // For 18 characters i runs from 8 to 13, so the first eight and the last four stay readable.
    // For 7 the start is held at 0 and positions 0 to 2 are hidden; for four or fewer the loop
    // does not run.
    for (qsizetype i = std::max<qsizetype>(0, n - 10); i <= n - 5; ++i)
        masked[i] = u'*';
    return masked;
}

void CustomerIF::ShowClientInfoMSG()
{
    // A copy, so that the reference to its first record stays valid if the catalogue's list
    // changes.
    const QList<CLientInfo> records = TradeCatalogue::Instance()->ClientInfo12364;
    if (records.isEmpty())
        return;
    const CLientInfo& first = records.first();
    const auto fill = [](TextField* field, const QString& value) {
        if (!value.isEmpty())
            field->setText(value);
    };
    fill(m_tx0, first.str1018);
    fill(m_tx1, first.str1016);
    fill(m_tx2, maskAccount(first.str1183));
    fill(m_tx3, first.str1024);
}

void CustomerIF::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // The fields exist only once loadSelfView has run, and ShowClientInfoMSG writes to them
    // directly.
    if (!isViewLoaded())
        return;
    if (number == kCustomerRequest + 1)
        ShowClientInfoMSG();
    else if (number == kCustomerRequest)
        econtract::showErrorText();
}
