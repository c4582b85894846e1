#pragma once
// WTInfoViewPopoverController: the panel over the batch subscription list
// that edits one row: the subscription price and one allocation value,
// whose kind follows the screen's allocation method ("申购数量" a quantity,
// "申购上限比例" a percentage of the row's upper limit, "可用资金比例" a
// percentage of the available funds). "确认" checks the input, works out
// the row's quantity to subscribe (9001), replaces the row and hands the
// whole list back to the owner; "取消" asks the owner to close the panel.
//
// A refused input changes nothing: the row is edited on a copy that
// replaces it only when every check passes.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "trade/core/DataTable.h"

#include <QtCore/QPointer>

class ImageView;
class WTInfoViewPopoverController;

class WTInfoViewPopoverDelegate {
public:
    virtual ~WTInfoViewPopoverDelegate() = default;
    virtual void removeInfoView(WTInfoViewPopoverController& panel) { Q_UNUSED(panel); }
    virtual void submitChange(const QList<ListNormal>& rows, bool ischanged)
    {
        Q_UNUSED(rows);
        Q_UNUSED(ischanged);
    }
    // The owner's available funds as decimal text; empty reads 0.
    [[nodiscard]] virtual QString getAvailableFunds() const { return QString(); }
    virtual void keyboardWillShow() {}
    virtual void keyboardWillHide() {}
};

// The allocation of one row: the quantity to subscribe worked out from the
// value of the method, or the refusal. Limits and quantities are whole
// shares; funds and price exact decimals.
struct BatchAllocation {
    QString refusal;   // empty: accepted
    QString quantity;  // 9001
    QString ratioTag;  // "9002" or "9003" for the ratio methods, else empty
};
[[nodiscard]] BatchAllocation allocateBatchRow(const QString& method, const QString& value, qint64 upper,
                                               qint64 lower, const QString& funds, const QString& price);

class WTInfoViewPopoverController : public View, public TextFieldDelegate {
public:
    explicit WTInfoViewPopoverController(const RectF& frame);
    ~WTInfoViewPopoverController() override;

    void setDelegate(WTInfoViewPopoverDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] WTInfoViewPopoverDelegate* delegate() const { return m_delegate; }

    void resetFrame(const RectF& frame);
    void loadData(const QList<ListNormal>& rows, int row, const QString& type);
    void clearAllData();
    void OnClose();
    void submitAction();

    [[nodiscard]] const QList<ListNormal>& listDataItems() const { return m_listDataItems; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] Label* changeTitleLab() const { return m_changeTitleLab; }
    [[nodiscard]] Label* changeAmountLab() const { return m_changeAmountLab; }
    [[nodiscard]] TextField* priceField() const { return m_PriceField; }
    [[nodiscard]] TextField* changeAmountField() const { return m_changeAmountField; }
    [[nodiscard]] Button* cancelButton() const { return m_cancel; }
    [[nodiscard]] Button* submitButton() const { return m_submit; }

    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;

private:
    void endEditing();

    WTInfoViewPopoverDelegate* m_delegate = nullptr;
    QList<ListNormal> m_listDataItems;
    int m_index = 0;
    ImageView* m_imgBG = nullptr;
    QPointer<Label> m_changeTitleLab;
    QPointer<TextField> m_PriceField;
    QPointer<Label> m_changeAmountLab;
    QPointer<TextField> m_changeAmountField;
    QPointer<Button> m_cancel;
    QPointer<Button> m_submit;
};
