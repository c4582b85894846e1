/*
 * Builds a small edit form over a copied list and turns what is typed into one changed row.
 * loadData() keeps the list and row index, fills the fields and writes the chosen method into the
 * amount caption. submitAction() later reads that caption back, lets allocateBatchRow() work out a
 * quantity or a refusal, writes the results into a copy of the row and passes the whole list to
 * the delegate. The panel neither hides nor removes itself: closing goes through the delegate,
 * which also hears of the keyboard while the panel is shown.
 */
#include "ui/trade-stock/WTInfoViewPopoverController.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// These texts are both what the user sees and the keys the code compares: loadData() matches its
// type against them, and submitAction() reads the method back from the label. A changed wording
// must match what callers pass in, or loadData() closes the panel at once.
const QString kBatchByQuantity = QStringLiteral("申购数量");
const QString kBatchByUpperRatio = QStringLiteral("申购上限比例");
const QString kBatchByFundsRatio = QStringLiteral("可用资金比例");

// The value field's digits at most: the allocation reckons with its whole
// value in 64-bit integers.
constexpr int kBatchValueDigits = 12;

// The integer value of a text as the platform read it: its leading digits.
qint64 batchIntValue(const QString& text)
{
    // Stops at the first character that is not a digit, so "12.7" gives 12, and "" or "-5" gives
    // 0. The result is never negative.
    qint64 value = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        // Leaves the loop once the value passes 10^12, so the next multiplication cannot overflow
        // 64 bits. A longer text yields its first digits, not an error.
        if (value > 1'000'000'000'000LL)
            break;
    }
    return value;
}

// With a lower limit of 100, 1050 loses its remainder of 50 and becomes 1000.
qint64 batchRoundDown(qint64 quantity, qint64 lower)
{
    // A row without a positive lower limit has no step to round to.
    return lower > 0 ? quantity - quantity % lower : quantity;
}

// Judges the inserted characters one by one, not the text they end up in. An empty replacement, as
// a deletion gives, passes.
bool batchValidate(const QString& text, const QString& allowed)
{
    for (const QChar c : text) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

Label* batchLabel(View* parent, const QString& text, const RectF& frame)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setFont(Fonts::boldSystemFont(15));
    label->setTextColor(palette::kPopoverText);
    label->setBackgroundColor(clearColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin);
    parent->addSubview(label);
    return label;
}

TextField* batchField(View* parent, const RectF& frame, TextFieldDelegate* delegate)
{
    TextField* field = tradekit::makeFormField(parent, frame, {.border = TextField::BorderStyle::None,
        .shrinks = false, .clearsOnBegin = true, .background = palette::kFieldBackground, .fontSize = 15}, delegate);
    field->setClearButtonMode(TextField::ViewMode::Always);
    field->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin);
    return field;
}

// Heads and fields are parallel lists matched by position; the loop stops at the shorter one, so a
// row with missing fields is not overrun. A tag the row lacks is not added. Without firstOnly,
// each column that repeats the tag gets the value.
void setBatchValue(ListNormal& row, const QString& tag, const QString& value, bool firstOnly)
{
    for (qsizetype i = 0; i < row.WTHead.size() && i < row.WTField.size(); ++i) {
        if (row.WTHead.at(i) != tag)
            continue;
        row.WTField[i] = value;
        if (firstOnly)
            return;
    }
}

} // namespace

