// KeypadController: the views, typing, the delayed query, the answers and
// the rows.

#include "ui/quote/KeypadController.h"

#include "market/engine/DataEngine.h"
#include "market/model/QueryDataID.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/Toolbar.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/lists/StockListView.h"
#include "ui/quote/StkAddBatController.h"
#include "ui/quote/StockListViewController.h"
#include "ui/shell/ITradingEntry.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/TitleView.h"
#include "util/Util.h"

#include <QtCore/QStringEncoder>

#include <algorithm>

namespace {

std::function<void(KeypadController&)>& kpcVoiceHandler()
{
    // One handler is shared by all keypad controllers. As a local static it is created on first
    // use, so it can be set whatever the order in which other files' statics are initialised. It
    // is empty until set, which rightBtnAction tests.
    static std::function<void(KeypadController&)> handler;
    return handler;
}

constexpr int kKpcListCount = 50;
constexpr qreal kKpcVoiceButtonWidth = 22.5;
constexpr qreal kKpcVoiceButtonHeight = 30;
constexpr qreal kKpcSpinnerSize = 20;
constexpr qreal kKpcAddButtonSize = 40;
const QColor kKpcDarkText = palette::kSearchText;

// Bytes of a character in GB18030 when no codec is at hand: one for ASCII,
// four beyond the basic plane, two otherwise (the common Chinese range).
int kpcApproxGbBytes(char32_t c)
{
    if (c < 0x80)
        return 1;
    return c > 0xFFFF ? 4 : 2;
}

// The detail screen's first data for a security opened from the search.
// The recently viewed list under it asks for its own rows.
void kpcRequestMinuteData(const QString& code, int type)
{
    if (code.isEmpty())
        return;
    DataEngine* engine = DataEngine::Instance();
    // The requests up to endGroupPack form one group. The test for an empty code stands before
    // this call so that begin and end stay paired.
    engine->beginGroupPack();
    engine->requestSecuritySData(code);
    engine->requestSecurityDData(code);
    // Type 0 is what openIndex passes for the two market indexes. The other types, except 7, 8 and
    // 17, ask for information times, buy and sell figures and trades instead.
    if (type == 0) {
        // The first two characters of the code name the market, as in SH000001.
        const int market = Util::converMarket(code.left(2));
        if (market == 1 || market == 2)
            engine->requestUpDown(code);
        if (code == u"SH000001" || code == u"SZ399001")
            engine->requestZDJSData(code, 0);
    } else if (type != 7 && type != 8 && type != 17) {
        engine->requestInfoMinTime(code, engine->infoMineTime);
        engine->requestBuySell(code);
        engine->requestSecurityMinTrade(code, -1, -14);
    }
    engine->requestSecurityMinValue(code, 0);
    engine->endGroupPack();
}

} // namespace

KeypadController::KeypadController()
{
    // The keypad starts out shown, so the first resizeViews leaves room for it under the table.
    m_showKeyBoard = true;
    // Segment 1, "最新浏览", is the list shown first; viewForHeader selects the segment from this
    // value.
    m_dspType = 1;
}

KeypadController::~KeypadController() = default;

void KeypadController::setVoiceSearchHandler(std::function<void(KeypadController&)> handler)
{
    // Replaces the handler for every controller at once. An empty function takes it away, and the
    // voice button then shows the not-available notice.
    kpcVoiceHandler() = std::move(handler);
}

int KeypadController::layoutOrientation() const
{
    // Pushed from a landscape screen, this one appears while the interface
    // is still landscape; the interface turns upright only once it is on top.
    const int o = Application::shared().statusBarOrientation();
    // An orientation this screen does not accept counts as portrait. That is the case for the
    // price-alert use, whose shouldAutorotateToInterfaceOrientation refuses them all.
    return shouldAutorotate() && shouldAutorotateToInterfaceOrientation(o) ? o : int(OrientationPortrait);
}

bool KeypadController::isLandscape() const
{
    const int o = layoutOrientation();
    return o == OrientationLandscapeRight || o == OrientationLandscapeLeft;
}

// ----- views --------------------------------------------------------------------------------

