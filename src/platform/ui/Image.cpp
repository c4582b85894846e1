#include "platform/ui/Image.h"
#include "platform/ui/ImageBundle.h"

#include "platform/Bundle.h"
#include "platform/ui/UiLog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

QHash<QString, Image>& cache()
{
    static QHash<QString, Image> images;
    return images;
}

QString resourcePath(const QString& name)
{
    return Bundle::mainBundle().pathForResource(name, QString());
}

// The screen's device pixel ratio as the main thread last saw it, for the
// worker's look-ups (0: not known yet).
std::atomic<qreal> g_deviceScale{0};

// Main thread: notes the device pixel ratio of the running application.
void noteDeviceScale()
{
    if (const auto* gui = qobject_cast<const QGuiApplication*>(QCoreApplication::instance()))
        g_deviceScale.store(gui->devicePixelRatio(), std::memory_order_relaxed);
}

// The bundle file of a name: the copy for the device pixel ratio, else
// "@2x", else the plain file; any thread.
Image loadNamed(const QString& name, qreal deviceScale)
{
    QString base = name;
    QString ext;
    const int dot = name.lastIndexOf(u'.');
    if (dot > 0) {
        base = name.left(dot);
        ext = name.mid(dot);
    } else {
        ext = QStringLiteral(".png");
    }
    Image image;
    if (deviceScale > 0 && deviceScale != 2.0) {
        const QString exact = resourcePath(base + u'@' + QString::number(deviceScale) + u'x' + ext);
        if (!exact.isEmpty())
            image = Image::fromFile(exact, deviceScale);
        if (!image.isNull())
            return image;
    }
    const QString retina = resourcePath(base + QStringLiteral("@2x") + ext);
    if (!retina.isEmpty())
        image = Image::fromFile(retina, 2.0);
    if (image.isNull()) {
        QString plain = resourcePath(dot > 0 ? name : base + ext);
        if (plain.isEmpty() && dot <= 0)
            plain = resourcePath(name);
        if (!plain.isEmpty())
            image = Image::fromFile(plain, 1.0);
    }
    return image;
}

// One worker thread that decodes the queued names in order. The main thread
// takes a decoded image out, or a queued name back to decode it itself.
class Preloads {
public:
    static Preloads& instance()
    {
        // Never destroyed: the worker is joined when the application ends.
        static auto* preloads = new Preloads;
        return *preloads;
    }

    void start(const QStringList& names)
    {
        std::unique_lock lock(m_mutex);
        for (const QString& name : names) {
            if (!name.isEmpty() && !m_queue.contains(name) && !m_done.contains(name) && name != m_working)
                m_queue.append(name);
        }
        if (m_running || m_queue.isEmpty())
            return;
        if (m_worker.joinable()) {
            lock.unlock();
            m_worker.join();
            lock.lock();
        }
        m_running = true;
        m_worker = std::thread([this] { run(); });
        if (!m_joinAtExitRegistered && QCoreApplication::instance()) {
            m_joinAtExitRegistered = true;
            qAddPostRoutine([] { Preloads::instance().stop(); });
        }
    }

    // The decoded image of a preloaded name; nothing when it was not
    // preloaded or is still queued (it leaves the queue).
    std::optional<Image> take(const QString& name)
    {
        std::unique_lock lock(m_mutex);
        if (m_queue.removeOne(name))
            return std::nullopt;
        m_decoded.wait(lock, [&] { return m_working != name; });
        const auto found = m_done.constFind(name);
        if (found == m_done.constEnd())
            return std::nullopt;
        Image image = *found;
        m_done.erase(found);
        return image;
    }

    // Lets the worker finish the image in hand, drops the rest.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.clear();
        }
        if (m_worker.joinable())
            m_worker.join();
        std::lock_guard lock(m_mutex);
        m_done.clear();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_queue.isEmpty()) {
            m_working = m_queue.takeFirst();
            lock.unlock();
            Image image = loadNamed(m_working, g_deviceScale.load(std::memory_order_relaxed));
            lock.lock();
            m_done.insert(m_working, image);
            m_working.clear();
            m_decoded.notify_all();
        }
        m_running = false;
    }

    std::mutex m_mutex;
    std::condition_variable m_decoded;
    QStringList m_queue;
    QHash<QString, Image> m_done;
    QString m_working;  // being decoded
    bool m_running = false;
    bool m_joinAtExitRegistered = false;
    std::thread m_worker;
};

} // namespace

