/*
 * Shows one entry of the engine's index list at a time and advances on a repeating timer. Answers
 * from several sources are funnelled into updateIndexData, or for the current quote into
 * responseSecurityDynamic, and both overwrite figures inside the shared list. Those patches
 * request no redraw; handleTimer and responseIndex do. The list belongs to the engine and can
 * change length between calls, so the selected position is checked again before each use.
 */
#include "ui/charts/IndexBarView.h"

#include "market/engine/DataEngine.h"
#include "platform/IdleRotation.h"
#include "platform/Timer.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/UtilView.h"

#include <algorithm>
#include <limits>

namespace {

// The first character of the index list's name of each main index.
QChar nameInitial(const QString& code)
{
    if (code == QLatin1String("SH000001"))
        return u'沪';
    if (code == QLatin1String("SZ399001"))
        return u'深';
    if (code == QLatin1String("HKHSI"))
        return u'恒';
    // The null character tells callers that the code is none of the three indexes.
    return QChar();
}

IndexItem* entryStartingWith(QList<IndexItem>& list, QChar initial)
{
    // The first match wins. The pointer refers into the list itself, so it must be used before the
    // list changes.
    for (IndexItem& item : list) {
        if (item.indexname.startsWith(initial))
            return &item;
    }
    return nullptr;
}

// value x 10^exponent, rounded half away from zero when the exponent is
// negative, within the int range.
int rescale(int value, int exponent)
{
    // 64 bits leave room for one step past the int range: the loop stops once v exceeds it, so a
    // large exponent cannot overflow.
    qint64 v = value;
    for (int k = 0; k < exponent && std::abs(v) <= std::numeric_limits<int>::max(); ++k)
        v *= 10;
    // Division truncates toward zero, so the 5 added takes the sign of v: 12345 with exponent -1
    // gives 1235, and -15 gives -2.
    for (int k = 0; k > exponent && v != 0; --k)
        v = (v + (v >= 0 ? 5 : -5)) / 10;
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

IndexBarView::IndexBarView(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    m_bShowZF = true;
    setFontsize(13);
    sel = 0;
    setBackgroundColor(clearColor());
    // The callback captures this, so the timer must not outlive the view; the destructor
    // invalidates it.
    m_timer = Timer::scheduled(kRotationSeconds, true, [this](Timer& timer) { handleTimer(timer); });
}

IndexBarView::~IndexBarView()
{
    m_timer->invalidate();
}

void IndexBarView::handleTimer(Timer& timer)
{
    Q_UNUSED(timer);
    const QList<IndexItem>& list = DataEngine::Instance()->indexlist;
    if (list.isEmpty() || IdleRotation::isHeld())
        return;
    // Testing >= also recovers from a list that has shrunk: sel = 5 with 3 entries goes back to 0.
    sel = sel >= list.size() - 1 ? 0 : sel + 1;
    setNeedsDisplay();
}

void IndexBarView::updateIndexData(const QList<StockList>& rows)
{
    QList<IndexItem>& list = DataEngine::Instance()->indexlist;
    for (const StockList& row : rows) {
        if (list.isEmpty())
            return;
        const QChar initial = nameInitial(row.code);
        if (initial.isNull())
            continue;
        if (IndexItem* item = entryStartingWith(list, initial)) {
            // The decimal count is copied together with the prices, so no rescaling is needed
            // here, unlike in responseSecurityDynamic.
            item->price = row.newprice;
            item->closeprice = row.lastcloseprice;
            item->amount = row.amount;
            item->bit = row.bit;
        }
    }
}

void IndexBarView::responseIndex()
{
    if (!DataEngine::Instance()->indexlist.isEmpty())
        setNeedsDisplay();
}

void IndexBarView::responseList(int kind)
{
    Q_UNUSED(kind);
    const DataEngine* e = DataEngine::Instance();
    // The engine's list type, not the kind argument, decides which of its lists holds the answer.
    if (e->STK_LISTTYPE == 106)
        updateIndexData(e->responsehistorylist);
    else if (e->STK_LISTTYPE == 107)
        updateIndexData(e->responseselfsellist);
    else
        updateIndexData(e->stocklistlist);
}

void IndexBarView::responseSelfStock(int kind)
{
    if (kind == 6)
        updateIndexData(DataEngine::Instance()->mainpageselfselstocklist);
}

void IndexBarView::responseSecurityDynamic()
{
    DataEngine* e = DataEngine::Instance();
    // Both records are dereferenced below, so either one missing ends the update.
    if (e->indexlist.isEmpty() || !e->securitydynamiclist || !e->securitystaticlist)
        return;
    const SecurityStatic& stat = *e->securitystaticlist;
    const QChar initial = nameInitial(stat.getCodeString());
    if (initial.isNull())
        return;
    IndexItem* item = entryStartingWith(e->indexlist, initial);
    if (!item)
        return;
    // Prices are scaled by the quote's decimal count; the entry formats them
    // with its own.
    const int exponent = item->bit - stat.median;
    // The entry keeps its own decimal count here. With 2 decimals in the entry and 3 in the quote
    // the exponent is -1, and 32505 becomes 3251.
    item->price = rescale(e->securitydynamiclist->newprice, exponent);
    item->closeprice = rescale(stat.lastclose, exponent);
    item->amount = e->securitydynamiclist->total;
}

void IndexBarView::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (DataEngine::Instance()->indexlist.isEmpty())
        return;
    drawIndex(&context, rect);
}

void IndexBarView::drawIndex(GraphicsContext* context, const RectF& rt)
{
    QList<IndexItem>& list = DataEngine::Instance()->indexlist;
    // The list may have shrunk since the last tick, and sel can be set from outside; nothing is
    // drawn until the position is valid again.
    if (sel < 0 || sel >= list.size())
        return;
    IndexItem& item = list[sel];
    const int f = fontsize();
    const int fw = UtilView::GetSysFontWidth(f);
    const int fh = UtilView::GetSysFontHeight2(f);
    const qreal t = rt.y() + (27 - fh) / 2 + 1;
    ChartText::draw(context, true, f, true, item.getIndexNameString(), RectF(rt.x(), t, 2 * fw + 3, fh),
                    TextAlignment::Left, item.getIndexNameColor());
    // The width left after a name of two characters is split into four columns, or three without
    // the percentage. At width 320 and fw = 13, q is 73.5 and c is 70: the quote spans 29 to 239
    // and the turnover 239 to 308.
    const qreal q = m_bShowZF ? (rt.width() - 2 * fw) * 0.25 : (rt.width() - 2 * fw) / 3;
    const int c = int(q - 3);
    // Price, change and percentage form one string, so they share the price's colour and are
    // parted by spaces rather than aligned to columns.
    const QString quote = m_bShowZF
        ? QStringLiteral("%1  %2  %3").arg(item.getPriceString(), item.getZDString(), item.getZFString())
        : QStringLiteral("%1  %2").arg(item.getPriceString(), item.getZDString());
    const qreal quoteWidth = (m_bShowZF ? 3 : 2) * c;
    const qreal quoteX = rt.x() + 2 * fw + 3;
    ChartText::draw(context, true, f, true, quote, RectF(quoteX, t, quoteWidth, fh), TextAlignment::Left,
                    item.getPriceColor());
    ChartText::draw(context, true, f, true, item.getAmountString(), RectF(quoteX + quoteWidth, t, c - 1, fh),
                    TextAlignment::Left, item.getAmountColor());
}