void KeypadController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    const qreal w = app.width();
    View* root = coverRoot(app, palette::kPageBackground);

    auto* field = new TextField(RectF(0, 7, w, kFieldHeight));
    field->setFont(Fonts::systemFont(15));
    field->setPlaceholder(QStringLiteral("输入股票代码或者拼音首字母"));
    field->setClearButtonMode(TextField::ViewMode::Always);
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    // What the keypad types: its letters are capitals, also when they come
    // from the desktop's keyboard or a paste ("pfyh" reads PFYH).
    field->setAutocapitalizationType(TextField::Autocapitalization::AllCharacters);
    field->setMinimumFontSize(13);
    field->setDelegate(this);
    // The same rule that shouldChangeCharacters applies, so both ways into the field accept the
    // same text.
    field->setInputRule([](const QString& text) { return isSearchText(text); });
    field->setPasteReading([](const QString& pasted) { return pastedSearchText(pasted); });
    navigationItem()->setTitleView(field);
    m_displayTF = field;

    // Laid out for a screen without a keypad; resizeViews shortens the table when the screen
    // appears.
    m_queryTable = makeTable(root, RectF(0, 0, w, app.height() - kNavBarHeight - kToolbarHeight), this,
                             {.rowHeight = kRowHeight, .flushSeparators = true});

    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
    spinner->setFrame(RectF(0, 0, kKpcSpinnerSize, kKpcSpinnerSize));
    spinner->setCenter(PointF(w - kKpcSpinnerSize, 16));
    // stopSpinner can therefore just stop the animation, while startSpinner has to show the view
    // again.
    spinner->setHidesWhenStopped(true);
    field->addSubview(spinner);
    m_activityV = spinner;

    placeToolbar2(root, app.height() - kNavBarHeight - kToolbarHeight, w);
    loadToolbarItems({QStringLiteral("首页"), QStringLiteral("排行"), QStringLiteral("自选"),
                      QStringLiteral("交易"), QStringLiteral("设置")});

    QPointer<KeypadController> self(this);
    navigationItem()->setLeftBarButtonItem(
        makeScreenNavBarItem(this, QStringLiteral("返回"), &KeypadController::cancel, SizeF(42, 32)));
    auto* voice = new Button(Button::Type::Custom, RectF(0, 0, kKpcVoiceButtonWidth, kKpcVoiceButtonHeight));
    voice->setImage(Image::named(QStringLiteral("voice_search_normal.png")));
    voice->setImage(Image::named(QStringLiteral("voice_search_highlighted.png")), Button::Highlighted);
    voice->addTarget(Control::TouchUpInside, [self](Control& sender) {
        if (self)
            self->rightBtnAction(&sender);
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(voice));

    // Tab walks the field, the voice button, the segments over the list,
    // the results and the tool bar (while the keypad is away), as on a
    // screen without a field; typing still goes to the field.
    keynav::setAmongInputs(voice);
    keynav::setAmongInputs(m_queryTable);
    keynav::setAmongInputs(toolbar2());

    // Added last, so it lies over the lower part of the table and over the tool bar.
    auto* keypad = new KeyPadView(RectF(0, app.height() - kNavBarHeight - kKeypadHeight, w, kKeypadHeight), this);
    root->addSubview(keypad);
    m_keyPadV = keypad;
}

void KeypadController::resizeViews(int orientation)
{
    if (!isViewLoaded())
        return;
    const bool landscape = orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft;
    const RectF app = Screen::main().applicationFrame();
    const qreal bar = TitleView::statusBarThickness();
    // The screen's bounds are read as upright in both orientations: the width is the short side
    // and the height the long one, so the landscape branch uses them the other way round.
    const qreal shortSide = Screen::main().bounds().width();
    const qreal longSide = Screen::main().bounds().height();
    if (!landscape) {
        if (m_displayTF)
            m_displayTF->setFrame(RectF(0, 7, shortSide, kFieldHeight));
        if (Toolbar* toolbar = toolbar2()) {
            toolbar->setFrame(RectF(0, longSide - bar - kNavBarHeight - kToolbarHeight, shortSide, kToolbarHeight));
            toolbar->setHidden(false);
        }
        if (m_queryTable) {
            // Upright, the table ends at the keypad while that is shown and at the tool bar
            // otherwise. m_showKeyBoard therefore has to be updated before this method is called.
            const qreal h = longSide - bar - kNavBarHeight - (m_showKeyBoard ? kKeypadHeight : kToolbarHeight);
            m_queryTable->setFrame(RectF(0, 0, shortSide, h));
        }
    } else {
        if (m_displayTF)
            m_displayTF->setFrame(RectF(0, 1, longSide, kFieldHeight));
        if (Toolbar* toolbar = toolbar2())
            toolbar->setHidden(true);
        if (m_queryTable) {
            // The tool bar is hidden in landscape, so without the keypad the table runs to the
            // bottom edge.
            const qreal h = shortSide - bar - 32 - (m_showKeyBoard ? kLandscapeKeypadHeight : 0);
            m_queryTable->setFrame(RectF(0, 0, longSide, h));
        }
    }
    Q_UNUSED(app);
    // The navigation bar fits the field between its buttons.
    if (View* bar = m_displayTF ? m_displayTF->superview() : nullptr) {
        bar->setNeedsLayout();
        bar->layoutIfNeeded();
    }
    // Comes after the bar's layout, which may have changed the field's width; the spinner is
    // placed from the field's right end.
    if (m_activityV && m_displayTF)
        m_activityV->setCenter(PointF(m_displayTF->frame().width() - kKpcSpinnerSize, 16));
}

