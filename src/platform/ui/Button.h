#pragma once
// Button: a control with a title, an image and a background image per state
// (normal, highlighted, selected, disabled; a state without its own value
// shows the normal one). The title is a Label subview (titleLabel()); the
// image and the background image are drawn by the button.
//
// Types: Custom draws only what it is given (white title by default);
// RoundedRect is the system button (tinted title); DetailDisclosure, Info
// and ContactAdd draw their round symbol.

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <QtCore/QHash>

class Label;

class Button : public Control {
public:
    enum class Type { Custom, RoundedRect, DetailDisclosure, InfoLight, InfoDark, ContactAdd };
    // Control states; Highlighted | Selected is a state of its own.
    enum State : int { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

    explicit Button(Type type = Type::Custom, const RectF& frame = RectF());

    [[nodiscard]] Type buttonType() const { return m_type; }

    void setTitle(const QString& title, int state = Normal);
    [[nodiscard]] QString title(int state = Normal) const;
    [[nodiscard]] QString currentTitle() const;
    void setTitleColor(const QColor& color, int state = Normal);
    [[nodiscard]] QColor titleColor(int state = Normal) const;
    [[nodiscard]] QColor currentTitleColor() const;
    void setImage(const Image& image, int state = Normal);
    [[nodiscard]] Image image(int state = Normal) const;
    [[nodiscard]] Image currentImage() const;
    void setBackgroundImage(const Image& image, int state = Normal);
    [[nodiscard]] Image backgroundImage(int state = Normal) const;
    [[nodiscard]] Image currentBackgroundImage() const;
    // The state the button shows now.
    [[nodiscard]] int currentState() const;

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    void setTitleEdgeInsets(const EdgeInsets& insets);
    void setImageEdgeInsets(const EdgeInsets& insets);
    // A soft white glow in the middle while pressed.
    [[nodiscard]] bool showsTouchWhenHighlighted() const { return m_glow; }
    void setShowsTouchWhenHighlighted(bool shows);
    // Darkens the image while pressed when no pressed image is set.
    void setAdjustsImageWhenHighlighted(bool adjusts);
    // A double click does what one click does: its second click sends no
    // TouchDown or TouchUpInside (see Control), unless each tap is a step
    // of its own (a stepper's arrows, a keypad's keys).
    void setStepsOnRepeatedTaps(bool steps) { m_stepsOnRepeat = steps; }

    // Runs after every frame change of every button (the application's
    // styling rule for its buttons); empty by default.
    static void setFrameHook(std::function<void(Button&)> hook);

    // Where the image lands (empty without one); for tests and subclasses.
    [[nodiscard]] RectF imageRect() const;

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void layoutSubviews() override;
    [[nodiscard]] SizeF sizeThatFits(const SizeF& size) const override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

protected:
    [[nodiscard]] bool takesRepeatedTaps() const override { return m_stepsOnRepeat; }
    void frameDidChange(const RectF& oldFrame) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename T>
    [[nodiscard]] T lookup(const QHash<int, T>& values, int state) const;
    void refreshTitle();
    [[nodiscard]] RectF contentRect() const;
    void computeRects(RectF* imageRect, RectF* titleRect) const;

    Type m_type;
    Label* m_titleLabel;
    QHash<int, QString> m_titles;
    QHash<int, QColor> m_titleColors;
    QHash<int, Image> m_images;
    QHash<int, Image> m_backgrounds;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    bool m_glow = false;
    bool m_stepsOnRepeat = false;
    bool m_adjustImage = true;
};
