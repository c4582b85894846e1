#pragma once
// The two quote records of the order forms: fixed text slots shared with
// the forms, which read them by position.
//
//   R11103  580 bytes: 29 slots of 20 bytes, filled by reply 11103 (the
//           quote of a stock order form); slot k starts at byte 20k
//   R12567  532 bytes: fields 1-25 of 20 bytes, then field 26 (the
//           contract name) of 32 bytes, filled by reply 12567 (the quote
//           of a stock-option form); field f starts at byte 20(f-1)
//
// Every slot holds a zero-terminated text. A value longer than its slot is
// cut at the last whole UTF-8 character that leaves room for the
// terminator, so neither the neighbouring slot nor the text is damaged.
// Both records are cleared by logout (the catalogue registers that) and by
// the reply that fills them. Main thread only.

#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

namespace trade {

inline constexpr qsizetype kR11103Slots = 29;
inline constexpr qsizetype kR11103SlotSize = 20;
inline constexpr qsizetype kR12567Fields = 26;
inline constexpr qsizetype kR12567FieldSize = 20;
inline constexpr qsizetype kR12567NameSize = 32;

// The tag of each slot of R11103, in slot order (1159 has none).
inline constexpr int kR11103Tags[kR11103Slots] = {
    1021, 1003, 1181, 1178, 1036, 1037, 1172, 1173, 1156, 1157, 1158, 1160, 1161, 1151, 1152,
    1153, 1154, 1155, 1167, 1168, 1169, 1170, 1171, 1162, 1163, 1164, 1165, 1166, 3801,
};
// The tag of each field of R12567 (index 0 is field 1); 0 for fields 4
// and 5, which no reply fills.
inline constexpr int kR12567Tags[kR12567Fields] = {
    2294, 1181, 1178, 0, 0, 1156, 1157, 1158, 1160, 1161, 1151, 1152, 1153,
    1154, 1155, 1167, 1168, 1169, 1170, 1171, 1162, 1163, 1164, 1165, 1166, 1037,
};

// The length of value that fits a slot of this size with its terminator:
// at most size - 1 bytes, ending on a whole UTF-8 character.
[[nodiscard]] qsizetype fittingLength(QByteArrayView value, qsizetype slotSize);

// Slot k (0-28) of R11103 as bytes and as text.
[[nodiscard]] QByteArray r11103Slot(qsizetype k);
[[nodiscard]] QString r11103Text(qsizetype k);
// Slot k of the tag (the first slot of that tag); -1 for a tag without one.
[[nodiscard]] qsizetype r11103SlotOfTag(int tag);
void setR11103Slot(qsizetype k, QByteArrayView value);

// Field f (1-26) of R12567 as bytes and as text.
[[nodiscard]] QByteArray r12567Field(qsizetype f);
[[nodiscard]] QString r12567Text(qsizetype f);
// Field f of the tag; 0 for a tag without one.
[[nodiscard]] qsizetype r12567FieldOfTag(int tag);
void setR12567Field(qsizetype f, QByteArrayView value);

} // namespace trade

extern trade::FixedBuffer<trade::kR11103Slots * trade::kR11103SlotSize> R11103;
extern trade::FixedBuffer<25 * trade::kR12567FieldSize + trade::kR12567NameSize> R12567;
