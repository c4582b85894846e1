/*
 * Builds and runs two account-opening booking forms on one shared base, which calls down to the
 * derived form for its rows, checks, request and success text. Drop-downs open one bottom panel;
 * turning the wheel moves the row members, confirming saves them to the user defaults, cancelling
 * reads them back. A confirmed city leads to a branch request through the shared DataEngine, whose
 * cityindex and view type let an answer be matched to the form that waits. Submitting runs the
 * checks, raises the waiting alert and then sends; the answer or the time-out ends the wait, and
 * closing the success alert clears the form.
 */
#include "ui/branches/AppointOpenAccountForms.h"

#include "market/engine/DataEngine.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "ui/account/AccountSupport.h"
#include "ui/branches/BranchSupport.h"
#include "ui/branches/PickerActionView.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "util/Util.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QListWidget>

namespace {

// Both the caption of an empty drop-down and the mark that nothing has been chosen: cancelSelected
// and the date picker compare the button's title with it, so every reset has to put back exactly
// this text.
const QString kChoose = QStringLiteral("请选择");
// The key of the booking's time-out among the form's delayed calls.
const QVariant kBookingWaitKey = QStringLiteral("booking");
// The branches book on Beijing time, the exchange's clock, whatever the
// machine's zone.
QDateTime branchNow()
{
    return Util::exchangeDateTime();
}

Label* rowLabel(const RectF& frame, const QString& text)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setTextColor(palette::kCaptionText);
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

Label* headingLabel(const RectF& frame, const QString& text)
{
    Label* label = rowLabel(frame, text);
    label->setTextAlignment(TextAlignment::Left);
    label->setFont(Fonts::systemFont(16));
    return label;
}

} // namespace

// ----- the shared form

AppointOpenAccountFormBase::AppointOpenAccountFormBase()
{
    // The saved rows may come from an earlier form, and cancelSelected restores from them, so they
    // are zeroed before this form can read them.
    resetChoices();
}

void AppointOpenAccountFormBase::resetChoices()
{
    m_citySelectedRow = 0;
    m_departmentSelectedRow = 0;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The defaults are zeroed together with the members because confirmSelected compares the two
    // to see whether the city changed.
    defaults.setInteger(0, branches::kCitySelectedRowKey);
    defaults.setInteger(0, branches::kDepartmentSelectedRowKey);
    defaults.synchronize();
}

AppointOpenAccountFormBase::~AppointOpenAccountFormBase()
{
    // The observer's callback holds a bare this, so it has to go before the form does.
    NotificationCenter::defaultCenter().removeObservers(this, TextField::kTextDidChangeNotification);
    // The panel may lie over the window, which outlives the form.
    if (m_panel) {
        if (View* background = m_panel->backgroundView())
            background->removeFromSuperview();
        delete m_panel.data();
    }
    // The alert is shown on its own rather than added to this form's view, so it is dismissed
    // here, without animation.
    if (m_waitingAlert)
        m_waitingAlert->dismissWithClickedButtonIndex(0, false);
    // Comes after the panel's deletion: a picker still inside the panel went with it and the
    // QPointer is null by now. One without a superview, as in the counter form before its first
    // city or branch list or while the date wheel is up, has no parent to free it.
    if (m_pickerView && !m_pickerView->superview())
        delete m_pickerView.data();
}

