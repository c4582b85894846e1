/*
 * Builds and runs the form that registers a fixed-amount fund plan. Appearing starts a chain of
 * requests: available funds, then companies, then the first company's fund list. A fund enters the
 * form through a typed code or through the wheels, and both ways end in fillForm, which reads rows
 * that fillFundList copied from the shared catalogue. Replies arrive in formReply, where the
 * request's type and its wait decide whether this form takes them. Sending copies the typed values
 * before clearing the form, so that a risk warning can be confirmed by a second sending.
 */
#include "ui/trade-fund/AIPOpen.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-fund/FundFormKit.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "util/Util.h"

namespace {

using fundform::argument;

QString planValue(const ListNormal& row, const char16_t* tag)
{
    const QString value = WTRow::valueOfTag(row, QStringView(tag));
    return value.isNull() ? QString() : value;
}

} // namespace

// The waiting text is the one shared by the fund forms. The other two send the customer to the
// order list, because a missing answer doesn't tell whether the registration went in.
AIPOpen::AIPOpen() : FundForm(QStringLiteral("AIPOpen"), QStringLiteral("基金定时定额登记"))
{
    m_submission.setTexts({fundform::orderTexts().waiting,
                           QStringLiteral("请请求超时，请查看委托查询，确认是否成功提交!"),
                           QStringLiteral("委托请求已发送，请查看委托查询，确认是否成功提交!")});
}

// Lays out one half of a two-column row: a 65-wide caption and a 90-wide field. With x = 160 the
// caption covers 160 to 225 and the field 225 to 315; with x = 0 the field ends at 155, clear of
// the second column. addField gets an empty caption and its frame is replaced, since the label is
// made here.
TextField* AIPOpen::addPlanField(View* parent, const QString& caption, qreal x, qreal y)
{
    Label* label = tradekit::makeLabel(parent, caption, RectF(x, y, 65, 30), 15);
    label->setFont(Fonts::systemFont(15));
    TextField* field = addField(parent, QString(), y, FieldInput::Any, KeyboardType::Default);
    field->setFrame(RectF(x + 65, y, 90, 30));
    return field;
}

