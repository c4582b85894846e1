#pragma once
// WTNotAvailableController: the stand-in of a trading screen that is not
// built into this application. It shows the slot's function as not
// available and keeps the presets the screen manager hands it, so that a
// slot behaves like its screen on the navigation stack until the real
// screen is registered (WTScreenTable).
//
// A stand-in can be where a login ends (the menu of a trading mode that
// is not built), so besides the navigation bar's way back it offers the
// menus' exit while a session exists: "退出" ends the session through the
// engine's logout after the same confirmation.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class Button;

class WTNotAvailableController : public WTViewBaseController, public AlertViewDelegate {
public:
    // The text the screen shows.
    static const QString kNotAvailableText;

    explicit WTNotAvailableController(int slot);

    [[nodiscard]] int slot() const { return m_slot; }
    // "退出", shown while a trading session exists.
    [[nodiscard]] Button* exitButton() const { return m_exitButton.data(); }
    [[nodiscard]] AlertView* exitAlert() const { return m_exitAlert.data(); }
    // The presets received, by the preset's name ("listType", "codeString1036"
    // ...), the latest value of each.
    [[nodiscard]] const QVariantMap& presets() const { return m_presets; }
    void clearPresets() { m_presets.clear(); }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    void setListType(const QVariant& type) override { keep(QStringLiteral("listType"), type); }
    void setSelectRow(const QVariant& row) override { keep(QStringLiteral("selectRow"), row); }
    void setIndexSelectedRow(const QVariant& row) override { keep(QStringLiteral("indexSelectedRow"), row); }
    void setViewType(const QVariant& type) override { keep(QStringLiteral("viewType"), type); }
    void setViewtype(const QVariant& type) override { keep(QStringLiteral("viewtype"), type); }
    void setCode(const QVariant& code) override { keep(QStringLiteral("code"), code); }
    void setCodeString1036(const QString& code) override { keep(QStringLiteral("codeString1036"), code); }
    void setStr1041(const QString& value) override { keep(QStringLiteral("str1041"), value); }
    void setStr1990(const QString& value) override { keep(QStringLiteral("str1990"), value); }
    void setStr1463(const QString& value) override { keep(QStringLiteral("str1463"), value); }
    void setStr1221(const QString& value) override { keep(QStringLiteral("str1221"), value); }
    void setGpcode(const QString& code) override { keep(QStringLiteral("gpcode"), code); }
    void setSeatCode(const QString& code) override { keep(QStringLiteral("seatCode"), code); }
    void setPromiseCode(const QString& code) override { keep(QStringLiteral("promiseCode"), code); }
    void setSecuritiesCode(const QVariant& code) override { keep(QStringLiteral("securitiesCode"), code); }
    void setType(const QVariant& type) override { keep(QStringLiteral("type"), type); }
    void setType2(const QVariant& type) override { keep(QStringLiteral("type2"), type); }

private:
    void keep(const QString& name, const QVariant& value) { m_presets.insert(name, value); }

    int m_slot;
    QVariantMap m_presets;
    QPointer<Button> m_exitButton;
    QPointer<AlertView> m_exitAlert;
};
