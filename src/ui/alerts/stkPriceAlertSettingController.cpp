/*
 * Edits one security's price alert on the controller's own copy, m_item, shown as a grouped table
 * of a quote block, threshold fields, two switches and a note. Keypad keys, typed or pasted text
 * and switch changes write straight into m_item, and the rows are filled back from it. Quotes
 * arrive through the engine, are copied, and also decide how many decimals a price may have.
 * Saving sends m_item as a push request; the engine's alert list takes it only when a successful
 * answer comes back while m_saving is set. After the message is confirmed the navigation stack is
 * popped to an earlier screen.
 */
#include "ui/alerts/stkPriceAlertSettingController.h"

#include "market/engine/DataEngine.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/UiColor.h"
#include "ui/alerts/AlertsLog.h"
#include "ui/alerts/AlertsSupport.h"
#include "ui/shell/Palette.h"
#include "util/NumberText.h"
#include "util/Util.h"

namespace {

// What a threshold field may hold: at most 10 characters, digits and one
// point after a digit, at most `decimals` digits after it.
numbertext::Rule thresholdRule(int decimals)
{
    return {.maxLength = stkPriceAlertSettingController::kMaxFieldLength, .point = true, .decimals = decimals};
}

const QString kEditorTitle = QStringLiteral("预警设置");
const QString kSavedText = QStringLiteral("预警数据保存成功！");
constexpr qreal kKeypadHeight = 216;
// Decimals of the per-cent fields, and of prices before the static quote.
constexpr int kDefaultDecimals = 2;

DataEngine* editorEngine()
{
    return DataEngine::Instance();
}

// Labels start with an empty frame because a cell is built before its row's size is known; the
// fill methods place them.
Label* newLabel(View* parent)
{
    auto* label = new Label(RectF());
    label->setBackgroundColor(clearColor());
    parent->addSubview(label);
    return label;
}

// Sets frame, font, colour and text together, so a reused cell keeps none of these from the row it
// showed before.
void styleLabel(Label* label, const RectF& frame, const QFont& font, const QColor& color, const QString& text)
{
    label->setFrame(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setText(text);
}

} // namespace

// ----- PriceAlertTextSwitch

PriceAlertTextSwitch::PriceAlertTextSwitch(const QString& onText, const QString& offText)
    : Switch(RectF()), m_onText(onText), m_offText(offText), m_label(new Label(RectF()))
{
    m_label->setBackgroundColor(clearColor());
    m_label->setFont(Fonts::boldSystemFont(9));
    m_label->setTextAlignment(TextAlignment::Center);
    // The label lies over the switch, so it must let taps through to it.
    m_label->setUserInteractionEnabled(false);
    addSubview(m_label);
    // This covers changes that send ValueChanged. Code that sets the switch itself must call
    // updateText or send the event, as fillThresholdCell and didSelectRow do, or the old word
    // stays.
    addTarget(ValueChanged, [this](Control&) { updateText(); });
    updateText();
}

QString PriceAlertTextSwitch::shownText() const
{
    return isOn() ? m_onText : m_offText;
}

void PriceAlertTextSwitch::updateText()
{
    // The text stands on the side the knob leaves free.
    const qreal free = kWidth - kHeight - 2;
    // With a width of 50 and a height of 30, free is 18: the on text spans 3 to 21 and the off
    // text 29 to 47.
    m_label->setFrame(isOn() ? RectF(3, 0, free, kHeight) : RectF(kWidth - free - 3, 0, free, kHeight));
    // Light on the tint and on the off switch's grey alike.
    m_label->setTextColor(palette::kCaptionText);
    m_label->setText(shownText());
}

// ----- cells

priceAlertSettingCell1::priceAlertSettingCell1(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    // The loop goes over the addresses of the member pointers, so each assignment sets the member
    // itself. A label added to the cell must be added here too before fillQuoteCell can style it.
    View* content = contentView();
    for (Label** label : {&labelName, &labelNewPrice, &newpriceVal, &labelZDF, &zdfVal, &labelHighPrice, &stopUpPrice,
                          &labelLowPrice, &stopLowPrice, &labelHS, &hsVal})
        *label = newLabel(content);
}

// Each cell carries both a field and a switch, and fillThresholdCell shows the one its row needs.
// The switch's two words are fixed here, so cells with different words need different reuse
// identifiers.
priceAlertSettingCell2::priceAlertSettingCell2(const QString& reuseIdentifier, const QString& leftText,
                                               const QString& rightText)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    View* content = contentView();
    labelTitle = newLabel(content);
    txtField = new TextField(RectF());
    txtField->setBackgroundColor(clearColor());
    content->addSubview(txtField);
    labelUnit = newLabel(content);
    switchBtn = new PriceAlertTextSwitch(leftText, rightText);
    switchBtn->setHidden(true);
    content->addSubview(switchBtn);
}

