"""The trading peer's one table: every function it answers, the request it
expects and the reply it serves. See trade_catalogue for the field specs.

Replies: Paged (1289 total, the page's records), Records (21000 and every
record), Single (one record) or Handler (a method of the peer: the login
road, the order book and the functions with state).
"""

import datetime
import os
from collections import OrderedDict

import trade_fund as tf
import trade_option as opt
import trade_repurchase
import trade_sources as src
from trade_book import HK_STOCKS
from trade_credit import (APPLICATION_TAGS, FINANCING, LIMIT_TAGS, SHORT, STATEMENT_TAGS, credit_applications,
                          credit_contracts, credit_limits, credit_statement, credit_transfers)
from trade_catalogue import Fn, Handler, Paged, Records, Single

PAGE = "1206:n 1277:n"
DATES = "1022:d 1023:d"
MSG = Single((1208, "操作成功"))

# Columns of the lists (tags the rows carry, in order).
C_CANCEL = "1036 1037 1026 1040 1041 1043 1042 1039 1019 1021 1003 1047 1800"
C_ORDERS = "1036 1037 1026 1040 1041 1043 1047 1046 1042 1039 1019 1021 1048 1800"
C_DEALS = "1036 1037 1026 1046 1047 1048 1027 1294 1042 1019 1021"
C_HIST_ORDERS = "1045 1036 1037 1026 1040 1041 1043 1047 1046 1042 1039 1019 1021"
C_HIST_DEALS = "1045 1036 1037 1026 1046 1047 1048 1027 1294 1042 1019"
C_FLOW = "1045 1081 1080 1083 1036 1037 1047 1028"
C_DELIVERY = "1045 1036 1037 1026 1046 1047 1048 1049 1083 1042 1019"
C_HOLDINGS = "1036 1037 1060 1061 1062 1181 1064 1320 1019 1021"
C_LUCKY = "1036 1037 1056 1057 1058"
C_FUND_ORDERS = "1038 1090 1091 1111 1093 1282 1043 1042 1115 1114 1027 1283 1800"
C_OPT_CONTRACT = "2285 2290 2287 2288 2289 1181 1021"
C_OPT_ORDERS = "2285 2290 1026 1040 1041 1043 1047 1046 1048 1042 1039 1019 1800 1036 1037"
C_OPT_DEALS = "2285 2290 1026 1046 1047 1048 1027 1294 1042 1036 1037"
C_OPT_POS = "2285 2290 1060 1061 1062 1181 1064 1320 1019"
C_OPT_HIST = "1045 2285 2290 1026 1040 1041 1043 1047 1046 1042"
C_HK = "1036 1037 1060 1061 1062 1181 1064 1320 1019 1021"
C_CREDIT = "1036 1037 1022 1023 1040 1041 1080 1083 1221 1042 1028"
C_CONTRACT = "1221 1036 1037 1463 1040 1041 1080 1022 1023 1019 1028"
C_GENERIC = "1045 1036 1037 1026 1040 1041 1048 1042 1043 1800"
C_PRODUCT = "6002 2363 6003 2352 2353 2354 2355 1028"
C_PRODUCT_ORDERS = "6002 2363 1026 1040 1041 1043 1042 1039 1800 1036 1037 1047 1048"
C_REPO = "1036 1037 1684 1040 1041 1048 1042 1022 1023 1221 1800"
C_NEEQ = "1036 1037 1026 1040 1041 1043 1047 1046 1042 1039 1019 1347 1800"


def _margin(number, title, fields, columns=C_CREDIT, domain="stock", layout="before", shape=Paged):
    return Fn(number, title, fields, shape(src.generated(domain), columns), layout)


# The batch subscription lists: the client puts its three local columns
# after the third, so name, code and price come first.
BATCH_COLUMNS = "1037 1036 1041 2297 2296 1285 1462 1021 1019"


