#pragma once
// The e-contract journal (function 12438) between two dates:
//
//   ElectronicContractsFlowForm (123, "电子合同流水查询")  the start and end
//       dates (the last 30 days on every appearance) on a date picker that
//       refuses a start after the end; "查看" opens the journal (the kit's
//       DateRangeForm in its darker look)
//   ElectronicContractsFlowController (122)              the journal screen:
//       it makes its list, asks for the first page on every appearance and
//       shows "电子合同流水查询 <page> / <pages>" in its title; a row's tap
//       shows the record's columns in an alert
//   ElectronicContractsFlow                               the drawn list:
//       the columns of the login's configuration for 12439 (first cell
//       yellow, codes by name, "--" for a missing tag), ten records a page,
//       "读取中......" until the reply, "-无记录-" for none
//
// Paging stays within the records: a swipe (or the wheel, or PageUp and
// PageDown) pages by ten while there is a page that way, Home and End go
// to the first and the last page; a journal of ten or fewer does not page.
// Records without any field are left out. The journal acts on 12438 and
// 12439 only while it is on screen (the history host's list asks 12438 as
// well).
//
// Main thread only.

#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/DateRangeForm.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class ElectronicContractsFlowForm : public DateRangeForm {
public:
    ElectronicContractsFlowForm();
};

class ElectronicContractsFlow : public WTListViewBase {
public:
    static constexpr int kPageSize = 10;
    static const QString kTitle;  // "电子合同流水查询"

    ElectronicContractsFlow(const RectF& frame, ViewController* controller);

    // The record of the engine's page a row shows; -1 for none.
    [[nodiscard]] int recordIndexOfRow(int row) const { return m_recordIndex.value(row, -1); }
    // Whether a reply came since the journal was shown (bluckytable).
    [[nodiscard]] bool replyCame() const { return m_replyCame; }
    void setReplyCame(bool came) { m_replyCame = came; }
    [[nodiscard]] int offsetpos() const { return m_offsetpos; }

    // The first page of the form's dates.
    void requestFirstPage();
    // The point size a cell's text is drawn at in a column of that width:
    // 16, or smaller (down to 11) for a text wider than the column.
    [[nodiscard]] static int cellFontSize(const QString& text, qreal width);

    void setcolcount() override;
    void buildListHeader() override;
    void FillRows() override;
    void drawList(GraphicsContext& context, const RectF& rect) override;
    void pageDown() override;
    void pageUp() override;
    [[nodiscard]] int pageSize() const override { return kPageSize; }
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    bool wheelScrolled(const PointF& delta) override;

private:
    void sendPage(int pos);

    QList<int> m_recordIndex;
    int m_offsetpos = 0;
    bool m_replyCame = false;
    qreal m_wheel = 0;
};

class ElectronicContractsFlowController : public WTViewBaseController {
public:
    ElectronicContractsFlowController();

    [[nodiscard]] ElectronicContractsFlow* listRowView() const { return m_listRowView.data(); }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void onClicked(View* sender, const QVariant& userdata) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    // "电子合同流水查询 <page> / <pages>".
    void showListTitle();

    QPointer<ElectronicContractsFlow> m_listRowView;
};
