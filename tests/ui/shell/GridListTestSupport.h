#pragma once
// A concrete grid list for the grid list's tests: numbered columns, a list
// of `total` generated rows served a page at a time, and a record of every
// request the list makes. Answers come only when a test calls answer(), as
// the market engine's callback would bring them.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/ScrollTableListViewBase.h"

#include "ShellTestSupport.h"

#include <QtCore/QStringList>

namespace gridtest {

struct Request {
    int row = 0;
    int typeId = 0;
    int direction = 0;
    int pos = 0;
    int num = 0;
    friend bool operator==(const Request&, const Request&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Request& r)
{
    return os << "{row " << r.row << ", type " << r.typeId << ", dir " << r.direction << ", pos "
              << r.pos << ", num " << r.num << '}';
}

class TestGridList : public ScrollTableListViewBase {
public:
    // Column 0 "名称" (not sortable), column c "列c" with sort id 10 + c;
    // column 2 is "涨幅" with sort id 1, column 3 cannot be sorted.
    TestGridList(const RectF& frame, ViewBaseController* owner, int columns, bool detail = true)
        : ScrollTableListViewBase(frame, owner), m_columns(columns)
    {
        setEnableDetailInfo(detail);
        initListHeader();
    }

    void buildListHeader() override
    {
        m_Fields.clear();
        for (int c = 0; c < m_columns; ++c) {
            auto field = std::make_shared<FIELD>();
            field->m_title = c == 0 ? QStringLiteral("名称") : c == 2 ? QStringLiteral("涨幅")
                                                                 : QStringLiteral("列%1").arg(c);
            field->m_cr = Qt::white;
            field->m_width = 70;
            field->index = c == 0 || c == 3 ? -1 : c == 2 ? 1 : 10 + c;
            m_Fields.append(field);
        }
    }

    void requestListData(int row, int typeId, int direction, int pos, int num) override
    {
        ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
        requests.append({row, typeId, direction, pos, num});
    }

    // One page of the list, as the answer to `request` would bring it.
    void answer(const Request& request)
    {
        m_row = request.row;
        m_typeid = request.typeId;
        m_direct = request.direction;
        m_pos = request.pos;
        m_num = request.num;
        m_stockcount = total;
        setListHeaderState(m_typeid, m_direct);
        reloadTitle();
        FillRows();
        reloadContents();
    }
    // The first page of the default order.
    void answerFirstPage() { answer({listKindToAsk, 1, 0, 0, getCanShowRowCount()}); }

    void FillRows() override
    {
        m_rows.clear();
        const int end = qMin(m_pos + m_num, total);
        for (int r = m_pos; r < end; ++r) {
            auto row = std::make_shared<ITEM_ROW>(cellsPerRow >= 0 ? cellsPerRow : m_columns);
            row->code = QStringLiteral("SH6%1").arg(r, 5, 10, QLatin1Char('0'));
            row->name = QStringLiteral("行%1").arg(r);
            row->pid = plateRows ? 300 + r : 0;
            for (int c = 0; c < row->m_items.size(); ++c) {
                ITEM& item = *row->m_items[c];
                item.m_title = c == 0 ? row->name : QStringLiteral("r%1c%2").arg(r).arg(c);
                item.m_cr = Qt::yellow;
                if (c == 0 || (withSecondLines && c == 1)) {
                    item.m_subTitle = row->code;
                    item.m_subCr = Qt::cyan;
                }
            }
            m_rows.append(row);
        }
    }

    // Protected state a test sets directly.
    void setPage(int pos, int count)
    {
        m_pos = pos;
        m_stockcount = count;
    }
    void setListKind(int kind) { m_row = kind; }
    void setFlipPageType(int state) { m_FlipPageType = state; }
    void setFields(const QList<FieldPtr>& fields) { m_Fields = fields; }
    void setTitleGroups(const QList<QList<FieldPtr>>& groups) { m_TitleArry = groups; }

    QList<Request> requests;
    int total = 95;
    int listKindToAsk = 0;
    int cellsPerRow = -1;     // -1: one per column
    bool plateRows = false;
    bool withSecondLines = false;

private:
    int m_columns;
};

class Clicks : public ViewOperation {
public:
    void onClicked(View* view, const QVariant& userdata) override
    {
        views.append(view);
        rows.append(userdata.value<ItemRowPtr>());
    }
    QList<View*> views;
    QList<ItemRowPtr> rows;
};

// The right-hand cell's label of a column (tag 1000 + 2c), or nullptr.
inline Label* columnLabel(TableViewCell* cell, int column, bool secondLine = false)
{
    if (!cell)
        return nullptr;
    const int tag = 1000 + 2 * column + (secondLine ? 1 : 0);
    for (View* view : cell->contentView()->subviews()) {
        if (view->tag() == tag)
            return dynamic_cast<Label*>(view);
    }
    return nullptr;
}

// A window with a 320 x 416 list at its top, filled with the first page.
class GridListTest : public shelltest::ShellTest {
protected:
    TestGridList* makeList(int columns, bool detail = true, int total = 95,
                           const RectF& frame = RectF(0, 0, 320, 416))
    {
        if (!window)
            window = makeWindow();
        auto* list = new TestGridList(frame, nullptr, columns, detail);
        list->total = total;
        list->attachOperation(&clicks);
        window->addSubview(list);
        list->answerFirstPage();
        uitest::drain();
        return list;
    }
    // A point of a view in screen coordinates.
    static QPointF at(const View* view, qreal x, qreal y) { return uitest::screenPoint(view, PointF(x, y)); }
    // A slow drag: no glide after the release.
    void drag(const QPointF& from, const QPointF& to)
    {
        finger.drag(from, to, 40, 4000);
        uitest::drain();
    }

    Window* window = nullptr;
    Clicks clicks;
    uitest::Finger finger;
};

} // namespace gridtest
