/*
 * Builds the reply as one text of tag=value fields, each ended by byte 0x01, from a fixed table of
 * holdings. The head comes first, then each record between its 21002 and 21003 fields, then a
 * closing 21001. The count 14 is written out in head and tail, so adding a row means changing
 * those too.
 */
#pragma once
// The holdings reply (11147) of the loopback peer's account, as the trading
// server sends it: 14 records of ten fields, names in UTF-8.

#include <QtCore/QByteArray>

inline QByteArray holdingsReply()
{
    struct Row {
        const char* code;
        const char* name;
        int quantity;
        int sellable;
        double cost;
        double latest;
    };
    static const Row rows[] = {
        {"600000", "浦发银行", 2000, 2000, 10.25, 10.3},  {"600036", "招商银行", 1000, 1000, 33.12, 32.58},
        {"600519", "贵州茅台", 100, 100, 1688.0, 1712.5},  {"601318", "中国平安", 500, 300, 42.35, 41.98},
        {"601398", "工商银行", 5000, 5000, 5.12, 5.23},    {"600028", "中国石化", 3000, 3000, 6.01, 5.96},
        {"600900", "长江电力", 800, 800, 24.56, 25.11},    {"000001", "平安银行", 1500, 1500, 11.56, 11.5},
        {"000002", "万科A", 1200, 1200, 8.95, 8.62},       {"000333", "美的集团", 400, 400, 62.3, 63.45},
        {"000651", "格力电器", 600, 0, 38.7, 38.92},       {"000858", "五粮液", 200, 200, 145.6, 143.2},
        {"002415", "海康威视", 700, 700, 31.88, 32.15},    {"300750", "宁德时代", 100, 100, 178.9, 181.23},
    };
    // The literals are split after each \x01 because a hex escape would otherwise swallow the
    // digits of the next tag.
    QByteArray text("8=QNV1.0\x01" "21004=11147\x01" "1289=14\x01" "21000=14\x01");
    int i = 0;
    for (const Row& r : rows) {
        const bool sh = r.code[0] == '6';
        // The parentheses matter: tag + '=' alone would move the pointer instead of joining text.
        auto field = [&text](const char* tag, const QByteArray& value) { text += tag + ('=' + value) + '\x01'; };
        field("21002", QByteArray::number(i));
        field("1036", r.code);
        field("1037", r.name);
        field("1060", QByteArray::number(r.quantity));
        field("1061", QByteArray::number(r.sellable));
        field("1062", QByteArray::number(r.cost, 'f', 3));
        field("1181", QByteArray::number(r.latest, 'f', 3));
        field("1064", QByteArray::number(r.quantity * r.latest, 'f', 2));
        // Negative for a loss: 600036 gives 1000 * (32.58 - 33.12) = -540.00.
        field("1320", QByteArray::number(r.quantity * (r.latest - r.cost), 'f', 2));
        field("1019", sh ? "A123456789" : "0123456789");
        field("1021", sh ? "3" : "2");
        // The postfix increment closes the record with the index that opened it, then moves on.
        field("21003", QByteArray::number(i++));
    }
    text += "21001=14\x01";
    return text;
}