void AIPOpen::buildForm(View* content)
{
    content->setBackgroundColor(palette::kFormBackground);
    m_mainView = makeScrollContent(content, 640);
    m_mainView->setBackgroundColor(palette::kFormBackground);
    View* rows = m_mainView;
    m_fundCode = addPlanField(rows, QStringLiteral("基金代码"), 0, 10);
    m_fundCode->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    m_fundCode->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    setInput(m_fundCode, FieldInput::Code);
    m_btnDetail = new Button(Button::Type::RoundedRect, RectF(160, 10, 80, 30));
    m_btnDetail->setTitle(QStringLiteral("详细信息"));
    // Stays hidden until fillForm has put a fund in the form, as detailAction needs a selected
    // row.
    m_btnDetail->setHidden(true);
    m_btnDetail->addTarget(Control::TouchUpInside, [this](Control&) { detailAction(); });
    rows->addSubview(m_btnDetail);
    m_fundCompany = addPlanField(rows, QStringLiteral("基金公司"), 0, 50);
    m_fundCompany->setPlaceholder(QStringLiteral("请选择"));
    m_fundName = addPlanField(rows, QStringLiteral("基金名称"), 160, 50);
    m_fundName->setPlaceholder(QStringLiteral("请选择"));
    m_AIPType = addPlanField(rows, QStringLiteral("定投方式"), 0, 90);
    m_cycleDay = addPlanField(rows, QStringLiteral("周期发送日"), 160, 90);
    m_cycleDay->setKeyboardType(KeyboardType::NumberPad);
    setInput(m_cycleDay, FieldInput::Code);
    tradekit::setNumberInput(m_cycleDay, tradekit::NumberKind::Whole);
    m_startDate = addPlanField(rows, QStringLiteral("开始日期"), 0, 130);
    m_endDate = addPlanField(rows, QStringLiteral("结束日期"), 160, 130);
    tradekit::makeLabel(rows, QStringLiteral("定投类型"), RectF(0, 170, 65, 30), 15);
    // The radio has no target and starts selected: it states the plan type and can't be switched
    // off here.
    auto* radio = new Button(Button::Type::Custom, RectF(115, 175, 22, 23));
    radio->setImage(Image::named(QStringLiteral("Btn_unSelected.png")));
    radio->setImage(Image::named(QStringLiteral("Btn_Selected.png")), Button::Selected);
    radio->setSelected(true);
    rows->addSubview(radio);
    tradekit::makeLabel(rows, QStringLiteral("定投申购"), RectF(140, 170, 80, 30), 15, false);
    m_AIPAmount = addPlanField(rows, QStringLiteral("定投金额"), 0, 210);
    m_AIPAmount->setKeyboardType(KeyboardType::NumberPad);
    setInput(m_AIPAmount, FieldInput::Money);
    tradekit::makeLabel(rows, QStringLiteral("可用资金"), RectF(160, 210, 65, 30), 15);
    m_availableAmount = tradekit::makeLabel(rows, QString(), RectF(225, 210, 90, 30), 15, false);
    Button* done = new Button(Button::Type::RoundedRect, RectF(120, 270, 80, 30));
    done->setTitle(QStringLiteral("确定"));
    done->addTarget(Control::TouchUpInside, [this](Control&) { submitPressed(); });
    rows->addSubview(done);
    m_submit = done;
    m_submission.setButton(done);
    Label* note = tradekit::makeLabel(rows, QStringLiteral("提示：实际扣款日如遇节假日顺延，该月无该扣款日时该月不扣款。"),
                                      RectF(0, 310, 320, 50), 15);
    note->setTextColor(palette::kAlertText);
    note->setNumberOfLines(0);
    note->setAdjustsFontSizeToFitWidth(false);

    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The name is shown and the code is sent, so both lists must have an entry before a default
    // mode is set; otherwise both stay empty until the mode wheel is used.
    if (!engine->array1398Name.isEmpty() && !engine->array1398.isEmpty()) {
        m_AIPType->setText(engine->array1398Name.first());
        m_AIPTypeCode = engine->array1398.first();
    }
    if (!engine->array1397.isEmpty())
        m_cycleDay->setPlaceholder(QStringLiteral("输入") + engine->array1397.first());
}

void AIPOpen::viewWillAppear(bool animated)
{
    FundForm::viewWillAppear(animated);
    m_strBeginDate = TradeHelper::Instance()->getEndDate();
    m_strEndDate = TradeHelper::Instance()->getDate(30);
    m_startDate->setText(m_strBeginDate);
    m_endDate->setText(m_strEndDate);
    m_mArray.clear();
    m_selectrow = 0;
    requestFunds();
}

void AIPOpen::requestFunds()
{
    TradeCatalogue::Instance()->request11104("0", "1", replytype::kFundsPlan);
    // The wait starts whatever request11104 did, so even a request that never left ends in
    // fundsTimedOut, which carries the chain on to the companies.
    m_fundsWait.await();
}

void AIPOpen::fundsTimedOut()
{
    // Left meanwhile: nobody waits for them.
    if (!isviewupdate())
        return;
    // The companies normally follow the funds' reply in formReply. They're asked here too, so that
    // a lost amount doesn't leave the company wheel without a list.
    tradekit::MaximumWait::showLost(*m_availableAmount, view());
    requestCompanies();
}

void AIPOpen::requestCompanies()
{
    // A list already held is kept across appearances. The wait begins only if the request reports
    // success, and it's keyed by an empty string because this question has no code; askAgainIfLost
    // must use the same key.
    if (m_companyNameArray.isEmpty()
        && TradeCatalogue::Instance()->request11924("", "0", "100", replytype::kCompaniesPlan))
        m_companiesWait.asked(QString());
}

