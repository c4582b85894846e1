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
inline constexpr int kQuoteTransferForm = 30;
inline constexpr int kQuoteNewShare = 39;
inline constexpr int kQuoteListedRedemption = 0;
inline constexpr int kQuoteListedPurchase = 1;
inline constexpr int kQuoteListedSubscription = 2;
inline constexpr int kQuoteSplitMerge = 8;
inline constexpr int kQuoteMoneyFundPurchase = 9;
inline constexpr int kQuoteMoneyFundRedemption = 10;
inline constexpr int kQuoteEtf = 31;
inline constexpr int kQuoteNeeqDealConfirm = 36;
inline constexpr int kQuoteNeeqMutual = 37;
inline constexpr int kQuoteNeeqOrder = 38;
inline constexpr int kQuoteVote = 41;
inline constexpr int kQuoteSecuritiesLock = 35;
static_assert(detail::distinct({kQuoteSecuritiesLock, kQuoteStockOrder, kQuoteWarrant, kQuoteIntention, kQuoteDealConfirm,
                                kQuoteCollateralOrder, kQuoteCreditOrder, kQuoteCollateralTransfer,
                                kQuoteSecuritiesRepay, kQuoteTransferForm, kQuoteNewShare, kQuoteListedRedemption,
                                kQuoteListedPurchase, kQuoteListedSubscription, kQuoteSplitMerge,
                                kQuoteMoneyFundPurchase, kQuoteMoneyFundRedemption, kQuoteEtf, kQuoteVote,
                                kQuoteNeeqDealConfirm, kQuoteNeeqMutual, kQuoteNeeqOrder}),
              "two screens share a quote type");

// 12566 and 12570, the stock-option contract quote and maximum (TYPE12566,
// TYPE12570).
inline constexpr int kOptionQuoteExercise = 0;
inline constexpr int kOptionQuoteOrder = 1;
static_assert(detail::distinct({kOptionQuoteExercise, kOptionQuoteOrder}), "two screens share a 12566 type");
inline constexpr int kOptionMaxLock = 0;
inline constexpr int kOptionMaxExercise = 1;
inline constexpr int kOptionMaxOrder = 2;
static_assert(detail::distinct({kOptionMaxLock, kOptionMaxExercise, kOptionMaxOrder}),
              "two screens share a 12570 type");

// 11104, the funds (TYPE11104).
inline constexpr int kFundsFundSubscription = 1;
inline constexpr int kFundsFundPurchase = 2;
inline constexpr int kFundsListedSubscription = 3;
inline constexpr int kFundsListedPurchase = 4;
inline constexpr int kFundsPlan = 6;
inline constexpr int kFundsAssetQuery = 12;
inline constexpr int kFundsMoneyFund = 14;
inline constexpr int kFundsStockList = 20;
inline constexpr int kFundsBankTransfer = 11;  // the bank transfer's look at the funds of a transfer out
inline constexpr int kFundsCashProducts = 21;  // the cash-product registration and new reserved withdrawal
// The repurchase list asks the new reserved withdrawal's funds for it.
inline constexpr int kFundsReservedWithdrawal = kFundsCashProducts;
inline constexpr int kFundsReservedAmount = 13;  // the change of a reserved withdrawal's amount
static_assert(detail::distinct({kFundsFundSubscription, kFundsFundPurchase, kFundsListedSubscription,
                                kFundsListedPurchase, kFundsPlan, kFundsAssetQuery, kFundsMoneyFund, kFundsStockList,
                                kFundsBankTransfer, kFundsCashProducts, kFundsReservedAmount}),
              "two screens share an 11104 type");