// ----- stkPriceAlertSettingController

stkPriceAlertSettingController::stkPriceAlertSettingController()
{
    // hideCloseKeyBoard fades the keypad to alpha 0; this makes it visible again before the next
    // showing. The callback holds a plain this, so the destructor has to remove the observer.
    NotificationCenter::defaultCenter().addObserver(
        Keyboard::kWillShowNotification,
        [this](const Notification&) {
            if (isviewupdate() && m_keyPadV)
                m_keyPadV->setAlpha(1);
        },
        this);
}

stkPriceAlertSettingController::~stkPriceAlertSettingController()
{
    NotificationCenter::defaultCenter().removeObservers(this, Keyboard::kWillShowNotification);
    // Ends the typing while the controller, which is the field's delegate, and the keypad, its
    // input view, still exist.
    if (m_txtField)
        m_txtField->forceResignFirstResponder();
    // The message can still be up when the editor goes; without a delegate its button no longer
    // calls into the destroyed object.
    if (m_savedAlert)
        m_savedAlert->setDelegate(nullptr);
    // The keypad stands outside the view while no keyboard is up.
    if (m_keyPadV && !m_keyPadV->superview())
        delete m_keyPadV.data();
}

// An alert already held for the code is copied into the editor, so edits that are never saved
// leave the engine's list as it was. Otherwise the editor starts from a new item with just the
// code and the name, a null name becoming an empty one.
stkPriceAlertSettingController* stkPriceAlertSettingController::editorFor(const QString& code, const QString& name)
{
    auto* editor = new stkPriceAlertSettingController();
    DataEngine* e = editorEngine();
    const int index = e->isExistPriceAlertValue(code);
    if (index >= 0) {
        editor->setItem(e->stockPriceAlertArray.at(index));
    } else {
        STKPriceAlertItem item;
        item.code = code;
        item.name = name.isNull() ? QStringLiteral("") : name;
        editor->setItem(item);
    }
    return editor;
}

void stkPriceAlertSettingController::loadView()
{
    ViewBaseController::loadView();
    const RectF bounds = Screen::main().bounds();
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    const qreal s = alerts::statusBarHeight();
    // The number of entries gives the number of sections. Code throughout uses section index + 1
    // as the key, so a new section also needs its case in numberOfRows and heightForRow and its
    // branch in cellForRow.
    m_tableViewDic = {{1, QStringLiteral("股票信息")},
                      {2, QStringLiteral("预警条件1")},
                      {3, QStringLiteral("预警条件2")},
                      {4, QStringLiteral("预警条件3")},
                      {5, QStringLiteral("预警条件4")}};
    View* root = view();
    root->setBackgroundColor(palette::kScreenBackground);
    m_settingsTV = makeTable(root, RectF(0, 0, w, h - s - kNavBarHeight), this,
                             {.style = TableView::Style::Grouped, .flushSeparators = true});

    // The button's callback checks a guarded pointer, as it could be run after the editor is gone.
    // The tags 0 and 1 given here are what rightBtnAction tells the buttons apart by.
    QPointer<stkPriceAlertSettingController> self(this);
    navigationItem()->setRightBarButtonItem(loadNavBarItem(
        {QStringLiteral("刷新"), QStringLiteral("保存")}, {0, 1}, SizeF(42, 32), [self](Button& sender) {
            if (self)
                self->rightBtnAction(&sender);
        }));
    showTitle(kEditorTitle);

    // One keypad serves all threshold fields: fillThresholdCell hands it to them as their input
    // view, and it is not added to the root view here.
    m_keyPadV = new KeyPadViewEx(RectF(0, h - kKeypadHeight, w, kKeypadHeight), this);
    m_keyPadV->setKeyboardType(4);
    m_keyPadV->setNoneKeyTxt(QStringLiteral("."));
}

void stkPriceAlertSettingController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    requestQuote();
}

void stkPriceAlertSettingController::viewWillDisappear(bool animated)
{
    stopTyping();
    ViewBaseController::viewWillDisappear(animated);
}

