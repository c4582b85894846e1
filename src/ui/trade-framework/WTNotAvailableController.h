#pragma once
// WTNotAvailableController: the stand-in of a trading screen that is not
// built into this application. It shows the slot's function as not
// available and keeps the presets the screen manager hands it, so that a
// slot behaves like its screen on the navigation stack until the real
// screen is registered (WTScreenTable).
//
// Main thread only.

#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QVariantMap>

class WTNotAvailableController : public WTViewBaseController {
public:
    // The text the screen shows.
    static const QString kNotAvailableText;

    explicit WTNotAvailableController(int slot);

    [[nodiscard]] int slot() const { return m_slot; }
    // The presets received, by the preset's name ("listType", "codeString1036"
    // ...), the latest value of each.
    [[nodiscard]] const QVariantMap& presets() const { return m_presets; }
    void clearPresets() { m_presets.clear(); }

    void loadSelfView() override;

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
};
