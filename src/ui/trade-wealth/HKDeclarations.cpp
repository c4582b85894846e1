/*
 * Declares corporate actions and votes on Hong Kong stocks, with information lists from which a
 * form can be filled. In HKDeclarationForm a complete code sends the look-up 12670, whose answer
 * brings the name and the accounts; the button then runs checkEntries, the quote check and the
 * confirmation, and sendOrder calls sendDeclaration and clears the form. The derived forms supply
 * rows, checks, texts and request, while an HKDeclarationKind gives the base the numbers it sorts
 * replies by. A row clicked in an information list returns through upDateCompanyInfo, which
 * refills the form and looks the code up again.
 */
#include "ui/trade-wealth/HKDeclarations.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/KeyboardButton.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/OrderSubmission.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-wealth/HKStockLists.h"
#include "ui/trade-wealth/WTUIUtil.h"

namespace {

constexpr qreal kDeclarationScroll = 100;
// Captions at x 10, fields and lists of 210 at x 90, a row every 40 points.
constexpr tradekit::FormGeometry kDeclarationGeometry{
    .captionX = 10, .captionWidth = 75, .fieldX = 90, .fieldWidth = 210, .firstRowY = 15, .rowPitch = 40,
    .belowNavigationBar = true};


QByteArray declarationValue(const QString& text)
{
    // The limit is 19 bytes of GB18030, not 19 characters, which matters for any value that is not
    // plain digits.
    return tradekit::fitGB18030Bytes(text, 19);
}

// The first three characters of each text are its code: sendDeclaration cuts them off with left(3)
// and upDateCompanyInfo finds a row by them. A new entry must begin in the same way.
constexpr const char16_t* kHKBusinessTypes[] = {u"H63- 公司收购", u"H64- 公开招股", u"H65- 供股行权",
                                                u"H66- 红利现金选择权"};
// Row, text and the code sent in 6035.
struct HKDeclarationType {
    const char16_t* text;
    const char* code;
};
// The row is not the code: row 1 sends "2" and row 2 sends "1". kHKQueryRow below must stay the
// index of "查询", so reordering the table means changing it too.
constexpr HKDeclarationType kHKDeclarationTypes[] = {{u"申报", "0"}, {u"查询", "2"}, {u"撤单", "1"}};
constexpr int kHKQueryRow = 1;

QStringList hkBusinessTexts()
{
    QStringList out;
    for (const char16_t* text : kHKBusinessTypes)
        out.append(QString::fromUtf16(text));
    return out;
}

QStringList hkDeclarationTexts()
{
    QStringList out;
    for (const HKDeclarationType& kind : kHKDeclarationTypes)
        out.append(QString::fromUtf16(kind.text));
    return out;
}

void showRow(EntrustDropDownList* list, int row)
{
    // The text is read out of the list, so setList must come first; a row outside the list gives
    // empty text.
    list->textField()->setText(list->list().value(row));
    list->setSelectedRow(row);
}

void enableField(TextField* field, bool enabled)
{
    field->setEnabled(enabled);
    field->setAlpha(enabled ? 1.0 : 0.6);
}

} // namespace

// ----- information lists

HKDeclarationInfoController::HKDeclarationInfoController(const QString& className, const QString& title,
                                                         int listType, const QList<std::pair<QString, int>>& segments)
    : HKCodeSearchController(className, listType, segments.isEmpty() ? 45 : 80), m_title(title), m_segments(segments)
{
    // The title is also kept in m_title, because setViewTitleV has to put it back.
    setTitle(title);
}

void HKDeclarationInfoController::setListType(const QVariant& type)
{
    // An invalid or null type leaves the one given to the constructor.
    if (type.isValid() && !type.isNull())
        m_listType = type.toInt();
}

void HKDeclarationInfoController::addBandControls(View* root)
{
    if (m_segments.isEmpty())
        return;
    QStringList titles;
    for (const auto& segment : m_segments)
        titles.append(segment.first);
    // The switch reaches from 44 to 74 and so fits the 80 the constructor passes when there are
    // segments, against 45 without them.
    m_segmentedControl = new SegmentedControl(titles, RectF(20, 44, root->bounds().width() - 40, 30));
    m_segmentedControl->setSelectedSegmentIndex(0);
    m_segmentedControl->addTarget(Control::ValueChanged, [this](Control&) {
        changeBehaviorType(m_segmentedControl->selectedSegmentIndex());
    });
    root->addSubview(m_segmentedControl);
}

