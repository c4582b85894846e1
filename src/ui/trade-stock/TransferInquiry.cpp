/*
 * Takes a security code and a buy or sell flag and opens the filtered quote list with them.
 * loadView builds the form, viewWillAppear resets it to the code stored by setCode and the first
 * flag, and query passes what the fields hold to the screen manager.
 */
#include "ui/trade-stock/TransferInquiry.h"

#include "platform/ui/Screen.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

struct InquiryFlag {
    const char16_t* title;
    const char* code;
};

// The order ties the drop-down's rows to the codes: flagTitles and flagCode both index this table,
// so row 2, "定价买入", sends "66".
constexpr InquiryFlag kInquiryFlags[] = {
    {u"意向买入", "64"},     {u"意向卖出", "65"},     {u"定价买入", "66"}, {u"定价卖出", "67"},
    {u"成交确认买入", "68"}, {u"成交确认卖出", "69"}, {u"全部", ""},
};

constexpr qreal kInquiryRowStep = 35;
constexpr qreal kInquiryFieldHeight = 30;

// Compares ASCII ranges, so full-width digits and accented letters are refused, which a Unicode
// letter test would let through.
bool isCodeCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.';
}

} // namespace

TransferInquiry::TransferInquiry()
{
    setObjectName(QStringLiteral("TransferInquiry"));
    setTitle(QStringLiteral("意向行情查询"));
}

const QStringList& TransferInquiry::flagTitles()
{
    static const QStringList titles = [] {
        QStringList out;
        for (const InquiryFlag& flag : kInquiryFlags)
            out.append(QString::fromUtf16(flag.title));
        return out;
    }();
    return titles;
}

// A row outside the table, such as -1, gives an empty string instead of reading past it.
QString TransferInquiry::flagCode(int row)
{
    if (row < 0 || row >= int(std::size(kInquiryFlags)))
        return QString();
    return QString::fromLatin1(kInquiryFlags[row].code);
}

// Only stores the code; viewWillAppear copies it to the field, so it has to be set before the
// screen appears.
void TransferInquiry::setCode(const QVariant& code)
{
    m_code = code.toString();
}

void TransferInquiry::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(palette::kFormBackground);
    // The panel clips what it holds, and the flag list opens past its
    // bottom: the controls lie on the root view, over the panel.
    const RectF panelFrame(10, 10, bounds.width() - 20, 2 * kInquiryRowStep + 32 + 20);
    root->addSubview(new LoginBG(panelFrame));
    View* panel = root;
    // With the panel at y 10 the rows start at 20, 55 and 90; the button, 32 high, ends at 122, 10
    // above the panel's bottom at 132.
    const auto rowY = [&](int i) { return panelFrame.y() + 10 + kInquiryRowStep * i; };
    const qreal fieldX = panelFrame.x() + 95;
    const qreal fieldWidth = panelFrame.right() - fieldX - 10;
    const qreal labelX = panelFrame.x() + 10;
    tradekit::makeLabel(panel, QStringLiteral("证券代码"), RectF(labelX, rowY(0), 80, kInquiryFieldHeight), 15);
    tradekit::makeLabel(panel, QStringLiteral("买卖标志"), RectF(labelX, rowY(1), 80, kInquiryFieldHeight), 15);

    m_codeField = tradekit::makeFormField(panel, RectF(fieldX, rowY(0), fieldWidth, kInquiryFieldHeight),
                                          {.input = tradekit::FieldInput::Code, .keyboard = KeyboardType::NumberPad,
                                           .centred = false, .shrinks = false},
                                          this);

    m_queryButton = tradekit::makeButton(panel, QStringLiteral("查询"), RectF(fieldX, rowY(2), 80, 32));
    m_queryButton->addTarget(Control::TouchDown, [this](Control&) { query(); });

    // Last, so that its open list lies over the button.
    m_flagList = new EntrustDropDownList(RectF(fieldX, rowY(1), fieldWidth, kInquiryFieldHeight));
    m_flagList->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_flagList->setDelegate(this);
    panel->addSubview(m_flagList);
    setView(root);
}

void TransferInquiry::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_codeField->setText(QString());
    m_flagList->setList(flagTitles());
    // Row and text are set separately and must agree: query reads the row, the user sees the text.
    m_flagList->setCurrentRow(0);
    m_flagList->textField()->setText(flagTitles().first());
    m_codeField->setText(m_code);
}

void TransferInquiry::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_codeField->resignFirstResponder();
    // Closes a list left open, so the form does not come back with it unfolded.
    m_flagList->setShowList(false);
}

bool TransferInquiry::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (&field != m_codeField.data())
        return WTTableViewBaseController::shouldChangeCharacters(field, location, length, replacement);
    // An empty replacement passes, so deleting works; a pasted text with one bad character, such
    // as a space, is refused whole.
    return std::all_of(replacement.cbegin(), replacement.cend(), isCodeCharacter);
}

void TransferInquiry::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    Q_UNUSED(list);
    Q_UNUSED(indexPath);
    m_codeField->resignFirstResponder();
}

void TransferInquiry::query()
{
    m_codeField->resignFirstResponder();
    // The code goes out as typed, even when empty, and the flag as its code rather than its title:
    // row 1 sends "65".
    WTViewControllerMgr::Instance()->switchCurViewCodeCodetype(kFilteredListType, m_codeField->text(),
                                                               flagCode(m_flagList->getSelectedRow()));
}
