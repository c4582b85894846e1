/*
 * Asks the user to pick one of two F10 forms, optionally stores the answer, and opens the matching
 * page. showAlertTip() discards the previous alert and builds a new one, whose callback before
 * presentation attaches the switch and close button owned by the prompt. A pressed button is
 * translated to choice 0 or 1 and handed to choose(), shared by both variants. Since the controls
 * outlive the alerts, they must be detached before an alert is deleted.
 */
#include "ui/widgets/F10SettingsAlertTipView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/WidgetsLog.h"
#include "util/Util.h"

namespace {

const QString kUserFile = QStringLiteral("user.plist");
const QString kAlertKey = QStringLiteral("F10SettingAlert");
const QString kModeKey = QStringLiteral("F10Settings");

} // namespace

// ----- F10SettingsAlertTipBase

F10SettingsAlertTipBase::F10SettingsAlertTipBase()
    : ViewBase(RectF(), nullptr),
      mStrInfoTitle(QStringLiteral("    显示提示信息")),
      mStrInfoDetail(QStringLiteral("  关闭信息提示后，可在“设置”中进行F10设置。\n"
                                    "  建议在使用GPRS上网时，请使用传统F10，以节省您的GPRS流量。")),
      mStrBtn1Title(QStringLiteral("传统F10")),
      mStrBtn2Title(QStringLiteral("图表F10"))
{
    m_tipSwitch = new Switch();
    // The switch is created once and reused for later alerts, so a position the user gave it
    // carries over to the next prompt.
    m_tipSwitch->setOn(true);
    m_closeBtn = new Button(Button::Type::Custom);
    m_closeBtn->setImage(Image::named(QStringLiteral("close.png")));
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
}

F10SettingsAlertTipBase::~F10SettingsAlertTipBase()
{
    // The derived destructors have already done this before deleting their alert; repeating it is
    // harmless. A control destroyed elsewhere reads as null through its QPointer, and deleting
    // null does nothing.
    reclaimControls();
    delete m_tipSwitch.data();
    delete m_closeBtn.data();
}

void F10SettingsAlertTipBase::reclaimControls()
{
    for (View* control : std::initializer_list<View*>{m_tipSwitch.data(), m_closeBtn.data()}) {
        if (control)
            control->removeFromSuperview();
    }
}

bool F10SettingsAlertTipBase::choose(int choice)
{
    bool kept = true;
    if (m_tipSwitch && !m_tipSwitch->isOn()) {
        DataEngine* engine = DataEngine::Instance();
        engine->isShowF10Alert = false;
        engine->nF10InfoIndex = choice;
        // Values and keys are matched by position: false goes with kAlertKey, the choice with
        // kModeKey. A failed write changes the return value but does not stop the page from
        // opening.
        kept = Util::saveFile(Util::getFilePath(kUserFile), {false, choice}, {kAlertKey, kModeKey});
    }
    // Strict parsing yields an invalid QUrl for a malformed address instead of correcting it. Any
    // choice other than 0 takes the second address.
    const QUrl url(choice == 0 ? mStrUrl1 : mStrUrl2, QUrl::StrictMode);
    if (IMarketScreenManager* manager = IMarketScreenManager::instance()) {
        // Going back to a browser screen is tried first; switching to it is the fallback when that
        // reports false. The page is loaded in both cases.
        if (!manager->popViewEx(true, kBrowserIndex))
            manager->switchCurView(kBrowserIndex, QVariant(), true);
        manager->loadBrowserPage(url, QStringLiteral("F10"), QString());
    }
    return kept;
}

// ----- F10SettingsAlertTipView (system alert)

F10SettingsAlertTipView::F10SettingsAlertTipView() = default;

F10SettingsAlertTipView::~F10SettingsAlertTipView()
{
    reclaimControls();
    if (m_alertTip) {
        m_alertTip->setDelegate(nullptr);
        delete m_alertTip.data();
    }
}

void F10SettingsAlertTipView::showAlertTip()
{
    reclaimControls();
    if (m_alertTip) {
        m_alertTip->setDelegate(nullptr);
        delete m_alertTip.data();
    }
    auto* alert = new AlertView(mStrInfoTitle, mStrInfoDetail, this, mStrBtn1Title, {mStrBtn2Title});
    // The prompt keeps ownership: the alert is deleted by the next showAlertTip() or by the
    // destructor, after its delegate has been cleared.
    alert->setDeleteOnDismiss(false);
    // Stored before show(), because willPresentAlertView() ignores an alert that is not
    // m_alertTip.
    m_alertTip = alert;
    ViewBase::setTextAlignment(TextAlignment::Left, alert, 0);
    ViewBase::setTextAlignment(TextAlignment::Left, alert, 1);
    alert->show();
}

void F10SettingsAlertTipView::willPresentAlertView(AlertView& alert)
{
    if (!isShowSwitch() || &alert != m_alertTip)
        return;
    m_tipSwitch->setFrame(RectF(alert.frame().width() - 105, 12, 100, 30));
    m_closeBtn->setFrame(RectF(-1, -1, 32, 32));
    alert.addSubview(m_tipSwitch);
    alert.addSubview(m_closeBtn);
}