void AppointOpenAccountFormBase::loadView()
{
    ViewBaseController::loadView();
    const RectF bounds = Screen::main().bounds();
    const qreal w = bounds.width();
    auto* background = new WT_BG(RectF(0, 0, w, bounds.height()));
    view()->setFrame(RectF(0, 0, w, bounds.height()));
    view()->addSubview(background);
    auto* scroll = new ScrollView(RectF(0, 0, w, bounds.height() - 64));
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setContentSize(SizeF(w, bounds.height() - 64));
    view()->addSubview(scroll);
    m_findView = scroll;

    // The bottom panel: tool bar, then the picker.
    auto* panel = new PickerActionView(RectF(0, 0, w, 260));
    auto* bar = new Toolbar(RectF(0, 0, w, 44));
    bar->setTintColor(palette::kSecondaryText);
    // The callbacks below capture a guarded pointer, so one that fires after the form is gone does
    // nothing.
    QPointer<AppointOpenAccountFormBase> self(this);
    m_cancelBar = new BarButtonItem(QStringLiteral("取消"), BarButtonItem::Style::Bordered, [self](BarButtonItem&) {
        if (self)
            self->cancelSelected();
    });
    // "确定" at the right edge whatever the bar's margins.
    auto* space = new BarButtonItem(BarButtonItem::SystemItem::FlexibleSpace);
    m_okBar = new BarButtonItem(QStringLiteral("确定"), BarButtonItem::Style::Bordered, [self](BarButtonItem&) {
        if (self)
            self->confirmSelected();
    });
    bar->setItems({m_cancelBar, space, m_okBar});
    panel->addSubview(bar);
    auto* picker = new PickerView(RectF(0, 44, w, 216));
    picker->setBackgroundColor(palette::kPickerPanelBackground);
    // The form itself feeds the picker; the picker's tag tells the data source methods whether
    // cities or branches are wanted.
    picker->setDataSource(this);
    picker->setDelegate(this);
    m_pickerView = picker;
    // Desktop keys while the panel is up: Enter confirms, Escape cancels;
    // the ring then goes back to the drop-down that opened the panel, so Tab
    // goes on from there.
    const auto byKeys = [self, panel](Qt::Key key, void (AppointOpenAccountFormBase::*close)()) {
        auto* shortcut = new QShortcut(QKeySequence(key), panel);
        QObject::connect(shortcut, &QShortcut::activated, panel, [self, close] {
            if (!self)
                return;
            // Read before the panel closes, so that where the ring goes back to does not depend on
            // what closing does to the panel.
            View* opener = self->m_panel ? self->m_panel->filledView() : nullptr;
            (self->*close)();
            if (opener)
                keynav::select(opener, 0);
        });
    };
    // Qt reports the main Return key and the keypad's Enter as different keys, so each needs its
    // own shortcut.
    byKeys(Qt::Key_Return, &AppointOpenAccountFormBase::confirmSelected);
    byKeys(Qt::Key_Enter, &AppointOpenAccountFormBase::confirmSelected);
    byKeys(Qt::Key_Escape, &AppointOpenAccountFormBase::cancelSelected);
    m_panel = panel;
    // Has to follow the set-up of m_findView, m_pickerView and m_panel: the derived forms add
    // their rows to the first, and the home-visit form puts the picker into the panel here.
    buildFields();

    m_closeBtn = std::make_unique<KeyboardCloseButton>(
        view(), [this] { return isviewupdate(); }, [this] { closeAction(); });
    // The subscription is by notification name, not by field, so stopEditing finds out for itself
    // which field is being edited.
    NotificationCenter::defaultCenter().addObserver(
        TextField::kTextDidChangeNotification, [this](const Notification&) { stopEditing(); }, this);
}

// Puts a caption and its input on one line, the caption over x 5 to 95 and the field from 105.
// Each field also joins m_fields, the list through which the form ends editing and clears texts; a
// field made any other way would be missed by both.
TextField* AppointOpenAccountFormBase::addField(View* parent, const QString& label, qreal y, qreal fieldWidth,
                                                KeyboardType keyboard)
{
    parent->addSubview(rowLabel(RectF(5, y, 90, 40), label));
    auto* field = new TextField(RectF(105, y, fieldWidth, 40));
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setBackgroundColor(palette::kFieldBackground);
    field->setTextColor(palette::kFieldText);
    field->setTextAlignment(TextAlignment::Center);
    field->setPlaceholder(QStringLiteral("必填"));
    field->setAdjustsFontSizeToFitWidth(true);
    field->setKeyboardType(keyboard);
    field->setDelegate(this);
    parent->addSubview(field);
    m_fields.append(field);
    return field;
}

// Makes a captioned button that hands its tag to pickerViewSelect. That call is virtual, so the
// counter form's override sees the date button's tag before the base does.
Button* AppointOpenAccountFormBase::addDropDown(View* parent, const QString& label, qreal y, int tag)
{
    parent->addSubview(rowLabel(RectF(5, y, 90, 40), label));
    auto* button = new Button(Button::Type::Custom, RectF(105, y, 200, 40));
    button->setBackgroundImage(Image::named(QStringLiteral("wt_selectCity.png")));
    button->setTitle(kChoose);
    button->setTitleColor(palette::kPageText);
    button->titleLabel()->setFont(Fonts::systemFont(15));
    button->titleLabel()->setLineBreakMode(LineBreakMode::TailTruncation);
    button->setTag(tag);
    QPointer<AppointOpenAccountFormBase> self(this);
    button->addTarget(Control::TouchUpInside, [self](Control& control) {
        if (self)
            self->pickerViewSelect(control.tag());
    });
    parent->addSubview(button);
    return button;
}

void AppointOpenAccountFormBase::addSubmitButton(View* parent, qreal y)
{
    // Centres the 100-wide button: a width of 320 puts it at x 110.
    const qreal w = Screen::main().applicationFrame().width();
    auto* button = new Button(Button::Type::Custom, RectF((w - 100) / 2, y, 100, 40));
    button->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    button->setTitle(QStringLiteral("确  定"));
    button->setTitleColor(palette::kCaptionText);
    QPointer<AppointOpenAccountFormBase> self(this);
    button->addTarget(Control::TouchUpInside, [self](Control&) {
        if (self)
            self->btnAction();
    });
    parent->addSubview(button);
    m_submitBtn = button;
    RisingPanel::markSubmit(button);
}

