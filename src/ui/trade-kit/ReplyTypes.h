#pragma once
// The type numbers the trading screens give their requests, by function.
//
// A request builder that takes a type keeps it in the engine's field of
// that function (SearchHQType for 11102, type12124 for 12124 ...), and
// every screen on the observer list hears every reply, so a screen acts on
// a reply only while that field holds its own number. Two screens with one
// number for one function would take each other's replies: each function's
// numbers are listed here once, and a repeated number fails to compile.
//
// Constants only; any thread.

#include <initializer_list>

namespace replytype {

namespace detail {
constexpr bool distinct(std::initializer_list<int> types)
{
    for (const int* a = types.begin(); a != types.end(); ++a) {
        for (const int* b = a + 1; b != types.end(); ++b) {
            if (*a == *b)
                return false;
        }
    }
    return true;
}
} // namespace detail

// 11102, the security quote (SearchHQType).
inline constexpr int kQuoteStockOrder = 3;
inline constexpr int kQuoteWarrant = 6;
inline constexpr int kQuoteIntention = 20;
inline constexpr int kQuoteDealConfirm = 21;
inline constexpr int kQuoteCollateralOrder = 25;
inline constexpr int kQuoteCreditOrder = 26;
inline constexpr int kQuoteCollateralTransfer = 27;
inline constexpr int kQuoteSecuritiesRepay = 28;
inline constexpr int kQuoteNewShare = 39;
static_assert(detail::distinct({kQuoteStockOrder, kQuoteWarrant, kQuoteIntention, kQuoteDealConfirm,
                                kQuoteCollateralOrder, kQuoteCreditOrder, kQuoteCollateralTransfer,
                                kQuoteSecuritiesRepay, kQuoteNewShare}),
              "two screens share a quote type");

// 11110, the maximum buyable quantity (TYPE11110).
inline constexpr int kMaxBuyStockOrder = 0;
inline constexpr int kMaxBuyIntention = 3;
inline constexpr int kMaxBuyWarrant = 4;
inline constexpr int kMaxBuyDealConfirm = 6;
inline constexpr int kMaxBuyCollateralOrder = 10;
static_assert(detail::distinct({kMaxBuyStockOrder, kMaxBuyIntention, kMaxBuyWarrant, kMaxBuyDealConfirm,
                                kMaxBuyCollateralOrder}),
              "two screens share an 11110 type");

// 11146, the holdings (TYPE11146).
inline constexpr int kHoldingsIntention = 5;
inline constexpr int kHoldingsDealConfirm = 7;
inline constexpr int kHoldingsStockOrder = 10;
inline constexpr int kHoldingsList = 20;
static_assert(detail::distinct({kHoldingsIntention, kHoldingsDealConfirm, kHoldingsStockOrder, kHoldingsList}),
              "two screens share an 11146 type");

// 12124, the quantities and amounts of the credit account (type12124).
inline constexpr int kAmountNewShare = 7;
inline constexpr int kAmountSecuritiesRepay = 13;
inline constexpr int kAmountCashRepay = 14;
inline constexpr int kAmountCreditOrder = 15;
inline constexpr int kAmountCollateralIn = 17;
inline constexpr int kAmountCollateralOut = 18;
static_assert(detail::distinct({kAmountNewShare, kAmountSecuritiesRepay, kAmountCashRepay, kAmountCreditOrder,
                                kAmountCollateralIn, kAmountCollateralOut}),
              "two screens share a 12124 type");

// 12026, the credit order (TYPE12026).
inline constexpr int kCreditCashRepay = 4;
inline constexpr int kCreditSecuritiesRepay = 5;
inline constexpr int kCreditOrder = 6;
static_assert(detail::distinct({kCreditCashRepay, kCreditSecuritiesRepay, kCreditOrder}),
              "two screens share a 12026 type");

// 12130, the credit account's holdings (TYPE12130).
inline constexpr int kCreditHoldingsList = 0;
inline constexpr int kCreditHoldingsCollateralSell = 1;
static_assert(detail::distinct({kCreditHoldingsList, kCreditHoldingsCollateralSell}),
              "two screens share a 12130 type");

// 12134, the collateral order (TYPE12134): the direction.
inline constexpr int kCollateralBuy = 0;
inline constexpr int kCollateralSell = 1;

// 12072, the quotation-transfer order (TYPE12072).
inline constexpr int kTransferDealConfirm = 1;
inline constexpr int kTransferIntention = 2;
static_assert(detail::distinct({kTransferDealConfirm, kTransferIntention}), "two screens share a 12072 type");

} // namespace replytype
