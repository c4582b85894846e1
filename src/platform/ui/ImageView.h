#pragma once
// ImageView: shows an image in its bounds. Takes no touches unless enabled.

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

class ImageView : public View {
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

    explicit ImageView(const RectF& frame = RectF());
    // A view of the image's size at (0, 0).
    explicit ImageView(const Image& image);

    [[nodiscard]] Image image() const { return m_image; }
    void setImage(const Image& image);
    [[nodiscard]] Image highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const Image& image);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    [[nodiscard]] ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);

    // Where the image lands within the bounds.
    [[nodiscard]] RectF imageRect(const RectF& bounds) const;
    [[nodiscard]] SizeF sizeThatFits(const SizeF& size) const override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    [[nodiscard]] const Image& shown() const;

    Image m_image;
    Image m_highlightedImage;
    ContentMode m_mode = ContentMode::ScaleToFill;
    bool m_highlighted = false;
};