// Giving up the focus leads to didEndEditing, which clears m_txtField; it is not cleared here.
// Does nothing when no field is being edited.
void stkPriceAlertSettingController::stopTyping()
{
    if (m_txtField)
        m_txtField->resignFirstResponder();
}

void stkPriceAlertSettingController::removeSelfView()
{
    DataEngine* e = editorEngine();
    // Both quotes are dropped before the new request, so the screen below cannot take the edited
    // security's figures for its own while it waits.
    e->securitystaticlist.reset();
    e->securitydynamiclist.reset();
    // The screen below gets its own security back.
    if (!e->stk_code.isEmpty()) {
        e->beginGroupPack();
        e->requestSecuritySData(e->stk_code);
        e->requestSecurityDData(e->stk_code);
        e->endGroupPack();
    }
}

// Both halves of the quote are asked for in one group, since responseSecurityDynamic does nothing
// until the engine holds the static and the dynamic part.
void stkPriceAlertSettingController::requestQuote()
{
    if (m_item.code.isEmpty())
        return;
    DataEngine* e = editorEngine();
    e->beginGroupPack();
    e->requestSecuritySData(m_item.code);
    e->requestSecurityDData(m_item.code);
    e->endGroupPack();
}

void stkPriceAlertSettingController::responseSecurityDynamic()
{
    DataEngine* e = editorEngine();
    if (!isviewupdate() || !e->securitystaticlist || !e->securitydynamiclist)
        return;
    // Only the edited security's quote.
    if (e->securitystaticlist->code.compare(m_item.code, Qt::CaseInsensitive) != 0)
        return;
    // Own copies keep the quote cell and decimalsOf working after the engine's quotes are reset or
    // replaced by another security's.
    m_staticData = std::make_unique<SecurityStatic>(*e->securitystaticlist);
    m_dynamicData = std::make_unique<SecurityDynamic>(*e->securitydynamiclist);
    // During typing only the quote row is reloaded; a full reload would refill the row whose field
    // has the focus. The other rows pick up new price decimals at the next full reload.
    if (m_settingsTV && !m_txtField)
        m_settingsTV->reloadData();
    else if (m_settingsTV)
        m_settingsTV->reloadRows({IndexPath{0, 0}});
}

void stkPriceAlertSettingController::rightBtnAction(View* sender)
{
    if (!sender)
        return;
    if (sender->tag() == 0)
        requestQuote();
    else if (sender->tag() == 1)
        svaePriceAlertData();
}

// ----- table

int stkPriceAlertSettingController::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return int(m_tableViewDic.size());
}

// Row order matters here: section index 1 holds the two prices, and section index 2 three per-cent
// fields followed by the validity switch. The field tags are computed from these positions.
int stkPriceAlertSettingController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    switch (section + 1) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 1;
    case 5: return 1;
    default: return 0;
    }
}

qreal stkPriceAlertSettingController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    switch (indexPath.section + 1) {
    case 1: return 90;
    case 5: return 60;
    default: return 40;
    }
}

QString stkPriceAlertSettingController::titleForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    if (section + 1 == 2)
        return QStringLiteral("设置您的预警条件");
    if (section + 1 == 5)
        return QStringLiteral("说明");
    return QString();
}

TableViewCell* stkPriceAlertSettingController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const qreal width = table.bounds().width();
    const int key = indexPath.section + 1;
    TableViewCell* cell = nullptr;
    if (key == 1 || key == 5) {
        // Each section has its own identifier, so a cell is reused only within its section. That
        // keeps the information-mine switch, built with other words, apart from the validity
        // switch.
        const QString id = key == 1 ? QStringLiteral("Cell1") : QStringLiteral("Cell5");
        auto* quote = reusableCell(table, id, [&] { return new priceAlertSettingCell1(id); });
        if (key == 1) {
            fillQuoteCell(*quote, width);
        } else {
            styleLabel(quote->labelName, RectF(10, 0, width - 40, 60), Fonts::boldSystemFont(14), palette::kPageText,
                       QStringLiteral("预警有效期设置只对“日涨幅”“日跌幅”“日换手率”有效。"));
            quote->labelName->setTextAlignment(TextAlignment::Left);
            quote->labelName->setLineBreakMode(LineBreakMode::WordWrap);
            quote->labelName->setNumberOfLines(0);
        }
        cell = quote;
    } else {
        const QString id = QStringLiteral("Cell%1").arg(key);
        auto* row = reusableCell(table, id, [&] {
            auto* made = key == 4 ? new priceAlertSettingCell2(id, QStringLiteral("打开"), QStringLiteral("关闭"))
                                  : new priceAlertSettingCell2(id, QStringLiteral("一次"), QStringLiteral("永久"));
            QPointer<stkPriceAlertSettingController> self(this);
            // Targets are added where the cell is made, not where it is filled; otherwise each
            // reuse would add another one and a single change would be handled several times.
            made->switchBtn->addTarget(Control::ValueChanged, [self](Control& sender) {
                if (self)
                    self->switchBtnAction(static_cast<Switch&>(sender));
            });
            // Enter on the row the arrows chose lands as a tap on the field
            // (it spans the row's middle): the tap edits it as a click does.
            TextField* field = made->txtField;
            made->txtField->addTarget(Control::TouchUpInside, [field](Control&) {
                if (!field->isFirstResponder())
                    field->becomeFirstResponder();
            });
            return made;
        });
        fillThresholdCell(*row, indexPath, width);
        cell = row;
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setAccessoryType(TableViewCell::AccessoryType::None);
    return cell;
}