void HKDeclarationInfoController::loadSelfView()
{
    // The base has to run first, as the next line already uses m_list.
    HKCodeSearchController::loadSelfView();
    m_list->attachOperation(this);
    ViewControllerHUD::initHUD(*this);
    KeyboardButton::addCloseButtonToKeyboard(*this);
}

void HKDeclarationInfoController::changeBehaviorType(int segment)
{
    if (segment < 0 || segment >= m_segments.size())
        return;
    // The list gets its new type before it starts over and asks again. The search text goes
    // because it was typed for the other list. Segment 1 of the company screen, for example,
    // switches from type 11 to 12.
    m_listType = m_segments.at(segment).second;
    m_list->setViewType(m_listType);
    m_searchTextField->setText(QString());
    m_list->startOver();
    refreshAssetsTable();
}

void HKDeclarationInfoController::searchData()
{
    refreshAssetsTable();
}

void HKDeclarationInfoController::setViewTitleV(int total, int page)
{
    Q_UNUSED(total);
    Q_UNUSED(page);
    // The total and page are left out of the title, which stays the plain one.
    setTitle(m_title);
}

void HKDeclarationInfoController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    // The row may be missing, in which case nothing happens and the screen stays open, just as
    // without a delegate.
    const ListNormal* row = m_list ? m_list->engineRow(userdata.toInt()) : nullptr;
    if (!m_delegate || !row)
        return;
    // The record is handed over before the pop, since this screen may not outlive it. By the time
    // the form appears again, its fields and stored row are already set.
    m_delegate->upDateCompanyInfo(TradeHelper::Instance()->getRowDict(row));
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

const QString WTHKCompnayBehaviorInfoController::kClassName = QStringLiteral("WTHKCompnayBehaviorInfoController");

WTHKCompnayBehaviorInfoController::WTHKCompnayBehaviorInfoController()
    : HKDeclarationInfoController(kClassName, QStringLiteral("公司行为信息"), 11,
                                  {{QStringLiteral("公司收购信息"), 11}, {QStringLiteral("公司权益信息"), 12}})
{
}

const QString WTHKVoteInfoController::kClassName = QStringLiteral("WTHKVoteInfoController");

WTHKVoteInfoController::WTHKVoteInfoController()
    : HKDeclarationInfoController(kClassName, QStringLiteral("投票信息"), 9, {})
{
}

// ----- HKDeclarationForm

namespace {

const HKDeclarationKind& companyDeclarationKind()
{
    // Built at the first call and not at start-up, as it copies kClassName, which is itself a
    // static object. The member pointer to NSMU12772 lets the shared formReply read this kind's
    // answer rows without knowing the kind.
    static const HKDeclarationKind kind{HKCompanyDeclarationViewController::kClassName, QStringLiteral("公司行为申报"),
                                        HKCompanyDeclarationViewController::kLookUpType, 12772,
                                        &TradeCatalogue::NSMU12772, []() -> HKDeclarationInfoController* {
                                            return new WTHKCompnayBehaviorInfoController();
                                        }};
    return kind;
}

const HKDeclarationKind& voteDeclarationKind()
{
    // The number 12674 stands for two replies in formReply: 12674 itself is the refusal and 12675
    // the answer.
    static const HKDeclarationKind kind{HKVoteDeclarationViewController::kClassName, QStringLiteral("投票申报"),
                                        HKVoteDeclarationViewController::kLookUpType, 12674,
                                        &TradeCatalogue::NSMU12674,
                                        []() -> HKDeclarationInfoController* { return new WTHKVoteInfoController(); }};
    return kind;
}

} // namespace

HKDeclarationForm::HKDeclarationForm(const HKDeclarationKind& kind)
    : tradekit::TradeTableForm(kind.className, kind.title, 0), m_kind(kind)
{
    setGeometry(kDeclarationGeometry);
    // The rows lie on a scroll view over the whole screen.
    setRowsOnView(true);
    // A declaration goes at "确定"; its answer shows when it comes.
    setWaitsForReply(false);
}

HKDeclarationForm::~HKDeclarationForm() = default;

