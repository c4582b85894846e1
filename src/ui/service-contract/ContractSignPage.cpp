/*
 * Builds a signing page from a record that a subclass supplies and turns taps into that subclass's
 * requests. Each appearance runs viewWillAppear, reloadRecord, the subclass's readRecord and
 * rebuildPage in that order, so the layout works from freshly read fields. Agree, decline and
 * document buttons meet in iconAction, which tells them apart by tag. Replies come back through
 * showDocumentText and showSigningResult; the first depends on the document index stored at the
 * tap, the second on m_alertMsg to recognise its own alert when it closes.
 */
#include "ui/service-contract/ContractSignPage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <algorithm>
#include <cmath>

const QString ContractSignPage::kCheckText = QStringLiteral("我已仔细阅读并完全接受相关条款");
const QString ContractSignPage::kNotAcceptedText = QStringLiteral("请仔细阅读并接受相关条款");

namespace {

// Used both to measure the introduction and to size its label; if the two differed, the measured
// height would no longer fit the wrapped text.
constexpr qreal kTextWidth = 310;
constexpr qreal kLinkHeight = 30;

QColor lineColor()
{
    return palette::kMenuSeparator;
}

Button* pageButton(View& parent, const QString& title, const RectF& frame)
{
    Button* button = tradekit::makeButton(&parent, title, frame);
    button->titleLabel()->setFont(Fonts::boldSystemFont(15));
    return button;
}

} // namespace

ContractSignPage::ContractSignPage() = default;

// The result alert can still be open when the page goes away, and it holds this page as its
// delegate. Detaching it prevents a call into a destroyed object; m_alertMsg is null if the alert
// has gone already.
ContractSignPage::~ContractSignPage()
{
    if (m_alertMsg)
        m_alertMsg->setDelegate(nullptr);
}

// Gives null for an index outside the links, and also for a link whose button has since been
// deleted, because the list holds QPointers.
Button* ContractSignPage::documentLink(int index) const
{
    return index >= 0 && index < m_links.size() ? m_links.at(index).data() : nullptr;
}

void ContractSignPage::loadView()
{
    m_root = new WT_BG(Screen::main().bounds());
    setView(m_root);
}

void ContractSignPage::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    // An unset row counts as 0. The row must be fixed before reloadRecord, since readRecord looks
    // up its record by CurrentRow().
    m_currentRow = m_selectRow.isValid() ? m_selectRow.toInt() : 0;
    reloadRecord();
}

// The introduction is cleared first, so a readRecord that sets none leaves the label empty.
// m_hasRecord later decides whether agreeing sends anything.
void ContractSignPage::reloadRecord()
{
    m_introduction.clear();
    m_hasRecord = readRecord();
    rebuildPage();
}

// Replaces the whole scroll view instead of updating it. m_links is emptied along with it, because
// its positions must match those in m_documents. Without loadView there is no root, and nothing is
// built.
void ContractSignPage::rebuildPage()
{
    if (!m_root)
        return;
    if (m_content)
        delete m_content.data();
    m_links.clear();
    const RectF bounds = m_root->bounds();
    auto* content = new ScrollView(bounds);
    content->setBackgroundColor(clearColor());
    content->setAlwaysBounceVertical(false);
    m_content = content;

    const QFont font = Fonts::systemFont(kTextFontSize);
    // Rounded up so that the last line is not cut. A measured height of 40.8 gives h = 41: the
    // label runs from 5 to 56, and the links start at 61.
    const qreal h = m_introduction.isEmpty()
                        ? 0
                        : std::ceil(TextDrawing::sizeOfText(m_introduction, font, SizeF(kTextWidth, 0),
                                                            LineBreakMode::WordWrap)
                                        .height());
    auto* lb0 = new Label(RectF(5, 5, kTextWidth, h + 10));
    lb0->setText(m_introduction);
    lb0->setTextColor(palette::kFormText);
    lb0->setBackgroundColor(clearColor());
    lb0->setFont(font);
    lb0->setNumberOfLines(0);
    lb0->setAdjustsFontSizeToFitWidth(true);
    content->addSubview(lb0);
    m_lb0 = lb0;

    // y is the running bottom edge. From 61, two links move it to 121; if no extra rows are added,
    // the check box sits at 141, the buttons at 191 to 231, and the content is at least 241 high.
    qreal y = h + 20;
    addDocumentLinks(*content, y);
    y = addExtraRows(*content, y);

    auto* check = new Button(Button::Type::Custom, RectF(5, y + 20, 22, 23));
    check->setImage(Image::named(QStringLiteral("Btn_unSelected.png")));
    check->setImage(Image::named(QStringLiteral("Btn_Selected.png")), Button::Selected);
    check->setSelected(false);
    // This tag has the same value as kDeclineTag. That does not matter for taps, as the check box
    // calls checkBtnAction and never goes through iconAction.
    check->setTag(kCheckBoxTag);
    check->addTarget(Control::TouchUpInside, [this](Control&) { checkBtnAction(); });
    content->addSubview(check);
    m_btn = check;
    Label* caption = tradekit::makeLabel(content, kCheckText, RectF(45, y + 20, 260, 25), 15, false);
    caption->setAdjustsFontSizeToFitWidth(true);

    const int agree = agreeTag();
    m_agree = pageButton(*content, QStringLiteral("同意签署"), RectF(30, y + 70, 100, 40));
    m_agree->setTag(agree);
    m_agree->addTarget(Control::TouchUpInside, [this, agree](Control&) { iconAction(agree); });
    m_decline = pageButton(*content, QStringLiteral("不同意"), RectF(180, y + 70, 100, 40));
    m_decline->setTag(kDeclineTag);
    m_decline->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(kDeclineTag); });

    // At least as high as the view; a longer page scrolls and keeps 10 points below the buttons.
    content->setContentSize(SizeF(bounds.width(), std::max(bounds.height(), y + 120)));
    m_root->addSubview(content);
}

