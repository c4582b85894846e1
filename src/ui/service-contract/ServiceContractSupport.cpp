/*
 * Gives the e-contract screens common helpers for reading replies, encoding request values,
 * showing notices, opening web documents and setting up menu tables. The functions keep no state
 * of their own and work through the engine, the URL policy and the screen managers. Addresses are
 * checked both when they are read and again when a page is opened.
 */
#include "ui/service-contract/ServiceContractSupport.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "trade/catalogue/TradeDataEngineContract.h"
#include "trade/core/DataTable.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeText.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace econtract {

namespace {

const QString kNoticeTitle = QStringLiteral("提示信息");

} // namespace

QMap<QString, QString> recordDict(const ListNormal& record)
{
    return TradeHelper::Instance()->getRowDict(&record);
}

QList<Document> documentSet(const QString& text)
{
    QList<QStringList> groups;
    TradeDataEngineContract::complexInfo1867(text, groups);
    QList<Document> documents;
    documents.reserve(groups.size());
    // value() gives an empty string for a field the group lacks. A last group of two fields yields
    // a name and an identifier, with kind and address empty.
    for (const QStringList& fields : std::as_const(groups))
        documents.append(Document{fields.value(0), fields.value(1), fields.value(2), fields.value(3)});
    return documents;
}

QByteArray wire(const QString& text)
{
    return trade::toGB18030(text);
}

void showErrorText()
{
    tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
}

void showServerMessage(const QString& text)
{
    tradekit::showNotice(text, QStringLiteral("确定"));
}

void showNotSent()
{
    // The reason is read from the engine's last error, so call this directly after the refused
    // request, before another one is sent.
    const bool tooLong = TradeDataEngine::Instance()->lastRequestError == trade::TradeRequestError::TextTooLong;
    tradekit::showNotice(tooLong ? QStringLiteral("  内容超出请求的长度限制，未能发送。")
                                 : QStringLiteral("  请求未能发送，请稍后再试。"));
}

QUrl webDocumentURL(const QString& address)
{
    const QUrl url = UrlPolicy::webURLFromText(address.trimmed());
    // A refused address becomes an invalid QUrl, which callers can test and openWebPage answers
    // with a notice.
    return url.isValid() && UrlPolicy::isAllowedWebURL(url) ? url : QUrl();
}

QUrl agreementPageURL()
{
    return UrlPolicy::partnerPage(QStringLiteral("agreementDocument")).url;
}

void openWebPage(const QUrl& url, const QString& title)
{
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    // Checked here for each caller, because not every address comes through webDocumentURL.
    if (!url.isValid() || !UrlPolicy::isAllowedWebURL(url) || !manager) {
        tradekit::showNotice(QStringLiteral("  该文档暂时无法打开。"));
        return;
    }
    // The browser screen has to be in front before the page is loaded into it. A new one is pushed
    // only when there is none to go back to.
    if (!manager->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    manager->loadBrowserPage(url, title, QString());
}

void popIfOnTop(ViewController& screen)
{
    NavigationController* navigation = screen.navigationController();
    // popView acts on whatever is on top, not on the given screen. Without this test a late answer
    // would close a different screen.
    if (navigation && navigation->topViewController() == &screen)
        WTViewControllerMgr::Instance()->popView(true);
}

void styleMenuTable(TableView& table)
{
    table.setBackgroundColor(palette::kMenuBackground);
    table.setSeparatorStyle(TableView::SeparatorStyle::None);
}

void showMenuRows(TableView& table, TableViewDataSource* source, TableViewDelegate* delegate)
{
    table.setDataSource(source);
    table.setTableDelegate(delegate);
    table.reloadData();
    // The offset is reset after the reload, so a table left scrolled down starts at its first row.
    table.setContentOffset(PointF(0, 0));
}

} // namespace econtract