TextField* HKDeclarationForm::addNumberField(View* panel, const QString& caption, qreal y, bool scrollsUp)
{
    TextField* field = addField(panel, caption, y,
                                {.input = tradekit::FieldInput::Whole,
                                 .keyboard = KeyboardType::NumberPad,
                                 .shrinks = false,
                                 .clearsOnBegin = true,
                                 .fontSize = WTUIUtil::kFieldFontSize});
    // m_ownFields collects the fields made here, so that the vote form can clear its rows in one
    // loop. Only fields with scrollsUp are given to lift(); both forms set it from their third own
    // row on.
    m_ownFields.append(field);
    if (scrollsUp)
        lift().addFields({field});
    return field;
}

View* HKDeclarationForm::makeBackground(const RectF& bounds)
{
    // The panel scrolls with the rows.
    auto* view = new View(bounds);
    view->setBackgroundColor(clearColor());
    return view;
}

void HKDeclarationForm::buildForm(View* root)
{
    // The scroll content has to exist before anything else, because lift() and all the rows are
    // attached to it.
    m_tradeView = makeScrollContent(root, 650);
    lift().setContent(m_tradeView, kDeclarationScroll);
    View* panel = m_tradeView;
    const auto y = [this](int i) { return rowY(i); };
    panel->addSubview(new LoginBG(RectF(5, 8, 310, y(10) - 5)));

    addCaption(panel, QStringLiteral("股东账号"), y(0));
    addCaption(panel, QStringLiteral("证券代码"), y(1));
    // Narrower than the other fields: it ends at 215, which leaves room for the search button at
    // 225.
    m_tfStockCode = tradekit::makeFormField(panel, RectF(90, y(1), 125, 30),
                                            {.input = tradekit::FieldInput::Code,
                                             .keyboard = KeyboardType::NumberPad,
                                             .shrinks = false,
                                             .fontSize = WTUIUtil::kFieldFontSize},
                                            this);
    // Made directly for its width and not through addField, so it is handed to the form in a step
    // of its own.
    takeField(m_tfStockCode, tradekit::FieldInput::Code);
    m_tfStockCode->addTarget(Control::EditingChanged, [this](Control&) {
        if (isviewupdate())
            codeChanged();
    });
    m_searchButton = tradekit::makeButton(panel, QStringLiteral("查询"), RectF(225, y(1), 75, 30));
    m_searchButton->addTarget(Control::TouchUpInside, [this](Control&) { searchAction(); });
    addCaption(panel, QStringLiteral("证券名称"), y(2));
    m_stockName = tradekit::makeFormField(
        panel, geometry().field(y(2)),
        {.keyboard = KeyboardType::Default, .shrinks = false, .fontSize = WTUIUtil::kFieldFontSize});
    enableField(m_stockName, false);

    // The derived form gets the rows from 3 on and must end before row 9, where the buttons lie.
    // The vote form, the longer one, uses rows 3 to 7.
    buildRows(panel, y(3), geometry().rowPitch);

    addSubmitButton(panel, QStringLiteral("确认"), RectF(50, y(9), 80, 30), false);
    m_clearButton = tradekit::makeButton(panel, QStringLiteral("清空"), RectF(190, y(9), 80, 30));
    m_clearButton->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });

    // The lists open over the rows below them: the account's last.
    m_accountDownList = addChoice(panel, QString(), y(0), {});
}

void HKDeclarationForm::showAccounts(bool lookUpNames, const QString& market)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // Without known accounts the list stays as it is.
    if (engine->GDYD1019.isEmpty())
        return;
    // The rows shown and the chosen index form a pair that orderAccount reads back, so neither may
    // be changed without the other.
    hkShowAccounts(m_accountDownList, hkAccountList(market, lookUpNames), m_accountRows, m_selectrow);
}

QString HKDeclarationForm::orderAccount() const
{
    return hkOrderAccount(m_accountRows, m_selectrow);
}

void HKDeclarationForm::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    // Attached here and detached in viewWillDisappear; the two calls must stay paired.
    TradeDataEngine::Instance()->observer.attachObserver(this);
    // No security is known yet, so the accounts are listed without a market and without looking up
    // names. onLookUp lists them again with the market of the record it got.
    showAccounts(false, QString());
    rowsWillAppear();
}

void HKDeclarationForm::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    TradeDataEngine::Instance()->observer.deatchObserver(this);
}

void HKDeclarationForm::viewDidDisappear(bool animated)
{
    tradekit::TradeTableForm::viewDidDisappear(animated);
    // This also runs when the search button covers the form with an information list, so what was
    // typed is gone on return, and upDateCompanyInfo has to fill the form from the chosen row.
    setClear();
}

