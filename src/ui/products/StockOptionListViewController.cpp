/*
 * Runs a two-page list screen: exchange options and their underlying securities, with one grid for
 * each page. m_currentType decides which grid is meant, and shownGrid() turns it into a pointer
 * for refreshes, timer ticks and empty answers. Requests go out through the grids or the shared
 * DataEngine, and answers come back through the response methods, which drop what the current page
 * cannot use. A page change or a fresh opening sets m_currentType and the reset flag first, then
 * calls loadMenuItem, processRefresh and showPage in that order.
 */
#include "ui/products/StockOptionListViewController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/home/ScreenStrips.h"
#include "ui/home/StockListConfigLookup.h"
#include "ui/lists/OptionListView.h"
#include "ui/lists/StockListView.h"
#include "ui/products/OptionListViewController.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/KeyboardCloseButton.h"
#include "ui/shell/Palette.h"

#include <QtGui/QFontMetricsF>

#include <algorithm>

namespace {

const QString kOptionTitle = QStringLiteral("交易所期权");
const QString kStockTitle = QStringLiteral("正股关联");
// The order is a rule: a row's index equals its page constant (0 option, 1 underlying), which the
// drop-down relies on to ring the current page. The list must also stay below the two titles,
// because objects in one source file are constructed in the order they are defined.
const QStringList kDropDownRows{kOptionTitle, kStockTitle};

// The full-screen layer under the drop-down: a touch outside the panel
// closes it. While it shows, its rows take the keys (keynav::droppedDown):
// Escape calls `escape`.
class PopoverTouchView : public View {
public:
    PopoverTouchView(const RectF& frame, ViewBaseController* owner, std::function<void()> escape)
        : View(frame), m_owner(owner), m_escape(std::move(escape))
    {
    }
    // Tied to destruction so that the keys are released whichever way the layer goes: a touch
    // outside, a chosen row or Escape.
    ~PopoverTouchView() override { keynav::dropDownGone(m_rows); }
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override
    {
        Q_UNUSED(touches);
        Q_UNUSED(event);
        if (m_owner)
            m_owner->popoverTouchesBegan(this);
    }
    // The rows shown, from the one ringed.
    void dropDown(TableView* rows, int current)
    {
        m_rows = rows;
        keynav::droppedDown(rows, current, nullptr, m_escape);
    }

private:
    // Weak pointers, so a touch or the destructor finds null instead of a deleted controller or
    // table.
    QPointer<ViewBaseController> m_owner;
    QPointer<TableView> m_rows;
    std::function<void()> m_escape;
};

} // namespace

StockOptionListViewController::StockOptionListViewController()
{
    setTitle(QStringLiteral("最新浏览"));
    openOptionChain = [this](const QString& code, const QString& name) {
        auto* chain = new OptionListViewController();
        chain->setStockCode(code);
        // A tapped row passes code and name, a code search passes an empty name. In the second
        // case the chain gets its code alone and no head value.
        if (!name.isEmpty()) {
            chain->setStockName(name);
            chain->setHeadValue(code, name);
        }
        chain->setTitle(QStringLiteral("上证期权"));
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(chain, true);
    };
}

StockOptionListViewController::~StockOptionListViewController()
{
    // The observer callbacks capture this, so they must be gone before the object is.
    stopObservingKeyboard();
}

bool StockOptionListViewController::isLandscape() const
{
    // Reads the stored orientation, not the device's, so m_orientation must be updated before any
    // size is worked out.
    return m_orientation == OrientationLandscapeRight || m_orientation == OrientationLandscapeLeft;
}

qreal StockOptionListViewController::pageHeight() const
{
    const RectF app = Screen::main().applicationFrame();
    // In landscape the page height comes from a portrait width, less 32 points: widths of 300 and
    // 320 give 300 - 32 = 268. The strip and tool bar are hidden then, so they take no share.
    if (isLandscape())
        return std::min(app.width(), Screen::main().bounds().width()) - 32;
    return app.height() - 44 - kToolbarHeight - kStripHeight;
}