void AppointOpenAccountFormBase::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // With the branches dropped, confirming the same city again requests them afresh, since
    // confirmSelected also asks when this list is empty.
    m_departments.clear();
    m_askedCity = 0;
    DataEngine* engine = DataEngine::Instance();
    // City number 0 stands for the city list itself, and responseSalesDepartmentInfo tells the two
    // kinds of answer apart by this value, so it is set before the request.
    engine->cityindex = 0;
    // A city list the engine already holds is taken over at once; only an empty one costs a
    // request.
    if (!engine->cityarray.isEmpty())
        m_cityarray = engine->cityarray;
    else
        engine->requestSalesDepartment1004(0, viewType1004());
}

void AppointOpenAccountFormBase::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    // The panel is normally shown in the window rather than in this form's view, so it would stay
    // up over the next screen if it were not dismissed here.
    if (m_panel && m_panel->isShown())
        m_panel->didDismissPickerView();
}

// True only while the view is loaded, sits in a window and belongs to the top controller of the
// navigation stack. Answers and time-outs test this before they touch the form or raise a notice.
bool AppointOpenAccountFormBase::isShownScreen()
{
    NavigationController* navigation = navigationController();
    return isViewLoaded() && view()->window() && navigation && navigation->topViewController() == this;
}

// Asks for the branches of the city in a picker row. Rows count from 0 and cities from 1, because
// 0 means the city list: row 2 asks for city 3. The number is also kept in m_askedCity, against
// which the answer is checked.
void AppointOpenAccountFormBase::requestSales1004(int row)
{
    DataEngine* engine = DataEngine::Instance();
    engine->cityindex = row + 1;
    m_askedCity = row + 1;
    // The branches shown were the previous city's: the branch button asks
    // again, and a booking sends no branch of another city.
    m_departments.clear();
    m_departmentSelectedRow = 0;
    if (m_departmentBtn) {
        // Title and insets are reset together, as the insets may have been set for a long name of
        // the previous city.
        m_departmentBtn->setTitle(kChoose);
        m_departmentBtn->setTitleEdgeInsets(EdgeInsets());
    }
    engine->requestSalesDepartment1004(row + 1, viewType1004());
}

// Takes in a city list or a branch list from the engine. The engine is shared by both forms, so
// the view type of the last request must be this form's, and the form must be on screen; otherwise
// the answer is left alone.
void AppointOpenAccountFormBase::responseSalesDepartmentInfo()
{
    DataEngine* engine = DataEngine::Instance();
    if (engine->Type1004Request != viewType1004() || !isShownScreen())
        return;
    if (engine->cityindex == 0) {
        m_cityarray = engine->cityarray;
        return;
    }
    // A city chosen before this one, answered late.
    if (engine->cityindex != m_askedCity)
        return;
    m_departments = engine->citysales;
    // The old row pointed into the previous list, so both it and its saved copy go back to 0
    // before the new list is shown.
    m_departmentSelectedRow = 0;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(0, branches::kDepartmentSelectedRowKey);
    defaults.synchronize();
    // The first branch appears on the button straight away and counts as chosen, since
    // chosenDepartment reads row 0 without waiting for a pick.
    setValueOnDepartmentDropDownListBtn();
}

void AppointOpenAccountFormBase::responseSalesDepartmentTimeout(int cityNo, int viewType)
{
    // Which list failed to come makes no difference to the notice.
    Q_UNUSED(cityNo);
    if (viewType == viewType1004() && isShownScreen())
        branches::showTimedOut();
}

// Shows the branch of the current row on its button. With no branches loaded it leaves the title
// as it is, which is why callers may use it right after a city request without losing "请选择".
void AppointOpenAccountFormBase::setValueOnDepartmentDropDownListBtn()
{
    if (m_departments.isEmpty() || !m_departmentBtn)
        return;
    const QString name = m_departments.value(m_departmentSelectedRow).name;
    m_departmentBtn->setTitle(name);
    // Only names longer than 8 characters get the insets, so a name of 9 has its text area
    // narrowed and one of 8 does not.
    if (name.size() > kLongBranchName)
        m_departmentBtn->setTitleEdgeInsets(EdgeInsets{0, 5, 0, 25});
}