void HKDeclarationForm::setClear()
{
    m_tfStockCode->setText(QString());
    m_stockName->setText(QString());
    // The quoted code and the look-up wait go with the code field, since an answer still under way
    // would otherwise put a name on an empty form.
    m_quotedCode.clear();
    m_lookUpWait.forget();
    clearRows();
    for (TextField* field : fields())
        field->resignFirstResponder();
}

bool HKDeclarationForm::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    Q_UNUSED(field);
    Q_UNUSED(location);
    Q_UNUSED(length);
    // Deleting passes, because its replacement is empty and the loop finds nothing to refuse.
    // Pasted text with one character that is no digit is refused as a whole.
    for (const QChar c : replacement) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

void HKDeclarationForm::codeChanged()
{
    const QString text = m_tfStockCode->text();
    if (text.isEmpty())
        return;
    // Typing "12345" passes here at each of the first four digits, which drops the name and the
    // quote of the earlier code. A text longer than five digits passes here too before it is cut
    // below.
    if (text.size() != kCodeLength) {
        m_stockName->setText(QString());
        m_quotedCode.clear();
        m_lookUpWait.forget();
        codeIncomplete();
    }
    // Only a complete code typed by the customer goes on. A code set by the program, as in
    // upDateCompanyInfo, is not being edited and needs its own sendLookUp.
    if (text.size() < kCodeLength || !m_tfStockCode->isEditing())
        return;
    // Nothing of the old code's security goes with another.
    m_stockName->setText(QString());
    m_quotedCode.clear();
    m_lookUpWait.forget();
    tradekit::endCodeEditing(m_tfStockCode);
    // Six digits, say "123456", are cut to "12345", and the shortened code is the one looked up.
    if (text.size() > kCodeLength)
        m_tfStockCode->setText(text.left(kCodeLength));
    sendLookUp(m_tfStockCode->text());
}

void HKDeclarationForm::sendLookUp(const QString& code)
{
    // The wait starts only if the request went out. The look-up type comes back in Type12670, by
    // which formReply tells this form's answers from those of another kind.
    if (TradeCatalogue::Instance()->request12670(tradekit::fitGB18030Bytes(code, 9), "17", "3", m_kind.lookUpType))
        m_lookUpWait.asked(code);
}

void HKDeclarationForm::onLookUp()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QString code = m_tfStockCode->text();
    // first() may be called only on a filled list, so an empty answer becomes an empty record.
    QMap<QString, QString> record = catalogue->NSMU12670.isEmpty()
                                        ? QMap<QString, QString>()
                                        : TradeHelper::Instance()->getRowDict(&catalogue->NSMU12670.first());
    // A record of another code (typed over since) is not this code's.
    const QString named = record.value(QStringLiteral("1036")).trimmed();
    // If the field holds "12345" and the answer names "12344", the answer is dropped and the name
    // shown stays. A record that names no code is let through and clears the name below.
    if (!named.isEmpty() && named != code)
        return;
    // A lookup without rows names no security: its name and market go.
    m_HKdataDic = std::move(record);
    m_stockName->setText(m_HKdataDic.value(QStringLiteral("1037")));
    // Only a record with a name makes the code quoted. Without one m_quotedCode stays empty and
    // iconAction refuses to go on.
    m_quotedCode = m_stockName->text().isEmpty() ? QString() : code;
    if (!m_quotedCode.isEmpty())
        m_lookUpWait.found(named);
    // The accounts are filtered by the market of the record, so an empty answer leaves the account
    // list unchanged.
    if (!m_HKdataDic.isEmpty())
        showAccounts(true, m_HKdataDic.value(QStringLiteral("1021")));
}

void HKDeclarationForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    // The derived company form calls this first and then treats its own two lists.
    list.setSelectedRow(indexPath.row);
    if (&list == m_accountDownList.data())
        m_selectrow = indexPath.row;
}

void HKDeclarationForm::searchAction()
{
    HKDeclarationInfoController* info = m_kind.makeInfoList();
    // The list reports to this form, which stays below it on the navigation stack. Without a
    // navigation controller nobody would take the new list over, so it is deleted at once.
    info->setDelegate(this);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(info, true);
    else
        delete info;
}

