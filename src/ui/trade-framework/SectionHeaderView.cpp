/*
 * Builds a section header and turns a tap on it into an opened or closed report. The touch methods
 * accept a touch that began and ended on the header, then toggleAction flips the arrow button's
 * selected flag, which is the state that picks the report. The opened flag and the arrow image
 * play no part in that choice.
 */
#include "ui/trade-framework/SectionHeaderView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"

PointF tradelocation;

namespace {

const QList<QColor>& headerColors()
{
    // The bottom colour stands twice, so the gradient is flat between its last two stops.
    static const QList<QColor> colors = {palette::kSectionGradientTop, palette::kSectionGradientBottom,
                                         palette::kSectionGradientBottom};
    return colors;
}

} // namespace

SectionHeaderView::SectionHeaderView(const RectF& frame, const QString& title, int section, const QString& imgName,
                                     bool showSub, SectionHeaderViewDelegate* delegate)
    : GradientView(frame),
      m_titleLabel(new Label()),
      m_disclosureButton(new Button(Button::Type::Custom)),
      m_imageView(new ImageView(Image::named(QStringLiteral("trademenu.png")))),
      m_delegate(delegate),
      m_section(section)
{
    Q_UNUSED(imgName);
    setUserInteractionEnabled(true);
    setBackgroundColor(clearColor());

    m_imageView->setFrame(RectF(0, 0, 320, 30));
    addSubview(m_imageView);

    const RectF b = bounds();
    // Inset by 25 on both sides: the arrow fills the left one, and the title stays centred in the
    // strip.
    m_titleLabel->setFrame(RectF(b.x() + 25, b.y(), b.width() - 50, b.height()));
    m_titleLabel->setText(title);
    m_titleLabel->setFont(Fonts::boldSystemFont(14));
    m_titleLabel->setTextColor(palette::kCaptionText);
    m_titleLabel->setBackgroundColor(clearColor());
    addSubview(m_titleLabel);

    m_disclosureButton->setFrame(RectF(0, 2, 25, 25));
    m_disclosureButton->setImage(Image::named(QStringLiteral("rightarrow.png")), Button::Normal);
    // The button only holds the arrow and the selected flag; a tap on it has to reach the header.
    // The flag works even when the button is hidden.
    m_disclosureButton->setUserInteractionEnabled(false);
    m_disclosureButton->setSelected(false);
    addSubview(m_disclosureButton);
    m_disclosureButton->setHidden(!showSub);

    // Replaces the clear colour set above.
    setBackgroundColor(palette::kSectionBackground);
    setGradient(headerColors(), standardLocations());
}

void SectionHeaderView::setimage(bool open)
{
    m_disclosureButton->setImage(
        Image::named(open ? QStringLiteral("dowmarrow.png") : QStringLiteral("rightarrow.png")), Button::Normal);
}

void SectionHeaderView::toggleAction(const PointF& windowLocation)
{
    m_disclosureButton->setSelected(!m_disclosureButton->isSelected());
    // Stored before the delegate is called, since the menus read it while they handle the report.
    tradelocation = windowLocation;
    if (!m_delegate)
        return;
    // The flag was flipped above, so this is the new state: a fresh header, not selected, reports
    // opened first and closed on the next tap.
    if (m_disclosureButton->isSelected())
        m_delegate->sectionOpened(*this, m_section);
    else
        m_delegate->sectionClosed(*this, m_section);
}

void SectionHeaderView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    m_tracking = true;
}

void SectionHeaderView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    // An end without a beginning, or after a cancel, is no tap.
    if (!m_tracking || touches.isEmpty())
        return;
    m_tracking = false;
    const PointF at = touches.first().locationInView(this);
    // A finger that slid off the header before lifting gives the tap up.
    if (!bounds().contains(at))
        return;
    // With no view given, the position is in window coordinates, as tradelocation needs.
    toggleAction(touches.first().locationInView(nullptr));
}

void SectionHeaderView::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    m_tracking = false;
}
