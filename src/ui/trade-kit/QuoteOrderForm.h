#pragma once
// QuoteOrderForm: what the order forms with a quote and a five-level panel
// share (the stock account's ordinary, deal-confirmation and intention
// forms; the credit account's collateral and credit order forms).
//
// The rows: account, code, name, price, maximum, quantity, the order and
// clear buttons, the quote row (latest, previous close, limits) and the
// panel. A six-character code asks for the quote; the quote proposes a
// price (ask 1 for a buy, bid 1 for a sell, else latest, else previous
// close), picks the account of its market, sets the price field's decimals
// and asks for the maximum (11110 for a buy, 11146 for a sell). A panel
// price becomes the order price. The order button checks the entries and
// shows the confirmation with at most one warning line; "确定" sends the
// order through sendConfirmed() under the form base's one OrderSubmission
// and empties the form.
//
// A quote belongs to one code: a changed code takes the market, the
// account shown, the name and the maximum of the old one away at once, a
// late answer for an earlier code is not taken, and the order button
// refuses until the current code's quote is in. A price the customer typed
// before the quote came stays (the quote proposes one only in its place).
// The quote is awaited (tradekit::LookUpWait): while it is out the order
// button says the form is still asking ("正在查询", before any check of the
// entries the quote fills); lost (its link ended, or no answer within
// kMaximumSeconds), the time-out notice shows and the order button asks
// again, or a form that retries its quote (retriesQuote) asks at once. The order confirmed is kept whole (account,
// market and every field, m_order) and is what goes out, also when it is
// sent again after the server's message: replies reaching the form in
// between (another screen's quote, a holdings answer) do not change it.
//
// A maximum asked for and not answered within kMaximumSeconds (the link
// lost it) shows "-" with the time-out notice over the form; the quote's
// handling, a new price and the order button then ask for it again. A
// maximum that depends on the price (maximumFollowsPrice: a buy's) stands
// only beside the price it was asked at: when the price changes it goes
// (the order's check reads the empty field as an unknown maximum) until
// the answer at the new price comes.
//
// Subclasses give the request types, the order and the replies; the
// defaults here are those of the quotation-transfer forms (12072 / 12073).
//
// Main thread only.

#include "platform/ui/Label.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeForm.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>

class QuoteOrderForm : public tradekit::TradeTableForm, public PriceTextFieldDelegate, public FiveBuySellDelegate {
public:
    static constexpr double kResultSeconds = 15.0;
    static constexpr double kMaximumSeconds = tradekit::MaximumWait::kSeconds;
    static inline const QString& kNoMaximum = tradekit::MaximumWait::kNoMaximum;

    ~QuoteOrderForm() override;

    // The order button's action: checks, then the confirmation.
    void iconAction() override;
    void setClear();
    // Asks again for the maximum at the entered price.
    virtual void requestAvailaleAmount();
    // Runs the result timer's time-out now (tests).
    void getResults() { m_submission.timeOut(); }

    [[nodiscard]] QColor getColor() const { return m_setcolor; }
    [[nodiscard]] bool isResultTimerRunning() const { return m_submission.isTimerRunning(); }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingQuote() const { return m_quoteWait.isAwaiting(); }

