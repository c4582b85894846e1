/*
 * Assembles a form from a grouped table, its input fields and the views of its rows, and tracks
 * the deadline of a request. buildForm() makes the table, bottom bar and close button and keeps
 * the field pointers that endEditing() and clearFields() later walk. addNumberRows() fills
 * m_viewArray, and cellWithContent() puts one view into its table cell. addFormHotline() raises
 * the bar and close button it finds, so it belongs after buildForm(). awaitAnswer() and answered()
 * bracket a request through m_awaiting and m_deadline.
 */
#include "ui/account/AccountFormController.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "ui/account/AccountSupport.h"
#include "ui/shell/Palette.h"

namespace {

// Where a grouped row's content starts, as the layouts count.
constexpr qreal kGroupedInset = 10;

} // namespace

void AccountFormController::buildForm(const QString& title, const QList<QPointer<TextField>>& fields)
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal W = frame.width();
    const qreal H = frame.height();
    View* root = view();
    root->setBackgroundColor(palette::kPageBackground);
    m_table = makeTable(root, root->bounds(), this, {.style = TableView::Style::Grouped});

    m_fields = fields;
    m_closeBtn = std::make_unique<KeyboardCloseButton>(
        root, [this] { return isviewupdate(); }, [this] { endEditing(); });

    showTitle(title);
    showNavRightQueryBtn();
    loadBottomBar(root, H - 84, W);
}

void AccountFormController::endEditing()
{
    for (const QPointer<TextField>& field : m_fields) {
        // The pointers are weak: a field deleted with its view reads as null here and is skipped.
        if (field)
            field->resignFirstResponder();
    }
}

void NumberFormController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    clearFields();
}

void NumberFormController::viewWillDisappear(bool animated)
{
    endEditing();
    ViewBaseController::viewWillDisappear(animated);
}

void AccountFormController::clearFields()
{
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            field->setText(QString());
    }
}

TextField* AccountFormController::makeNumberField(const RectF& frame)
{
    // The field has no superview yet; addNumberRows() places the one it is given in the first row.
    auto* field = new TextField(frame);
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setKeyboardType(KeyboardType::NumberPad);
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setClearsOnBeginEditing(true);
    field->setDelegate(this);
    return field;
}

Button* AccountFormController::addNumberRows(const QString& label, TextField* field, qreal rowHeight,
                                             const QString& buttonTitle, const RectF& buttonFrame, const QString& tip)
{
    const qreal W = Screen::main().applicationFrame().width();
    // Twenty points less than the screen leaves ten on each side: a 320-point frame gives a
    // 300-point row, which cellWithContent() then moves in by kGroupedInset.
    auto* first = new View(RectF(0, 0, W - 20, rowHeight));
    auto* name = new Label(RectF(0, 10, 100, 30));
    name->setFont(Fonts::boldSystemFont(18));
    name->setBackgroundColor(Qt::transparent);
    name->setText(label);
    first->addSubview(name);
    first->addSubview(field);

    auto* button = new Button(Button::Type::RoundedRect, buttonFrame);
    button->setTitle(buttonTitle);
    // Return in the field does what the button under it does.
    field->addTarget(Control::EditingDidEndOnExit, [button = QPointer<Button>(button)](Control&) {
        if (button)
            button->sendActionsForControlEvents(Control::TouchUpInside);
    });

    auto* text = new TextView(RectF(0, 0, W - 20, 70));
    text->setEditable(false);
    text->setScrollEnabled(false);
    text->setFont(Fonts::boldSystemFont(14));
    text->setBackgroundColor(Qt::transparent);
    text->setText(tip);
    // The array holds weak pointers in the order label row, button, tip, so code that picks a view
    // by index depends on this order.
    m_viewArray = {first, button, text};
    return button;
}

void AccountFormController::addFormHotline(qreal buttonY)
{
    const RectF frame = Screen::main().applicationFrame();
    View* root = view();
    account::addHotlineStrip(root, PointF(65, buttonY), RectF(95, frame.height() - 113, frame.width() - 95, 30),
                             Fonts::boldSystemFont(14));
    // The strip was added last and would lie on top. The bar is raised first and the close button
    // second, which leaves the button above both.
    if (Toolbar* bar = toolbar2())
        root->bringSubviewToFront(bar);
    if (m_closeBtn && m_closeBtn->button())
        root->bringSubviewToFront(m_closeBtn->button());
}

void AccountFormController::awaitAnswer()
{
    m_awaiting = true;
    // Assigning replaces the Timer of an earlier request. The callback leaves m_awaiting set, and
    // shows nothing when the screen is not the one being updated.
    m_deadline = Timer::scheduled(kAnswerSeconds, false, [this](Timer&) {
        if (isviewupdate())
            account::showAlert(QStringLiteral("提示"), QStringLiteral("操作已超时,请检查网络状态"), QStringLiteral("确定"));
    });
}

void AccountFormController::answered()
{
    m_awaiting = false;
    if (m_deadline)
        m_deadline->invalidate();
}

TableViewCell* AccountFormController::cellWithContent(TableView& table, const IndexPath& indexPath, View* content,
                                                      bool selectable)
{
    // Section and row both go into the identifier, so section 1, row 2 gets "Cell1-2" and a cell
    // with its content is not reused for another row.
    const QString identifier = QStringLiteral("Cell%1-%2").arg(indexPath.section).arg(indexPath.row);
    return reusableCell(table, identifier, [&] {
        auto* cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        if (!selectable)
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        if (content) {
            // The shift stands inside the factory, so it happens when the cell is made and not at
            // each request for it. Content at x 0 moves to 10; a second pass over the same view
            // would put it at 20.
            content->setFrame(content->frame().translated(kGroupedInset, 0));
            cell->contentView()->addSubview(content);
        }
        return cell;
    });
}