qreal StockOptionListViewController::pageWidth() const
{
    return isLandscape() ? Screen::main().interfaceBounds().width() : Screen::main().applicationFrame().width();
}

void StockOptionListViewController::resizeViews(int orientation)
{
    if (!isViewLoaded())
        return;
    // Stored before isLandscape() is asked, which would otherwise answer for the old orientation.
    m_orientation = orientation;
    const bool landscape = isLandscape();
    // The column-editor button is a child of this strip and disappears with it.
    if (m_indexView)
        m_indexView->setHidden(landscape);
    if (Toolbar* toolbar = toolbar2())
        toolbar->setHidden(landscape);
    // Acts on a real change of direction only, so repeated calls for the same orientation do not
    // force the content size to be worked out again.
    if (m_stockListRowView && m_stockListRowView->isHorz() != landscape) {
        m_stockListRowView->setIsHorz(landscape);
        m_stockListRowView->setIsRecalContentSize(true);
    }
}

void StockOptionListViewController::recalcListViewSize(int orientation)
{
    m_orientation = orientation;
    const qreal w = pageWidth(), h = pageHeight();
    // Checking the page view is enough for its children, since loadSelfView builds them together.
    if (m_stockView) {
        m_stockView->setFrame(RectF(0, 0, w, h));
        // The list starts below the 40 point search bar and loses that much height: a 400 point
        // page leaves it 360.
        const RectF list(0, kSearchBarHeight, w, h - kSearchBarHeight);
        m_stockListRowView->setFrame(list);
        m_stockListRowView->setRtList(list);
        m_searchView->setFrame(RectF(0, 0, w, kSearchBarHeight));
        // At width 320 the field spans 3 to 263 and the button 270 to 310. loadSelfView uses the
        // same numbers, so change both together.
        m_searchField->setFrame(RectF(3, 5, w - 60, 30));
        m_searchButton->setFrame(RectF(w - 50, 5, 40, 30));
    }
    if (m_optionView) {
        m_optionView->setFrame(RectF(0, 0, w, h));
        m_optionListRowView->setFrame(RectF(0, 0, w, h));
        m_optionListRowView->setRtList(RectF(0, 0, w, h));
    }
}

void StockOptionListViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    if (m_stockListRowView)
        m_stockListRowView->setIsRecalContentSize(true);
    if (m_optionListRowView)
        m_optionListRowView->setIsRecalContentSize(true);
    // Must come before the new frames and the reload, as it flips the grid's direction that they
    // work with.
    resizeViews(orientation);
    recalcListViewSize(orientation);
    // The hidden grid is not reloaded here; selectPage reloads it when its page is chosen.
    if (StockListView* grid = shownGrid()) {
        grid->reloadTitle();
        grid->reloadContents();
    }
}

