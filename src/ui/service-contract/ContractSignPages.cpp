/*
 * Supplies three signing pages with their records, requests and replies, on top of the page design
 * of ContractSignPage. Each readRecord picks the record at CurrentRow() from a list in the shared
 * TradeCatalogue and sets introduction and documents; the request methods take their values from
 * the same record by tag and pass them through wire(). Replies arrive in responseC by number, with
 * the result text already in the catalogue. Where two pages use the same request, a reply type
 * sent along with it and read back from the catalogue shows which page asked.
 */
#include "ui/service-contract/ContractSignPages.h"

#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// Replies: the request's own number is its failure.
constexpr int kAgreementListFn = 12376;
// Success arrives under the next number, so the text of this request comes as 12379; the responseC
// methods test for the constant plus 1.
constexpr int kAgreementTextFn = 12378;
constexpr int kAgreementSignFn = 12380;
constexpr int kContractTextFn = 12384;
constexpr int kContractSignFn = 12386;

// Tags of the records.
const QString kTagCode = QStringLiteral("1864");
const QString kTagSerial = QStringLiteral("1800");
const QString kTagAccountLists = QStringLiteral("1819");
const QString kTagName = QStringLiteral("1862");
const QString kTagIntroduction = QStringLiteral("1865");
const QString kTagDocuments = QStringLiteral("1867");
const QString kTagTerm = QStringLiteral("6007");
const QString kTagRange = QStringLiteral("6008");
const QString kTagProduct = QStringLiteral("1090");
const QString kTagProductName = QStringLiteral("1091");
const QString kTagCompany = QStringLiteral("1115");

using econtract::wire;

// "a,b," from the entries of a list, each followed by a comma.
QString commaList(const QStringList& entries)
{
    // The trailing comma stays, and an empty entry keeps its place: "A" followed by an empty
    // string gives "A,,". An empty list gives an empty string.
    QString text;
    for (const QString& entry : entries)
        text += entry + u',';
    return text;
}

} // namespace

// ----- WTEContactSignView

WTEContactSignView::WTEContactSignView()
{
    setObjectName(QStringLiteral("WTEContactSignView"));
    setTitle(QStringLiteral("电子签名约定书"));
}

// The pointer leads into the catalogue's own list, so it is looked up again for each use and not
// stored. A row below 0 or past the end gives null.
const WTTableList* WTEContactSignView::chosenRecord() const
{
    const QList<WTTableList>& list = TradeCatalogue::Instance()->LIST12376;
    return CurrentRow() >= 0 && CurrentRow() < list.size() ? &list.at(CurrentRow()) : nullptr;
}

// Introduction and documents come from fields of the catalogue itself, not from the chosen record,
// which decides just the return value.
bool WTEContactSignView::readRecord()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    setIntroduction(catalogue->str1865);
    setDocuments(econtract::documentSet(catalogue->str1867));
    return chosenRecord() != nullptr;
}

// Without a record nothing is sent, yet the result is true, because false would make iconAction
// show the not-sent notice.
bool WTEContactSignView::requestDocumentText(const QString& ident)
{
    const WTTableList* record = chosenRecord();
    if (!record)
        return true;
    const QMap<QString, QString> values = econtract::recordDict(*record);
    return TradeCatalogue::Instance()->request12378(wire(values.value(kTagCode)), wire(ident),
                                                    wire(values.value(kTagSerial)),
                                                    replytype::kAgreementTextListPage);
}

