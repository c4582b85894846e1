#pragma once
// Where the dispatcher sends each reply number: which parser of the
// trading function catalogue reads it, with which input, and which
// function-specific observer callback follows.
//
// Numbers without a route take the failure path: their "21008=" and
// "21009=" fields, when present, give the error text. Plain data, any
// thread.

#include <optional>

namespace trade {

enum class ReplyParserInput {
    Body,       // the fields after the function-number field, separators turned to 0
    WholeText,  // the whole reply text as received, separators intact
};

struct ReplyRoute {
    int parser = 0;  // number of the catalogue parser (ExplanFix<parser>String); 0: none
    ReplyParserInput input = ReplyParserInput::Body;
    int callback = 0;  // number of the specific callback (fire<callback>); 0: none
    // The login reply: the session head is filled from the whole text first.
    bool fillsSessionHead = false;
};

// The route of a reply number; nothing when the number has none.
[[nodiscard]] std::optional<ReplyRoute> replyRoute(int number);

} // namespace trade
