#include "ui/charts/ChartText.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <map>

namespace {

ChartText::Probe& probe()
{
    static ChartText::Probe installed;
    return installed;
}

std::vector<ChartText::Call>*& capture()
{
    static std::vector<ChartText::Call>* list = nullptr;
    return list;
}

// The toolbox's face of a size, with the metrics its text routine uses.
struct Face {
    QFont font;
    QFontMetricsF metrics;
    qreal lineBox;  // x-height + cap height
    qreal ascent;
};

const Face& faceOf(bool bold, int fontsize)
{
    static std::map<std::pair<bool, int>, Face> faces;
    const auto key = std::make_pair(bold, fontsize);
    auto it = faces.find(key);
    if (it == faces.end()) {
        QFont font = fontsize == 0 ? (bold ? UtilView::GetBoldSysFont() : UtilView::GetSysFont())
                                   : (bold ? UtilView::GetBoldSysFont2(fontsize) : UtilView::GetSysFont2(fontsize));
        const qreal lineBox = Fonts::xHeight(font) + Fonts::capHeight(font);
        const qreal ascent = Fonts::ascender(font);
        it = faces.emplace(key, Face{font, QFontMetricsF(font), lineBox, ascent}).first;
    }
    return it->second;
}

// The toolbox's text routine for what a chart writes nearly always: one
// word (no spaces) on one line. It measures and shapes once where the
// general routine lays the text out three times; the result is the same
// line at the same place. Anything else (spaces, a line that would be near
// or past the rectangle's width once shortened) answers false and goes the
// general way.
bool drawSingleWord(GraphicsContext& context, bool bold, int fontsize, bool vcenter, const QString& text,
                    const RectF& rect, TextAlignment alignment, const QColor& color)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.isSpace())
            return false;
        ascii = ascii && c.unicode() < 0x80;
    }
    const Face& face = faceOf(bold, fontsize);
    QString shown = text;
    qreal width = face.metrics.horizontalAdvance(shown);
    if (width > 300)
        return false;
    // The toolbox shortens ASCII texts from the end until they fit.
    while (ascii && shown.size() > 1 && width > rect.width()) {
        shown.chop(1);
        width = face.metrics.horizontalAdvance(shown);
    }
    // A line that only just fits may still break in the layout's own
    // arithmetic.
    if (width > rect.width() - 0.05)
        return false;
    RectF box = rect;
    if (vcenter)
        box = RectF(rect.x(), rect.y() + (rect.height() - face.lineBox) / 2, rect.width(), face.lineBox);
    qreal x = box.x();
    if (alignment == TextAlignment::Center)
        x += (box.width() - width) / 2;
    else if (alignment == TextAlignment::Right)
        x += box.width() - width;
    context.setFillColor(color);
    context.setStrokeColor(color);
    QPainter& painter = context.painter();
    painter.save();
    painter.setPen(QPen(color));
    painter.setFont(face.font);
    painter.drawText(PointF(x, box.y() + face.ascent), shown);
    painter.restore();
    return true;
}

} // namespace

void ChartText::setProbe(Probe probe_)
{
    probe() = std::move(probe_);
}

bool ChartText::isProbing()
{
    return bool(probe());
}

ChartText::Capture::Capture(std::vector<Call>* into) : m_previous(capture())
{
    capture() = isProbing() ? into : nullptr;
}

ChartText::Capture::~Capture()
{
    capture() = m_previous;
}

void ChartText::replay(const std::vector<Call>& calls)
{
    if (const Probe& p = probe()) {
        for (const Call& call : calls)
            p(call);
    }
}

void ChartText::draw(GraphicsContext* context, bool bold, int fontsize, bool vcenter,
                     const QString& text, const RectF& rect, TextAlignment alignment,
                     const QColor& color)
{
    if (!context || text.isEmpty())
        return;
    if (std::vector<Call>* list = capture())
        list->push_back(Call{text, rect, fontsize, bold, vcenter, alignment, color});
    else if (const Probe& p = probe())
        p(Call{text, rect, fontsize, bold, vcenter, alignment, color});
    if (!drawSingleWord(*context, bold, fontsize, vcenter, text, rect, alignment, color))
        Gdip::drawStringInRect2(context, bold, fontsize, vcenter, text, rect, alignment, color);
}

void ChartText::draw(GraphicsContext* context, bool bold, int fontsize, bool vcenter,
                     const QString& text, const RectF& rect, TextAlignment alignment,
                     const Color& color)
{
    draw(context, bold, fontsize, vcenter, text, rect, alignment, toQColor(color));
}

qreal ChartText::width(bool bold, int fontsize, const QString& text)
{
    return faceOf(bold, fontsize).metrics.horizontalAdvance(text);
}

RectF ChartText::inkRect(bool bold, int fontsize, bool vcenter, const QString& text, const RectF& rect,
                         TextAlignment alignment)
{
    if (text.isEmpty())
        return RectF();
    const Face& face = faceOf(bold, fontsize);
    const qreal width = qMin(face.metrics.horizontalAdvance(text), rect.width());
    const qreal top = vcenter ? rect.y() + (rect.height() - face.lineBox) / 2 : rect.y();
    qreal x = rect.x();
    if (alignment == TextAlignment::Center)
        x += (rect.width() - width) / 2;
    else if (alignment == TextAlignment::Right)
        x += rect.width() - width;
    const qreal baseline = top + face.ascent;
    const qreal capTop = baseline - Fonts::capHeight(face.font);
    return RectF(x, capTop, width, baseline + face.metrics.descent() - capTop);
}