void HKDeclarationForm::iconAction()
{
    const QString code = m_tfStockCode->text();
    // A look-up whose answer was lost is sent again at this press; the checks below still run in
    // the same press.
    if (m_lookUpWait.wasLost(code))
        sendLookUp(code);
    TextField* focus = nullptr;
    QString failed = checkEntries(focus);
    // The quote is checked only after the entries are in order, and only a name that belongs to
    // exactly the code in the field counts. A name left from an earlier code would not do.
    if (failed.isEmpty())
        failed = m_lookUpWait.quotedCheck(code, !m_quotedCode.isEmpty() && m_quotedCode == code,
                                          tradekit::checktext::unquoted()).text;
    if (!failed.isEmpty()) {
        // checkEntries sets focus only where there is something to type; for a list choice or a
        // missing quote it stays null.
        if (focus)
            focus->becomeFirstResponder();
        tradekit::showNotice(failed);
        return;
    }
    confirm(QStringLiteral("提示信息"), confirmationText());
}

bool HKDeclarationForm::sendOrder()
{
    // The request reads the fields, so clearing comes after it. The form is cleared even if the
    // request did not go out.
    const bool sent = sendDeclaration();
    setClear();
    return sent;
}

void HKDeclarationForm::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // 12670 is the refusal of a look-up and 12671 its answer.
    if (number == 12670 || number == 12671) {
        // The answer of a look-up no longer awaited is not shown.
        if (catalogue->Type12670 != m_kind.lookUpType || !m_lookUpWait.take())
            return;
        if (number == 12670)
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        else
            onLookUp();
        return;
    }
    if (number == m_kind.declarationNumber) {
        setClear();
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
    } else if (number == m_kind.declarationNumber + 1) {
        setClear();
        // The kind's member pointer picks the right rows: NSMU12772 for company actions, NSMU12674
        // for votes. An answer without rows clears the form but shows no notice.
        const QList<ListNormal>& rows = catalogue->*m_kind.answerRows;
        if (!rows.isEmpty())
            tradekit::showNotice(tradekit::successText(WTRow::valueOfTag(rows.first(), u"1208")),
                                 QStringLiteral("确定"));
    }
}

// ----- HKCompanyDeclarationViewController

const QString HKCompanyDeclarationViewController::kClassName = QStringLiteral("HKCompanyDeclarationViewController");

HKCompanyDeclarationViewController::HKCompanyDeclarationViewController()
    : HKDeclarationForm(companyDeclarationKind())
{
}

void HKCompanyDeclarationViewController::buildRows(View* panel, qreal y, qreal rowStep)
{
    // Takes four rows, at y and the three steps below it.
    addCaption(panel, QStringLiteral("业务类型"), y);
    addCaption(panel, QStringLiteral("申报类型"), y + rowStep);
    m_actionCode = addNumberField(panel, QStringLiteral("行为代码"), y + rowStep * 2, true);
    m_declarationAccount = addNumberField(panel, QStringLiteral("申报数量"), y + rowStep * 3, true);
    // Over the rows below them, the upper one last.
    m_declarationType = addChoice(panel, QString(), y + rowStep, {});
    m_businessType = addChoice(panel, QString(), y, {});
}

void HKCompanyDeclarationViewController::showBusinessType(int row)
{
    m_businessSelectrow = row;
    showRow(m_businessType, row);
}

void HKCompanyDeclarationViewController::showDeclarationType(int row)
{
    m_declarationSelectrow = row;
    showRow(m_declarationType, row);
    // A query carries no quantity: the field is emptied and disabled, and checkEntries skips it.
    // Going back to another type enables the field again but does not bring the old number back.
    const bool query = row == kHKQueryRow;
    if (query)
        m_declarationAccount->setText(QString());
    enableField(m_declarationAccount, !query);
}

void HKCompanyDeclarationViewController::rowsWillAppear()
{
    // The lists are filled before a row is shown, because showRow takes its text from them. The
    // business row may have been set by upDateCompanyInfo just before the form came back.
    m_businessType->setList(hkBusinessTexts());
    showBusinessType(m_businessSelectrow);
    m_declarationType->setList(hkDeclarationTexts());
    showDeclarationType(0);
}

void HKCompanyDeclarationViewController::viewWillDisappear(bool animated)
{
    HKDeclarationForm::viewWillDisappear(animated);
    // This runs when the information list is pushed, before a row can be chosen there, so it does
    // not wipe the row which that choice stores.
    m_businessSelectrow = 0;
    m_declarationSelectrow = 0;
}

