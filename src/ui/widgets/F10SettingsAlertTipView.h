#pragma once
// The F10 mode prompt: asked whenever the user opens a security's company
// information (F10) while the prompt is enabled. It offers the two forms,
// "传统F10" (text pages, light on mobile data) and "图表F10" (chart pages),
// with a switch "显示提示信息" that is on by default. The chosen form's page
// opens in the embedded browser screen under the title "F10"; with the
// switch turned off the choice is kept ("F10SettingAlert" NO and
// "F10Settings" 0 or 1 in user.plist and in the market engine) and the
// prompt is not shown again. The close button dismisses it without
// opening or keeping anything.
//
// F10SettingsAlertTipView shows the prompt on the system alert,
// F10SettingsAlertTipViewNew on the application's alert window. The browser
// screen is reached through the market screen manager, which loads only
// addresses the build's host allow-list accepts.
//
// Main thread only. A prompt owns its alert, switch and close button.

#include "platform/ui/AlertView.h"
#include "ui/shell/ViewBase.h"
#include "ui/widgets/CustomeAlertView.h"

#include <QtCore/QPointer>

class Button;
class Label;
class Switch;

// What both prompts share: their texts and addresses, the switch and the
// close button, and the choice.
class F10SettingsAlertTipBase : public ViewBase {
public:
    static constexpr int kBrowserIndex = 8;  // the browser screen in the market screen table

    ~F10SettingsAlertTipBase() override;

    void setUrl1(const QString& url) { mStrUrl1 = url; }
    void setUrl2(const QString& url) { mStrUrl2 = url; }
    void setAlertTipTitle(const QString& title) { mStrInfoTitle = title; }
    void setAlertTipDetail(const QString& detail) { mStrInfoDetail = detail; }
    void setBtn1Title(const QString& title) { mStrBtn1Title = title; }
    void setBtn2Title(const QString& title) { mStrBtn2Title = title; }
    void setShowSwitchStatus(bool show) { m_isShowSwitch = show; }
    [[nodiscard]] bool isShowSwitch() const { return m_isShowSwitch; }

    virtual void showAlertTip() = 0;
    virtual void closeAction() = 0;

    [[nodiscard]] Switch* tipSwitch() const { return m_tipSwitch.data(); }
    [[nodiscard]] Button* closeBtn() const { return m_closeBtn.data(); }

    QString mStrInfoTitle;
    QString mStrInfoDetail;
    QString mStrUrl1;
    QString mStrUrl2;
    QString mStrBtn1Title;
    QString mStrBtn2Title;

protected:
    F10SettingsAlertTipBase();
    // With the switch off, keeps the choice (0 traditional, 1 chart); then
    // opens its page in the browser screen. False when the choice should
    // have been kept and user.plist could not be written.
    bool choose(int choice);
    // Takes the switch and close button back from the last alert, before
    // the alert goes.
    void reclaimControls();

    QPointer<Switch> m_tipSwitch;
    QPointer<Button> m_closeBtn;

private:
    bool m_isShowSwitch = true;
};

class F10SettingsAlertTipView : public F10SettingsAlertTipBase, public AlertViewDelegate {
public:
    F10SettingsAlertTipView();
    ~F10SettingsAlertTipView() override;

    void showAlertTip() override;
    void closeAction() override;
    [[nodiscard]] AlertView* alertTip() const { return m_alertTip.data(); }

    void willPresentAlertView(AlertView& alert) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

private:
    QPointer<AlertView> m_alertTip;
};

class F10SettingsAlertTipViewNew : public F10SettingsAlertTipBase, public CustomeAlertViewDelegate {
public:
    F10SettingsAlertTipViewNew();
    ~F10SettingsAlertTipViewNew() override;

    void showAlertTip() override;
    void closeAction() override;
    [[nodiscard]] CustomeAlertView* alertTip() const { return m_alertTip.data(); }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel.data(); }
    [[nodiscard]] Label* infoLabel() const { return m_infoLabel.data(); }

    void CustomeAlertViewOnshow(CustomeAlertView& alert) override;
    void CustomeAlertViewDismiss(CustomeAlertView& alert, int index) override;

private:
    QPointer<CustomeAlertView> m_alertTip;
    QPointer<Label> m_titleLabel;
    QPointer<Label> m_infoLabel;
};