// Adds one link per document and moves the caller's y down by 30 for each. The tag carries the
// position: the third document gets 10 + 2 = 12, which iconAction turns back into 2.
void ContractSignPage::addDocumentLinks(View& content, qreal& y)
{
    const QFont font = Fonts::systemFont(kTextFontSize);
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        const QString& name = m_documents.at(i).name;
        auto* link = new Button(Button::Type::Custom, RectF(5, y, 300, kLinkHeight));
        link->setTitle(name);
        link->titleLabel()->setFont(font);
        link->setContentHorizontalAlignment(Control::HorizontalAlignment::Left);
        const int tag = kDocumentTagBase + int(i);
        link->setTag(tag);
        link->addTarget(Control::TouchUpInside, [this, tag](Control&) { iconAction(tag); });
        content.addSubview(link);
        m_links.append(link);
        // Capped at 295, so an underline starting at 10 ends at 305, the right edge of the link.
        const qreal w = std::min<qreal>(295, TextDrawing::sizeOfLine(name, font).width());
        auto* line = new View(RectF(10, y + 25, w, 1.3));
        line->setBackgroundColor(lineColor());
        content.addSubview(line);
        y += kLinkHeight;
    }
}

void ContractSignPage::checkBtnAction()
{
    if (m_btn)
        m_btn->setSelected(!m_btn->isSelected());
}

// Tests the agree tag first, then decline, and treats what is left as a document tag. A tag that
// leads outside m_documents is ignored.
void ContractSignPage::iconAction(int tag)
{
    if (tag == agreeTag()) {
        if (!m_btn || !m_btn->isSelected()) {
            tradekit::showNotice(kNotAcceptedText);
            return;
        }
        // Without a record nothing is sent and no notice appears. requestSigning returns false
        // just for a request that was not sent; a subclass that has already told the user why it
        // stopped returns true.
        if (m_hasRecord && !requestSigning())
            econtract::showNotSent();
        return;
    }
    if (tag == kDeclineTag) {
        WTViewControllerMgr::Instance()->popView(true);
        return;
    }
    const int index = tag - kDocumentTagBase;
    if (index < 0 || index >= m_documents.size())
        return;
    // Stored before the request, because the reply brings no index and showDocumentText takes its
    // title from here.
    m_documentIndex = index;
    const econtract::Document& document = m_documents.at(index);
    if (document.kind == econtract::kTextDocument) {
        if (!requestDocumentText(document.ident))
            econtract::showNotSent();
    } else if (document.kind == econtract::kWebDocument) {
        openWebDocument(document);
    }
}

void ContractSignPage::openWebDocument(const econtract::Document& document)
{
    econtract::openWebPage(econtract::webDocumentURL(document.address), document.name);
}

// The title is that of the document tapped last, or empty if the index no longer fits the set.
// With no delegate, closing this alert leaves the page open.
void ContractSignPage::showDocumentText(const QString& text)
{
    const QString title =
        m_documentIndex >= 0 && m_documentIndex < m_documents.size() ? m_documents.at(m_documentIndex).name : QString();
    auto* alert = new AlertView(title, text, nullptr, QStringLiteral("确定"));
    alert->show();
}

void ContractSignPage::showSigningResult(const QString& text)
{
    // An earlier result alert loses its delegate first, so closing it cannot take the page off the
    // stack while the new one is showing.
    if (m_alertMsg)
        m_alertMsg->setDelegate(nullptr);
    m_alertMsg = new AlertView(QStringLiteral("提示信息"), text, this, QStringLiteral("确定"));
    m_alertMsg->show();
}

// Whichever button closes the result alert, the page is left; other alerts are filtered out by
// comparing with m_alertMsg.
void ContractSignPage::didDismissWithButtonIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    if (&alert != m_alertMsg.data())
        return;
    // Back to the list this page was opened from; a page no longer on top
    // leaves the stack alone.
    econtract::popIfOnTop(*this);
}