void AIPOpen::requestCompanyFunds(int infoType)
{
    // The type chooses the wait, and the wait later tells formReply whether to fill the form or
    // just keep the list. Forgetting the previous question first leaves nothing pending if the new
    // request isn't sent.
    const bool first = infoType == replytype::kFundInfoPlanCompany;
    tradekit::LookUpWait& wait = first ? m_companyFundsWait : m_infoWait;
    wait.forget();
    // m_infoWait serves both a company picked on the wheel and a typed code; this flag records
    // which, so that a repeat asks the right question.
    if (!first)
        m_infoByCompany = true;
    if (TradeCatalogue::Instance()->request11916({.fundCode = "", .start = "0", .count = "100", .tag1321 = "0",
            .tag1395 = "", .companyCode = argument(m_fundCompanyCode), .tag1412 = ""}, infoType))
        wait.asked(m_fundCompanyCode);
}

void AIPOpen::askAgainIfLost()
{
    // The loss is read from the amount label itself, where fundsTimedOut marked it.
    if (tradekit::MaximumWait::wasLost(*m_availableAmount))
        requestFunds();
    // The two are alternatives because a reply with companies asks for the first company's funds
    // by itself; asking for both would send that request twice.
    if (m_companiesWait.wasLost(QString()))
        requestCompanies();
    else if (m_companyFundsWait.wasLost(m_fundCompanyCode))
        requestCompanyFunds(replytype::kFundInfoPlanCompany);
    // The key compared has to be the one the wait was started with: the company code after a wheel
    // choice, the typed fund code after a look-up.
    if (m_infoByCompany) {
        if (m_infoWait.wasLost(m_fundCompanyCode))
            requestCompanyFunds(replytype::kFundInfoPlanCode);
    } else {
        askFundInfoAgainIfLost(m_infoWait, m_fundCode->text(), replytype::kFundInfoPlanCode);
    }
}

void AIPOpen::viewWillDisappear(bool animated)
{
    FundForm::viewWillDisappear(animated);
    if (m_sheet)
        m_sheet->dismissWithClickedButtonIndex(0, false);
    // setClear also forgets m_infoWait, which is why only the other three waits are dropped below.
    // A reply that comes after leaving then has no wait to take in formReply.
    setClear();
    m_fundsWait.forget();
    m_companiesWait.forget();
    m_companyFundsWait.forget();
}

// Empties what the customer typed or picked for the fund. The dates, the mode and the company code
// stay, and sendPlan still reads them after sendOrder has called this.
void AIPOpen::setClear()
{
    for (TextField* field : {m_fundCode.data(), m_fundName.data(), m_AIPAmount.data(), m_fundCompany.data(),
                             m_cycleDay.data()})
        field->setText(QString());
    m_btnDetail->setHidden(true);
    m_infoWait.forget();
}

// Runs on each change of the code field. A code of the wrong length drops the fund shown and its
// pending look-up; one that codeEdit accepts ends the editing and starts a new look-up.
void AIPOpen::stopEditing()
{
    const QString code = m_fundCode->text();
    if (code.isEmpty())
        return;
    // The amount goes too, as it was entered for the fund the old code named.
    if (code.size() != fundform::kCodeLength) {
        m_fundName->setText(QString());
        m_AIPAmount->setText(QString());
        m_btnDetail->setHidden(true);
        m_infoWait.forget();
    }
    const entrust::CodeEdit edit =
        entrust::codeEdit(code, m_fundCode->isEditing(), fundform::kCodeLength, fundform::kCodeLength);
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_fundCode);
    m_fundCode->setText(edit.code);
    // The fund shown is the old code's until the new one's look-up finds it.
    m_fundName->setText(QString());
    m_btnDetail->setHidden(true);
    m_infoWait.forget();
    // Set before asking, so that if this look-up is lost the registration button repeats it by
    // code, not by company.
    m_infoByCompany = false;
    askFundInfo(m_infoWait, edit.code, replytype::kFundInfoPlanCode);
}

