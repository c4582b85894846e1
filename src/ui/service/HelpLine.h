#pragma once
// HelpLine (trading screen 61, "服务热线"): the firm's service hotline, a
// fixed text about the telephone service centre over the trading
// background, and "拨打", which dials the hotline (Info.plist
// QNVServiceHotline) through the application's call opener, or says that
// the device cannot place calls.
//
// TextHelpLine: the panel that draws the text, white, from the top left,
// in the rectangle the text needs.
//
// Main thread only.

#include "platform/ui/ViewController.h"
#include "ui/widgets/ScrollListView.h"

#include <QtCore/QPointer>

class Button;

class TextHelpLine : public ScrollListView {
public:
    TextHelpLine(const RectF& frame, ViewBaseController* controller);
    // The rectangle the text takes: the panel's width, the text's wrapped height.
    [[nodiscard]] RectF getRect(const QString& text) const;
    void draw(GraphicsContext* context, const RectF& rt, const QString& str);
    void drawRect(GraphicsContext& context, const RectF& rect) override;
};

class HelpLine : public ViewController {
public:
    HelpLine();

    // The hotline number and the text shown.
    [[nodiscard]] static QString hotline();
    [[nodiscard]] static QString helpText();

    [[nodiscard]] TextHelpLine* text() const { return m_text; }
    [[nodiscard]] Button* item0() const { return m_item0; }

    void verifyTradePhoneNum();

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<TextHelpLine> m_text;
    QPointer<Button> m_item0;
};
