#pragma once
// StockListView: the market's general quote list. One grid serves ten list
// kinds, chosen by the view type: the change ranking, the national and the
// important indexes, DDE figures, period statistics, the 5-minute gain
// ranking, the self-selected and the history (recently viewed) lists,
// capital flow, and a normal quote list for every other view type.
//
// The owning screen drives it: it sets the view type, title and list state,
// sends the first request through the market engine, and on each list answer
// calls setRequestParameters(), FillRows() and reloadContents(); on its
// refresh ticks it calls refresh(). The view itself sends the requests of a
// header tap and of a page turn (requestListData) and keeps no market data:
// every FillRows reads the engine's kept answers again.
//
// Lists and positions:
//   - the server pages most lists: m_pos is the position asked for, and a
//     page turn asks for the neighbouring page, wrapping at both ends;
//   - the national-index list (list id 101) is held whole by the engine and
//     offsetpos moves a window of R rows over it;
//   - the self-selected (107) and history (106) lists are answered for the
//     codes the phone sends, in no chosen order: the view sorts them itself
//     (sortArrayInLocal) and pages through them with selfStk_offsetpos. Below
//     position 100 they are asked for from position 0 with 100 rows and shown
//     from the position within the kept answer; from 100 on, from the
//     position itself.
//
// R, the rows per page, is 10 (the base's detail rows). Main thread only.

#include "ui/lists/QuoteGridList.h"

#include "platform/ui/Label.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <optional>

class StockList;

class StockListView : public QuoteGridList {
public:
    // View types with a kind of their own; any other is the normal kind.
    static constexpr int kViewRanking = 1001;
    static constexpr int kViewNationalIndex = 1003;
    static constexpr int kViewImportantIndex = 1007;
    static constexpr int kViewDDE = 1009;
    static constexpr int kViewPeriodStats = 1010;
    static constexpr int kViewZF5Min = 1019;
    static constexpr int kViewSelfSel = 1025;
    static constexpr int kViewHistory = 1026;
    static constexpr int kViewCapitalFlow = 1028;
    // List ids with a meaning of their own.
    static constexpr int kListImportantIndex = 17;
    static constexpr int kListNationalIndex = 101;
    static constexpr int kListHistory = 106;
    static constexpr int kListSelfSel = 107;
    // The self-selected and history lists are asked for from position 0
    // with this many rows while the position is below it.
    static constexpr int kLocalWindow = 100;

    enum class Kind {
        Ranking,
        NationalIndex,
        ImportantIndex,
        DDE,
        PeriodStats,
        ZF5Min,
        SelfSel,
        History,
        CapitalFlow,
        Normal
    };
    [[nodiscard]] static Kind kindOf(int viewType);

    // The base's set-up; view type 0 (normal), field type 0, no title.
    StockListView(const RectF& frame, ViewBaseController* controller);

    // ----- title ---------------------------------------------------------------------
    // No text becomes the empty text.
    void setTitleNameStr(const QString& title);
    [[nodiscard]] QString titleName() const { return m_titleName; }
    void setTitleName(const QString& title) { m_titleName = title; }
    // titleName, or the title of the list id when it is empty.
    [[nodiscard]] QString getTitle() const override;

    // ----- positions and sort -----------------------------------------------------------
    [[nodiscard]] int fieldType() const { return m_fieldType; }
    void setFieldType(int type) { m_fieldType = type; }
    [[nodiscard]] int offsetpos() const { return m_offsetpos; }
    void setOffsetpos(int pos) { m_offsetpos = pos; }
    [[nodiscard]] int selfStk_offsetpos() const { return m_selfStk_offsetpos; }
    void setSelfStk_offsetpos(int pos) { m_selfStk_offsetpos = pos; }
    // offsetpos and selfStk_offsetpos back to 0.
    void clearOffset();

