// The trading grid lists on a page change: the paged list (WTListView) takes
// a new page of 14 records in 10 columns (rows built, body laid out, both
// tables reloaded into the cells of the page before) and is drawn; the drawn list (WTListViewBase) draws a screenful of 10
// rows. Reports microseconds per page.
//
// Registered with the UI bench executable, whose main() (ShellPaintBench.cpp)
// creates the QApplication and registers the fonts.

#include "platform/ui/GraphicsContext.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/WTListView.h"
#include "ui/trade-framework/WTListViewBase.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

constexpr int kColumns = 10;

class BenchPagedList : public WTListView {
public:
    BenchPagedList() : WTListView(RectF(0, 0, 320, 416), nullptr) { initListHeader(); }

    void buildListHeader() override
    {
        m_Fields.clear();
        for (int c = 0; c < kColumns; ++c) {
            auto field = std::make_shared<WTFIELD>();
            field->m_title = c == 0 ? QStringLiteral("证券名称") : QStringLiteral("列%1").arg(c);
            field->m_width = getcolWidth();
            m_Fields.append(field);
        }
        addHeaderColItemInfo();
    }

    void page(int start)
    {
        m_rows.clear();
        for (int r = start; r < start + getCanShowRowCount(); ++r) {
            auto row = std::make_shared<WTITEM_ROW>(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                row->item(c)->m_title = c == 0 ? QStringLiteral("测试证券%1").arg(r)
                                               : QString::number(10.0 + r * 0.37 + c * 1.13, 'f', 2);
                row->item(c)->m_cr = (r + c) % 3 == 0 ? Qt::green : Qt::red;
            }
            m_rows.append(row);
        }
        m_pos = start;
        m_stockcount = 140;
        reloadContents();
        lTableV()->layoutIfNeeded();
        rTableV()->layoutIfNeeded();
    }
};

class BenchDrawnList : public WTListViewBase {
public:
    BenchDrawnList() : WTListViewBase(RectF(0, 0, 320, 330), nullptr)
    {
        for (int c = 0; c < kColumns; ++c) {
            auto field = std::make_shared<WT_FIELD>();
            field->m_title = QStringLiteral("列%1").arg(c);
            field->m_cr = Qt::white;
            m_Fields.append(field);
        }
        for (int r = 0; r < 10; ++r) {
            auto row = std::make_shared<WT_ITEM_ROW>(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                row->item(c)->m_title = QString::number(1000.5 + r * 3.25 + c, 'f', 2);
                row->item(c)->m_cr = Qt::yellow;
            }
            m_rows.append(row);
        }
    }
};

void BM_TradePagedListNewPage(benchmark::State& state)
{
    TradeDataEngine::Instance();
    BenchPagedList list;
    int start = 0;
    for (auto _ : state) {
        list.page(start);
        start = (start + 14) % 140;
        const QImage image = list.renderToImage(2.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TradePagedListNewPage)->Unit(benchmark::kMicrosecond);

void BM_TradeDrawnListPaint(benchmark::State& state)
{
    TradeDataEngine::Instance();
    BenchDrawnList list;
    QImage image(320, 330, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        GraphicsContext context(painter);
        list.drawRect(context, RectF(0, 0, 320, 330));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_TradeDrawnListPaint)->Unit(benchmark::kMicrosecond);

} // namespace
