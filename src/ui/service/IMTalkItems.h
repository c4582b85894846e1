#pragma once
// The five chat pages, one per chat partner (IMTalkItem does the work):
//
//   slot class                    partner                       conversation flag
//   63   YingyebuTalkItem         营业部坐席, seat 1002           isYYBMessageAlive
//   64   ZongbuTalkItem           总部坐席, seat 1000             isIMMessageAlive
//   65   ZongbuZhuanJiaTalkItem   总部专家, seat 1001             isZBZXMessageAlive
//   66   CustomManger             the adviser "客户经理"          isCustomMessageAlive
//   68   TouZiGuWenItem           the adviser "投资顾问"          isTouZiGuWenMessageAlive
//
// The seat pages check the seat's state address (YYBOnLineUrl, ZBOnLineUrl,
// ZBZJOnLineUrl) before sending; the adviser pages send without a check.
//
// Main thread only.

#include "ui/service/IMTalkItem.h"

class YingyebuTalkItem : public IMTalkItem {
public:
    YingyebuTalkItem();
};

class ZongbuTalkItem : public IMTalkItem {
public:
    ZongbuTalkItem();
};

class ZongbuZhuanJiaTalkItem : public IMTalkItem {
public:
    ZongbuZhuanJiaTalkItem();
};

class CustomManger : public IMTalkItem {
public:
    CustomManger();
};

class TouZiGuWenItem : public IMTalkItem {
public:
    TouZiGuWenItem();
};
