/*
 * Shows the engine's ticks as rows of time, price, volume, change in open interest and trade
 * nature. FillRows() walks the ticks in order and carries each position on to the next row,
 * because getIncStock() and getStockType() both work on the difference between two positions.
 * Ticks and count live in the DataEngine, so clearViewData() empties them there as well as
 * clearing the view.
 */
#include "ui/lists/PriceVolumeListView.h"

#include "ui/lists/ListCells.h"

#include "market/engine/DataEngine.h"
#include "ui/shell/Palette.h"
#include "util/Util.h"

using listcells::charWidth;
using listcells::makeField;
using listcells::setCell;

namespace {

// Nature entries (1-based, as the list of natures holds them).
enum Nature {
    // The order must match the strings the constructor puts in m_stockType, because getStockType()
    // reads index entry - 1: kBothOpen is 5 and picks index 4.
    kLongOpen = 1,    // 多开仓
    kLongClose,       // 多平仓
    kShortOpen,       // 空开仓
    kShortClose,      // 空平仓
    kBothOpen,        // 双开仓
    kBothClose,       // 双平仓
    kLongTurnover,    // 多换手
    kShortTurnover,   // 空换手
};

} // namespace

PriceVolumeListView::PriceVolumeListView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller),
      m_stockType{QStringLiteral("多开仓"), QStringLiteral("多平仓"), QStringLiteral("空开仓"),
                  QStringLiteral("空平仓"), QStringLiteral("双开仓"), QStringLiteral("双平仓"),
                  QStringLiteral("多换手"), QStringLiteral("空换手")}
{
    setEnableDetailInfo(false);
    setSelEnable(false);
    setListViewRowCount(30);
    setListViewColCount(4);
    setFontsize(14);
    initListHeader();
}

void PriceVolumeListView::buildListHeader()
{
    const int fs = fontsize();
    m_Fields.clear();
    m_Fields.append(makeField(QStringLiteral("时间"), charWidth(3, fs) - 5, -1, 0));
    m_Fields.append(makeField(QStringLiteral("价格"), charWidth(4, fs)));
    m_Fields.append(makeField(QStringLiteral("量"), charWidth(3, fs)));
    m_Fields.append(makeField(QStringLiteral("增仓"), charWidth(3, fs) + 5));
    m_Fields.append(makeField(QStringLiteral("性质"), charWidth(4, fs)));
}

QString PriceVolumeListView::getTitle() const
{
    return DataEngine::Instance()->stk_name;
}

void PriceVolumeListView::clearViewData()
{
    DataEngine* engine = DataEngine::Instance();
    engine->pricevolumelistcount = 0;
    engine->pricevolumeList.clear();
    ScrollTableListViewBase::clearViewData();
}

QString PriceVolumeListView::getIncStock(qint32 prevposition, qint32 position)
{
    // Widened first, since the difference of two qint32 values can overflow 32 bits; 1200 after
    // 1150 gives 50, without a plus sign.
    return QString::number(qint64(position) - prevposition);
}

QString PriceVolumeListView::getStockType(qint32 price, qint32 volume, qint32 position,
                                          qint32 prevposition) const
{
    // Wide arithmetic: the words come from the server as they are.
    const qint64 v = volume;
    const qint64 d = qint64(position) - prevposition;  // change in open interest
    // Kept when open interest moved by more than the volume: v = 5 and d = 8 would split into 6
    // opened and -1 closed.
    int entry = kLongOpen;
    if (qAbs(d) <= v) {
        // Splits the volume so that opened + closed = v and, up to rounding, opened - closed = d:
        // v = 10, d = 4 gives 7 and 3. With a price of 1 or more that is kShortOpen, otherwise
        // kLongOpen.
        const qint64 opened = (d + v) / 2;  // toward zero
        const qint64 closed = v - opened;
        // A sum of 0 or 1 leaves nothing opened: v = 10, d = -10 gives 0 opened and 10 closed. The
        // closed > 0 test lets a zero volume go on to the turnover entries.
        if (d + v >= -1 && d + v <= 1 && closed > 0)
            entry = kBothClose;
        else if (d + v >= 2 && opened == v)
            entry = kBothOpen;
        else if (price >= 1)
            entry = opened > closed ? kShortOpen : opened < closed ? kLongClose : kShortTurnover;
        else
            entry = opened > closed ? kLongOpen : opened < closed ? kShortClose : kLongTurnover;
    }
    return m_stockType.value(entry - 1);
}

void PriceVolumeListView::FillRows()
{
    m_rows.clear();
    DataEngine* engine = DataEngine::Instance();
    QList<SecurityMinDataItem>& ticks = engine->pricevolumeList;
    if (ticks.isEmpty() || engine->pricevolumelistcount < 1)
        return;
    const qsizetype n = ticks.size();
    // More ticks than a page: tick 0 only gives the first row its reference.
    const qsizetype first = n <= kPageRows ? kPageRows - (m_scrollPos / kPageRows + 1) * kPageRows
                                           : kPageRows + 1 - (m_scrollPos / kPageRows + 1) * kPageRows;
    qint32 previous = n <= kPageRows ? Util::getSecurityYPosition() : ticks.first().position;
    // Holds no colon, so it cannot equal a minute built below, and the first such time is shown as
    // a minute.
    QString lastMinute = QStringLiteral("0");
    const int columns = int(m_Fields.size());
    for (qsizetype i = 0; i < engine->pricevolumelistcount && first + i < n && i < kPageRows; ++i) {
        SecurityMinDataItem& t = ticks[first + i];
        auto row = std::make_shared<ITEM_ROW>(columns);
        row->rowId = int(i);
        row->bInfoMine = false;

        // The first trade of a minute shows hh:mm, the others :ss.
        QString time = t.getTimeString();
        // 145907 becomes 14:59, and a following 145912 in the same minute becomes :12; strings of
        // four characters or fewer stay as they are.
        if (time.size() > 4) {
            const QString minute = time.left(time.size() - 4) + QStringLiteral(":") + time.mid(time.size() - 4, 2);
            if (minute != lastMinute) {
                lastMinute = minute;
                time = minute;
            } else {
                time = QStringLiteral(":") + time.right(2);
            }
        }
        setCell(row->item(0), time, t.getTimeColor());
        setCell(row->item(1), t.getPriceString(nullptr), t.getPriceColor(nullptr));
        setCell(row->item(2), t.getVolumeString(), Util::getColorFromPrice(-qint64(t.price), 0));
        setCell(row->item(3), getIncStock(previous, t.position), t.getIncStockColor());
        setCell(row->item(4), getStockType(t.price, t.volume, t.position, previous), palette::kTradeNatureText);
        // Moves on only after both cells have used it: a reference of 1000 and positions 1004,
        // 1001 give 4 and -3.
        previous = t.position;
        m_rows.append(row);
    }
}
