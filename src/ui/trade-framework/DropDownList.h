#pragma once
// The drop-down lists of the trading forms (account, market, bank,
// currency, direction, product): a read-only text field with an arrow.
// Tapping the arrow or the text makes the widget taller and shows a table
// of the choices under the field (while it is open the desktop's keys are
// its own: keynav::droppedDown); picking a row writes its text into the
// field, closes the table and reports the choice. The widget changes its own
// frame to open (and comes to the front of its superview), so the open
// table lies over the controls below it.
//
//   DropDownList         every row visible (rows as high as the field);
//                        reports to an operation target; its open height
//                        is fixed the first time it opens
//   EntrustDropDownList  at most 16 rows of (field height - 5) visible, the
//                        rest scroll; reports to a delegate
//   LOGINDropDownList    at most 8 such rows; masked content (accounts),
//                        optional per-row delete buttons, editing notices
//
// The chosen row (selectedRow) is highlighted when the table opens; it
// stays within the list when the list is replaced by a shorter one.
//
// Main thread only; delegates and targets are not owned.

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class Button;
class DropDownList;
class EntrustDropDownList;
class LOGINDropDownList;

// What the three lists share.
class DropDownListBase : public View, public TableViewDataSource, public TableViewDelegate, public TextFieldDelegate {
public:
    [[nodiscard]] TextField* textField() const { return m_textField; }
    [[nodiscard]] Button* dropDownBtn() const { return m_dropDownBtn; }
    [[nodiscard]] TableView* listView() const { return m_listView.data(); }
    [[nodiscard]] const QStringList& list() const { return m_list; }
    // Keeps selectedRow within the new list.
    void setList(const QStringList& items);
    [[nodiscard]] int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row) { m_selectedRow = row; }
    [[nodiscard]] QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color) { m_lineColor = color; }
    [[nodiscard]] QColor listBgColor() const { return m_listBgColor; }
    void setListBgColor(const QColor& color) { m_listBgColor = color; }
    // Read once, when the field is built.
    [[nodiscard]] int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }
    [[nodiscard]] qreal lineWidth() const { return m_lineWidth; }
    [[nodiscard]] bool showList() const { return m_showList; }
    [[nodiscard]] bool isDrawList() const { return m_listView != nullptr; }
    [[nodiscard]] RectF oldFrame() const { return m_oldFrame; }
    [[nodiscard]] RectF newFrame() const { return m_newFrame; }

    // A text longer than the width, in the field and in the rows: shown in
    // a smaller font, down to minimumFontSize, then cut with an ellipsis
    // where `mode` says. By default the font stays and the end is cut; a
    // list whose rows differ at their end (an account number after its
    // bank's name) keeps the end.
    void setTextFit(qreal minimumFontSize, LineBreakMode mode);

    // The arrow's action: opens or closes the table.
    virtual void dropdown();
    virtual void setShowList(bool show);
    // Builds the table.
    void drawList();

    // Colours of a row: the choices' background, the chosen row's.
    [[nodiscard]] static QColor rowColor();
    [[nodiscard]] static QColor chosenRowColor(qreal alpha);

    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    // A tap on the read-only text opens or closes the table, as the arrow does.
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

protected:
    struct Style {
        QColor background;
        TextAlignment textAlignment;
        int maxVisibleRows;   // 0: all
        qreal rowInset;       // row height = field height - rowInset
        qreal chosenAlpha;
        bool fieldDelegate;   // the list is the field's delegate
        bool largeArrow;      // the arrow fills the field's height at its right end
        bool clearTable;      // the table shows no background of its own
        bool reloadOnOpen;    // the table reloads whenever it opens
    };
    DropDownListBase(const RectF& frame, const Style& style);

    [[nodiscard]] qreal rowHeight() const;
    // The open frame and the table's frame for the current item count.
    void computeOpenFrames();
    void openOrClose(bool show);
    // A new or reused cell with the row's text and colours.
    TableViewCell* makeCell(TableView& table, int row, bool reuse);

    TextField* m_textField;
    Button* m_dropDownBtn;
    QPointer<TableView> m_listView;
    QStringList m_list;
    QColor m_lineColor;
    QColor m_listBgColor;
    RectF m_oldFrame;
    RectF m_newFrame;
    RectF m_tableFrame;
    Style m_style;
    qreal m_minimumFontSize = 0;  // 0: the font stays
    LineBreakMode m_lineBreak = LineBreakMode::TailTruncation;
    qreal m_lineWidth = 1.0;
    int m_borderStyle = 3;
    int m_selectedRow = 0;
    bool m_showList = false;
};

