/*
 * Writes an answer body in memory through one WireWriter: a head of four numbers, then the rows
 * one after another. A row has its fixed columns first, then the optional groups whose mask bits
 * are set, in ascending bit order. Nothing is written for an absent group, so a reader must take
 * the groups from the mask and walk them in this same order.
 */
#pragma once
// The body of a sorted-list answer (2955) for the benchmarks: `rows`
// Shenzhen shares of list `kind` with every column group of the mask filled;
// `tick` moves the latest price (a later answer of the same list).

#include "util/WireCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

inline QByteArray stockListBody(quint16 mask, int rows, quint16 kind = 0, int tick = 0)
{
    QByteArray out;
    WireWriter w(&out);
    w.WriteUnsignedShortNum(kind);
    w.WriteUnsignedShortNum(mask);
    w.WriteUnsignedShortNum(3800);
    w.WriteShortNum(short(rows));
    for (int i = 0; i < rows; ++i) {
        w.WriteNSString(QStringLiteral("SZ%1").arg(i, 6, 10, QChar(u'0')));
        w.WriteNSString(QStringLiteral("样本股%1").arg(i));
        w.WriteByte(2);
        w.WriteByte(1);
        // Only the third value moves with tick: row 2 with tick 3 gives 1002, 1007, 1020, 1032,
        // 992, and 5002 with bit 30 set.
        for (int v : {1000 + i, 1005 + i, 1015 + i + tick, 1030 + i, 990 + i, 0x40000000 | (5000 + i)})
            w.WriteIntNum(v);
        if (mask & 0x0001) {
            w.WriteUnsignedShortNum(100);
            w.WriteIntNum(123456 + i);
        }
        if (mask & 0x0002)
            w.WriteIntNum(60000 + i);
        if (mask & 0x0004)
            w.WriteIntNum(300 + i);
        // Mask 145 is 0x0091, so of these four bits only 0x0010 matches and the row gets one
        // short.
        for (quint16 bit : {0x0008, 0x0010, 0x0020, 0x0040})
            if (mask & bit)
                w.WriteShortNum(short(100 + i));
        if (mask & 0x0080)
            w.WriteByte(char(i % 5));
        const struct {
            quint16 bit;
            int ints;
        } intGroups[] = {{0x0100, 2}, {0x0200, 2}, {0x0400, 4}};
        // Mask 0x0700 writes 2 + 2 + 4 ints, each group starting again at 1234 + i.
        for (const auto& g : intGroups)
            if (mask & g.bit)
                for (int k = 0; k < g.ints; ++k)
                    w.WriteIntNum(1234 + i + k);
        if (mask & 0x0800) {
            w.WriteShortNum(short(-1500 + i));
            w.WriteShortNum(short(250 + i));
            for (int k = 0; k < 3; ++k)
                w.WriteIntNum(123456 + k);
            w.WriteByte(7);
            w.WriteByte(12);
        }
        if (mask & 0x1000)
            for (int k = 0; k < 8; ++k)
                w.WriteIntNum(70000 + i + k);
    }
    return out;
}
