#pragma once
// SectionHeaderView: the tappable header of a collapsible menu section: a
// gradient strip with the section title and an arrow.
//
// A tap flips the arrow button's selected state, writes the tap's position
// in window coordinates to tradelocation, and reports the section to the
// delegate as opened (button now selected) or closed. The header never
// changes its own arrow image or rows: the delegate reloads its table,
// which builds new headers from the model (so a header made afresh always
// reports "opened" on its first tap).
//
// Main thread only; the delegate is not owned.

#include "ui/trade-framework/GradientView.h"

#include <QtCore/QPointer>

class Button;
class ImageView;
class Label;
class SectionHeaderView;

class SectionHeaderViewDelegate {
public:
    virtual ~SectionHeaderViewDelegate() = default;
    virtual void sectionOpened(SectionHeaderView& header, int section)
    {
        Q_UNUSED(header);
        Q_UNUSED(section);
    }
    virtual void sectionClosed(SectionHeaderView& header, int section)
    {
        Q_UNUSED(header);
        Q_UNUSED(section);
    }
};

// Where the last tap on any section header was, in window coordinates; the
// menus compare it with the height of the rows a section opens.
extern PointF tradelocation;

class SectionHeaderView : public GradientView {
public:
    SectionHeaderView(const RectF& frame, const QString& title, int section, const QString& imgName, bool showSub,
                      SectionHeaderViewDelegate* delegate);

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Button* disclosureButton() const { return m_disclosureButton; }
    [[nodiscard]] ImageView* backgroundImageView() const { return m_imageView; }
    [[nodiscard]] int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    [[nodiscard]] bool opened() const { return m_opened; }
    void setOpened(bool opened) { m_opened = opened; }
    [[nodiscard]] SectionHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(SectionHeaderViewDelegate* delegate) { m_delegate = delegate; }

    // The arrow image: "dowmarrow.png" when open, else "rightarrow.png".
    void setimage(bool open);
    // Does nothing; the menus call it.
    void setSelected(bool selected) { Q_UNUSED(selected); }
    // The tap at a window position.
    void toggleAction(const PointF& windowLocation);

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    Label* m_titleLabel;
    Button* m_disclosureButton;
    ImageView* m_imageView;
    SectionHeaderViewDelegate* m_delegate;
    int m_section;
    bool m_opened = false;
    bool m_tracking = false;
};
