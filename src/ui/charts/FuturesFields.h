#pragma once
// FuturesFields: the rows a futures contract shows in the quote panel's
// futures displays and in the base information view: the best ask and bid
// with their volumes, and the two sets of nine lower fields.
//
// The row getters format afresh on each call (the records keep the text);
// the colours are the getters' own.

#include "platform/ui/Geometry.h"
#include "util/Color.h"

#include <QtCore/QString>

class GraphicsContext;
class SecurityDynamic;
class SecurityStatic;

class FuturesFields {
public:
    FuturesFields() = delete;

    struct Row {
        QString label;
        QString text;
        Color color;
    };

    // Best ask (row 0) and bid (row 2) prices, volumes (rows 1 and 3): the
    // items dynamic.num / 2 - 1 and dynamic.num / 2 of its levels, zeros
    // when the levels do not hold them. Prices have the width of `type` and
    // `median` decimals and are coloured against `reference`; a volume of 0
    // shows "--" in its price's colour.
    [[nodiscard]] static Row bidAskRow(const SecurityDynamic& dynamic, int row, int type, int median,
                                       int reference);
    // The nine lower fields of set 1 ("涨跌" ... "前结") or set 2 ("最高" ...
    // "跌停"), row 0 to 8. `forGetters` is handed to the getters that take a
    // static record (null: the security on screen); `stat` supplies the
    // static record's own fields.
    [[nodiscard]] static QString lowerLabel(int set, int row);
    [[nodiscard]] static Row lowerRow(int set, int row, SecurityDynamic& dynamic, SecurityStatic& stat,
                                      const SecurityStatic* forGetters);
    static constexpr int kLowerRows = 9;

    // The frame of the futures rows of height rh in rt: the outline, dashed
    // lines under the ask, the bid and the eleventh row, a solid one under
    // the change.
    static void drawFrame(GraphicsContext* context, const RectF& rt, qreal rh);
};