void stkPriceAlertSettingController::fillQuoteCell(priceAlertSettingCell1& c, qreal tableWidth)
{
    // Half the table width less 10, cut to a whole number. For a width of 320, h is 150: the right
    // captions start at 140 and their values run from 180 to 310, which leaves a margin of 10.
    const qreal h = qreal(int(tableWidth / 2 - 10));
    const QFont bold = Fonts::boldSystemFont(14);
    const QColor dark = palette::kPageText;
    styleLabel(c.labelName, RectF(10, 0, 2 * h, 22), Fonts::boldSystemFont(15), dark,
               m_item.code.isEmpty() ? QString() : QStringLiteral("%1(%2)").arg(m_item.name, m_item.code));
    styleLabel(c.labelNewPrice, RectF(10, 22, 50, 22), bold, dark, QStringLiteral("最新:"));
    styleLabel(c.newpriceVal, RectF(60, 22, h - 60, 22), bold, dark, QString());
    styleLabel(c.labelZDF, RectF(h - 10, 22, 50, 22), bold, dark, QStringLiteral("涨跌:"));
    styleLabel(c.zdfVal, RectF(h + 30, 22, h - 20, 22), bold, dark, QString());
    styleLabel(c.labelHighPrice, RectF(10, 44, 50, 22), bold, dark, QStringLiteral("涨停:"));
    styleLabel(c.stopUpPrice, RectF(60, 44, h - 60, 22), bold, palette::kRise, QString());
    styleLabel(c.labelLowPrice, RectF(h - 10, 44, 50, 22), bold, dark, QStringLiteral("跌停:"));
    // Pure green is unreadable on the white row; the phone drew it the same way.
    styleLabel(c.stopLowPrice, RectF(h + 30, 44, h - 20, 22), bold, palette::kFall, QString());
    styleLabel(c.labelHS, RectF(10, 66, 50, 22), bold, dark, QStringLiteral("换手率:"));
    styleLabel(c.hsVal, RectF(60, 66, h - 60, 22), bold, palette::kTurnoverText, QString());
    // The two limit prices need the static quote alone, the rest needs both parts. Until they
    // arrive the values stay blank instead of showing zeros.
    if (m_staticData) {
        c.stopUpPrice->setText(m_staticData->getStopPriceString());
        c.stopLowPrice->setText(m_staticData->getStopFallString());
    }
    if (m_staticData && m_dynamicData) {
        const QColor color = toQColor(m_dynamicData->getNewStkPriceColorEx(m_staticData.get()));
        c.zdfVal->setText(QStringLiteral("%1(%2)").arg(m_dynamicData->getZDStkStringEx(m_staticData.get()),
                                                       m_dynamicData->getZFStkStringEx(m_staticData.get())));
        c.zdfVal->setTextColor(color);
        c.newpriceVal->setText(m_dynamicData->getNewPriceString(true, m_staticData.get()));
        c.newpriceVal->setTextColor(color);
        // Turnover is the volume divided by yposition: 3,000,000 over 200,000,000 gives 0.015. A
        // base of zero gives 0 and no division. The division is done in double and narrowed to
        // float afterwards.
        const qint64 base = Util::convertVal(m_staticData->yposition);
        const float rate = base == 0 ? 0.0f : float(double(Util::convertVal(m_dynamicData->volume)) / double(base));
        c.hsVal->setText(Util::FormatPerWithUnit(rate));
    }
}

