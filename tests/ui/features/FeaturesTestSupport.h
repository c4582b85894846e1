#pragma once
// Helpers of the feature views' tests: the lists' fixture (fresh engine,
// queued requests, a window) with a probe that records every text the views
// draw, rendering a view offscreen over black, and reading the texts drawn
// inside a rectangle.

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"
#include "ui/charts/ChartText.h"

#include "../lists/ListsTestSupport.h"

#include <QtGui/QPainter>

#include <vector>

namespace featurestest {

using liststest::saveScreenshot;

class FeaturesTest : public liststest::ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ChartText::setProbe([this](const ChartText::Call& call) { texts.push_back(call); });
    }
    void TearDown() override
    {
        ChartText::setProbe({});
        ListsTest::TearDown();
    }

    // Draws the view (its drawRect only) into an image of its size over
    // black, recording the texts afresh.
    QImage paint(View& view)
    {
        texts.clear();
        QImage image(view.frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        {
            GraphicsContext context(painter);
            view.drawRect(context, view.bounds());
        }
        painter.end();
        return image;
    }

    // The texts whose rectangle's centre lies inside `area`, top to bottom
    // in drawing order.
    QStringList textsIn(const RectF& area) const
    {
        QStringList out;
        for (const ChartText::Call& call : texts) {
            if (area.contains(call.rect.center()))
                out.append(call.text);
        }
        return out;
    }
    // The texts drawn in boxes whose left edge is x, in drawing order.
    QStringList textsAtX(qreal x) const
    {
        QStringList out;
        for (const ChartText::Call& call : texts) {
            if (qAbs(call.rect.x() - x) < 0.01)
                out.append(call.text);
        }
        return out;
    }
    // The first call that drew this text, or nullptr.
    const ChartText::Call* find(const QString& text) const
    {
        for (const ChartText::Call& call : texts) {
            if (call.text == text)
                return &call;
        }
        return nullptr;
    }
    QStringList allTexts() const
    {
        QStringList out;
        for (const ChartText::Call& call : texts)
            out.append(call.text);
        return out;
    }

    std::vector<ChartText::Call> texts;
};

// UTF-8 literals as texts.
inline QStringList strs(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

// A colour as its three 0..255 components, for readable comparisons.
inline QString rgb(const QColor& c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace featurestest
