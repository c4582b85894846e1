/*
 * Lists the brokers that match the search text and, when a row is tapped, makes that broker
 * current and decides which screen or login comes next. Rows are filtered and sorted, so
 * m_rowBrokers translates a row into an index of the engine's QSInformation. That index, kept in
 * entrustIndex, also selects the saved mobile user, which is why viewWillAppear realigns
 * MobileAccountArray with the broker list before rows are filled. JudgeMethod reads only the
 * engine's state, so entrustIndex must be set before it is called.
 */
#include "ui/trade-login/QSLISTController.h"

#include "market/engine/DataEngine.h"
#include "trade/core/MobileAccountList.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-login/HasMobileLogin.h"
#include "ui/trade-login/TradeLoginSupport.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>

namespace {

// One source shared by all instances; it is empty until set, and randomBelow then uses Qt's
// generator.
std::function<int(int)>& randomSource()
{
    static std::function<int(int)> source;
    return source;
}

int randomBelow(int count)
{
    if (count <= 0)
        return 0;
    // The clamp keeps an installed source within range: an answer of 5 for a count of 3 becomes 2.
    if (randomSource())
        return std::clamp(randomSource()(count), 0, count - 1);
    return int(QRandomGenerator::global()->bounded(count));
}

// The first property with the key wins; a missing key gives an empty string, just as an empty
// value does.
QString propertyValue(const QSList& broker, const QString& key)
{
    for (const QSPropertyLIST& property : broker.Property) {
        if (property.Key == key)
            return property.Value;
    }
    return QString();
}

} // namespace

QSLISTController::QSLISTController() : TitledMenu(QStringLiteral("QSLISTController"), QStringLiteral("券商选择")) {}

void QSLISTController::setRandomSource(std::function<int(int)> source)
{
    randomSource() = std::move(source);
}

void QSLISTController::loadView()
{
    TitledMenu::loadView();
    m_search = tradelogin::makeField(RectF(0, 0, otherview()->frame().width(), 40), QStringLiteral("输入券商名称或首字母"),
                                     false);
    m_search->setDelegate(this);
    m_search->addTarget(Control::EditingChanged, [this](Control&) { fillRows(); });
    otherview()->setTableHeaderView(m_search);
}

void QSLISTController::viewWillAppear(bool animated)
{
    TitledMenu::viewWillAppear(animated);
    TradeDataEngine* engine = TradeDataEngine::Instance();
    if (!engine->QSInformation.isEmpty()) {
        engine->MobileAccountArray = mobileAccountsForBrokers(engine->QSInformation, engine->MobileAccountArray);
        for (int i = 0; i < engine->QSInformation.size(); ++i) {
            // The name identifies the chosen broker, since its position may differ in a new list.
            // If no name matches, entrustIndex keeps its value.
            if (engine->QSInformation.at(i).Name == engine->entrustName)
                engine->entrustIndex = i;
        }
    }
    fillRows();
}

void QSLISTController::fillRows()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The text is trimmed, so a search of only spaces keeps every broker.
    const QString search = m_search ? m_search->text().trimmed() : QString();
    m_rowBrokers.clear();
    for (int i = 0; i < engine->QSInformation.size(); ++i) {
        const QSList& broker = engine->QSInformation.at(i);
        if (search.isEmpty() || broker.Letter.contains(search, Qt::CaseInsensitive) ||
            broker.Name.contains(search, Qt::CaseInsensitive))
            m_rowBrokers.append(i);
    }
    // Grouped by letter, the groups in letter order, the list's order within.
    std::stable_sort(m_rowBrokers.begin(), m_rowBrokers.end(), [engine](int a, int b) {
        // Stability keeps list order within a letter: brokers 0, 1, 2 with letters B, A, A become
        // rows 1, 2, 0.
        return engine->QSInformation.at(a).Letter < engine->QSInformation.at(b).Letter;
    });
    QStringList titles;
    for (int i : std::as_const(m_rowBrokers)) {
        const QSList& broker = engine->QSInformation.at(i);
        titles.append(QStringLiteral("%1 %2").arg(broker.Letter, broker.Name));
    }
    tradelogin::showMenuRows(*this, titles);
}

void QSLISTController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    if (indexPath.row < 0 || indexPath.row >= m_rowBrokers.size())
        return;
    TradeDataEngine* engine = TradeDataEngine::Instance();
    // The row is not the broker's index once the list is filtered or sorted: with row brokers 1,
    // 2, 0 the first row means broker 1.
    const int index = m_rowBrokers.at(indexPath.row);
    engine->entrustIndex = index;
    engine->entrustName = engine->QSInformation.at(index).Name;
    JudgeMethod();
    DataEngine::Instance()->saveUserData();
}

void QSLISTController::JudgeMethod()
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    const int index = engine->entrustIndex;
    if (index < 0 || index >= engine->QSInformation.size())
        return;
    const QSList& broker = engine->QSInformation.at(index);
    if (!broker.Address.isEmpty()) {
        const int count = int(broker.Address.size());
        // With property "1" set to "1" the last address is left out of the draw: of three
        // addresses randomBelow(2) can give only 0 or 1. A single address is used regardless.
        const bool keepLast = propertyValue(broker, QStringLiteral("1")) == QLatin1String("1") && count > 1;
        const QSAddressLIST& address = broker.Address.at(randomBelow(keepLast ? count - 1 : count));
        // When the port does not parse, the server list is left as it was and the method still
        // goes on to choose the next screen.
        if (const std::optional<quint16> port = address.portNumber())
            engine->InitSockServerList({ServerInfo{address.Address, int(*port)}});
    }
    // value() gives a default entry instead of failing when the array has none at this index.
    const MobileAccountList user = engine->MobileAccountArray.value(index);
    WTViewControllerMgr* mgr = WTViewControllerMgr::Instance();
    if (user.mobile.isEmpty()) {
        // Without a saved mobile number the broker's property "4" picks the screen; a missing or
        // other value opens none and the list stays.
        const QString route = propertyValue(broker, QStringLiteral("4"));
        if (route == QLatin1String("1"))
            mgr->switchCurView(tradeslot::kMobileLogin);
        else if (route == QLatin1String("2"))
            mgr->switchCurView(WTViewControllerMgr::kMobileVerifyCommand);
        else if (route == QLatin1String("3"))
            mgr->switchCurView(WTViewControllerMgr::kDHVerifyCommand);
        else if (route == QLatin1String("4"))
            mgr->switchCurView(WTViewControllerMgr::kCCVerifyCommand);
        return;
    }
    // A known number without a stored password goes to the same screen as route "1"; only a user
    // with both reaches the automatic login.
    if (!engine->savedFiles().hasCommPassword(user)) {
        mgr->switchCurView(tradeslot::kMobileLogin);
        return;
    }
    HasMobileLogin::Instance()->SendD();
}
