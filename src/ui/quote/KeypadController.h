#pragma once
// KeypadController: the security search screen. A search field in the
// navigation bar, a table of matching securities and the stock-code keypad.
// A code or the pinyin initials of a name are sent to the market engine
// half a second after the last key (only the last edit's timer counts);
// the field takes what the keypad can type, and a paste holding anything
// else is refused whole (isSearchText), but for a code copied with its
// market, which reads as the code (pastedSearchText);
// the answer fills the table; a tapped row opens the security's detail
// screen over the recently viewed list. With the field empty the table
// shows the first 50 entries of the self-selected or recently viewed list.
// The search key first offers the text to the shortcut codes
// (queryNormalStock).
//
// View types: 0 the plain search (rows open the security, add buttons add
// to the self-selected list), 1 the price-alert pick (rows open the alert
// editor, no add buttons), 2 the self-selected editor's add screen (rows do
// nothing, add buttons also add to the editor's table).
//
// The table shows the engine's securityQueryData; the screen keeps no rows
// of its own. Made new for each opening and owned by the navigation stack.
// Main thread only.
//
// Voice search hands its recognised text to searchByVoiceText(); the voice
// button calls the handler installed with setVoiceSearchHandler().
//
// In a landscape window the screen lays itself out for landscape (the field
// the whole width, no tool bar, the 162-pt keypad), but for the price-alert
// pick; turned back upright it has its portrait layout again.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/MarketSpinnerWait.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/shell/customerLabelCell.h"
#include "ui/widgets/KeyPadView.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class QueryDataID;
class SegmentedControl;

