/*
 * Lets the customer choose a fund company from a list and then opens a fund account there with
 * editable contact data. The tapped company is kept in one shared choice, which the form reads
 * both when it appears and when it sends. The list puts up its reading alert before switching to
 * the form; the form's appearance requests the customer data and tells the list to wait for that
 * request. The data reply then closes the alert in the list and fills the fields in the form.
 * Submitting sends those fields, plus identity values kept from the same reply.
 */
#include "ui/trade-fund/FundAccountScreens.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeText.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// The type under which the form requests the customer data. The list checks it too, so a 12052 or
// 12053 reply of another type leaves the reading alert up.
constexpr int kProfileType = 0;

// Judges the whole replacement and never filters it: with digits allowed, "12a" is refused
// outright rather than cut to "12". An empty replacement passes, so deleting always works.
bool openingCharacters(const QString& text, const std::function<bool(QChar)>& allowed)
{
    for (const QChar c : text) {
        if (!allowed(c))
            return false;
    }
    return true;
}

bool isAsciiDigit(QChar c)
{
    // Compares with the ASCII range because QChar::isDigit would also accept digits of other
    // scripts, such as full-width ones.
    return c >= u'0' && c <= u'9';
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

FundCompanyChoice& FundCompanyChoice::current()
{
    static FundCompanyChoice choice;
    // The static initialiser runs once, so repeated calls to current() register only one session
    // clearer. The lambda needs no capture because choice is static.
    static const bool registered = [] {
        TradeDataEngine::Instance()->addSessionClearer([] { choice.clear(); });
        return true;
    }();
    Q_UNUSED(registered);
    return choice;
}

// ----- the company list

FundCompanyTable::FundCompanyTable()
    : FundLabelMenu(QStringLiteral("FundCompanyTable"), QStringLiteral("选择基金公司"), {})
{
}

QStringList FundCompanyTable::buildRows() const
{
    return TradeCatalogue::Instance()->Array1089;
}

void FundCompanyTable::CompanyMenuEnter(int row)
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (row < 0 || row >= m_rows.size())
        return;
    // A second tap replaces the earlier alert and drops the request it was waiting for.
    closeReading();
    // The alert must exist before switchCurView: awaitReading ignores the form's request when
    // m_reading is null.
    m_reading = new AlertView(QStringLiteral("基金公司"), QStringLiteral("  读取中......"), this, QStringLiteral("返回"));
    m_reading->show();
    FundCompanyChoice& choice = FundCompanyChoice::current();
    // QStringList::value gives an empty string when Array1115 is shorter than the row list, so an
    // index past its end does not crash.
    choice.code = catalogue->Array1115.value(row);
    choice.name = catalogue->Array1089.value(row);
    choice.row = row;
    WTViewControllerMgr::Instance()->switchCurView(FundOpenForm::kSlot);
}

void FundCompanyTable::awaitReading()
{
    if (m_reading)
        m_readingRequest.keepSent();
}

void FundCompanyTable::readingLost()
{
    // Without an alert nobody is waiting, so a late loss shows no notice.
    if (!m_reading)
        return;
    closeReading();
    auto* form = WTViewControllerMgr::Instance()->screenAt(FundOpenForm::kSlot);
    if (auto* shown = dynamic_cast<FundOpenForm*>(form); shown && shown->isviewupdate())
        ViewControllerHUD::showTimeoutNotice(shown->view());
}

void FundCompanyTable::closeReading()
{
    // Forgets the request first, so that a closed alert cannot lead to a time-out notice later.
    // m_reading is cleared before the dismissal, so code run by the dismissal already sees no
    // alert.
    m_readingRequest.forget();
    if (AlertView* reading = m_reading.data()) {
        m_reading = nullptr;
        reading->dismissWithClickedButtonIndex(0, false);
    }
}

void FundCompanyTable::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // 11925 refreshes the rows, 12053 ends the reading, and 12052 is its failure. The failure text
    // is shown only while the alert is up, so the same failure without a tap here stays silent.
    if (number == 11925) {
        m_rows = catalogue->Array1089;
        if (TableView* table = tableView())
            table->reloadData();
    } else if (number == 12053 && catalogue->TYPE12052 == kProfileType) {
        closeReading();
    } else if (number == 12052 && catalogue->TYPE12052 == kProfileType && m_reading) {
        closeReading();
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
    }
}

// ----- the form

FundOpenForm::FundOpenForm() : FundForm(QStringLiteral("FundOpenForm"), QStringLiteral("基金开户")) {}

void FundOpenForm::buildForm(View* content)
{
    // The content is kEditOffset taller than the visible area, which leaves room to lift it by
    // that amount while one of the three lowest fields is edited.
    m_scroll = makeScrollContent(content, content->bounds().height() + kEditOffset);
    View* rows = m_scroll;
    m_company = addShownField(rows, QStringLiteral("基金公司"), rowY(0));
    m_account = addField(rows, QStringLiteral("基金账号"), rowY(2), FieldInput::Any, KeyboardType::NamePhonePad);
    m_account->setClearsOnBeginEditing(true);
    m_address = addField(rows, QStringLiteral("联系地址"), rowY(3), FieldInput::Any, KeyboardType::Default);
    m_postcode = addField(rows, QStringLiteral("邮政编码"), rowY(4), FieldInput::Any, KeyboardType::Default);
    m_telephone = addField(rows, QStringLiteral("电话号码"), rowY(5), FieldInput::Any, KeyboardType::Default);
    m_mobile = addField(rows, QStringLiteral("手机号码"), rowY(6), FieldInput::Any, KeyboardType::Default);
    m_email = addField(rows, QStringLiteral("电子邮件"), rowY(7), FieldInput::Any, KeyboardType::Default);
    addSubmitButton(rows, QStringLiteral("开户"), RectF(130, 340, 80, 40));
    lift().setContent(m_scroll, kEditOffset);
    lift().addFields({m_telephone, m_mobile, m_email});
    m_kind = addChoice(rows, QStringLiteral("开户类型"), rowY(1), {});
}

