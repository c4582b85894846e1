/*
 * Takes an order for a deal already agreed with a counterparty. Three extra text rows feed seat(),
 * counterparty() and agreement(), which the base class calls at the moment it sends the order. The
 * maximum step drops out, because maximumBusiness() stays empty here and the base's sendMaximum
 * stops on that. Checking runs the shared tests first and the three extra ones after them.
 */
#include "ui/trade-repurchase/NSBHBBarginTransactionViewController.h"

#include "ui/shell/Palette.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/RepurchaseSupport.h"

namespace {

constexpr qreal kMutualRowY = 15;
constexpr qreal kMutualRowStep = 35;

// Gives the top of a row counted from 0: row 3 lies at 15 + 35 * 3 = 120, row 6 at 225. The base
// layout gets the same two constants, so its rows and the ones added here line up.
qreal mutualRowY(int row)
{
    return kMutualRowY + kMutualRowStep * row;
}

} // namespace

NSBHBBarginTransactionViewController::NSBHBBarginTransactionViewController()
    : NeeqOrderForm(kQuoteType, -1, replytype::kNeeqMutual)
{
    setObjectName(QStringLiteral("NSBHBBarginTransactionViewController"));
}

void NSBHBBarginTransactionViewController::loadView()
{
    Layout layout;
    layout.rowY = kMutualRowY;
    layout.rowStep = kMutualRowStep;
    // Rows 0 to 6 are taken, so row 7, at 260, is the first free place: the background ends there
    // and the button sits at 265.
    layout.buttonY = mutualRowY(7) + 5;
    layout.backgroundHeight = mutualRowY(7);
    layout.quoteRow = false;
    layout.panel = false;
    View* root = buildForm(layout);
    // No maximum: the quantity takes its row.
    m_lbAvailbaleAmount->setHidden(true);
    m_tfAvailbaleAmount->setHidden(true);
    // Label and field have to move together to the same row; the field then spans 80 to 300.
    m_lbNumber->setFrame(RectF(10, mutualRowY(3), 65, 30));
    m_tfNumber->setFrame(RectF(80, mutualRowY(3), 220, 30));

    const auto field = [&](const QString& caption, int row) {
        return repurchase::neeqAgreementRow(root, caption, mutualRowY(row), this);
    };
    m_seatField = field(QStringLiteral("对方席位"), 4);
    m_holderField = field(QStringLiteral("对方股东号"), 5);
    m_agreementField = field(QStringLiteral("成交约定号"), 6);
    m_agreementField->setClearsOnBeginEditing(true);
    finishForm(root, layout.rowY);
}

bool NSBHBBarginTransactionViewController::applyListType(int type)
{
    if (type != 6 && type != 7)
        return false;
    // Uses the argument since m_type, and with it isSell(), changes only after this returns true.
    applyDirection(type == 7, type == 7 ? QStringLiteral("互报成交确认卖出") : QStringLiteral("互报成交确认买入"));
    return true;
}

void NSBHBBarginTransactionViewController::priceTextField(PriceTextField& field, int updown)
{
    // A changed price has nothing to trigger here, as no maximum hangs on it.
    Q_UNUSED(field);
    Q_UNUSED(updown);
}

bool NSBHBBarginTransactionViewController::shouldChangeCharacters(TextField& field, int location, int length,
                                                                  const QString& replacement)
{
    if (&field == m_seatField.data() || &field == m_holderField.data() || &field == m_agreementField.data())
        return tradekit::isFormText(replacement);
    return NeeqOrderForm::shouldChangeCharacters(field, location, length, replacement);
}

void NSBHBBarginTransactionViewController::codeCleared()
{
    NeeqOrderForm::codeCleared();
    // The base also calls codeCleared() when the form has disappeared, so these entries do not
    // outlive a visit. The pointers are null before loadView, hence the test.
    for (TextField* input : {m_seatField.data(), m_holderField.data(), m_agreementField.data()}) {
        if (input)
            input->setText(QString());
    }
}

QString NSBHBBarginTransactionViewController::seat() const
{
    return m_seatField->text();
}

QString NSBHBBarginTransactionViewController::counterparty() const
{
    return m_holderField->text();
}

QString NSBHBBarginTransactionViewController::agreement() const
{
    return m_agreementField->text();
}

QString NSBHBBarginTransactionViewController::checkEntries() const
{
    // An empty text means that the shared checks passed; otherwise their message wins over one
    // about the counterparty.
    const QString failed = NeeqOrderForm::checkEntries();
    if (!failed.isEmpty())
        return failed;
    using namespace tradekit::checktext;
    return tradekit::firstFailure({{seat().isEmpty(), missing(u"对方席位")},
                                   {counterparty().isEmpty(), missing(u"对方股东号")},
                                   {agreement().isEmpty(), missing(u"成交约定号")}});
}

QString NSBHBBarginTransactionViewController::confirmationMessage() const
{
    // Passes no warning line, unlike the deal confirmation form, which compares its entries with
    // the maximum and the price limits.
    return tradekit::orderConfirmationText({{QStringLiteral("股东账号"), m_accountDownList->textField()->text()},
                                            {QStringLiteral("股票名称"), m_lbStockName->text()},
                                            {QStringLiteral("股票代码"), m_tfStockCode->text()},
                                            {QStringLiteral("委托数量"), m_tfNumber->textField()->text()},
                                            {QStringLiteral("委托价格"), m_tfPrice->textField()->text()},
                                            {QStringLiteral("对方席位"), seat()},
                                            {QStringLiteral("对方股东号"), counterparty()},
                                            {QStringLiteral("成交约定号"), agreement()}});
}
