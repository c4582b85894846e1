#pragma once
// ButtonDrowList: the city drop-down of the branches-by-city screen, shown
// in the navigation bar in place of a title: a right-aligned label with the
// chosen city and a 40 x 40 arrow button. The arrow opens a list of the
// entries in another view (`myview`, given at creation) at the control's
// place, rows (height - 5) high and at most eight shown; choosing a row
// shows it in the label and tells the delegate. A tap on the label opens
// or closes the list as the arrow does.
//
// Main thread only; the delegate is not owned.

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/shell/Palette.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class Button;
class ButtonDrowList;
class Label;

class LabelDropDownListDelegate {
public:
    virtual ~LabelDropDownListDelegate() = default;
    virtual void labeldropdownListDidSelectRowAtIndexPath(ButtonDrowList& list, const IndexPath& indexPath) = 0;
    virtual void labeldropdownListDidBeginEditing(ButtonDrowList& list) { Q_UNUSED(list); }
    virtual void labeldropdownListDidEndEditing(ButtonDrowList& list) { Q_UNUSED(list); }
};

class ButtonDrowList : public View, public TableViewDataSource, public TableViewDelegate {
public:
    ButtonDrowList(const RectF& frame, View* superview);
    ~ButtonDrowList() override;

    [[nodiscard]] Label* label() const { return m_label; }
    [[nodiscard]] Button* dropDownBtn() const { return m_dropDownBtn; }
    [[nodiscard]] TableView* listView() const { return m_listView.data(); }
    [[nodiscard]] const QStringList& list() const { return m_list; }
    void setList(const QStringList& list) { m_list = list; }
    [[nodiscard]] int getSelectedRow() const { return m_selectedRow; }
    [[nodiscard]] bool showList() const { return m_showList; }
    [[nodiscard]] bool isDrawList() const { return m_isDrawList; }
    [[nodiscard]] RectF oldFrame() const { return m_oldFrame; }
    [[nodiscard]] RectF newFrame() const { return m_newFrame; }
    [[nodiscard]] qreal lineWidth() const { return m_lineWidth; }
    void setDelegate(LabelDropDownListDelegate* delegate) { m_delegate = delegate; }

    void drawView();
    void dropdown();
    void drawList();
    void setShowList(bool show);
    void setDropDownListFrame(const RectF& frame);

    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

private:
    Label* m_label = nullptr;
    Button* m_dropDownBtn = nullptr;
    QStringList m_list;
    QPointer<TableView> m_listView;
    QPointer<View> m_myview;
    RectF m_oldFrame;
    RectF m_newFrame;
    QColor m_lineColor = palette::kDropDownLine;
    QColor m_listBgColor = palette::kDropDownListBackground;
    qreal m_lineWidth = 5;
    int m_borderStyle = 3;
    int m_selectedRow = 0;
    bool m_showList = false;
    bool m_isDrawList = false;
    LabelDropDownListDelegate* m_delegate = nullptr;
};
