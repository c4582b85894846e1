#pragma once
// PROTECTOR: the trading side's idle time-out setting, one process-wide
// buffer of 40 bytes with a fixed layout that the idle-logout thread, the
// time-out screen and the saved file all share:
//
//   bytes  0..19  the chosen row of the time-out list, zero-terminated decimal text
//   bytes 20..39  the time-out in minutes, zero-terminated decimal text ("0": none)
//
// Each text therefore holds at most 19 bytes. The buffer is reached only
// through these functions, which take a lock, so the idle-logout thread may
// read while the main thread writes. The buffer starts zero-filled; the
// market engine writes the defaults (row "8", 10 minutes) at start.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace PROTECTOR {

inline constexpr qsizetype kSize = 40;        // bytes of the whole buffer
inline constexpr qsizetype kFieldSize = 20;   // bytes per text, terminator included
inline constexpr qsizetype kMaxText = kFieldSize - 1;
inline constexpr qsizetype kRowOffset = 0;
inline constexpr qsizetype kMinutesOffset = 20;

// The chosen row / the minutes: the bytes of that field up to its first zero.
[[nodiscard]] QByteArray row();
[[nodiscard]] QByteArray minutes();

// Store a text in its field: at most 19 bytes are kept (a longer text is cut
// there), the rest of the field is zero-filled.
void setRow(QByteArrayView text);
void setMinutes(QByteArrayView text);

// Row "8", minutes "10".
void setDefaults();

// A copy of all 40 bytes, in the layout above.
[[nodiscard]] QByteArray bytes();

} // namespace PROTECTOR
