/*
 * Runs a login form whose fields, switches and buttons are built once in loadSelfView and then
 * placed into table cells by cellForRow. A login goes from login() through the waiting alert to
 * the engine and ends in responseNewMobileLogin or in alertLoginTimeOut; both paths close the
 * alert through alertLoginClose, and the dismissal callback decides whether to go to the root
 * screen. DataEngine holds the state shared with the rest of the program: the two switch settings,
 * the kept name and password, nLoginStatus and userpower. restoreRemembered reads the settings
 * when the form appears, and viewWillDisappear writes them back.
 */
#include "ui/account/SubscriberLoginC.h"

#include "market/engine/DataEngine.h"
#include "platform/PlistStore.h"
#include "platform/SecretStore.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "ui/account/AccountLog.h"
#include "ui/account/AccountSupport.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "util/Util.h"

namespace {

// The 30-point text fields sit at y 2 in their cells, which leaves 3 points below them.
constexpr qreal kLoginRowHeight = 35;
constexpr qreal kButtonRowHeight = 45;
// Holds the keys Name, SaveUserName and AutoLogin as far as this form is concerned.
const QString kUserFile = QStringLiteral("user.plist");

const QString kLoginErrorText = QStringLiteral("用户登录出错");

// The section's header gap: the decorations below the rows start at y 268.
constexpr qreal kFirstHeaderHeight = 10;
// With the row heights the sections add up to 10 + 70, 20 + 115 and 20 + 35, that is 270 points.
// The decorations in loadSelfView have fixed positions, so a change to a gap or row height must be
// matched there.
constexpr qreal kHeaderHeight = 20;
constexpr qreal kSpinnerRoom = 40;  // added to the waiting alert's height

// The callers test the result for null before they use it; keep doing so in new ones.
IMarketScreenManager* manager()
{
    return IMarketScreenManager::instance();
}

} // namespace

SubscriberLoginC::SubscriberLoginC()
{
    // The position in this list is the login result code, so entries must not be reordered or
    // removed: 0 is "登录成功", 6 is "用户名或密码错误". responseNewMobileLogin also treats codes 1 and 6
    // specially.
    m_loginInfo = {
        QStringLiteral("登录成功"),
        QStringLiteral("手机号码不存在"),
        QStringLiteral("密码或者id错误"),
        QStringLiteral("用户没有此权限"),
        QStringLiteral("账户异常"),
        QStringLiteral("其它错误原因"),
        QStringLiteral("用户名或密码错误"),
        QStringLiteral("用户登录成功但手机号码不存在"),
        QStringLiteral("账户已经过期"),
        QStringLiteral("账户已经过期,但手机号码已通过认证"),
        QStringLiteral("登录成功,但用户没有购买权限,请购买我们的产品"),
    };
    // The keys name the sections and the list lengths give the row counts. The third entry of key
    // 2 is a single space: it makes the row that holds the two buttons while its title stays
    // blank.
    m_tableViewDic = {
        {1, {QStringLiteral("用户名"), QStringLiteral("密码")}},
        {2, {QStringLiteral("自动登录"), QStringLiteral("记住用户名与密码"), QStringLiteral(" ")}},
        {3, {QStringLiteral("注册")}},
    };
}

SubscriberLoginC::~SubscriberLoginC()
{
    // The alert calls back into this object and may outlive it, so it is detached first. The
    // QPointer reads null if the alert is already gone.
    if (m_loginWaiting)
        m_loginWaiting->setDelegate(nullptr);
}

QString SubscriberLoginC::resultText(int result) const
{
    // With eleven entries, 0 to 10 are looked up; -1 or 11 gives the general error text instead of
    // an index out of range.
    if (result < 0 || result >= m_loginInfo.size())
        return kLoginErrorText;
    return m_loginInfo.at(result);
}

// ----- view

TextField* SubscriberLoginC::makeField(const QString& placeholder, bool secure)
{
    // The field starts at x 100, to the right of the row title. On a 320-point screen it is 180
    // wide and ends at 280.
    auto* field = new TextField(RectF(100, 2, Screen::kWidth - 140, 30));
    field->setBorderStyle(TextField::BorderStyle::None);
    field->setBackgroundColor(Qt::transparent);
    field->setTextColor(palette::kSecondaryText);
    field->setFont(UtilView::GetSysFont2(16));
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(secure);
    field->setAutocapitalizationType(TextField::Autocapitalization::None);
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setKeyboardType(KeyboardType::Default);
    // Needed for the Return key: shouldReturn moves from the name to the password and then logs
    // in.
    field->setDelegate(this);
    return field;
}