void KeypadController::resizeKeyboard(int orientation, bool refresh)
{
    if (!m_keyPadV)
        return;
    const bool landscape = orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft;
    const qreal height = landscape ? kLandscapeKeypadHeight : kKeypadHeight;
    const RectF bounds = view()->bounds();
    // Upright, the screen's width: pushed from a landscape screen, the view
    // keeps the landscape size until the interface turns.
    const qreal width = landscape ? bounds.width() : Screen::main().bounds().width();
    // Undoes what removeKeyPad did; without this the keypad would move into place but stay
    // invisible.
    if (m_showKeyBoard) {
        m_keyPadV->setAlpha(1);
        m_keyPadV->setHidden(false);
    }
    // shouldBeginEditing passes false, as bringing the keypad back does not change its
    // orientation; only the frame is set then.
    if (refresh) {
        m_keyPadV->setOrientation(orientation);
        m_keyPadV->setNeedsDisplay();
    }
    const qreal bottom = landscape ? bounds.height() : Screen::main().applicationFrame().height() - kNavBarHeight;
    // The animation block looks at the keypad through a QPointer, since it may be run after the
    // view has been deleted.
    QPointer<KeyPadView> keypad(m_keyPadV);
    const RectF target(0, bottom - height, width, height);
    View::animate(0.3, [keypad, target] {
        if (keypad)
            keypad->setFrame(target);
    });
}

void KeypadController::removeKeyPad()
{
    QPointer<KeyPadView> keypad(m_keyPadV);
    View::animate(0.5, [keypad] {
        if (keypad)
            keypad->setAlpha(0);
    });
    if (m_keyPadV)
        m_keyPadV->setHidden(true);
}

void KeypadController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    startSpinner();
    // Asks for the list of the segment chosen last, so returning to this screen keeps the user's
    // choice.
    requestStkList(m_dspType);
    const int orientation = layoutOrientation();
    resizeViews(orientation);
    resizeKeyboard(orientation, true);
    // The text has to be empty before the reload below: viewForHeader then builds the segments
    // instead of the title for search results.
    setFieldText(QString());
    if (m_queryTable)
        m_queryTable->reloadData();
}

bool KeypadController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    Q_UNUSED(orientation);
    // The price-alert use stays upright. layoutOrientation asks this too, so its views are sized
    // as portrait even if the interface is still landscape.
    return viewType() != kViewPriceAlert;
}

void KeypadController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    ViewBaseController::willRotateToInterfaceOrientation(orientation, duration);
    // Also the turn upright after a push from a landscape screen: the view,
    // laid out while it had the landscape size, has just been given the
    // portrait size, which stretched or shrank what follows its width.
    const int shown = layoutOrientation();
    resizeViews(shown);
    resizeKeyboard(shown, true);
    if (m_queryTable)
        m_queryTable->reloadData();
    removeMenuView();
}

void KeypadController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    if (m_displayTF)
        m_displayTF->resignFirstResponder();
}

void KeypadController::showSelfView()
{
    if (m_displayTF)
        m_displayTF->becomeFirstResponder();
}

void KeypadController::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    removeKeyPad();
}

void KeypadController::removeSelfView()
{
    DataEngine* engine = DataEngine::Instance();
    // The matches belong to the engine, not to this screen, and would still be there at the next
    // opening. The table is reloaded at once because it reads its rows straight from that list.
    engine->securityQueryData.clear();
    if (m_queryTable)
        m_queryTable->reloadData();
    if (viewType() == kViewPriceAlert)
        engine->sendPushCommData(kPushCurrentAlerts, nullptr);
}

// ----- the field -----------------------------------------------------------------------------

void KeypadController::setFieldText(const QString& text)
{
    if (m_displayTF)
        m_displayTF->setText(text);
}

void KeypadController::startSpinner()
{
    if (m_activityV) {
        m_activityV->setHidden(false);
        m_activityV->startAnimating();
    }
}

void KeypadController::awaitAnswer(int requestType)
{
    startSpinner();
    // The wait is tied to one type of request and to the spinner. stopSpinner ends both, so the
    // answer handlers call it rather than stopping the animation themselves.
    m_answerWait.start(m_activityV, requestType);
}

void KeypadController::stopSpinner()
{
    m_answerWait.stop();
    if (m_activityV)
        m_activityV->stopAnimating();
}

void KeypadController::scheduleQuery()
{
    // Each change of the text takes a new number, and a delayed call whose number is no longer the
    // latest does nothing. Three characters typed quickly take numbers 1, 2 and 3, and only the
    // call with 3 sends a query.
    const quint64 generation = ++m_doQueryTimer;
    QPointer<KeypadController> self(this);
    runAfterDelay(kQueryDelaySeconds, [self, generation] {
        if (self)
            self->doQuerySTK(generation);
    }, this);
}

