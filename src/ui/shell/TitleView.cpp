#include "ui/shell/TitleView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/Palette.h"

#include <QtCore/QtMath>

namespace {

constexpr qreal kSideMargin = 4;

}  // namespace

TitleView::TitleView(const RectF& frame) : View(frame)
{
    setBackgroundColor(clearColor());
    setMultipleTouchEnabled(true);
    setClearsContextBeforeDrawing(true);
    setOpaque(false);

    m_titleS = new Label(RectF(0, 0, frame.width(), 44));
    m_titleS->setBackgroundColor(clearColor());
    m_titleS->setTextColor(palette::kCaptionText);
    m_titleS->setTextAlignment(TextAlignment::Center);
    m_titleS->setAdjustsFontSizeToFitWidth(true);
    m_titleS->setMinimumFontSize(14);
    m_titleS->setFont(Fonts::boldSystemFont(19));
    m_titleS->setText(m_titleStr);

    m_titleD = new Label(RectF(0, 0, frame.width(), statusBarThickness()));
    m_titleD->setBackgroundColor(clearColor());
    m_titleD->setTextColor(palette::kCaptionText);
    m_titleD->setTextAlignment(TextAlignment::Center);
    m_titleD->setFont(Fonts::boldSystemFont(14));
    m_titleD->setText(m_codeStr);

    addSubview(m_titleS);
    addSubview(m_titleD);
    setAutoresizesSubviews(true);
    resizeView();
}

bool TitleView::isLandscape()
{
    const int orientation = Application::shared().statusBarOrientation();
    return orientation == OrientationLandscapeLeft || orientation == OrientationLandscapeRight;
}

qreal TitleView::statusBarThickness()
{
    const RectF bar = Application::shared().statusBarFrame();
    return qMin(bar.width(), bar.height());
}

void TitleView::setTitleText(const QString& name, const QString& code)
{
    m_titleStr = name;
    m_codeStr = code;
    if (!name.isNull())
        m_titleS->setText(name);
    if (!code.isNull())
        m_titleD->setText(code);
    // Index names are often their own code ("000001"): then the name line
    // says it all.
    const QString bareCode = code.size() >= 3 ? code.mid(2) : code;
    if (name == bareCode)
        m_titleD->setText(QString());
    resizeView();
}

SizeF TitleView::sizeThatFits(const SizeF& size) const
{
    Q_UNUSED(size);
    qreal width = m_titleS->sizeThatFits(SizeF()).width();
    if (!m_codeStr.isEmpty())
        width = qMax(width, m_titleD->sizeThatFits(SizeF()).width());
    // A little air either side, so that a title that just fits is not
    // shrunk by its label.
    return SizeF(qMin(qCeil(width) + 2 * kSideMargin, fullSize().width()), fullSize().height());
}

SizeF TitleView::fullSize()
{
    const RectF screen = Screen::main().bounds();
    const bool landscape = isLandscape();
    const qreal longSide = qMax(screen.width(), screen.height());
    const qreal shortSide = qMin(screen.width(), screen.height());
    return SizeF(qFloor(landscape ? longSide : shortSide), landscape ? 32 : 44);
}

void TitleView::resizeView()
{
    const SizeF size = fullSize();
    setFrame(RectF(0, 0, size.width(), size.height()));
    setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin
                        | FlexibleBottomMargin);
    layoutLines();
    // In a navigation bar the frame above would cover the bar's buttons
    // until the bar fits the title between them again.
    if (View* bar = superview())
        bar->setNeedsLayout();
}

void TitleView::layoutSubviews()
{
    // The bar placed us (after a turn, say): the lines follow the
    // orientation again rather than the stretch of the bar's resize.
    layoutLines();
}

void TitleView::layoutLines()
{
    const bool landscape = isLandscape();
    const qreal width = bounds().width();
    const bool hasCode = !m_codeStr.isEmpty();
    const qreal nameHeight = landscape ? 32 : (hasCode ? 30 : 44);
    m_titleS->setFrame(RectF(0, 0, width, nameHeight));
    m_titleS->setAutoresizingMask(FlexibleWidth | FlexibleHeight);

    const qreal thickness = statusBarThickness();
    m_titleD->setFrame(RectF(0, 44 - thickness - 1, width, thickness));
    m_titleD->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_titleD->setHidden(!hasCode);
}