    [[nodiscard]] EntrustDropDownList* accountDownList() const { return m_accountDownList; }
    [[nodiscard]] TextField* tfStockCode() const { return m_tfStockCode; }
    [[nodiscard]] Label* lbStockName() const { return m_lbStockName; }
    [[nodiscard]] PriceTextField* tfPrice() const { return m_tfPrice; }
    [[nodiscard]] Label* lbAvailbaleAmount() const { return m_lbAvailbaleAmount; }
    [[nodiscard]] Label* tfAvailbaleAmount() const { return m_tfAvailbaleAmount; }
    [[nodiscard]] Label* lbNumber() const { return m_lbNumber; }
    [[nodiscard]] PriceTextField* tfNumber() const { return m_tfNumber; }
    [[nodiscard]] Label* tfNewPrice() const { return m_tfNewPrice; }
    [[nodiscard]] Label* tflastClose() const { return m_tflastClose; }
    [[nodiscard]] Label* tfheighPrice() const { return m_tfheighPrice; }
    [[nodiscard]] Label* tflowPrice() const { return m_tflowPrice; }
    [[nodiscard]] FiveBuySell* fiveBuySell() const { return m_fiveBuySell; }
    [[nodiscard]] Button* entrustBtn() const { return m_submit; }
    [[nodiscard]] Button* clearBtn() const { return m_clearBtn; }

    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void priceTextField(PriceTextField& field, int updown) override;
    PriceTextField* getPriceTextField() override { return m_tfPrice; }
    void setValue(FiveBuySellPanel& panel, const QString& price) override;

protected:
    // Where the rows lie: the five entry rows from rowY by rowStep, then the
    // buttons, the quote row and the panel.
    struct Layout {
        qreal rowY = 15;
        qreal rowStep = 35;
        qreal buttonY = 190;
        qreal quoteY = 225;
        qreal panelY = 250;
        qreal panelHeight = 160;
        qreal backgroundHeight = 215;
        // Forms without the quote row or the panel build them hidden.
        bool quoteRow = true;
        bool panel = true;
    };

    QuoteOrderForm(const QString& name, int quoteType, int maxBuyType, int maxSellType);

    // Builds the rows on a new root view; the caller adds its own and sets
    // the view. The account list is added last, over the rows below it.
    using tradekit::TradeTableForm::buildForm;
    View* buildForm(const Layout& layout);
    void addAccountList(View* root, qreal y);
    // The titles and captions of a buy or sell.
    void applyDirection(bool sell, const QString& title);
    // The code check: empties the quote on a code that is not six long and
    // asks for the quote of six (only while the code field is edited).
    void stopEditing();
    void onQuote();
    // The quote shown belongs to no code any more: its market and 1003
    // value go, and the next quote chooses the account again.
    void forgetQuote();
    // Whether the quote of the code in the field is in; otherwise the
    // notice says so (an order button's check, which then asks for the
    // quote again).
    bool refuseBeforeQuote() const;
    // Keeps the entries as the confirmation shows them, for sendOrder().
    void keepOrder();
    // The maximum of a sell (reply 11147); returns the holding account.
    QString showMaximumSell();
    // send() sends a maximum request from the entries and says whether it
    // asked: now, or once the answer to the form's request out is in
    // (MaximumWait::ask). Its answer is awaited for kMaximumSeconds.
    void askMaximum(std::function<bool()> send);
    // The maximum's answer: shown; the wait ends once no newer one is out.
    void showMaximum(const QString& text);
    // An answer to a maximum request came; whether it is for the code shown:
    // one answering a request out when the form was cleared or the code
    // changed is the old code's, and goes; so does one come after the wait
    // ended, or while the form is off screen or without a code.
    [[nodiscard]] bool acceptMaximumAnswer();
    // No maximum is shown: none asked yet, or its answer did not come.
    [[nodiscard]] bool lacksMaximum() const;
    // Whether the maximum depends on the price (a buy's; by default not a
    // sell's).
    [[nodiscard]] virtual bool maximumFollowsPrice() const { return !isSell(); }
    // The price shown changed: a maximum asked at another price no longer
    // stands beside it.
    void priceChanged();
    // The maximum an order at the price shown is checked against: the one
    // shown, or kNoMaximum (not known, as when lost) while the one answered
    // last was asked at another price.
    [[nodiscard]] QString orderMaximum() const;
    // Whether the form asks for a quote again by itself (its retry) while
    // it has none: a quote lost on the link is then asked again at once.
    [[nodiscard]] virtual bool retriesQuote() const { return false; }
    void clearQuote();
    void clearEntries();