void KeypadController::doQuerySTK(quint64 generation)
{
    // Besides outdated calls, this drops those that fire once the screen is no longer the one
    // being updated.
    if (generation != m_doQueryTimer || !isviewupdate() || !m_displayTF)
        return;
    // The text is read when the delay ends, not when it was scheduled, and raised to capitals
    // because the field also accepts small letters.
    const QString text = m_displayTF->text().toUpper();
    if (text.isEmpty())
        return;
    // Searches for earlier text that are still waiting would only delay this one.
    NetDataComm::Instance()->clearRequestQueue(true);
    DataEngine::Instance()->requestSecuritySData(text);
    awaitAnswer(market::kTypeStaticQuote);
}

void KeypadController::searchByVoiceText(const QString& text)
{
    setFieldText(QString());
    setFieldText(text);
    if (m_queryTable)
        m_queryTable->reloadData();
    // Takes the same delayed path as typing, so a correction made straight after speaking replaces
    // this query.
    scheduleQuery();
}

void KeypadController::requestStkList(int dspType)
{
    startSpinner();
    DataEngine* engine = DataEngine::Instance();
    // The display type is the segment's index: 1 is "最新浏览", requested with 106, and 0 is "我的自选",
    // requested with 107. The final 4 matches the tag that responseSelfStock accepts.
    if (dspType == 1)
        engine->requestSelfStockList(106, 0, 0, kKpcListCount, 4);
    else if (dspType == 0)
        engine->requestSelfStockList(107, 0, 0, kKpcListCount, 4);
    else
        return;
    awaitAnswer(DataEngine::kTypeStockList);
}

void KeypadController::segAction(int index)
{
    // Stored first, because the answer reloads the table and the new header selects its segment
    // from this value.
    m_dspType = index;
    requestStkList(index);
}

void KeypadController::KeyPadClick(KeyPadView* keypad, const QString& curChar)
{
    Q_UNUSED(keypad);
    if (!m_displayTF)
        return;
    // Typed while Tab had left the field for the screen's buttons or list:
    // the field takes the keys back.
    if (!m_displayTF->isFirstResponder())
        m_displayTF->becomeFirstResponder();
    DataEngine* engine = DataEngine::Instance();
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // These two keys deliver a whole index code with its market. In the plain search they open the
    // index at once; in the other uses the digits, such as 000001, are put into the field and
    // searched like typed text.
    if (curChar == u"SH000001" || curChar == u"SZ399001") {
        setFieldText(curChar.mid(2));
        if (viewType() != kViewSearch) {
            scheduleQuery();
            return;
        }
        setFieldText(QString());
        engine->nMinViewPageNumber = 0;
        manager->setAutoSwitchType(0);
        openIndex(curChar, curChar == u"SH000001" ? QStringLiteral("上证指数") : QStringLiteral("深证成指"));
        return;
    }
    const QString current = m_displayTF->text();
    // A full field ignores further keys, before the spinner has been started.
    if (current.size() > kMaxTypedChars - 1)
        return;
    startSpinner();
    QString text = current + curChar;
    if (text.size() > kMaxTypedChars) {
        setFieldText(text.left(kMaxTypedChars));
        return;
    }
    setFieldText(text);
    // With the first character the header changes from the segments to the results title, which
    // takes a reload.
    if (m_queryTable)
        m_queryTable->reloadData();
    // A text of full length in the plain search sets the auto-switch type to 1; deleting a
    // character or choosing a row sets it back to 0.
    if (viewType() == kViewSearch && text.size() == kMaxTypedChars) {
        engine->nMinViewPageNumber = 0;
        manager->setAutoSwitchType(1);
    }
    scheduleQuery();
}

void KeypadController::KeyPadDeleteKeyClick(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    if (!m_displayTF || m_displayTF->text().isEmpty())
        return;
    QString text = m_displayTF->text();
    text.chop(1);
    setFieldText(text);
    QnvViewControllerMgr::Instance()->setAutoSwitchType(0);
    // An emptied field has nothing to search for, so the list of the chosen segment comes back in
    // place of the matches.
    if (!text.isEmpty())
        scheduleQuery();
    else
        showEmptyFieldList();
}

void KeypadController::KeyPadHide(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    if (m_displayTF)
        m_displayTF->resignFirstResponder();
    // Cleared before resizeViews, which then gives the keypad's room to the table. It also tells
    // shouldBeginEditing to bring the keypad back when the field is next entered.
    m_showKeyBoard = false;
    resizeViews(layoutOrientation());
    removeKeyPad();
}

