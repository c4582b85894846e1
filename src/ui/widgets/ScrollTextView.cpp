/*
 * Parses a ticker document into four parallel lists and shows its lines one at a time in a single
 * label. parseXMLData() fills the lists; setDataInfo() then picks type and speed, starts the line
 * timer and shows the first line. Each timer tick goes through showDataInfo(), which sets the
 * label and starts the entering movement, and that schedules the leaving one. Both movements are
 * held in m_tween, so starting one replaces the other. drawRect() lays the label out afresh and
 * lets the current movement put it back in place.
 */
#include "ui/widgets/ScrollTextView.h"

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/WidgetsLog.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QXmlStreamReader>

namespace {

constexpr double kFrameInterval = 1.0 / 60;  // seconds between two animation frames
constexpr double kFadeDuration = 1.5;        // seconds
constexpr int kMaxLineLength = 1024;         // characters kept of one line

// Leading and trailing white space, line breaks and control characters.
QString trimmed(QStringView text)
{
    auto junk = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && junk(text[begin]))
        ++begin;
    while (end > begin && junk(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

} // namespace

// One running change of the label, stepped by a timer on the application
// clock.
class ScrollTextView::Tween {
public:
    // Applies the starting value at once, not a frame later. Without a duration the end value is
    // applied and no timer is made. The timer's callback holds this, so the object must keep its
    // address, as it does behind m_tween's unique_ptr.
    Tween(double seconds, QEasingCurve curve, std::function<void(qreal)> apply)
        : m_start(Clock::now()), m_duration(seconds), m_curve(curve), m_apply(std::move(apply))
    {
        if (m_duration <= 0) {
            m_apply(1);
            return;
        }
        m_apply(0);
        m_timer = Timer::scheduled(kFrameInterval, true, [this](Timer&) { step(); });
    }

    // Applies the change as far as it has come by now.
    void step()
    {
        // Progress comes from elapsed time, not from counted frames, so late ticks lose no
        // distance: 1.5 s into a 3 s slide is 0.5. A call after the end applies the end value
        // again, which keeps a resting line in place when drawRect() calls this.
        const double progress = m_duration > 0 ? qMin(1.0, (Clock::now() - m_start) / m_duration) : 1.0;
        m_apply(m_curve.valueForProgress(progress));
        if (progress >= 1 && m_timer)
            m_timer->invalidate();
    }

private:
    double m_start;
    double m_duration;
    QEasingCurve m_curve;
    std::function<void(qreal)> m_apply;
    std::unique_ptr<Timer> m_timer;
};

ScrollTextView::ScrollTextView(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    setFontsize(16);
    // Runs from construction on, but its ticks show nothing while there are no lines;
    // setDataInfo() replaces it once there are.
    m_timer = Timer::scheduled(kDefaultSwitchSpeed, true, [this](Timer&) { handleTimer(); });
    setBackgroundColor(clearColor());

    m_imgView = new ImageView(RectF(0, 0, Screen::main().applicationFrame().width(), frame.height()));
    m_imgView->setImage(Image::named(QStringLiteral("BG_ScrollView.png")).stretchable(0, 0));
    addSubview(m_imgView);
    m_boundsView = new View();
    m_boundsView->setClipsToBounds(true);
    m_boundsView->setBackgroundColor(clearColor());
    addSubview(m_boundsView);
    m_scrollLabel = new Label();
    m_scrollLabel->setBackgroundColor(clearColor());
    m_boundsView->addSubview(m_scrollLabel);
}

ScrollTextView::~ScrollTextView()
{
    m_tween.reset();
    m_timer.reset();
}

void ScrollTextView::dropBackground()
{
    if (m_imgView) {
        m_imgView->discard();
        m_imgView = nullptr;
    }
}

void ScrollTextView::parseXMLData(const QByteArray& data)
{
    QStringList lines;
    QStringList colors;
    QStringList types;
    QStringList speeds;
    QString text;
    QString type;
    QString speed;
    QString color;
    QString problem;
    if (data.size() > kMaxDocumentBytes)
        problem = QStringLiteral("document of %1 bytes").arg(data.size());

    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    while (problem.isEmpty() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("wml")) {
                lines.clear();
                colors.clear();
                types.clear();
                speeds.clear();
            } else if (reader.name() == QLatin1String("tlt")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                // A missing attribute is stored as an empty string, so the four lists stay equally
                // long.
                type = attributes.value(QLatin1String("t")).toString();
                speed = attributes.value(QLatin1String("s")).toString();
                color = attributes.value(QLatin1String("c")).toString();
            }
            // Text is gathered from the latest tag on, start or end, so a line with a nested
            // element keeps just what follows that element.
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            if (text.size() < kMaxLineLength)
                text += trimmed(reader.text()).left(kMaxLineLength - text.size());
            break;
        case QXmlStreamReader::EndElement:
            // A line without text would leave the attribute lists out of
            // step with the lines: it is dropped whole.
            if (reader.name() == QLatin1String("tlt") && !text.isEmpty()) {
                if (lines.size() >= kMaxLines) {
                    problem = QStringLiteral("more than %1 lines").arg(kMaxLines);
                    // Leaves the switch; the loop then ends because problem is set, and the lines
                    // read so far are dropped too.
                    break;
                }
                lines.append(text);
                types.append(type);
                speeds.append(speed);
                colors.append(color);
            }
            text.clear();
            break;
        default:
            break;
        }
    }
    if (problem.isEmpty() && reader.hasError())
        problem = reader.errorString();
    if (!problem.isEmpty()) {
        qCWarning(lcWidgets) << "ticker document refused:" << problem;
        lines.clear();
        colors.clear();
        types.clear();
        speeds.clear();
    }
    // The members change only here, all four together, so a refused document empties the ticker
    // instead of leaving half a list.
    m_scrollInfoArray = lines;
    m_scrollColorArray = colors;
    m_scrollTypeArray = types;
    m_scrollSpeedArray = speeds;
}

