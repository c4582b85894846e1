#pragma once
// Looking for a secret in this process's memory, for the tests that check
// that a secret was wiped everywhere it passed.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QLatin1StringView>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qnvtest {

// How often the bytes stand in this process's writable memory (the heap,
// anonymous mappings, thread stacks), freed memory included, leaving out
// the needle itself. Read through /proc/self/mem into a mapping of its own
// (skipped, and gone when it returns), so a sanitizer never sees a read of
// freed memory. -1 when the memory cannot be read.
inline int occurrencesInMemory(QByteArrayView needle)
{
    if (needle.isEmpty())
        return -1;
    constexpr size_t kChunk = 1 << 20;
    constexpr quintptr kLargestRegion = quintptr(256) << 20;  // reservations of sanitizers and the like
    void* buffer = ::mmap(nullptr, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer == MAP_FAILED)
        return -1;
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0) {
        ::munmap(buffer, kChunk);
        return -1;
    }
    const auto bufferStart = reinterpret_cast<quintptr>(buffer);
    const auto needleStart = reinterpret_cast<quintptr>(needle.data());
    const size_t overlap = size_t(needle.size()) - 1;
    int found = 0;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields, path);
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w' || path.find("/dev/") != std::string::npos
            || path.find("[v") != std::string::npos)
            continue;
        const quintptr start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        const quintptr end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (start == bufferStart || end - start > kLargestRegion)
            continue;
        for (quintptr at = start; at < end;) {
            const size_t want = size_t(std::min<quintptr>(kChunk, end - at));
            const ssize_t got = ::pread(mem, buffer, want, off_t(at));
            if (got <= 0)
                break;
            const char* base = static_cast<const char*>(buffer);
            for (const char* p = base; (p = static_cast<const char*>(
                                            ::memmem(p, size_t(got) - size_t(p - base), needle.data(),
                                                     size_t(needle.size()))));
                 ++p) {
                if (at + quintptr(p - base) != needleStart)
                    ++found;
            }
            if (size_t(got) < want || at + want >= end)
                break;
            at += want - overlap;
        }
    }
    ::close(mem);
    ::munmap(buffer, kChunk);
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