    // The confirmed order goes out (sendConfirmed) and the form empties.
    bool sendOrder() final;
    // The order as confirmed (m_order); whether it was sent.
    virtual bool sendConfirmed() = 0;
    // The first check the entries fail; empty when they pass.
    [[nodiscard]] virtual QString checkEntries() const;
    // A refusal after the checks (its notice shown); true when refused.
    [[nodiscard]] virtual bool refuseAccount() const { return false; }
    [[nodiscard]] virtual QString confirmationTitle() const;
    [[nodiscard]] virtual QString confirmationMessage() const;
    [[nodiscard]] virtual bool isSell() const = 0;
    // The account and the market the order and the maximum carry.
    [[nodiscard]] virtual QString orderAccount() const;
    [[nodiscard]] virtual QString orderMarket() const { return m_market; }
    // The quote's account choice; false stops the quote's handling.
    virtual bool chooseQuoteAccount(const QString& market);
    // The quote of the form's look-up is taken when the form hears it.
    [[nodiscard]] int quoteType() const override { return m_quoteType; }
    [[nodiscard]] tradekit::LookUpWait* quoteWait() override { return &m_quoteWait; }
    void quoteArrived() override;
    // Called when the quote's handling starts.
    virtual void quoteTaken() {}
    // The price the quote proposes (text as quoted).
    [[nodiscard]] virtual QString proposeFromQuote(const QString& latest, const QString& previousClose) const;
    // The colour of the latest price and the levels: by the move from the
    // previous close, to the cent.
    [[nodiscard]] virtual QColor priceColor(const QString& latest, const QString& previousClose) const;
    // Asks for the maximum once the quote is shown (the code, its account).
    virtual void requestMaximum(const QString& code);
    // The order's reply type (TYPE12072) this form waits for.
    [[nodiscard]] virtual int orderReplyType() const { return replytype::kTransferDealConfirm; }

    [[nodiscard]] static QByteArray argument(const QString& text);
    void showSuccess(const QString& contract);
    // The keyboard's close button (25 points).
    void addCloseButton(View* root);
    // The code entered last, kept as its form keeps it (9 bytes).
    virtual QString& enteredCode() { return m_enteredCode; }
    // Whether a change of the code field runs the code check now.
    [[nodiscard]] virtual bool canCheckCode() const { return isviewupdate(); }
    // Whether the quote of the form's look-up (11103) is taken now.
    [[nodiscard]] virtual bool hearsQuote() const { return isviewupdate(); }
    // Every reply but the quote: the maximum (11111), the holdings (11147)
    // and the transfer order (12072, 12073) of the form's types.
    void formReply(int number, const QVariant& userobj) override;
    // Asks for the quote of a complete code.
    virtual void askQuote(const QString& code) { lookUpQuote(code); }
    // The code was cleared or cut short.
    virtual void codeCleared() {}

    // An order as it was confirmed.
    struct ConfirmedOrder {
        QString market;    // 1021
        QString account;   // 1019
        QString exchange;  // 1003, as the code's quote gave it
        QString code;      // 1036
        QString price;     // 1041
        QString quantity;  // 1040
    };

    ConfirmedOrder m_order;
    QPointer<EntrustDropDownList> m_accountDownList;
    QPointer<TextField> m_tfStockCode;
    QPointer<Label> m_lbStockName;
    QPointer<PriceTextField> m_tfPrice;
    QPointer<Label> m_lbAvailbaleAmount;
    QPointer<Label> m_tfAvailbaleAmount;
    QPointer<Label> m_lbNumber;
    QPointer<PriceTextField> m_tfNumber;
    QPointer<Label> m_tfNewPrice;
    QPointer<Label> m_tflastClose;
    QPointer<Label> m_tfheighPrice;
    QPointer<Label> m_tflowPrice;
    QPointer<FiveBuySell> m_fiveBuySell;
    QPointer<Button> m_clearBtn;
    QColor m_setcolor;
    QString m_market;      // of the quote of m_quotedCode
    QString m_exchange;    // its 1003 value
    QString m_quotedCode;  // the code whose quote is shown; empty: none
    QString m_enteredCode;
    // The next quote chooses the account even with a price typed (a new
    // code's first quote).
    bool m_accountFromQuote = true;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
    tradekit::LookUpWait m_quoteWait{this};
    int m_quoteType;
    int m_maxBuyType;
    int m_maxSellType;

private:
    void maximumTimedOut();
    // The maximum whose answer did not come is asked for again.
    void askLostMaximum();
};
