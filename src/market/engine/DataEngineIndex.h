#pragma once
// DataEngine, order book (2204), up/down counts (2206), main indices (2207),
// product categories (2937) and product lists (2938).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Main thread only. Each answer replaces the field that holds the previous
// answer of its type whole; readers must not keep a field (or a reference
// into it) beyond the next callback of the same kind. An answer that does not
// parse whole is dropped and the previous field stays as it was.

#include "market/model/BuySellData.h"
#include "market/model/IndexItem.h"
#include "market/model/L2EXbuySellInfo.h"
#include "market/model/ProductListItem.h"
#include "market/model/UpDownInfo.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

class DataEngine;

class DataEngineIndex {
public:
    // --- requests (each sends one packet; a request made while a group is
    // open travels in that group) ---------------------------------------------
    // 2204: order book of one security; code = market letters + number.
    void requestBuySell(const QString& code);
    // 2206: breadth of the market of a Shanghai or Shenzhen index code.
    void requestUpDown(const QString& code);
    // 2207: the main indices of the index bar.
    void requestIndex();
    // 2937: the tree of product categories.
    void requestProductCategory();
    // 2938: one page of the products of a category. Only the low 16 bits of
    // the category id and the low 8 bits of the sort id are sent. Stores the
    // arguments in pdt_wRow, pdt_wTypeid, pdt_bDirect, pdt_wPos, pdt_wNum.
    void requestProductList(unsigned int classId, unsigned short TypeId, char Direction, short Pos,
                            short Num);

    // --- answers; false when the body is malformed (dropped whole, previous
    // data kept, one warning) --------------------------------------------------
    // 2204 wrapper: parses, rebuilds l2exbuysellinfo, drops the pending 2204
    // entries and broadcasts fireBuySell itself (only when the body parsed).
    void callParseBuySell(QByteArrayView body, int tagType, int attrib, int dataType);
    bool parseBuySell(QByteArrayView body);         // 2204
    bool parseUpDown(QByteArrayView body);          // 2206
    bool parseIndex(QByteArrayView body);           // 2207
    bool parseProductCategory(QByteArrayView body); // 2937
    bool parseProductList(QByteArrayView body);     // 2938

    // Rebuilds the Level-2 ten-level book from buyselldata: twenty zeroed
    // slots with the ten levels of the order book in slots 5-14 when the book
    // has exactly ten levels, else no slots.
    void addl2exBuySellInfo();

    // --- fields ------------------------------------------------------------------
    std::unique_ptr<BuySellData> buyselldata;  // last 2204 answer; none before
    std::unique_ptr<UpDownInfo> updowninfo;    // last 2206 answer; none before
    QList<IndexItem> indexlist;                // last 2207 answer
    // Last 2937 answer: "Name" (texts), "DspType", "KindID", "NodeType",
    // "ClassID" (integers), each a list with one element per category.
    QVariantMap dicProductCategory;
    QList<ProductListItem> productlist;        // rows of the last 2938 answer
    int productlistcount = 0;                  // products in the category (2938)
    // The last 2938 request: category id, sort id, direction, position, count.
    int pdt_wRow = 0;
    int pdt_wTypeid = 0;
    int pdt_bDirect = 0;
    int pdt_wPos = 0;
    int pdt_wNum = 0;
    // The product screens' choice; no answer touches these.
    int curIndex = 0;
    int nKindid = 0;
    int nDisplayType = 0;
    int parentClassId = 0;
    QVariantMap dicThirdCategory;  // "C3Name", "C3Classid"
    QString prodcutListTile;
    QString curCategoryName;
    // Level-2 ten-level book, rebuilt after every order-book answer (the
    // Level-2 ten-level answer fills its outer slots); none before.
    std::unique_ptr<L2EXbuySellInfo> l2exbuysellinfo;

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
