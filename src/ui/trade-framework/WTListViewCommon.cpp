/*
 * Turns titles, tags and reply rows into the fields and cells that the grid shows. Titles become
 * m_Fields, and FillRows then makes one cell per field for each reply, so the header has to be
 * built before rows are filled. Grid row i is reply i, which lets a tapped index find its reply
 * for the details alert.
 */
#include "ui/trade-framework/WTListViewCommon.h"

#include "platform/ui/Label.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/Qnv_WaitingView.h"

#include <algorithm>

WTListViewCommon::WTListViewCommon(const RectF& frame, ViewController* controller, int type)
    : WTListView(frame, controller)
{
    setViewType(type);
}

WTListViewCommon::~WTListViewCommon() = default;

void WTListViewCommon::reloadTableData()
{
    // The replies come first because FillRows reads them, and the title comes after because
    // initResponseData may change the total.
    initResponseData();
    FillRows();
    reloadTitle();
    reloadContents();
}

void WTListViewCommon::buildListHeader()
{
    initHeadersFields();
    m_Fields.clear();
    if (m_headersData.isEmpty())
        return;
    for (const QString& title : std::as_const(m_headersData)) {
        auto field = std::make_shared<WTFIELD>();
        field->m_title = title;
        field->m_cr = palette::kColumnTitleText;
        field->m_width = getcolWidth();
        field->index = -1;
        m_Fields.append(field);
    }
    addHeaderColItemInfo();
}

void WTListViewCommon::FillRows()
{
    m_rows.clear();
    // Hidden before the empty check, so a reply without rows also ends the wait and shows the tips
    // instead.
    waitingView()->setHidden(true);
    tips()->setHidden(true);
    if (m_responseData.isEmpty()) {
        tips()->setHidden(false);
        return;
    }
    for (const WTFieldPtr& field : std::as_const(m_Fields))
        field->m_width = getcolWidth();
    const int columns = int(m_Fields.size());
    for (const ListNormal& reply : std::as_const(m_responseData)) {
        auto row = std::make_shared<WTITEM_ROW>(columns);
        for (int j = 0; j < columns; ++j) {
            WTITEM* item = row->item(j);
            // Tags pair with columns by position: with 5 titles and 3 tags, columns 3 and 4 show
            // "--".
            item->m_title = j < m_fieldsData.size() ? WTRow::displayValue(reply, m_fieldsData.at(j)) : QStringLiteral("--");
            item->m_cr = j == 0 ? palette::kKeyColumnText : palette::kCellText;
        }
        m_rows.append(row);
    }
}

void WTListViewCommon::turnToPage(int start)
{
    // The start is stored even without a delegate; then no request goes out.
    m_pos = start;
    if (m_delegate)
        m_delegate->requestPageData(m_pos, getCanShowRowCount());
}

void WTListViewCommon::tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    WTListView::tableViewRowTouchEndAtIndexPath(tableView, indexPath);
    // Stored before the delegate is asked, since listAlert and alertOperation both work from this
    // index.
    m_selectrow = indexPath.row;
    if (m_delegate && m_delegate->didSelectRowAtIndex(m_selectrow))
        return;
    listAlert();
}

QString WTListViewCommon::listAlertMessage() const
{
    // The index may outlive its page: row 7 tapped, then a page of 3 rows, gives an empty text.
    if (m_selectrow < 0 || m_selectrow >= m_responseData.size())
        return QString();
    const ListNormal& row = m_responseData.at(m_selectrow);
    QString message;
    const qsizetype columns = std::min(m_headersData.size(), m_fieldsData.size());
    for (qsizetype j = 0; j < columns; ++j) {
        // A tag the reply lacks gets no line here, whereas the grid shows "--" for it.
        if (WTRow::indexOfTag(row, m_fieldsData.at(j)) >= 0)
            message += m_headersData.at(j) + QStringLiteral(": ") + WTRow::displayValue(row, m_fieldsData.at(j)) + u'\n';
    }
    return message;
}

void WTListViewCommon::listAlert()
{
    if (m_selectrow < 0 || m_selectrow >= m_responseData.size())
        return;
    showAlertView(listAlertMessage());
}

void WTListViewCommon::showAlertView(const QString& message)
{
    auto* alert = new AlertView(QStringLiteral("详细信息"), message, nullptr, QStringLiteral("确定"));
    alert->show();
}

void WTListViewCommon::clickedButtonAtIndex(AlertView& alert, int index)
{
    Q_UNUSED(alert);
    if (m_delegate)
        m_delegate->alertOperation(index, m_selectrow, viewType());
}