// Signs the chosen agreement. Shareholder accounts and their types are added when the record's
// kTagAccountLists is "1"; otherwise both fields go out empty.
bool WTEContactSignView::requestSigning()
{
    const WTTableList* record = chosenRecord();
    if (!record)
        return true;
    const QMap<QString, QString> values = econtract::recordDict(*record);
    QString accounts;
    QString types;
    if (values.value(kTagAccountLists) == u"1") {
        const TradeDataEngine* engine = TradeDataEngine::Instance();
        // Such an agreement cannot be signed without an account. The notice here already tells the
        // user, so true is returned to keep a second notice from following.
        if (engine->GDYD1019.isEmpty()) {
            tradekit::showNotice(QStringLiteral("  您没有股东账号，无法签署该协议。"));
            return true;
        }
        accounts = commaList(engine->GDYD1019);
        // The types must line up with the accounts by position. value(i) gives an empty string
        // where no type is known, so accounts A and B with the single type "0" go out as "A,B,"
        // and "0,,".
        QStringList kinds;
        for (qsizetype i = 0; i < engine->GDYD1019.size(); ++i)
            kinds.append(engine->GDYD1021.value(i));
        types = commaList(kinds);
    }
    return TradeCatalogue::Instance()->request12380({.tag1864 = wire(values.value(kTagCode)), .business = "0",
        .accountType = wire(types), .shareholderAccount = wire(accounts), .openingTerm = "", .fundsRange = "",
        .serial = wire(values.value(kTagSerial))}, replytype::kAgreementSignListPage);
}

// The catalogue is shared with AgreemengSignController, which sends the same two requests.
// Comparing the stored types keeps this page from showing that page's replies or errors.
void WTEContactSignView::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const bool text = catalogue->TYPE12378 == replytype::kAgreementTextListPage;
    const bool sign = catalogue->TYPE12380 == replytype::kAgreementSignListPage;
    if (number == kAgreementTextFn + 1 && text)
        showDocumentText(catalogue->str12378No1208);
    else if (number == kAgreementSignFn + 1 && sign)
        showSigningResult(catalogue->str12380No1208);
    else if ((number == kAgreementTextFn && text) || (number == kAgreementSignFn && sign))
        econtract::showErrorText();
}

// ----- EContactSignView

EContactSignView::EContactSignView()
{
    setObjectName(QStringLiteral("EContactSignView"));
}

void EContactSignView::GetCurrentEContactInfo()
{
    const QList<WTTableList>& list = TradeCatalogue::Instance()->LIST12382;
    if (list.isEmpty())
        return;
    // The record is copied into a map, so the requests go on using these values if LIST12382
    // changes while the page is open. A row outside a filled list gives an empty map, which stands
    // for "no record".
    m_selectRowData = CurrentRow() >= 0 && CurrentRow() < list.size() ? econtract::recordDict(list.at(CurrentRow()))
                                                                       : QMap<QString, QString>();
}

bool EContactSignView::readRecord()
{
    GetCurrentEContactInfo();
    setIntroduction(TradeCatalogue::Instance()->str1865);
    if (m_selectRowData.isEmpty())
        setDocuments({});
    else if (m_selectRowData.contains(kTagDocuments))
        setDocuments(econtract::documentSet(m_selectRowData.value(kTagDocuments)));
    // The title is the product's name and can be set after the record has been read; an empty map
    // gives an empty title.
    setTitle(m_selectRowData.value(kTagProductName));
    return !m_selectRowData.isEmpty();
}

bool EContactSignView::requestDocumentText(const QString& ident)
{
    return TradeCatalogue::Instance()->request12384(wire(m_selectRowData.value(kTagProduct)),
                                                    wire(m_selectRowData.value(kTagCompany)), wire(ident),
                                                    wire(m_selectRowData.value(kTagSerial)));
}

// Needs no record check of its own, because iconAction calls it with m_hasRecord set, which means
// that m_selectRowData is not empty.
bool EContactSignView::requestSigning()
{
    return TradeCatalogue::Instance()->request12386(wire(m_selectRowData.value(kTagProduct)),
                                                    wire(m_selectRowData.value(kTagCompany)), "0",
                                                    wire(m_selectRowData.value(kTagSerial)));
}

// These two requests carry no reply type, so the reply number alone decides what is shown.
void EContactSignView::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == kContractTextFn + 1)
        showDocumentText(catalogue->str12384No1208);
    else if (number == kContractSignFn + 1)
        showSigningResult(catalogue->str12386No1208);
    else if (number == kContractTextFn || number == kContractSignFn)
        econtract::showErrorText();
}

// ----- AgreemengSignController

const QString AgreemengSignController::kQuoteRepurchaseAgreement = QStringLiteral("报价回购协议");

