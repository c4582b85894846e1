#include "ui/trade-framework/PriceTextField.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/UiColor.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Digits beyond this are kept at this precision.
constexpr int kMaxScaleDigits = 8;
// A typed number may be arbitrarily long; prices are held below this many
// ticks so that scaling and stepping never leave the 64-bit range.
constexpr qint64 kMaxTicks = 1'000'000'000'000'000'000;

qint64 powerOfTen(int digits)
{
    qint64 value = 1;
    for (int i = 0; i < std::clamp(digits, 0, kMaxScaleDigits); ++i)
        value *= 10;
    return value;
}

qint64 toTicks(double value, qint64 scale)
{
    if (!std::isfinite(value))
        return 0;
    const double ticks = std::clamp(value * double(scale), -double(kMaxTicks), double(kMaxTicks));
    return qint64(std::llround(ticks));
}

// The ticks of a plain decimal number ("12", "12.", "12.345", ".5"),
// rounded half up at `digits`; nullopt for other text. Beyond kMaxTicks:
// kMaxTicks, and `beyond` says so.
std::optional<qint64> decimalTicks(QStringView text, int digits, bool& beyond)
{
    beyond = false;
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    const auto digitsOnly = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (whole.size() + fraction.size() == 0 || !digitsOnly(whole) || !digitsOnly(fraction))
        return std::nullopt;
    qint64 ticks = 0;
    const auto push = [&](int digit) {
        if (ticks > (kMaxTicks - digit) / 10) {
            beyond = true;
            return false;
        }
        ticks = ticks * 10 + digit;
        return true;
    };
    for (const QChar c : whole) {
        if (!push(c.unicode() - u'0'))
            return kMaxTicks;
    }
    const int shown = std::clamp(digits, 0, kMaxScaleDigits);
    for (int i = 0; i < shown; ++i) {
        if (!push(i < fraction.size() ? fraction.at(i).unicode() - u'0' : 0))
            return kMaxTicks;
    }
    if (fraction.size() > shown && fraction.at(shown) >= u'5') {
        if (ticks == kMaxTicks) {
            beyond = true;
            return kMaxTicks;
        }
        ++ticks;
    }
    return ticks;
}

} // namespace

PriceTextField::PriceTextField(const RectF& frame)
    : View(frame),
      m_textField(new TextField()),
      m_upButton(new Button(Button::Type::Custom)),
      m_downButton(new Button(Button::Type::Custom))
{
    setBackgroundColor(clearColor());
    m_textField->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_textField->setTextAlignment(TextAlignment::Center);
    m_textField->setContentVerticalAlignment(Control::VerticalAlignment::Center);
    m_textField->setDelegate(this);
    m_upButton->setImage(Image::named(QStringLiteral("toUp.png")), Button::Normal);
    m_downButton->setImage(Image::named(QStringLiteral("toDown.png")), Button::Normal);
    // Each click steps once, as a spin box's arrows do.
    m_upButton->setStepsOnRepeatedTaps(true);
    m_downButton->setStepsOnRepeatedTaps(true);
    connectButtons();
    addSubview(m_textField);
    addSubview(m_upButton);
    addSubview(m_downButton);
    drawView();
    m_textField->lineEdit()->installEventFilter(this);
    // Only the customer's edits announce a change; the form's setText does not.
    m_textField->addTarget(Control::EditingChanged, [this](Control&) { m_chosen = m_textField->text(); });
    // The arrows step the price while the field is edited, so the buttons
    // are no Tab stops of their own: Tab goes from field to field and on to
    // the form's buttons.
    keynav::setRole(this, keynav::Role::None);
}

bool PriceTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_textField->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // As the buttons (only while stepping is on), but the typing
            // goes on.
            Button* button = key == Qt::Key_Up ? m_upButton : m_downButton;
            if (button->isUserInteractionEnabled())
                step(key == Qt::Key_Up, true);
            return true;
        }
    }
    return View::eventFilter(watched, event);
}

void PriceTextField::drawView()
{
    const qreal w = frame().width();
    const qreal h = frame().height();
    m_textField->setFrame(RectF(0, 0, w, h));
    m_upButton->setFrame(RectF(w - h, 1, h - 2, h - 2));
    m_downButton->setFrame(RectF(1, 1, h - 2, h - 2));
    // The text lies between the buttons (the line edit starts 7 points in),
    // shrinking to fit there: a long number shows whole.
    const int margin = qMax(0, int(h) - 6);
    m_textField->lineEdit()->setTextMargins(margin, 0, margin, 0);
    m_textField->setAdjustsFontSizeToFitWidth(true);
}

void PriceTextField::frameDidChange(const RectF& oldFrame)
{
    Q_UNUSED(oldFrame);
    drawView();
}

