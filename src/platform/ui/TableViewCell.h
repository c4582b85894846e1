#pragma once
// TableViewCell: one row of a table. Content goes into contentView(); the
// standard styles fill textLabel(), detailTextLabel() and imageView()
// (made on first use). An accessory (disclosure indicator, detail button,
// check mark, or a view of one's own) sits at the right edge and narrows the
// content view. The cell draws its separator line at its bottom.

#include "platform/ui/View.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

class Button;
class ImageView;
class Label;
class TableView;

class TableViewCell : public View {
public:
    enum class Style { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
    enum class AccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3 };
    enum class SelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };

    TableViewCell(Style style, const QString& reuseIdentifier);
    ~TableViewCell() override;

    [[nodiscard]] Style style() const { return m_style; }
    [[nodiscard]] QString reuseIdentifier() const { return m_reuseIdentifier; }
    [[nodiscard]] View* contentView() const { return m_contentView; }
    [[nodiscard]] Label* textLabel();
    [[nodiscard]] Label* detailTextLabel();
    [[nodiscard]] ImageView* imageView();

    [[nodiscard]] AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // Takes the view; it replaces the accessory type's symbol.
    [[nodiscard]] View* accessoryView() const;
    void setAccessoryView(View* view);

    [[nodiscard]] SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted, bool animated = false);
    // Takes the views; the background lies under the content, the selected
    // background replaces it while selected or highlighted.
    void setBackgroundView(View* view);
    [[nodiscard]] View* backgroundView() const;
    void setSelectedBackgroundView(View* view);
    [[nodiscard]] View* selectedBackgroundView() const;

    // Called before a dequeued cell is handed out again.
    virtual void prepareForReuse();

    [[nodiscard]] TableView* tableView() const;

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    [[nodiscard]] bool keepsDrags() const override { return m_reordering; }

private:
    friend class TableView;
    void updateAccessory();
    void updateSelectionLook();
    void showDeleteButton(const QString& title);
    void hideDeleteButton();

    Style m_style;
    QString m_reuseIdentifier;
    View* m_contentView;
    Label* m_textLabel = nullptr;
    Label* m_detailLabel = nullptr;
    ImageView* m_imageView = nullptr;
    AccessoryType m_accessoryType = AccessoryType::None;
    QPointer<View> m_accessoryView;       // given by the owner
    QPointer<View> m_standardAccessory;   // built for the type
    QPointer<View> m_backgroundView;
    QPointer<View> m_selectedBackgroundView;
    QPointer<Button> m_deleteButton;
    QPointer<TableView> m_table;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_separatorColor;
    qreal m_separatorInset = 15;
    bool m_showsSeparator = true;
    bool m_selected = false;
    bool m_highlighted = false;
    // The selection fill the drawing shows: 0 none, else the style + 1.
    int m_drawnLook = 0;
    bool m_swiped = false;
    bool m_reordering = false;  // a drag that began over the reorder grip
    bool m_markTouch = false;   // a touch that began on the delete mark
    RectF m_reorderStartFrame;
    PointF m_touchStart;
};