void F10SettingsAlertTipView::closeAction()
{
    // Index 0 is passed on just when the alert has a button with that index.
    if (m_alertTip && m_alertTip->numberOfButtons() > 0)
        m_alertTip->dismissWithClickedButtonIndex(0, true);
}

void F10SettingsAlertTipView::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert != m_alertTip)
        return;
    choose(index == 0 ? 0 : 1);
}

// ----- F10SettingsAlertTipViewNew (the application's alert window)

F10SettingsAlertTipViewNew::F10SettingsAlertTipViewNew()
{
    m_titleLabel = new Label();
    m_titleLabel->setFont(Fonts::boldSystemFont(15));
    m_titleLabel->setTextColor(palette::kPageText);
    m_titleLabel->setBackgroundColor(clearColor());
    m_titleLabel->setText(mStrInfoTitle);
    m_infoLabel = new Label();
    m_infoLabel->setFont(Fonts::systemFont(13));
    m_infoLabel->setTextColor(palette::kPageText);
    m_infoLabel->setBackgroundColor(clearColor());
    m_infoLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_infoLabel->setNumberOfLines(0);
    m_infoLabel->setText(mStrInfoDetail);
}

F10SettingsAlertTipViewNew::~F10SettingsAlertTipViewNew()
{
    reclaimControls();
    for (Label* label : {m_titleLabel.data(), m_infoLabel.data()}) {
        if (label)
            label->removeFromSuperview();
        delete label;
    }
    if (m_alertTip) {
        m_alertTip->delegate = nullptr;
        delete m_alertTip.data();
    }
}

void F10SettingsAlertTipViewNew::showAlertTip()
{
    // Switch, close button and both labels are taken out of the old panel first, since the new
    // alert uses the same objects again.
    reclaimControls();
    for (Label* label : {m_titleLabel.data(), m_infoLabel.data()}) {
        if (label)
            label->removeFromSuperview();
    }
    if (m_alertTip) {
        m_alertTip->delegate = nullptr;
        delete m_alertTip.data();
    }
    auto* alert = new CustomeAlertView({mStrBtn1Title, mStrBtn2Title}, {129, 129});
    // show() calls CustomeAlertViewOnshow() before it returns, and that compares the alert with
    // m_alertTip. Assigned any later, the panel would come up without its texts and controls.
    m_alertTip = alert;
    alert->delegate = this;
    alert->show();
}

void F10SettingsAlertTipViewNew::CustomeAlertViewOnshow(CustomeAlertView& alert)
{
    // With the switch status off, the method leaves before anything is added, so the panel shows
    // neither the texts nor the close button, just the button row.
    if (!isShowSwitch() || &alert != m_alertTip)
        return;
    View* panel = alert.myView;
    const qreal W = panel->frame().width();
    // The texts are public and have setters, so they may have changed since the constructor filled
    // the labels.
    m_titleLabel->setText(mStrInfoTitle);
    m_infoLabel->setText(mStrInfoDetail);
    m_tipSwitch->setFrame(RectF(W - 105, 12, 100, 30));
    // The title ends where the switch begins: with W = 280 it spans 35 to 175, and the switch 175
    // to 275.
    m_titleLabel->setFrame(RectF(35, 10, W - 140, 30));
    // The height is measured at a width of 240, while the label is W - 20 wide, 260 for a 280
    // point panel. The wider label needs no more lines than were measured. The panel keeps its
    // height of 200 with the row at y = 149, which leaves 104 points for text starting at 45.
    const qreal h = UtilView::getDspStringSize(mStrInfoDetail, Fonts::systemFont(13), RectF(0, 0, 240, 500)).height();
    m_infoLabel->setFrame(RectF(10, 45, W - 20, h));
    m_closeBtn->setFrame(RectF(-1, -1, 32, 32));
    for (View* part : std::initializer_list<View*>{m_tipSwitch.data(), m_closeBtn.data(), m_infoLabel.data(),
                                                  m_titleLabel.data()})
        panel->addSubview(part);
}

void F10SettingsAlertTipViewNew::closeAction()
{
    // This path does not go through CustomeAlertViewDismiss(), so choose() is not called and
    // nothing is stored or opened.
    if (m_alertTip)
        m_alertTip->dismissWithIndex(0);
}

void F10SettingsAlertTipViewNew::CustomeAlertViewDismiss(CustomeAlertView& alert, int index)
{
    if (&alert != m_alertTip)
        return;
    // The index is a tag counted from 1, while choose() counts from 0: tag 1 gives choice 0, tag 2
    // gives choice 1. The alert is still up at this point; pressoKButton() dismisses it after this
    // returns.
    if (!choose(index == 1 ? 0 : 1))
        qCWarning(lcWidgets) << "--保存F10提示页面配置到plist文件失败--";
}