BatchAllocation allocateBatchRow(const QString& method, const QString& value, qint64 upper, qint64 lower,
                                 const QString& funds, const QString& price)
{
    BatchAllocation out;
    const qint64 v = batchIntValue(value);
    // Preset to the typed value, which is the final answer for the quantity method. A method that
    // matches none of the three also returns it, with neither refusal nor ratio tag.
    out.quantity = QString::number(v);
    if (method == kBatchByQuantity) {
        // The order decides the message: with a lower limit of 100, 50 is reported as not a
        // multiple, and 0, which passes that test, as below the limit. A lower limit of 0 skips
        // the remainder and so the division by zero.
        if (lower > 0 && v % lower != 0)
            out.refusal = QStringLiteral("申购数量需是申购下限的整数倍，请重新输入");
        else if (v > upper)
            out.refusal = QStringLiteral("申购数量大于申购上限，请重新输入");
        else if (v < lower)
            out.refusal = QStringLiteral("申购数量小于申购下限，请重新输入");
        return out;
    }
    const bool upperRatio = method == kBatchByUpperRatio;
    if (!upperRatio && method != kBatchByFundsRatio)
        return out;
    // Compared in millionths, so 100 percent is 100'000'000. The whole decimal text counts:
    // "100.5" is refused although its integer part is 100.
    if (entrust::decimalMicros(value) > 100'000'000) {
        out.refusal = upperRatio ? QStringLiteral("申购上限比例已超过100，请重新输入")
                                 : QStringLiteral("可用资金比例已超过100，请重新输入");
        return out;
    }
    out.ratioTag = upperRatio ? QStringLiteral("9002") : QStringLiteral("9003");
    qint64 quantity = 0;
    if (upperRatio) {
        // The division drops the fraction: an upper limit of 1050 at 33 percent gives 34650 / 100
        // = 346, which a lower limit of 100 then rounds to 300.
        quantity = upper * v / 100;
    } else {
        // Exact decimals: funds × v / 100 / price, in millionths.
        const __int128 fundsMicros = entrust::decimalMicros(funds);
        const __int128 priceMicros = entrust::decimalMicros(price);
        // The millionths of funds and price cancel out: funds 10000 at 50 percent and price 12.5
        // give 400. The product is taken in 128 bits because funds in millionths times the
        // percentage may exceed 64. A zero price or no funds gives 0 instead of a division by
        // zero.
        quantity = priceMicros > 0 && fundsMicros > 0 ? qint64(fundsMicros * v / (priceMicros * 100)) : 0;
    }
    out.quantity = QString::number(batchRoundDown(quantity, lower));
    return out;
}

WTInfoViewPopoverController::WTInfoViewPopoverController(const RectF& frame) : View(frame)
{
    setObjectName(QStringLiteral("WTInfoViewPopoverController"));
    // Added first so that the labels, fields and buttons lie above the background.
    m_imgBG = new ImageView(RectF(0, 0, frame.width(), frame.height()));
    m_imgBG->setImage(Image::named(QStringLiteral("popnewsbg.png")));
    addSubview(m_imgBG);
    m_changeTitleLab = batchLabel(this, QStringLiteral("申购修改"), RectF(110, 30, 100, 32));
    batchLabel(this, QStringLiteral("申购价格"), RectF(20, 82, 100, 32));
    m_PriceField = batchField(this, RectF(125, 82, 140, 32), this);
    tradekit::setNumberInput(m_PriceField, tradekit::NumberKind::Decimal);
    m_changeAmountLab = batchLabel(this, QStringLiteral("申购数量"), RectF(20, 124, 100, 32));
    m_changeAmountField = batchField(this, RectF(125, 124, 140, 32), this);
    // Twelve digits stay below the cut-off in batchIntValue(), so a value typed within this limit
    // is read whole.
    tradekit::setNumberInput(m_changeAmountField, tradekit::NumberKind::Whole, kBatchValueDigits);
    m_cancel = tradekit::makeButton(this, QStringLiteral("取消"), RectF(60, 186, 60, 32));
    m_cancel->addTarget(Control::TouchUpInside, [this](Control&) { OnClose(); });
    m_submit = tradekit::makeButton(this, QStringLiteral("确认"), RectF(180, 186, 60, 32));
    m_submit->addTarget(Control::TouchUpInside, [this](Control&) { submitAction(); });

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Both observers are registered under this panel as owner, which is how the destructor finds
    // them. A hidden panel stays registered but passes nothing on.
    center.addObserver(Keyboard::kWillShowNotification, [this](const Notification&) {
        if (m_delegate && !isHidden())
            m_delegate->keyboardWillShow();
    }, this);
    center.addObserver(Keyboard::kWillHideNotification, [this](const Notification&) {
        if (m_delegate && !isHidden())
            m_delegate->keyboardWillHide();
    }, this);
}

WTInfoViewPopoverController::~WTInfoViewPopoverController()
{
    // The observer lambdas hold this; left registered, the next keyboard notification would call
    // into a destroyed panel.
    NotificationCenter::defaultCenter().removeObservers(this);
}

void WTInfoViewPopoverController::resetFrame(const RectF& frame)
{
    setFrame(frame);
    m_imgBG->setFrame(RectF(0, 0, frame.width(), frame.height()));
}