void ScrollTextView::startTimer(double seconds)
{
    // A document whose speed is outside the table leaves no interval; the
    // lines then change at the ticker's first pace instead of continuously.
    if (seconds <= 0)
        seconds = kDefaultSwitchSpeed;
    m_timer = Timer::scheduled(seconds, true, [this](Timer&) { handleTimer(); });
}

void ScrollTextView::setDataInfo()
{
    if (m_scrollInfoArray.isEmpty()) {
        // The timer keeps running; the cleared flag makes its ticks do nothing.
        m_bViewUpdate = false;
        return;
    }
    // The type goes first, since the speed table depends on it, and the speed goes before the
    // timer that uses it.
    setScrollTypeByType(m_scrollTypeArray.value(0));
    setScrollSpeedByType(m_scrollSpeedArray.value(0));
    startTimer(m_switchSpeed);
    m_bViewUpdate = true;
    m_sel = 0;
    showDataInfo();
}

void ScrollTextView::reset()
{
    if (!m_scrollInfoArray.isEmpty())
        startTimer(m_switchSpeed);
}

void ScrollTextView::setScrollTextViewColor(const QColor& color)
{
    setBackgroundColor(color);
    m_scrollLabel->setBackgroundColor(color);
}

void ScrollTextView::handleTimer()
{
    showDataInfo();
}

QColor ScrollTextView::getColorByColorVal(const QString& value)
{
    // As a hexadecimal scanner reads it: leading space, an optional "0x",
    // then as many hexadecimal digits as there are.
    QStringView rest = QStringView(value).trimmed();
    if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        rest = rest.mid(2);
    quint32 number = 0;
    qsizetype digits = 0;
    for (; digits < rest.size(); ++digits) {
        const char16_t c = rest[digits].unicode();
        quint32 digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        // FF8000 is split below into red 255, green 128, blue 0. Digits are shifted in from the
        // right, so of a longer number the last six count, and F80 gives red 0, green 15, blue
        // 128.
        number = (number << 4) | digit;
    }
    if (digits == 0)
        return palette::kTickerText;
    return colorWithRGBA(((number >> 16) & 0xFF) / 255.0, ((number >> 8) & 0xFF) / 255.0, (number & 0xFF) / 255.0, 1);
}

