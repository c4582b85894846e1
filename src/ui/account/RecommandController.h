#pragma once
// Recommending the application to friends ("推荐好友"), made for each
// opening:
//
// RecommandController: mobile numbers separated by commas, typed on the
// application's numeric keypad (which stands in for the keyboard of the
// numbers' text view, so the desktop keyboard types through it too) or
// picked from the address book ("通讯录"); "发送" checks every number and
// asks the market service to send the invitation (2908), whose answer is
// shown and empties the text. A list longer than the service takes (its
// 256-byte body: 19 numbers) is refused before anything is sent. The
// hotline row offers to dial the hotline.
//
// RecommondBySMSController: one number; "发送" opens the text-message
// composer addressed to it with the hotline text: the kept one (user
// default "kfrxJsonAlertString"), else the firm's hotline file, fetched in
// the background when the screen opens (HotlineFile); a send made before
// it arrives waits for it, or for its time-out.
//
// Both answer the engine only while on screen. Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PeoplePickerNavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "ui/account/AccountSupport.h"
#include "ui/shell/KeyboardCloseButton.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/KeyPadView.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>

class HotlineFile;

class RecommandController : public ViewBaseController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public TextViewDelegate,
                            public KeyPadViewDelegate,
                            public PeoplePickerNavigationControllerDelegate {
public:
    static constexpr int kHotlineAlertTag = 10;
    static constexpr int kPromptTextId = 6;  // the engine's prompt of the hotline row
    static constexpr int kNumberLength = 11;

    RecommandController();
    ~RecommandController() override;

    [[nodiscard]] TextView* phoneTF() const { return m_phoneTF.data(); }
    [[nodiscard]] Label* labelNote() const { return m_labelNote.data(); }
    [[nodiscard]] KeyPadView* keyPadV() const { return m_keyPadV.data(); }
    [[nodiscard]] TableView* tableView() const { return m_table.data(); }
    [[nodiscard]] KeyboardCloseButton* closeBtn() const { return m_closeBtn.get(); }
    [[nodiscard]] QStringList phoneNumberArray() const { return m_phoneNumberArray; }
    // The hotline row's text.
    [[nodiscard]] static QString hotlineRowText();
    // The numbers of a text: split at every comma (a final comma adds
    // nothing, two in a row an empty entry); a text without commas is one
    // entry, even when empty.
    [[nodiscard]] static QStringList splitNumbers(const QString& text);
    // A number picked from the address book without blanks, hyphens and
    // "+86".
    [[nodiscard]] static QString cleanPickedNumber(const QString& number);

    // ----- actions
    virtual void sendData();
    void callAB();
    void rightBtnAction(View* sender) override;
    // The note follows the text.
    void updateNote();

    // ----- framework
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void removeSelfView() override;
    void keyboardWillShow();

    // ----- engine
    void responseMobilePhone() override;

    // ----- alerts
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    // ----- table
    int numberOfRows(TableView& table, int section) override;
    QString titleForHeader(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    IndexPath willSelectRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

    // ----- text view
    void didChange(TextView& view) override;

    // ----- keypad
    void KeyPadClick(KeyPadView* keypad, const QString& curChar) override;
    void KeyPadDeleteKeyClick(KeyPadView* keypad) override;
    void KeyPadReturnKeyClick(KeyPadView* keypad) override { Q_UNUSED(keypad); }
    void KeyPadHide(KeyPadView* keypad) override { Q_UNUSED(keypad); }
    void KeyPadSwitch(KeyPadView* keypad) override { Q_UNUSED(keypad); }

    // ----- address book
    void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) override;
    bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker, const Contact& person) override;
    bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker, const Contact& person,
                                            PersonProperty property, int identifier) override;

protected:
    // The hotline row (row 1) was tapped while no keyboard is shown.
    void offerHotline();
    // The grouped table, the title, the tool bar and more-menu.
    void buildTable(bool scrolls);
    // The screen's input ends its editing.
    virtual void stopTyping();

    QList<QPointer<View>> m_viewArray;
    QPointer<TableView> m_table;
    std::unique_ptr<KeyboardCloseButton> m_closeBtn;

private:
    void showNavRightSaveBtn();

    QPointer<TextView> m_phoneTF;
    QPointer<Label> m_labelNote;
    QStringList m_phoneNumberArray;
    QPointer<KeyPadView> m_keyPadV;
};

class RecommondBySMSController : public RecommandController, public account::UserFieldDelegate {
public:
    static const QString kHotlineTextDefaultsKey;  // "kfrxJsonAlertString"

    RecommondBySMSController();
    ~RecommondBySMSController() override;

    [[nodiscard]] TextField* phoneTextField() const { return m_phoneTextField.data(); }
    [[nodiscard]] HotlineFile* hotlineFile() const { return m_hotline.get(); }
    // The message for a hotline text ("%@    "); when there is no text at
    // all, one of ours with the application's name and the hotline.
    [[nodiscard]] static QString messageFor(const QString& hotlineText);

    void sendData() override;
    void stopEditing();

    void loadSelfView() override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    IndexPath willSelectRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    void stopTyping() override;

private:
    void showNavRightSendBtn();
    void composeTo(const QString& number, const QString& hotlineText);

    QPointer<TextField> m_phoneTextField;
    std::unique_ptr<HotlineFile> m_hotline;
    bool m_observingText = false;
    bool m_sendPending = false;
};
