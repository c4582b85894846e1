#pragma once
// ChartText: the one text call of the charts and quote panels, the drawing
// toolbox's drawStringInRect2 (same face, shortening, vertical centring and
// alignment; single ASCII words, most of what charts write, take a shorter
// road to the same pixels), plus a probe: while one is installed, every text drawn is
// reported to it with its rectangle, size and colour before it is drawn.
// Render tests use the probe to read what a chart wrote where; drawing code
// never looks at it. Texts drawn into a layer (ChartLayer) are reported
// each time the layer is blitted, as if they had been drawn again.
// Main thread only.

#include "platform/ui/Geometry.h"
#include "platform/ui/Text.h"
#include "util/Color.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <vector>

class GraphicsContext;

class ChartText {
public:
    ChartText() = delete;

    struct Call {
        QString text;
        RectF rect;
        int fontsize = 0;
        bool bold = false;
        bool vcenter = false;
        TextAlignment alignment = TextAlignment::Left;
        QColor color;
    };
    using Probe = std::function<void(const Call&)>;

    // Installs (or with an empty function removes) the probe.
    static void setProbe(Probe probe);
    [[nodiscard]] static bool isProbing();

    // While a Capture lives, the texts go to its list instead of the probe
    // (only while probing); replay() reports such a list to the probe.
    class Capture {
    public:
        explicit Capture(std::vector<Call>* into);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

    private:
        std::vector<Call>* m_previous;
    };
    static void replay(const std::vector<Call>& calls);

    // Nothing for an empty text or a missing context.
    static void draw(GraphicsContext* context, bool bold, int fontsize, bool vcenter,
                     const QString& text, const RectF& rect, TextAlignment alignment,
                     const QColor& color);
    static void draw(GraphicsContext* context, bool bold, int fontsize, bool vcenter,
                     const QString& text, const RectF& rect, TextAlignment alignment,
                     const Color& color);
    // How wide draw() writes a one-line text whole in this face.
    [[nodiscard]] static qreal width(bool bold, int fontsize, const QString& text);
    // Where draw() puts a one-line text's glyphs: from the top of its
    // capitals to the bottom of its descenders, as wide as the text (at
    // most the rectangle); empty for an empty text.
    [[nodiscard]] static RectF inkRect(bool bold, int fontsize, bool vcenter, const QString& text,
                                       const RectF& rect, TextAlignment alignment);
};
