#pragma once
// DataEngine, the stock-option list packet (2987).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// One packet type serves the option chain of an underlying security, the
// exchange's numbered option lists and the figures of single options. The
// request's tag kind comes back in the answer and in its callbacks
// (fireOptionList / fireOptionListFailed): the list screens ask with kind 0,
// the search box and an option's detail page with kind 1, and each acts only
// on its own kind; the rows of any answer replace responseOptionList.
//
// The field mask (wField) chooses which column groups each answer row
// carries, in this order: bit 0 bit/nType/unit/lastcloseprice, 1 newprice,
// 2 open/high/low, 3 amount, 4 vol, 5-23 the option figures (each a value
// and its decimal count; 18 also valueType), 24 optionStep, 25 optionType,
// 26 executeDay, 27 buyone/sellone; then, compared as an unsigned number,
// a mask of at least 1 << 28 adds buyvol/sellvol, 1 << 29 position and
// 1 << 30 settlement. kOptionFullMask asks for everything.
//
// Main thread only. An answer that does not parse whole is dropped, the
// previous rows and total stay, and no callback follows.

#include "market/model/OptionList.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class DataEngine;
class QObject;

class DataEngineOption {
public:
    // Request kinds (the first body byte).
    static constexpr unsigned short kOptionByCodes = 0;       // the given option codes
    static constexpr unsigned short kOptionByUnderlying = 1;  // options of one underlying code
    static constexpr unsigned short kOptionByList = 2;        // a numbered list (stockCode = its number)
    static constexpr int kOptionFullMask = 0x7FFFFFFF;        // bits 0-30: every group

    // --- request ---------------------------------------------------------------------
    // 2987 with tag kind tagType. Kind 0 sends the non-empty codes of
    // optionCode (and their number); kinds 1 and 2 send stockCode (kind 2 as
    // the integer its text starts with, low 16 bits), then the sort id,
    // direction, option side (0 calls, 1 puts, 2 both), start position and
    // count (low 16 bits each). Any other kind sends nothing. No field is set.
    void requestOptionList(unsigned short nType, const QStringList& optionCode, const QString& stockCode,
                           int wField, char wTypeId, char direct, int wPos, int wReqNum, int optionBuyType,
                           int tagType);

    // --- answer -------------------------------------------------------------------------
    // A non-empty 2987 answer: replaces responseOptionList and sets
    // stocklistcount (shared with the sorted lists) to its total. type is
    // the tag kind, tagtype the whole tag byte; neither they nor obj (the
    // dispatcher passes none) change the parse. False when malformed.
    bool parseOptionList(QByteArrayView body, int type, const QObject* obj, int tagtype);

    // --- fields ------------------------------------------------------------------------
    // Rows of the last answer with a body, whichever screen asked; none
    // before the first. Screens may reset it before asking again.
    std::optional<QList<OptionList>> responseOptionList;

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