// Opens the panel on the city or branch list. Editing ends first so that no field keeps the
// keyboard while the panel is up. The counter form handles the date tag itself and passes on just
// the other two.
void AppointOpenAccountFormBase::pickerViewSelect(int tag)
{
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            field->resignFirstResponder();
    }
    if (tag == kCityTag || tag == kDepartmentTag) {
        // The tag comes before the reload because numberOfRows and titleForRow choose their list
        // by it.
        m_pickerView->setTag(tag);
        const int row = tag == kCityTag ? m_citySelectedRow : m_departmentSelectedRow;
        // The counter form takes this picker out of the panel to show the date wheel, so it may
        // have to be put back.
        if (m_pickerView->superview() != m_panel.data())
            m_panel->addSubview(m_pickerView);
        m_pickerView->reloadAllComponents();
        // The row is selected after the reload; before it, the index would still apply to the
        // previous list.
        m_pickerView->selectRow(row, 0, false);
    }
    if (tag == kCityTag || tag == kDepartmentTag)
        m_panel->setFilledView(tag == kCityTag ? m_cityBtn.data() : m_departmentBtn.data());
    Window* window = view()->window();
    // The cast gives both arms of the conditional the type View*. Without a window the panel goes
    // into the form's own view.
    m_panel->showInView(window ? static_cast<View*>(window) : view());
    if (tag != kDateTag) {
        // The list takes the focus so the arrow keys move through its rows at once.
        if (QListWidget* list = m_pickerView->listForComponent(0))
            list->setFocus();
    }
}

// Undoes the wheel. didSelectRow has already changed the members while the user turned it, so the
// last confirmed rows are read back: with row 2 confirmed and the wheel left on 5, the city
// returns to 2.
void AppointOpenAccountFormBase::cancelSelected()
{
    m_panel->dismiss();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    m_citySelectedRow = int(defaults.integerForKey(branches::kCitySelectedRowKey));
    m_departmentSelectedRow = int(defaults.integerForKey(branches::kDepartmentSelectedRowKey));
    // A button still reading "请选择" stays so; restoring a row must not make it look like a choice.
    if (m_departmentBtn && m_departmentBtn->currentTitle() != kChoose)
        setValueOnDepartmentDropDownListBtn();
}

// Accepts what the wheel shows. The picker's tag says which drop-down is being confirmed, the date
// included, although the date wheel is a separate view.
void AppointOpenAccountFormBase::confirmSelected()
{
    m_panel->dismiss();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Read before the new rows are written below, or the changed-city test would compare the row
    // with itself.
    const int saved = int(defaults.integerForKey(branches::kCitySelectedRowKey));
    const int tag = m_pickerView ? m_pickerView->tag() : 0;
    // The same city again asks again when its branches did not come.
    if (tag == kCityTag && !m_cityarray.isEmpty() && (m_citySelectedRow != saved || m_departments.isEmpty()))
        requestSales1004(m_citySelectedRow);
    // Saved after the request on purpose: requestSales1004 sets the branch row to 0, so moving
    // from city row 0 to 3 saves 3 and 0, never the old city's branch row.
    defaults.setInteger(m_citySelectedRow, branches::kCitySelectedRowKey);
    defaults.setInteger(m_departmentSelectedRow, branches::kDepartmentSelectedRowKey);
    defaults.synchronize();
    if (tag == kDateTag) {
        confirmDate();
        return;
    }
    if (tag == kCityTag && !m_cityarray.isEmpty() && m_cityBtn)
        m_cityBtn->setTitle(m_cityarray.value(m_citySelectedRow));
    // After a new city the branch list is empty and this changes nothing; the title follows when
    // the answer comes. For a confirmed branch it shows the pick.
    setValueOnDepartmentDropDownListBtn();
}

// Returns a null string when both fields pass. Callers test isNull, and checkText gives a non-null
// text, so the first message found ends the checks.
QString AppointOpenAccountFormBase::nameAndMobileFault() const
{
    if (m_nameTextField->text().isEmpty())
        return checkText(QStringLiteral("姓名必须填写。"));
    const QString mobile = m_phoneTextField->text();
    if (mobile.isEmpty())
        return checkText(QStringLiteral("手机号码必须填写。"));
    // The length is compared exactly, so 10 or 12 characters get this message, while an empty
    // field got the one above.
    if (mobile.size() != 11)
        return checkText(QStringLiteral("手机号码须为11位。"));
    return QString();
}

// Row 0 counts as soon as the city list is there, so an empty result means the list has not come.
// A form whose city was never confirmed is stopped by the branch check, because branches are
// loaded only through a confirmed city.
QString AppointOpenAccountFormBase::chosenCity() const
{
    return m_cityarray.isEmpty() ? QString() : m_cityarray.value(m_citySelectedRow);
}

QString AppointOpenAccountFormBase::chosenDepartment() const
{
    return m_departments.isEmpty() ? QString() : m_departments.value(m_departmentSelectedRow).name;
}