// Escape puts only the keypad away: the desktop's keyboard goes on typing
// into the field, which keeps its ring and caret (Backspace deletes, Return
// searches); the next Escape leaves the search.
void KeypadController::KeyPadEscape(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    m_showKeyBoard = false;
    resizeViews(layoutOrientation());
    removeKeyPad();
}

void KeypadController::KeyPadReturnKeyClick(KeyPadView* keypad)
{
    Q_UNUSED(keypad);
    sendSearchKey(true);
}

bool KeypadController::shouldReturn(TextField& field)
{
    Q_UNUSED(field);
    sendSearchKey(false);
    return true;
}

bool KeypadController::isSearchText(QStringView text)
{
    if (text.size() > kMaxTypedChars)
        return false;
    // An empty text passes, since all_of holds for an empty range; shouldChangeCharacters relies
    // on this to let the last character be deleted.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u' ';
    });
}

QString KeypadController::pastedSearchText(const QString& pasted)
{
    const QString text = pasted.trimmed();
    // Text that fits the field is left as it is, even if it starts with a market, apart from the
    // trimmed blanks.
    if (text.size() <= kMaxTypedChars)
        return text;
    // The market before the code, or after it behind a point.
    const qsizetype point = text.lastIndexOf(u'.');
    // "SH600000" splits into SH and 600000, and "600000.SH" splits at the point into the same two
    // parts. A point in first position has no code before it, so such a text is read as if it had
    // none.
    const QString market = point > 0 ? text.mid(point + 1) : text.left(2);
    const QString code = point > 0 ? text.left(point) : text.mid(2);
    const bool digits = !code.isEmpty() && code.size() <= kMaxTypedChars
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // The market is dropped only if converMarket knows it and the rest is digits that fit the
    // field. Anything else is returned whole and, being longer than the limit, does not pass
    // isSearchText.
    return digits && Util::converMarket(market.toUpper()) != 0 ? code : text;
}

QString KeypadController::searchKeyText(const QString& text)
{
    const QString upper = text.toUpper();
    // The limit counts bytes in GB18030, not characters: a letter takes one byte and a common
    // Chinese character two, so "A股" uses three.
    QStringEncoder encoder("GB18030");
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < upper.size();) {
        // A surrogate pair is taken as one character, so the cut can never leave half of it in the
        // key.
        const qsizetype step = upper.at(i).isHighSurrogate() && i + 1 < upper.size() ? 2 : 1;
        const QString ch = upper.mid(i, step);
        const int n = encoder.isValid() ? int(QByteArray(encoder.encode(ch)).size())
                                        : kpcApproxGbBytes(ch.toUcs4().value(0));
        // Stops at the first character that does not fit, even if a shorter one follows, so the
        // key is always a leading part of the text. It is empty when the first character is
        // already too long.
        if (bytes + n > kSearchKeyBytes)
            break;
        bytes += n;
        out += ch;
        i += step;
    }
    return out;
}

void KeypadController::sendSearchKey(bool fromKeypad)
{
    if (!m_displayTF)
        return;
    const QString text = m_displayTF->text();
    // Asked before the test for empty text, so it also sees an empty field. A true result means
    // the search has been dealt with and no request is sent here.
    if (queryNormalStock(text))
        return;
    if (text.isEmpty())
        return;
    const QString key = searchKeyText(text);
    if (key.isEmpty())
        return;
    DataEngine* engine = DataEngine::Instance();
    // The keypad's own return key sets the auto-switch type in every use of the screen, the
    // desktop's Return only in the plain search.
    if (fromKeypad || viewType() == kViewSearch) {
        engine->nMinViewPageNumber = 0;
        QnvViewControllerMgr::Instance()->setAutoSwitchType(1);
    }
    NetDataComm::Instance()->clearRequestQueue(true);
    engine->requestSecuritySData(key);
    awaitAnswer(market::kTypeStaticQuote);
}

bool KeypadController::shouldBeginEditing(TextField& field)
{
    Q_UNUSED(field);
    // Editing can begin while the keypad is already shown, and then there is nothing to move.
    // Otherwise the flag is set first, as both resize methods read it.
    if (!m_showKeyBoard) {
        m_showKeyBoard = true;
        const int orientation = layoutOrientation();
        resizeViews(orientation);
        resizeKeyboard(orientation, false);
    }
    return true;
}

bool KeypadController::shouldChangeCharacters(TextField& field, int location, int length,
                                              const QString& replacement)
{
    // The text as it will be after the edit, from the edited range: a
    // deletion or a paste over a selection changes that range only.
    QString text = field.text();
    // The range is clamped to the text before it is used. For "6005" with location 1, length 2 and
    // replacement "3", the result is "635".
    const int from = std::clamp(location, 0, int(text.size()));
    const int count = std::clamp(length, 0, int(text.size()) - from);
    text.replace(from, count, replacement);
    // Refusing here leaves the field, the table and any query already scheduled as they were.
    if (!isSearchText(text))
        return false;
    startSpinner();
    if (text.isEmpty()) {
        // The field still holds its old text at this point; the edit takes effect after true is
        // returned.
        showEmptyFieldList();
        return true;
    }
    if (viewType() == kViewSearch && text.size() == kMaxTypedChars) {
        DataEngine::Instance()->nMinViewPageNumber = 0;
        QnvViewControllerMgr::Instance()->setAutoSwitchType(1);
    }
    scheduleQuery();
    return true;
}