void HKCompanyDeclarationViewController::clearRows()
{
    m_actionCode->setText(QString());
    m_declarationAccount->setText(QString());
    // Until rowsWillAppear has filled the lists there is no row to show, and showRow would only
    // write empty text.
    if (!m_businessType->list().isEmpty()) {
        showBusinessType(0);
        showDeclarationType(0);
    }
    enableField(m_declarationAccount, true);
}

void HKCompanyDeclarationViewController::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                             const IndexPath& indexPath)
{
    HKDeclarationForm::dropdownListDidSelectRowAtIndexPath(list, indexPath);
    if (&list == m_businessType.data())
        m_businessSelectrow = indexPath.row;
    else if (&list == m_declarationType.data())
        showDeclarationType(indexPath.row);
}

QString HKCompanyDeclarationViewController::checkEntries(TextField*& focus) const
{
    // The checks run in a fixed order, and the first that fails gives the message, so the customer
    // is told of one thing at a time.
    if (m_tfStockCode->text().size() != kCodeLength) {
        focus = m_tfStockCode;
        return QStringLiteral("  证券代码须为完整 5 位。");
    }
    if (m_businessType->textField()->text().isEmpty())
        return QStringLiteral("  请选择业务类型。");
    if (m_declarationType->textField()->text().isEmpty())
        return QStringLiteral("  请选择申报类型。");
    if (m_actionCode->text().isEmpty()) {
        focus = m_actionCode;
        return QStringLiteral("  行为代码不能为空。");
    }
    const bool query = m_declarationType->textField()->text() == QString::fromUtf16(kHKDeclarationTypes[kHKQueryRow].text);
    // Empty text, "000" and a number too large for 64 bits all read as 0 here and are refused with
    // the same message.
    if (!query && m_declarationAccount->text().toLongLong() == 0) {
        focus = m_declarationAccount;
        return QStringLiteral("  申报数量不能为0。");
    }
    return QString();
}

QString HKCompanyDeclarationViewController::confirmationText() const
{
    // All values are put in by one arg call, so a "%1" inside a security name would not be
    // replaced by a later value.
    return QStringLiteral("证券代码：%1\n证券名称：%2\n业务类型：%3\n申报类型：%4\n公司行为代码：%5\n申报数量：%6\n\n   是否确认申报？\n")
        .arg(m_tfStockCode->text(), m_stockName->text(), m_businessType->textField()->text(),
             m_declarationType->textField()->text(), m_actionCode->text(), m_declarationAccount->text());
}

bool HKCompanyDeclarationViewController::sendDeclaration()
{
    // The clamp keeps the index within the three entries of the table. "撤单" in row 2 sends "1",
    // and the business text "H65- 供股行权" sends "H65".
    const int kind = std::clamp(m_declarationSelectrow, 0, int(std::size(kHKDeclarationTypes)) - 1);
    return TradeCatalogue::Instance()->request12772({.accountType = "17",
        .shareholderAccount = declarationValue(orderAccount()), .code = declarationValue(m_tfStockCode->text()),
        .actionCode = declarationValue(m_actionCode->text()),
        .actionBusiness = declarationValue(m_businessType->textField()->text().left(3)),
        .declarationType = kHKDeclarationTypes[kind].code,
        .declarationQuantity = declarationValue(m_declarationAccount->text()), .serial = "", .tradingSystem = "3"});
}

void HKCompanyDeclarationViewController::upDateCompanyInfo(const QMap<QString, QString>& row)
{
    // Clearing comes first, as it would otherwise wipe the values set below.
    setClear();
    m_tfStockCode->setText(row.value(QStringLiteral("1036")));
    const QString business = row.value(QStringLiteral("1738"));
    // Only a three-character code is looked for: an empty one would match the first text, since
    // every string starts with an empty one. "H64" gives row 1; a code not found leaves the row as
    // it was.
    if (business.size() == 3) {
        const QStringList texts = hkBusinessTexts();
        for (int i = 0; i < texts.size(); ++i) {
            if (texts.at(i).startsWith(business)) {
                // Only the row number is stored here; rowsWillAppear puts its text on the screen
                // when the form appears again.
                m_businessSelectrow = i;
                break;
            }
        }
    }
    const int kind = int(hkDeclarationTexts().indexOf(row.value(QStringLiteral("6035"))));
    m_declarationType->textField()->setText(row.value(QStringLiteral("6035")));
    if (kind >= 0)
        m_declarationSelectrow = kind;
    m_actionCode->setText(row.value(QStringLiteral("6034")));
    m_declarationAccount->setText(QString());
    // Setting the text does not start a look-up, because codeChanged acts on a complete code only
    // during editing, so it is sent here. Without it the code would stay unquoted.
    sendLookUp(m_tfStockCode->text());
}

