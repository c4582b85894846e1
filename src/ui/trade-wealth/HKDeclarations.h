#pragma once
// The HK-connect declarations, made by the trading menu for each visit (pushed
// screens):
//
//   HKCompanyDeclarationViewController  "公司行为申报": code (five digits, its
//       name looked up with 12670 type 3), business type H63 to H66,
//       declaration type 申报 / 查询 / 撤单 (0 / 2 / 1; 查询 has no
//       quantity), action code and quantity; the confirmation sends 12772
//   HKVoteDeclarationViewController     "投票申报": code (lookup type 2),
//       announcement (6020), motion (6021) and the quantities for, against
//       and abstaining (6017 to 6019); the confirmation sends 12674
//
// Both send the shareholder account chosen in their list (the first of
// market 17 when none is chosen), clear themselves after sending and when
// they disappear, and show the answer's number (tag 1208) or the refusal.
// A lookup without rows clears the name and the market it chose; a record
// of another code than the one shown is not taken. The
// "查询" button beside the code opens the information list of the form
// (WTHKCompnayBehaviorInfoController: 12816 takeovers and offers, 12818
// rights and dividends; WTHKVoteInfoController: 12814), searched by a
// five-digit code, whose tapped row fills the form and goes back.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTViewBase.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-kit/WTStockListView.h"
#include "ui/trade-wealth/HKStockLists.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>

struct ListNormal;
class TradeCatalogue;
class Button;
class Label;
class ScrollView;
class TextField;
class WTHKStocksListView;

// What an information list hands its form.
class HKDeclarationInfoDelegate {
public:
    virtual ~HKDeclarationInfoDelegate() = default;
    virtual void upDateCompanyInfo(const QMap<QString, QString>& row) = 0;
};

// The information lists' screen: a search band (with a switch between
// its list types when it has two) over a WTHKStocksListView.
class HKDeclarationInfoController : public HKCodeSearchController {
public:
    void setListType(const QVariant& type) override;
    void setDelegate(HKDeclarationInfoDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] SegmentedControl* segmentedControl() const { return m_segmentedControl; }

    void searchData() override;
    void loadSelfView() override;
    void setViewTitleV(int total, int page) override;
    void onClicked(View* sender, const QVariant& userdata) override;

protected:
    // segments: the list types of the segments (none: no switch).
    HKDeclarationInfoController(const QString& className, const QString& title, int listType,
                                const QList<std::pair<QString, int>>& segments);
    void addBandControls(View* root) override;

private:
    void changeBehaviorType(int segment);

    QString m_title;
    QList<std::pair<QString, int>> m_segments;
    QPointer<SegmentedControl> m_segmentedControl;
    HKDeclarationInfoDelegate* m_delegate = nullptr;
};

class WTHKCompnayBehaviorInfoController : public HKDeclarationInfoController {
public:
    static const QString kClassName;
    WTHKCompnayBehaviorInfoController();
};

class WTHKVoteInfoController : public HKDeclarationInfoController {
public:
    static const QString kClassName;
    WTHKVoteInfoController();
};

// What tells the two declaration forms apart besides their rows.
struct HKDeclarationKind {
    QString className;
    QString title;
    int lookUpType;         // of the code's name (12670)
    int declarationNumber;  // the request; its answer is the next number
    QList<ListNormal> TradeCatalogue::*answerRows;
    HKDeclarationInfoController* (*makeInfoList)();
};

// What the two declaration forms share.
class HKDeclarationForm : public tradekit::TradeTableForm, public HKDeclarationInfoDelegate {
public:
    static constexpr int kCodeLength = 5;

    ~HKDeclarationForm() override;

    [[nodiscard]] EntrustDropDownList* accountDownList() const { return m_accountDownList; }
    [[nodiscard]] TextField* tfStockCode() const { return m_tfStockCode; }
    [[nodiscard]] TextField* stockName() const { return m_stockName; }
    [[nodiscard]] Button* searchButton() const { return m_searchButton; }
    [[nodiscard]] Button* confirmButton() const { return m_submit; }
    [[nodiscard]] Button* clearButton() const { return m_clearButton; }
    [[nodiscard]] ScrollView* tradeView() const { return m_tradeView; }
    [[nodiscard]] const QMap<QString, QString>& HKdataDic() const { return m_HKdataDic; }
    [[nodiscard]] int selectrow() const { return m_selectrow; }
    // The account the declaration carries.
    [[nodiscard]] QString orderAccount() const;

    void iconAction() override;
    void setClear();
    void searchAction();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    explicit HKDeclarationForm(const HKDeclarationKind& kind);