bool KeypadController::shouldClear(TextField& field)
{
    Q_UNUSED(field);
    showEmptyFieldList();
    return true;
}

void KeypadController::showEmptyFieldList()
{
    // The matches of the earlier text go at once; the list follows with
    // its answer.
    DataEngine::Instance()->securityQueryData.clear();
    QPointer<TableView> table(m_queryTable);
    // The reload waits for the next turn of the run loop because shouldClear and
    // shouldChangeCharacters answer before the field changes. Done at once, viewForHeader would
    // still find the old text and build the results title.
    runAfterDelay(0, [table] {
        if (table)
            table->reloadData();
    }, this);
    requestStkList(m_dspType);
}

// ----- opening a security ----------------------------------------------------------------------

void KeypadController::openIndex(const QString& code, const QString& name)
{
    DataEngine* engine = DataEngine::Instance();
    engine->stk_code = code;
    engine->stk_name = name;
    engine->stk_type = 0;
    engine->stk_curType = 5;
    engine->stk_selfSelIndex = 0;
    openSecurity(code, name, 0);
}

void KeypadController::openSecurity(const QString& code, const QString& name, int type)
{
    Q_UNUSED(name);
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // The search's own requests still waiting go; those of the screens
    // shown next (the recently viewed list, the detail) stay.
    NetDataComm::Instance()->clearRequestQueue(true);
    manager->openDetailOverRecentList();
    // This screen leaves the stack now; the request goes out from the
    // manager's turn of the run loop.
    runAfterDelay(0, [code, type] { kpcRequestMinuteData(code, type); }, manager);
}

const QueryDataID* KeypadController::entryAt(int row) const
{
    const QList<QueryDataID>& rows = DataEngine::Instance()->securityQueryData;
    // A row number can be out of date, as the list may have been replaced since the cell or button
    // was made. The pointer returned below is valid only until the list changes again, so callers
    // that go on to alter the engine copy the entry first.
    if (row < 0 || row >= rows.size())
        return nullptr;
    return &rows.at(row);
}

void KeypadController::processStockQuery(int row)
{
    const QueryDataID* entry = entryAt(row);
    if (!entry || entry->code.isEmpty())
        return;
    // A copy, because the entry lives in the engine's list, which may be replaced while the detail
    // screen is being opened.
    const QueryDataID chosen = *entry;
    QnvViewControllerMgr::Instance()->setAutoSwitchType(0);
    DataEngine* engine = DataEngine::Instance();
    engine->stk_code = chosen.code;
    engine->stk_name = chosen.name;
    engine->stk_type = chosen.type;
    engine->stk_curType = 5;
    engine->stk_selfSelIndex = 0;
    openSecurity(chosen.code, chosen.name, chosen.type);
}

void KeypadController::processStockPriceAlert(int row)
{
    const QueryDataID* entry = entryAt(row);
    if (!entry || entry->code.isEmpty())
        return;
    // The editor takes the engine's alert of the code or a new one; this
    // screen stays under it.
    const QVariantMap security{{QStringLiteral("code"), entry->code},
                               {QStringLiteral("name"), entry->name.isNull() ? QStringLiteral("") : entry->name}};
    ViewController* editor = ScreenRegistry::create(ScreenClass::stkPriceAlertSettingController, security);
    NavigationController* nav = navigationController();
    if (!editor || !nav) {
        // Nothing owns the editor until it is pushed, so it is deleted here when there is no
        // navigation controller. If it is the editor that is missing, deleting null does nothing.
        delete editor;
        showNotAvailable(QStringLiteral("price-alert editor"));
        return;
    }
    nav->pushViewController(editor, true);
}