class KeypadController : public ViewBaseController,
                         public MarketScreenSetup,
                         public TextFieldDelegate,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public customerLabelCellBtnOperation,
                         public KeyPadViewDelegate {
public:
    static constexpr int kViewSearch = 0;
    static constexpr int kViewPriceAlert = 1;
    static constexpr int kViewSelfSelAdd = 2;
    static constexpr int kMaxTypedChars = 6;
    static constexpr double kQueryDelaySeconds = 0.5;
    static constexpr qreal kRowHeight = 40;
    static constexpr qreal kHeaderHeight = 35;
    static constexpr qreal kFieldHeight = 30;
    static constexpr qreal kKeypadHeight = 216;
    static constexpr qreal kLandscapeKeypadHeight = 162;
    // Bytes (GB18030) of the text the search key sends, the terminator of
    // the server's field not counted.
    static constexpr int kSearchKeyBytes = 9;

    KeypadController();
    ~KeypadController() override;

    // ----- set-up
    void setViewType(const QVariant& type) override { m_viewType = type; }
    [[nodiscard]] int viewType() const { return m_viewType.toInt(); }
    [[nodiscard]] int dspType() const { return m_dspType; }
    [[nodiscard]] bool showKeyBoard() const { return m_showKeyBoard; }

    // ----- views
    [[nodiscard]] TextField* displayTF() const { return m_displayTF.data(); }
    [[nodiscard]] TableView* queryTable() const { return m_queryTable.data(); }
    [[nodiscard]] KeyPadView* keyPadV() const { return m_keyPadV.data(); }
    [[nodiscard]] ActivityIndicatorView* activityIndicator() const { return m_activityV.data(); }

    // ----- voice search
    // Puts the recognised text into the field (not cut to the typing
    // limit) and queries it after the usual delay.
    void searchByVoiceText(const QString& text);
    // What the voice button does (installed by the voice-search library);
    // without one the button says the feature is not available.
    static void setVoiceSearchHandler(std::function<void(KeypadController&)> handler);

    // ----- keypad
    void KeyPadClick(KeyPadView* keypad, const QString& curChar) override;
    void KeyPadReturnKeyClick(KeyPadView* keypad) override;
    void KeyPadDeleteKeyClick(KeyPadView* keypad) override;
    void KeyPadHide(KeyPadView* keypad) override;
    void KeyPadEscape(KeyPadView* keypad) override;
    void KeyPadSwitch(KeyPadView* keypad) override { Q_UNUSED(keypad); }

    // ----- search field
    bool shouldBeginEditing(TextField& field) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldClear(TextField& field) override;
    bool shouldReturn(TextField& field) override;

    // ----- table
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView& table, int section) override;
    View* viewForHeader(TableView& table, int section) override;
    IndexPath willSelectRow(TableView& table, const IndexPath& indexPath) override;
    void cellRightBtnClick(Button* button) override;

    // ----- market answers
    void responseSecurityQuery() override;
    void responseSecurityStatic() override;
    void responseSelfStock(int tag) override;
    void responseNoData() override;

    // ----- actions
    // The shortcut codes; true when the text was one.
    bool queryNormalStock(const QString& text);
    void requestStkList(int dspType);
    void segAction(int index);
    void processStockQuery(int row);
    void processStockPriceAlert(int row);
    void processStockQueryRightBtnClick(Button* button);
    void cancel();
    void rightBtnAction(View* sender) override;
    // The home screen's five tabs; 交易 by the trading engine's business
    // flags, 设置 the system settings.
    void toolbarAction(BarButtonItem& item) override;

    // ----- framework
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The screen turns with the window, but for the price-alert pick, which
    // stays upright (letterboxed in a landscape window).
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] int supportedInterfaceOrientations() const override { return OrientationMaskAll; }
    [[nodiscard]] bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void showSelfView() override;
    void removeSelfView() override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;
    void resizeViews(int orientation);
    void resizeKeyboard(int orientation, bool refresh);
    void removeKeyPad();

    // The text the search key sends: upper case, cut at a character
    // boundary to kSearchKeyBytes bytes of GB18030.
    [[nodiscard]] static QString searchKeyText(const QString& text);
    // Whether the field may hold a text its user typed or pasted: what the
    // keypad types (ASCII digits, letters and the letter layout's space),
    // at most kMaxTypedChars of them. An edit that would leave any other
    // text is refused whole, so a pasted "-500", full-width digits or
    // invisible marks are never sent as another code.
    [[nodiscard]] static bool isSearchText(QStringView text);
    // What a paste types into the field: the text without the blanks and
    // line end around it; a code copied with its market ("SH600000",
    // "sh600000", "600000.SH", "HK00700"), which would not fit, is its code.
    // Any other text is left for isSearchText to judge.
    [[nodiscard]] static QString pastedSearchText(const QString& pasted);

private:
    void scheduleQuery();
    void showEmptyFieldList();
    void doQuerySTK(quint64 generation);
    void setFieldText(const QString& text);
    // New text after an edit of the field (system keyboard).
    void onFieldTextChanged(const QString& text);
    void sendSearchKey(bool fromKeypad);
    void openIndex(const QString& code, const QString& name);
    void openSecurity(const QString& code, const QString& name, int type);
    void startSpinner();
    // The spinner turns until the answer to the request of that packet
    // type, just sent, or until the link loses it.
    void awaitAnswer(int requestType);
    void stopSpinner();
    [[nodiscard]] const QueryDataID* entryAt(int row) const;
    // The orientation the screen lays itself out for: the interface's where
    // the screen turns with it, else portrait (shown letterboxed in a
    // landscape window).
    [[nodiscard]] int layoutOrientation() const;
    [[nodiscard]] bool isLandscape() const;

    QPointer<TextField> m_displayTF;
    QPointer<TableView> m_queryTable;
    QPointer<SegmentedControl> m_segments;  // the header while the field is empty
    QPointer<ActivityIndicatorView> m_activityV;
    MarketSpinnerWait m_answerWait;  // m_activityV's, for the query or the list
    QPointer<KeyPadView> m_keyPadV;
    // The last query scheduled; an earlier one that comes due sends nothing.
    quint64 m_doQueryTimer = 0;
    QVariant m_viewType = QVariant(0);
    bool m_showKeyBoard = true;
    int m_dspType = 1;
};
