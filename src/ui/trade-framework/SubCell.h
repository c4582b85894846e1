#pragma once
// SubCell: the row cell of the trading menus: one label (mTextL), bold 14
// points on a clear background. Made with a frame, the label takes the
// whole frame in white; made with a style, it starts with an empty frame
// and the default text colour.
//
// MenuLabelOperations: the six label setters of the menu cells; each
// changes the one property it names.
//
// Main thread only.

#include "platform/ui/TableViewCell.h"
#include "platform/ui/Text.h"

class Label;

class MenuLabelOperations {
public:
    virtual ~MenuLabelOperations() = default;
    void setLabelFrame(const RectF& frame);
    void setLabelText(const QString& text);
    void setLabelTextAlignment(TextAlignment alignment);
    void setLabelTextColor(const QColor& color);
    void setLabelTextFont(const QFont& font);
    void setLabelTextBackgroundColor(const QColor& color);

protected:
    // Bold 14 points, clear background.
    MenuLabelOperations();
    Label* m_label;
};

class SubCell : public TableViewCell, public MenuLabelOperations {
public:
    SubCell(const RectF& frame, const QString& reuseIdentifier);
    SubCell(Style style, const QString& reuseIdentifier);

    [[nodiscard]] Label* mTextL() const { return m_label; }
};