void SubscriberLoginC::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal W = frame.width();
    const qreal H = frame.height();
    m_userNameT = makeField(QStringLiteral("请输入用户名"), false);
    m_pwT = makeField(QStringLiteral("请输入密码"), true);
    // The decorations further down are added to m_table without a null check, so the table must
    // exist once this call is done.
    buildForm(QStringLiteral("用户登录"), {m_userNameT, m_pwT});

    // The switches and buttons are made here without a parent; cellForRow adds them to their
    // cells. The members are QPointers and do not own them.
    m_autoLogin = new Switch(RectF(200, 5, 0, 0));
    m_saveUserData = new Switch(RectF(200, 5, 0, 0));
    // Turning the switch on asks at once whether a password can be kept. Turning it off has no
    // effect until viewWillDisappear, which then forgets the saved password.
    m_saveUserData->addTarget(Control::ValueChanged, [this](Control&) {
        if (m_saveUserData->isOn())
            checkSecretStore(true);
    });
    auto makeButton = [](const QString& title, const RectF& rect) {
        auto* button = new Button(Button::Type::RoundedRect, rect);
        button->setTitle(title);
        button->setTitleColor(palette::kPageText);
        button->titleLabel()->setFont(Fonts::boldSystemFont(15));
        return button;
    };
    m_loginBtn = makeButton(QStringLiteral("登录"), RectF(55, 7, 70, 28));
    m_loginBtn->addTarget(Control::TouchUpInside, [this](Control&) { login(); });
    m_backBtn = makeButton(QStringLiteral("取消"), RectF(200, 7, 70, 28));
    m_backBtn->addTarget(Control::TouchUpInside, [this](Control&) { back(); });

    // Below the rows, on the table.
    for (qreal x : {-10.0, 173.0}) {
        // The two lines leave a gap for the logo: the left one ends at x 145, the logo spans 150
        // to 172 and the right one starts at 173. Lines and logo are both centred on y 286, so
        // move them together.
        auto* line = new ImageView(Image::named(QStringLiteral("pointLine.png")));
        line->setFrame(RectF(x, 285, 155, 2));
        m_table->addSubview(line);
    }
    auto* logo = new ImageView(Image::named(QStringLiteral("iphone-logo.png")));
    logo->setFrame(RectF(150, 275, 22, 22));
    m_table->addSubview(logo);
    auto* about = new Label(RectF(5, 268, W - 5, H - 353));
    about->setNumberOfLines(4);
    about->setLineBreakMode(LineBreakMode::CharacterWrap);
    about->setFont(Fonts::systemFont(13));
    about->setBackgroundColor(Qt::transparent);
    // The leading spaces indent the paragraph. The title is read from the engine while the view
    // loads, so a later change does not reach this label.
    about->setText(QStringLiteral("       %1, 专门为在移动状态中不能及时了解行情的证券用户开发, "
                                  "用户只要手机开通GPRS功能即可方便的查询自己所关注得股票行情.")
                       .arg(DataEngine::Instance()->strStartUpTitle));
    m_table->addSubview(about);
    // Placed from the bottom of the frame, unlike the fixed positions above: with a height of 460
    // the strip's label starts at y 346.
    account::addHotlineStrip(m_table, PointF(65, H - 111), RectF(95, H - 114, W - 95, 30), Fonts::systemFont(13));
}

void SubscriberLoginC::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // Uses the fields and switches without null checks, so loadSelfView must have run before the
    // form appears.
    restoreRemembered();
    if (m_table)
        m_table->reloadData();
}

void SubscriberLoginC::checkSecretStore(bool tell)
{
    // The password can be remembered only where a secret store keeps it:
    // elsewhere the switch stays off (and says so when it was turned on).
    SecretStore::probe(this, [this, tell](bool available) {
        // The switch is looked at again when the answer comes, because it may be gone or turned
        // off by then.
        if (available || !m_saveUserData || !m_saveUserData->isOn())
            return;
        // This is more than display: viewWillDisappear reads the switch, so an off state here also
        // ends in the saved password being forgotten.
        m_saveUserData->setOn(false, true);
        if (tell) {
            account::showAlert(QStringLiteral("无法保存密码"),
                               QStringLiteral("系统的密码存储服务不可用，无法记住用户名与密码。"),
                               QStringLiteral("确定"));
        }
    });
}

