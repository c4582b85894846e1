// Tab in a web page: from the key to the ring drawn on the next link, as the
// user sees it (the view's walk moves the page's focus, the engine draws
// the page again, the window shows it). Pages of 3, 30 and 300 links, all
// on screen (a grid for the 300), so that no Tab scrolls; each iteration is
// one Tab, from a link to the next, back to the first past the last
// (outside the timing). Reports the mean and, as counters, the median and
// the 90th percentile in milliseconds.
//
// The engine draws on its own time: each paint of its widget after the key
// is checked for the ring's colour at the left edge of the next link.

#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/web/WebView.h"

#include "BenchWait.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <vector>

namespace {

class Delegate : public WebViewDelegate {
public:
    void didFinishLoad(WebView&) override { ++finished; }
    int finished = 0;
};

// Counts the paints of the engine's widget (its page drawn anew), not
// those of the bench's own grabs.
class Paints : public QObject {
public:
    int count = 0;
    bool grabbing = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !grabbing)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

QString pageOf(int links)
{
    // Cells small enough for 300 on one screen.
    const int size = links > 30 ? 20 : 14;
    QString body;
    for (int i = 0; i < links; ++i) {
        body += QStringLiteral("<a id='l%1' href='http://m.example.com/%1' style='display:inline-block;width:%2px;"
                               "height:%3px;margin:1px;color:#3b8fe8;font-size:9px'>%1</a>")
                    .arg(i)
                    .arg(links > 30 ? size : 200)
                    .arg(size);
    }
    return QStringLiteral("<html><body style='margin:4px;background:#000;line-height:0'>%1</body></html>").arg(body);
}

QVariant pageValue(WebView* web, const QString& script)
{
    QVariant value;
    bool done = false;
    web->evaluateJavaScript(script, [&](const QVariant& result) {
        value = result;
        done = true;
    });
    bench::waitFor([&] { return done; });
    return value;
}

void BM_WebTabToRingShown(benchmark::State& state)
{
    const int links = int(state.range(0));
    Screen::main().show();
    auto* window = new Window();
    window->makeKeyAndVisible();
    auto* web = new WebView(RectF(0, 20, 320, 540));
    Delegate delegate;
    web->setDelegate(&delegate);
    window->addSubview(web);
    web->layoutIfNeeded();
    web->loadHTMLString(pageOf(links), QUrl(QStringLiteral("http://m.example.com/")));
    if (!bench::waitFor([&] { return delegate.finished > 0; }, 30000)) {
        state.SkipWithError("the page did not load");
        return;
    }
    QWidget* host = Screen::main().hostWidget();
    host->activateWindow();
    bench::waitFor([&] { return QApplication::activeWindow() == host; });
    QWidget* engine = web->engineView()->focusProxy() ? web->engineView()->focusProxy() : web->engineView();
    Paints paints;
    engine->installEventFilter(&paints);

    // Each link's left edge, in the window's pixels.
    std::vector<QPoint> edges;
    const QVariantList boxes = pageValue(web, QStringLiteral(
        "Array.prototype.map.call(document.links,function(a){var r=a.getBoundingClientRect();"
        "return [r.left,(r.top+r.bottom)/2];})")).toList();
    const QPointF origin = web->convertPointToView(PointF(0, 0), nullptr) + window->frame().topLeft();
    for (const QVariant& box : boxes) {
        const QVariantList xy = box.toList();
        edges.push_back((origin + QPointF(xy.value(0).toDouble(), xy.value(1).toDouble())).toPoint());
    }
    const QColor ring = focusring::kColor;
    const auto ringedAt = [&](int link) {
        paints.grabbing = true;
        const QImage image = host->grab().toImage();
        paints.grabbing = false;
        const qreal scale = image.devicePixelRatio();
        for (int dx = -1; dx <= 3; ++dx) {
            const QPoint at((edges[size_t(link)].x() + dx) * scale, edges[size_t(link)].y() * scale);
            if (!image.rect().contains(at))
                continue;
            const QColor c = image.pixelColor(at);
            if (qAbs(c.red() - ring.red()) < 40 && qAbs(c.green() - ring.green()) < 40
                && qAbs(c.blue() - ring.blue()) < 40)
                return true;
        }
        return false;
    };
    const auto tab = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : host;
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    };

    // Into the page: its first link.
    keynav::clearSelection();
    tab();
    if (!bench::waitFor([&] { return ringedAt(0); }, 30000)) {
        state.SkipWithError("no ring on the first link");
        return;
    }
    int at = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        if (at == links - 1) {
            state.PauseTiming();
            pageValue(web, QStringLiteral("document.links[0].focus()"));
            bench::waitFor([&] { return ringedAt(0); });
            at = 0;
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        int seen = paints.count;
        tab();
        const bool shown = bench::waitFor(
            [&] {
                if (paints.count == seen)
                    return false;
                seen = paints.count;
                return ringedAt(at + 1);
            },
            10000);
        if (!shown) {
            state.SkipWithError("the ring did not move on");
            break;
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
        ++at;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
    }
    delete window;
    Screen::main().resetForTesting();
}
BENCHMARK(BM_WebTabToRingShown)->Arg(3)->Arg(30)->Arg(300)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