void AppointOpenAccountFormBase::btnAction()
{
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            field->resignFirstResponder();
    }
    // The form's own checks run before city and branch, and a fault found there keeps the later
    // ones from being looked at.
    QString fault = firstFault();
    if (fault.isNull()) {
        if (chosenCity().isEmpty())
            fault = checkText(QStringLiteral("请选择省市地域。"));
        else if (chosenDepartment().isEmpty())
            fault = checkText(QStringLiteral("请选择营业部。"));
    }
    if (!fault.isNull()) {
        account::showAlert(QStringLiteral("提示信息"), fault, QStringLiteral("返回"));
        return;
    }
    // Copies of what is being sent, because the answer comes later and the counter form's success
    // text should name the booked values rather than whatever the form holds by then.
    m_departmentNameStringUsedShow = chosenDepartment();
    m_phoneStringUsedShow = m_phoneTextField->text();
    // The alert and its timer are in place before the request goes out, so the answer finds them
    // to end, however soon it comes.
    showWaiting();
    sendAppointment();
}

void AppointOpenAccountFormBase::showWaiting()
{
    auto* alert = new AlertView(QString(), QStringLiteral("正在申请，请稍后..."), nullptr, QStringLiteral("返回"));
    m_waitingAlert = alert;
    alert->show();
    // A booking whose answer the link lost ends its wait with the notice.
    cancelDelayedCalls(this, kBookingWaitKey);
    // Any earlier timer has just been cancelled under the same key; left running, it would close
    // this new alert too early. The key also lets response3006CommData stop the wait.
    runAfterDelay(ViewControllerHUD::kTimeoutSeconds, [this] {
        // A user who closed the alert with "返回" has given up waiting and gets no time-out notice.
        if (!m_waitingAlert || !m_waitingAlert->isAlertVisible())
            return;
        m_waitingAlert->dismissWithClickedButtonIndex(0, true);
        if (isShownScreen())
            ViewControllerHUD::_showDefaultTimeoutHudAtView(*this, view());
    }, this, kBookingWaitKey);
}

// Ends the wait first, whatever the answer holds and wherever the user is, and only then decides
// whether to read it. An answer for a form no longer on screen, or of another kind, closes the
// alert and goes no further.
void AppointOpenAccountFormBase::response3006CommData(const QVariant& jsonData, int reqType)
{
    cancelDelayedCalls(this, kBookingWaitKey);
    if (m_waitingAlert)
        m_waitingAlert->dismissWithClickedButtonIndex(0, true);
    if (!isShownScreen() || reqType != kAnswerTagKind)
        return;
    // The expected shape is a list whose first entry is a map with a "header" map and a "data"
    // map. Each level's type is tested before it is used, and anything else is dropped without a
    // message.
    const QVariantList list = jsonData.toList();
    if (list.isEmpty() || list.first().typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap first = list.first().toMap();
    const QVariant header = first.value(QStringLiteral("header"));
    if (header.typeId() != QMetaType::QVariantMap
        || header.toMap().value(QStringLiteral("service")).toString() != u"301")
        return;
    parse3006Service301(first, header.toMap());
}

void AppointOpenAccountFormBase::parse3006Service301(const QVariantMap& answer, const QVariantMap& header)
{
    // An absent "error" converts to 0 and so passes as no error; any other number reports the
    // failure.
    if (header.value(QStringLiteral("error")).toInt() != 0) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("预约失败"), QStringLiteral("确定"));
        return;
    }
    const QVariant data = answer.value(QStringLiteral("data"));
    if (data.typeId() != QMetaType::QVariantMap)
        return;
    const QVariant id = data.toMap().value(QStringLiteral("bookingId"));
    bool isNumber = false;
    // Only an id that arrives as a number counts: 1205 becomes "1205", while the string "1205",
    // though it converts, gives an empty text, as does a missing id. Going through qlonglong makes
    // it print as plain digits.
    const qlonglong number = id.toLongLong(&isNumber);
    const QString text = isNumber && id.typeId() != QMetaType::QString ? QString::number(number) : QString();
    if (text.isEmpty())
        return;
    showSuccess(text);
}

void AppointOpenAccountFormBase::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The alert is matched by identity as well as by tag and button, so only closing the current
    // success alert clears the form. The pointer is dropped first, which keeps the clearing from
    // running twice for one alert.
    if (&alert == m_successAlert.data() && alert.tag() == kSuccessTag && index == 0) {
        m_successAlert = nullptr;
        setClear();
    }
}

