#pragma once
// ContractSignPage: the page design every signing screen shares (product
// contract 54, electronic-signature agreement 52, account agreement 55):
// the introductory text, one link per document of the set, the check box
// "我已仔细阅读并完全接受相关条款" and the buttons "同意签署" and "不同意".
//
// The screen manager presets the record index (setSelectRow) and shows the
// page; every appearance reads the record afresh and rebuilds the page, so
// the check box starts clear. A text document's link asks the server for
// its text, a web document's link opens the browser; signing needs the
// check box. A subclass says where its record comes from and sends its
// requests; the page shows the replies: a document's text in an alert
// titled with the document's name, the signing result in an alert whose
// closing returns to the previous screen, a failure with the engine's
// error text.
//
// A record index outside the engine's list gives a page without record:
// no title, text or documents, and agreeing sends nothing.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class ContractSignPage : public WTTableViewBaseController, public AlertViewDelegate {
public:
    static constexpr int kDeclineTag = 1;
    static constexpr int kDocumentTagBase = 10;
    static constexpr int kCheckBoxTag = 1;
    static constexpr qreal kTextFontSize = 17;
    static const QString kCheckText;   // "我已仔细阅读并完全接受相关条款"
    static const QString kNotAcceptedText;  // "请仔细阅读并接受相关条款"

    ContractSignPage();
    ~ContractSignPage() override;

    // ----- the record
    void setSelectRow(const QVariant& row) override { m_selectRow = row; }
    [[nodiscard]] QVariant SelectRow() const { return m_selectRow; }
    [[nodiscard]] int CurrentRow() const { return m_currentRow; }
    [[nodiscard]] const QList<econtract::Document>& ComplexInfoArray() const { return m_documents; }
    // The document tapped last (-1: none yet).
    [[nodiscard]] int documentIndex() const { return m_documentIndex; }

    // ----- the page as built by the last appearance
    [[nodiscard]] Label* lb0() const { return m_lb0.data(); }
    [[nodiscard]] Button* btn() const { return m_btn.data(); }
    [[nodiscard]] Button* documentLink(int index) const;
    [[nodiscard]] Button* agreeButton() const { return m_agree.data(); }
    [[nodiscard]] Button* declineButton() const { return m_decline.data(); }
    // The page's content under "Default" (findViewDict).
    [[nodiscard]] ScrollView* contentView() const { return m_content.data(); }
    [[nodiscard]] AlertView* AlertMsg() const { return m_alertMsg.data(); }

    // The tag of "同意签署".
    [[nodiscard]] virtual int agreeTag() const { return 1001; }

    // Toggles the check box.
    void checkBtnAction();
    // The page's buttons by tag: agree, decline, a document link.
    void iconAction(int tag);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void didDismissWithButtonIndex(AlertView& alert, int index) override;

protected:
    // Reads the record at CurrentRow(): the title, the introductory text
    // and the document set (setDocuments); false when there is none.
    virtual bool readRecord() = 0;
    // Sends the request of a document's text; false when it was not sent.
    virtual bool requestDocumentText(const QString& ident) = 0;
    // Sends the signing request; false when it was not sent.
    virtual bool requestSigning() = 0;
    // Opens a web document.
    virtual void openWebDocument(const econtract::Document& document);
    // Rows the page adds under the document links, from y; the y below them.
    virtual qreal addExtraRows(View& content, qreal y) { Q_UNUSED(content); return y; }

    void setIntroduction(const QString& text) { m_introduction = text; }
    void setDocuments(const QList<econtract::Document>& documents) { m_documents = documents; }
    [[nodiscard]] bool hasRecord() const { return m_hasRecord; }
    // Reads the record and builds the page from it (on every appearance).
    void reloadRecord();
    void rebuildPage();

    // Reply handling, for the subclasses' responseC.
    void showDocumentText(const QString& text);
    void showSigningResult(const QString& text);

private:
    void addDocumentLinks(View& content, qreal& y);

    QVariant m_selectRow;
    int m_currentRow = 0;
    bool m_hasRecord = false;
    QString m_introduction;
    QList<econtract::Document> m_documents;
    int m_documentIndex = -1;
    QPointer<View> m_root;
    QPointer<ScrollView> m_content;
    QPointer<Label> m_lb0;
    QPointer<Button> m_btn;
    QPointer<Button> m_agree;
    QPointer<Button> m_decline;
    QList<QPointer<Button>> m_links;
    QPointer<AlertView> m_alertMsg;
};
