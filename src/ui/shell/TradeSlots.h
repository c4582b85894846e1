#pragma once
// The trading screens by name: the slot of each in the trading screen
// manager's table. The market side (through ITradingEntry) and the trading
// side open screens by these names, never by a bare number, so a screen
// moved to another slot moves for every caller.
//
// Constants only.

namespace tradeslot {

enum Slot : int {
    kTradeMenu = 0,                   // TradeMenu, the ordinary account's menu
    kTransferMenu = 1,                // TransferMenuController
    kMobileVerification = 9,          // DHVerifed
    kBankTransfer = 11,               // BankTransferController
    kQueryHost = 13,                  // CollectionQueriesController
    kHistoryHost = 16,                // HistoricalCommissionController
    kProtector = 17,                  // ProtectorController
    kStockOrder = 20,                 // EntrustBuy
    kFundsCollecting = 22,            // FundsCollecting
    kFundsFlitting = 23,              // FundsFlitting
    kWarrant = 24,                    // Warrant
    kMarginMenu = 28,                 // MarginMenu
    kCollateralOrder = 29,            // MarginGeneralTrading
    kCreditOrder = 30,                // MarginTransaction
    kCashRepay = 31,                  // CashRepayments
    kSecuritiesRepay = 32,            // Coupons
    kMarginQueries = 33,              // MarginQueriesController
    kMarginAssets = 34,               // MarginAssetQueryController
    kMarginHistory = 35,              // MarginHistoryQueryController
    kMarginBalance = 36,              // MarginBalanceTable
    kContractMenu = 37,               // ContractQueriesMenu
    kMarginSources = 38,              // MarginSourceQueryTable
    kUnderlyingMenu = 39,             // UnderlyingSecuritiesMenu
    kMarginBankTransfer = 40,         // MarginBankTransferController
    kCollateralTransferMenu = 41,     // CollateralTransferMenu
    kCollateralEntrust = 42,          // CollateralEntrustController
    kMoneyCenterMenu = 43,            // MoneyCenterMenu
    kFundQueries = 44,                // FundQueriesCOntroller
    kPriceRepurchaseList = 49,        // WTPriceRepurchaseController
    kAgreementSignList = 52,          // WTEContactSignView
    kProductContractSign = 54,        // EContactSignView
    kAgreementSign = 55,              // AgreemengSignController
    kCallCenter = 60,                 // CallCentersMenu, the customer-service menu
    kHelpLine = 61,                   // HelpLine
    kChatSeatList = 62,               // IMComunicationList
    kBranchSeatTalk = 63,             // YingyebuTalkItem
    kHeadSeatTalk = 64,               // ZongbuTalkItem
    kExpertTalk = 65,                 // ZongbuZhuanJiaTalkItem
    kCustomerManagerTalk = 66,        // CustomManger
    kHistoryTalkItem = 67,            // HistoryTalkItem
    kAdviserTalk = 68,                // TouZiGuWenItem
    kSystemMessages = 69,             // SystemMSGView
    kESignMenu = 70,                  // TradeEContactMenu
    kAccountPass = 74,                // AccountPass
    kFundsPass = 88,                  // FundsPass
    kCollateralLogin = 92,            // CollateralTransferLogin
    kCollateralTransfer = 93,         // NewCollateralTransfer
    kDebtContracts = 96,              // DutyMoneyTable
    kCollateralHistory = 97,          // CollateralTransferHistoryController
    kLiabilitySummary = 98,           // MarginLiabilityCollection
    kDeliveryForm = 99,               // DeliveryForm
    kPermissionSet = 107,             // TradePermissionSet
    kSignStatus = 108,                // SignStatusQuery
    kCustomerVote = 109,              // CustomerVote
    kCustomerInfo = 110,              // CustomerIF
    kNewShare = 111,                  // PurchaseNewStock
    kCreditLimits = 117,              // MarginCreditLimitQueryVerticalViewController
    kNeeqMenu = 118,                  // NewSanBanMenuViewController
    kNeeqOrder = 119,                 // NSBPriceTransactionViewController
    kNeeqDealConfirm = 120,           // NSBBarginTransactionViewController
    kNeeqMutualReport = 121,          // NSBHBBarginTransactionViewController
    kMarginMoneyCenterMenu = 112,     // MarginMoneyCenterMenu
    kMarginMoneyCenter = 113,         // MarginMoneyCenterController
    kEContractMenu = 115,             // EContractMenuController
    kEContractFlow = 122,             // ElectronicContractsFlowController
    kEContractFlowForm = 123,         // ElectronicContractsFlowForm
    kStockOptionMenu = 124,           // StockOptionMenu
    kSecuritiesLock = 128,            // the securities lock and unlock form
    kCreditChange = 130,              // CreditchangesController
    kCreditChangeList = 131,          // CreditchangesTableController
    kCreditChangeForm = 132,          // CreditchangesForm
    kCreditDebt = 137,                // MarginCreditDebtTableController
    kNewShareBatch = 138,             // NewShareBatchViewController
    kHKConnectOrder = 139,            // the HK-connect order form
};

} // namespace tradeslot