void SubscriberLoginC::restoreRemembered()
{
    DataEngine* engine = DataEngine::Instance();
    // Taken before the branches, so that each refill outdates a secret read still under way. If
    // the first appearance starts a read with serial 1 and a second one raises it to 2, the late
    // answer for 1 is dropped.
    const quint64 serial = ++m_fillSerial;
    // Automatic login has its own setting and follows the engine even when nothing is remembered.
    if (!engine->bSaveUserName) {
        m_userNameT->setText(QString());
        m_pwT->setText(QString());
        m_saveUserData->setOn(false, false);
        m_autoLogin->setOn(engine->bAutoLogin, false);
        return;
    }
    m_saveUserData->setOn(true, false);
    m_autoLogin->setOn(engine->bAutoLogin, false);
    // Must follow setOn(true), since the probe's answer acts only on a switch that is on. It stays
    // silent here because the user did not touch the switch.
    checkSecretStore(false);
    const std::optional<QVariant> file = PlistStore::readFile(Util::getFilePath(kUserFile));
    // A missing file, or one whose content is not a map, is treated as having no saved user.
    if (!file || file->typeId() != QMetaType::QVariantMap) {
        m_userNameT->setText(QString());
        m_pwT->setText(QString());
        return;
    }
    const QString name = file->toMap().value(QStringLiteral("Name")).toString();
    if (name.isEmpty())
        return;
    // Set before the secret is read: the callback compares the field with this name to notice that
    // the user has typed another one.
    m_userNameT->setText(name);
    // The kept password when it is this user's; else the stored one, which
    // the secret store may hand back later.
    if (QString::fromUtf8(engine->reg_username) == name && !engine->reg_userpws.isEmpty()) {
        m_pwT->setText(QString::fromUtf8(engine->reg_userpws));
        return;
    }
    SecretStore::readSecret(DataEngine::kMarketSecretService, DataEngine::marketPasswordKey(name), this,
                            [this, serial, name](std::optional<QString> password) {
        // The password is filled in only if it was found, no later refill has happened, the field
        // still shows the same name and the switch is still on. Otherwise one user's password
        // could land beside another user's name.
        if (!password || password->isEmpty() || serial != m_fillSerial || !m_pwT || !m_userNameT
            || m_userNameT->text() != name || !m_saveUserData->isOn())
            return;
        m_pwT->setText(*password);
    });
}

void SubscriberLoginC::viewWillDisappear(bool animated)
{
    DataEngine* engine = DataEngine::Instance();
    // A view that was not loaded has no switches, which counts as off.
    const bool remember = m_saveUserData && m_saveUserData->isOn();
    engine->bSaveUserName = remember;
    engine->bAutoLogin = m_autoLogin && m_autoLogin->isOn();
    endEditing();
    // Only an existing file is updated.
    if (!Util::saveFile(Util::getFilePath(kUserFile), {engine->bSaveUserName, engine->bAutoLogin},
                        {QStringLiteral("SaveUserName"), QStringLiteral("AutoLogin")}))
        qCInfo(lcAccount) << "login switches not saved: no user settings file";
    // Raising the serial makes a secret read still under way fail its check in restoreRemembered,
    // so the forgotten password does not come back into the field.
    if (!remember) {
        engine->forgetSavedMarketPassword();
        ++m_fillSerial;
    }
    ViewBaseController::viewWillDisappear(animated);
}

// ----- actions

bool SubscriberLoginC::isLoggingIn() const
{
    // Stays true while the time-out text is shown, since that is the same alert. A new login is
    // possible only once it has closed.
    return m_loginWaiting && m_loginWaiting->isAlertVisible();
}

void SubscriberLoginC::login()
{
    // One login at a time: Return in the password field and a click on
    // "登录" right after it must not send two.
    if (isLoggingIn())
        return;
    endEditing();
    const QString name = m_userNameT ? m_userNameT->text() : QString();
    const QString password = m_pwT ? m_pwT->text() : QString();
    // Tests for empty text and nothing else; the input is not trimmed.
    if (name.isEmpty() || password.isEmpty()) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("输入格式不正确"), QStringLiteral("确定"));
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    // Clears the 1 an earlier time-out may have left, with which the engine would drop the answer.
    // It has to come before the request.
    engine->nLoginStatus = 0;
    // The alert goes up before the request, so that isLoggingIn already blocks a second login and
    // the answer finds an alert to close.
    setAlertLoginWaiting(QString(), QStringLiteral("正在登录, 请稍后..."));
    engine->requestUserL2Login(engine->vaild_userid, QString::fromUtf8(engine->reg_mobilephone), name, password);
}