void ScrollTextView::setScrollTypeByType(const QString& type)
{
    // Matched as exact text; anything else keeps the type already in force.
    if (type == QLatin1String("0"))
        m_dspType = 0;
    else if (type == QLatin1String("1"))
        m_dspType = 1;
    else if (type == QLatin1String("2"))
        m_dspType = 2;
    else if (type == QLatin1String("3")) {
        m_dspType = 3;
        m_scrollLabel->setText(m_scrollInfoArray.value(0));
    }
}

void ScrollTextView::setScrollSpeedByType(const QString& speed)
{
    // m_switchSpeed is in seconds, m_scrollSpeed in tenths of a second for vertical slides and
    // eighths for sideways ones: 20 means 2 s or 2.5 s. Other speed texts leave both values as
    // they were.
    const bool vertical = m_dspType == 1 || m_dspType == 2;
    if (speed == QLatin1String("0")) {
        m_switchSpeed = 9;
        m_scrollSpeed = 20;
    } else if (speed == QLatin1String("1")) {
        m_switchSpeed = 11;
        m_scrollSpeed = vertical ? 30 : 35;
    } else if (speed == QLatin1String("2")) {
        m_switchSpeed = 13;
        m_scrollSpeed = vertical ? 40 : 48;
    }
}

void ScrollTextView::showDataInfo()
{
    if (!m_bViewUpdate || m_scrollInfoArray.isEmpty())
        return;
    // A newly parsed, shorter list can leave m_sel beyond its end.
    if (m_sel >= m_scrollInfoArray.size())
        m_sel = 0;
    m_scrollLabel->setText(m_scrollInfoArray[m_sel]);
    m_lineColor = m_bShowColorText ? getColorByColorVal(m_scrollColorArray.value(m_sel)) : palette::kTickerText;
    m_scrollLabel->setTextColor(m_lineColor);
    m_sel = (m_sel + 1) % int(m_scrollInfoArray.size());
    switch (m_dspType) {
    case 0:
        scrollToLeftIn();
        break;
    case 1:
        scrollToUpIn();
        break;
    case 2:
        scrollToDownIn();
        break;
    case 3:
        dspGradualIn();
        break;
    default:
        break;
    }
}

void ScrollTextView::slideLabel(bool vertical, qreal from, qreal to, double seconds)
{
    Label* label = m_scrollLabel;
    m_tween = std::make_unique<Tween>(seconds, QEasingCurve(QEasingCurve::Linear), [label, vertical, from, to](qreal t) {
        // The frame is read anew at each step and one coordinate changed, so a size or other
        // coordinate set by placeLabel() in between is kept.
        RectF frame = label->frame();
        const qreal at = from + (to - from) * t;
        if (vertical)
            frame.moveTop(at);
        else
            frame.moveLeft(at);
        label->setFrame(frame);
    });
}

void ScrollTextView::scheduleStep(double seconds, void (ScrollTextView::*step)())
{
    runAfterDelay(seconds, [this, step] { (this->*step)(); }, this);
}

// Seconds from the start of the entering slide to that of the leaving one. For vertical slides the
// times add up to the line interval: at 9 s the line enters for 2, rests for 5 and leaves from 7
// to 9; at 11 it enters for 3 and leaves from 8; at 13 it enters for 4 and leaves from 9. Speeds
// other than 9 and 11 use the last rule.
double ScrollTextView::exitDelay(bool horizontal) const
{
    if (m_switchSpeed == 9)
        return m_switchSpeed - 2;
    if (m_switchSpeed == 11)
        return m_switchSpeed - (horizontal ? 4 : 3);
    return m_switchSpeed - (horizontal ? 5 : 4);
}

void ScrollTextView::scrollToUpIn()
{
    // placeLabel() makes label and bounds view equally high, so y = h is just below the visible
    // strip.
    const qreal h = m_scrollLabel->frame().height();
    slideLabel(true, h, 0, m_scrollSpeed / 10.0);
    scheduleStep(exitDelay(false), &ScrollTextView::scrollToUpOut);
}

void ScrollTextView::scrollToUpOut()
{
    slideLabel(true, 0, -m_scrollLabel->frame().height(), m_scrollSpeed / 10.0);
}

