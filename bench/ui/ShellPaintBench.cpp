// One full paint of a market view (the base with a title view on it): the
// view draws a grid, a polyline, a dashed line and a dozen fitted texts
// through the drawing toolbox, the title view's two labels draw on top.
// Reports microseconds per paint.

#include "market/engine/DataEngine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/web/WebView.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/ViewBase.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cmath>

namespace {

class QuoteView : public ViewBase {
public:
    QuoteView() : ViewBase(RectF(0, 0, 320, 416), nullptr)
    {
        for (int i = 0; i < 240; ++i)
            m_points[i] = PointF(10 + i * 300.0 / 240, 200 + 60 * std::sin(i / 20.0));
    }

    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        const QColor grid = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1);
        for (int k = 1; k < 8; ++k) {
            const PointF h[2] = {PointF(rect.x(), k * 50.0), PointF(rect.width(), k * 50.0)};
            Gdip::drawDashLine(&context, h, 2, grid, 1);
        }
        Gdip::drawRect2(&context, RectF(10, 100, 300, 200), grid, 1);
        Gdip::drawLine(&context, m_points, 240, Qt::white, 1);
        for (int row = 0; row < 12; ++row) {
            Gdip::drawStringInRect2(&context, false, 14, true, QStringLiteral("%1.%2").arg(10 + row).arg(row * 7),
                                    RectF(0, 300 + row * 9, 80, 9), TextAlignment::Right, Qt::red);
        }
        Gdip::drawStringInRect2(&context, true, 0, true, QStringLiteral("浦发银行"), RectF(0, 0, 160, 30),
                                TextAlignment::Left, Qt::yellow);
    }

private:
    PointF m_points[240];
};

void BM_ShellPaint(benchmark::State& state)
{
    QuoteView view;
    auto* title = new TitleView(RectF(0, 0, 320, 44));
    title->setTitleText(QStringLiteral("浦发银行"), QStringLiteral("SH600000"));
    view.addSubview(title);
    for (auto _ : state) {
        view.setNeedsDisplay();
        title->titleS()->setNeedsDisplay();
        title->titleD()->setNeedsDisplay();
        QImage image = view.renderToImage();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_ShellPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir documents;
    qputenv("QNV_DOCUMENTS_DIR", documents.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    // The web engine's flags for running as root or offscreen (the web page
    // benchmark).
    WebView::prepareApplication();
    QApplication app(argc, argv);
    Fonts::registerApplicationFonts();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    DataEngine::resetInstance();
    return 0;
}
