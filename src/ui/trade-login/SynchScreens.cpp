/*
 * Sends the self-selected stock list to a server or takes one from it, over two routes that share
 * a status label, a deadline timer and one way to merge and save. A request first marks itself as
 * pending in a member, then starts the timer, then goes out. The reply handler clears the mark,
 * stops the timer with answered() and writes the outcome to the label. The time-out clears the
 * same mark, and a handler that finds no mark returns at once.
 */
#include "ui/trade-login/SynchScreens.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Fonts.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-login/TradeLoginSupport.h"

namespace {

constexpr int kSynchDownloadRequest = 13074;
constexpr int kSynchDownloadReply = 13075;
constexpr int kSynchUploadRequest = 13080;
constexpr int kSynchUploadReply = 13081;

// 1902 modes and answers.
constexpr int kCrmMerge = 1;
constexpr int kCrmUpload = 2;
constexpr int kCrmReplace = 3;
// The answers count from 1 again, so kCrmDone equals kCrmMerge; these two are compared with
// synchResult and the three above are used as modes.
constexpr int kCrmDone = 1;
constexpr int kCrmWrongPassword = 2;

// Gives an empty string when entrustIndex points at no saved user; upload() and download() pass
// that on as it is.
QString synchMobile()
{
    const MobileAccountList* user = tradelogin::savedMobileUser(*TradeDataEngine::Instance());
    return user ? user->mobile : QString();
}

} // namespace

namespace tradelogin {

// Codes taken first win the room. With a limit of 100, 60 incoming and 60 held of which 10 are
// shared, all 60 incoming stay, 40 of the 50 other held codes follow and the last 10 are dropped.
QStringList mergedSelfCodes(const QStringList& incoming, const QStringList& held, bool replace)
{
    QStringList codes;
    auto take = [&codes](const QStringList& list) {
        for (const QString& code : list) {
            // This return leaves only the lambda; when the incoming codes already fill the list,
            // the later call for the held ones ends here at its first code.
            if (codes.size() >= DataEngine::kMaxSelfSelStocks)
                return;
            // Looking in the result rather than in the other list also removes repeats within one
            // list.
            if (!code.isEmpty() && !codes.contains(code))
                codes.append(code);
        }
    };
    take(incoming);
    if (!replace)
        take(held);
    return codes;
}

} // namespace tradelogin

// ----- SynchScreen

SynchScreen::SynchScreen(const QString& className, const QString& title)
{
    setObjectName(className);
    setTitle(title);
}

void SynchScreen::loadSelfView()
{
    auto* container = tradelogin::makeFormContainer();
    m_status = new Label(RectF(10, 16, container->frame().width() - 20, 80));
    m_status->setNumberOfLines(0);
    m_status->setFont(Fonts::systemFont(15));
    m_status->setTextColor(palette::kLoginText);
    m_status->setBackgroundColor(palette::kLoginCardBackground);
    container->addSubview(m_status);
    // The container has to be set before a subclass calls addButton, which places its button in
    // view(). The label ends at 16 + 80 = 96, so buttons belong below that.
    setView(container);
}

Button* SynchScreen::addButton(const QString& title, qreal y)
{
    Button* button = tradelogin::makeActionButton(title, RectF(10, y, view()->frame().width() - 20, 40));
    view()->addSubview(button);
    return button;
}

void SynchScreen::setStatus(const QString& text)
{
    // The label is missing until loadSelfView has run, and a text set before then is dropped.
    if (m_status)
        m_status->setText(QStringLiteral("  ") + text);
}

void SynchScreen::awaitAnswer(std::function<void()> giveUp)
{
    // Assigning m_deadline destroys the timer of an earlier wait, so a screen holds one deadline
    // at most. giveUp runs before the text is set and clears the subclass's pending mark; without
    // it the screen would still count as waiting after the time-out.
    m_deadline = Timer::scheduled(kAnswerSeconds, false, [this, giveUp = std::move(giveUp)](Timer&) {
        giveUp();
        setStatus(QStringLiteral("操作已超时,请检查网络状态"));
    });
}

void SynchScreen::answered()
{
    if (m_deadline)
        m_deadline->invalidate();
}

void SynchScreen::takeCodes(const QStringList& codes, bool replace)
{
    DataEngine* market = DataEngine::Instance();
    // The merge builds a separate list from the present one before the assignment replaces it;
    // saving comes last so that the merged list is what gets stored.
    market->selfselstocklist = tradelogin::mergedSelfCodes(codes, market->selfselstocklist, replace);
    market->saveSelfSelStockData();
}

// ----- SynchCodes

SynchCodes::SynchCodes() : SynchScreen(QStringLiteral("SynchCodes"), QStringLiteral("自选股同步")) {}

void SynchCodes::setSelectRow(const QVariant& row)
{
    m_selectRow = row.toInt();
}