// ----- HKVoteDeclarationViewController

const QString HKVoteDeclarationViewController::kClassName = QStringLiteral("HKVoteDeclarationViewController");

HKVoteDeclarationViewController::HKVoteDeclarationViewController() : HKDeclarationForm(voteDeclarationKind()) {}

void HKVoteDeclarationViewController::buildRows(View* panel, qreal y, qreal rowStep)
{
    // Takes five rows. All of them are made by addNumberField and so end up in m_ownFields.
    m_annouuncementID = addNumberField(panel, QStringLiteral("公告编号"), y);
    m_motionID = addNumberField(panel, QStringLiteral("议案编号"), y + rowStep);
    m_agreeAmount = addNumberField(panel, QStringLiteral("赞成数量"), y + rowStep * 2, true);
    m_opposeAmount = addNumberField(panel, QStringLiteral("反对数量"), y + rowStep * 3, true);
    m_giveUpAmount = addNumberField(panel, QStringLiteral("放弃数量"), y + rowStep * 4, true);
}

void HKVoteDeclarationViewController::clearRows()
{
    // Covers this form's own rows; the code and the name are emptied in setClear, which calls
    // this.
    for (const QPointer<TextField>& field : m_ownFields)
        field->setText(QString());
}

QString HKVoteDeclarationViewController::checkEntries(TextField*& focus) const
{
    // Tested from top to bottom, the first empty field getting the focus and its message. Only
    // emptiness fails, so a count of 0 passes here, unlike the quantity of a company declaration.
    const std::pair<TextField*, const char16_t*> checks[] = {
        {m_annouuncementID, u"  公告编号不能为空。"},
        {m_agreeAmount, u"  赞成数量不能为空。"},
        {m_opposeAmount, u"  反对数量不能为空。"},
        {m_giveUpAmount, u"  放弃数量不能为空。"},
    };
    if (m_tfStockCode->text().size() != kCodeLength) {
        focus = m_tfStockCode;
        return QStringLiteral("  证券代码须为完整 5 位。");
    }
    for (const auto& [field, message] : checks) {
        if (field->text().isEmpty()) {
            focus = field;
            return QString::fromUtf16(message);
        }
    }
    return QString();
}

QString HKVoteDeclarationViewController::confirmationText() const
{
    return QStringLiteral("证券代码：%1\n证券名称：%2\n公告编号：%3\n议案编号：%4\n赞成数量：%5\n反对数量：%6\n放弃数量：%7\n\n   是否确认投票？\n")
        .arg(m_tfStockCode->text(), m_stockName->text(), m_annouuncementID->text(), m_motionID->text(),
             m_agreeAmount->text(), m_opposeAmount->text(), m_giveUpAmount->text());
}

bool HKVoteDeclarationViewController::sendDeclaration()
{
    // The counts are sent as typed, as text, without being turned into numbers or added up.
    return TradeCatalogue::Instance()->request12674({.accountType = "17",
        .shareholderAccount = declarationValue(orderAccount()), .code = declarationValue(m_tfStockCode->text()),
        .announcement = declarationValue(m_annouuncementID->text()), .motion = declarationValue(m_motionID->text()),
        .votesFor = declarationValue(m_agreeAmount->text()), .votesAgainst = declarationValue(m_opposeAmount->text()),
        .abstentions = declarationValue(m_giveUpAmount->text()), .serial = "", .tradingSystem = "3"});
}

void HKVoteDeclarationViewController::upDateCompanyInfo(const QMap<QString, QString>& row)
{
    // Cleared first so that vote counts typed for another motion do not stay beside the new one;
    // the three counts are left for the customer to type.
    setClear();
    m_tfStockCode->setText(row.value(QStringLiteral("1036")));
    // The announcement under 6020 and the motion under 6021, as the vote sends them.
    m_annouuncementID->setText(row.value(QStringLiteral("6020")));
    m_motionID->setText(row.value(QStringLiteral("6021")));
    // Sent here for the same reason as in the company form: a text set by the program starts no
    // look-up of its own.
    sendLookUp(m_tfStockCode->text());
}