void SubscriberLoginC::back()
{
    // Cancelling does not undo the switches: their positions are stored when the form disappears.
    if (IMarketScreenManager* m = manager())
        m->popView(true);
}

void SubscriberLoginC::setAlertLoginWaiting(const QString& title, const QString& message)
{
    // An earlier alert is detached, so its remaining callbacks do not reach this form during the
    // new login.
    if (m_loginWaiting)
        m_loginWaiting->setDelegate(nullptr);
    m_loginWaiting = new AlertView(title, message, this, QString());
    m_loginWaiting->show();
    // Not stopped when an answer arrives: after 30 seconds the handler finds no visible alert and
    // returns. A new login replaces the timer.
    m_timerOut = Timer::scheduled(kLoginTimeout, false, [this](Timer& timer) { alertLoginTimeOut(timer); });
}

void SubscriberLoginC::willPresentAlertView(AlertView& alert)
{
    // The notices with "确定" share this delegate and must keep their size and get no spinner.
    if (&alert != m_loginWaiting)
        return;
    // Room under the message for the spinner, which is grey: these alerts
    // are light.
    RectF frame = alert.frame();
    frame.setTop(frame.top() - kSpinnerRoom / 2);
    frame.setHeight(frame.height() + kSpinnerRoom);
    alert.setFrame(frame);
    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
    // Uses the frame after it was enlarged: the centre lies 35 points above the new bottom edge,
    // within the 40 points added.
    spinner->setCenter(PointF(frame.width() / 2, frame.height() - 35));
    // A stopped spinner would stay visible, which is why alertLoginTimeOut takes it out of the
    // alert.
    spinner->setHidesWhenStopped(false);
    alert.addSubview(spinner);
    spinner->startAnimating();
    m_activityView = spinner;
}

void SubscriberLoginC::alertLoginTimeOut(Timer& timer)
{
    // A timer left from an earlier login finds another one in timerOut.
    if (!m_loginWaiting || !m_loginWaiting->isAlertVisible() || &timer != m_timerOut.get())
        return;
    // Marks the login as given up until login() sets the status back to 0.
    DataEngine::Instance()->nLoginStatus = 1;
    if (m_activityView) {
        m_activityView->stopAnimating();
        m_activityView->removeFromSuperview();
        m_activityView->deleteLater();
    }
    m_loginWaiting->setMessage(QStringLiteral("登录超时, 请检查网络状态"));
    // The alert closes about 32 seconds after the login started: 30 of waiting and 2 showing this
    // text.
    m_closeTimer = Timer::scheduled(kTimeoutShown, false, [this](Timer&) { alertLoginClose(); });
}

void SubscriberLoginC::alertLoginClose()
{
    if (!m_loginWaiting || !m_loginWaiting->isAlertVisible())
        return;
    // On an answer the spinner is still in the alert. After a time-out it has been removed
    // already, and the pointer may still be set until the deferred deletion runs, hence the check
    // for a superview.
    if (m_activityView && m_activityView->superview())
        m_activityView->removeFromSuperview();
    // The dismissal reports to willDismissWithButtonIndex, where an accepted login leaves the
    // form; the index is ignored there.
    m_loginWaiting->dismissWithClickedButtonIndex(0, true);
}

void SubscriberLoginC::willDismissWithButtonIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    if (&alert != m_loginWaiting)
        return;
    const DataEngine* engine = DataEngine::Instance();
    // Reached after a time-out as well as after an answer, so the engine's login state decides,
    // not the fact that the alert closed.
    if (engine->userpower && engine->userpower->islogin == 1) {
        if (IMarketScreenManager* m = manager())
            m->popToRootView(false);
    }
}

void SubscriberLoginC::clickedButtonAtIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    // Acts on the ordinary failure notice; for result 6 the pair was wiped before its alert was
    // shown.
    if (alert.tag() == kFailureAlertTag && &alert != m_loginWaiting)
        forgetTypedUser();
}

void SubscriberLoginC::forgetTypedUser()
{
    DataEngine* engine = DataEngine::Instance();
    // Clears the engine's kept copies, not the text fields. The next restoreRemembered then finds
    // no matching kept password and asks the secret store.
    DataEngine::wipeBytes(engine->reg_username);
    DataEngine::wipeBytes(engine->reg_userpws);
}

