#include "platform/SecureMemory.h"

#include <cstring>

#include <string.h>

namespace SecureMemory {

void wipe(void* data, std::size_t size)
{
    if (data && size > 0)
        ::explicit_bzero(data, size);
}

[[gnu::noinline]] void scrubStack()
{
    unsigned char area[16 * 1024];
    ::explicit_bzero(area, sizeof area);
    // The area counts as used, so the wipe is neither dropped nor the frame shrunk.
    asm volatile("" : : "r"(area) : "memory");
}

} // namespace SecureMemory
