#pragma once
// WTScreenPresets: the fields the trading screen manager and the menus set
// on a kept trading screen before they show it (a list type, a row, a view
// type, a security code, the strings of a repayment ...).
//
// Every trading screen base adopts it with empty answers; a screen
// overrides the presets it has. The manager reaches a screen of its table
// through this interface only, so a slot's screen can be any class that
// adopts it. Arguments the callers pass as numbers come as QVariant (null:
// no argument); codes and texts as QString.
//
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QVariant>

class WTScreenPresets {
public:
    virtual ~WTScreenPresets() = default;

    virtual void setListType(const QVariant& type) { Q_UNUSED(type); }
    virtual void setSelectRow(const QVariant& row) { Q_UNUSED(row); }
    virtual void setIndexSelectedRow(const QVariant& row) { Q_UNUSED(row); }
    // setViewType: and the viewType field.
    virtual void setViewType(const QVariant& type) { Q_UNUSED(type); }
    // setViewtype: and the viewtype field.
    virtual void setViewtype(const QVariant& type) { Q_UNUSED(type); }
    // The code handed to the intention-quote query (nil included).
    virtual void setCode(const QVariant& code) { Q_UNUSED(code); }
    // The security code an order form starts with ("" clears it).
    virtual void setCodeString1036(const QString& code) { Q_UNUSED(code); }
    // The shareholder account an order form prefers for its next quote (a
    // holdings row's account).
    virtual void setAccountName(const QString& account) { Q_UNUSED(account); }
    // Repayment and credit forms.
    virtual void setStr1041(const QString& value) { Q_UNUSED(value); }
    virtual void setStr1990(const QString& value) { Q_UNUSED(value); }
    virtual void setStr1463(const QString& value) { Q_UNUSED(value); }
    virtual void setStr1221(const QString& value) { Q_UNUSED(value); }
    // Share-transfer confirmation and intention-quote menu.
    virtual void setGpcode(const QString& code) { Q_UNUSED(code); }
    virtual void setSeatCode(const QString& code) { Q_UNUSED(code); }
    virtual void setPromiseCode(const QString& code) { Q_UNUSED(code); }
    virtual void setSecuritiesCode(const QVariant& code) { Q_UNUSED(code); }
    virtual void setType(const QVariant& type) { Q_UNUSED(type); }
    virtual void setType2(const QVariant& type) { Q_UNUSED(type); }
    // The NEEQ deal confirmation: the declaration it answers (code, price,
    // quantity and agreement number; "" clears them).
    virtual void setCodeFromPreviousView(const QString& code) { Q_UNUSED(code); }
    virtual void setPrice1041String(const QString& price) { Q_UNUSED(price); }
    virtual void setNumber1040String(const QString& quantity) { Q_UNUSED(quantity); }
    virtual void setAppointNumber1347String(const QString& agreement) { Q_UNUSED(agreement); }
    // The trading permission a sign-status screen shows: its code and the
    // accounts it is set on.
    virtual void setStr1925(const QString& code) { Q_UNUSED(code); }
    virtual void setStr1819(const QString& scope) { Q_UNUSED(scope); }
};
