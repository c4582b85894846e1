#pragma once
// AccountManager: the card of the customer's account manager (trading
// screen 89). On each appearance it asks for the manager of the first
// shareholder account (13058) and shows the name, the branch, the
// telephone (grouped "3-3-rest") and the contact text; the buttons dial
// the number or open a text message to it.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>

class AccountManager : public WTViewBaseController {
public:
    AccountManager();

    // "13912345678" -> "139-123-45678"; shorter texts as they are.
    [[nodiscard]] static QString groupedTelephone(const QString& number);

    [[nodiscard]] Label* cardLabel() const { return m_card; }
    [[nodiscard]] const QString& telephone() const { return m_telephone; }

    void loadSelfView() override;
    void showSelfView() override;
    void responseC(int number, const QVariant& userobj) override;

private:
    void open(const QString& scheme);

    QPointer<Label> m_card;
    QString m_telephone;
};
