/*
 * Builds the subject-and-detail cell once as a template over the part type: its constructor
 * creates, styles and adds both parts, and DateleftLabelCell then adds borders and centring and
 * disables its fields.
 */
#include "ui/trade-framework/leftLabelCell.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/UiColor.h"

template <class Part>
SubjectDetailCell<Part>::SubjectDetailCell(const RectF& frame)
    : TableViewCell(Style::Default, cellIdentifier()), m_subject(new Part()), m_detail(new Part())
{
    if (!frame.isEmpty())
        setFrame(frame);
    m_subject->setFont(Fonts::boldSystemFont(19));
    m_detail->setFont(Fonts::systemFont(14));
    m_subject->setBackgroundColor(clearColor());
    m_detail->setBackgroundColor(clearColor());
    contentView()->addSubview(m_subject);
    contentView()->addSubview(m_detail);
}

// The constructor body lives here while the header declares these instances extern, so a further
// part type needs its own line or it won't link.
template class SubjectDetailCell<Label>;
template class SubjectDetailCell<TextField>;

leftLabelCell::leftLabelCell(const RectF& frame) : SubjectDetailCell<Label>(frame) {}

DateleftLabelCell::DateleftLabelCell(const RectF& frame) : SubjectDetailCell<TextField>(frame)
{
    m_subject->setBorderStyle(TextField::BorderStyle::Line);
    m_detail->setBorderStyle(TextField::BorderStyle::Bezel);
    for (TextField* field : {m_subject, m_detail}) {
        field->setContentVerticalAlignment(Control::VerticalAlignment::Center);
        field->setEnabled(false);
    }
}
