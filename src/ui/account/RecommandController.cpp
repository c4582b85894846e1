/*
 * Lets the user recommend the program to friends, through two screens. The first gathers numbers
 * separated by commas from its own keypad or the address book, checks them in sendData() and
 * passes them to DataEngine; responseMobilePhone() reports the result. The SMS screen shares
 * buildTable() and the cell code, but takes a single number and composes a message, waiting for
 * HotlineFile when no hotline text is stored. In both, m_viewArray holds the content of the rows,
 * and a null entry stands for the hotline row.
 */
#include "ui/account/RecommandController.h"

#include "market/engine/DataEngine.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "ui/account/AccountSupport.h"
#include "ui/account/HotlineFile.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/UtilView.h"

#include <algorithm>

namespace {

const QString kSectionTitle = QStringLiteral(" 请输入您要推荐的好友的手机号码");
constexpr qreal kKeypadHeight = 216;

void systemAlert(const QString& message)
{
    account::showAlert(QStringLiteral("系统提示"), message, QStringLiteral("确定"));
}

} // namespace

// ----- RecommandController

RecommandController::RecommandController()
{
    // The callback captures this, so the destructor has to remove the observer; the last argument
    // is the key it is removed by.
    NotificationCenter::defaultCenter().addObserver(
        Keyboard::kWillShowNotification, [this](const Notification&) { keyboardWillShow(); }, this);
}

RecommandController::~RecommandController()
{
    NotificationCenter::defaultCenter().removeObservers(this, Keyboard::kWillShowNotification);
    // The keypad stands outside the view while no keyboard is up.
    if (m_phoneTF)
        m_phoneTF->forceResignFirstResponder();
    // A keypad that still has a superview is left to that view; only a loose one is deleted here.
    if (m_keyPadV && !m_keyPadV->superview())
        delete m_keyPadV.data();
}

QString RecommandController::hotlineRowText()
{
    const QString prompt = DataEngine::Instance()->getPromptTextByID(kPromptTextId);
    // A prompt delivered by the engine takes precedence over the built-in text.
    if (!prompt.isEmpty())
        return prompt;
    return QStringLiteral("提示:\n推荐好友共享朔衡，可增加您的积分，参与更多朔衡惊喜活动。\n客服电话：%1")
        .arg(account::hotlineNumber());
}

// Cuts at each comma and keeps empty entries except after a trailing comma: "a,b," gives a and b,
// while "a,,b" gives an empty entry in the middle. Empty text gives one empty entry, so sendData()
// still has something to refuse.
QStringList RecommandController::splitNumbers(const QString& text)
{
    if (!text.contains(u','))
        return {text};
    QStringList entries;
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0) {
            entries.append(rest);
            break;
        }
        entries.append(rest.left(comma));
        rest = rest.mid(comma + 1);
    }
    return entries;
}

// Spaces and hyphens go first, so that a prefix written with them is recognised too: "+86
// 138-0000-0000" becomes "13800000000". Other prefixes stay and are left to the checks in
// sendData().
QString RecommandController::cleanPickedNumber(const QString& number)
{
    QString cleaned = number;
    cleaned.remove(u' ');
    cleaned.remove(u'-');
    cleaned.remove(QStringLiteral("+86"));
    return cleaned;
}

void RecommandController::buildTable(bool scrolls)
{
    const RectF frame = Screen::main().applicationFrame();
    View* root = view();
    root->setBackgroundColor(palette::kPageBackground);
    m_table = makeTable(root, root->bounds(), this, {.style = TableView::Style::Grouped});
    m_table->setScrollEnabled(scrolls);

    showTitle(QStringLiteral("推荐好友"));
    loadBottomBar(root, frame.height() - 84, frame.width());
    m_closeBtn = std::make_unique<KeyboardCloseButton>(
        root, [this] { return isviewupdate(); }, [this] { stopTyping(); });
}