qint64 PriceTextField::scale() const
{
    return powerOfTen(m_digit);
}

float PriceTextField::curValue() const
{
    return float(double(m_ticks) / double(scale()));
}

void PriceTextField::setCurValue(float value)
{
    m_ticks = std::max<qint64>(0, toTicks(value, scale()));
    m_heldAtLargest = false;
}

void PriceTextField::setcurValue(float value)
{
    setCurValue(value);
    showValue();
}

void PriceTextField::setDigit(int digits)
{
    const double value = double(m_ticks) / double(scale());
    m_digit = digits;
    m_ticks = toTicks(value, scale());
}

QString PriceTextField::getValueStr() const
{
    return m_textField->text();
}

QString PriceTextField::formatTicks(qint64 ticks, int digits)
{
    const qint64 unit = powerOfTen(digits);
    QString text = QString::number(ticks / unit);
    if (digits > 0)
        text += u'.' + QStringLiteral("%1").arg(ticks % unit, digits, 10, QLatin1Char('0'));
    return text;
}

void PriceTextField::showValue()
{
    if (m_digit >= 0 && m_digit <= 4)
        m_textField->setText(formatTicks(m_ticks, m_digit));
}

void PriceTextField::step(bool up, bool keepEditing)
{
    if (!keepEditing)
        m_textField->resignFirstResponder();
    else
        takeTypedTicks();  // the edit has not ended: the text is newer
    // Up from a number larger than the field can step would lower it.
    if (m_increment == 0 || (up && m_heldAtLargest))
        return;
    const qint64 stepTicks = toTicks(m_increment, scale());
    const qint64 next = up ? std::min(kMaxTicks, m_ticks + stepTicks) : std::max<qint64>(0, m_ticks - stepTicks);
    // A price the field could not hold (longer than its request carries)
    // is not stepped to.
    if (m_digit >= 0 && m_digit <= 4 && !m_textField->acceptsText(formatTicks(next, m_digit)))
        return;
    m_ticks = next;
    m_heldAtLargest = false;
    showValue();
    m_chosen = m_textField->text();
    if (m_delegate)
        m_delegate->priceTextField(*this, up ? 0 : 1);
}

bool PriceTextField::isChosen() const
{
    const QString shown = m_textField->text();
    return !shown.isEmpty() && shown == m_chosen;
}

void PriceTextField::choose(const QString& price)
{
    setCurValue(price.toFloat());
    m_textField->setText(price);
    m_chosen = price;
}

void PriceTextField::clickUP()
{
    step(true);
}

void PriceTextField::clickDown()
{
    step(false);
}

void PriceTextField::connectButtons()
{
    m_upButton->removeAllTargets();
    m_downButton->removeAllTargets();
    m_upButton->addTarget(Control::TouchUpInside, [this](Control&) { clickUP(); });
    m_downButton->addTarget(Control::TouchUpInside, [this](Control&) { clickDown(); });
}

void PriceTextField::setBtnStatus(bool enabled)
{
    m_upButton->setUserInteractionEnabled(enabled);
    m_downButton->setUserInteractionEnabled(enabled);
    if (enabled) {
        connectButtons();
    } else {
        m_upButton->removeAllTargets();
        m_downButton->removeAllTargets();
    }
}

bool PriceTextField::isAcceptedPrice(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d*(\\d+\\.\\d*)?$"));
    // Only ASCII digits count: the pattern's \d would take other scripts' digits.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return pattern.match(text).hasMatch();
}

void PriceTextField::didBeginEditing(TextField& field)
{
    Q_UNUSED(field);
}

void PriceTextField::takeTypedTicks()
{
    const QString text = m_textField->text();
    bool beyond = false;
    if (const std::optional<qint64> exact = decimalTicks(text, m_digit, beyond)) {
        m_ticks = *exact;
    } else {
        bool ok = false;
        const double value = text.toDouble(&ok);
        m_ticks = ok ? std::max<qint64>(0, toTicks(value, scale())) : 0;
        beyond = ok && value * double(scale()) > double(kMaxTicks);
    }
    m_heldAtLargest = beyond;
}

void PriceTextField::didEndEditing(TextField& field)
{
    Q_UNUSED(field);
    takeTypedTicks();
    if (m_delegate)
        m_delegate->priceTextField(*this, 2);
}

bool PriceTextField::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

bool PriceTextField::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    bool accepted = true;
    if (m_delegate) {
        if (PriceTextField* guarded = m_delegate->getPriceTextField(); guarded && &field == guarded->m_textField) {
            QString candidate = field.text();
            candidate.replace(location, length, replacement);
            accepted = isAcceptedPrice(candidate);
        }
        m_delegate->textFieldChangeCharacters(*this, location, length, replacement);
    }
    return accepted;
}