// 11110, the maximum buyable quantity (TYPE11110).
inline constexpr int kMaxBuyStockOrder = 0;
inline constexpr int kMaxBuyIntention = 3;
inline constexpr int kMaxBuyWarrant = 4;
inline constexpr int kMaxBuyDealConfirm = 6;
inline constexpr int kMaxBuyCollateralOrder = 10;
inline constexpr int kMaxBuySplitMerge = 5;
static_assert(detail::distinct({kMaxBuyStockOrder, kMaxBuyIntention, kMaxBuyWarrant, kMaxBuyDealConfirm,
                                kMaxBuyCollateralOrder, kMaxBuySplitMerge}),
              "two screens share an 11110 type");

// 11146, the holdings (TYPE11146).
inline constexpr int kHoldingsIntention = 5;
inline constexpr int kHoldingsCollateralTransfer = 6;
inline constexpr int kHoldingsDealConfirm = 7;
inline constexpr int kHoldingsStockOrder = 10;
inline constexpr int kHoldingsList = 20;
inline constexpr int kHoldingsListedRedemption = 3;
inline constexpr int kHoldingsMoneyFundRedemption = 4;
static_assert(detail::distinct({kHoldingsIntention, kHoldingsCollateralTransfer, kHoldingsDealConfirm,
                                kHoldingsStockOrder, kHoldingsList, kHoldingsListedRedemption,
                                kHoldingsMoneyFundRedemption}),
              "two screens share an 11146 type");

