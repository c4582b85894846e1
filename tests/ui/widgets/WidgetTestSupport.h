#pragma once
// The set-up the market widgets' tests share: fresh market and trading
// engines around every test, a shown white window to add the widget to, a
// finger to tap it with, and the screenshot writer.

#include "market/engine/DataEngine.h"
#include "platform/ui/Window.h"
#include "trade/core/TradeDataEngine.h"

#include "platform/ui/UiTestSupport.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <cstdio>

namespace widgettest {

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
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        ScreenTest::TearDown();
    }
    void tap(View* view) { finger.tap(uitest::screenPoint(view, rectCenter(view->bounds()))); }

    Window* window = nullptr;
    uitest::Finger finger;
};

// Writes the image under the build's screenshots folder as `name`.
inline bool saveScreenshot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QNV_SCREENSHOT_DIR) + u'/' + name;
    if (!image.save(path))
        return false;
    std::printf("screenshot: %s\n", qPrintable(path));
    return true;
}

} // namespace widgettest