TABLE = [
    # --- login road and account functions (no session head before the login) ---
    Fn(13028, "手机验证", "2002", Handler("on_13028"), head="none"),
    Fn(13054, "短信验证", ["2002", "2002 9040 1208"], Handler("on_13054"), head="none"),
    Fn(13056, "注册短信", "", Handler("on_registration"), head="none"),
    Fn(13088, "注册短信", "", Handler("on_registration"), head="none"),
    Fn(13064, "读取手机号", "1205", Handler("on_13064"), head="none"),
    Fn(13058, "客户经理", "1021 1019", Handler("on_13058"), head="none"),
    Fn(13006, "绑定账号", "2002 2007 1021 1016 1019 1005", Handler("on_bind"), head="none"),
    Fn(13010, "解除绑定", "2002 2007 1021 1016 1019 1005", Handler("on_bind"), head="none"),
    Fn(13008, "账号列表", "1205 2002 2007 32003", Handler("on_13008"), head="none"),
    Fn(12058, "地区列表", PAGE + " 1203", Handler("on_12058"), head="none"),
    Fn(12056, "营业部列表", PAGE + " 1203 1295", Handler("on_12056"), head="none"),
    Fn(12120, "登录确认", "1205 1207 1203 1005 1016 1030", Handler("on_12120"), head="none"),
    Fn(13074, "下载自选股", "2002 1016", Handler("on_13074"), head="none"),
    Fn(13080, "上传自选股", "2002 1016", Handler("on_13080"), head="none", optional=True),
    Fn(11100, "账号登录", [
        "1030 1750 1005 1016 1205 1203 1021 1019 1325 1329 1330 9006",
        "1030 1750 1005 1016 1205 1203 1021 1019 1325 1329 1330 9006 1552=1",
        "1030 1750 1005 1016 1205 1203 1021 1019 1324 1325 1329 1330 9006",
        "1030 1750 1005 1016 1205 1203 1021 1019 1324 1325 1329 1330 9006 1552=1",
        "1030 1750 1005 1016 1205 1203 1021 1019 1324 1332 1325 1329 1330 9006",
        "1030 1750 1005 1016 1205 1203 1021 1019 1324 1332 1325 1329 1330 9006 1552=1",
        "1030 1005 1016 1205 1203 1021 1019 1332 1324 1325 1329 1330",
        "1030 1005 1016 1205 1203 1021 1019 1332 1324 1325 1329 1330 9006 2315=1",
    ], Handler("on_login"), head="none", optional=True),
    Fn(13070, "设置", "1005 1016 1324 1208", Handler("on_13070"), layout="joined"),
    Fn(12010, "账号类型", "1208 1205", Handler("on_12010"), layout="joined", head="free"),
    Fn(11154, "股东账号", PAGE, Handler("on_11154"), layout="any", optional=True),
    Fn(11106, "修改交易密码", "1032", Handler("on_11106"), layout="joined"),
    Fn(11108, "修改资金密码", "1349 1031 1033", Handler("on_11108"), layout="joined"),
    Fn(12064, "列配置", "1325", Handler("on_12064"), layout="joined"),

    # --- stock orders and order-form queries ---
    Fn(11102, "证券行情", "1003 1036:!", Handler("on_quote")),
    Fn(11104, "资金查询", ["1028 1234 1026", "1028 1234"], Records(src.currency_funds, "1028 1077 1078 1065 1087 1415")),
    Fn(11110, "最大可买", ["1021 1019 1003 1036:! 1041:p? 1078 1247",
                           "1026 1021 1019 1003 1036:! 1041:p? 1078 1247"], Handler("on_max_quantity")),
    Fn(11114, "撤单", "1212 1036 1037 1026 1042 1019 1003 1800", Handler("on_cancel"), layout="joined"),
    # 1026 70 and 71 split and merge a structured fund (no price); a buy or sell needs one (trade_handlers).
    Fn(11116, "委托下单", ["1026=0|1|70|71 1021 1019:! 1003 1036:! 1041:p_ 1029 1040:q",
                           "1026=0|1|70|71 1021 1019:! 1003 1036:! 1041:p_ 1029 1040:q 1396 1515"], Handler("on_order")),

    # --- stock account queries ---
    Fn(11132, "交易撤单", "1206:n 1277:n 1036 1026", Paged(src.book_orders("stock", True), C_CANCEL),
       layout="any", optional=True),
    Fn(11134, "当日委托", "1206:n 1277:n 1036 1026", Paged(src.book_orders("stock"), C_ORDERS),
       layout="any", optional=True),
    Fn(11136, "历史委托", DATES + " " + PAGE, Paged(src.generated(), C_HIST_ORDERS), layout="any", optional=True),
    Fn(11140, "当日成交", PAGE + " 1217 1036 1026", Paged(src.book_deals("stock"), C_DEALS),
       layout="any", optional=True),
    Fn(11142, "历史成交", DATES + " " + PAGE + " 1217 1036 1026", Paged(src.generated(), C_HIST_DEALS),
       layout="any", optional=True),
    Fn(11146, "持股明细", ["1019 1036 " + PAGE,
                           "21010 1205 1207 1203 1005 1016 1030 1750 1019 1036 " + PAGE],
       Paged(src.book_positions("stock"), C_HOLDINGS), layout="any", optional=True, explicit=True),
    Fn(11148, "配号查询", DATES + " " + PAGE, Paged(src.generated("stock"), C_LUCKY)),
    Fn(11150, "资金流水", DATES + " 1028 " + PAGE, Paged(src.generated(), C_FLOW), layout="joined"),
    Fn(11152, "交割单", PAGE + " " + DATES + " 1028", Paged(src.generated(), C_DELIVERY)),

    # --- further stock functions ---
    Fn(12020, "权证行权", "1021 1019:! 1003 1036:! 1041:p? 1040:q", Handler("on_exercise"), layout="joined"),
    Fn(12072, "股份报价转让", "1026 1021 1019:! 1036:! 1041:p 1040:q 1059 1347", Handler("on_contract_order")),
    Fn(12074, "意向行情查询", PAGE + " 1036 1026", Paged(src.intention_quotes,
                                                     "1036 1037 1026 1040 1041 1059 1347 1382 1018 1024 1027 "
                                                     "1248 1346 1348")),
    Fn(12084, "基金定时定额取消", "1115 1090 1038 1042:!", Handler("on_plan_cancel")),
    Fn(12086, "基金定时定额查询", PAGE, Paged(tf.plans, "1090 1091 1093 1022 1023 1042 1115 1038 1397 1398"),
       layout="any", optional=True),
    Fn(12344, "当日委托", "1036 1214 " + PAGE, Paged(src.fund_orders, C_FUND_ORDERS + " 1036 1037 1026 "
                                                                        "1039 1040 1041 1047 1048 1214"),
       layout="any", optional=True),
    Fn(12348, "撤单", "1036 1042:! 1019 1021 1800", Handler("on_fund_cancel"), layout="any", optional=True),
    Fn(12350, "持仓查询", "21010 1205 1207 1203 1005 1016 1030 1036 1552 " + PAGE,
       Paged(src.book_positions("stock"), C_HOLDINGS), explicit=True),
    Fn(12426, "当日委托查询", PAGE, Paged(src.generated(), C_ORDERS), layout="any", optional=True),
    Fn(12430, "历史委托查询", DATES + " " + PAGE, Paged(src.generated(), C_HIST_ORDERS), layout="any",
       optional=True),
    Fn(12508, "新股申购", "1021 1019:! 1036:! 1041:p 1040:q", Handler("on_subscribe")),
    Fn(12512, "新股申购", "1021 1019:! 1036:! 1041:p 1040:q", Handler("on_subscribe")),
    Fn(12594, "股东席位", "", Records(src.fixed(lambda ctx: [
        {1019: acc, 1021: code, 1059: "%06d" % (31001 + k)} for k, (code, acc) in enumerate(ctx.book.shareholders)]),
        "1019 1021 1059"), layout="both"),

    # --- bank-securities and fund transfers ---
    Fn(11122, "银证转账", "1193=0|1 1186:! 1031 1189 1192:p 1028", Handler("on_transfer"), layout="any"),
    Fn(11124, "转账查询", "1186 " + DATES + " " + PAGE + " 1028",
       Paged(Handler("transfer_rows"), "1191 1195 1187 1193 1192 1196 1028 1042 1083 1274"), layout="any",
       optional=True),
    Fn(11126, "银行余额", "1186:! 1031 1189 1028", Handler("on_bank_balance"), layout="any"),
    Fn(11130, "银行列表", "", Records(src.fixed(src.banks), "1186 1187 1303 1339 1340 1028 1017"), layout="any"),
    Fn(12632, "银证转账", "1193=0|1 1186:! 1031 1189 1192:p 1028 2315", Handler("on_transfer")),
    Fn(12634, "转账查询", "1186 " + DATES + " " + PAGE + " 1028 2315",
       Paged(Handler("transfer_rows"), "1191 1195 1187 1193 1192 1196 1028 1042 1083 1274")),
    Fn(12636, "银行余额", "1186:! 1031 1189 1028 2315", Handler("on_bank_balance"), layout="joined"),
    Fn(12638, "银行列表", "2315", Records(src.fixed(src.banks), "1186 1187 1303 1339 1340 1028 1017")),
    Fn(12092, "资金账号明细", "", Records(src.fixed(src.fund_accounts), "1017 1028 1078 1079 1187 1415"),
       layout="joined"),
    Fn(12094, "资金调拨", "1405:! 1406:! 1192:p 1028 1031", Handler("on_allocate"), layout="joined"),
    Fn(12096, "历史调拨流水", "1028 " + DATES + " " + PAGE,
       Paged(src.fund_moves, "1045 1405 1406 1192 1028 1196"), layout="joined"),
    Fn(12098, "当日调拨流水", "1028 " + PAGE, Paged(src.fund_moves, "1195 1405 1406 1192 1028 1196"),
       layout="joined"),
    Fn(12100, "资金归集", "1406:! 1028 1031", Handler("on_pool"), layout="joined"),

    # --- e-contracts and NEEQ ---
    Fn(12376, "电子签约", PAGE + " 1026", Paged(src.fixed(src.agreements),
                                                "1862 1863 1864 1043 1021 1800 1819 1865 1866 1867 6007 6008")),
    Fn(12378, "签署协议", "1864:! 1868:! 1800", Handler("on_agreement_text")),
    Fn(12380, "签署账户协议", "1864:! 1026=0 1021 1019 6007 6008 1800", Handler("on_agreement_sign")),
    Fn(12382, "协议列表", PAGE, Paged(src.fixed(src.product_contracts), "1090 1091 1115 1863 1871 1800 1865 1867")),
    Fn(12384, "产品合同查询", "1090:! 1115 1868:! 1800", Handler("on_contract_text")),
    Fn(12386, "产品合同签署", "1090:! 1115 1026=0 1800", Handler("on_contract_sign")),
    Fn(12436, "电子合同状态查询", "1090 " + PAGE, Paged(src.generated("fund"), "1090 1091 1115 1043 1045 1800"),
       layout="any", optional=True),
    Fn(12438, "电子合同流水", "1090 " + DATES + " " + PAGE, Paged(src.generated("fund"),
                                                                 "1045 1090 1091 1026 1043 1028 1800")),
    Fn(12476, "权限状态", "1925:! 1021 1019", Handler("on_permission_status"), layout="joined"),
    Fn(12478, "开通权限", "1026 1021 1019 1925:!", Handler("on_permission")),
    Fn(12526, "股转委托", "1026:! 1021 1019:! 1036:! 1041:p? 1040:q 1059 2324 1347 2325 1024",
       Handler("on_neeq_order")),
    Fn(12598, "股转委托查询", PAGE + " 1214 1036 1026 1042", Paged(src.book_orders("neeq"), C_NEEQ)),
    Fn(12600, "股转撤单查询", PAGE + " 1036 1026 1042", Paged(src.book_orders("neeq", True), C_NEEQ)),

    # --- margin orders and repayments ---
    Fn(12124, "可用数量", ["1026:! 1021 1019 1036 1041:p? 1028",
                           "1026:! 1021 1019 1036 1041:p? 1028 1221 1906"], Handler("on_12124"), head="collateral"),
    Fn(12026, "信用委托", ["1026=1|2|3|4|5|6 1021 1019 1036 1041:p? 1040:n? 1028 1558 1221 1990",
                           "1026=1|2|3|4|5|6 1021 1019 1036 1041:p? 1040:n? 1028 1558 1221"],
       Handler("on_margin_order")),
    Fn(12134, "担保品买卖", "1026=0|1 1021 1019:! 1003 1036:! 1041:p 1040:q", Handler("on_credit_order")),
    Fn(12136, "信用撤单", "1212 1036 1037 1026 1042 1019 1003 1800", Handler("on_cancel")),
    Fn(12150, "担保品划转", ["1026=1|2 1021 1019:! 1036:! 1040:q 1661",
                             "1026=1|2 1021 1019:! 1036:! 1040:q 1661 1715"], Handler("on_collateral_transfer")),
    Fn(12182, "划转撤单", "1212 1036 1037 1026 1042 1019 1003 1021 1800", Handler("on_transfer_cancel")),
    Fn(12230, "信用委托", "1026:! 1021 1019:! 1003 1036:! 1213 1029 1040:q", Handler("on_contract_order")),
    Fn(12232, "合约委托", "1026:! 1021 1019:! 1036:! 1213 1040:q 1221", Handler("on_contract_order")),
    Fn(12234, "普通账户登录", ["21010 1030 1207 1005 1016:! 1205 1203 1021 1019 1329 1330",
                               "21010 1030 1207 1005 1016:! 1205 1203 1021 1019 1329 1330 1755"],
       Handler("on_collateral_login"), explicit=True, auth="session"),
    Fn(12420, "授信额度变更", "1475:p? 1485:p? 1026", Handler("on_credit_limit_apply")),

    # --- margin queries ---
    Fn(12126, "未了结融资负债订单", PAGE + " 1028", Paged(credit_contracts(FINANCING), C_CONTRACT)),
    Fn(12028, "未了结融券负债订单", PAGE + " 1036 1019", Paged(credit_contracts(SHORT), C_CONTRACT)),
    Fn(12130, "持仓查询", PAGE + " 1036 1019", Paged(src.book_positions("stock"), C_HOLDINGS)),
    Fn(12132, "资产查询", ["1028 1234", "1028 1234 1026"],
       Records(src.book_funds, "1028 1077 1078 1065 1087 1415 1079")),
    Fn(12138, "当日委托查询", PAGE + " 1036 1026", Paged(src.book_orders("stock"), C_ORDERS)),
    Fn(12140, "撤单查询", PAGE + " 1036 1026", Paged(src.book_orders("stock", True), C_CANCEL)),
    Fn(12142, "当日成交查询", PAGE + " 1036 1026 1217", Paged(src.book_deals("stock"), C_DEALS)),
    _margin(12144, "历史委托查询", DATES + " " + PAGE, C_HIST_ORDERS),
    _margin(12146, "历史成交查询", DATES + " " + PAGE + " 1217 1036 1026", C_HIST_DEALS),
    _margin(12148, "资金流水查询", DATES + " " + PAGE + " 1028", C_FLOW),
    _margin(12152, "担保品证券查询", PAGE + " 1036", "1036 1037 1062 1021 1028"),
    _margin(12154, "融券券源查询", PAGE + " 1036", "1036 1037 1060 1062 1021"),
    Fn(12180, "担保品划转撤单", PAGE + " 1036 1214", Paged(credit_transfers(True), C_CANCEL)),
    _margin(12224, "融资负债汇总", PAGE + " 1036"),
    _margin(12226, "融券负债汇总", PAGE + " 1036"),
    _margin(12242, "合同查询", PAGE, "1221 1022 1023 1475 1485 1028 1043"),
    _margin(12252, "融资买入标的券", PAGE + " 1036", "1036 1037 1062 1021 1028"),
    _margin(12254, "融券卖出标的券", PAGE + " 1036", "1036 1037 1062 1021 1028"),
    _margin(12320, "负债变动流水", DATES + " " + PAGE),
    Fn(12322, "已了结融资负债订单", PAGE + " " + DATES, Paged(credit_contracts(FINANCING, True), C_CONTRACT)),
    Fn(12324, "已了结融券负债订单", PAGE + " " + DATES, Paged(credit_contracts(SHORT, True), C_CONTRACT)),
    Fn(12326, "资产负债查询", "1028 " + PAGE, Paged(credit_statement, STATEMENT_TAGS)),
    Fn(12352, "信用上限查询", PAGE, Paged(credit_limits, LIMIT_TAGS)),
    Fn(12368, "负债合约", PAGE, Paged(credit_contracts(FINANCING), C_CONTRACT)),
    Fn(12370, "负债合约", PAGE, Paged(credit_contracts(SHORT), C_CONTRACT)),
    _margin(12416, "信用负债查询", PAGE),
    Fn(12422, "授信变更查询", DATES + " " + PAGE, Paged(credit_applications, APPLICATION_TAGS)),
    _margin(12452, "投票查询", PAGE + " 1036", "1036 1037 6020 6021 6017 6018 6019 1045"),
    Fn(12466, "担保品划转流水查询", DATES + " " + PAGE, Paged(credit_transfers(), C_GENERIC), layout="joined"),
    _margin(12510, "配号查询", DATES + " " + PAGE, C_LUCKY),
    Fn(12514, "新股组合申购", "", Records(src.fixed(lambda ctx: _new_share_rows(ctx)), BATCH_COLUMNS),
       layout="before"),
    Fn(12516, "新股组合申购", "", Records(src.fixed(lambda ctx: _new_share_rows(ctx)), BATCH_COLUMNS),
       layout="before"),
    Fn(12518, "定价申报行情", PAGE + " 1036 1026 1347", Paged(src.neeq_declarations, "1036 1037 1026 1040 1041 1347 1059"),
       "before"),
    _margin(12522, "中签查询", DATES + " " + PAGE, C_LUCKY),
    _margin(12558, "新股委托查询", "1021 1019 " + PAGE, C_GENERIC),
    Fn(13082, "申购新股", PAGE, Paged(src.fixed(lambda ctx: _new_share_rows(ctx)), "1036 1037 9018 1041 1462 9017 1021")),

    # --- risk assessment, customer information and permissions ---
    Fn(12068, "问卷答案", "1334 1333 1322", Single((1208, "提交成功")), layout="after"),
    Fn(12076, "风险问卷", "1352 1353", Handler("on_questionnaire_values"), layout="after"),
    Fn(12184, "风险测评", "1352 1353 1350=0|1 1671=1|2", Handler("on_questionnaire"), layout="after"),
    Fn(12186, "提交答案", "1350=0|1 1671=1|2 1333:!", Handler("on_answers"), layout="after"),
    Fn(12246, "网上投票", "1021 1019:! 1036:! 1041:p? 1040:q", Handler("on_vote")),
    Fn(12282, "风险信息查询", "1671=1|2", Handler("on_risk_info")),
    Fn(12332, "退市整理板", "1820=0|1 1021=2|3", Handler("on_board_status")),
    Fn(12334, "退市整理板开通", "1026 1021=2|3 1019:! 1820=0|1", Handler("on_board_open")),
    Fn(12364, "客户信息", "", Handler("on_customer"), layout="after"),
    Fn(12474, "交易权限设置", "", Records(src.fixed(src.permissions), "1956 1925 1819"), layout="joined"),

    # --- open-end funds ---
    Fn(11900, "基金委托", ["1088=0|1|2 1090:! 1093:p? 1092:p? 1097",
                           "1088=0|1|2 1090:! 1093:p? 1092:p? 1097 1096 1396 1515",
                           "1088=0|1|2 1090:! 1093:p? 1092:p? 1097 1396 1515 1583"],
       Handler("on_fund_order")),
    Fn(11902, "基金撤单", "1090 1042:! 1038 1092 1800", Handler("on_fund_cancel_order"), layout="joined"),
    Fn(11904, "基金转换", ["1090:! 1095:! 1093 1092:p 1396 1515", "1090:! 1095:! 1093 1092:p 1396 1515 1583"],
       Handler("on_fund_conversion"), layout="joined"),
    Fn(11906, "份额明细", [PAGE, "1090 " + PAGE], Paged(tf.holdings, tf.HOLDING_TAGS)),
    Fn(11908, "委托查询", DATES + " " + PAGE + " 1214", Paged(tf.orders, tf.ORDER_TAGS)),
    Fn(11912, "历史成交", DATES + " " + PAGE, Paged(tf.deals, tf.DEAL_TAGS)),
    Fn(11914, "分红方式", "1090:! 1096=1|4", Handler("on_fund_method"), layout="joined"),
    Fn(11916, "基金信息", ["1090 " + PAGE, "1090 " + PAGE + " 1321 1395", "1090 " + PAGE + " 1321 1395 1115 1412"],
       Paged(tf.fund_info, tf.FUND_INFO_TAGS)),
    Fn(11918, "基金开户", "1115:! 1031 1182 1185 1290 2002 1025 1293=0|1 1114 1018 1184 1183",
       Handler("on_fund_open"), layout="joined"),
    Fn(11924, "基金公司", ["1011 " + PAGE, "1011 " + PAGE + " 1115"],
       Paged(src.fixed(lambda ctx: [{1115: c, 1089: n} for c, n in src.FUND_COMPANIES]), "1115 1089")),
    Fn(11926, "基金账户", PAGE, Paged(tf.fund_accounts, tf.ACCOUNT_TAGS)),
    Fn(12052, "客户资料", "", Handler("on_customer_data"), layout="both"),
    Fn(12078, "风险类型", "", Records(src.fixed(lambda ctx: [
        {1322: str(n), 1336: name, 1354: str(low), 1355: str(high)} for n, name, low, high in src.RISK_TYPES]),
        "1322 1336 1354 1355"), layout="after"),

    # --- fund queries, ETF and investment plans ---
    Fn(12008, "撤单", "1800:!", Handler("on_fund_cancel_serial"), layout="joined"),
    Fn(12018, "场内基金委托", "1026=0|1|2 1021 1019:! 1003 1036:! 1041:p? 1040:q", Handler("on_listed_fund_order")),
    Fn(12024, "中签查询", DATES + " " + PAGE, Paged(src.generated(), C_LUCKY + " 1041")),
    Fn(12082, "基金定时定额登记", ["1115 1090:! 1093:p " + DATES + " 1397 1398",
                                   "1115 1090:! 1093:p " + DATES + " 1397 1398 1396 1515 1255"],
       Handler("on_fund_plan")),
    Fn(12342, "货币基金委托", "1026=0|1|2 1021 1019 1036:! 1040:q 1945", Handler("on_money_fund_order")),
    Fn(12346, "历史委托查询", "1036 " + DATES + " " + PAGE, Paged(src.generated("fund"), C_FUND_ORDERS),
       layout="joined"),
    Fn(12374, "短期理财产品份额", PAGE, Paged(src.generated("product"), "6002 2363 1092 1065 1123")),
    Fn(12424, "ETF申赎", "1906 1036:! 1026=0|1|2 1021 1019 1040:q", Handler("on_etf_order")),
    Fn(12446, "货币基金委托", "1026:! 1021 1019 1036:! 1040:q", Handler("on_contract_order")),
    Fn(12520, "产品委托", PAGE + " 1090 1115", Paged(src.generated("product"), C_PRODUCT_ORDERS)),
    Fn(12556, "申购额度查询", "1021 1019 " + PAGE, Paged(src.generated(), "1021 1019 1462 1045")),

    # --- repurchase ---
    Fn(12190, "新开回购", PAGE + " 1036", Paged(src.generated("repo"), "1036 1037 1684 1041 1040 1022 1023")),
    Fn(12192, "报价回购委托", "1021 1019 1036:! 1683 1040:q 1688 1684 1023", Handler("on_contract_order")),
    Fn(12194, "回购查询", PAGE + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12196, "不再续做", "1038 1221 1800", Single((1208, "不再续做设置成功"))),
    Fn(12198, "提前购回", PAGE + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12200, "提前购回委托", "1038 1221 1036 1019 1684 1042 1046 1050 1040", Handler("on_contract_order")),
    Fn(12202, "预约提前终止查询", [PAGE + " 1036", PAGE + " " + DATES + " 1036"], Paged(src.generated("repo"), C_REPO)),
    Fn(12204, "预约提前购回", "1038 1221 1039 1059 1287 1800", Single((1208, "预约成功"))),
    Fn(12210, "回购委托查询", PAGE, Paged(src.generated("repo"), C_REPO)),
    Fn(12248, "预约不再续做", PAGE + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12250, "预约不再续做", "1221 1039 1287 1800", Single((1208, "预约成功"))),
    Fn(12284, "质押券查询", PAGE, Paged(src.generated(), "1036 1037 1060 1062 1064 1019")),
    Fn(12286, "当日撤单", PAGE, Paged(src.generated("repo"), C_REPO)),
    Fn(12288, "当日撤单确认", "1042 1800", Single((1208, "撤单成功"))),
    Fn(12290, "历史委托查询", PAGE + " " + DATES + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12328, "可用资金", "", Handler("on_repo_funds"), layout="both"),
    Fn(12340, "历史成交查询", PAGE + " " + DATES + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12388, "标的证券查询", PAGE, Paged(src.generated(), "1036 1037 1021 1062")),
    Fn(12390, "品种信息查询", PAGE + " " + DATES, Paged(src.generated("repo"), C_REPO)),
    Fn(12394, "待购回合约查询", PAGE + " " + DATES, Paged(src.generated("repo"), C_REPO)),
    Fn(12396, "购回合约查询", PAGE + " " + DATES, Paged(src.generated("repo"), C_REPO)),
    Fn(12398, "延期合约查询", PAGE + " " + DATES, Paged(src.generated("repo"), C_REPO)),
    Fn(12400, "场外结算合约查询", PAGE + " " + DATES, Paged(src.generated("repo"), C_REPO)),
    Fn(12402, "自动展期合约查询", PAGE + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12404, "续做变更", "1021 1019 1036 1287 1800", Single((1208, "续做变更成功"))),
    Fn(12406, "预约查询", PAGE, Paged(src.generated("repo"), C_REPO)),
    Fn(12408, "提前购回预约撤单", "1800:!", Single((1208, "预约已撤销"))),
    Fn(12410, "未到期查询", PAGE + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12418, "成交查询", PAGE + " " + DATES + " 1036", Paged(src.generated("repo"), C_REPO)),
    Fn(12454, "理财产品委托查询", PAGE + " " + DATES + " 1214 1090", Paged(src.generated("product"),
                                                                         C_PRODUCT_ORDERS)),
    Fn(12492, "蔚禾通赎回确认", "1090:! 1115 1092:p 1583=0|1", Single((1208, "赎回申请已受理"))),

    # --- cash-management products ---
    Fn(12294, "澈泉通产品", PAGE, Paged(src.generated("product"), "1090 1091 1115 1042 1123"), layout="joined"),
    Fn(12296, "产品登记", "1115 1090:! 1026=0|1 1737:p?", Single((1208, "产品登记成功")), layout="joined"),
    Fn(12298, "澈泉通开通", "1552", Single((1208, "开通成功")), layout="joined"),
    Fn(12300, "汀兰盈合约", PAGE, Paged(src.generated("product"), "1042 1090 1091 1737 1043 1800 1022 1023")),
    Fn(12302, "澈泉通状态", "1552", Single((1208, "状态正常")), layout="joined"),
    Fn(12304, "修改汀兰盈", "1042 1026=0|1 1023:d 1737:p? 1800 1090", Single((1208, "合约修改成功"))),
    Fn(12306, "取消汀兰盈", "1042 1800 1090", Single((1208, "合约已取消"))),
    Fn(12308, "资金保留额度设置", "1042 1598 1737:p? 1800 1090", Single((1208, "保留额度设置成功"))),
    Fn(12310, "澄益汇状态", "1552", Single((1208, "状态正常")), layout="joined"),
    Fn(12312, "预约取款", "1192:p? 1287:d 1800 1090 1026=0|1|2 1186", Single((1208, "预约取款已受理"))),
    Fn(12314, "预约取款查询", PAGE, Paged(src.generated("product"), "1287 1192 1090 1091 1043 1800")),
    Fn(12316, "澄益汇解约", "1090:! 1115 1800", Single((1208, "解约成功")), layout="joined"),
    Fn(12318, "取款日期", PAGE, Paged(src.generated("product"), "1287 1090 1091")),

    # --- stock options (2315 = 1) ---
    Fn(12560, "期权委托", "1026=1|2|3|4|5|6 1021 1019:! 2285:! 1041:p 1040:q 2314 2315=1", opt.order),
    Fn(12562, "行权", "1019:! 1021 2285:! 1041:p? 1040:q 2315=1", opt.exercise),
    Fn(12564, "期权撤单", "1800:! 2315=1", Handler("on_option_cancel")),
    Fn(12566, "合约行情", "2285:! 1021 2315=1", Handler("on_option_quote")),
    Fn(12568, "合约列表", "2285 2287 2288 2315=1 " + PAGE, Handler("on_option_contracts", C_OPT_CONTRACT)),
    Fn(12570, "期权可用数量", "1026:! 1021 1019 2285 1041:p? 1213 2287 1755 2321 2315=1", opt.maximum),
    Fn(12572, "当日委托", PAGE + " 2285 2287 1026 1214 1042 2315=1",
       Paged(src.book_orders("option", code_tag=2285), C_OPT_ORDERS)),
    Fn(12574, "撤单", "2285 2287 1026 1042 " + PAGE + " 2315=1",
       Paged(src.book_orders("option", True, code_tag=2285), C_OPT_ORDERS + " 1021")),
    Fn(12576, "当日成交", PAGE + " 2285 2287 1026 1042 2315=1",
       Paged(src.book_deals("option", code_tag=2285), C_OPT_DEALS)),
    Fn(12578, "期权资金", "1028 2315=1", Records(src.book_funds, "1028 1077 1078 1474 1642 1834")),
    Fn(12580, "持仓", "2285 2286 " + PAGE + " 2315=1", Paged(src.book_positions("option", code_tag=2285), C_OPT_POS)),
    Fn(12582, "证券锁定解锁", "1026=1|2 1021 1019:! 2287:! 1040:q 1755 2321", opt.lock),
    Fn(12584, "期权市价委托", "1026=1|2|3|4|5|6 1021 1019:! 2285:! 1040:q 1213 2315=1", opt.order),
    Fn(12586, "可锁定证券", "1021 1019 1755 2321 2287 1026 " + PAGE + " 2315=1",
       Paged(opt.lockable, "1037 2287 1060 1061 1021 1019")),
    Fn(12588, "历史委托", DATES + " 2285 2287 1026 1042 " + PAGE + " 2315=1",
       Paged(src.generated("option"), C_OPT_HIST)),
    Fn(12590, "历史成交", DATES + " 2285 2287 1026 1042 " + PAGE + " 2315=1",
       Paged(src.generated("option"), C_OPT_HIST + " 1048 1027")),

    # --- OTC and bank-wealth products (2315 = 2) ---
    Fn(12602, "撤单", "1800:!", Handler("on_neeq_cancel")),
    Fn(12604, "产品列表", "6002 " + PAGE + " 1217 1036 1026 2315=2",
       Handler("on_products", C_PRODUCT + " 1036 1037 1026")),
    Fn(12606, "银行理财认购", "1026:! 6002:! 6003 1040:p 1945 1396 2315=2", Handler("on_contract_order")),
    Fn(12610, "份额查询", [PAGE + " 2315=2", "1090 " + PAGE + " 2315=2"],
       Paged(src.generated("product"), "6002 2363 1090 1091 1092 1065 1098 1123")),
    Fn(12612, "可用资金", "1026 6002:! 2315", Handler("on_product_funds")),
    Fn(12614, "当日委托", PAGE + " 1036 1026 2315=2", Paged(src.generated("product"), C_PRODUCT_ORDERS)),
    Fn(12616, "银行理财撤单", PAGE + " 1036 1026 2315=2", Paged(src.generated("product"), C_PRODUCT_ORDERS)),
    Fn(12618, "历史委托", DATES + " " + PAGE + " 2315=2", Paged(src.generated("product"), "1045 " + C_PRODUCT_ORDERS)),
    Fn(12620, "交割单", PAGE + " " + DATES + " 1028 2315=2", Paged(src.generated("product"), "1045 6002 2363 1026 "
                                                                                          "1047 1048 1042")),
    Fn(12624, "当日成交", PAGE + " 1217 1036 1026 2315=2", Paged(src.generated("product"), "6002 2363 1026 1046 "
                                                                                         "1047 1048 1027 1294")),
    Fn(12626, "历史成交", DATES + " " + PAGE + " 1217 1036 1026 2315=2",
       Paged(src.generated("product"), "1045 6002 2363 1026 1046 1047 1048 1027")),
    Fn(12692, "OTC产品查询", "6002 1395 3009 6032 " + PAGE + " 2315", Paged(src.generated("product"), C_PRODUCT)),
    Fn(12694, "OTC委托", "1026:! 1021 1019 6002:! 1041:p? 1040:p 1347 2325 1024 1396 2315", Handler("on_otc_order")),
    Fn(12696, "OTC持仓", "1019 1021 6002 " + PAGE + " 2315", Paged(src.generated("product"),
                                                                    "6002 2363 1092 1065 1123")),
    Fn(12698, "OTC撤单", "1026 1042 6002 " + PAGE + " 2315", Paged(src.generated("product"), C_PRODUCT_ORDERS)),
    Fn(12700, "OTC撤销", "1800:! 2315", Paged(src.fixed(lambda ctx: [{1208: "撤单成功", 1800: ctx.get(1800)}]),
                                              "1208 1800")),
    Fn(12702, "OTC当日委托", "6002 1026 1042 1214 " + PAGE + " 2315", Paged(src.generated("product"),
                                                                             C_PRODUCT_ORDERS)),
    Fn(12704, "OTC当日成交", "6002 1026 1042 " + PAGE + " 2315", Paged(src.generated("product"),
                                                                        "6002 2363 1026 1046 1047 1048 1027")),
    Fn(12706, "OTC历史委托", DATES + " 6002 1026 " + PAGE + " 2315", Paged(src.generated("product"),
                                                                            "1045 " + C_PRODUCT_ORDERS)),
    Fn(12708, "OTC历史成交", DATES + " 6002 1026 " + PAGE + " 2315", Paged(src.generated("product"),
                                                                            "1045 6002 2363 1026 1046 1047 1048")),
    Fn(12710, "OTC资产", "1028 2315", Paged(src.fixed(src.book_funds), "1028 1077 1078 1065 1087")),
    Fn(12726, "资金冻结明细", DATES + " " + PAGE + " 2315", Paged(src.generated(), "1045 1081 1079 1028 1208")),
    Fn(12878, "产品业务", "1021 1019 6075 6076 6077 1026 1040 1036 1552 2315", Records(src.fixed(
        lambda ctx: [{1208: "业务已受理", 1042: str(ctx.market.take_contract())}]), "1208 1042")),
    Fn(12880, "产品列表", PAGE + " 6075 1026 1552 2315", Paged(src.generated("product"), C_PRODUCT)),
    Fn(12882, "产品列表", PAGE + " 6075 6076 6077 1036 1026 1552 2315", Paged(src.generated("product"), C_PRODUCT)),

    # --- HK connect (2315 = 3) ---
    Fn(12650, "港股通委托", "1026=0|1 1021 1019:! 1036:! 1041:p 1040:q 6014 6015 1396 1552 2315=3",
       Handler("on_hk_order")),
    Fn(12652, "港股通撤单", "1800:! 2315=3", Handler("on_hk_cancel")),
    Fn(12654, "港股通持仓", "1026 " + PAGE + " 2315=3", Paged(src.book_positions("hk"), C_HK)),
    Fn(12656, "委托撤单", PAGE + " 1036 2315=3", Paged(src.book_orders("hk", True), C_ORDERS)),
    Fn(12658, "当日委托", PAGE + " 1036 2315=3", Paged(src.book_orders("hk"), C_ORDERS)),
    Fn(12660, "当日成交", PAGE + " 1036 2315=3", Paged(src.book_deals("hk"), C_DEALS)),
    Fn(12662, "历史委托", DATES + " " + PAGE + " 2315=3", Paged(src.generated("hk"), C_HIST_ORDERS)),
    Fn(12664, "历史成交", DATES + " " + PAGE + " 2315=3", Paged(src.generated("hk"), C_HIST_DEALS)),
    Fn(12666, "资金股份", "1028 2315=3", Records(src.hk_funds, "1028 1077 1078 1065 1087 1415")),
    Fn(12670, "港股行情", "1036:! 1021 2315=3", Handler("on_hk_quote")),
    Fn(12674, "投票申报", "1021 1019:! 1036:! 6020:! 6021:! 6017:n? 6018:n? 6019:n? 1800 2315=3",
       Handler("on_hk_vote")),
    Fn(12676, "交割单", DATES + " " + PAGE + " 2315=3", Paged(src.generated("hk"), C_DELIVERY)),
    Fn(12678, "价位表", "6028 2315=3", Records(src.fixed(src.price_steps), "1175 1174 6027")),
    Fn(12772, "公司行为申报", "1021 1019:! 1036:! 6034:! 1738=H63|H64|H65|H66 6035=0|1|2 6036:n? 1800 2315=3",
       Handler("on_hk_action")),
    Fn(12774, "投票申报结果", "1021 1019 1036 " + DATES + " " + PAGE + " 2315=3",
       Handler("on_hk_vote_results", "1045 1036 1037 6020 6021 6017 6018 6019 1043 1042")),
    Fn(12776, "公司行为申报结果", "1021 1019 1036 " + DATES + " " + PAGE + " 2315=3",
       Handler("on_hk_action_results", "1045 1036 1037 6034 1738 6035 6036 1043 1042")),
    Fn(12778, "港股通标的", "1021 1036 " + PAGE + " 2315=3", Paged(src.generated("hk", len(HK_STOCKS)),
                                                                  "1036 1037 1021 1181")),
    Fn(12814, "投票信息", "1021 1019 1036 " + DATES + " " + PAGE + " 2315=3",
       Handler("on_hk_vote_information", "1036 1037 6020 6021 1045 1022 1023")),
    Fn(12816, "公司行为信息", "1021 1019 1036 " + DATES + " " + PAGE + " 2315=3",
       Handler("on_hk_takeover_information", "1036 1037 6034 1738 6035 1045 1022 1023")),
    Fn(12818, "公司行为信息", "1021 1019 1036 " + DATES + " 1738 " + PAGE + " 2315=3",
       Handler("on_hk_entitlement_information", "1036 1037 6034 1738 6035 1045 1022 1023")),
]


