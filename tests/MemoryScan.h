#pragma once
// Looking for a secret in this process's memory, for the tests that check
// that a secret was wiped everywhere it passed.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QLatin1StringView>
#include <QtCore/QScopeGuard>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qnvtest {

// How often the bytes stand in this process's writable memory (the heap,
// anonymous mappings, thread stacks), freed memory included, leaving out
// the needle itself. Read through /proc/self/mem into mappings of its own
// (skipped, and gone when it returns), so a sanitizer never sees a read of
// freed memory. It takes nothing from the heap: an allocation of its own
// could reuse, and overwrite, the freed block it is looking for. -1 when the
// memory cannot be read.
inline int occurrencesInMemory(QByteArrayView needle)
{
    if (needle.isEmpty())
        return -1;
    constexpr size_t kChunk = 1 << 20;
    constexpr size_t kMapsRoom = 4 << 20;
    constexpr quintptr kLargestRegion = quintptr(256) << 20;  // reservations of sanitizers and the like
    void* mapping = ::mmap(nullptr, kChunk + kMapsRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return -1;
    char* const buffer = static_cast<char*>(mapping);
    char* const maps = buffer + kChunk;
    const auto unmap = qScopeGuard([mapping] { ::munmap(mapping, kChunk + kMapsRoom); });
    // The list of mappings is read whole before any memory is.
    size_t mapsSize = 0;
    if (const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC); fd >= 0) {
        ssize_t got = 0;
        while (mapsSize < kMapsRoom && (got = ::read(fd, maps + mapsSize, kMapsRoom - mapsSize)) > 0)
            mapsSize += size_t(got);
        ::close(fd);
        if (got < 0 || mapsSize == kMapsRoom)
            return -1;
    }
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0 || mapsSize == 0) {
        if (mem >= 0)
            ::close(mem);
        return -1;
    }
    const auto mappingStart = reinterpret_cast<quintptr>(mapping);
    const auto needleStart = reinterpret_cast<quintptr>(needle.data());
    const size_t overlap = size_t(needle.size()) - 1;
    int found = 0;
    // Lines as "start-end perms offset device inode path".
    for (const char* line = maps; line < maps + mapsSize;) {
        const char* lineEnd = static_cast<const char*>(::memchr(line, '\n', size_t(maps + mapsSize - line)));
        if (!lineEnd)
            lineEnd = maps + mapsSize;
        const QByteArrayView text(line, lineEnd - line);
        line = lineEnd + 1;
        char* rest = nullptr;
        const quintptr start = std::strtoull(text.data(), &rest, 16);
        const quintptr end = std::strtoull(rest + 1, &rest, 16);
        const char* perms = rest + 1;
        if (perms + 2 > text.end() || perms[0] != 'r' || perms[1] != 'w' || text.contains("/dev/")
            || text.contains("[v"))
            continue;
        if (start == mappingStart || end <= start || end - start > kLargestRegion)
            continue;
        for (quintptr at = start; at < end;) {
            const size_t want = size_t(std::min<quintptr>(kChunk, end - at));
            const ssize_t got = ::pread(mem, buffer, want, off_t(at));
            if (got <= 0)
                break;
            for (const char* p = buffer; (p = static_cast<const char*>(
                                              ::memmem(p, size_t(got) - size_t(p - buffer), needle.data(),
                                                       size_t(needle.size()))));
                 ++p) {
                if (at + quintptr(p - buffer) != needleStart)
                    ++found;
            }
            if (size_t(got) < want || at + want >= end)
                break;
            at += want - overlap;
        }
    }
    ::close(mem);
    return found;
}

// How often a Latin-1 text stands in this process's memory as UTF-16, the
// form QString keeps it in (as occurrencesInMemory counts). The search's own
// UTF-16 copy is wiped.
inline int utf16OccurrencesInMemory(QLatin1StringView text)
{
    std::u16string utf16(size_t(text.size()), u'\0');
    std::copy(text.begin(), text.end(), utf16.begin());
    const int found = occurrencesInMemory(
        QByteArrayView(reinterpret_cast<const char*>(utf16.data()), qsizetype(utf16.size() * sizeof(char16_t))));
    ::explicit_bzero(utf16.data(), utf16.size() * sizeof(char16_t));
    return found;
}

// A text as JSON escapes only ("\\u0041..."): a command that carries a
// secret to a peer without the secret's bytes standing in this process.
// (A Latin-1 text is escaped straight from its bytes: no UTF-16 copy.)
template <class Text>
QByteArray jsonEscapedOf(const Text& text)
{
    QByteArray out;
    for (const auto c : text) {
        uint code = 0;
        if constexpr (std::is_same_v<std::remove_cv_t<decltype(c)>, char>)
            code = uchar(c);
        else
            code = c.unicode();
        out += "\\u" + QByteArray::number(code, 16).rightJustified(4, '0');
    }
    return out;
}
inline QByteArray jsonEscaped(QStringView text)
{
    return jsonEscapedOf(text);
}
inline QByteArray jsonEscaped(QLatin1StringView text)
{
    return jsonEscapedOf(text);
}

} // namespace qnvtest