void StockOptionListViewController::loadSelfView()
{
    DataEngine* e = DataEngine::Instance();
    e->list_dspType = 0;
    m_curSelBarIndex = 0;
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = pageHeight();
    View* root = view();
    root->setFrame(RectF(0, 0, w, frame.height() - 44));
    root->setBackgroundColor(palette::kScreenBackground);

    m_stockView = new View(RectF(0, 0, w, h));
    m_stockView->setBackgroundColor(palette::kScreenBackground);
    // Starts hidden while the option page starts visible, which matches the initial m_currentType.
    m_stockView->setHidden(true);
    root->addSubview(m_stockView);
    m_stockListRowView = new StockListView(RectF(0, kSearchBarHeight, w, h - kSearchBarHeight), this);
    m_stockListRowView->attachOperation(this);
    m_stockListRowView->setTitleNameStr(QStringLiteral("上证所标的"));
    m_stockView->addSubview(m_stockListRowView);
    setBView(m_stockListRowView);
    m_searchView = new View(RectF(0, 0, w, kSearchBarHeight));
    m_searchView->setBackgroundColor(palette::kSearchBarBackground);
    m_stockView->addSubview(m_searchView);
    m_searchField = new TextField(RectF(3, 5, w - 60, 30));
    m_searchField->setKeyboardType(KeyboardType::NumberPad);
    m_searchField->setBorderStyle(TextField::BorderStyle::Line);
    m_searchField->setPlaceholder(QStringLiteral("输入标的证券代码"));
    m_searchField->setDelegate(this);
    m_searchView->addSubview(m_searchField);
    m_searchButton = new Button(Button::Type::Custom, RectF(w - 50, 5, 40, 30));
    m_searchButton->setTitle(QStringLiteral("搜索"));
    m_searchButton->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    // Fires on press, not on release, unlike the other buttons of this screen.
    m_searchButton->addTarget(Control::TouchDown, [this](Control&) { iconAction(); });
    m_searchView->addSubview(m_searchButton);

    m_optionView = new View(RectF(0, 0, w, h));
    m_optionView->setBackgroundColor(palette::kScreenBackground);
    root->addSubview(m_optionView);
    m_optionListRowView = new OptionListView(RectF(0, 0, w, h), this);
    m_optionListRowView->attachOperation(this);
    m_optionListRowView->setTitleNameStr(QStringLiteral("上证所期权"));
    m_optionListRowView->setOptionBuyType(2);
    m_optionListRowView->setStockCode(QString::number(kOptionList));
    m_optionListRowView->setListKind(2);
    m_optionListRowView->setViewType(kMenuType);
    // From here the grid gets the sort type, position and direction last recorded by
    // responseOptionList, so a rebuilt view continues where the list was. On the first build they
    // are all 0.
    m_optionListRowView->setListProperty(m_fieldType);
    m_optionListRowView->setTypeId(m_sortType);
    m_optionListRowView->setPos(m_recordPos);
    m_optionListRowView->setDirect(m_dircetType);
    m_optionView->addSubview(m_optionListRowView);

    // The bottom tool bar and, above it, the strip with the column-editor
    // button and the index bar.
    const qreal toolbarY = frame.height() - 44 - kToolbarHeight;
    loadBottomBar(root, toolbarY, w, false);
    // In portrait the strip's top equals pageHeight(), so the pages end exactly where it begins.
    // The ticker starts at 77, leaving 4 points after the 73 point edit button.
    ImageView* strip = ScreenStrips::addIndexStrip(root, this, toolbarY - kStripHeight, w, 77);
    m_indexView = strip;
    auto* edit = new Button(Button::Type::Custom, RectF(0, 0, 73, 27));
    edit->setImage(Image::named(QStringLiteral("Edit_H20.png")));
    // The handler is looked up at the tap, so it may be set after the view is built. Without one
    // the shared column editor is pushed.
    edit->addTarget(Control::TouchUpInside, [this](Control&) {
        if (openFieldsSetting)
            openFieldsSetting(2);
        else
            pushColumnEditor(*this, 2);
    });
    strip->addSubview(edit);
    m_editBtn = edit;

    m_closeBtn = keyboardclose::make(root, 25);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
}

void StockOptionListViewController::observeKeyboard()
{
    // Guards against a second registration, which would run both callbacks twice for one keyboard
    // notice.
    if (m_observing)
        return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        Keyboard::kDidShowNotification, [this](const Notification& n) { showCloseKeyBoard(n.userInfo); }, this);
    center.addObserver(Keyboard::kWillHideNotification, [this](const Notification&) { hideCloseKeyBoard(); }, this);
    m_observing = true;
}

void StockOptionListViewController::stopObservingKeyboard()
{
    if (!m_observing)
        return;
    NotificationCenter::defaultCenter().removeObservers(this);
    m_observing = false;
}

void StockOptionListViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // Observed on every appearance (not only when the view is built): the
    // disappearance stops observing, and the close button must come back.
    observeKeyboard();
    // Allows one search answer to open a chain during this appearance; responseOptionList clears
    // it when it does.
    m_isJumpToView = true;
    StockListConfigLookup config;
    config.stockListConfigDic = DataEngine::Instance()->getStockListConfigFromFile();
    if (const int listId = config.getDefaultListTypeFromStockListConfig(QVariant(kMenuType)); listId > 0)
        m_listType = QVariant(listId);
    // A fresh opening goes back to the option page. loadMenuItem sets the flag to 0 again, so a
    // return from a pushed screen takes the other branch and keeps the page, its sort and its
    // position.
    if (m_resetStatusType.toInt() == 1) {
        resizeViews(m_orientation);
        setupSelfConstomTitleView(kOptionTitle, true);
        // Set before loadMenuItem and processRefresh, since both choose their grid by it.
        m_currentType = kOptionPage;
        m_curSelBarIndex = 0;
        loadMenuItem(kMenuType, kOptionList);
        showNavRightBtn();
        processRefresh();
        showPage(kOptionPage);
    } else if (StockListView* grid = shownGrid()) {
        resizeViews(m_orientation);
        recalcListViewSize(m_orientation);
        grid->reloadTitle();
        grid->reloadContents();
    }
}

