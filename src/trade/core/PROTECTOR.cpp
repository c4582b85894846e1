/*
 * Keeps two short texts at fixed offsets in one static buffer. The public getters and setters only
 * pick the offset; fieldText and setField do the copying under the mutex, so callers get copies
 * and never a pointer into the buffer.
 */
#include "trade/core/PROTECTOR.h"

#include <QtCore/QMutex>

#include <cstring>

namespace PROTECTOR {
namespace {

QMutex g_mutex;
char g_buffer[kSize] = {};  // guarded by g_mutex

QByteArray fieldText(qsizetype offset)
{
    QMutexLocker lock(&g_mutex);
    const char* field = g_buffer + offset;
    qsizetype n = 0;
    while (n < kMaxText && field[n] != '\0')
        ++n;
    return QByteArray(field, n);
}

void setField(qsizetype offset, QByteArrayView text)
{
    const qsizetype n = std::min(text.size(), kMaxText);
    QMutexLocker lock(&g_mutex);
    char* field = g_buffer + offset;
    // Clearing the whole field first supplies the terminator and removes the tail of a longer
    // earlier text.
    std::memset(field, 0, kFieldSize);
    if (n > 0)
        std::memcpy(field, text.data(), size_t(n));
}

} // namespace

QByteArray row()
{
    return fieldText(kRowOffset);
}

QByteArray minutes()
{
    return fieldText(kMinutesOffset);
}

void setRow(QByteArrayView text)
{
    setField(kRowOffset, text);
}

void setMinutes(QByteArrayView text)
{
    setField(kMinutesOffset, text);
}

void setDefaults()
{
    setMinutes("10");
    setRow("8");
}

QByteArray bytes()
{
    QMutexLocker lock(&g_mutex);
    return QByteArray(g_buffer, kSize);
}

} // namespace PROTECTOR
