#pragma once
// DeliveryForm: the date form of the delivery statement (trading screen 99,
// "交割单查询"): "查看" opens the margin query host's delivery statement
// list (screen 33, list type 22), which reads the dates through getStart
// and getEnd.
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/DateRangeForm.h"

class DeliveryForm : public DateRangeForm {
public:
    static constexpr int kSlot = tradeslot::kDeliveryForm;
    static constexpr int kListHost = 33;
    static constexpr int kListType = 22;

    DeliveryForm() : DateRangeForm(QStringLiteral("交割单查询"), kListHost, kListType)
    {
        setObjectName(QStringLiteral("DeliveryForm"));
    }
};