    // ----- hooks of the grid -----------------------------------------------------------
    // The columns of the kind.
    void buildListHeader() override;
    // The rows of the kind from the engine's kept answers.
    void FillRows() override;
    // Copies the engine's list state in after a list answer, rebuilds the
    // header and, for the self-selected and history lists, sorts the kept
    // rows.
    virtual void setRequestParameters();
    // A header tap or a page turn: asks the server, or for the self-selected
    // and history lists re-sorts the kept rows and redraws at once. The
    // owning screen's refresh interval starts again.
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    // The refresh of the shown list; list 17 also asks for the important-index
    // figures, in one group.
    void refresh(int row, int typeId, int direction, int pos, int num) override;
    // The empty-list notice "--暂无数据--" under the header: shown once an
    // answer brought no rows, so an empty list is told from one loading.
    void showEmptyNotice(bool shown);
    [[nodiscard]] bool isEmptyNoticeShown() const;
    // FillRows, reloadContents and the owning screen's title.
    void reloadTableData();
    void reloadTableDataOnMainThreadAfterDelay(double seconds);
    // The paging rule of the list id and view type.
    void pageUp() override;
    void pageDown() override;
    // "current page / pages"; null when the list fits one page.
    [[nodiscard]] QString getPageTitle() const override;
    // 2 for view types 1009, 1010 and 102, 4 for 202, else 3.
    void setcolcount() override;

    // ----- local sort ------------------------------------------------------------------
    // The rows sorted by the view's sort code and direction; nothing when the
    // sort code has no local order.
    [[nodiscard]] std::optional<QList<StockList>> sortArrayInLocal(const QList<StockList>& rows) const;
    // The same for any sort code and direction (0: the larger first; for
    // the code, 0 ascending). Rows with equal keys keep their order.
    [[nodiscard]] static std::optional<QList<StockList>> sortStockList(const QList<StockList>& rows,
                                                                        int sortCode, int direction);

    // ----- the paging rules ------------------------------------------------------------------
    void normalListPageUp();
    void normalListPageDown();
    void ZF5MinPageUp();
    void ZF5MinPageDown();
    void grailIndexPageUp();
    void grailIndexPageDown();
    void historyPageUp();
    void historyPageDown();
    void selfSelPageUp();
    void selfSelPageDown();
    void l2HistoryPageUp();
    void l2HistoryPageDown();
    void l2SelfSelPageUp();
    void l2SelfSelPageDown();

protected:
    // The four request variants of requestListData.
    void requestNormalList(int row, int typeId, int direction, int pos, int num);
    void requestJDTJList(int row, int typeId, int direction, int pos, int num);
    void requestSelfSelList(int row, int typeId, int direction, int pos, int num);
    void requestHistoryList(int row, int typeId, int direction, int pos, int num);

    // Headers (one per kind).
    void loadZDPHListHeader();
    void loadNationalIndexListHeader();
    void loadImportantIndexListHeader();
    void loadDDEListHeader();
    void loadJDTJListHeader();
    void loadZF5minListHeader();
    void loadSelfListHeader();
    void loadHistoryListHeader();
    void loadZJLXListHeader();
    void loadNormalListHeader();

    // Rows (one per kind).
    void fillZDPHList();
    void fillNationalIndexList();
    void fillImportantIndexList();
    void fillDDEList();
    void fillJDTJList();
    void fillZF5minList();
    void fillSelfList();
    void fillHistoryList();
    void fillZJLXList();
    void fillNormalList();

    // Where the self-selected and history rows start in their kept answer.
    [[nodiscard]] int selfWindowStart() const;

    QString m_titleName;
    int m_fieldType = 0;
    int m_offsetpos = 0;
    int m_selfStk_offsetpos = 0;

private:
    // Local sort and its write-back for the self-selected or history list.
    void sortKeptList(int listId);
    void localListRequest(int listId, int row, int typeId, int direction);
    void selfSelRequest(int pos, int num);
    void serverPage(bool up);
    void grailIndexPage(bool up);
    void historyPage(bool up);
    void l2Page(bool up);
    // The header columns of the field settings ("rank", "sel", "history").
    void loadFieldSettingsHeader(const QString& prefix, const QString& firstTitle, bool ranking);
    void fillFieldSettingsRows(const QString& prefix, QList<StockList>& source, int first, int total);
    // The DDE and period-statistics rows: of the kept self-selected or
    // history answer for those list ids, else of the plain list from
    // plainFirst.
    void fillSelfOrPlain(void (*cells)(StockList&, ITEM_ROW&), int plainFirst);

    QPointer<Label> m_emptyNotice;
};