void RecommandController::loadSelfView()
{
    buildTable(true);
    // The panel's height of 100 matches what heightForRow() gives row 0.
    auto* panel = new View(RectF(10, 0, 280, 100));
    m_phoneTF = new TextView(RectF(0, 10, 280, 80));
    m_phoneTF->setFont(Fonts::systemFont(15));
    m_phoneTF->setKeyboardType(KeyboardType::NumberPad);
    m_phoneTF->layer().setCornerRadius(6);
    m_phoneTF->layer().setBorderColor(palette::kFieldBorder);
    m_phoneTF->layer().setBorderWidth(1.5);
    m_phoneTF->setDelegate(this);
    panel->addSubview(m_phoneTF);
    // Two lines of this font need a little more than 40 points here.
    m_labelNote = new Label(RectF(10, 12, 250, 46));
    m_labelNote->setFont(Fonts::systemFont(13));
    m_labelNote->setTextColor(palette::kHintText);
    m_labelNote->setBackgroundColor(Qt::transparent);
    m_labelNote->setNumberOfLines(0);
    m_labelNote->setLineBreakMode(LineBreakMode::CharacterWrap);
    // The note lies over the text view and would otherwise take the taps meant for it.
    m_labelNote->setUserInteractionEnabled(false);
    m_labelNote->setText(QStringLiteral("请在此输入手机号码，多个手机号时，请用逗号隔开"));
    panel->addSubview(m_labelNote);
    // The null second entry makes cellForRow() build the hotline row.
    m_viewArray = {panel, nullptr};

    const RectF bounds = view()->bounds();
    // Placed at the lower edge: in a view 416 points high it starts at y 200. It is not added to
    // the view here, which is why the destructor has to look after it.
    m_keyPadV = new KeyPadView(RectF(0, bounds.height() - kKeypadHeight, bounds.width(), kKeypadHeight), this);
    m_keyPadV->setKeyboardType(4);
    // The comma is what splitNumbers() cuts at, so the keypad has to offer it.
    m_keyPadV->setNoneKeyTxt(QStringLiteral(","));
    // The keypad serves as the text view's keyboard.
    m_phoneTF->setInputView(m_keyPadV);
    showNavRightSaveBtn();
}

void RecommandController::showNavRightSaveBtn()
{
    // A weak pointer, since the bar button's action may come after the controller is gone.
    QPointer<RecommandController> self(this);
    navigationItem()->setRightBarButtonItem(loadNavBarItem(
        {QStringLiteral("通讯录"), QStringLiteral("发送")}, {0, 1}, SizeF(47, 32), [self](Button& sender) {
            if (self)
                self->rightBtnAction(&sender);
        }));
}

void RecommandController::rightBtnAction(View* sender)
{
    if (!sender)
        return;
    // The tags are those given in showNavRightSaveBtn(): 0 opens the address book, 1 sends.
    if (sender->tag() == 0)
        callAB();
    else if (sender->tag() == 1)
        sendData();
}

void RecommandController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // removeSelfView() empties the text without touching the note, so its visibility is brought up
    // to date at each appearance.
    updateNote();
    titleV()->resizeView();
}

void RecommandController::viewWillDisappear(bool animated)
{
    stopTyping();
    ViewBaseController::viewWillDisappear(animated);
}

void RecommandController::removeSelfView()
{
    if (m_phoneTF)
        m_phoneTF->setText(QString());
}

void RecommandController::stopTyping()
{
    if (m_phoneTF)
        m_phoneTF->resignFirstResponder();
}

void RecommandController::updateNote()
{
    if (m_labelNote && m_phoneTF)
        m_labelNote->setHidden(!m_phoneTF->text().isEmpty());
}

void RecommandController::didChange(TextView& view)
{
    Q_UNUSED(view);
    updateNote();
}

// ----- sending

void RecommandController::sendData()
{
    stopTyping();
    // Cleared before the checks, so a refused input leaves no numbers of an earlier attempt
    // behind. All entries must pass before anything is requested; one bad number stops the whole
    // send.
    m_phoneNumberArray.clear();
    const QStringList entries = splitNumbers(m_phoneTF ? m_phoneTF->text() : QString());
    for (const QString& entry : entries) {
        // Tested before the length, so an entry such as "+86..." gets the message about the format
        // and not the one about the number.
        if (entry.contains(u'#') || entry.contains(u'*') || entry.contains(u'+')) {
            account::showAlert(QStringLiteral("提示"), QStringLiteral("输入格式不正确\n请检查所输入手机号码码"),
                               QStringLiteral("确定"));
            return;
        }
        // Empty entries, from an empty box or two commas in a row, are refused here as well.
        if (entry.size() != kNumberLength) {
            account::showAlert(QStringLiteral("提示"), QStringLiteral("请输入正确的手机号码码"),
                               QStringLiteral("确定"));
            return;
        }
    }
    // The service reads at most 256 bytes of body: 19 numbers.
    if (DataEngine::mobilePhoneBodySize(entries, QString()) > DataEngine::kMaxMobilePhoneBodyBytes) {
        // The size is measured on the local list, and the numbers reach m_phoneNumberArray only
        // once the batch fits.
        account::showAlert(QStringLiteral("提示"), QStringLiteral("一次最多推荐19个手机号码，请分次发送"),
                           QStringLiteral("确定"));
        return;
    }
    m_phoneNumberArray = entries;
    DataEngine::Instance()->requestMobilePhone(m_phoneNumberArray, int(m_phoneNumberArray.size()), QString());
    m_phoneNumberArray.clear();
}