void KeypadController::processStockQueryRightBtnClick(Button* button)
{
    if (!button)
        return;
    // cellForRow stored the row in the button's tag.
    const int row = button->tag();
    const QueryDataID* entry = entryAt(row);
    if (entry) {
        const QueryDataID chosen = *entry;
        DataEngine::Instance()->addSelfSelStock(chosen.code);
        // The reloaded row finds the code among the user's stocks and shows "已加入" in place of the
        // button.
        if (m_queryTable)
            m_queryTable->reloadData();
        QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
        const int depth = manager->getControllerCount();
        if (depth > 1) {
            // The screen directly under this one: with three controllers open it has index 1.
            // Below a depth of 2 there is none.
            ViewController* below = manager->getUIControllerByIndex(depth - 2);
            // The batch editor receives the stock directly, provided code and name are both known;
            // a stock list is only marked to request its data again.
            if (auto* editor = dynamic_cast<StkAddBatController*>(below)) {
                if (!chosen.code.isEmpty() && !chosen.name.isEmpty()) {
                    editor->addSelfStock(chosen.code, chosen.name);
                    editor->refreshFooterViewStatus();
                }
            } else if (auto* list = dynamic_cast<StockListViewController*>(below)) {
                list->setIsRequestData(true);
                list->setResetStatusType(QVariant(1));
            }
        }
    }
    button->setHidden(true);
}

void KeypadController::cancel()
{
    QnvViewControllerMgr::Instance()->popView(true);
}

void KeypadController::toolbarAction(BarButtonItem& item)
{
    // The router has the first say; a button it does not handle goes to the base class.
    if (!FunctionRouter::Instance().settingsBarAction(*this, item.tag()))
        ViewBaseController::toolbarAction(item);
}

void KeypadController::rightBtnAction(View* sender)
{
    Q_UNUSED(sender);
    if (kpcVoiceHandler())
        kpcVoiceHandler()(*this);
    else
        showNotAvailable(QStringLiteral("voice search"));
}

// ----- answers ----------------------------------------------------------------------------------

void KeypadController::responseSecurityQuery()
{
    // Matches of a text the user has since deleted are not shown.
    if (isviewupdate() && m_displayTF && !m_displayTF->text().isEmpty()) {
        stopSpinner();
        if (m_queryTable)
            m_queryTable->reloadData();
    }
    // Stands outside the condition, so the observer is cleared even when the matches came too late
    // to be shown.
    NetDataComm::Instance()->clearRequestObserver(2939);
}

void KeypadController::responseSecurityStatic()
{
    // Only the answer to a typed search: a screen closed over this one asks
    // for the quote of the engine's security, which is no match to list in
    // place of the list shown.
    if (!isviewupdate() || !m_displayTF || m_displayTF->text().isEmpty())
        return;
    DataEngine* engine = DataEngine::Instance();
    if (const SecurityStatic* record = engine->securitystaticlist.get()) {
        QueryDataID entry;
        entry.code = record->code;
        entry.name = record->name;
        entry.type = record->type;
        // The single answer replaces the whole list, giving one row. Without a record the earlier
        // rows stay, but the spinner still stops.
        engine->securityQueryData = {entry};
    }
    stopSpinner();
    if (m_queryTable)
        m_queryTable->reloadData();
}

void KeypadController::responseSelfStock(int tag)
{
    // Answers with another tag belong to requests made elsewhere and must not stop this screen's
    // spinner.
    if (!isviewupdate() || tag != 4)
        return;
    stopSpinner();
    if (m_queryTable)
        m_queryTable->reloadData();
    NetDataComm::Instance()->clearRequestObserver(-1);
}

void KeypadController::responseNoData()
{
    if (!isviewupdate())
        return;
    stopSpinner();
    // Without this, the rows of the previous search would stay and look like matches for the new
    // text.
    DataEngine::Instance()->securityQueryData.clear();
    if (m_queryTable)
        m_queryTable->reloadData();
    NetDataComm::Instance()->clearRequestObserver(-1);
}

// ----- the table -------------------------------------------------------------------------------------

int KeypadController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    // The table keeps no copy of the rows, so whoever changes this list has to reload the table
    // afterwards.
    return int(DataEngine::Instance()->securityQueryData.size());
}

qreal KeypadController::heightForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return kHeaderHeight;
}

View* KeypadController::viewForHeader(TableView& table, int section)
{
    Q_UNUSED(section);
    const qreal w = table.frame().width();
    // The field's text alone decides between the results title and the segments, so a change to or
    // from empty text needs a reload to show the right one.
    if (m_displayTF && !m_displayTF->text().isEmpty()) {
        auto* header = new ImageView(RectF(0, 0, w, kHeaderHeight));
        header->setImage(Image::named(QStringLiteral("searchHeaderBar.png")));
        header->setAlpha(0.95);
        auto* label = new Label(RectF(10, 0, w - 10, kHeaderHeight));
        label->setText(QStringLiteral("查询结果"));
        label->setFont(Fonts::boldSystemFont(19));
        label->setTextColor(palette::kHintText);
        label->setBackgroundColor(Qt::transparent);
        header->addSubview(label);
        return header;
    }
    // Three points wider than the table on either side, which puts the control's outer edges out
    // of sight.
    auto* segments = new SegmentedControl({QStringLiteral("我的自选"), QStringLiteral("最新浏览")},
                                          RectF(-3, 0, w + 6, kHeaderHeight));
    // Set before the target is added below; otherwise a reload could run segAction and request the
    // list once more.
    segments->setSelectedSegmentIndex(m_dspType);
    keynav::setAmongInputs(segments);
    // Every reload builds the strip again; Tab's ring on the old one (a
    // switch by Left or Right asked for the list) goes over to it.
    keynav::handOver(m_segments, segments);
    m_segments = segments;
    segments->setTintColor(palette::kHintText);
    segments->setAlpha(0.9);
    QPointer<KeypadController> self(this);
    segments->addTarget(Control::ValueChanged, [self](Control& sender) {
        if (self)
            self->segAction(static_cast<SegmentedControl&>(sender).selectedSegmentIndex());
    });
    return segments;
}

