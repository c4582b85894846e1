// Full paints of the market widgets drawn on every touch: the code keypad
// (its gradient, drawn keys and function buttons) and the floating value
// panels the charts redraw as the cursor moves. Reports microseconds per
// paint; the goal is under 1 ms each at the 320-point screen width.
// Registered with the UI bench executable (main() in ShellPaintBench.cpp).

#include "platform/ui/UiColor.h"
#include "ui/widgets/FloatPanel.h"
#include "ui/widgets/KeyPadView.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

namespace {

class NoDelegate : public KeyPadViewDelegate {
public:
    void KeyPadClick(KeyPadView*, const QString&) override {}
    void KeyPadReturnKeyClick(KeyPadView*) override {}
    void KeyPadDeleteKeyClick(KeyPadView*) override {}
    void KeyPadHide(KeyPadView*) override {}
    void KeyPadSwitch(KeyPadView*) override {}
};

void paintKeypad(benchmark::State& state, bool letters)
{
    NoDelegate delegate;
    KeyPadView keypad(RectF(0, 0, 320, 216), &delegate);
    keypad.setIsCharKeyboard(letters);
    for (auto _ : state) {
        keypad.setNeedsDisplay();
        QImage image = keypad.renderToImage();
        benchmark::DoNotOptimize(image);
        // What the event loop does between two paints: the buttons of the
        // last drawing go, with the events posted for them.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_KeyPadDigitPaint(benchmark::State& state)
{
    paintKeypad(state, false);
}
BENCHMARK(BM_KeyPadDigitPaint)->Unit(benchmark::kMicrosecond);

void BM_KeyPadLetterPaint(benchmark::State& state)
{
    paintKeypad(state, true);
}
BENCHMARK(BM_KeyPadLetterPaint)->Unit(benchmark::kMicrosecond);

template <typename Panel>
void paintPanel(benchmark::State& state, const RectF& frame, const QStringList& titles)
{
    Panel panel(frame);
    for (int i = 0; i < titles.size(); ++i)
        panel.addFLoatItem({titles[i], QStringLiteral("10.%1").arg(i * 7 + 11), i % 2 ? Qt::green : Qt::red});
    int tick = 0;
    for (auto _ : state) {
        // The cursor moved: new values, then a redraw.
        for (int i = 0; i < titles.size(); ++i)
            panel.modifyitem(i, QStringLiteral("%1.%2").arg(10 + tick % 5).arg(i), Qt::red);
        ++tick;
        panel.setNeedsDisplay();
        QImage image = panel.renderToImage();
        benchmark::DoNotOptimize(image);
    }
}

void BM_FloatPanelHPaint(benchmark::State& state)
{
    paintPanel<FloatPanelH>(state, RectF(0, 0, 320, 25),
                            {QStringLiteral("MA5"), QStringLiteral("MA10"), QStringLiteral("MA20"),
                             QStringLiteral("MA60")});
}
BENCHMARK(BM_FloatPanelHPaint)->Unit(benchmark::kMicrosecond);

void BM_FloatPanelExPaint(benchmark::State& state)
{
    paintPanel<FloatPanelEx>(state, RectF(0, 0, 80, 181),
                             {QStringLiteral("时"), QStringLiteral("开"), QStringLiteral("高"), QStringLiteral("低"),
                              QStringLiteral("收"), QStringLiteral("量")});
}
BENCHMARK(BM_FloatPanelExPaint)->Unit(benchmark::kMicrosecond);

} // namespace
