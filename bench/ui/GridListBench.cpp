// The market grid list scrolled by one row and drawn again: a 100-row page
// of 15 columns (the frozen name column and 14 quote columns) in a phone
// screen's list area. Each frame moves the right-hand table by one row (the
// names follow), which brings one row's cells into view and drops another's,
// then renders the whole list. Reports microseconds per frame.
//
// Registered with the UI bench executable, whose main() (ShellPaintBench.cpp)
// creates the QApplication and registers the fonts.

#include "platform/ui/Geometry.h"
#include "ui/shell/ScrollTableListViewBase.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>

namespace {

class BenchGridList : public ScrollTableListViewBase {
public:
    static constexpr int kColumns = 15;
    static constexpr int kRows = 100;

    BenchGridList() : ScrollTableListViewBase(RectF(0, 0, 320, 416), nullptr)
    {
        setEnableDetailInfo(false);
        initListHeader();
        m_stockcount = 500;
        m_num = kRows;
        FillRows();
        reloadContents();
    }

    int getCanShowRowCount() const override { return kRows; }

    void buildListHeader() override
    {
        m_Fields.clear();
        for (int c = 0; c < kColumns; ++c) {
            auto field = std::make_shared<FIELD>();
            field->m_title = c == 0 ? QStringLiteral("名称") : QStringLiteral("列%1").arg(c);
            field->m_cr = Qt::white;
            field->index = c == 0 ? -1 : c;
            m_Fields.append(field);
        }
    }

    void FillRows() override
    {
        m_rows.clear();
        for (int r = 0; r < kRows; ++r) {
            auto row = std::make_shared<ITEM_ROW>(kColumns);
            row->code = QStringLiteral("SH60%1").arg(r, 4, 10, QLatin1Char('0'));
            for (int c = 0; c < kColumns; ++c) {
                ITEM& item = *row->m_items[c];
                item.m_title = c == 0 ? QStringLiteral("证券%1").arg(r)
                                      : QString::number(10.0 + r * 0.37 + c * 1.13, 'f', 2);
                item.m_cr = (r + c) % 3 == 0 ? Qt::green : Qt::red;
            }
            row->m_items[0]->m_subTitle = row->code;
            m_rows.append(row);
        }
    }
};

void BM_GridListScrollOneRow(benchmark::State& state)
{
    BenchGridList list;
    MYUITableView* table = list.rTableV();
    const int rowHeight = list.getRowHeight();
    const int lastStep = int((table->contentSize().height() - table->frame().height()) / rowHeight);
    QImage first = list.renderToImage();
    benchmark::DoNotOptimize(first);
    int step = 0;
    int direction = 1;
    for (auto _ : state) {
        // Down to the end one row at a time, then back up.
        if (step + direction < 0 || step + direction > lastStep)
            direction = -direction;
        step += direction;
        table->setContentOffset(PointF(0, step * rowHeight));
        QImage image = list.renderToImage();
        benchmark::DoNotOptimize(image);
    }
    state.counters["rows_in_view"] = double(table->visibleCells().size());
}
BENCHMARK(BM_GridListScrollOneRow)->Unit(benchmark::kMicrosecond);

} // namespace