void AppointOpenAccountFormBase::setClear()
{
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            field->setText(QString());
    }
    for (Button* button : {m_cityBtn.data(), m_departmentBtn.data()}) {
        if (button) {
            button->setTitle(kChoose);
            button->setTitleEdgeInsets(EdgeInsets());
        }
    }
    // The buttons say "请选择": the choices they showed go with them, so the
    // pickers open on their first rows and a new booking sends no city or
    // branch the form no longer shows.
    m_departments.clear();
    // Zeroes the saved rows as well, so a later cancel cannot bring the old choice back. The city
    // list itself stays, and the next booking needs no new request for it.
    resetChoices();
}

void AppointOpenAccountFormBase::closeAction()
{
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            field->resignFirstResponder();
    }
    if (m_findView)
        m_findView->setContentOffset(PointF(0, 0), true);
}

bool AppointOpenAccountFormBase::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    if (m_findView)
        m_findView->setContentOffset(PointF(0, 0), true);
    return true;
}

int AppointOpenAccountFormBase::numberOfComponents(PickerView& picker)
{
    Q_UNUSED(picker);
    return 1;
}

// One picker serves both lists, told apart by its tag; with the date tag it has no rows, as the
// date wheel stands in for it.
int AppointOpenAccountFormBase::numberOfRows(PickerView& picker, int component)
{
    Q_UNUSED(component);
    if (picker.tag() == kCityTag)
        return int(m_cityarray.size());
    if (picker.tag() == kDepartmentTag)
        return int(m_departments.size());
    return 0;
}

QString AppointOpenAccountFormBase::titleForRow(PickerView& picker, int row, int component)
{
    Q_UNUSED(component);
    if (picker.tag() == kCityTag)
        return QStringLiteral("    %1").arg(m_cityarray.value(row));
    if (picker.tag() == kDepartmentTag)
        return m_departments.value(row).name;
    return QString();
}

// Records the wheel's position in the member only. The button and the saved row change on confirm,
// which is what leaves cancelSelected something to go back to.
void AppointOpenAccountFormBase::didSelectRow(PickerView& picker, int row, int component)
{
    Q_UNUSED(component);
    if (picker.tag() == kCityTag)
        m_citySelectedRow = row;
    else if (picker.tag() == kDepartmentTag)
        m_departmentSelectedRow = row;
}

qreal AppointOpenAccountFormBase::widthForComponent(PickerView& picker, int component)
{
    Q_UNUSED(component);
    if (picker.tag() == kCityTag)
        return 230;
    if (picker.tag() == kDepartmentTag)
        return 320;
    return 300;
}

// ----- the counter form

AppointOpenAccountCounterDetailController::AppointOpenAccountCounterDetailController() = default;

// Runs before the base destructor deletes the panel. A date wheel inside the panel is left to go
// with it; one without a superview is freed here.
AppointOpenAccountCounterDetailController::~AppointOpenAccountCounterDetailController()
{
    if (m_datePicker && !m_datePicker->superview())
        delete m_datePicker.data();
}

QString AppointOpenAccountCounterDetailController::today()
{
    return branchNow().toString(QStringLiteral("yyyy-MM-dd"));
}

void AppointOpenAccountCounterDetailController::buildFields()
{
    titleV()->setTitleText(QStringLiteral("预约柜台开户"), QString());
    const qreal w = Screen::main().applicationFrame().width();
    auto* up = new View(RectF(0, 0, w, 230));
    up->setBackgroundColor(Qt::transparent);
    m_findView->addSubview(up);
    up->addSubview(headingLabel(RectF(2, 1, 90, 22), QStringLiteral("基本信息：")));
    m_nameTextField = addField(up, QStringLiteral("姓      名"), 26, 126, KeyboardType::Default);
    auto* sex = new Switch(RectF(235, 31, 60, 27));
    // On stands for male, so a switch left untouched sends "male".
    sex->setOn(true);
    up->addSubview(sex);
    m_sexSwitch = sex;
    m_phoneTextField = addField(up, QStringLiteral("手机号码"), 76, 200, KeyboardType::NumberPad);
    m_idTextField = addField(up, QStringLiteral("身份证号"), 126, 200, KeyboardType::NumbersAndPunctuation);
    m_dateBtn = addDropDown(up, QStringLiteral("预约日期"), 176, kDateTag);
    auto* down = new View(RectF(0, 230, w, 130));
    down->setBackgroundColor(Qt::transparent);
    m_findView->addSubview(down);
    down->addSubview(headingLabel(RectF(2, 0, 140, 22), QStringLiteral("选择地区营业部：")));
    m_cityBtn = addDropDown(down, QStringLiteral("省市地域"), 32, kCityTag);
    m_departmentBtn = addDropDown(down, QStringLiteral("营 业 部"), 82, kDepartmentTag);
    // Goes into the form's view, not the scroll view, so it stays put when the rows scroll; 365
    // lies just below the two blocks, which end at 230 + 130 = 360.
    addSubmitButton(view(), 365);

    // Fills the same space as the list picker: 44 for the tool bar and 216 below make up the
    // panel's 260. It stays out of the panel until the date button is pressed.
    auto* dates = new DatePicker(RectF(0, 44, w, 216));
    dates->setDatePickerMode(DatePicker::Mode::Date);
    dates->setBackgroundColor(palette::kPickerPanelBackground);
    dates->setMinimumDate(branchNow());
    QPointer<AppointOpenAccountCounterDetailController> self(this);
    dates->addTarget(Control::ValueChanged, [self](Control&) {
        if (self)
            self->selectedDate();
    });
    m_datePicker = dates;
}

