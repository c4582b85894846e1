#pragma once
// The two-part cells of the trading forms and the paged grid list's frozen
// column: a subject (bold 19) and a detail (14), both on a clear
// background and with an empty frame until the screen sets one.
// leftLabelCell shows them in labels; DateleftLabelCell in disabled text
// fields (subject with a line border, detail with a bezel), vertically
// centred. Each setter changes the one property it names.
//
// Main thread only.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

template <class Part>
class SubjectDetailCell : public TableViewCell {
public:
    // The reuse identifier every such cell carries.
    [[nodiscard]] static QString cellIdentifier() { return QStringLiteral("cell"); }

    [[nodiscard]] Part* mLabelText() const { return m_subject; }
    [[nodiscard]] Part* mDetailText() const { return m_detail; }

    void setSubjectLabelFrame(const RectF& frame) { m_subject->setFrame(frame); }
    void setSubjectText(const QString& text) { m_subject->setText(text); }
    void setSubjectInfoFont(const QFont& font) { m_subject->setFont(font); }
    void setSubjectTextColor(const QColor& color) { m_subject->setTextColor(color); }
    void setSubjectTextAlignment(TextAlignment alignment) { m_subject->setTextAlignment(alignment); }
    void setDetailLabelFrame(const RectF& frame) { m_detail->setFrame(frame); }
    void setDetailText(const QString& text) { m_detail->setText(text); }
    void setDetailInfoFont(const QFont& font) { m_detail->setFont(font); }
    void setDetailTextColor(const QColor& color) { m_detail->setTextColor(color); }
    void setDetailTextAlignment(TextAlignment alignment) { m_detail->setTextAlignment(alignment); }

protected:
    explicit SubjectDetailCell(const RectF& frame);

    Part* m_subject;
    Part* m_detail;
};

class leftLabelCell : public SubjectDetailCell<Label> {
public:
    explicit leftLabelCell(const RectF& frame = RectF());
};

class DateleftLabelCell : public SubjectDetailCell<TextField> {
public:
    explicit DateleftLabelCell(const RectF& frame = RectF());
};

extern template class SubjectDetailCell<Label>;
extern template class SubjectDetailCell<TextField>;