void RecommandController::responseMobilePhone()
{
    // An answer that arrives while another screen is in front is dropped without an alert.
    if (!isviewupdate())
        return;
    switch (DataEngine::Instance()->regresult) {
    case 0:
        systemAlert(QStringLiteral("推荐成功\n您的好友将收到短信通知"));
        break;
    case 1:
        systemAlert(QStringLiteral("手机号码有误"));
        break;
    case 2:
        systemAlert(QStringLiteral("您未登录，请登录"));
        break;
    case 3:
        systemAlert(QStringLiteral("推荐过程中出现错误"));
        break;
    // An unknown result shows no alert, but the text is still emptied below, as it is after every
    // other result.
    default:
        break;
    }
    if (m_phoneTF)
        m_phoneTF->setText(QString());
    updateNote();
}

// ----- address book

void RecommandController::callAB()
{
    stopTyping();
    auto* picker = new PeoplePickerNavigationController();
    picker->setPeoplePickerDelegate(this);
    picker->setDisplayedProperties({PersonProperty::Phone, PersonProperty::Email, PersonProperty::Birthday});
    presentViewController(picker, true);
}

void RecommandController::peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker)
{
    Q_UNUSED(picker);
    dismissViewController(true);
}

bool RecommandController::shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker,
                                                             const Contact& person)
{
    Q_UNUSED(picker);
    Q_UNUSED(person);
    // Goes on to the person's details, where the overload below handles the chosen value.
    return true;
}

bool RecommandController::shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker,
                                                             const Contact& person, PersonProperty property,
                                                             int identifier)
{
    // Choosing an e-mail address or a birthday adds nothing and leaves the picker open, as only
    // the path below dismisses it.
    if (property != PersonProperty::Phone)
        return false;
    const QString number = cleanPickedNumber(PeoplePickerNavigationController::valueOf(person, property, identifier));
    if (m_phoneTF) {
        const QString text = m_phoneTF->text();
        // The comma after each number lets the next one follow directly: picking A and then B
        // gives "A,B,", whose last comma splitNumbers() ignores.
        m_phoneTF->setText(text.isEmpty() ? number + u',' : text + number + u',');
    }
    Q_UNUSED(picker);
    dismissViewController(true);
    // The choice has been dealt with here, so the picker must not act on it, for instance by
    // dialling.
    return false;
}

// ----- keypad

void RecommandController::KeyPadClick(KeyPadView* keypad, const QString& curChar)
{
    Q_UNUSED(keypad);
    if (!m_phoneTF || curChar.isEmpty())
        return;
    const QString text = m_phoneTF->text();
    // The cursor is read before setText(), which may move it.
    const int at = m_phoneTF->selectedRange().first;
    if (text.isEmpty()) {
        m_phoneTF->setText(curChar);
        m_phoneTF->setSelectedRange(int(curChar.size()));
    } else {
        // The clamp keeps the cut inside the text whatever the selection reports. With "12,34" and
        // the cursor at 2, the key "5" gives "125,34" and the cursor goes to 3.
        const int p = std::clamp(at, 0, int(text.size()));
        m_phoneTF->setText(text.left(p) + curChar + text.mid(p));
        m_phoneTF->setSelectedRange(p + int(curChar.size()));
    }
    updateNote();
}

void RecommandController::KeyPadDeleteKeyClick(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    if (!m_phoneTF)
        return;
    const QString text = m_phoneTF->text();
    const int p = std::clamp(m_phoneTF->selectedRange().first, 0, int(text.size()));
    // Removes the character before the cursor: "1234" with the cursor at 2 becomes "134" with the
    // cursor at 1. At position 0 there is nothing to remove.
    if (!text.isEmpty() && p > 0) {
        m_phoneTF->setText(text.left(p - 1) + text.mid(p));
        m_phoneTF->setSelectedRange(p - 1);
    }
    updateNote();
}