void SynchCodes::showSelfView()
{
    // Indexed by the select row: row 0 gives mode 1, row 1 mode 2 and row 2 mode 3. The range
    // check below keeps the index inside these three.
    static constexpr int kModes[] = {kCrmMerge, kCrmUpload, kCrmReplace};
    // Cleared first so that the early returns below leave no request marked as pending.
    m_mode = 0;
    if (m_selectRow < 0 || m_selectRow > 2)
        return;
    const MobileAccountList* user = tradelogin::savedMobileUser(*TradeDataEngine::Instance());
    if (!user || user->mobile.isEmpty() || user->password.isEmpty()) {
        setStatus(QStringLiteral("您还没有完成手机注册, 请注册完成后再使用！"));
        return;
    }
    // The mode is set and the timer started before the request goes out, so even an immediate
    // answer finds both in place.
    m_mode = kModes[m_selectRow];
    setStatus(QStringLiteral("正在同步自选股，请稍后..."));
    awaitAnswer([this] { m_mode = 0; });
    DataEngine* market = DataEngine::Instance();
    // Only an upload carries the local list; the two download modes send an empty one.
    market->requestCrmSelfStock(user->mobile, user->password, m_mode,
                                m_mode == kCrmUpload ? market->selfselstocklist : QStringList(), m_mode);
}

void SynchCodes::responseCrmSelfStock()
{
    if (m_mode == 0 || !isviewupdate())
        return;
    // Kept in a local because the branches below still need the mode after the member is cleared.
    const int mode = m_mode;
    m_mode = 0;
    answered();
    const DataEngine* market = DataEngine::Instance();
    if (market->synchResult == kCrmDone) {
        if (mode != kCrmUpload)
            takeCodes(market->stkarray, mode == kCrmReplace);
        // The count is the size of the local list after the merge, not the number received: 3
        // codes downloaded onto 5 held with 1 in common show 7.
        setStatus(mode == kCrmUpload ? QStringLiteral("自选股上传成功，共%1只").arg(market->selfselstocklist.size())
                                     : QStringLiteral("自选股下载成功，共%1只").arg(market->selfselstocklist.size()));
    } else if (market->synchResult == kCrmWrongPassword) {
        setStatus(QStringLiteral("通讯密码错误，同步失败"));
    } else {
        setStatus(QStringLiteral("手机号码未注册，同步失败"));
    }
}

// ----- WTSynchCodes

WTSynchCodes::WTSynchCodes() : SynchScreen(QStringLiteral("WTSynchCodes"), QStringLiteral("自选股同步")) {}

void WTSynchCodes::loadSelfView()
{
    // The base builds the view that addButton needs, so it runs first.
    SynchScreen::loadSelfView();
    m_upload = addButton(QStringLiteral("上传自选股"), 112);
    m_upload->addTarget(Control::TouchUpInside, [this](Control&) { upload(); });
    m_download = addButton(QStringLiteral("下载自选股"), 164);
    m_download->addTarget(Control::TouchUpInside, [this](Control&) { download(); });
}

void WTSynchCodes::showSelfView()
{
    // While a request is pending its status stays; the local count would overwrite it.
    if (m_waiting == 0)
        setStatus(QStringLiteral("本机自选股%1只").arg(DataEngine::Instance()->selfselstocklist.size()));
}

void WTSynchCodes::upload()
{
    // Two parallel lists: entry n of types belongs to entry n of codes. "SZ000001" becomes "0" and
    // "000001"; a code with another prefix skips both lists, which keeps them aligned.
    QStringList types;
    QStringList codes;
    for (const QString& code : DataEngine::Instance()->selfselstocklist) {
        // The server knows the two exchanges only: 0 Shenzhen, 1 Shanghai.
        if (code.startsWith(u"SZ"))
            types.append(QStringLiteral("0"));
        else if (code.startsWith(u"SH"))
            types.append(QStringLiteral("1"));
        else
            continue;
        codes.append(code.mid(2));
    }
    // The mark is the reply number awaited, so starting the other operation replaces it and the
    // earlier reply no longer matches in responseC.
    m_waiting = kSynchUploadReply;
    awaitAnswer([this] { m_waiting = 0; });
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->request13080(synchMobile().toLatin1(), engine->Array1016.value(0).toUtf8(), types, codes);
}

void WTSynchCodes::download()
{
    m_waiting = kSynchDownloadReply;
    awaitAnswer([this] { m_waiting = 0; });
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->request13074(synchMobile().toLatin1(), engine->Array1016.value(0).toUtf8());
}

void WTSynchCodes::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (m_waiting == 0 || !isviewupdate())
        return;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (number == kSynchUploadReply && m_waiting == kSynchUploadReply) {
        m_waiting = 0;
        answered();
        setStatus(engine->RETURN13081_1208);
    } else if (number == kSynchDownloadReply && m_waiting == kSynchDownloadReply) {
        m_waiting = 0;
        answered();
        takeCodes(engine->DemandArray, false);
        setStatus(QStringLiteral("自选股下载成功，共%1只").arg(DataEngine::Instance()->selfselstocklist.size()));
    } else if (number == kSynchUploadRequest || number == kSynchDownloadRequest) {
        // A request's own number coming back means it was refused, with the reason in Str21009.
        m_waiting = 0;
        answered();
        setStatus(engine->Str21009);
    }
}