class DropDownOperation {
public:
    virtual ~DropDownOperation() = default;
    virtual void onSelectForm(DropDownList& list, int row) = 0;
};

class DropDownList : public DropDownListBase {
public:
    explicit DropDownList(const RectF& frame);

    void attachOperation(DropDownOperation* operation) { m_operation = operation; }
    void setShowList(bool show) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    DropDownOperation* m_operation = nullptr;
};

// What EntrustDropDownList and LOGINDropDownList add.
class ChoiceDropDownList : public DropDownListBase {
public:
    [[nodiscard]] int getSelectedRow() const { return m_selectedRow; }
    // Only the index; the field keeps its text.
    void setCurrentRow(int row) { m_selectedRow = row; }
    // Moves the widget and makes the rectangle its closed frame.
    void setDropDownListFrame(const RectF& frame);
    void setShowList(bool show) override;

protected:
    using DropDownListBase::DropDownListBase;
    // Row chosen: index, text, arrow, close; then the report.
    void choose(int row);
};

class EntrustDropDownListDelegate {
public:
    virtual ~EntrustDropDownListDelegate() = default;
    virtual void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) = 0;
};

class EntrustDropDownList : public ChoiceDropDownList {
public:
    explicit EntrustDropDownList(const RectF& frame);

    [[nodiscard]] EntrustDropDownListDelegate* delegate() const { return m_delegate; }
    void setDelegate(EntrustDropDownListDelegate* delegate) { m_delegate = delegate; }

    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void didBeginEditing(TextField& field) override;

private:
    EntrustDropDownListDelegate* m_delegate = nullptr;
};

class LOGINDropDownListDelegate {
public:
    virtual ~LOGINDropDownListDelegate() = default;
    virtual void dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath)
    {
        Q_UNUSED(list);
        Q_UNUSED(indexPath);
    }
    virtual void dropdownListDidDeleteRowAtIndex(LOGINDropDownList& list, int row)
    {
        Q_UNUSED(list);
        Q_UNUSED(row);
    }
    virtual void dropdownListDidBeginEditing(LOGINDropDownList& list) { Q_UNUSED(list); }
    virtual void dropdownListDidEndEditing(LOGINDropDownList& list) { Q_UNUSED(list); }
};

class LOGINDropDownList : public ChoiceDropDownList {
public:
    explicit LOGINDropDownList(const RectF& frame);

    [[nodiscard]] LOGINDropDownListDelegate* delegate() const { return m_delegate; }
    void setDelegate(LOGINDropDownListDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] TextField* _textField() const { return m_textField; }

    // Keeps the content and shows it, masked when isMaskContent is set.
    void setContent(const QString& content);
    [[nodiscard]] QString getContent() const { return m_strContent; }
    [[nodiscard]] QString strContent() const { return m_strContent; }
    [[nodiscard]] bool isMaskContent() const { return m_isMaskContent; }
    void setIsMaskContent(bool mask) { m_isMaskContent = mask; }
    // Stores the flag and shows the content again.
    void setMaskValue(bool mask);
    [[nodiscard]] int defaultRow() const { return m_defaultRow; }
    void setDefaultRow(int row);
    [[nodiscard]] bool showDeleteBtn() const { return m_showDeleteBtn; }
    void setShowDeleteBtn(bool show) { m_showDeleteBtn = show; }
    void deleteAction(Button& sender);
    void enableBtnShowList(bool enable);
    [[nodiscard]] bool showDropDownBtn() const { return m_showDropDownBtn; }
    void setShowDropDownBtn(bool show) { m_showDropDownBtn = show; }
    void setshowDropDownBtn(bool show);

    void dropdown() override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void didBeginEditing(TextField& field) override;
    void didEndEditing(TextField& field) override;
    bool shouldReturn(TextField& field) override;

private:
    void showContent();

    LOGINDropDownListDelegate* m_delegate = nullptr;
    QString m_strContent = QStringLiteral("");
    int m_defaultRow = 0;
    bool m_isMaskContent = false;
    bool m_showDeleteBtn = false;
    bool m_showDropDownBtn = true;
};