void stkPriceAlertSettingController::fillThresholdCell(priceAlertSettingCell2& c, const IndexPath& indexPath,
                                                        qreal tableWidth)
{
    const qreal cw = tableWidth;
    const qreal ch = heightForRow(*m_settingsTV, indexPath);
    const QColor dark = palette::kPageText;
    const int key = indexPath.section + 1;
    const int row = indexPath.row;
    // All three start hidden because the rows of section index 2 share one identifier, so a reused
    // cell may have shown a switch before and need a field now. didSelectRow and fieldOfTag also
    // read the hidden flags to learn which kind a row is.
    c.txtField->setHidden(true);
    c.labelUnit->setHidden(true);
    c.switchBtn->setHidden(true);
    c.txtField->setDelegate(this);
    c.txtField->setInputView(m_keyPadV);
    // Digits and the point: what the keypad types, and all a pasted
    // threshold may hold.
    c.txtField->setKeyboardType(KeyboardType::DecimalPad);
    // The rule reads the tag and the decimals each time it runs. It therefore follows the tag set
    // further down and a static quote that arrives later.
    c.txtField->setInputRule([this, field = c.txtField](const QString& text) {
        return numbertext::fits(thresholdRule(decimalsOf(field->tag())), text);
    });
    c.txtField->setTextAlignment(TextAlignment::Right);
    c.txtField->setTextColor(dark);
    if (key == 2) {
        c.labelTitle->setFrame(RectF(10, 0, 100, ch));
        c.labelTitle->setFont(Fonts::boldSystemFont(14));
        c.labelTitle->setTextColor(dark);
        c.labelTitle->setText(row == 0 ? QStringLiteral("价格高于") : QStringLiteral("价格低于"));
        c.txtField->setHidden(false);
        c.txtField->setFont(Fonts::boldSystemFont(14));
        c.txtField->setFrame(RectF(120, 10, cw - 150, ch - 20));
        c.txtField->setPlaceholder(QStringLiteral("输入预警价格"));
        c.txtField->setTag(row);
        // A negative value means no threshold and leaves the field empty, so the placeholder
        // shows. Zero is a real threshold and is shown.
        const float value = row == 0 ? m_item.fHighPrice : m_item.fLowPrice;
        QString text;
        if (value >= 0) {
            text = Util::getAlerVal(value, decimalsOf(row));
            if (text.isEmpty())
                text = QStringLiteral("0.00");
        }
        if (c.txtField != m_txtField)
            c.txtField->setText(text);
        return;
    }
    if (key == 3 && row <= 2) {
        static const char* const titles[] = {"日涨幅", "日跌幅", "日换手率"};
        static const char* const placeholders[] = {"请输入涨幅", "请输入跌幅", "请输入换手率"};
        c.labelTitle->setFrame(RectF(10, 0, 100, ch));
        c.labelTitle->setFont(Fonts::boldSystemFont(14));
        c.labelTitle->setTextColor(dark);
        c.labelTitle->setText(QString::fromUtf8(titles[row]));
        c.txtField->setHidden(false);
        c.txtField->setFont(Fonts::systemFont(14));
        c.txtField->setFrame(RectF(120, 10, cw - 160, ch - 20));
        c.txtField->setPlaceholder(QString::fromUtf8(placeholders[row]));
        c.txtField->setTag(row + 100);
        c.labelUnit->setHidden(false);
        styleLabel(c.labelUnit, RectF(cw - 40, 0, 40, ch), Fonts::systemFont(14), dark, QStringLiteral("%"));
        // The pointer is used unchecked, so valueOf must know the tags 100, 101 and 102. Another
        // field row needs its case there first.
        const float value = *valueOf(row + 100);
        // The field being typed in is left alone: after "12." the stored value is 12, and writing
        // it back would turn the text into "12.00" under the customer's fingers.
        if (c.txtField != m_txtField)
            c.txtField->setText(value >= 0 ? QString::asprintf("%.2f", double(value)) : QString());
        return;
    }
    // The validity row and the information-mine row.
    const bool validity = key == 3;
    c.labelTitle->setFrame(RectF(10, 0, 120, ch));
    c.labelTitle->setFont(Fonts::boldSystemFont(14));
    c.labelTitle->setTextColor(dark);
    c.labelTitle->setText(validity ? QStringLiteral("预警有效期") : QStringLiteral("每日信息地雷"));
    c.switchBtn->setHidden(false);
    c.switchBtn->setCenter(PointF(cw - 70, ch / 2));
    c.switchBtn->setTag(validity ? kTagValidity : kTagMine);
    // On stands for a validity period of 0, the word "一次"; off stands for 1, "永久". switchBtnAction
    // writes the same mapping back, so the two must change together.
    c.switchBtn->setOn(validity ? m_item.vailidPeriod == 0 : m_item.showMine != 0);
    c.switchBtn->updateText();
}

