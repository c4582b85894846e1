#include "platform/SecureMemory.h"

#include <QtCore/QByteArray>

#include <cstring>

#include <string.h>

namespace SecureMemory {

void wipe(void* data, std::size_t size)
{
    if (data && size > 0)
        ::explicit_bzero(data, size);
}

void wipeShared(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.data_ptr().isMutable())
        wipe(const_cast<char*>(bytes.constData()), std::size_t(bytes.size()));
    bytes.clear();
}

namespace {

// All of them, in their full width: the C library's copies and searches use
// the widest registers of the machine.
void clearVectorRegisters()
{
#if defined(__x86_64__)
#define QNV_VECTOR_REGISTERS "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", \
                             "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15"
    if (__builtin_cpu_supports("avx")) {
        asm volatile("vzeroall" : : : QNV_VECTOR_REGISTERS);
    } else {
        asm volatile("pxor %%xmm0, %%xmm0\n\tpxor %%xmm1, %%xmm1\n\tpxor %%xmm2, %%xmm2\n\tpxor %%xmm3, %%xmm3\n\t"
                     "pxor %%xmm4, %%xmm4\n\tpxor %%xmm5, %%xmm5\n\tpxor %%xmm6, %%xmm6\n\tpxor %%xmm7, %%xmm7\n\t"
                     "pxor %%xmm8, %%xmm8\n\tpxor %%xmm9, %%xmm9\n\tpxor %%xmm10, %%xmm10\n\t"
                     "pxor %%xmm11, %%xmm11\n\tpxor %%xmm12, %%xmm12\n\tpxor %%xmm13, %%xmm13\n\t"
                     "pxor %%xmm14, %%xmm14\n\tpxor %%xmm15, %%xmm15"
                     :
                     :
                     : QNV_VECTOR_REGISTERS);
    }
#undef QNV_VECTOR_REGISTERS
    // The sixteen more of AVX-512, which the C library uses there and no
    // code compiled for this target touches (so they need no clobbers).
    if (__builtin_cpu_supports("avx512f")) {
        asm volatile("vpxord %zmm16, %zmm16, %zmm16\n\tvpxord %zmm17, %zmm17, %zmm17\n\t"
                     "vpxord %zmm18, %zmm18, %zmm18\n\tvpxord %zmm19, %zmm19, %zmm19\n\t"
                     "vpxord %zmm20, %zmm20, %zmm20\n\tvpxord %zmm21, %zmm21, %zmm21\n\t"
                     "vpxord %zmm22, %zmm22, %zmm22\n\tvpxord %zmm23, %zmm23, %zmm23\n\t"
                     "vpxord %zmm24, %zmm24, %zmm24\n\tvpxord %zmm25, %zmm25, %zmm25\n\t"
                     "vpxord %zmm26, %zmm26, %zmm26\n\tvpxord %zmm27, %zmm27, %zmm27\n\t"
                     "vpxord %zmm28, %zmm28, %zmm28\n\tvpxord %zmm29, %zmm29, %zmm29\n\t"
                     "vpxord %zmm30, %zmm30, %zmm30\n\tvpxord %zmm31, %zmm31, %zmm31");
    }
#endif
}

} // namespace

[[gnu::noinline]] void scrubStack()
{
    unsigned char area[16 * 1024];
    ::explicit_bzero(area, sizeof area);
    // The area counts as used, so the wipe is neither dropped nor the frame shrunk.
    asm volatile("" : : "r"(area) : "memory");
    clearVectorRegisters();
}

} // namespace SecureMemory