def exchange_today():
    """Today on the exchange's calendar (UTC+8, no daylight saving), or the day $QNV_PEER_TODAY names
    (yyyy-mm-dd): the widget tests give the peer the day their client's clock shows."""
    given = os.environ.get("QNV_PEER_TODAY")
    if given:
        return datetime.date.fromisoformat(given)
    return datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=8))).date()


def _new_share_rows(ctx):
    """The new shares open for subscription; their subscription days (9018) lie around today, the first today
    (the exchange's day: Asia/Shanghai, whatever the machine's zone)."""
    out = []
    today = exchange_today()
    for i, sec in enumerate(s for s in ctx.market.securities.values() if s.kind == "newshare"):
        most = str(ctx.market.subscribable(sec))
        day = today + datetime.timedelta(days=i)
        out.append({1036: sec.code, 1037: sec.name, 1041: sec.fmt(sec.latest), 1462: most,
                    1021: sec.market_code, 1019: ctx.book.shareholder_of(sec.market_code), 1045: "20240315",
                    2296: most, 2297: str(sec.lot), 1285: "20240315", 9017: sec.code,
                    9018: day.strftime("%Y-%m-%d")})
    return out


TABLE = trade_repurchase.override(TABLE)
FUNCTIONS = OrderedDict((fn.number, fn) for fn in TABLE)
assert len(FUNCTIONS) == len(TABLE), "a function is listed twice"

# Reply numbers whose column configuration the login may carry.
CONFIGURABLE = frozenset(int(n) for n in """
11105 11125 11133 11135 11137 11141 11143 11147 11149 11151 11153 11907 11909 11913 11917 11925 11927 12025
12029 12051 12075 12087 12093 12097 12099 12123 12127 12131 12133 12139 12141 12143 12145 12147 12149 12153
12155 12181 12191 12195 12199 12203 12211 12225 12227 12243 12249 12253 12255 12285 12287 12291 12295 12301
12315 12319 12321 12323 12325 12327 12341 12345 12347 12351 12353 12369 12371 12375 12377 12383 12389 12391
12395 12397 12399 12401 12403 12407 12411 12417 12419 12423 12427 12431 12437 12439 12453 12455 12467 12511
12515 12517 12519 12521 12523 12557 12559 12569 12573 12575 12577 12579 12581 12587 12589 12591 12599 12601
12605 12611 12615 12617 12619 12621 12625 12627 12635 12655 12657 12659 12661 12663 12665 12667 12677 12679
12693 12697 12699 12703 12705 12707 12709 12711 12727 12775 12777 12779 12815 12817 12819 13083
""".split())
