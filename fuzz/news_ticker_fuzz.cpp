// libFuzzer target: the news ticker's XML document into a ticker, which
// then shows its first line and draws it.
// Besides the sanitizers it checks the ticker's contract: at most
// kMaxLines lines, each with its type, speed and colour.

#include "ui/widgets/ScrollTextView.h"

#include "FuzzSupport.h"

#include <QtWidgets/QApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QApplication>("news_ticker_fuzz");
    static ScrollTextView* ticker = new ScrollTextView(RectF(0, 0, 320, 24), nullptr);
    ticker->parseXMLData(fuzzsupport::bytes(data, size).toByteArray());
    const qsizetype lines = ticker->scrollInfoArray().size();
    fuzzsupport::check(lines <= ScrollTextView::kMaxLines);
    fuzzsupport::check(ticker->scrollColorArray().size() == lines && ticker->scrollTypeArray().size() == lines
                       && ticker->scrollSpeedArray().size() == lines);
    ticker->setDataInfo();
    const QImage image = ticker->renderToImage();
    fuzzsupport::check(!image.isNull());
    return 0;
}