void ScrollTextView::scrollToDownIn()
{
    slideLabel(true, -m_scrollLabel->frame().height(), 0, m_scrollSpeed / 10.0);
    scheduleStep(exitDelay(false), &ScrollTextView::scrollToDownOut);
}

void ScrollTextView::scrollToDownOut()
{
    slideLabel(true, 0, m_scrollLabel->frame().height(), m_scrollSpeed / 10.0);
}

void ScrollTextView::scrollToLeftIn()
{
    // The line rests 5 points from the left edge, the same inset ScrollTextViewWithNoBG gives its
    // label.
    slideLabel(false, m_scrollLabel->frame().width(), 5, m_scrollSpeed * 0.125);
    scheduleStep(exitDelay(true), &ScrollTextView::scrollToLeftOut);
}

void ScrollTextView::scrollToLeftOut()
{
    slideLabel(false, 5, 5 - m_scrollLabel->frame().width(), m_scrollSpeed * 0.125);
}

void ScrollTextView::dspGradualIn()
{
    Label* label = m_scrollLabel;
    // Starts from the present alpha, so a fade cut short goes on without a jump: from 0.4, halfway
    // is 0.7.
    const qreal from = label->alpha();
    m_tween = std::make_unique<Tween>(kFadeDuration, QEasingCurve(QEasingCurve::InOutQuad),
                                      [label, from](qreal t) { label->setAlpha(from + (1 - from) * t); });
    // The fade out takes 1.5 s, so starting it 2 s early ends it 0.5 s before the next line.
    scheduleStep(m_switchSpeed - 2, &ScrollTextView::dspGradualOut);
}

void ScrollTextView::dspGradualOut()
{
    Label* label = m_scrollLabel;
    const qreal from = label->alpha();
    m_tween = std::make_unique<Tween>(kFadeDuration, QEasingCurve(QEasingCurve::InOutQuad),
                                      [label, from](qreal t) { label->setAlpha(from * (1 - t)); });
}

void ScrollTextView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    const int fh = UtilView::GetSysFontHeight2(fontsize());
    // Taken out here and put back by placeLabel(), which decides the parent: bounds view or
    // ticker.
    m_scrollLabel->removeFromSuperview();
    m_scrollLabel->setBackgroundColor(clearColor());
    placeLabel(rect, fh);
    // A redraw in the middle of a slide leaves the line where the slide has
    // brought it.
    if (m_tween)
        m_tween->step();
}

void ScrollTextView::placeLabel(const RectF& rect, int fh)
{
    // Centres the line, one point low and cut to whole points: a frame 40 high and a line of 20
    // give 11.
    const qreal y = rect.y() + int((frame().height() - fh) * 0.5 + 1);
    m_boundsView->setFrame(RectF(rect.x(), y, rect.width(), fh));
    m_scrollLabel->setFrame(RectF(rect.x(), rect.y(), rect.width(), fh));
    // A redraw keeps the colour of the line on show.
    m_scrollLabel->setTextColor(lineColor().isValid() ? lineColor() : palette::kCaptionText);
    m_scrollLabel->setFont(UtilView::GetSysFont2(fontsize()));
    m_boundsView->addSubview(m_scrollLabel);
}

ScrollTextViewWithNoBG::ScrollTextViewWithNoBG(const RectF& frame, ViewBaseController* controller)
    : ScrollTextView(frame, controller)
{
    setFontsize(13);
    setShowColorText(false);
    dropBackground();
    scrollLabel()->setTextColor(palette::kTickerText);
}

void ScrollTextViewWithNoBG::placeLabel(const RectF& rect, int fh)
{
    // The label sits in the ticker itself here, so it carries the vertical offset that the base
    // gives to the bounds view.
    const qreal y = rect.y() + int((frame().height() - fh) * 0.5 + 1);
    scrollLabel()->setFrame(RectF(rect.x() + 5, y, rect.width(), fh));
    scrollLabel()->setTextColor(palette::kTickerText);
    scrollLabel()->setFont(UtilView::GetBoldSysFont2(fontsize()));
    addSubview(scrollLabel());
}