AgreemengSignController::AgreemengSignController()
{
    setObjectName(QStringLiteral("AgreemengSignController"));
}

// Refills m_EContact from the catalogue. If the catalogue has no agreements yet, it asks for them
// and returns with m_EContact empty; m_waitingForList then lets responseC complete the page when
// the list comes.
void AgreemengSignController::GetContactInfo()
{
    m_EContact.clear();
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (catalogue->LIST12376.isEmpty()) {
        m_waitingForList = true;
        if (!catalogue->request12376("0", "10", "", replytype::kAgreementsSignPage))
            econtract::showNotSent();
        return;
    }
    for (const WTTableList& record : catalogue->LIST12376)
        m_EContact.append(econtract::recordDict(record));
}

// Points into m_EContact, which GetContactInfo clears and refills. A pointer obtained before that
// call must not be used after it.
const QMap<QString, QString>* AgreemengSignController::chosenRecord() const
{
    return CurrentRow() >= 0 && CurrentRow() < m_EContact.size() ? &m_EContact.at(CurrentRow()) : nullptr;
}

// Recognised by an exact match of the agreement's name. True also means that chosenRecord() is not
// null, which addExtraRows relies on.
bool AgreemengSignController::isQuoteRepurchase() const
{
    const QMap<QString, QString>* record = chosenRecord();
    return record && record->value(kTagName) == kQuoteRepurchaseAgreement;
}

bool AgreemengSignController::readRecord()
{
    // Has to come first: chosenRecord looks into the list that this call fills.
    GetContactInfo();
    const QMap<QString, QString>* record = chosenRecord();
    setTitle(record ? record->value(kTagName) : QString());
    setIntroduction(record ? record->value(kTagIntroduction) : QString());
    setDocuments(record ? econtract::documentSet(record->value(kTagDocuments)) : QList<econtract::Document>());
    return record != nullptr;
}

// Splits "key:label" pairs, appending to both lists in step so that one index fits both. With
// "x;1:a,2:b" the part up to the semicolon is skipped, leaving keys 1, 2 and labels a, b. Text
// without a colon adds nothing, and the lists are not cleared here.
void AgreemengSignController::parseChoices(const QString& text, QStringList& keys, QStringList& labels)
{
    QStringView rest(text);
    if (const qsizetype semicolon = rest.indexOf(u';'); semicolon >= 0)
        rest = rest.sliced(semicolon + 1);
    for (qsizetype colon = rest.indexOf(u':'); colon >= 0; colon = rest.indexOf(u':')) {
        keys.append(rest.first(colon).toString().remove(u','));
        rest = rest.sliced(colon + 1);
        const qsizetype comma = rest.indexOf(u',');
        labels.append((comma >= 0 ? rest.first(comma) : rest).toString());
        // The comma stays at the front of the rest, so the next key is read as ",2"; removing
        // commas from the key turns it into "2".
        rest = comma >= 0 ? rest.sliced(comma) : QStringView();
    }
}

EntrustDropDownList* AgreemengSignController::addChoiceList(View& content, const QString& caption,
                                                            const QStringList& labels, qreal y)
{
    tradekit::makeLabel(&content, caption, RectF(10, y, 90, 30), 15, false);
    auto* list = new EntrustDropDownList(RectF(90, y, 210, 30));
    list->setList(labels);
    list->textField()->setPlaceholder(QStringLiteral("请选择"));
    // The last entry is preselected, and text and row must agree: three labels give the third text
    // and row 2. Without labels the text is empty and the row is -1.
    list->textField()->setText(labels.isEmpty() ? QString() : labels.last());
    list->setCurrentRow(int(labels.size()) - 1);
    list->setDelegate(this);
    content.addSubview(list);
    return list;
}

