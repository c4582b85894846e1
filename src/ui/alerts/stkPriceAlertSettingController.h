#pragma once
// stkPriceAlertSettingController ("预警设置"): the price alert of one
// security: its latest quote, the five thresholds (price above and below,
// daily rise, fall and turnover rate), the validity of the three daily
// conditions and the daily information-mine switch. "保存" sends the alert
// to the push service (3001/300); a successful save asks for the current
// list again (307).
//
// The editor works on a copy of the alert: the engine's list and its file
// change only after a successful save answer (the new id taken in), so
// leaving or a failed save leaves them as they were.
//
// Threshold input: the application's price keypad (KeyPadViewEx, type 4)
// is every threshold field's keyboard, and the desktop keyboard types
// through it (digits, ".", Backspace, Tab "换行", Enter "保存", Escape hides
// it). Each keystroke passes the acceptance test: only "0123456789.", at
// most 10 characters, one ".", never "." first, and at most the field's
// decimals after it (the security's price decimals for the two price
// fields, 2 before the static quote arrived; 2 for the per-cent fields). A
// refused keystroke changes nothing and the focus stays: a key beyond a
// full field never lands in the next one ("换行" or Tab moves on). Pasted
// text is held to the same rules as a whole and refused whole. The alert
// holds the value of the field's text, -1 for an empty field (the
// condition is not set).
//
// An answer of sub-type 309 re-sends the save once; a second one in a row
// ends the wait with a notice.
//
// Main thread only.

#include "market/model/STKPriceAlertItem.h"
#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/KeyPadView.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>

#include <memory>

class Label;

// An on/off switch that shows a text for each of its states.
class PriceAlertTextSwitch : public Switch {
public:
    PriceAlertTextSwitch(const QString& onText, const QString& offText);
    void updateText();
    [[nodiscard]] QString shownText() const;

private:
    QString m_onText;
    QString m_offText;
    Label* m_label;
};

// The quote row and the note row.
class priceAlertSettingCell1 : public TableViewCell {
public:
    explicit priceAlertSettingCell1(const QString& reuseIdentifier);

    Label* labelName;
    Label* labelNewPrice;
    Label* newpriceVal;
    Label* labelZDF;
    Label* zdfVal;
    Label* labelHighPrice;
    Label* stopUpPrice;
    Label* labelLowPrice;
    Label* stopLowPrice;
    Label* labelHS;
    Label* hsVal;
};

// The threshold rows and the two switch rows.
class priceAlertSettingCell2 : public TableViewCell {
public:
    priceAlertSettingCell2(const QString& reuseIdentifier, const QString& leftText, const QString& rightText);

    Label* labelTitle;
    TextField* txtField;
    Label* labelUnit;
    PriceAlertTextSwitch* switchBtn;
};

class stkPriceAlertSettingController : public ViewBaseController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public TextFieldDelegate,
                                       public KeyPadViewDelegate {
public:
    // Field tags.
    static constexpr int kTagHighPrice = 0;
    static constexpr int kTagLowPrice = 1;
    static constexpr int kTagRise = 100;
    static constexpr int kTagFall = 101;
    static constexpr int kTagTurnover = 102;
    static constexpr int kTagValidity = 103;
    static constexpr int kTagMine = 200;
    // Tag of the save message.
    static constexpr int kSavedAlertTag = 10;
    static constexpr int kMaxFieldLength = 10;

    stkPriceAlertSettingController();
    ~stkPriceAlertSettingController() override;

    // A new editor on the engine's alert of the code (a copy), or on a new
    // alert of the code and name.
    [[nodiscard]] static stkPriceAlertSettingController* editorFor(const QString& code, const QString& name);

    // ----- fields
    [[nodiscard]] const STKPriceAlertItem& item() const { return m_item; }
    void setItem(const STKPriceAlertItem& item) { m_item = item; }
    [[nodiscard]] const QMap<int, QString>& tableViewDic() const { return m_tableViewDic; }
    [[nodiscard]] TableView* settingsTV() const { return m_settingsTV.data(); }
    [[nodiscard]] KeyPadViewEx* keyPadV() const { return m_keyPadV.data(); }
    [[nodiscard]] const SecurityStatic* staticData() const { return m_staticData.get(); }
    [[nodiscard]] const SecurityDynamic* dynamicData() const { return m_dynamicData.get(); }
    [[nodiscard]] TextField* txtField() const { return m_txtField.data(); }
    // The threshold field of a tag in its shown cell (nullptr when none).
    [[nodiscard]] TextField* fieldOfTag(int tag) const;

    // ----- threshold input
    // The decimals a field of the tag allows.
    [[nodiscard]] int decimalsOf(int tag) const;
    // Whether candidate c may follow text t in a field of `decimals`.
    [[nodiscard]] static bool acceptsText(const QString& t, const QString& c, int decimals);
    // The acceptance test on a field; an accepted c stores the field's value
    // (t + c) in the alert.
    bool getTxtString(TextField& field, const QString& c);
    // False when the field is the last one.
    bool MoveToNextTableViewCell(TableView& table, TextField& field);

    // ----- keypad
    void KeyPadClick(KeyPadView* keypad, const QString& curChar) override;
    void KeyPadDeleteKeyClick(KeyPadView* keypad) override;
    bool KeyPadTab(KeyPadView* keypad) override;
    void KeyPadReturnKeyClick(KeyPadView* keypad) override;
    void KeyPadHide(KeyPadView* keypad) override;
    void KeyPadSwitch(KeyPadView* keypad) override { Q_UNUSED(keypad); }

    // ----- text fields
    void didBeginEditing(TextField& field) override;
    void didEndEditing(TextField& field) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;

    // ----- actions
    void switchBtnAction(Switch& sender);
    void svaePriceAlertData();
    void rightBtnAction(View* sender) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void requestQuote();

    // ----- table
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    QString titleForHeader(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    // A row chosen (a click beside its field or switch, or Enter on the row
    // the arrows chose) edits its threshold or turns its switch.
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

    // ----- screen hooks
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void showSelfView() override {}
    void removeSelfView() override;
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;
    void responseSecurityDynamic() override;
    void responseUniversalCommonInterface(int subType, int parentType) override;

private:
    [[nodiscard]] float* valueOf(int tag);
    void storeFieldValue(int tag, const QString& text);
    void fillQuoteCell(priceAlertSettingCell1& cell, qreal tableWidth);
    void fillThresholdCell(priceAlertSettingCell2& cell, const IndexPath& indexPath, qreal tableWidth);
    void leaveAfterMessage();
    void stopTyping();

    QMap<int, QString> m_tableViewDic;
    QPointer<TableView> m_settingsTV;
    QPointer<KeyPadViewEx> m_keyPadV;
    STKPriceAlertItem m_item;
    std::unique_ptr<SecurityStatic> m_staticData;
    std::unique_ptr<SecurityDynamic> m_dynamicData;
    QPointer<TextField> m_txtField;
    QPointer<AlertView> m_savedAlert;
    // A save waits for its answer; it was sent again after a 309 already.
    bool m_saving = false;
    bool m_resent = false;
};
