#pragma once
// NeeqOrderForm: what the NEEQ order forms share on top of the quote order
// form (QuoteOrderForm): the limit and fixed-price form (slot 119), the
// deal confirmation (120) and the mutual-report confirmation (121).
//
//   accounts   the login's shareholder accounts as "<type name> <account>";
//              the order and the maximum take the chosen row's account and
//              market type; a login without any account is refused with a
//              message, and no request is sent without one
//   code       six characters, looked up as typed (11102 under the form's
//              quote type); until a quote arrives it is asked again every
//              5 s; a code beginning "83" steps the quantity by 1000, any
//              other by 100; only letters, digits and "." can be typed
//   quote      the proposed price (ask 1 for a buy, bid 1 for a sell, else
//              latest, else previous close) and the latest price red above
//              the previous close, green otherwise
//   maximum    12124 with the variant's business code, asked once per quote
//              while the label is empty or "-", and again when the price
//              changes; a refusal shows "-"
//   order      12526 with the variant's business code under one
//              OrderSubmission (waiting alert, 15 s result timer); the
//              contract number or the refusal shows once, also after the
//              form was left; the success alert's button goes back
//              (succeeded())
//
// Main thread only.

#include "platform/Timer.h"
#include "ui/trade-kit/QuoteOrderForm.h"

#include <memory>

class NeeqOrderForm : public QuoteOrderForm {
public:
    static constexpr double kQuoteRetrySeconds = 5.0;
    static constexpr int kCodeLength = 6;

    ~NeeqOrderForm() override;

    void setListType(const QVariant& type) override { m_listType = type; }
    // The list type in force (taken at every appearance).
    [[nodiscard]] int listType() const { return m_type; }
    [[nodiscard]] int selectrow() const;
    [[nodiscard]] bool isQuoteTimerRunning() const { return m_quoteTimer && m_quoteTimer->isValid(); }

    // The navigation bar's refresh: the quote of the code once.
    void refreshQuote();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willResignActive() override;
    void formReply(int number, const QVariant& userobj) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void requestAvailaleAmount() override;

protected:
    // quoteType: the form's 11102 type; maximumType its 12124 type (-1:
    // none); orderType its 12526 type.
    NeeqOrderForm(int quoteType, int maximumType, int orderType);

    // The last step of a subclass's loadView: the close button, the
    // account list over the rows, the code field's filter, the refresh
    // button; the root becomes the view.
    void finishForm(View* root, qreal accountY);
    // The texts of a list type; false for a type the form does not have.
    virtual bool applyListType(int type) = 0;
    [[nodiscard]] virtual QByteArray orderBusiness() const = 0;
    [[nodiscard]] virtual QByteArray maximumBusiness() const { return QByteArray(); }
    // A login without any account cannot trade.
    [[nodiscard]] bool refuseAccount() const override;
    // The counterparty of a mutual report and the agreement number.
    [[nodiscard]] virtual QString seat() const { return QString(); }
    [[nodiscard]] virtual QString counterparty() const { return QString(); }
    [[nodiscard]] virtual QString agreement() const { return QString(); }
    // The success alert was closed.
    virtual void succeeded() = 0;
    void resultClosed() override { succeeded(); }
    // The quote is shown and the maximum about to be asked.
    virtual void quoteShown() {}
    // The maximum's reply (or refusal) arrived.
    virtual void maximumArrived() {}

    bool sendConfirmed() override;
    [[nodiscard]] QString orderAccount() const override;
    [[nodiscard]] QString orderMarket() const override;
    bool chooseQuoteAccount(const QString& market) override;
    void quoteTaken() override;
    [[nodiscard]] bool retriesQuote() const override { return isQuoteTimerRunning(); }
    [[nodiscard]] QColor priceColor(const QString& latest, const QString& previousClose) const override;
    void requestMaximum(const QString& code) override;
    // The requests out were lost: a late answer is no longer counted.
    [[nodiscard]] int orderReplyType() const override { return m_orderType; }
    void askQuote(const QString& code) override;
    void codeCleared() override;

    // Whether the chosen row names an account of the login.
    [[nodiscard]] bool hasAccount() const;
    // Asks the maximum for the market, account, code and price.
    void sendMaximum(const QString& market, const QString& account, const QString& code, const QString& price);
    void stopQuoteTimer();
    // Pops the form when it is on top.
    void popWhenOnTop();
    // The trading menu of the current mode, when the form is on top.
    void showModeMenuWhenOnTop();

    int m_type = 0;

private:
    void showAccounts();

    QVariant m_listType;
    std::unique_ptr<Timer> m_quoteTimer;
    int m_maximumType;
    int m_orderType;
};
