#pragma once
// Small table cells that market and settings screens reuse.
//
// hasDetailLabelCell: a subject line (bold 19) over a detail line (14), both
// clear labels in the content view with zero frames until their owner sets
// them. hasDetailLabelCellEx adds an on/off switch (zero frame).
//
// The cells are always of the default style; the cell's own background is
// clear.

#include "platform/ui/Text.h"
#include "ui/shell/ClearLabelCell.h"

class Label;
class Switch;

class hasDetailLabelCell : public ClearLabelCell {
public:
    explicit hasDetailLabelCell(const QString& reuseIdentifier);

    [[nodiscard]] Label* mLabelText() const { return m_labelText; }
    [[nodiscard]] Label* mDetailText() const { return m_detailText; }

    void setSubjectLabelFrame(const RectF& frame);
    void setDetailLabelFrame(const RectF& frame);
    void setSubjectText(const QString& text);
    void setDetailText(const QString& text);
    void setSubjectInfoFont(const QFont& font);
    void setDetailInfoFont(const QFont& font);
    void setSubjectTextColor(const QColor& color);
    void setDetailTextColor(const QColor& color);
    void setSubjectTextAlignment(TextAlignment alignment);
    void setDetailTextAlignment(TextAlignment alignment);
    void setSubjectNumberLines(int lines);
    void setSubjectLineBreaMode(LineBreakMode mode);
    void setSubjectAutoResizeMask(int mask);

private:
    Label* m_labelText;
    Label* m_detailText;
};

class hasDetailLabelCellEx : public hasDetailLabelCell {
public:
    explicit hasDetailLabelCellEx(const QString& reuseIdentifier);

    [[nodiscard]] Switch* switchView() const { return m_switchView; }

private:
    Switch* m_switchView;
};