// Copies the catalogue's rows into the form's own lists, so later steps don't depend on the shared
// catalogue, which another reply may refill. With fill set, the first row also goes into the form.
void AIPOpen::fillFundList(bool fill)
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    m_fundArray.clear();
    m_fundNameArray.clear();
    for (const FundMessageTableList& row : catalogue->JJXX11917) {
        ListNormal generic;
        // A row with a head is taken over as it is; planValue can then read both kinds by tag.
        if (!row.WTHead.isEmpty()) {
            generic = row;
        } else {
            // Typed rows: the tags the form reads.
            for (int tag : {1090, 1091, 1089, 1115, 1094, 1123, 1336}) {
                const QString value = WTRow::valueForTag(row, tag);
                // A missing tag is left out, while a present but empty value is still added.
                if (!value.isNull())
                    WTRow::appendField(generic, QString::number(tag), value);
            }
        }
        m_fundArray.append(generic);
        // Appended for each row, even when the name is empty: the fund wheel's row number is used
        // directly as the index into m_fundArray, so both lists must keep the same length and
        // order.
        m_fundNameArray.append(planValue(generic, u"1091"));
    }
    // Row 0 counts as selected even when the form isn't filled; the hidden detail button keeps it
    // out of reach until fillForm runs.
    m_selectedDateRow = m_fundArray.isEmpty() ? -1 : 0;
    if (fill && !m_fundArray.isEmpty())
        fillForm(0);
}

// Sets code, name, company and company code from one row, so the four always match after a fund is
// chosen. A row outside the list changes nothing.
void AIPOpen::fillForm(int row)
{
    if (row < 0 || row >= m_fundArray.size())
        return;
    const ListNormal& fund = m_fundArray.at(row);
    m_selectedDateRow = row;
    m_fundCode->setText(planValue(fund, u"1090"));
    m_fundCompany->setText(planValue(fund, u"1089"));
    m_fundCompanyCode = planValue(fund, u"1115");
    m_fundName->setText(planValue(fund, u"1091"));
    m_btnDetail->setHidden(false);
}

bool AIPOpen::shouldBeginEditing(TextField& field)
{
    const auto wheelOf = [&]() -> std::optional<Wheel> {
        if (&field == m_fundCompany.data())
            return Wheel::Company;
        if (&field == m_fundName.data())
            return Wheel::FundName;
        if (&field == m_AIPType.data())
            return Wheel::Mode;
        if (&field == m_startDate.data())
            return Wheel::StartDate;
        if (&field == m_endDate.data())
            return Wheel::EndDate;
        return std::nullopt;
    };
    if (const std::optional<Wheel> wheel = wheelOf()) {
        // The keyboard of the code or amount field is put away before the sheet opens. Returning
        // false then keeps the wheel's own field from being typed in, so its text comes from a
        // list or the date picker.
        m_fundCode->resignFirstResponder();
        m_AIPAmount->resignFirstResponder();
        openWheel(*wheel);
        return false;
    }
    // The amount row lies at 210, so scrolling by 160 leaves it 50 below the top, away from the
    // keyboard.
    if (&field == m_AIPAmount.data())
        m_mainView->setContentOffset(PointF(0, 160), true);
    return true;
}

TextField* AIPOpen::wheelField(Wheel wheel) const
{
    switch (wheel) {
    case Wheel::Company: return m_fundCompany.data();
    case Wheel::FundName: return m_fundName.data();
    case Wheel::Mode: return m_AIPType.data();
    case Wheel::StartDate: return m_startDate.data();
    case Wheel::EndDate: return m_endDate.data();
    }
    return nullptr;
}

