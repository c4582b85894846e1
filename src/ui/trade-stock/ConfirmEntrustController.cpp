/*
 * Adds a counterparty seat and an agreement number to the quote order form and sends the whole as
 * request 12072. The caller's presets wait in members until viewWillAppear copies them into the
 * fields and, if a code is among them, looks up its quote. The list type is copied into
 * m_direction there too, which then decides side, title and business code. Leaving the screen
 * drops the entries and the preset texts, so a caller sets them again before the next appearance.
 */
#include "ui/trade-stock/ConfirmEntrustController.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

ConfirmEntrustController::ConfirmEntrustController()
    : QuoteOrderForm(QStringLiteral("ConfirmEntrustController"), kQuoteType, kMaxBuyType, kMaxSellType)
{
    // The waiting alert's and the result's buttons only close them.
    setWaitingAlertGivesUp(false);
}

TextField* ConfirmEntrustController::addCodeField(View* root, const RectF& frame)
{
    TextField* field = tradekit::makeFormField(root, frame, {.input = tradekit::FieldInput::Code,
        .keyboard = KeyboardType::NumberPad, .maxLength = tradekit::kFieldBytes});
    takeField(field, tradekit::FieldInput::Code);
    return field;
}

ConfirmEntrustController::~ConfirmEntrustController() = default;

void ConfirmEntrustController::loadView()
{
    Layout layout;
    layout.rowY = 13;
    layout.rowStep = 33;
    layout.buttonY = 212;
    layout.quoteY = 245;
    layout.panelY = 270;
    layout.backgroundHeight = 235;
    View* root = buildForm(layout);
    // The extra row continues the form's grid: 13 + 5 * 33 = 178, and at 30 high it ends at 208,
    // just above the buttons at 212.
    addCaption(root, QStringLiteral("对方席位"), 178);
    m_tx8 = addCodeField(root, RectF(80, 178, 70, 30));
    tradekit::makeLabel(root, QStringLiteral("约定序号"), RectF(160, 178, 65, 30), 15);
    m_tx9 = addCodeField(root, RectF(230, 178, 70, 30));
    addCloseButton(root);
    // Added after the seat and agreement fields, because the opened list has to lie over the rows
    // below it.
    addAccountList(root, layout.rowY);
    // Every field's change runs the code check, as the form always did.
    for (TextField* field : {m_tfPrice->textField(), m_tfNumber->textField(), m_tx8.data(), m_tx9.data()})
        field->addTarget(Control::EditingChanged, [this](Control&) {
            if (canCheckCode())
                stopEditing();
        });
    setView(root);
}

void ConfirmEntrustController::viewWillAppear(bool animated)
{
    QuoteOrderForm::viewWillAppear(animated);
    m_accountDownList->setCurrentRow(0);
    m_direction = m_listType;
    // Other list types set neither title nor side here, and isSell() then answers false.
    if (m_direction == 6)
        applyDirection(true, QStringLiteral("成交确认卖出"));
    else if (m_direction == 5)
        applyDirection(false, QStringLiteral("成交确认买入"));
    tradekit::showShareholderAccounts(*m_accountDownList);
    m_tx8->setText(m_seatCode);
    m_tx9->setText(m_promiseCode);
    if (!m_gpcode.isEmpty()) {
        m_tfStockCode->setText(m_gpcode);
        lookUpQuote(m_gpcode);
    }
}

void ConfirmEntrustController::viewDidDisappear(bool animated)
{
    QuoteOrderForm::viewDidDisappear(animated);
    m_accountDownList->setShowList(false);
    view()->endEditing(true);
    enteredCode().clear();
    for (TextField* field : {m_tfStockCode.data(), m_tfPrice->textField(), m_tfNumber->textField(), m_tx8.data(),
                             m_tx9.data()})
        field->setText(QString());
    m_tfAvailbaleAmount->setText(QString());
    m_lbStockName->setText(QString());
    clearQuote();
    forgetQuote();
    m_gpcode.clear();
    m_seatCode.clear();
    m_promiseCode.clear();
}

bool ConfirmEntrustController::sendConfirmed()
{
    // Built from m_direction, so a list type set while the form shows changes nothing until the
    // next appearance.
    return TradeCatalogue::Instance()->request12072({.business = QByteArray::number(m_direction + 63),
        .accountType = argument(m_order.market), .shareholderAccount = argument(m_order.account),
        .code = argument(m_order.code), .price = argument(m_order.price), .quantity = argument(m_order.quantity),
        .seat = argument(m_tx8->text()), .agreementNumber = argument(m_tx9->text()), .type = "1"});
}
