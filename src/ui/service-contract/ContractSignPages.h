#pragma once
// The three signing screens on the ContractSignPage design:
//
//   WTEContactSignView (52, "电子签名约定书")  an agreement of the engine's
//       list (12376) at the preset index; introduction and documents from
//       the engine's str1865 and str1867 (set by the list that opens it);
//       text 12378 (type 0), signature 12380 (type 2) with the account lists
//       when the agreement's 1819 is "1"
//   EContactSignView (54)                     a product contract of the
//       engine's list (12382) at the preset index, copied on appearance;
//       titled with its 1091; text 12384, signature 12386
//   AgreemengSignController (55)              an agreement of the engine's
//       list (12376) at the preset index, from the e-signing menu; text 12378
//       (type 1), signature 12380 (type 3); "报价回购协议" adds the account
//       term and funds range drop-downs whose keys go with the signature;
//       every web document opens the firm's agreement page
//
// Each acts only on the replies of its own requests (the types of the
// shared functions). Main thread only.

#include "ui/service-contract/ContractSignPage.h"
#include "ui/trade-framework/DropDownList.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>

class EntrustDropDownList;
struct WTTableList;

class WTEContactSignView : public ContractSignPage {
public:
    WTEContactSignView();

    void responseC(int number, const QVariant& userobj) override;

protected:
    bool readRecord() override;
    bool requestDocumentText(const QString& ident) override;
    bool requestSigning() override;

private:
    // The chosen record of the engine's agreement list, when it is there.
    [[nodiscard]] const WTTableList* chosenRecord() const;
};

class EContactSignView : public ContractSignPage {
public:
    EContactSignView();

    [[nodiscard]] const QMap<QString, QString>& selectRowData() const { return m_selectRowData; }

    // Copies the chosen product record (kept when the list is empty).
    void GetCurrentEContactInfo();
    void responseC(int number, const QVariant& userobj) override;

protected:
    bool readRecord() override;
    bool requestDocumentText(const QString& ident) override;
    bool requestSigning() override;

private:
    QMap<QString, QString> m_selectRowData;
};

class AgreemengSignController : public ContractSignPage, public EntrustDropDownListDelegate {
public:
    static const QString kQuoteRepurchaseAgreement;  // "报价回购协议"

    AgreemengSignController();

    [[nodiscard]] int agreeTag() const override { return 0; }
    [[nodiscard]] const QList<QMap<QString, QString>>& EContact() const { return m_EContact; }
    [[nodiscard]] EntrustDropDownList* khqx() const { return m_khqx.data(); }
    [[nodiscard]] EntrustDropDownList* zjfw() const { return m_zjfw.data(); }
    [[nodiscard]] const QStringList& openDateKeyList() const { return m_openDateKeyList; }
    [[nodiscard]] const QStringList& assetsRangeKeyList() const { return m_assetsRangeKeyList; }

    // The agreement records of the engine's list; asks for the list when it
    // is empty.
    void GetContactInfo();
    // A choice list text ("caption;key:label,key:label") into its keys and
    // labels, in order.
    static void parseChoices(const QString& text, QStringList& keys, QStringList& labels);

    void responseC(int number, const QVariant& userobj) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    bool readRecord() override;
    bool requestDocumentText(const QString& ident) override;
    bool requestSigning() override;
    void openWebDocument(const econtract::Document& document) override;
    qreal addExtraRows(View& content, qreal y) override;

private:
    [[nodiscard]] const QMap<QString, QString>* chosenRecord() const;
    [[nodiscard]] bool isQuoteRepurchase() const;
    EntrustDropDownList* addChoiceList(View& content, const QString& caption, const QStringList& labels, qreal y);

    QList<QMap<QString, QString>> m_EContact;
    QStringList m_openDateList;
    QStringList m_openDateKeyList;
    QStringList m_assetsRangeList;
    QStringList m_assetsRangeKeyList;
    QPointer<EntrustDropDownList> m_khqx;
    QPointer<EntrustDropDownList> m_zjfw;
    bool m_waitingForList = false;
};