// ----- keyboard

void RecommandController::keyboardWillShow()
{
    // The notification is not tied to one screen, so a screen that is not showing ignores it.
    if (isviewupdate() && m_keyPadV)
        m_keyPadV->setAlpha(1);
}

// ----- table and the hotline row

int RecommandController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_viewArray.size());
}

QString RecommandController::titleForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return kSectionTitle;
}

TableViewCell* RecommandController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    // The identifier carries the row, so the cell that holds the input panel is not handed out for
    // the hotline row.
    const QString identifier = QStringLiteral("Cell%1").arg(indexPath.row);
    return reusableCell(table, identifier, [&] {
        auto* cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        // value() returns a null pointer for a null entry and also for a row past the end, so both
        // take the hotline branch below.
        if (View* content = m_viewArray.value(indexPath.row)) {
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            cell->contentView()->addSubview(content);
            return cell;
        }
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
        Label* label = cell->textLabel();
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreakMode::CharacterWrap);
        label->setFont(Fonts::boldSystemFont(14));
        label->setTextColor(palette::kSecondaryText);
        label->setText(hotlineRowText());
        // Called after font and text are set; the size passed is 300 by 160, the height of row 1.
        UtilView::setVerticalAlignment(label, 1, 14, SizeF(300, heightForRow(table, indexPath)));
        return cell;
    });
}

qreal RecommandController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    return indexPath.row == 0 ? 100 : 160;
}

IndexPath RecommandController::willSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // An empty path refuses the selection, so row 0 with the input box cannot be selected.
    return indexPath.row == 1 ? indexPath : IndexPath();
}

void RecommandController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    // While the keyboard close button is showing, a tap on the row does not offer the call.
    if (indexPath.row == 1 && !(m_closeBtn && m_closeBtn->isShown()))
        offerHotline();
}

void RecommandController::offerHotline()
{
    auto* alert = new AlertView(QStringLiteral("系统提示"),
                                QStringLiteral("是否拨打客服热线 %1").arg(account::hotlineNumber()), this,
                                QStringLiteral("拨打热线"), {QStringLiteral("取消")});
    // The tag is how clickedButtonAtIndex() tells this alert from those of the base class.
    alert->setTag(kHotlineAlertTag);
    // "拨打热线" stands where the cancel button goes: Escape means "取消".
    alert->setCancelRoleIndex(1);
    alert->show();
}

void RecommandController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (alert.tag() == kHotlineAlertTag) {
        // Index 0 is "拨打热线", passed in the cancel button's place; index 1 is "取消" and needs no
        // action.
        if (index == 0)
            account::dialHotline(QStringLiteral("Tel:%1"));
        return;
    }
    ViewBaseController::clickedButtonAtIndex(alert, index);
}

// ----- RecommondBySMSController

const QString RecommondBySMSController::kHotlineTextDefaultsKey = QStringLiteral("kfrxJsonAlertString");

RecommondBySMSController::RecommondBySMSController() = default;

RecommondBySMSController::~RecommondBySMSController()
{
    // Needed when the screen goes away without viewWillDisappear() having run, since the
    // observer's callback captures this.
    NotificationCenter::defaultCenter().removeObservers(this, TextField::kTextDidChangeNotification);
}

QString RecommondBySMSController::messageFor(const QString& hotlineText)
{
    if (!hotlineText.isEmpty())
        return hotlineText + QStringLiteral("    ");
    // Both values go in with one arg() call, so a "%2" inside the program's name would not be
    // taken for a place marker.
    return QStringLiteral("推荐您使用%1，客服电话：%2")
        .arg(DataEngine::Instance()->ProName, account::hotlineNumber());
}