void FundOpenForm::setKind(int kind)
{
    // Any value other than 1 becomes 0, so 2 selects a new account. The list must be filled before
    // this call, since the shown text is read from it.
    m_openKind = kind == 1 ? 1 : 0;
    m_kind->setCurrentRow(m_openKind);
    m_kind->textField()->setText(m_kind->list().value(m_openKind));
    m_account->setEnabled(m_openKind == 1);
    m_account->setAlpha(m_openKind == 1 ? 1.0 : 0.6);
    // The text for a new account is only a hint; sendOrder leaves it out. Either choice discards
    // an account number typed before.
    m_account->setText(m_openKind == 1 ? QString() : QStringLiteral("无须填写"));
}

void FundOpenForm::viewWillAppear(bool animated)
{
    FundForm::viewWillAppear(animated);
    // Only a request that was really sent is awaited.
    if (TradeCatalogue::Instance()->request12052(kProfileType)) {
        auto* companies = WTViewControllerMgr::Instance()->screenAt(FundCompanyTable::kSlot);
        if (auto* table = dynamic_cast<FundCompanyTable*>(companies))
            table->awaitReading();
    }
    const FundCompanyChoice& choice = FundCompanyChoice::current();
    // A row outside the current list, such as -1, falls back to the stored name.
    m_company->setText(TradeCatalogue::Instance()->Array1089.value(choice.row, choice.name));
    // Later appearances blank the contact fields, so the previous data does not remain while the
    // new reply is out.
    if (!m_isFirstEnter) {
        for (TextField* field : {m_address.data(), m_postcode.data(), m_telephone.data(), m_mobile.data(),
                                 m_email.data()})
            field->setText(QString());
    }
    m_isFirstEnter = false;
    m_kind->setList({QStringLiteral("新开账户"), QStringLiteral("增加用户")});
    setKind(0);
}

void FundOpenForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    FundForm::dropdownListDidSelectRowAtIndexPath(list, indexPath);
    if (&list == m_kind.data())
        setKind(indexPath.row);
}

bool FundOpenForm::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    Q_UNUSED(location);
    Q_UNUSED(length);
    if (&field == m_postcode.data() || &field == m_mobile.data())
        return openingCharacters(replacement, isAsciiDigit);
    if (&field == m_telephone.data())
        return openingCharacters(replacement, [](QChar c) { return isAsciiDigit(c) || c == u'-'; });
    if (&field == m_email.data()) {
        static const QString more = QStringLiteral("@._-+");
        return openingCharacters(replacement, [](QChar c) { return isAsciiAlnum(c) || more.contains(c); });
    }
    if (&field == m_account.data())
        return openingCharacters(replacement, isAsciiAlnum);
    // The remaining fields, such as the address, take any text.
    return true;
}

void FundOpenForm::iconAction()
{
    closeAction();
    m_submission.place([this] { return sendOrder(); });
}

bool FundOpenForm::sendOrder()
{
    const auto gb = [](const QString& text) { return trade::toGB18030(text); };
    // The account number goes out only for kind 1; for kind 0 the field holds the hint and an
    // empty value is sent.
    const bool added = m_openKind == 1;
    const bool sent = TradeCatalogue::Instance()->request11918({.companyCode = gb(FundCompanyChoice::current().code),
        .fundsPassword = "", .address = gb(m_address->text()), .postcode = gb(m_postcode->text()),
        .telephone = gb(m_telephone->text()), .mobile = gb(m_mobile->text()), .email = gb(m_email->text()),
        .openingKind = added ? "1" : "0", .fundAccount = added ? gb(m_account->text()) : QByteArray(),
        .customerName = m_1018.toUtf8(), .tag1184 = gb(m_1184), .identityNumber = gb(m_1183)});
    if (!sent)
        tradekit::showNotice(QStringLiteral("  开户资料过长，请修改后再提交。"));
    return sent;
}

void FundOpenForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12053:
        // Replies of types other than 0 and 1 must not overwrite the fields.
        if (catalogue->TYPE12052 != 0 && catalogue->TYPE12052 != 1)
            return;
        // These three values have no field on the form; they are kept here for sendOrder to send
        // back with the opening.
        m_1018 = catalogue->KHZL1018;
        m_1183 = catalogue->KHZL1183;
        m_1184 = catalogue->KHZL1184;
        m_address->setText(catalogue->KHZL1182);
        m_postcode->setText(catalogue->KHZL1185);
        m_telephone->setText(catalogue->KHZL1290);
        m_mobile->setText(catalogue->KHZL2002);
        m_email->setText(catalogue->KHZL1025);
        m_company->setText(catalogue->Array1089.value(FundCompanyChoice::current().row,
                                                      FundCompanyChoice::current().name));
        return;
    case 11918:
    case 11919:
        // Both numbers end the opening: 11919 is passed on as success, 11918 as failure. The
        // contract number is shown only when orderAccepted agrees.
        if (orderAccepted(true, number == 11919))
            showResult(QStringLiteral("  开户请求提交成功。合同号为：") + catalogue->JJKH1042);
        return;
    default:
        return;
    }
}