QString AppointOpenAccountCounterDetailController::valueOfSexSwitch() const
{
    return m_sexSwitch && m_sexSwitch->isOn() ? QStringLiteral("male") : QStringLiteral("female");
}

// Swaps the panel's content between the date wheel and the list picker, which share one place, so
// one is taken out before the other goes in. City and branch are then left to the base.
void AppointOpenAccountCounterDetailController::pickerViewSelect(int tag)
{
    if (tag == kDateTag) {
        for (const QPointer<TextField>& field : m_fields) {
            if (field)
                field->resignFirstResponder();
        }
        m_pickerView->removeFromSuperview();
        // The list picker is out of sight but its tag still steers confirmSelected, which calls
        // confirmDate only when it finds the date tag.
        m_pickerView->setTag(kDateTag);
        if (m_datePicker->superview() != m_panel.data())
            m_panel->addSubview(m_datePicker);
        // The title decides: while it reads "请选择" the wheel starts on today, and afterwards on the
        // stored date.
        const QString shown = m_dateBtn->currentTitle() == kChoose ? today() : m_selectedDate;
        const QDate date = QDate::fromString(shown, QStringLiteral("yyyy-MM-dd"));
        // Noon on the exchange's clock keeps well away from midnight: 12:00 in Shanghai is 04:00
        // UTC on the same day. A text that does not parse falls back to today.
        m_datePicker->setDate(QDateTime(date.isValid() ? date : branchNow().date(), QTime(12, 0), Util::exchangeTimeZone()));
        m_panel->setFilledView(m_dateBtn);
        Window* window = view()->window();
        m_panel->showInView(window ? static_cast<View*>(window) : view());
        return;
    }
    if (m_datePicker && m_datePicker->superview() == m_panel.data()) {
        m_datePicker->removeFromSuperview();
    }
    AppointOpenAccountFormBase::pickerViewSelect(tag);
}

void AppointOpenAccountCounterDetailController::selectedDate()
{
    // The wheel's moment is turned into exchange time before the day is taken, or a machine in
    // another zone could store the day before or after.
    const QDate picked = m_datePicker->date().toTimeZone(Util::exchangeTimeZone()).date();
    const QDate now = QDate::fromString(today(), QStringLiteral("yyyy-MM-dd"));
    // A day before today is raised to today, whatever the wheel shows.
    m_selectedDate = (picked < now ? now : picked).toString(QStringLiteral("yyyy-MM-dd"));
}

QString AppointOpenAccountCounterDetailController::valueOnDateBtn()
{
    // Confirming without moving the wheel may leave no stored date. Today is then stored as well
    // as shown, so the request sends what the button says.
    if (m_selectedDate.isEmpty())
        m_selectedDate = today();
    const QStringList parts = m_selectedDate.split(u'-');
    if (parts.size() != 3)
        return QString();
    return QStringLiteral("%1年%2月%3日").arg(parts[0], parts[1], parts[2]);
}

void AppointOpenAccountCounterDetailController::confirmDate()
{
    if (m_dateBtn)
        m_dateBtn->setTitle(valueOnDateBtn());
}

void AppointOpenAccountCounterDetailController::stopEditing()
{
    // Editing ends by itself at the full length: the 11th character of the mobile number, the 18th
    // of the card number. A 15-character card number leaves the field in editing. The
    // first-responder test limits this to the field being typed in.
    if (m_phoneTextField && m_phoneTextField->isFirstResponder() && m_phoneTextField->text().size() > 10)
        m_phoneTextField->resignFirstResponder();
    if (m_idTextField && m_idTextField->isFirstResponder() && m_idTextField->text().size() > 17)
        m_idTextField->resignFirstResponder();
}

QString AppointOpenAccountCounterDetailController::firstFault()
{
    const QString fault = nameAndMobileFault();
    if (!fault.isNull())
        return fault;
    const QString id = m_idTextField->text();
    if (id.isEmpty())
        return checkText(QStringLiteral("身份证号必须填写。"));
    // Both lengths, 15 and 18, are accepted; the content is not examined here.
    if (id.size() != 15 && id.size() != 18)
        return checkText(QStringLiteral("身份证号不正确，请重新填写。"));
    return QString();
}

