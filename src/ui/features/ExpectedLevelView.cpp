/*
 * Shows a rating as an arrow over a five-step bar with a caption below; the constructor builds the
 * subviews once, and setLevel then only moves or hides the arrow and rewrites the caption.
 */
#include "ui/features/ExpectedLevelView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"

ExpectedLevelView::ExpectedLevelView(const RectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    const qreal W = frame.width();
    m_levelBarImgView = new ImageView(RectF(0, 12, W, 44));
    m_levelBarImgView->setImage(Image::named(QStringLiteral("expectedLevelImg.png")));
    addSubview(m_levelBarImgView);
    m_tipsLabel = new Label(RectF(0, 56, W, 25));
    m_tipsLabel->setBackgroundColor(Qt::transparent);
    m_tipsLabel->setTextColor(palette::kCaptionText);
    m_tipsLabel->setFont(Fonts::systemFont(17));
    m_tipsLabel->setTextAlignment(TextAlignment::Center);
    m_tipsLabel->setText(QStringLiteral("当前机构评级为买入"));
    addSubview(m_tipsLabel);
    // The arrow covers y 0 to 20 and the bar starts at 12, so the two overlap by 8 points.
    m_arrowImgView = new ImageView(RectF(0, 0, 23, 20));
    m_arrowImgView->setImage(Image::named(QStringLiteral("expectedArrow.png")));
    addSubview(m_arrowImgView);
}

void ExpectedLevelView::setLevel(int level)
{
    static const char16_t* const kWords[] = {u"卖出", u"减持", u"中性", u"增持", u"买入"};
    static const double kStepCentres[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    const qreal W = frame().width();
    QString word = QStringLiteral("无");
    // A level outside 0 to 4, such as the -1 that takeDetailReply answers without a grade, hides
    // the arrow and keeps the word for none.
    if (level >= 0 && level <= 4) {
        word = QString::fromUtf16(kWords[level]);
        // Puts the arrow's middle near the step's centre, 12 being about half its width: level 2
        // on a width of 320 gives 160 - 12 = 148.
        const int left = int(kStepCentres[level] * W - 12);
        m_arrowImgView->setFrame(RectF(left, 0, 23, 20));
        m_arrowImgView->setHidden(false);
    } else {
        m_arrowImgView->setHidden(true);
    }
    m_tipsLabel->setText(QStringLiteral("当前机构评级为%1").arg(word));
}

void ExpectedLevelView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    const RectF f = frame();
    const PointF pts[] = {PointF(f.x(), f.y() + f.height()), PointF(f.x() + f.width(), f.y() + f.height())};
    Gdip::drawLine(&context, pts, 2, palette::kChartText, 0.5f);
}
