/*
 * Takes an order that answers a NEEQ declaration, filled in by typing, by a preset from another
 * view or by touching a row of the list below. Control runs in a chain: the code brings a quote,
 * the quote or a changed price asks the maximum, and the maximum's arrival asks the list. An
 * account that cannot ask a maximum therefore gets no list either. loadView has to run before the
 * form appears, because most handlers use its fields without a null test.
 */
#include "ui/trade-repurchase/NSBBarginTransactionViewController.h"

#include "platform/ui/Screen.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/RepurchaseSupport.h"
#include "ui/trade-margin/WTMarginCollectionView.h"

NSBBarginTransactionViewController::NSBBarginTransactionViewController()
    : NeeqOrderForm(kQuoteType, replytype::kAmountNeeqDealConfirm, replytype::kNeeqDealConfirm)
{
    setObjectName(QStringLiteral("NSBBarginTransactionViewController"));
}

NSBBarginTransactionViewController::~NSBBarginTransactionViewController() = default;

void NSBBarginTransactionViewController::loadView()
{
    Layout layout;
    layout.buttonY = 225;
    layout.quoteY = 260;
    layout.backgroundHeight = 250;
    layout.panel = false;
    View* root = buildForm(layout);
    m_appointNumberTextField = repurchase::neeqAgreementRow(root, QStringLiteral("成交约定号"), 190, this);
    m_appointNumberTextField->setClearsOnBeginEditing(true);

    // The list starts at 285 and 354 is taken off the height, so 69 points stay free below it: a
    // root 568 high gives a list of 214 ending at 499. A root shorter than 354 gives height 0, not
    // a negative one.
    const qreal listHeight = std::max<qreal>(0, root->bounds().height() - 354);
    m_listRowView = new WTMarginCollectionView(RectF(0, 285, 320, listHeight), this, kQuoteListType);
    m_listRowView->setListHeaderState(0, 0);
    m_listRowView->attachOperation(this);
    root->addSubview(m_listRowView);
    // Comes after the list is added, so that the account drop-down is placed over it.
    finishForm(root, layout.rowY);
}

bool NSBBarginTransactionViewController::applyListType(int type)
{
    if (type != 4 && type != 5)
        return false;
    // The direction is worked out from the argument, not from isSell(): the base stores m_type
    // only after this has returned true, so isSell() would still answer for the previous type.
    applyDirection(type == 5, type == 5 ? QStringLiteral("成交确认卖出") : QStringLiteral("成交确认买入"));
    return true;
}

void NSBBarginTransactionViewController::viewWillAppear(bool animated)
{
    // The base goes first because it empties the form and takes over the list type; a preset
    // written before it would be wiped.
    NeeqOrderForm::viewWillAppear(animated);
    if (m_codeFromPreviousView.isEmpty())
        return;
    // A declaration chosen in the quote list: its code and agreement.
    m_tfStockCode->setText(m_codeFromPreviousView);
    // The stored preset is not consumed here, so a later appearance fills it in again until the
    // setter replaces it.
    m_appointNumberTextField->setText(m_appointNumber1347String);
    m_tfNumber->textField()->setText(QString());
    m_tfNumber->setCurValue(0);
    lookUpQuote(m_codeFromPreviousView);
}

void NSBBarginTransactionViewController::viewWillDisappear(bool animated)
{
    NeeqOrderForm::viewWillDisappear(animated);
    m_listRowView->clearViewData();
}

void NSBBarginTransactionViewController::codeCleared()
{
    NeeqOrderForm::codeCleared();
    // Both pointers are null until loadView has made the views, and this can be reached from the
    // base's clearing paths, hence the tests.
    if (m_appointNumberTextField)
        m_appointNumberTextField->setText(QString());
    if (m_listRowView)
        m_listRowView->clearViewData();
}

bool NSBBarginTransactionViewController::shouldChangeCharacters(TextField& field, int location, int length,
                                                                const QString& replacement)
{
    if (&field == m_appointNumberTextField.data())
        return tradekit::isFormText(replacement);
    return NeeqOrderForm::shouldChangeCharacters(field, location, length, replacement);
}

void NSBBarginTransactionViewController::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(updown);
    if (&field != m_tfPrice.data())
        return;
    priceChanged();
    // The maximum depends on price and code, so a half-typed code asks nothing. Buy and sell both
    // ask again here.
    if (m_tfStockCode->text().size() == kCodeLength)
        requestAvailaleAmount();
}

void NSBBarginTransactionViewController::maximumArrived()
{
    // A reply can come after the code was cleared; there is then nothing to list.
    if (m_tfStockCode->text().isEmpty())
        return;
    // The code and business have to be set before the request that uses them. This also runs after
    // a refused maximum, so the list does not depend on a usable number.
    m_listRowView->setSearchCode(m_tfStockCode->text(), isSell() ? QStringLiteral("89") : QStringLiteral("90"));
    m_listRowView->requestListData(0, m_listRowView->getCanShowRowCount());
}

void NSBBarginTransactionViewController::onClicked(View* sender, const QVariant& userdata)
{
    if (sender != m_listRowView.data())
        return;
    const ListNormal* row = m_listRowView->engineRow(userdata.toInt());
    if (!row)
        return;
    const QStringList tags = m_listRowView->columnTags();
    // Reads a tag only when the list has a column for it, otherwise gives an empty text. A missing
    // 1041 thus turns into price 0, a missing 1036 into an empty code.
    const auto configured = [&](const char16_t* tag) {
        return tags.contains(QStringView(tag)) ? WTRow::valueOfTag(*row, tag) : QString();
    };
    m_tfStockCode->setText(configured(u"1036"));
    m_tfPrice->setcurValue(configured(u"1041").toFloat());
    m_appointNumberTextField->setText(configured(u"1347"));
}

QString NSBBarginTransactionViewController::agreement() const
{
    return m_appointNumberTextField->text();
}

QString NSBBarginTransactionViewController::checkEntries() const
{
    using namespace tradekit::checktext;
    // The order decides which message the customer sees: the length test stands last, so an empty
    // code is reported as missing, and a four-character code is reported only once the other
    // entries are filled.
    return tradekit::firstFailure({{m_tfStockCode->text().isEmpty(), missing(u"股票代码")},
                                   {m_tfPrice->textField()->text().isEmpty(), missing(u"买入价格")},
                                   {m_tfNumber->textField()->text().isEmpty(), missing(u"买入数量")},
                                   {m_appointNumberTextField->text().isEmpty(), missing(u"成交约定号")},
                                   {m_tfStockCode->text().size() != kCodeLength,
                                    wholeCode(u"股票代码", kCodeLength)}});
}

QString NSBBarginTransactionViewController::confirmationMessage() const
{
    const QString price = m_tfPrice->textField()->text();
    const QString quantity = m_tfNumber->textField()->text();
    const QString warning = entrust::warningLine(isSell(), price, quantity, orderMaximum(), m_tfheighPrice->text(),
                                                 m_tflowPrice->text());
    return tradekit::orderConfirmationText({{QStringLiteral("股东账号"), m_accountDownList->textField()->text()},
                                            {QStringLiteral("股票名称"), m_lbStockName->text()},
                                            {QStringLiteral("股票代码"), m_tfStockCode->text()},
                                            {QStringLiteral("委托数量"), quantity},
                                            {QStringLiteral("委托价格"), price},
                                            {QStringLiteral("成交约定号"), agreement()}},
                                           warning);
}
