/*
 * Ties an order to one row of the login's account lists and to one code whose quote has come.
 * Appearance resets the row to 0; afterwards a quote's market or the customer's pick moves it. A
 * matching quote notes its code, the order check compares that code with the one being ordered,
 * and forgetting the quote clears it again.
 */
#include "ui/trade-stock/ShareholderAccountForm.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/TradeKitSupport.h"

void ShareholderAccountForm::addAccountList(View* parent, const RectF& frame)
{
    m_tx0 = new EntrustDropDownList(frame);
    m_tx0->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_tx0->setDelegate(this);
    parent->addSubview(m_tx0);
}

void ShareholderAccountForm::showAccounts()
{
    m_selectrow = 0;
    if (tradekit::showShareholderAccounts(*m_tx0))
        m_mArray = TradeDataEngine::Instance()->GDYD1019;
    m_tx0->setCurrentRow(0);
}

void ShareholderAccountForm::hideAccounts()
{
    m_tx0->textField()->setText(QString());
    view()->endEditing(true);
    m_tx0->setShowList(false);
}

bool ShareholderAccountForm::chooseQuoteAccount(const QString& market)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return false;
    // Text, list row and m_selectrow are set together because chosenAccount() reads the text while
    // chosenMarket() indexes by the row; changing one alone would send an account with another
    // row's market.
    m_selectrow = entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, market, m_selectrow);
    m_tx0->textField()->setText(engine->GDYD1019.value(m_selectrow));
    m_tx0->setCurrentRow(m_selectrow);
    return true;
}

QString ShareholderAccountForm::chosenAccount() const
{
    return m_tx0->textField()->text();
}

QString ShareholderAccountForm::chosenMarket() const
{
    return TradeDataEngine::Instance()->GDYD1021.value(m_selectrow);
}

void ShareholderAccountForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                 const IndexPath& indexPath)
{
    m_selectrow = indexPath.row;
    if (TableView* table = list.listView())
        table->reloadData();
}

bool ShareholderAccountForm::noteQuote(const QString& code)
{
    if (!tradekit::quoteIsOf(code))
        return false;
    m_quotedCode = code;
    return true;
}

tradekit::FormCheck ShareholderAccountForm::quoteCheck(const QString& code)
{
    lookUpQuoteAgainIfLost(code);
    // The emptiness test matters: after forgetQuote() an empty code would equal the empty
    // m_quotedCode and pass as quoted.
    return m_quoteWait.quotedCheck(code, !m_quotedCode.isEmpty() && m_quotedCode == code,
                                   tradekit::checktext::unquoted());
}

void ShareholderAccountForm::forgetQuote()
{
    m_quotedCode.clear();
    m_quoteWait.forget();
}