// 12124, the quantities and amounts of the credit account (type12124).
inline constexpr int kAmountNewShare = 7;
inline constexpr int kAmountSecuritiesRepay = 13;
inline constexpr int kAmountCashRepay = 14;
inline constexpr int kAmountCreditOrder = 15;
inline constexpr int kAmountCollateralIn = 17;
inline constexpr int kAmountCollateralOut = 18;
inline constexpr int kAmountEtf = 20;
inline constexpr int kAmountNeeqOrder = 0;
inline constexpr int kAmountNeeqDealConfirm = 4;
static_assert(detail::distinct({kAmountNewShare, kAmountSecuritiesRepay, kAmountCashRepay, kAmountCreditOrder,
                                kAmountCollateralIn, kAmountCollateralOut, kAmountEtf, kAmountNeeqOrder,
                                kAmountNeeqDealConfirm}),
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
inline constexpr int kCreditHoldingsTransfer = 2;
static_assert(detail::distinct({kCreditHoldingsList, kCreditHoldingsCollateralSell, kCreditHoldingsTransfer}),
              "two screens share a 12130 type");

// 12134, the collateral order (TYPE12134): the direction.
inline constexpr int kCollateralBuy = 0;
inline constexpr int kCollateralSell = 1;

// 12150, the collateral transfer (TYPE12150): the in and out forms.
inline constexpr int kTransferEntrustIn = 0;
inline constexpr int kTransferEntrustOut = 1;
inline constexpr int kTransferIn = 3;
inline constexpr int kTransferOut = 4;
static_assert(detail::distinct({kTransferEntrustIn, kTransferEntrustOut, kTransferIn, kTransferOut}),
              "two screens share a 12150 type");

// 12072, the quotation-transfer order (TYPE12072).
inline constexpr int kTransferDealConfirm = 1;
inline constexpr int kTransferIntention = 2;
static_assert(detail::distinct({kTransferDealConfirm, kTransferIntention}), "two screens share a 12072 type");

// 12526, the NEEQ order (TYPE12526).
inline constexpr int kNeeqOrder = 0;
inline constexpr int kNeeqDealConfirm = 4;
inline constexpr int kNeeqMutual = 6;
static_assert(detail::distinct({kNeeqOrder, kNeeqDealConfirm, kNeeqMutual}), "two screens share a 12526 type");

// 11906, the fund holdings (TYPE11906).
inline constexpr int kFundHoldingsList = 0;
inline constexpr int kFundHoldingsRedemption = 1;
inline constexpr int kFundHoldingsConversion = 2;
static_assert(detail::distinct({kFundHoldingsList, kFundHoldingsRedemption, kFundHoldingsConversion}),
              "two screens share an 11906 type");

// 11916, the fund information (SFundCodeType; 7 turns the reply into a
// record list, so no screen uses it).
inline constexpr int kFundInfoRedemption = 0;
inline constexpr int kFundInfoSubscription = 1;
inline constexpr int kFundInfoPurchase = 2;
inline constexpr int kFundInfoList = 3;
inline constexpr int kFundInfoDividend = 4;
inline constexpr int kFundInfoConversionOut = 5;
inline constexpr int kFundInfoConversionIn = 6;
inline constexpr int kFundInfoPlanCode = 8;
inline constexpr int kFundInfoPlanCompany = 9;
static_assert(detail::distinct({kFundInfoRedemption, kFundInfoSubscription, kFundInfoPurchase, kFundInfoList,
                                kFundInfoDividend, kFundInfoConversionOut, kFundInfoConversionIn, kFundInfoPlanCode,
                                kFundInfoPlanCompany, 7}),
              "two screens share an 11916 type");

// 11924, the fund companies (TYPE11924; 1 and 3 change the reply's form).
inline constexpr int kCompaniesFundMenu = 0;
inline constexpr int kCompaniesWealthMenu = 2;
inline constexpr int kCompaniesPlan = 5;
static_assert(detail::distinct({kCompaniesFundMenu, kCompaniesWealthMenu, kCompaniesPlan, 1, 3}),
              "two screens share an 11924 type");

// 12282 and 12184, the risk level and the risk questionnaire (TYPE12282,
// TYPE12184).
inline constexpr int kRiskFundMenu = 0;
inline constexpr int kRiskFundGate = 1;
inline constexpr int kRiskTradeMenu = 4;
inline constexpr int kRiskWealthMenu = 5;
static_assert(detail::distinct({kRiskFundMenu, kRiskFundGate, kRiskTradeMenu, kRiskWealthMenu}),
              "two screens share a risk type");

// 12018, 12342 and 12424, the exchange-side fund orders (TYPE12018,
// TYPE12342, TYPE12424), and 11116's split and merge (TYPE11116).
inline constexpr int kListedFundSubscription = 0;
inline constexpr int kListedFundPurchase = 1;
inline constexpr int kListedFundRedemption = 2;
static_assert(detail::distinct({kListedFundSubscription, kListedFundPurchase, kListedFundRedemption}),
              "two screens share a 12018 type");
inline constexpr int kMoneyFundPurchase = 0;
inline constexpr int kMoneyFundRedemption = 1;
static_assert(detail::distinct({kMoneyFundPurchase, kMoneyFundRedemption}), "two screens share a 12342 type");
inline constexpr int kEtfOrder = 2;
inline constexpr int kSplitMergeOrder = 3;
// The ordinary stock order's 11116 (TYPE11116).
inline constexpr int kStockOrder = 0;
static_assert(detail::distinct({kStockOrder, kSplitMergeOrder}), "two screens share an 11116 type");

// 12376, the agreement list (TYPE12376).
inline constexpr int kAgreementsESignMenu = 0;
inline constexpr int kAgreementsSignPage = 2;
inline constexpr int kAgreementsRepurchaseList = 1;  // the signing list of screen 49
inline constexpr int kAgreementsWealthMenu = 3;      // the wealth centre's e-contract rows
static_assert(detail::distinct({kAgreementsESignMenu, kAgreementsSignPage, kAgreementsRepurchaseList,
                                kAgreementsWealthMenu}),
              "two screens share a 12376 type");

// 12378, an agreement document's text (TYPE12378).
inline constexpr int kAgreementTextListPage = 0;
inline constexpr int kAgreementTextSignPage = 1;
static_assert(detail::distinct({kAgreementTextListPage, kAgreementTextSignPage}), "two screens share a 12378 type");

// 12380, an agreement's signature (TYPE12380).
inline constexpr int kAgreementSignListPage = 2;
inline constexpr int kAgreementSignSignPage = 3;
static_assert(detail::distinct({kAgreementSignListPage, kAgreementSignSignPage}), "two screens share a 12380 type");

} // namespace replytype
