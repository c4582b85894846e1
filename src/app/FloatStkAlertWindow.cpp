#include "app/FloatStkAlertWindow.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"

namespace {

constexpr double kSlideDuration = 0.3;

} // namespace

FloatStkAlertWindow::FloatStkAlertWindow(const RectF& frame)
    : Window(frame), m_label(new Label(RectF(8, 0, frame.width() - 16, frame.height()))), m_height(frame.height())
{
    setWindowLevel(kLevelAlert);
    setBackgroundColor(colorWithRGBA(0.1, 0.1, 0.1, 0.92));
    m_label->setFont(Fonts::systemFont(13));
    m_label->setTextColor(Qt::white);
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    addSubview(m_label);
}

QString FloatStkAlertWindow::text() const
{
    return m_label->text();
}

void FloatStkAlertWindow::showFloatAlertView(const QString& text, bool isShow)
{
    if (text.isNull() || !isShow)
        return;
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    oneLine.replace(u'\n', u' ');
    oneLine.replace(u'\r', u' ');
    m_label->setText(oneLine);
    m_isShow = true;
    moveTo(0, true);
}

void FloatStkAlertWindow::hiddenFloatAlertView(bool animated)
{
    m_isShow = false;
    moveTo(-m_height, animated);
}

void FloatStkAlertWindow::moveTo(qreal y, bool animated)
{
    RectF target = frame();
    target.moveTop(y);
    if (animated)
        View::animate(kSlideDuration, [this, target] { setFrame(target); });
    else
        setFrame(target);
}

void FloatStkAlertWindow::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    hiddenFloatAlertView(true);
}