void SubscriberLoginC::openRegistration()
{
    IMarketScreenManager* m = manager();
    if (!m)
        return;
    // Goes back to a browser already on the stack and opens a new one only if there is none. The
    // page is loaded after either, when the screen is in place.
    if (!m->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        m->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    m->loadBrowserPage(account::registrationPageUrl(), QStringLiteral("注册"), QString());
}

// ----- engine

void SubscriberLoginC::responseNewMobileLogin()
{
    if (!isviewupdate())
        return;
    // Closed before the result is examined, so the waiting alert is gone before a notice goes up;
    // for an accepted login this also starts the return to the root screen.
    alertLoginClose();
    const DataEngine* engine = DataEngine::Instance();
    if (!engine->userpower)
        return;
    const int result = engine->userpower->login_result;
    const QString text = resultText(result);
    if (result == 6) {
        // Accepted without a bound mobile number: the pair is not kept.
        if (!engine->reg_username.isEmpty() && !engine->reg_userpws.isEmpty() && engine->reg_mobilephone.isEmpty()) {
            // Wiped before the alert is shown, so the pair is gone whatever the user does with it.
            // The separate tag keeps clickedButtonAtIndex from acting again.
            forgetTypedUser();
            account::showAlert(QStringLiteral("提示"), text, QStringLiteral("确定"), this, kWrongPairAlertTag);
        }
        return;
    }
    // An accepted login needs no notice, and result 1, "手机号码不存在", is passed over without one.
    if (engine->userpower->islogin || result == 1)
        return;
    account::showAlert(QStringLiteral("提示"), text, QStringLiteral("确定"), this, kFailureAlertTag);
}

bool SubscriberLoginC::shouldReturn(TextField& field)
{
    // Return in the name field moves the focus and does not log in, even if the password is
    // already filled.
    if (&field == m_userNameT && m_pwT)
        return m_pwT->becomeFirstResponder();
    field.resignFirstResponder();
    if (&field == m_pwT)
        login();
    return true;
}

// ----- table

int SubscriberLoginC::sectionKey(int section) const
{
    // QMap returns its keys in ascending order, so sections 0, 1 and 2 map to keys 1, 2 and 3.
    // Another section gives -1, for which the map yields an empty list and thus no rows.
    const QList<int> keys = m_tableViewDic.keys();
    return keys.value(section, -1);
}

int SubscriberLoginC::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return int(m_tableViewDic.size());
}

int SubscriberLoginC::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    return int(m_tableViewDic.value(sectionKey(section)).size());
}

qreal SubscriberLoginC::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // Row 2 of key 2 holds the buttons, which end at y 35 and need the taller row.
    return sectionKey(indexPath.section) == 2 && indexPath.row == 2 ? kButtonRowHeight : kLoginRowHeight;
}

qreal SubscriberLoginC::heightForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    return section == 0 ? kFirstHeaderHeight : kHeaderHeight;
}

qreal SubscriberLoginC::heightForFooter(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return 0;
}

TableViewCell* SubscriberLoginC::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const int key = sectionKey(indexPath.section);
    // One cell per row, kept in the reuse pool under its own name: the
    // fields, switches and buttons live in it for the whole run.
    const QString identifier = QStringLiteral("Cell%1-%2").arg(key).arg(indexPath.row);
    return reusableCell(table, identifier, [&] {
        auto* cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        cell->textLabel()->setText(m_tableViewDic.value(key).value(indexPath.row));
        cell->textLabel()->setFont(Fonts::boldSystemFont(16));
        View* content = cell->contentView();
        if (key == 1) {
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            content->addSubview(indexPath.row == 0 ? m_userNameT.data() : m_pwT.data());
        } else if (key == 2) {
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            if (indexPath.row == 0) {
                content->addSubview(m_autoLogin);
            } else if (indexPath.row == 1) {
                content->addSubview(m_saveUserData);
            } else {
                content->addSubview(m_loginBtn);
                content->addSubview(m_backBtn);
            }
        } else {
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        }
        return cell;
    });
}

IndexPath SubscriberLoginC::willSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // The empty path refuses the selection, so a tap on a field, switch or button row does not
    // highlight it.
    return sectionKey(indexPath.section) == 3 ? indexPath : IndexPath();
}

void SubscriberLoginC::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    if (sectionKey(indexPath.section) == 3 && indexPath.row == 0)
        openRegistration();
}