void stkPriceAlertSettingController::switchBtnAction(Switch& sender)
{
    if (sender.tag() == kTagValidity)
        m_item.vailidPeriod = sender.isOn() ? 0 : 1;
    else if (sender.tag() == kTagMine)
        m_item.showMine = sender.isOn() ? 1 : 0;
}

// Turns a tag back into its row: tag 1 is row 1 of section index 1, tag 102 is row 2 of section
// index 2. Returns null when the table has no such cell at hand or the row shows a switch.
TextField* stkPriceAlertSettingController::fieldOfTag(int tag) const
{
    if (!m_settingsTV)
        return nullptr;
    const IndexPath path = tag < 100 ? IndexPath{1, tag} : IndexPath{2, tag - 100};
    auto* cell = dynamic_cast<priceAlertSettingCell2*>(m_settingsTV->cellForRowAtIndexPath(path));
    return cell && !cell->txtField->isHidden() ? cell->txtField : nullptr;
}

// ----- threshold input

float* stkPriceAlertSettingController::valueOf(int tag)
{
    switch (tag) {
    case kTagHighPrice: return &m_item.fHighPrice;
    case kTagLowPrice: return &m_item.fLowPrice;
    case kTagRise: return &m_item.fZF;
    case kTagFall: return &m_item.fDF;
    case kTagTurnover: return &m_item.fHS;
    default: return nullptr;
    }
}

// Prices follow the security once its static quote is known: with a median of 3, "1.234" is
// accepted, while before that only two decimals are. Per-cent fields stay at two.
int stkPriceAlertSettingController::decimalsOf(int tag) const
{
    if (tag == kTagHighPrice || tag == kTagLowPrice)
        return m_staticData ? m_staticData->median : kDefaultDecimals;
    return kDefaultDecimals;
}

// Judges the text as it would be with c added at the end, which is where the keypad types. With
// two decimals "12.3" takes a "4", but "12.34" refuses a "5".
bool stkPriceAlertSettingController::acceptsText(const QString& t, const QString& c, int decimals)
{
    return c.isEmpty() || numbertext::fits(thresholdRule(decimals), t + c);
}

// Empty text stores -1, the mark for no threshold, which differs from a typed 0. Callers check the
// text against the input rule first, since toFloat gives 0 for text it cannot read.
void stkPriceAlertSettingController::storeFieldValue(int tag, const QString& text)
{
    if (float* value = valueOf(tag))
        *value = text.isEmpty() ? -1.0f : text.toFloat();
}

// Stores the value the field is about to have; KeyPadClick changes the visible text only after
// this returns true. An empty c is accepted but stores nothing.
bool stkPriceAlertSettingController::getTxtString(TextField& field, const QString& c)
{
    const QString t = field.text();
    if (!acceptsText(t, c, decimalsOf(field.tag())))
        return false;
    if (!c.isEmpty() && !(t + c).isEmpty())
        storeFieldValue(field.tag(), t + c);
    return true;
}

void stkPriceAlertSettingController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = dynamic_cast<priceAlertSettingCell2*>(table.cellForRowAtIndexPath(indexPath));
    if (!cell)
        return;
    if (!cell->txtField->isHidden()) {
        cell->txtField->becomeFirstResponder();
    } else if (!cell->switchBtn->isHidden()) {
        cell->switchBtn->setOn(!cell->switchBtn->isOn(), true);
        // The event is sent by hand so that switchBtnAction stores the new state in m_item and the
        // switch redraws its word.
        cell->switchBtn->sendActionsForControlEvents(Control::ValueChanged);
    }
}

