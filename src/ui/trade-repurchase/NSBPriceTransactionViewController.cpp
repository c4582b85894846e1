/*
 * Maps list types 0 to 3 to title, direction and business codes, leaving the quote, maximum and
 * order sequence to the base class.
 */
#include "ui/trade-repurchase/NSBPriceTransactionViewController.h"

namespace {

constexpr const char16_t* kNeeqPriceTitles[] = {u"限价买入", u"限价卖出", u"定价买入", u"定价卖出"};

} // namespace

NSBPriceTransactionViewController::NSBPriceTransactionViewController()
    : NeeqOrderForm(kQuoteType, replytype::kAmountNeeqOrder, replytype::kNeeqOrder)
{
    setObjectName(QStringLiteral("NSBPriceTransactionViewController"));
}

void NSBPriceTransactionViewController::loadView()
{
    Layout layout;
    View* root = buildForm(layout);
    m_tfNumber->textField()->setClearsOnBeginEditing(true);
    finishForm(root, layout.rowY);
}

bool NSBPriceTransactionViewController::applyListType(int type)
{
    // Keeps the title index in range.
    if (type < 0 || type > 3)
        return false;
    applyDirection(type == 1 || type == 3, QString::fromUtf16(kNeeqPriceTitles[type]));
    return true;
}

void NSBPriceTransactionViewController::quoteShown()
{
    // Code 820001 steps by 0.001 under type 0 but by 0.01 under type 2.
    const bool limit = m_type == 0 || m_type == 1;
    m_tfPrice->setIncrement(limit && m_tfStockCode->text().startsWith(QLatin1String("82")) ? 0.001f : 0.01f);
}