void AIPOpen::openWheel(Wheel wheel)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const bool date = wheel == Wheel::StartDate || wheel == Wheel::EndDate;
    if (!date) {
        const QStringList& list = wheel == Wheel::Company  ? m_companyNameArray
                                  : wheel == Wheel::FundName ? m_fundNameArray
                                                             : engine->array1398Name;
        // Returns before any state changes: with nothing to choose from, an open sheet and its
        // wheel stay as they are.
        if (list.isEmpty())
            return;
        // A copy, so the rows on the wheel don't change if a reply replaces the lists while the
        // sheet is open.
        m_mArray = list;
    }
    m_wheel = wheel;
    // Closed under its cancel index because m_wheel already names the new wheel; a confirmation
    // now would apply the old sheet's row to the wrong field.
    if (m_sheet)
        m_sheet->dismissWithClickedButtonIndex(m_sheet->cancelButtonIndex(), false);
    // The title is twelve line breaks, which make the sheet tall enough for the 216-high picker
    // laid over it.
    m_sheet = new ActionSheet(QString(12, u'\n'), this, QStringLiteral("取消"), QString(), {QStringLiteral("确定")});
    m_sheet->setFilledView(wheelField(wheel));
    m_sheet->showInView(view());
    if (date) {
        m_datePickerView = new DatePicker(RectF(25, 10, 270, 216));
        m_datePickerView->setDatePickerMode(DatePicker::Mode::Date);
        // The same zone must be used when confirmWheel formats the date, or the day could shift.
        m_datePickerView->setTimeZone(Util::exchangeTimeZone());
        m_datePickerView->setDate(
            TradeHelper::Instance()->StringChangeDate(wheel == Wheel::StartDate ? m_strBeginDate : m_strEndDate));
        m_sheet->addSubview(m_datePickerView);
        return;
    }
    m_pickerView = new PickerView(RectF(25, 10, 270, 216));
    m_pickerView->setDataSource(this);
    m_pickerView->setDelegate(this);
    m_pickerView->setShowsSelectionIndicator(true);
    m_sheet->addSubview(m_pickerView);
    m_pickerView->reloadAllComponents();
    TextField* field = wheelField(wheel);
    // indexOf gives -1 for a text that isn't in the list, such as an empty field, and max turns it
    // into row 0. A field showing the third entry opens on row 2. The rows are loaded first so
    // that the row exists when it's selected.
    m_selectrow = std::max<int>(0, int(m_mArray.indexOf(field->text())));
    m_pickerView->selectRow(m_selectrow, 0, false);
}

void AIPOpen::clickedButtonAtIndex(ActionSheet& sheet, int index)
{
    // A sheet that has since been replaced must not act on the current wheel.
    if (&sheet != m_sheet.data())
        return;
    if (index == sheet.cancelButtonIndex())
        m_selectrow = 0;
    else
        confirmWheel();
}

// Applies the pending row or date to the field of m_wheel. List rows are clamped to the copied
// list: with three entries, a pending row of 5 becomes 2.
void AIPOpen::confirmWheel()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    switch (m_wheel) {
    case Wheel::Company: {
        if (m_mArray.isEmpty())
            return;
        const int row = std::clamp<int>(m_selectrow, 0, int(m_mArray.size()) - 1);
        const QString name = m_mArray.at(row);
        // value() gives an empty code, not an out-of-range access, when the codes are fewer than
        // the names.
        const QString code = m_companyCodeArray.value(row);
        // Name and code are both compared, so two companies that share a name still count as
        // different.
        if (name != m_fundCompany->text() || code != m_fundCompanyCode) {
            // Another company: no fund of it yet.
            m_fundCode->setText(QString());
            m_fundName->setText(QString());
            m_btnDetail->setHidden(true);
            m_selectedDateRow = -1;
        }
        m_fundCompany->setText(name);
        m_fundCompanyCode = code;
        // The old company's funds go at once. Until the reply comes the fund wheel has an empty
        // list and doesn't open, so none of them can be paired with the new company code.
        m_fundNameArray.clear();
        m_fundArray.clear();
        requestCompanyFunds(replytype::kFundInfoPlanCode);
        break;
    }
    case Wheel::FundName:
        if (m_mArray.isEmpty())
            return;
        // fillForm checks the row again, against m_fundArray, which a reply may have shortened
        // since the wheel opened.
        fillForm(std::clamp<int>(m_selectrow, 0, int(m_mArray.size()) - 1));
        break;
    case Wheel::Mode: {
        if (m_mArray.isEmpty())
            return;
        const int row = std::clamp<int>(m_selectrow, 0, int(m_mArray.size()) - 1);
        m_AIPType->setText(m_mArray.at(row));
        // Names, codes and day hints are separate lists joined by row number. The code follows the
        // name at once, because sendPlan sends the code and not the text shown.
        m_AIPTypeCode = engine->array1398.value(row);
        // A day typed for the previous mode is dropped along with its hint. If the hint list is
        // shorter, both stay.
        if (row < engine->array1397.size()) {
            m_cycleDay->setText(QString());
            m_cycleDay->setPlaceholder(QStringLiteral("输入") + engine->array1397.at(row));
        }
        break;
    }
    case Wheel::StartDate:
    case Wheel::EndDate: {
        if (!m_datePickerView)
            return;
        // Converted to the exchange's zone before formatting: midnight there would still be the
        // previous day in a zone further west.
        const QString text =
            m_datePickerView->date().toTimeZone(Util::exchangeTimeZone()).toString(QStringLiteral("yyyyMMdd"));
        (m_wheel == Wheel::StartDate ? m_startDate : m_endDate)->setText(text);
        break;
    }
    }
    m_selectrow = 0;
}

