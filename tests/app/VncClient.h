#pragma once
// A small client of Qt's "vnc" platform (RFB 3.3 or 3.8, no security, raw
// encoding), so that a test can look at a real qnv process's window and
// tap it as its user would: the process runs with
// QT_QPA_PLATFORM=vnc:size=WxH:port=0 and QT_SCALE_FACTOR=1, and its window
// sits at the top left of the frame.
//
// Blocking calls with deadlines that only bound a hang; one thread.

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtNetwork/QTcpSocket>

#include <cstring>
#include <functional>

#include <unistd.h>

namespace apptest {

class VncClient {
public:
    // The TCP ports the process `pid` listens on: its sockets (the links
    // in /proc/<pid>/fd) matched by inode against the listening entries of
    // /proc/<pid>/net/tcp and tcp6.
    static QList<quint16> listeningPorts(qint64 pid)
    {
        const QString proc = QStringLiteral("/proc/%1").arg(pid);
        QSet<QByteArray> sockets;
        const QDir fds(proc + QStringLiteral("/fd"));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[64] = {};
            const ssize_t length = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
            const QByteArray link(target, length > 0 ? length : 0);
            if (link.startsWith("socket:[") && link.endsWith(']'))
                sockets.insert(link.mid(8, link.size() - 9));
        }
        QList<quint16> ports;
        for (const char* table : {"/net/tcp", "/net/tcp6"}) {
            QFile file(proc + QLatin1String(table));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            file.readLine();  // the heading
            for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
                // sl local_address rem_address st ... inode: the state 0A is LISTEN.
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() < 10 || fields.at(3) != "0A" || !sockets.contains(fields.at(9)))
                    continue;
                bool ok = false;
                const quint16 port = fields.at(1).mid(fields.at(1).lastIndexOf(':') + 1).toUShort(&ok, 16);
                if (ok && !ports.contains(port))
                    ports.append(port);
            }
        }
        return ports;
    }

    // Connects to the server of the process started with
    // QT_QPA_PLATFORM=vnc:...:port=0 (the port it bound, its only listening
    // one: a port picked beforehand could be another process's by then) and
    // agrees on raw 32-bit pixels; false when the process ends first or the
    // deadline passes.
    bool connectTo(QProcess& app, int deadlineMs)
    {
        QDeadlineTimer deadline(deadlineMs);
        QList<quint16> ports;
        while ((ports = listeningPorts(app.processId())).isEmpty()) {
            if (deadline.hasExpired() || app.state() != QProcess::Running || app.waitForFinished(20))
                return false;
        }
        if (ports.size() != 1)
            return false;  // which of them is the screen's is not known
        m_socket.connectToHost(QHostAddress::LocalHost, ports.first());
        if (m_socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))) && handshake(deadline))
            return true;
        m_socket.abort();
        return false;
    }

    // Asks for the whole frame and waits for it.
    bool refresh(int deadlineMs)
    {
        QDeadlineTimer deadline(deadlineMs);
        QByteArray request(10, '\0');
        request[0] = 3;  // FramebufferUpdateRequest, not incremental
        qToBigEndian<quint16>(quint16(m_frame.width()), request.data() + 6);
        qToBigEndian<quint16>(quint16(m_frame.height()), request.data() + 8);
        m_socket.write(request);
        for (;;) {
            QByteArray type;
            if (!read(1, &type, deadline))
                return gaveUp(QStringLiteral("no message"));
            switch (quint8(type[0])) {
            case 0:
                return readUpdate(deadline);
            case 2:  // bell
                break;
            case 3: {  // cut text
                QByteArray head;
                if (!read(7, &head, deadline) || !skip(qFromBigEndian<quint32>(head.constData() + 3), deadline))
                    return gaveUp(QStringLiteral("cut text cut short"));
                break;
            }
            default:  // colour map entries: never asked for
                return gaveUp(QStringLiteral("message type %1").arg(quint8(type[0])));
            }
        }
    }

    // Refreshes until two frames in a row are the same and show what is
    // wanted: a screen sliding in has come to rest, and takes taps.
    bool waitForSteadyFrame(const std::function<bool(const QImage&)>& shows, int deadlineMs)
    {
        QImage last;
        return waitForFrame(
            [&](const QImage& frame) {
                const bool steady = shows(frame) && frame == last;
                last = shows(frame) ? frame : QImage();
                return steady;
            },
            deadlineMs);
    }

    // Refreshes until the frame shows what is wanted.
    bool waitForFrame(const std::function<bool(const QImage&)>& shows, int deadlineMs)
    {
        QDeadlineTimer deadline(deadlineMs);
        while (refresh(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (shows(m_frame))
                return true;
            if (deadline.hasExpired())
                return gaveUp(QStringLiteral("the deadline passed"));
            QThread::msleep(50);
        }
        return false;
    }

    // A tap: the left button pressed and released at one point, a finger's
    // moment apart (a table row takes a press and a release that come in
    // one read as no tap).
    void tap(QPoint at)
    {
        for (const quint8 buttons : {quint8(1), quint8(0)}) {
            QByteArray event(6, '\0');
            event[0] = 5;  // PointerEvent
            event[1] = char(buttons);
            qToBigEndian<quint16>(quint16(at.x()), event.data() + 2);
            qToBigEndian<quint16>(quint16(at.y()), event.data() + 4);
            m_socket.write(event);
            m_socket.flush();
            if (buttons)
                QThread::msleep(80);
        }
    }

    // A key pressed and released (an X keysym: a Latin-1 character's code,
    // or 0xff0d for Return); with `modifier` (a keysym: 0xffe3 Control)
    // held down around it.
    void key(quint32 keysym, quint32 modifier = 0)
    {
        const auto send = [this](quint32 sym, bool down) {
            QByteArray event(8, '\0');
            event[0] = 4;  // KeyEvent
            event[1] = char(down ? 1 : 0);
            qToBigEndian<quint32>(sym, event.data() + 4);
            m_socket.write(event);
        };
        if (modifier)
            send(modifier, true);
        send(keysym, true);
        send(keysym, false);
        if (modifier)
            send(modifier, false);
        m_socket.flush();
    }
    // Latin-1 text, key by key, into the field being edited.
    void type(const QString& text)
    {
        for (const QChar c : text)
            key(c.unicode());
    }

    [[nodiscard]] const QImage& frame() const { return m_frame; }
    // Why the last wait or refresh gave up.
    [[nodiscard]] QString whyGaveUp() const { return m_why; }

private:
    bool gaveUp(const QString& why)
    {
        m_why = QStringLiteral("%1 (socket %2, %3 bytes waiting)")
                    .arg(why)
                    .arg(m_socket.state() == QAbstractSocket::ConnectedState ? QStringLiteral("connected")
                                                                              : m_socket.errorString())
                    .arg(m_socket.bytesAvailable());
        return false;
    }

    bool read(qint64 n, QByteArray* out, const QDeadlineTimer& deadline)
    {
        while (m_socket.bytesAvailable() < n) {
            if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
                return false;
            m_socket.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(200))));
        }
        *out = m_socket.read(n);
        return true;
    }

    bool skip(qint64 n, const QDeadlineTimer& deadline)
    {
        QByteArray ignored;
        return read(n, &ignored, deadline);
    }

    bool handshake(const QDeadlineTimer& deadline)
    {
        QByteArray version;
        if (!read(12, &version, deadline) || !version.startsWith("RFB 003."))
            return false;
        const bool old = version == "RFB 003.003\n";
        m_socket.write(old ? version : QByteArray("RFB 003.008\n"));
        QByteArray bytes;
        if (old) {
            if (!read(4, &bytes, deadline) || qFromBigEndian<quint32>(bytes.constData()) != 1)
                return false;
        } else {
            if (!read(1, &bytes, deadline) || !read(quint8(bytes[0]), &bytes, deadline) || !bytes.contains('\x01'))
                return false;
            m_socket.write(QByteArray(1, '\x01'));  // no security
            if (!read(4, &bytes, deadline) || qFromBigEndian<quint32>(bytes.constData()) != 0)
                return false;
        }
        m_socket.write(QByteArray(1, '\x01'));  // shared
        if (!read(24, &bytes, deadline))
            return false;
        const int width = qFromBigEndian<quint16>(bytes.constData());
        const int height = qFromBigEndian<quint16>(bytes.constData() + 2);
        if (!skip(qFromBigEndian<quint32>(bytes.constData() + 20), deadline))
            return false;
        m_frame = QImage(width, height, QImage::Format_RGB32);
        m_frame.fill(Qt::black);
        // 32 bits per pixel, depth 24, little endian, true colour, red at
        // bit 16, green at 8, blue at 0: the bytes of a QImage::Format_RGB32 pixel.
        QByteArray format(20, '\0');
        format[4] = 32;
        format[5] = 24;
        format[7] = 1;
        qToBigEndian<quint16>(255, format.data() + 8);
        qToBigEndian<quint16>(255, format.data() + 10);
        qToBigEndian<quint16>(255, format.data() + 12);
        format[14] = 16;
        format[15] = 8;
        m_socket.write(format);
        QByteArray encodings(8, '\0');
        encodings[0] = 2;  // SetEncodings: raw only
        encodings[3] = 1;
        m_socket.write(encodings);
        return m_socket.flush() || m_socket.bytesToWrite() == 0;
    }

    bool readUpdate(const QDeadlineTimer& deadline)
    {
        QByteArray head;
        if (!read(3, &head, deadline))
            return gaveUp(QStringLiteral("update head cut short"));
        const int rectangles = qFromBigEndian<quint16>(head.constData() + 1);
        for (int r = 0; r < rectangles; ++r) {
            if (!read(12, &head, deadline))
                return gaveUp(QStringLiteral("rectangle head cut short"));
            if (const qint32 encoding = qFromBigEndian<qint32>(head.constData() + 8); encoding != 0)
                return gaveUp(QStringLiteral("rectangle %1 of %2 in encoding %3").arg(r).arg(rectangles).arg(encoding));
            const QRect rect(qFromBigEndian<quint16>(head.constData()), qFromBigEndian<quint16>(head.constData() + 2),
                             qFromBigEndian<quint16>(head.constData() + 4),
                             qFromBigEndian<quint16>(head.constData() + 6));
            if (rect.isEmpty())
                continue;
            if (!m_frame.rect().contains(rect)) {
                return gaveUp(QStringLiteral("rectangle %1,%2 %3x%4 outside the frame").arg(rect.x()).arg(rect.y())
                                  .arg(rect.width()).arg(rect.height()));
            }
            QByteArray pixels;
            if (!read(qint64(rect.width()) * rect.height() * 4, &pixels, deadline))
                return gaveUp(QStringLiteral("pixels cut short"));
            for (int y = 0; y < rect.height(); ++y) {
                std::memcpy(m_frame.scanLine(rect.y() + y) + rect.x() * 4,
                            pixels.constData() + qsizetype(y) * rect.width() * 4, size_t(rect.width()) * 4);
            }
        }
        return true;
    }

    QTcpSocket m_socket;
    QImage m_frame;
    QString m_why;
};

} // namespace apptest