void RecommondBySMSController::loadSelfView()
{
    // The base's loadSelfView() is not called, so the text view, note and keypad are not made on
    // this screen. Inherited methods that still run, such as viewWillAppear(), rely on their null
    // tests.
    buildTable(false);
    // Wide enough for the whole field: views here clip what passes their edge.
    auto* panel = new View(RectF(10, 0, 300, 100));
    m_phoneTextField = new TextField(RectF(0, 10, 300, 34));
    m_phoneTextField->setClearButtonMode(TextField::ViewMode::WhileEditing);
    m_phoneTextField->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_phoneTextField->setKeyboardType(KeyboardType::NumberPad);
    m_phoneTextField->setTextAlignment(TextAlignment::Center);
    m_phoneTextField->setPlaceholder(QStringLiteral("请在此输入手机号码"));
    m_phoneTextField->setDelegate(this);
    panel->addSubview(m_phoneTextField);
    m_viewArray = {panel};
    showNavRightSendBtn();

    NotificationCenter::defaultCenter().addObserver(
        TextField::kTextDidChangeNotification,
        [this](const Notification& n) {
            // The notification may come from another text field; only a change in this screen's
            // own field counts.
            if (n.userInfo.value(QStringLiteral("object")).value<QObject*>() == m_phoneTextField)
                stopEditing();
        },
        this);
    m_observingText = true;

    // The hotline text, unless one is kept, is fetched now so that "发送"
    // finds it.
    m_hotline = std::make_unique<HotlineFile>();
    // The empty callback only starts the download; sendData() asks again with a real one and gets
    // the texts at once if they are there.
    if (UserDefaults::standardUserDefaults().stringForKey(kHotlineTextDefaultsKey).isEmpty())
        m_hotline->fetch({});
}

void RecommondBySMSController::showNavRightSendBtn()
{
    navigationItem()->setRightBarButtonItem(
        makeScreenNavBarItem(this, QStringLiteral("发送"), &RecommondBySMSController::sendData));
}

void RecommondBySMSController::viewWillDisappear(bool animated)
{
    // The flag limits the removal to once for each registration in loadSelfView().
    if (m_observingText) {
        NotificationCenter::defaultCenter().removeObservers(this, TextField::kTextDidChangeNotification);
        m_observingText = false;
    }
    ViewBaseController::viewWillDisappear(animated);
}

void RecommondBySMSController::stopTyping()
{
    if (m_phoneTextField)
        m_phoneTextField->resignFirstResponder();
}

void RecommondBySMSController::stopEditing()
{
    // The field gives up the keyboard by itself as soon as it holds 11 characters.
    if (m_phoneTextField && m_phoneTextField->text().size() > 10 && m_phoneTextField->isEditing())
        m_phoneTextField->resignFirstResponder();
}

void RecommondBySMSController::sendData()
{
    const QString number = m_phoneTextField ? m_phoneTextField->text() : QString();
    // Checked before stopTyping(), so a wrong length leaves the field in editing for a correction.
    if (number.size() != kNumberLength) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("请输入正确的手机号码码"), QStringLiteral("确定"));
        return;
    }
    stopTyping();
    const QString kept = UserDefaults::standardUserDefaults().stringForKey(kHotlineTextDefaultsKey);
    // A stored text is used at once. Without a HotlineFile the empty text goes on, and
    // messageFor() falls back to its built-in sentence.
    if (!kept.isEmpty() || !m_hotline) {
        composeTo(number, kept);
        return;
    }
    // One send at a time waits for the file.
    if (m_sendPending)
        return;
    // Must be set before fetch(), which may call back at once when the file is loaded or no site
    // is configured. Set afterwards, it would stay true and block every later send.
    m_sendPending = true;
    const QPointer<RecommondBySMSController> self(this);
    // The number is captured by value: the message goes to the one checked at the tap, even if the
    // field changes during the wait.
    m_hotline->fetch([self, number](const QString& text, const QString&) {
        if (!self)
            return;
        self->m_sendPending = false;
        self->composeTo(number, text);
    });
}

void RecommondBySMSController::composeTo(const QString& number, const QString& hotlineText)
{
    sendSMS(number, messageFor(hotlineText));
}


int RecommondBySMSController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return 1;
}

TableViewCell* RecommondBySMSController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = RecommandController::cellForRow(table, indexPath);
    // The base cell is made without a selection style because it holds a content view; here the
    // row is to turn gray when tapped.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
    return cell;
}

qreal RecommondBySMSController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // The field covers y 10 to 44 of its panel, so 54 leaves the same 10 points below it as above.
    return indexPath.row == 0 ? 54 : 35;
}

IndexPath RecommondBySMSController::willSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    return indexPath;
}

void RecommondBySMSController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Replaces the base's handling, so a tap here only fades the selection and offers no call.
    table.deselectRow(indexPath, true);
}
