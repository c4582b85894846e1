/*
 * Maps a reply number to its route, with a switch for the exceptions and a table lookup for the
 * rest. The switch cases come first, so they override the parser table; a number found only in the
 * table gets the parser of its own number with body input. Control then reaches a shared step that
 * adds the callback from the second table, unless a case has already returned a finished route. A
 * number with neither a case nor a table entry yields an empty optional.
 */
#include "trade/core/TradeReplyRoutes.h"

#include <algorithm>
#include <array>

namespace trade {

namespace {

// Replies read by the parser of the same number, from their body.
constexpr std::array kParsedReplies = {
    // parsers with two unnamed arguments
    11101, 11103, 11105, 11107, 11109, 11111, 11115, 11117, 11123, 11125, 11127, 11131, 11133, 11135,
    11137, 11141, 11143, 11147, 11149, 11151, 11153, 11901, 11903, 11905, 11907, 11909, 11913, 11915,
    11917, 11919, 11925, 11927, 12009, 12011, 12019, 12021, 12025, 12027, 12029, 12053, 12057, 12059,
    12069, 12073, 12075, 12077, 12079, 12083, 12085, 12087, 12093, 12095, 12097, 12099, 12101, 12121,
    12125, 12127, 12131, 12133, 12135, 12137, 12139, 12141, 12143, 12145, 12147, 12149, 12151, 12153,
    12155, 12181, 12183, 12185, 12187, 12191, 12193, 12195, 12197, 12199, 12201, 12203, 12205, 12211,
    12225, 12227, 12235, 12243, 12247, 12249, 12251, 12253, 12255, 12283, 12285, 12295, 12297, 12301,
    12305, 12307, 12309, 12313, 12315, 12317, 12319, 12321, 12323, 12325, 12327, 12329, 12333, 12335,
    12341, 12343, 12345, 12347, 12349, 12351, 12353, 12365, 12369, 12371, 12375, 12377, 12379, 12381,
    12383, 12385, 12387, 12389, 12391, 12395, 12397, 12399, 12401, 12405, 12407, 12409, 12411, 12417,
    12419, 12421, 12423, 12425, 12427, 12431, 12453, 12455, 12467, 12475, 12477, 12479, 12493, 12509,
    12511, 12513, 12515, 12517, 12521, 12523, 12557, 12559, 12599, 12601, 12603, 12605, 12607, 12611,
    12613, 12615, 12617, 12619, 12621, 12625, 12627, 12635, 12651, 12653, 12655, 12657, 12659, 12661,
    12663, 12665, 12667, 12671, 12675, 12677, 12679, 12693, 12695, 12697, 12699, 12701, 12703, 12705,
    12707, 12709, 12711, 12727, 12773, 12879, 12881, 12883, 13009, 13029, 13055, 13059, 13071, 13075,
    13081, 13083,
    // parsers with the length argument
    12231, 12233, 12287, 12289, 12291, 12403, 12437, 12439, 12447, 12519, 12527, 12561, 12563, 12565,
    12567, 12569, 12571, 12573, 12575, 12577, 12579, 12581, 12583, 12585, 12587, 12589, 12591, 12595,
    12775, 12777, 12779, 12815, 12817, 12819,
};
// The two terms are the sizes of the two groups above, so adding or removing a number means
// changing its group's term. Only the total is checked: a duplicated or mistyped number still
// passes.
static_assert(kParsedReplies.size() == 212 + 34);

// Replies followed by the callback of their own number.
constexpr std::array kOwnCallbacks = {
    11125, 11135, 11137, 11141, 11143, 11147, 11149, 11155, 11917, 11927, 12057, 12059, 12065,
    12073, 12087, 12345, 12377, 12427, 12431, 12437, 12635, 13009, 13029, 13057, 13065,
};

template <typename Array>
bool contains(const Array& numbers, int n)
{
    // Linear scan, so the tables need no sort order.
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

} // namespace

std::optional<ReplyRoute> replyRoute(int number)
{
    std::optional<ReplyRoute> route;
    switch (number) {
    case 11101:
        route = ReplyRoute{11101, ReplyParserInput::Body, 0, true};
        break;
    case 12010:
    case 12011:
        // A failure of 12010 goes to the parser of 12011 too, and observers
        // see 12010.
        route = ReplyRoute{12011, ReplyParserInput::Body, 12011};
        return route;
    case 12633:
        route = ReplyRoute{11123};
        break;
    case 12637:
        route = ReplyRoute{11127};
        break;
    case 12639:
        route = ReplyRoute{11131};
        break;
    // 13057 and 13065 pick up their callbacks in the shared step below; 13089 is not in that table
    // and keeps callback 0.
    case 13057:
    case 13065:
    case 13089:
        route = ReplyRoute{number, ReplyParserInput::WholeText};
        break;
    // Parser 0 inside a present route differs from no route: the number stays off the failure path
    // and still gets its own callback below.
    case 11155:
    case 12065:
        route = ReplyRoute{0};
        break;
    case 12079:
        // No callback of its own: it shares 11927's.
        return ReplyRoute{12079, ReplyParserInput::Body, 11927};
    case 12121:
        return ReplyRoute{12121, ReplyParserInput::Body, 12121};
    default:
        if (contains(kParsedReplies, number))
            route = ReplyRoute{number};
        break;
    }
    // Looks up the incoming number, not the parser's: 12377 gives parser 12377 and callback 12377,
    // while 12633 gives parser 11123 and callback 0. A callback entry alone creates no route.
    if (route && contains(kOwnCallbacks, number))
        route->callback = number;
    return route;
}

} // namespace trade
