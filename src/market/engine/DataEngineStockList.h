#pragma once
// DataEngine, sorted stock lists, sector lists, self-selected and history lists (2955).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// One packet type carries every sorted list: ranking, index, fund, bond and
// foreign lists (plain lists), the sector list and the members of one sector,
// and the user's self-selected (107) and recently viewed (106) lists, for
// which the request carries the codes themselves. The tag kind of the request
// tells the answer's parse where the rows go:
//   0  a whole list: replaces its destination
//   1  first page of a self-selected list of more than 50 codes; its answer
//      asks for the second page
//   3  that second page: appended to the first
//   2, 5  short rows (code, name, type) for the self-selected list editor
//   4  short rows for the code search
//   6  rows without optional columns for the home screen's self-selected list
//   7  never asked for; dropped
// Answers do not echo the start position: the list views read it back from
// the list_* / pk_* bookkeeping of their last request.
//
// Main thread only. An answer replaces the field of its kind whole (a second
// page adds to it); readers must not keep a field beyond the next callback
// of the same kind. An answer that does not parse whole is dropped, the
// previous rows stay, and no callback follows.

#include "market/model/StockList.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

class DataEngine;

class DataEngineStockList {
public:
    // The packet type of every list request (its pending entry's id).
    static constexpr quint16 kTypeStockList = 2955;

    // List kinds with a meaning of their own.
    static constexpr int kListSectors = 105;      // the sector list; rows carry the sector id
    static constexpr int kListHistory = 106;      // recently viewed codes
    static constexpr int kListSelfSel = 107;      // self-selected codes
    static constexpr int kListHKConnect = 207;
    static constexpr int kListOptionSH = 20296;
    static constexpr int kListOptionIndex = 20297;
    // Codes per request page of the self-selected and history lists.
    static constexpr int kCodesPerPage = 50;

    // Which bookkeeping a kind's request uses and where its answer goes.
    enum class ListFamily { SelfOrHistory, Plain, Sector };
    // Family of an answer: plain for kinds below 201, 207, 20296, 20297 and
    // above 60999; sector members for the rest from 201 on.
    static ListFamily answerFamily(int kind);
    // Whether a request of the kind is bookkept in list_* (true) or pk_*:
    // kinds below 201, 207, 20296 and 20297. (Kinds above 60999 are bookkept
    // as sectors although their answers are plain lists.)
    static bool usesListBookkeeping(int kind);
    // Whether the answer is announced with fireList (else firePlaneList).
    static bool firesList(int kind);

    // --- requests (each sends one packet; inside an open group it travels in
    // the group) --------------------------------------------------------------------
    // One page of a list. For 106 and 107 the body carries the length of the
    // saved list and its codes Pos.. (at most 50); TypeId, Direction and Num
    // are then not sent. Sets STK_LISTTYPE and the list_* or pk_*
    // bookkeeping (a self-selected or history request leaves list_wPos and
    // list_wNum alone). A self-selected list of more than 50 codes asked
    // whole (Num > 50) goes in two pages; the second follows the first answer.
    void requestStockList(unsigned short nType, unsigned short Field, unsigned short TypeId,
                          char Direction, unsigned short Pos, unsigned short Num);
    // Short rows of the self-selected list (107) or, for any other kind, the
    // history list: the saved list's length, then min(Num, length - Pos)
    // codes from Pos. reqType is the tag kind (2, 4, 5 or 6). No field is set.
    void requestSelfStockList(unsigned short nType, unsigned short Pos, unsigned short Field,
                              unsigned short Num, int reqType);

    // --- answers ------------------------------------------------------------------------
    // Every 2955 answer: parses by the tag kind, drops the pending 2955
    // entries and broadcasts fireList, firePlaneList, fireSelfStock or (for
    // an empty body of any kind but 2) fireNoData. attrib is not used.
    void callParseStockList(QByteArrayView body, int tagType, int attrib, int dataType);
    // Long form; type 1 appends to the rows held (second page), 0 replaces.
    // False when the body is malformed (nothing changed).
    bool parseStockList(QByteArrayView body, int type);
    // Short form: code rows into selstockeditlist (tag kinds 2 and 5) or
    // securityQueryData (4), fixed-column rows into mainpageselfselstocklist
    // (6); list_wField keeps the list screens' mask. False when malformed.
    bool parseSelfStockList(QByteArrayView body, int tagType);

    // --- fields ----------------------------------------------------------------------
    QList<StockList> stocklistlist;  // rows of the last plain list
    int stocklistcount = 0;          // total of the last plain, self-selected or history answer
    // Rows of the last sector member list, after a copy of the chosen sector's
    // own row (stocklistlist[parentPlantItemIndex], when that index was valid).
    QList<StockList> planklist;
    int stocklistcountpk = 0;        // total of the last sector member answer
    int parentPlantItemIndex = 0;    // set by the list screen; negative for none
    QList<StockList> responseselfsellist;       // rows of the self-selected list
    QList<StockList> responsehistorylist;       // rows of the history list
    QList<StockList> mainpageselfselstocklist;  // home screen's self-selected rows (tag kind 6)
    int STK_LISTTYPE = 0;            // kind of the last requestStockList

    // The last plain, self-selected or history request: kind, column mask,
    // sort id, direction, start and count (the last two of plain lists only).
    int list_wRow = 0;
    int list_wField = 0;
    int list_wTypeid = 0;
    int list_bDirect = 0;
    int list_wPos = 0;
    int list_wNum = 0;
    int list_dspType = 0;            // view state of the list views
    // The same for the last sector member request.
    int pk_wRow = 0;
    int pk_wField = 0;
    int pk_wTypeid = 0;
    int pk_bDirect = 0;
    int pk_wPos = 0;
    int pk_wNum = 0;
    int pklist_dspType = 0;

    // View state that only the list views and screens set and read.
    int selfSelPageType = 0;
    int stk_selfSelIndex = 0;
    int stk_homePageSelfSelIndex = 0;
    QString planename;

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    void sendStockListPacket(const QByteArray& body, bool bodyOk, int tagKind);

    // Start position of the outstanding first page of a two-page
    // self-selected request; its second page starts 50 codes further.
    int m_selfFirstPagePos = 0;
    // The rows a long-row answer is read into: those of the answer before
    // the one installed, reused (rows and strings) instead of made anew.
    QList<StockList> m_spareRows;
};
