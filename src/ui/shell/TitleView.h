#pragma once
// TitleView: the title of a market (or trading) screen in the navigation
// bar: a large name line and under it a small code line. 44 points high in
// portrait, 32 in landscape; it lays itself out for the status bar's
// orientation whenever its texts change or the bar places it.

#include "platform/ui/View.h"

class Label;

class TitleView : public View {
public:
    explicit TitleView(const RectF& frame = RectF());

    // Stores both texts and shows those given (a null text leaves its line
    // as it was). When the name equals the code without its two-letter
    // market prefix the code line is emptied and only the name shows.
    void setTitleText(const QString& name, const QString& code);
    // Lays the view and both lines out for the current orientation; the
    // code line is hidden without a stored code.
    void resizeView();
    // The size the lines need at their fonts, as high as the view is for
    // the current orientation (44 points in portrait, 32 in landscape). The
    // navigation bar centres the view on itself from it, or moves it clear
    // of the bar's buttons, or narrows it to the room between them.
    [[nodiscard]] SizeF sizeThatFits(const SizeF& size) const override;
    // The frame resizeView() gives the view: the screen's width and 44
    // points in portrait, its length and 32 in landscape.
    [[nodiscard]] static SizeF fullSize();

    // Setting these does not update the lines; setTitleText() does.
    [[nodiscard]] QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& title) { m_titleStr = title; }
    [[nodiscard]] QString codeStr() const { return m_codeStr; }
    void setCodeStr(const QString& code) { m_codeStr = code; }

    [[nodiscard]] Label* titleS() const { return m_titleS; }
    [[nodiscard]] Label* titleD() const { return m_titleD; }

    // Landscape: the status bar is landscape-left or landscape-right.
    [[nodiscard]] static bool isLandscape();
    // The smaller side of the status bar's frame (0 while it is hidden).
    [[nodiscard]] static qreal statusBarThickness();

protected:
    void layoutSubviews() override;

private:
    void layoutLines();

    Label* m_titleS;
    Label* m_titleD;
    QString m_titleStr;
    QString m_codeStr;
};