    View* makeBackground(const RectF& bounds) override;
    void buildForm(View* root) override;
    // Sends the confirmed declaration and empties the form.
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;
    // A caption and a digits-only text field on the panel's row at y;
    // editing a field low on the panel scrolls it up.
    TextField* addNumberField(View* panel, const QString& caption, qreal y, bool scrollsUp = false);
    void sendLookUp(const QString& code);

    // The form's own rows from y (one every rowStep), below the name.
    virtual void buildRows(View* panel, qreal y, qreal rowStep) = 0;
    // The first failed check's message (the field to focus in focus).
    [[nodiscard]] virtual QString checkEntries(TextField*& focus) const = 0;
    [[nodiscard]] virtual QString confirmationText() const = 0;
    virtual bool sendDeclaration() = 0;
    // Empties the form's own rows.
    virtual void clearRows() = 0;
    // The code became incomplete.
    virtual void codeIncomplete() { clearRows(); }
    // The form's own lists are rebuilt on appearing.
    virtual void rowsWillAppear() {}

    void showAccounts(bool lookUpNames, const QString& market);
    void codeChanged();
    void onLookUp();

    QPointer<ScrollView> m_tradeView;
    QPointer<EntrustDropDownList> m_accountDownList;
    QPointer<TextField> m_tfStockCode;
    QPointer<TextField> m_stockName;
    QPointer<Button> m_searchButton;
    QPointer<Button> m_clearButton;
    QList<QPointer<TextField>> m_ownFields;
    QMap<QString, QString> m_HKdataDic;
    QString m_quotedCode;  // the code whose look-up named a security; empty: none
    // The code's look-up: lost, the notice and the order button asks again;
    // while it is out the order waits.
    tradekit::LookUpWait m_lookUpWait{this};
    QList<int> m_accountRows;
    int m_selectrow = 0;
    const HKDeclarationKind& m_kind;
};

class HKCompanyDeclarationViewController : public HKDeclarationForm {
public:
    static const QString kClassName;
    static constexpr int kLookUpType = 3;

    HKCompanyDeclarationViewController();

    [[nodiscard]] EntrustDropDownList* businessType() const { return m_businessType; }
    [[nodiscard]] EntrustDropDownList* declarationType() const { return m_declarationType; }
    [[nodiscard]] TextField* actionCode() const { return m_actionCode; }
    [[nodiscard]] TextField* declarationAccount() const { return m_declarationAccount; }
    [[nodiscard]] int businessSelectrow() const { return m_businessSelectrow; }
    [[nodiscard]] int declarationSelectrow() const { return m_declarationSelectrow; }

    void upDateCompanyInfo(const QMap<QString, QString>& row) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void viewWillDisappear(bool animated) override;

protected:
    void buildRows(View* panel, qreal y, qreal rowStep) override;
    [[nodiscard]] QString checkEntries(TextField*& focus) const override;
    [[nodiscard]] QString confirmationText() const override;
    bool sendDeclaration() override;
    void clearRows() override;
    void rowsWillAppear() override;

private:
    void showDeclarationType(int row);
    void showBusinessType(int row);

    QPointer<EntrustDropDownList> m_businessType;
    QPointer<EntrustDropDownList> m_declarationType;
    QPointer<TextField> m_actionCode;
    QPointer<TextField> m_declarationAccount;
    int m_businessSelectrow = 0;
    int m_declarationSelectrow = 0;
};

class HKVoteDeclarationViewController : public HKDeclarationForm {
public:
    static const QString kClassName;
    static constexpr int kLookUpType = 2;

    HKVoteDeclarationViewController();

    [[nodiscard]] TextField* annouuncementID() const { return m_annouuncementID; }
    [[nodiscard]] TextField* motionID() const { return m_motionID; }
    [[nodiscard]] TextField* agreeAmount() const { return m_agreeAmount; }
    [[nodiscard]] TextField* opposeAmount() const { return m_opposeAmount; }
    [[nodiscard]] TextField* giveUpAmount() const { return m_giveUpAmount; }

    void upDateCompanyInfo(const QMap<QString, QString>& row) override;

protected:
    void buildRows(View* panel, qreal y, qreal rowStep) override;
    [[nodiscard]] QString checkEntries(TextField*& focus) const override;
    [[nodiscard]] QString confirmationText() const override;
    bool sendDeclaration() override;
    void clearRows() override;

private:
    QPointer<TextField> m_annouuncementID;
    QPointer<TextField> m_motionID;
    QPointer<TextField> m_agreeAmount;
    QPointer<TextField> m_opposeAmount;
    QPointer<TextField> m_giveUpAmount;
};