// The tag gives the place: tag / 100 + 1 is the section index and tag % 100 the row. From tag 0
// the next row is 1 in the same section; from tag 1 row 2 does not exist, so it goes to the first
// row of section index 2. Turnover is not in the list, because a switch follows it.
bool stkPriceAlertSettingController::MoveToNextTableViewCell(TableView& table, TextField& field)
{
    const int g = field.tag();
    if (m_txtField != &field || (g != kTagHighPrice && g != kTagLowPrice && g != kTagRise && g != kTagFall))
        return false;
    IndexPath next{g / 100 + 1, g % 100 + 1};
    if (next.row >= table.numberOfRowsInSection(next.section)) {
        next = IndexPath{g / 100 + 2, 0};
        if (next.section >= table.numberOfSections())
            return false;
    }
    // Scrolling comes first and without animation, so that the table has a cell for the target row
    // when it is asked for one on the next step.
    table.scrollToRowAtIndexPath(next, TableView::ScrollPosition::None, false);
    auto* cell = dynamic_cast<priceAlertSettingCell2*>(table.cellForRowAtIndexPath(next));
    return cell && cell->txtField->becomeFirstResponder();
}

void stkPriceAlertSettingController::KeyPadClick(KeyPadView* keypad, const QString& curChar)
{
    Q_UNUSED(keypad);
    TextField* field = m_txtField.data();
    if (!field || !m_settingsTV)
        return;
    // A refused key changes nothing, and the focus stays where the customer
    // types: a digit beyond a full field must not land in the next one.
    if (getTxtString(*field, curChar))
        field->setText(field->text() + curChar);
}

void stkPriceAlertSettingController::KeyPadDeleteKeyClick(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    TextField* field = m_txtField.data();
    if (!field || field->text().isEmpty())
        return;
    // Deleting from "12.3" leaves "12." and stores 12; deleting the last character leaves empty
    // text and so removes the threshold.
    field->setText(field->text().chopped(1));
    storeFieldValue(field->tag(), field->text());
}

bool stkPriceAlertSettingController::KeyPadTab(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    return m_txtField && m_settingsTV && MoveToNextTableViewCell(*m_settingsTV, *m_txtField);
}

void stkPriceAlertSettingController::KeyPadReturnKeyClick(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    // Focus is given up before the reload, because fillThresholdCell skips the field in use; this
    // way its text is rewritten in the standard format too. The values were stored key by key, so
    // saving does not depend on the reload.
    stopTyping();
    if (m_settingsTV)
        m_settingsTV->reloadData();
    svaePriceAlertData();
}

void stkPriceAlertSettingController::KeyPadHide(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    stopTyping();
    if (m_settingsTV)
        m_settingsTV->reloadData();
}

void stkPriceAlertSettingController::didBeginEditing(TextField& field)
{
    m_txtField = &field;
}

void stkPriceAlertSettingController::didEndEditing(TextField& field)
{
    // When focus moves, the next field may already have reported its start. The comparison keeps a
    // late end of the old field from clearing the new one.
    if (m_txtField == &field)
        m_txtField = nullptr;
}

bool stkPriceAlertSettingController::shouldChangeCharacters(TextField& field, int location, int length,
                                                            const QString& replacement)
{
    // The field's input rule has judged the whole new text (typed over a
    // selection or pasted anywhere); the alert takes its value.
    const QString text = QString(field.text()).replace(location, length, replacement);
    if (!numbertext::fits(thresholdRule(decimalsOf(field.tag())), text))
        return false;
    storeFieldValue(field.tag(), text);
    return true;
}

bool stkPriceAlertSettingController::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// ----- keyboard

void stkPriceAlertSettingController::showCloseKeyBoard(const QVariantMap& userInfo)
{
    if (!isviewupdate() || !m_settingsTV)
        return;
    // The lower rows can be scrolled above the keypad.
    const QRectF begin = userInfo.value(Keyboard::kFrameBeginKey).toRectF();
    EdgeInsets inset = m_settingsTV->contentInset();
    // If the notification carries no frame, the rectangle is empty and the keypad's own height is
    // used.
    inset.bottom = begin.height() > 0 ? begin.height() : kKeypadHeight;
    m_settingsTV->setContentInset(inset);
    if (m_txtField) {
        const int tag = m_txtField->tag();
        const IndexPath path = tag < 100 ? IndexPath{1, tag} : IndexPath{2, tag - 100};
        m_settingsTV->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, true);
    }
}

void stkPriceAlertSettingController::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    // The animation holds a guarded pointer, as the keypad can be deleted before it ends.
    if (m_keyPadV)
        View::animate(0.5, [keypad = m_keyPadV] {
            if (keypad)
                keypad->setAlpha(0);
        });
    if (!isviewupdate() || !m_settingsTV)
        return;
    m_settingsTV->setContentInset(EdgeInsets());
    const RectF bounds = Screen::main().bounds();
    m_settingsTV->setFrame(RectF(0, 0, bounds.width(), bounds.height() - alerts::statusBarHeight() - kNavBarHeight));
}