void AIPOpen::detailAction()
{
    // The selected row can outlive its list, since picking a company empties m_fundArray, so it's
    // checked on each use.
    if (m_fundArray.isEmpty() || m_selectedDateRow < 0 || m_selectedDateRow >= m_fundArray.size())
        return;
    const ListNormal& fund = m_fundArray.at(m_selectedDateRow);
    const QString text = QStringLiteral("基金代码：") + planValue(fund, u"1090") + u'\n' + QStringLiteral("基金公司：")
        + planValue(fund, u"1089") + u'\n' + QStringLiteral("基金净值：") + planValue(fund, u"1094") + u'\n'
        + QStringLiteral("基金状态：") + planValue(fund, u"1123") + u'\n' + QStringLiteral("基金风险级别：")
        + planValue(fund, u"1336") + u'\n';
    m_Promsg = new AlertView(QStringLiteral("基金信息"), text, nullptr, QStringLiteral("返回"));
    m_Promsg->show();
}

void AIPOpen::iconAction()
{
    closeAction();
    if (m_submission.isPending())
        return;
    // Comes before the checks, so what was lost is asked again even when the form is still
    // incomplete.
    askAgainIfLost();
    using namespace tradekit::checktext;
    // The look-up's check stands before the fund name's, because the name is empty for as long as
    // the look-up is unanswered.
    if (!tradekit::passChecks({{m_fundCode->text().isEmpty(), missing(u"基金代码")},
                               m_infoWait.outCheck(m_fundCode->text()),
                               {m_fundName->text().isEmpty(), missing(u"基金名称")},
                               {m_AIPAmount->text().isEmpty(), missing(u"定投金额")},
                               {m_cycleDay->text().isEmpty(), missing(u"周期发送日")}}))
        return;
    const QString text = QStringLiteral("基金公司：") + m_fundCompany->text() + u'\n' + QStringLiteral("基金代码：")
        + m_fundCode->text() + u'\n' + QStringLiteral("周期发送日：") + m_cycleDay->text() + u'\n'
        + QStringLiteral("定投金额：") + m_AIPAmount->text() + u'\n' + QStringLiteral("开始日期：")
        + m_startDate->text() + u'\n' + QStringLiteral("结束日期：") + m_endDate->text() + u'\n';
    if (m_AlertMsg)
        m_AlertMsg->dismissWithClickedButtonIndex(0, false);
    m_AlertMsg = new AlertView(QStringLiteral("开户确认"), text, this, QStringLiteral("取消"), {QStringLiteral("确定")});
    m_AlertMsg->show();
}

bool AIPOpen::sendOrder()
{
    // Copied before setClear empties the fields. sendPlan reads these copies, both now and when a
    // risk warning is confirmed later.
    m_tempCode = m_fundCode->text();
    m_tempAmount = m_AIPAmount->text();
    m_tempCycle = m_cycleDay->text();
    setClear();
    return sendPlan(false);
}