void WTInfoViewPopoverController::loadData(const QList<ListNormal>& rows, int row, const QString& type)
{
    m_index = row;
    m_listDataItems = rows;
    // value() gives an empty record for a row outside the list, so the texts below come out empty
    // instead of reading out of bounds.
    const ListNormal record = rows.value(row);
    const auto valueOf = [&](const QString& tag) {
        const qsizetype at = record.WTHead.indexOf(tag);
        return at >= 0 ? record.WTField.value(at) : QString();
    };
    m_changeTitleLab->setText(valueOf(QStringLiteral("1037")));
    // A record without a price column leaves the price field as it was.
    if (record.WTHead.contains(QStringLiteral("1041")))
        m_PriceField->setText(valueOf(QStringLiteral("1041")));
    QString tag;
    if (type == kBatchByQuantity)
        tag = QStringLiteral("9001");
    else if (type == kBatchByUpperRatio)
        tag = QStringLiteral("9002");
    else if (type == kBatchByFundsRatio)
        tag = QStringLiteral("9003");
    // An unknown type has no column to edit, so the panel asks to be closed. The list, title and
    // price have already been set by then.
    if (tag.isEmpty()) {
        OnClose();
        return;
    }
    // This caption is the only place the method is kept; submitAction() depends on it.
    m_changeAmountLab->setText(type);
    m_changeAmountField->setText(valueOf(tag));
}

void WTInfoViewPopoverController::endEditing()
{
    m_PriceField->resignFirstResponder();
    m_changeAmountField->resignFirstResponder();
}

// Empties the two fields only; the list, the row index and the method caption stay.
void WTInfoViewPopoverController::clearAllData()
{
    m_PriceField->setText(QString());
    m_changeAmountField->setText(QString());
    endEditing();
}

void WTInfoViewPopoverController::OnClose()
{
    endEditing();
    if (m_delegate)
        m_delegate->removeInfoView(*this);
}

void WTInfoViewPopoverController::submitAction()
{
    endEditing();
    const QString price = m_PriceField->text();
    if (entrust::isZeroPrice(price)) {
        tradekit::showNotice(QStringLiteral("申购价格不可以为0，请重新输入"));
        return;
    }
    // Also covers a press before loadData(): the index starts at 0, which is outside an empty
    // list.
    if (m_index < 0 || m_index >= m_listDataItems.size())
        return;
    ListNormal row = m_listDataItems.at(m_index);
    setBatchValue(row, QStringLiteral("1041"), price, false);
    // A missing column reads as 0. Without 2297 there is no step to round to; without 2296 the
    // upper limit is 0 and a quantity above it is refused.
    const auto valueOf = [&](const QString& tag) {
        const qsizetype at = row.WTHead.indexOf(tag);
        return at >= 0 ? batchIntValue(row.WTField.value(at)) : 0;
    };
    // Without a delegate the funds are empty text, which counts as 0, so the funds method
    // allocates 0.
    const QString funds = m_delegate ? m_delegate->getAvailableFunds() : QString();
    const QString value = m_changeAmountField->text();
    const BatchAllocation allocation = allocateBatchRow(m_changeAmountLab->text(), value,
                                                        valueOf(QStringLiteral("2296")),
                                                        valueOf(QStringLiteral("2297")), funds, price);
    if (!allocation.refusal.isEmpty()) {
        tradekit::showNotice(allocation.refusal);
        return;
    }
    // Normalises the typed text: "007" is stored as "7" and an empty field as "0".
    const QString amount = QString::number(batchIntValue(value));
    if (m_changeAmountLab->text() == kBatchByQuantity) {
        // The quantity method writes the first 9001 column only. The ratio methods keep the
        // percentage under their own tag and the worked-out quantity under 9001: 33 percent in the
        // example above stores "33" in 9002 and "300" in 9001.
        setBatchValue(row, QStringLiteral("9001"), amount, true);
    } else if (!allocation.ratioTag.isEmpty()) {
        setBatchValue(row, allocation.ratioTag, amount, false);
        setBatchValue(row, QStringLiteral("9001"), allocation.quantity, false);
    }
    // The panel's own list takes the edit too, so a second confirmation starts from the changed
    // row.
    m_listDataItems[m_index] = row;
    // The flag says that the typed value is not zero; it does not compare with the row's former
    // value.
    if (m_delegate)
        m_delegate->submitChange(m_listDataItems, batchIntValue(value) != 0);
}

bool WTInfoViewPopoverController::shouldChangeCharacters(TextField& field, int location, int length,
                                                         const QString& replacement)
{
    Q_UNUSED(location);
    Q_UNUSED(length);
    if (&field == m_changeAmountField.data())
        return batchValidate(replacement, QStringLiteral("0123456789"));
    if (&field == m_PriceField.data())
        return batchValidate(replacement, QStringLiteral(".0123456789"));
    return true;
}

bool WTInfoViewPopoverController::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}