void StockOptionListViewController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    if (m_searchField) {
        m_searchField->setText(QString());
        m_searchField->resignFirstResponder();
    }
    // Comes after the field gives up the focus, so a hide notice sent at that moment can still put
    // the close button away.
    stopObservingKeyboard();
}

StockListView* StockOptionListViewController::shownGrid() const
{
    // The result is null until the view is built, which is why callers test it. Any type other
    // than the underlying page yields the option grid.
    if (m_currentType == kStockPage)
        return m_stockListRowView.data();
    return m_optionListRowView.data();
}

void StockOptionListViewController::showPage(int page)
{
    // Changes visibility alone; callers keep m_currentType in step themselves.
    if (m_stockView)
        m_stockView->setHidden(page != kStockPage);
    if (m_optionView)
        m_optionView->setHidden(page != kOptionPage);
}

void StockOptionListViewController::loadMenuItem(int menuType, int listType)
{
    Q_UNUSED(menuType);
    DataEngine* e = DataEngine::Instance();
    if (listType == kOptionList && m_stockListRowView)
        m_stockListRowView->setTitleNameStr(QStringLiteral("上证期权"));
    e->list_wRow = kOptionList;
    e->list_wField = e->nRankField;
    StockListView* grid = shownGrid();
    if (!grid)
        return;
    // Copies the shown grid's sort into the engine, where the timer refresh in responseUpdate
    // reads it back.
    e->list_wTypeid = grid->typeId();
    e->list_bDirect = grid->direct();
    if (m_currentType == kStockPage) {
        m_stockListRowView->setTitleNameStr(QStringLiteral("上证所标的"));
        m_stockListRowView->setListKind(listType);
    } else {
        m_optionListRowView->setTitleNameStr(kOptionTitle);
        m_optionListRowView->setListKind(2);
    }
    setTitle(kOptionTitle);
    // One-shot reset: the list goes back to its start with sort type 1 and direction 0, and the
    // flag is cleared so that the next call leaves the user's sort alone. The header is rebuilt
    // last because the sort has just changed.
    if (m_resetStatusType.toInt() == 1) {
        grid->clearOffset();
        grid->reset();
        grid->setTypeId(1);
        grid->setDirect(0);
        m_resetStatusType = QVariant(0);
        grid->buildListHeader();
        grid->reloadTitle();
    }
}

void StockOptionListViewController::processRefresh()
{
    if (m_currentType == kStockPage) {
        processRefresh2955();
    } else if (m_currentType == kOptionPage) {
        if (m_curSelBarIndex == 0 && m_optionListRowView) {
            m_optionListRowView->setTitleNameStr(QStringLiteral("上证所期权"));
            m_optionListRowView->setStockCode(QString::number(kOptionList));
            DataEngine::Instance()->list_wRow = kOptionList;
        }
        processRefresh2987();
    }
}

void StockOptionListViewController::processRefresh2955()
{
    // Asks with the grid's own values. After a page choice, for example, that is list kind 20296,
    // sort type 1 and direction 0.
    if (StockListView* grid = m_stockListRowView.data())
        grid->refresh(grid->listKind(), grid->typeId(), grid->direct(), grid->pos(), 10);
}

