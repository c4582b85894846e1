#pragma once
// StockOptionListViewController: the exchange option list (menu type 10018),
// made new for each opening and owned by the navigation stack. Two pages
// behind a title drop-down: the exchange's option list ("交易所期权", list
// 20296) and the underlying securities ("正股关联") with a code search that
// opens the option chain of a Shanghai underlying.
//
// The keyboard notifications are observed on every appearance and dropped
// on disappearance, so the keyboard-close button works after returning from
// another screen.
//
// Main thread only.

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/lists/OptionListView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <functional>
#include <limits>

class Button;
class Timer;

class StockOptionListViewController : public ViewBaseController,
                                      public MarketScreenSetup,
                                      public TextFieldDelegate,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
public:
    static constexpr int kMenuType = 10018;
    static constexpr int kOptionList = 20296;
    static constexpr int kNoField = std::numeric_limits<int>::max();
    static constexpr int kOptionPage = 0;
    static constexpr int kStockPage = 1;
    static constexpr qreal kSearchBarHeight = 40;
    static constexpr qreal kDropDownRowHeight = 36;

    StockOptionListViewController();
    ~StockOptionListViewController() override;

    void setListType(const QVariant& type) override { m_listType = type; }
    void setMenuType(const QVariant& type) override { m_menuType = type; }
    void setResetStatusType(const QVariant& type) override { m_resetStatusType = type; }

    [[nodiscard]] int currentType() const { return m_currentType; }
    [[nodiscard]] OptionListView* optionListRowView() const { return m_optionListRowView.data(); }
    [[nodiscard]] StockListView* stockListRowView() const { return m_stockListRowView.data(); }
    [[nodiscard]] View* optionView() const { return m_optionView.data(); }
    [[nodiscard]] View* stockView() const { return m_stockView.data(); }
    [[nodiscard]] TextField* searchField() const { return m_searchField.data(); }
    [[nodiscard]] Button* searchButton() const { return m_searchButton.data(); }
    [[nodiscard]] Button* closeBtn() const { return m_closeBtn.data(); }
    [[nodiscard]] bool isJumpToView() const { return m_isJumpToView; }
    [[nodiscard]] View* IndexView() const { return m_indexView.data(); }
    [[nodiscard]] Button* editBtn() const { return m_editBtn.data(); }
    [[nodiscard]] Button* titleButton() const { return m_titleButton.data(); }
    // The title's drop-down list while it is open.
    [[nodiscard]] TableView* dropDownTable() const { return m_dropDownTable.data(); }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadMenuItem(int menuType, int listType);
    void processRefresh();
    void processRefresh2955();
    void processRefresh2987();
    void refreshData() override { processRefresh(); }
    void didBecomeActive() override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] int supportedInterfaceOrientations() const override
    {
        return OrientationMaskPortrait | OrientationMaskPortraitUpsideDown | OrientationMaskLandscape;
    }
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    // Landscape hides the strip and the tool bar; the pages fill what is left.
    void resizeViews(int orientation);
    void recalcListViewSize(int orientation);

    // ----- title drop-down (by the keys too: Enter on the title opens it
    // with the ring on the page shown, Up and Down walk the pages, Enter
    // chooses, Escape shuts it; the ring then goes back to the title)
    void setupSelfConstomTitleView(const QString& text, bool hasArrow);
    void titleViewOnClicked();
    // The drop-down's row chosen: 0 the option page, 1 the underlying page.
    void selectPage(int row);
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

    // ----- underlying search
    void iconAction();
    // Enter in the search field searches, as the "搜索" button does.
    bool shouldReturn(TextField& field) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void closeAction();
    void showCloseKeyBoard(const QVariantMap& info);
    void hideCloseKeyBoard();

    // ----- rows and answers
    void onClicked(View* view, const QVariant& userdata) override;
    void responseList(int kind) override;
    void responseUpdate(Timer& timer) override;
    void responseNoData() override;
    void responseOptionList(int kind) override;
    void responseOptionListFailed(int kind) override;

    // Pushes the option chain of an underlying (replaced by tests).
    std::function<void(const QString& code, const QString& name)> openOptionChain;
    // Opens the list-column editor with the setting type (unset: not
    // available in this build).
    std::function<void(int settingType)> openFieldsSetting;

private:
    void observeKeyboard();
    void stopObservingKeyboard();
    void showPage(int page);
    [[nodiscard]] StockListView* shownGrid() const;
    [[nodiscard]] qreal pageHeight() const;
    [[nodiscard]] qreal pageWidth() const;
    [[nodiscard]] bool isLandscape() const;
    // The ring on the title's drop-down button (the drop-down shut by keys).
    void ringTitle();

    QVariant m_listType;
    QVariant m_menuType;
    QVariant m_resetStatusType = QVariant(0);
    QPointer<View> m_optionView;
    QPointer<View> m_stockView;
    QPointer<View> m_searchView;
    QPointer<TextField> m_searchField;
    QPointer<Button> m_searchButton;
    QPointer<Button> m_closeBtn;
    QPointer<View> m_indexView;
    QPointer<Button> m_editBtn;
    QPointer<Button> m_titleButton;    // opens the drop-down
    QPointer<TableView> m_dropDownTable;  // while it is open
    QPointer<OptionListView> m_optionListRowView;
    QPointer<StockListView> m_stockListRowView;
    bool m_observing = false;
    int m_sortType = 0;
    int m_dircetType = 0;
    int m_recordPos = 0;
    int m_fieldType = kNoField;
    int m_currentType = kOptionPage;
    int m_curSelBarIndex = 0;
    bool m_isJumpToView = false;
};
