#pragma once
// Wiping memory that held a secret (a password, a session key, a reply
// text that carries one), in ways the compiler may not drop.
//
// Thread-safe; every function works on the caller's own memory.

#include <cstddef>

class QByteArray;

namespace SecureMemory {

// Overwrites the bytes with zeros.
void wipe(void* data, std::size_t size);

// Overwrites the array's bytes even where other copies share them (they
// read zeros from then on), then clears this copy. For bytes whose other
// holders would free them unwiped and read them no more. Static data (a
// literal) is left alone.
void wipeShared(QByteArray& bytes);

// Overwrites the stack below the caller's frame (16 KB) and zeroes the
// vector registers. Copies of bytes go through the vector registers, and
// calls that save those registers (the dynamic linker resolving a symbol
// for the first time, a signal) spill them onto the stack, where they stay
// after every buffer was wiped: the copies already spilled below the caller
// are overwritten, and the registers hold nothing for a later spill,
// wherever the stack stands then. Call it once a secret's bytes were
// handled, from the frame that handed them on.
void scrubStack();

} // namespace SecureMemory
