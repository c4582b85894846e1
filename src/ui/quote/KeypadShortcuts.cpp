// KeypadController: the shortcut codes of the search key.

#include "ui/quote/KeypadController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/ui/NavigationController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/quote/SoftwareInfomation.h"
#include "util/Util.h"

#include <QtCore/QHash>

namespace {

using KpsAction = std::function<void(FunctionRouter&, ViewBaseController&)>;

// One table entry. The flag asks for a pop to the root view before the action runs. An empty
// action marks a code that queryNormalStock accepts and then ignores.
struct KpsShortcut {
    bool goesBackFirst;
    KpsAction act;  // empty: consumed without effect
};

constexpr short kKpsUsageSectorMonitor = 1007;

// The returned lambda captures its numbers by value, so it stays usable long after the building
// loop has ended. The defaults 1 and 0 serve the codes 60 to 67 and 69; the single digits pass 9
// and 1 instead.
KpsAction kpsRanking(int list, int typeId = 1, int direction = 0)
{
    return [=](FunctionRouter& r, ViewBaseController& from) { r.loadZDPH(from, list, typeId, direction); };
}

KpsAction kpsFiveMinute(int list)
{
    return [=](FunctionRouter& r, ViewBaseController& from) { r.jumpToZDF5Min(from, list); };
}

// The queue is cleared and the switch type set before the request goes out, so both are in place
// by the time an answer can be handled.
void kpsOpenIndexByStatic(const QString& code)
{
    NetDataComm::Instance()->clearRequestQueue(true);
    QnvViewControllerMgr::Instance()->setAutoSwitchType(1);
    DataEngine::Instance()->requestSecuritySData(code);
}

// The digit codes; the three letter codes are handled apart.
const QHash<QString, KpsShortcut>& kpsTable()
{
    // Built once, on the first call, and constant from then on. The actions hold no router or
    // screen; both are handed in at each call, so the table never refers to a closed screen.
    static const QHash<QString, KpsShortcut> table = [] {
        QHash<QString, KpsShortcut> t;
        // fromLatin1 copies the characters, so the loops may pass the buffer of a temporary
        // QByteArray.
        const auto add = [&t](const char* code, bool back, KpsAction act) {
            t.insert(QString::fromLatin1(code), KpsShortcut{back, std::move(act)});
        };
        // Digit d takes entry d - 1: "5" opens list 13 and "9" opens list 1.
        const int rankingByDigit[] = {11, 12, 21, 22, 13, 23, 14, 24, 1};
        for (int digit = 1; digit <= 9; ++digit)
            add(QByteArray::number(digit).constData(), true, kpsRanking(rankingByDigit[digit - 1], 9, 1));
        // This code and the next only send a request, so they do not pop the stack first.
        add("03", false, [](FunctionRouter&, ViewBaseController&) { kpsOpenIndexByStatic(QStringLiteral("SH000001")); });
        add("04", false, [](FunctionRouter&, ViewBaseController&) { kpsOpenIndexByStatic(QStringLiteral("SZ399001")); });
        add("30", true, [](FunctionRouter&, ViewBaseController&) {
            DataEngine* engine = DataEngine::Instance();
            NetDataComm::Instance()->clearRequestQueue(true);
            QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kSectorMonitorMenuType, QVariant(105));
            engine->stocklistcount = 0;
            engine->requestStockList(105, 145, 9, 1, 0, 10);
            engine->addOperationItem(kKpsUsageSectorMonitor, Util::getCurTimeVal(), QString());
        });
        add("31", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToBKJC(f); });
        add("41", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToOpenFund(f); });
        add("51", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToWqzGPC(f); });
        add("52", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToDDE(f); });
        add("53", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToJDTJ(f); });
        add("54", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToBKJC(f); });
        add("59", true, [](FunctionRouter& r, ViewBaseController& f) {
            r.jumpToStockRealInfo(f, QStringLiteral("SH000001"));
        });
        // Code 60 + i takes entry i: "60" opens list 0 and "65" opens list 13. The codes 68 and 69
        // lie outside the loop and are added by hand.
        const int rankingBySixty[] = {0, 11, 12, 21, 22, 13, 23, 25};
        for (int i = 0; i < 8; ++i)
            add(QByteArray::number(60 + i).constData(), true, kpsRanking(rankingBySixty[i]));
        add("68", false, {});
        add("69", true, kpsRanking(1));
        add("71", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToDPIndex(f); });
        add("72", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToGlobalIndex(f); });
        add("73", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToFutures(f); });
        add("74", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToHKStock(f); });
        add("75", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToForeignCharge(f); });
        add("76", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToOpenFund(f); });
        add("77", true, [](FunctionRouter& r, ViewBaseController& f) { r.jumpToOpenFund(f); });
        // The same scheme from 80: "83" takes entry 3, list 21. "88" gets no entry, so
        // queryNormalStock returns false for it.
        const int fiveMinuteByEighty[] = {0, 11, 12, 21, 22, 13, 23, 25};
        for (int i = 0; i < 8; ++i)
            add(QByteArray::number(80 + i).constData(), true, kpsFiveMinute(fiveMinuteByEighty[i]));
        add("89", true, kpsFiveMinute(1));
        add("90", true, [](FunctionRouter& r, ViewBaseController& f) { r.doChangeBussinessView(f); });
        // Like 68, these are accepted without any effect, and the stack stays as it is.
        for (int code = 91; code <= 96; ++code)
            add(QByteArray::number(code).constData(), false, {});
        return t;
    }();
    return table;
}

} // namespace

// Returns true when the text was used up as a shortcut and false when it is none, even if the
// shortcut itself had nothing to do. Letter codes match in either case. Digit codes must match
// exactly, so "3" and "03" are different entries and "003" is none.
bool KeypadController::queryNormalStock(const QString& text)
{
    const QString upper = text.toUpper();
    if (upper == u"QEZ274") {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new SoftwareInfomation(), true);
        return true;
    }
    if (upper == u"WUB583") {
        FunctionRouter::Instance().jumpToBrowser(*this, 13);
        return true;
    }
    if (upper == u"WUB584")
        return true;
    const auto found = kpsTable().constFind(text);
    if (found == kpsTable().cend())
        return false;
    // The reference points into the static table, not into this screen, so it stays valid across
    // the pop below.
    const KpsShortcut& shortcut = found.value();
    // This test must come before the call, since calling an empty std::function throws. Coming
    // before the pop as well, it leaves the stack untouched for ignored codes.
    if (!shortcut.act)
        return true;
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    ViewBaseController* from = this;
    if (shortcut.goesBackFirst) {
        // Going back ends this screen: the openers act from the home screen.
        manager->popToRootView(false);
        if (QnvMainScreenController* home = manager->homeScreen())
            from = home;
    }
    shortcut.act(FunctionRouter::Instance(), *from);
    return true;
}