// ----- saving

void stkPriceAlertSettingController::svaePriceAlertData()
{
    // Without a code or a name nothing is sent and m_saving stays as it was, so no answer is
    // waited for.
    if (m_item.code.isEmpty() || m_item.name.isEmpty())
        return;
    const QVariantMap data{
        {QStringLiteral("stockCode"), m_item.code},
        {QStringLiteral("stockName"), m_item.name},
        {QStringLiteral("priceHight"), m_item.fHighPrice},
        {QStringLiteral("priceLow"), m_item.fLowPrice},
        {QStringLiteral("ZF"), m_item.fZF},
        {QStringLiteral("vaildPeriod"), m_item.vailidPeriod},
        {QStringLiteral("DF"), m_item.fDF},
        {QStringLiteral("HS"), m_item.fHS},
        {QStringLiteral("Mine"), m_item.showMine},
        {QStringLiteral("alertID"), m_item.alertID},
    };
    // Set before sending, because responseUniversalCommonInterface ignores every answer while it
    // is false.
    m_saving = true;
    editorEngine()->sendPushCommData(kPushAlertAdd, &data);
}

// Ends the save begun by svaePriceAlertData. A first retry answer sends the same data again and a
// second in a row gives up with a notice. A normal answer clears m_resent, so the next save has
// its own retry.
void stkPriceAlertSettingController::responseUniversalCommonInterface(int subType, int parentType)
{
    if (parentType != kUniversalPushType || !m_saving)
        return;
    DataEngine* e = editorEngine();
    if (subType == alerts::kPushRetry) {
        e->subextend = 0;
        if (m_resent) {
            m_saving = false;
            m_resent = false;
            alerts::showRetryFailed();
            return;
        }
        m_resent = true;
        svaePriceAlertData();
        return;
    }
    if (subType != kPushAlertAdd && subType != kPushAlertModify)
        return;
    m_saving = false;
    m_resent = false;
    const bool saved = subType == kPushAlertAdd && e->alertStatus == 0;
    if (saved) {
        // The id from the answer goes into m_item before the item is copied to the list, so a
        // later edit of that entry is sent with its id.
        m_item.alertID = e->currentAlerID;
        // Only now does the engine's list take the edited alert.
        QList<STKPriceAlertItem>& list = e->stockPriceAlertArray;
        // The list is searched by code: an alert already there is replaced in its place, a new one
        // goes to the front. This happens before the visibility check below, so the list is
        // updated even when the screen is not showing.
        const int index = e->isExistPriceAlertValue(m_item.code);
        if (index >= 0)
            list[index] = m_item;
        else
            list.prepend(m_item);
        e->saveStkPriceAlertData();
    }
    if (!isviewupdate())
        return;
    // A status other than 0 shows the text that came with the answer. If that text is empty there
    // is no message, and the editor stays open.
    const QString message = e->alertStatus != 0 ? e->alertRetVal : kSavedText;
    if (saved)
        e->sendPushCommData(kPushCurrentAlerts, nullptr);
    if (message.isEmpty())
        return;
    // An earlier message still on screen loses its delegate, so only the newest one can close the
    // editor.
    if (m_savedAlert)
        m_savedAlert->setDelegate(nullptr);
    m_savedAlert = new AlertView(QStringLiteral("提示"), message, this, QStringLiteral("确定"));
    m_savedAlert->setTag(kSavedAlertTag);
    m_savedAlert->show();
}

void stkPriceAlertSettingController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (alert.tag() != kSavedAlertTag) {
        ViewBaseController::clickedButtonAtIndex(alert, index);
        return;
    }
    leaveAfterMessage();
}

// Walks the stack from the top down and pops to the first screen that has a title different from
// the editor's own. With the titles "A", an empty one and the editor's, it lands on "A", passing
// over the untitled screen. If none qualifies it goes to the root; without a navigation controller
// it does nothing.
void stkPriceAlertSettingController::leaveAfterMessage()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    const QString own = title();
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        ViewController* screen = stack.at(i);
        if (screen == this)
            continue;
        if (!screen->title().isEmpty() && screen->title() != own) {
            navigation->popToViewController(screen, true);
            return;
        }
    }
    navigation->popToRootViewController(true);
}