TableViewCell* KeypadController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    // Cells are reused per orientation, so one laid out for landscape does not turn up in an
    // upright table.
    const QString identifier = isLandscape() ? QStringLiteral("CellH") : QStringLiteral("CellV");
    auto* cell = reusableCell(table, identifier, [&] { return new customerLabelCell(identifier); });
    const qreal w = table.frame().width();
    const qreal h = kRowHeight;
    cell->setFrame(RectF(0, 0, w, h));
    cell->attach(this);
    const QueryDataID* entry = entryAt(indexPath.row);
    // Reused cells keep their former contents, so a row without an entry clears its texts and
    // hides the button.
    if (!entry) {
        cell->setLeftLabelText(QString());
        cell->setRightLabelText(QString());
        cell->setRightMemoText(QString());
        cell->setHiddenRightBtn(true);
        return cell;
    }
    const QFont font = Fonts::boldSystemFont(16);
    // In a table 320 wide the code runs from 10 to 106, the name from 116 to about 266, and the
    // memo from 262 to 310, leaving 10 free at the right.
    cell->setLeftLabelFrame(RectF(10, 0, 0.3 * w, h));
    cell->setLeftLabelFont(font);
    cell->setLeftTextColor(kKpcDarkText);
    cell->setLeftTextAlignment(TextAlignment::Left);
    cell->setLeftLabelText(entry->code);
    cell->setRightLabelFrame(RectF(20 + 0.3 * w, 0, 0.47 * w, h));
    cell->setRightLabelFont(font);
    cell->setRightTextColor(kKpcDarkText);
    cell->setRightLabelText(entry->name);
    cell->setRightTextAlignment(TextAlignment::Left);
    cell->setRightMemoFrame(RectF(0.85 * w - 10, 0, 0.15 * w, h));
    cell->setRightMemoFont(Fonts::boldSystemFont(13));
    cell->setRightMemoTextColor(palette::kHintText);
    cell->setRightMemoTextAlignment(TextAlignment::Right);
    // An alert is set by choosing the row, so there is no add button and no membership note here.
    if (viewType() == kViewPriceAlert) {
        cell->setHiddenRightBtn(true);
        cell->setRightMemoText(QString());
        return cell;
    }
    // The lookup returns a position, with -1 for a code that is not among the user's stocks.
    const bool held = DataEngine::isExistKeyValue(entry->code, &DataEngine::Instance()->selfselstocklist) != -1;
    if (held) {
        cell->setRightMemoText(QStringLiteral("已加入"));
        cell->setHiddenRightBtn(true);
    } else {
        cell->setRightMemoText(QString());
        cell->mRightBtn()->setImage(Image::named(QStringLiteral("BtnAddStock.png")));
        cell->setRightBtnFrame(RectF(w - kKpcAddButtonSize, (h - kKpcAddButtonSize) / 2, kKpcAddButtonSize,
                                     kKpcAddButtonSize));
        // The row travels in the tag to processStockQueryRightBtnClick, so it has to be set again
        // each time the cell is reused.
        cell->setRightBtnTag(indexPath.row);
        cell->setHiddenRightBtn(false);
    }
    return cell;
}

IndexPath KeypadController::willSelectRow(TableView& table, const IndexPath& indexPath)
{
    // When stocks are being added, choosing a row does nothing; that use works through the button
    // in the cell.
    if (viewType() == kViewSearch)
        processStockQuery(indexPath.row);
    else if (viewType() == kViewPriceAlert)
        processStockPriceAlert(indexPath.row);
    // The row is not selected until this method returns, so deselecting waits a turn. By then the
    // chosen screen may have replaced this one, hence the QPointer.
    QPointer<TableView> target(&table);
    runAfterDelay(0, [target, indexPath] {
        if (target)
            target->deselectRow(indexPath, true);
    }, &table);
    return indexPath;
}

void KeypadController::cellRightBtnClick(Button* button)
{
    if (viewType() == kViewSearch || viewType() == kViewSelfSelAdd)
        processStockQueryRightBtnClick(button);
}