// Adds the two choice lists for the quote repurchase agreement and a plain gap of 20 for others.
// The old pointers are cleared first, as they belong to the previous build of the page.
qreal AgreemengSignController::addExtraRows(View& content, qreal y)
{
    m_khqx = nullptr;
    m_zjfw = nullptr;
    if (!isQuoteRepurchase())
        return y + 20;
    // parseChoices appends, so without clearing, a rebuilt page would show each choice twice.
    m_openDateList.clear();
    m_openDateKeyList.clear();
    m_assetsRangeList.clear();
    m_assetsRangeKeyList.clear();
    const QMap<QString, QString>& record = *chosenRecord();
    parseChoices(record.value(kTagTerm), m_openDateKeyList, m_openDateList);
    parseChoices(record.value(kTagRange), m_assetsRangeKeyList, m_assetsRangeList);
    // The second list first, so that the first one opens over it.
    m_zjfw = addChoiceList(content, QStringLiteral("资金范围："), m_assetsRangeList, y + 70);
    m_khqx = addChoiceList(content, QStringLiteral("开户期限："), m_openDateList, y + 20);
    // The lower list ends at y + 100, and rebuildPage puts the check box 20 below the returned
    // value. From y = 121 the lists start at 141 and 191, 211 is returned, and the check box is at
    // 231.
    return y + 90;
}

// Nothing to store on a choice: requestSigning reads the selected row from the lists when the user
// agrees.
void AgreemengSignController::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                  const IndexPath& indexPath)
{
    Q_UNUSED(list);
    Q_UNUSED(indexPath);
}

bool AgreemengSignController::requestDocumentText(const QString& ident)
{
    const QMap<QString, QString>* record = chosenRecord();
    if (!record)
        return true;
    return TradeCatalogue::Instance()->request12378(wire(record->value(kTagCode)), wire(ident),
                                                    wire(record->value(kTagSerial)),
                                                    replytype::kAgreementTextSignPage);
}

bool AgreemengSignController::requestSigning()
{
    const QMap<QString, QString>* record = chosenRecord();
    if (!record)
        return true;
    QString term;
    QString range;
    // The key is sent, not the label the user sees. value() gives an empty string for a row
    // outside the key list, and for other agreements both fields stay empty.
    if (isQuoteRepurchase()) {
        // A list without entries has no key to send.
        if (m_khqx)
            term = m_openDateKeyList.value(m_khqx->selectedRow());
        if (m_zjfw)
            range = m_assetsRangeKeyList.value(m_zjfw->selectedRow());
    }
    return TradeCatalogue::Instance()->request12380({.tag1864 = wire(record->value(kTagCode)), .business = "0",
        .accountType = "", .shareholderAccount = "", .openingTerm = wire(term), .fundsRange = wire(range),
        .serial = wire(record->value(kTagSerial))}, replytype::kAgreementSignSignPage);
}

// Every web document of this page opens the same address, from agreementPageURL();
// document.address is not used, just the name is passed on.
void AgreemengSignController::openWebDocument(const econtract::Document& document)
{
    econtract::openWebPage(econtract::agreementPageURL(), document.name);
}

// Besides texts and signing results, this page handles the agreement list it may have asked for
// itself. The types are compared for success and failure alike, so replies to other pages'
// requests pass unnoticed.
void AgreemengSignController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const bool list = catalogue->TYPE12376 == replytype::kAgreementsSignPage;
    const bool text = catalogue->TYPE12378 == replytype::kAgreementTextSignPage;
    const bool sign = catalogue->TYPE12380 == replytype::kAgreementSignSignPage;
    if (number == kAgreementListFn + 1 && list) {
        // Copies the new list into m_EContact before the test below looks at it.
        GetContactInfo();
        // A page shown before the list came has no record yet: it shows the
        // agreement now.
        if (m_waitingForList && !m_EContact.isEmpty()) {
            // Cleared once the list is there, so later list replies do not reload. The page is
            // rebuilt just when it has no record, because a rebuild would also reset the check box
            // and the choices.
            m_waitingForList = false;
            if (isviewupdate() && !hasRecord())
                reloadRecord();
        }
    } else if (number == kAgreementTextFn + 1 && text) {
        showDocumentText(catalogue->str12378No1208);
    } else if (number == kAgreementSignFn + 1 && sign) {
        showSigningResult(catalogue->str12380No1208);
    } else if ((number == kAgreementListFn && list) || (number == kAgreementTextFn && text) ||
               (number == kAgreementSignFn && sign)) {
        econtract::showErrorText();
    }
}
