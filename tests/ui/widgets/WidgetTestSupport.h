#pragma once
// Helpers of the market widget tests: a fixture with fresh engines and a
// shown window, screenshots into the build folder, and pixel probes.

#include "market/engine/DataEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "trade/core/TradeDataEngine.h"

#include "platform/ui/UiTestSupport.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <cstdio>
#include <functional>

namespace widgettest {

using uitest::boxOf;

class WidgetTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        window = makeWindow();
        window->setBackgroundColor(Qt::white);
    }
    void TearDown() override
    {
        for (const QPointer<View>& view : m_owned)
            delete view.data();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        ScreenTest::TearDown();
    }
    // Puts the view into the window (deleted after the test) and draws it.
    template <typename T>
    T* show(T* view)
    {
        m_owned.append(view);
        window->addSubview(view);
        view->setNeedsDisplay();
        uitest::drain();
        return view;
    }
    void tap(View* view) { finger.tap(uitest::screenPoint(view, rectCenter(view->bounds()))); }
    void tapAt(View* view, const PointF& point) { finger.tap(uitest::screenPoint(view, point)); }

    Window* window = nullptr;
    uitest::Finger finger;

private:
    QList<QPointer<View>> m_owned;
};

// Saves the image as screenshots/<name>.png in the build folder.
inline bool saveScreenshot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    const QString file = name.endsWith(QLatin1String(".png")) ? name : name + QStringLiteral(".png");
    const QString path = QStringLiteral(QNV_SCREENSHOT_DIR "/") + file;
    const bool saved = image.save(path);
    if (saved)
        std::printf("screenshot: %s\n", qPrintable(path));
    return saved;
}

// Pixels close to the colour (each component within 60).
inline std::function<bool(const QColor&)> near(const QColor& target)
{
    return [target](const QColor& c) {
        return c.alpha() > 128 && qAbs(c.red() - target.red()) < 60 && qAbs(c.green() - target.green()) < 60
            && qAbs(c.blue() - target.blue()) < 60;
    };
}

inline int countOf(const QImage& image, const std::function<bool(const QColor&)>& match, QRect area = QRect())
{
    if (!area.isValid())
        area = image.rect();
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(image.pixelColor(x, y));
    }
    return n;
}

} // namespace widgettest