// Both sendings differ only in tags 1396 and 1515, which swap their values. The dates and the mode
// are read from the form, as setClear leaves them.
bool AIPOpen::sendPlan(bool confirmed)
{
    return TradeCatalogue::Instance()->request12082(TradeCatalogue::Request12082WithFlags{
        .companyCode = argument(m_fundCompanyCode), .fundCode = argument(m_tempCode), .amount = argument(m_tempAmount),
        .startDate = argument(m_startDate->text()), .endDate = argument(m_endDate->text()),
        .cycleDay = argument(m_tempCycle), .period = argument(m_AIPTypeCode), .tag1396 = confirmed ? "0" : "1",
        .tag1515 = confirmed ? "1" : "0", .tag1255 = "0"});
}

void AIPOpen::otherAlertTapped(AlertView& alert, int index)
{
    // Index 1 is 确定, the button after 取消. Cancelling sends nothing more.
    if (&alert == m_JJWarningAlert.data() && index == 1)
        resend([this] { return sendPlan(true); });
}

void AIPOpen::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 11105:
        // The type is tested before take(), so an answer to another screen's request doesn't use
        // up this form's wait.
        if (catalogue->TYPE11104 != replytype::kFundsPlan || !m_fundsWait.take())
            return;
        m_availableAmount->setText(tradekit::availableFunds());
        requestCompanies();
        return;
    case 11104:
        // A refusal shows nothing; it ends the wait all the same.
        if (catalogue->TYPE11104 == replytype::kFundsPlan)
            (void)m_fundsWait.take();
        return;
    case 11925:
        // take() runs before the list is tested, so an empty answer ends the wait too and isn't
        // counted as lost.
        if (catalogue->TYPE11924 != replytype::kCompaniesPlan || !m_companiesWait.take()
            || catalogue->Array1089.isEmpty())
            return;
        m_companyNameArray = catalogue->Array1089;
        m_companyCodeArray = catalogue->Array1115;
        m_fundCompany->setText(m_companyNameArray.first());
        m_fundCompanyCode = m_companyCodeArray.value(0);
        // Uses the company code set just above, which also becomes the key of the wait.
        requestCompanyFunds(replytype::kFundInfoPlanCompany);
        return;
    case 11924:
        // A refusal shows nothing; it ends the wait all the same.
        if (catalogue->TYPE11924 == replytype::kCompaniesPlan)
            (void)m_companiesWait.take();
        return;
    case 11917:
        // Both questions come back under the same number, so the type and the wait tell them
        // apart. The first company's funds are listed without touching the form; an answer to a
        // typed code or a picked company fills it. An empty answer ends the wait and leaves the
        // form alone.
        if (takeFundInfo(m_companyFundsWait, replytype::kFundInfoPlanCompany)) {
            if (!catalogue->JJXX11917.isEmpty())
                fillFundList(false);
        } else if (takeFundInfo(m_infoWait, replytype::kFundInfoPlanCode)) {
            if (!catalogue->JJXX11917.isEmpty())
                fillFundList(true);
        }
        return;
    case 11916:
        // A refusal shows nothing; it ends the wait all the same.
        if (!takeFundInfo(m_companyFundsWait, replytype::kFundInfoPlanCompany))
            (void)takeFundInfo(m_infoWait, replytype::kFundInfoPlanCode);
        return;
    case 12082:
    case 12083:
        if (!orderAccepted(true, number == 12083))
            return;
        // A warning text means the plan still needs the customer's consent, so no order number is
        // shown. Consent leads to the second sending, whose answer comes through here as well.
        if (!catalogue->JJDT1208.isEmpty()) {
            if (m_JJWarningAlert)
                m_JJWarningAlert->dismissWithClickedButtonIndex(0, false);
            m_JJWarningAlert = new AlertView(QStringLiteral("风险提示"), catalogue->JJDT1208, this,
                                             QStringLiteral("取消"), {QStringLiteral("确定")});
            m_JJWarningAlert->show();
        } else {
            showResult(QStringLiteral("  委托请求提交成功。委托号为：%1").arg(catalogue->JJDT1042));
        }
        return;
    default:
        return;
    }
}