void StockOptionListViewController::processRefresh2987()
{
    OptionListView* grid = m_optionListRowView.data();
    if (!grid)
        return;
    DataEngine* e = DataEngine::Instance();
    // The grid's position has a meaning only while option rows are held. With a null or empty list
    // the request starts from 0.
    const bool kept = e->responseOptionList && !e->responseOptionList->isEmpty();
    // The begin and end calls must stay paired around the refresh, so nothing may return between
    // them.
    e->beginGroupPack();
    grid->refresh(grid->listKind(), grid->typeId(), grid->direct(), kept ? grid->pos() : 0, 10);
    e->endGroupPack();
}

void StockOptionListViewController::didBecomeActive()
{
    if (!isviewupdate())
        return;
    // Lets responseList accept an answer even if isviewupdate() has turned false by the time it
    // arrives.
    setIsForceViewUpdate(true);
    saveCurDistance();
    processRefresh();
}

// ----- title drop-down

void StockOptionListViewController::setupSelfConstomTitleView(const QString& text, bool hasArrow)
{
    QFont font;
    font.setPixelSize(20);
    // Measured with the font the label uses. A text 100 points wide gives a 115 point title, with
    // the arrow from 105 to 115.
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    auto* title = new View(RectF(0, 0, textWidth + 15, 38));
    auto* label = new Label(RectF(0, 0, textWidth, 38));
    label->setFont(font);
    label->setText(text);
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(palette::kSectionText);
    title->addSubview(label);
    if (hasArrow) {
        auto* arrow = new ImageView(Image::named(QStringLiteral("downWhite.png")));
        arrow->setFrame(RectF(textWidth + 5, 15, 10, 10));
        title->addSubview(arrow);
        // Added last and as large as the title, so it lies over label and arrow and a tap on
        // either opens the list.
        auto* tap = new Button(Button::Type::Custom, RectF(0, 0, textWidth + 15, 38));
        tap->addTarget(Control::TouchUpInside, [this](Control&) { titleViewOnClicked(); });
        title->addSubview(tap);
        m_titleButton = tap;
    }
    navigationItem()->setTitleView(title);
}

void StockOptionListViewController::ringTitle()
{
    NavigationController* navigation = navigationController();
    // Needs a title built with an arrow, as the button exists only then. After a title change,
    // call this once the new title is set, or the ring goes to the old button.
    if (m_titleButton && navigation)
        keynav::select(navigation->navigationBar(), m_titleButton.data());
}

void StockOptionListViewController::titleViewOnClicked()
{
    // A second tap on the title closes the open list. The comparison with view() covers a tag
    // search that returns the root itself, which is not a drop-down.
    if (view()->viewWithTag(kPopupListTag) && view()->viewWithTag(kPopupListTag) != view()) {
        removeConstomTableView();
        return;
    }
    const RectF bounds = view()->bounds();
    // Escape shuts it, the ring back on the title that opened it (once the
    // key is done with: the layer that takes it goes).
    QPointer<StockOptionListViewController> self(this);
    auto* layer = new PopoverTouchView(bounds, this, [self] {
        runAfterDelay(0, [self] {
            if (!self)
                return;
            self->removeConstomTableView();
            self->ringTitle();
        });
    });
    layer->setTag(kPopupListTag);
    // Centred and 2 points from the top: at width 320 the panel starts at (320 - 163) / 2 = 78.5.
    // Two rows of 36 from y 8 end at 80 of its 82 points, so a third row would need a taller panel
    // and background.
    auto* panel = new View(RectF((bounds.width() - 163) / 2, 2, 163, 82));
    panel->setTag(kPopupListTag);
    panel->setBackgroundColor(palette::kScreenBackground);
    auto* background = new ImageView(Image::named(QStringLiteral("tabledownbg.png")).stretchable(10, 17));
    background->setFrame(RectF(0, 0, 163, 82));
    panel->addSubview(background);
    TableView* table = makeTable(panel, RectF(0, 8, 163, 2 * kDropDownRowHeight), this,
                                 {.rowHeight = kDropDownRowHeight,
                                  .background = Qt::transparent,
                                  .separatorColor = palette::kChartGrid});
    layer->addSubview(panel);
    view()->addSubview(layer);
    table->reloadData();
    m_dropDownTable = table;
    // The arrows walk the pages from the one shown, Enter chooses.
    layer->dropDown(table, m_currentType);
}