Image::Image(const QImage& bitmap, qreal scale) : m_bitmap(bitmap), m_scale(scale > 0 ? scale : 1.0)
{
}

Image Image::named(const QString& name)
{
    if (name.isEmpty())
        return Image();
    auto found = cache().constFind(name);
    if (found != cache().constEnd())
        return *found;

    noteDeviceScale();
    const std::optional<Image> preloaded = Preloads::instance().take(name);
    const Image image = preloaded ? *preloaded : loadNamed(name, g_deviceScale.load(std::memory_order_relaxed));
    if (image.isNull())
        qCDebug(lcUi) << "no bundle image" << name;
    cache().insert(name, image);
    return image;
}

void Image::preload(const QStringList& names)
{
    noteDeviceScale();
    Preloads::instance().start(names);
}

Image imagebundle::load(const QString& name, qreal deviceScale)
{
    return loadNamed(name, deviceScale);
}

Image Image::retinaNamed(const QString& name)
{
    const QString path = resourcePath(name);
    return path.isEmpty() ? Image() : fromFile(path, 2.0);
}

Image Image::fromFile(const QString& path, qreal scale)
{
    QImage bitmap(path);
    if (bitmap.isNull())
        return Image();
    return Image(bitmap, scale);
}

void Image::clearCache()
{
    Preloads::instance().stop();
    cache().clear();
}

SizeF Image::size() const
{
    if (m_bitmap.isNull())
        return SizeF(0, 0);
    return SizeF(m_bitmap.width() / m_scale, m_bitmap.height() / m_scale);
}

Image Image::stretchable(qreal leftCapWidth, qreal topCapHeight) const
{
    Image copy = *this;
    copy.m_leftCap = qMax<qreal>(0, leftCapWidth);
    copy.m_topCap = qMax<qreal>(0, topCapHeight);
    return copy;
}

void Image::drawInRect(QPainter& painter, const RectF& rect) const
{
    if (m_bitmap.isNull() || rect.isEmpty())
        return;
    const bool smooth = painter.renderHints().testFlag(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_leftCap <= 0 && m_topCap <= 0) {
        painter.drawImage(rect, m_bitmap, QRectF(m_bitmap.rect()));
    } else {
        // The platform's caps: the right cap is the columns after the one
        // middle column (width - left - 1), the same for rows.
        const SizeF s = size();
        const qreal l = qMin(m_leftCap, s.width());
        const qreal t = qMin(m_topCap, s.height());
        const qreal r = m_leftCap > 0 ? qMax<qreal>(0, s.width() - l - 1) : 0;
        const qreal b = m_topCap > 0 ? qMax<qreal>(0, s.height() - t - 1) : 0;
        const qreal xs[4] = {0, l, s.width() - r, s.width()};
        const qreal ys[4] = {0, t, s.height() - b, s.height()};
        qreal dx[4] = {rect.left(), rect.left() + l, rect.right() - r, rect.right()};
        qreal dy[4] = {rect.top(), rect.top() + t, rect.bottom() - b, rect.bottom()};
        // The pieces meet on whole device pixels: a seam between two
        // pieces that both cover part of one pixel shows as a faint line.
        const QTransform device = painter.deviceTransform();
        if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
            for (int i = 1; i < 3; ++i) {
                dx[i] = (std::round(dx[i] * device.m11() + device.dx()) - device.dx()) / device.m11();
                dy[i] = (std::round(dy[i] * device.m22() + device.dy()) - device.dy()) / device.m22();
            }
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const QRectF src(xs[i] * m_scale, ys[j] * m_scale, (xs[i + 1] - xs[i]) * m_scale,
                                 (ys[j + 1] - ys[j]) * m_scale);
                const QRectF dst(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
                if (src.isEmpty() || dst.isEmpty())
                    continue;
                painter.drawImage(dst, m_bitmap, src);
            }
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
