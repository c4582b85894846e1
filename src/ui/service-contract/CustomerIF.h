#pragma once
// CustomerIF (trading screen 110, "客户信息"): the logged-in customer's own
// record, read-only: name, customer number, identity-card number (masked)
// and mobile number. Every appearance asks for it (12364) and fills the
// customer number from the session at once; a reply fills each field whose
// value is not empty, from its first record. Leaving empties the fields.
//
// Main thread only.

#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>

class TextField;

class CustomerIF : public WTViewBaseController {
public:
    CustomerIF();

    [[nodiscard]] TextField* tx0() const { return m_tx0.data(); }
    [[nodiscard]] TextField* tx1() const { return m_tx1.data(); }
    [[nodiscard]] TextField* tx2() const { return m_tx2.data(); }
    [[nodiscard]] TextField* tx3() const { return m_tx3.data(); }

    // An identity number with the six characters before its last four
    // hidden: position i of n is "*" for n - 10 <= i <= n - 5.
    [[nodiscard]] static QString maskAccount(const QString& text);
    // The first record of the reply into the fields.
    void ShowClientInfoMSG();

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx1;
    QPointer<TextField> m_tx2;
    QPointer<TextField> m_tx3;
};
