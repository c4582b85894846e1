#pragma once
// The column configuration of the trading lists.
//
// The server decides which columns each trading list shows: the login reply
// (11101, third record section) carries, per list reply number N, the
// ordered columns as field ids (the tag whose value fills the column) and
// titles. They are kept in one pair of lists per reply number,
// HeadersN (titles) and fieldsN (field ids as decimal text); entry i of both
// describes column i and both always have the same length. List screens
// read the pairs directly and fall back to their own fixed layout when a
// pair is empty.
//
// The four stock-option lists 12569, 12575, 12581 and 12587 have a second
// pair with the suffix Reconfig: the same columns with two of them merged
// into one first column of id "20000" (name and code of the contract, or
// code and name of the security).
//
// One configuration value reads "N,k,id=title:cid=title:c..." (c one
// character that is skipped). Reply numbers without a pair are ignored.
//
// TradeDataEngine inherits this store, so the pairs are engine fields
// (engine->Headers11105). Main thread only, like the rest of the engine.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <array>

// The 142 list replies that have a column pair, ascending.
#define QNV_TRADE_COLUMN_REPLIES(X) \
    X(11105) X(11125) X(11133) X(11135) X(11137) X(11141) X(11143) X(11147) \
    X(11149) X(11151) X(11153) X(11907) X(11909) X(11913) X(11917) X(11925) \
    X(11927) X(12025) X(12029) X(12051) X(12075) X(12087) X(12093) X(12097) \
    X(12099) X(12123) X(12127) X(12131) X(12133) X(12139) X(12141) X(12143) \
    X(12145) X(12147) X(12149) X(12153) X(12155) X(12181) X(12191) X(12195) \
    X(12199) X(12203) X(12211) X(12225) X(12227) X(12243) X(12249) X(12253) \
    X(12255) X(12285) X(12287) X(12291) X(12295) X(12301) X(12315) X(12319) \
    X(12321) X(12323) X(12325) X(12327) X(12341) X(12345) X(12347) X(12351) \
    X(12353) X(12369) X(12371) X(12375) X(12377) X(12383) X(12389) X(12391) \
    X(12395) X(12397) X(12399) X(12401) X(12403) X(12407) X(12411) X(12417) \
    X(12419) X(12423) X(12427) X(12431) X(12437) X(12439) X(12453) X(12455) \
    X(12467) X(12511) X(12515) X(12517) X(12519) X(12521) X(12523) X(12557) \
    X(12559) X(12569) X(12573) X(12575) X(12577) X(12579) X(12581) X(12587) \
    X(12589) X(12591) X(12599) X(12601) X(12605) X(12611) X(12615) X(12617) \
    X(12619) X(12621) X(12625) X(12627) X(12635) X(12655) X(12657) X(12659) \
    X(12661) X(12663) X(12665) X(12667) X(12677) X(12679) X(12693) X(12697) \
    X(12699) X(12703) X(12705) X(12707) X(12709) X(12711) X(12727) X(12775) \
    X(12777) X(12779) X(12815) X(12817) X(12819) X(13083)

class TradeColumnConfig {
public:
    static constexpr int kColumnReplyCount = 142;
    // Id of the merged first column of the Reconfig pairs.
    static constexpr char16_t kMergedColumnId[] = u"20000";

    // Titles and field ids of one list reply (pointers into this store).
    struct ColumnPair {
        QStringList* headers = nullptr;
        QStringList* fields = nullptr;
        explicit operator bool() const { return headers && fields; }
    };
    struct ConstColumnPair {
        const QStringList* headers = nullptr;
        const QStringList* fields = nullptr;
        explicit operator bool() const { return headers && fields; }
    };

    // The reply numbers with a pair, ascending.
    [[nodiscard]] static const std::array<int, kColumnReplyCount>& columnReplies();

    // The pair of a reply number (one of the 142, or 12441); empty when it
    // has none.
    [[nodiscard]] ColumnPair columnPair(int number);
    [[nodiscard]] ConstColumnPair columnPair(int number) const;
    // The Reconfig pair of 12569, 12575, 12581 or 12587; empty otherwise.
    [[nodiscard]] ColumnPair reconfigPair(int number);
    [[nodiscard]] ConstColumnPair reconfigPair(int number) const;

    // Empties every pair: the 142, the four Reconfig pairs and 12441's.
    void clearColumnConfig();

    // What became of one configuration value.
    enum class ConfigOutcome {
        Applied,      // columns appended to the reply's pair
        NoPair,       // a reply number without a pair: ignored
        Unusable,     // no "," or no decimal reply number: skipped (one warning)
    };
    // Reads one configuration value and appends its columns to the pair of
    // its reply number (12377: the pair is emptied first, so the last value
    // for it wins). For the four option lists the columns also go to the
    // Reconfig pair, which is then merged. Items are read while the value
    // lasts; an item without "=" has no id and title to tell apart and is
    // skipped (the pair stays aligned); the last item may lack its ":" and
    // trailing character.
    ConfigOutcome applyColumnConfig(QStringView value);

    // The column pairs, named after their reply numbers.
#define QNV_DECLARE_COLUMN_PAIR(N) \
    QStringList Headers##N;         \
    QStringList fields##N;
    QNV_TRADE_COLUMN_REPLIES(QNV_DECLARE_COLUMN_PAIR)
#undef QNV_DECLARE_COLUMN_PAIR

    // Emptied with the others; no configuration fills it.
    QStringList Headers12441;
    QStringList fields12441;

    // The option lists with their merged first column.
    QStringList Headers12569Reconfig;
    QStringList fields12569Reconfig;
    QStringList Headers12575Reconfig;
    QStringList fields12575Reconfig;
    QStringList Headers12581Reconfig;
    QStringList fields12581Reconfig;
    QStringList Headers12587Reconfig;
    QStringList fields12587Reconfig;

    // The over-the-counter product lists are also set through setters.
    void setHeaders12693(const QStringList& v) { Headers12693 = v; }
    void setFields12693(const QStringList& v) { fields12693 = v; }
    void setHeaders12697(const QStringList& v) { Headers12697 = v; }
    void setFields12697(const QStringList& v) { fields12697 = v; }
    void setHeaders12699(const QStringList& v) { Headers12699 = v; }
    void setFields12699(const QStringList& v) { fields12699 = v; }
    void setHeaders12703(const QStringList& v) { Headers12703 = v; }
    void setFields12703(const QStringList& v) { fields12703 = v; }
    void setHeaders12705(const QStringList& v) { Headers12705 = v; }
    void setFields12705(const QStringList& v) { fields12705 = v; }
    void setHeaders12707(const QStringList& v) { Headers12707 = v; }
    void setFields12707(const QStringList& v) { fields12707 = v; }
    void setHeaders12709(const QStringList& v) { Headers12709 = v; }
    void setFields12709(const QStringList& v) { fields12709 = v; }
    void setHeaders12711(const QStringList& v) { Headers12711 = v; }
    void setFields12711(const QStringList& v) { fields12711 = v; }

    // The type of the last column-configuration request (12064).
    int TYPE12065 = 0;
};