void AppointOpenAccountCounterDetailController::sendAppointment()
{
    // The empty string holds the place of the home address, which this form does not ask for.
    // kAnswerTagKind is the value response3006CommData expects back as reqType.
    DataEngine::Instance()->requestCommData3006Service301(
        kUniversalAppointmentType, 100, 2, m_nameTextField->text(), valueOfSexSwitch(), m_phoneTextField->text(),
        m_idTextField->text(), QString(), chosenCity(), chosenDepartment(), m_selectedDate, kPushResultTag,
        kAnswerTagKind);
}

void AppointOpenAccountCounterDetailController::showSuccess(const QString& bookingId)
{
    // Each arg applies to its own literal before the pieces are joined, so a percent sign in a
    // branch name cannot be taken for a placeholder.
    const QString message = QStringLiteral("您已成功预约，请在预约时间携带身份证到营业部现场完成开户。\n\n")
        + QStringLiteral("预约号:%1\n").arg(bookingId) + QStringLiteral("手机号:%1\n").arg(m_phoneStringUsedShow)
        + QStringLiteral("开户营业部:%1\n").arg(m_departmentNameStringUsedShow)
        + QStringLiteral("预约日期:%1\n").arg(m_selectedDate);
    // Passing this and the tag brings the click back to clickedButtonAtIndex, which recognises the
    // alert by the pointer stored here.
    m_successAlert = account::showAlert(QStringLiteral("预约信息确认"), message, QStringLiteral("确定"), this,
                                        kSuccessTag);
}

void AppointOpenAccountCounterDetailController::setClear()
{
    AppointOpenAccountFormBase::setClear();
    // Emptied along with the title, so the next date confirmed without moving the wheel starts
    // from today and not from the last booking's day.
    m_selectedDate.clear();
    if (m_dateBtn)
        m_dateBtn->setTitle(kChoose);
}

// ----- the home-visit form

AppointOpenAccountDoorDetailController::AppointOpenAccountDoorDetailController() = default;

void AppointOpenAccountDoorDetailController::buildFields()
{
    titleV()->setTitleText(QStringLiteral("预约上门开户"), QString());
    m_nameTextField = addField(m_findView, QStringLiteral("姓      名"), 5, 200, KeyboardType::Default);
    m_phoneTextField = addField(m_findView, QStringLiteral("手机号码"), 55, 200, KeyboardType::NumberPad);
    m_addressTextField = addField(m_findView, QStringLiteral("家庭住址"), 105, 200, KeyboardType::NamePhonePad);
    m_cityBtn = addDropDown(m_findView, QStringLiteral("省市地域"), 155, kCityTag);
    m_departmentBtn = addDropDown(m_findView, QStringLiteral("营 业 部"), 205, kDepartmentTag);
    addSubmitButton(m_findView, 260);
    // With no date wheel to swap with, the list picker goes into the panel once and stays there,
    // and the panel deletes it.
    m_panel->addSubview(m_pickerView);
}

void AppointOpenAccountDoorDetailController::stopEditing()
{
    // Only the mobile number has a fixed length to stop at; name and address are ended by the
    // user.
    if (m_phoneTextField && m_phoneTextField->isFirstResponder() && m_phoneTextField->text().size() > 10)
        m_phoneTextField->resignFirstResponder();
}

QString AppointOpenAccountDoorDetailController::firstFault()
{
    const QString fault = nameAndMobileFault();
    if (!fault.isNull())
        return fault;
    // Any text will do as an address; it is looked at only after name and mobile number have
    // passed.
    if (m_addressTextField->text().isEmpty())
        return checkText(QStringLiteral("家庭住址必须填写。"));
    return QString();
}

void AppointOpenAccountDoorDetailController::sendAppointment()
{
    // Sex, card number and date go as empty strings to keep the shared argument order. The third
    // argument is 1 here and 2 in the counter form.
    DataEngine::Instance()->requestCommData3006Service301(
        kUniversalAppointmentType, 100, 1, m_nameTextField->text(), QString(), m_phoneTextField->text(), QString(),
        m_addressTextField->text(), chosenCity(), chosenDepartment(), QString(), kPushResultTag, kAnswerTagKind);
}

void AppointOpenAccountDoorDetailController::showSuccess(const QString& bookingId)
{
    // The booking id goes with the success text: the visit is arranged by it.
    m_successAlert = account::showAlert(QStringLiteral("提示"), QStringLiteral("预约成功\n预约号:%1").arg(bookingId),
                                        QStringLiteral("确定"), this, kSuccessTag);
}

void AppointOpenAccountDoorDetailController::setClear()
{
    AppointOpenAccountFormBase::setClear();
}