int StockOptionListViewController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(kDropDownRows.size());
}

TableViewCell* StockOptionListViewController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString());
    cell->setBackgroundColor(Qt::transparent);
    QFont font;
    font.setPixelSize(18);
    cell->textLabel()->setFont(font);
    cell->textLabel()->setTextColor(palette::kCellText);
    cell->textLabel()->setTextAlignment(TextAlignment::Center);
    cell->textLabel()->setText(kDropDownRows.value(indexPath.row));
    return cell;
}

void StockOptionListViewController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    const int row = indexPath.row;
    // The table is inside the drop-down being removed: finish the tap first.
    QPointer<StockOptionListViewController> self(this);
    // The row number is copied because indexPath is a reference that may be gone when the delayed
    // call runs.
    runAfterDelay(0, [self, row] {
        if (self)
            self->selectPage(row);
    });
}

void StockOptionListViewController::selectPage(int row)
{
    if (row < 0 || row >= kDropDownRows.size())
        return;
    if (m_stockListRowView)
        m_stockListRowView->setTitleNameStr(kDropDownRows.at(row));
    // Read before the drop-down is removed, because afterwards there is no table left to compare
    // the ring with.
    const bool byKeys = m_dropDownTable && keynav::selectedView() == m_dropDownTable.data();
    removeConstomTableView();
    setupSelfConstomTitleView(kDropDownRows.at(row), true);
    // Chosen by the keys: the ring goes back to the title.
    if (byKeys)
        ringTitle();
    m_currentType = row == 1 ? kStockPage : kOptionPage;
    m_curSelBarIndex = 0;
    // Makes loadMenuItem reset the grid, so each choice starts from the top with the default sort,
    // even when the page already shown is chosen again.
    m_resetStatusType = QVariant(1);
    loadMenuItem(kMenuType, kOptionList);
    processRefresh();
    if (m_currentType == kStockPage) {
        showPage(kStockPage);
        showNavRightRefreshBtn();
    } else {
        if (m_searchField) {
            m_searchField->setText(QString());
            m_searchField->resignFirstResponder();
        }
        showPage(kOptionPage);
        showNavRightBtn();
    }
    // The grid may have been hidden during a rotation, so its title and rows are laid out anew.
    if (StockListView* grid = shownGrid()) {
        grid->reloadTitle();
        grid->reloadContents();
    }
}

// ----- underlying search

bool StockOptionListViewController::shouldChangeCharacters(TextField& field, int location, int length,
                                                           const QString& replacement)
{
    // Tries the edit on a copy and accepts a result of at most six characters: a sixth digit after
    // "51005" passes, a seventh is refused. Deleting has an empty replacement and passes.
    QString text = field.text();
    text.replace(location, length, replacement);
    return text.size() < 7;
}

void StockOptionListViewController::iconAction()
{
    const QString code = m_searchField ? m_searchField->text() : QString();
    // The leading 1 marks a code search, which the response methods tell apart from a list answer,
    // kind 0. Typing 510050 asks for "SH510050".
    DataEngine::Instance()->requestOptionList(1, QStringList(), QStringLiteral("SH%1").arg(code), kNoField, 0, 0, 0,
                                              10, 2, 1);
}

bool StockOptionListViewController::shouldReturn(TextField& field)
{
    Q_UNUSED(field);
    iconAction();
    return true;
}

void StockOptionListViewController::closeAction()
{
    // Hidden first, so the keyboard's hide notice finds nothing left to do in hideCloseKeyBoard.
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    if (m_searchField)
        m_searchField->resignFirstResponder();
}

void StockOptionListViewController::showCloseKeyBoard(const QVariantMap& info)
{
    keyboardclose::place(m_closeBtn.data(), info);
}

void StockOptionListViewController::hideCloseKeyBoard()
{
    if (!m_closeBtn || m_closeBtn->isHidden())
        return;
    view()->sendSubviewToBack(m_closeBtn);
    m_closeBtn->setHidden(true);
}

// ----- rows and answers

void StockOptionListViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    // A variant holding another type yields a null pointer, and the tap is then ignored.
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row)
        return;
    DataEngine* e = DataEngine::Instance();
    e->stk_selfSelIndex = row->rowId;
    if (m_currentType == kStockPage) {
        // Chart data held for the previous security is dropped before the chain for the new one
        // opens.
        e->clearKlineData();
        e->stk_curType = 11;
        if (openOptionChain)
            openOptionChain(row->code, row->name);
        return;
    }
    OptionListViewController::openOptionRow(*this, row, m_optionListRowView ? m_optionListRowView->rowIdx() : 0);
}

void StockOptionListViewController::responseList(int kind)
{
    StockListView* grid = m_stockListRowView.data();
    // A late answer for the underlying list is dropped once the user has moved to the option page,
    // so it cannot touch the hidden grid.
    if ((!isviewupdate() && !isForceViewUpdate()) || !grid || kind == 6 || m_currentType != kStockPage)
        return;
    saveCurDistance();
    // Parameters and rows come before the reload, which shows what they have set.
    grid->setRequestParameters();
    grid->FillRows();
    grid->reloadContents();
}

void StockOptionListViewController::responseUpdate(Timer& timer)
{
    StockListView* grid = shownGrid();
    if (!grid)
        return;
    DataEngine* e = DataEngine::Instance();
    if (e->timerIndex(timer) == 1 && shouldRefreshOnTimer(timer)) {
        const bool empty = m_currentType == kStockPage
                               ? e->stocklistlist.isEmpty()
                               : !(e->responseOptionList && !e->responseOptionList->isEmpty());
        // An empty list is asked for again on the timer even if the grid wants no update, so a
        // first request without an answer is repeated.
        if (grid->checkIsUpdateStatus() || empty) {
            // This engine field is shared, so the list id is put back before it is passed on.
            if (m_currentType == kStockPage)
                e->list_wRow = kOptionList;
            grid->refresh(e->list_wRow, e->list_wTypeid, e->list_bDirect, e->list_wPos, grid->getCanShowRowCount());
        }
    }
    // Outside the condition: it runs on every tick, whichever timer it was.
    grid->refreshStockRelInfo(timer);
}

void StockOptionListViewController::responseNoData()
{
    StockListView* grid = shownGrid();
    if (!isviewupdate() || !grid)
        return;
    DataEngine* e = DataEngine::Instance();
    grid->clearOffset();
    grid->reset();
    if (m_currentType == kStockPage)
        e->stocklistcount = 0;
    else
        e->responseOptionList.reset();
    grid->buildListHeader();
    grid->clearViewData();
}

void StockOptionListViewController::responseOptionList(int kind)
{
    OptionListView* grid = m_optionListRowView.data();
    if (kind == 0) {
        if (!isviewupdate() || !grid)
            return;
        saveCurDistance();
        grid->setRequestParameters();
        grid->FillRows();
        // The position follows the rows really shown, and is then recorded with the sort for
        // loadSelfView to restore.
        grid->setPos(grid->offsetpos());
        m_sortType = grid->typeId();
        m_recordPos = grid->pos();
        m_dircetType = grid->direct();
        grid->reloadContents();
    } else if (kind == 1 && m_isJumpToView) {
        m_isJumpToView = false;
        DataEngine* e = DataEngine::Instance();
        e->clearKlineData();
        e->stk_curType = 11;
        e->stk_selfSelIndex = 0;
        if (openOptionChain)
            openOptionChain(QStringLiteral("SH%1").arg(m_searchField ? m_searchField->text() : QString()), QString());
    }
}

void StockOptionListViewController::responseOptionListFailed(int kind)
{
    if (!isviewupdate())
        return;
    // The jump flag stays set after a failed search, so a corrected code can still open its chain.
    if (kind == 1) {
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("您输入的标的证券没有对应的期权列表"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
    } else if (kind == 0 && m_optionListRowView) {
        m_optionListRowView->clearOffset();
        m_optionListRowView->reset();
        DataEngine::Instance()->stocklistcountpk = 0;
        m_optionListRowView->buildListHeader();
        m_optionListRowView->clearViewData();
    }
}
