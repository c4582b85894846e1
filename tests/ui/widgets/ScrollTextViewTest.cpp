// The news ticker: reading its document (and refusing bad ones), colours,
// the line timer, slides and fades on a fake clock, the variant without
// background, and a screenshot mid-slide.

#include "ui/widgets/ScrollTextView.h"

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/UtilView.h"

#include "WidgetTestSupport.h"

#include <memory>

using namespace widgettest;

namespace {

// Gives all three lines the same type and speed, so a test's timing holds whichever line is
// showing; only the colours can differ from line to line.
QByteArray document(const QString& type, const QString& speed, const QStringList& colors = {})
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wml>\n");
    // The second line carries leading spaces and a line break on purpose: the reading test expects
    // it back trimmed.
    const QStringList lines = {QStringLiteral("沪指午后翻红"), QStringLiteral("  两市成交放量\n"),
                               QStringLiteral("券商板块领涨")};
    // The colour list may be shorter than the lines; value() then falls back to FFFFFF, so a test
    // names just the colours it checks.
    for (int i = 0; i < lines.size(); ++i)
        xml += QStringLiteral("  <tlt t=\"%1\" s=\"%2\" c=\"%3\">%4</tlt>\n")
                   .arg(type, speed, colors.value(i, QStringLiteral("FFFFFF")), lines[i]);
    xml += QStringLiteral("</wml>\n");
    return xml.toUtf8();
}

// Both live at file level because a Qt message handler is a plain function and cannot carry the
// fixture with it.
int s_warnings = 0;
QtMessageHandler s_previous = nullptr;

// Counts and swallows warnings of the widgets category and hands other messages on to the handler
// installed before. The category may be null, so it is tested first, and QByteArray compares the
// characters rather than the pointers.
void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "qnv.ui.widgets")
        ++s_warnings;
    else if (s_previous)
        s_previous(type, context, message);
}

class ScrollTextViewTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The clock is in place before a test makes its ticker, so the timer and slides move just
        // when advance is called.
        clock = std::make_unique<FakeClock>();
        s_warnings = 0;
        // The handler returned here is kept for two uses: countWarnings forwards to it and
        // TearDown puts it back.
        s_previous = qInstallMessageHandler(countWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(s_previous);
        WidgetTest::TearDown();
        // Dropped last, so the fake clock is still there while the base class tears down.
        clock.reset();
    }
    // The type defaults to the ticker with background; the other variant is asked for by name.
    // Both get the same 320 by 30 frame, on which the layout numbers below rest.
    template <typename Ticker = ScrollTextView>
    Ticker* makeTicker()
    {
        return show(new Ticker(RectF(0, 100, 320, 30), nullptr));
    }
    // Measured in the label's superview: h is just below the strip, 0 at rest, and negative values
    // are on the way out at the top.
    qreal labelY(ScrollTextView* ticker) { return ticker->scrollLabel()->frame().y(); }
    qreal labelX(ScrollTextView* ticker) { return ticker->scrollLabel()->frame().x(); }
    QString shown(ScrollTextView* ticker) { return ticker->scrollLabel()->text(); }

    std::unique_ptr<FakeClock> clock;
};

} // namespace

TEST_F(ScrollTextViewTest, ReadsTheLinesAndTheirAttributes)
{
    ScrollTextView* ticker = makeTicker();
    ticker->parseXMLData(document(QStringLiteral("1"), QStringLiteral("1"),
                                  {QStringLiteral("FF0000"), QStringLiteral("00FF00"), QStringLiteral("zz")}));
    EXPECT_EQ(ticker->scrollInfoArray(), (QStringList{QStringLiteral("沪指午后翻红"), QStringLiteral("两市成交放量"),
                                                      QStringLiteral("券商板块领涨")}));
    EXPECT_EQ(ticker->scrollTypeArray(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(ticker->scrollColorArray()[1], QStringLiteral("00FF00"));

    // A new document replaces every line; a line without text goes with
    // its attributes; other elements and stray text are ignored.
    ticker->parseXMLData(QByteArrayLiteral("<wml><x>skip</x>stray<tlt t=\"2\" s=\"0\" c=\"0000FF\"> </tlt>"
                                           "<tlt t=\"2\" s=\"0\" c=\"0000FF\">\tone\r\n</tlt></wml>"));
    EXPECT_EQ(ticker->scrollInfoArray(), QStringList{QStringLiteral("one")});
    // The arrays are matched by index. Had the blank line left its colour behind, there would be
    // two entries here and "one" would be paired with the wrong one.
    EXPECT_EQ(ticker->scrollColorArray(), QStringList{QStringLiteral("0000FF")});
    // Skipped elements, stray text and blank lines are not errors, so nothing is logged for them.
    EXPECT_EQ(s_warnings, 0);
}

TEST_F(ScrollTextViewTest, RefusesMalformedAndOversizedDocuments)
{
    ScrollTextView* ticker = makeTicker();
    struct Case {
        const char* name;
        QByteArray data;
    };
    // Well-formed throughout and just over the byte limit, so its syntax cannot be the reason for
    // the refusal.
    QByteArray huge = "<wml>";
    while (huge.size() <= ScrollTextView::kMaxDocumentBytes)
        huge += "<tlt t=\"1\" s=\"1\" c=\"FFFFFF\">line</tlt>";
    huge += "</wml>";
    QByteArray many = "<wml>";
    // The <= makes kMaxLines + 1 elements, one more than allowed, in a document that is otherwise
    // valid.
    for (int i = 0; i <= ScrollTextView::kMaxLines; ++i)
        many += "<tlt>x</tlt>";
    many += "</wml>";
    // The entities grow eightfold at each step: a is 10 characters, b 80, c 640, d 5120, e 40960
    // and f 327680. Ten times f would make 3276800 characters of text from a few hundred bytes, so
    // a check on the document's size alone would not catch it.
    const QList<Case> cases = {
        {"unclosed", QByteArrayLiteral("<wml><tlt t=\"1\">a</tlt>")},
        {"mismatched", QByteArrayLiteral("<wml><tlt>a</wml></tlt>")},
        {"not xml", QByteArrayLiteral("garbage")},
        {"entity bomb", QByteArrayLiteral("<!DOCTYPE wml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
                                          "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                                          "<wml><tlt>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</tlt></wml>")},
        {"oversized", huge},
        {"too many lines", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good document goes in first, so that empty arrays afterwards prove the bad one cleared
        // the old lines instead of leaving them.
        ticker->parseXMLData(document(QStringLiteral("1"), QStringLiteral("1")));
        ASSERT_EQ(ticker->scrollInfoArray().size(), 3);
        // Reset after the good document, so the count covers the refused one alone.
        s_warnings = 0;
        ticker->parseXMLData(c.data);
        EXPECT_TRUE(ticker->scrollInfoArray().isEmpty()) << "shows nothing";
        EXPECT_TRUE(ticker->scrollColorArray().isEmpty());
        EXPECT_EQ(s_warnings, 1) << "logged once";
        // Starting with no lines must switch viewUpdate off.
        ticker->setDataInfo();
        EXPECT_FALSE(ticker->viewUpdate()) << "the ticker stops";
    }
}

TEST_F(ScrollTextViewTest, ColoursOfTheLines)
{
    struct Case {
        const char* value;
        QColor color;
    };
    // The text is read as one hex number up to the first character that is not a digit. 1234 is
    // 0x001234, so red is 0; FF00ZZ stops at FF00, which is 0x00FF00 and gives green, not red; zz
    // and the empty text have no digits and give black. A leading 0x is accepted.
    for (const Case& c : {Case{"FF0000", QColor(255, 0, 0)}, Case{"00FF00", QColor(0, 255, 0)},
                          Case{"0x0000ff", QColor(0, 0, 255)}, Case{"1234", QColor(0, 0x12, 0x34)},
                          Case{"FF00ZZ", QColor(0, 0xFF, 0)}, Case{"zz", QColor(Qt::black)},
                          Case{"", QColor(Qt::black)}})
        EXPECT_EQ(ScrollTextView::getColorByColorVal(QString::fromLatin1(c.value)), c.color) << c.value;

    ScrollTextView* ticker = makeTicker();
    ticker->parseXMLData(document(QStringLiteral("1"), QStringLiteral("1"),
                                  {QStringLiteral("FF0000"), QStringLiteral("00FF00"), QStringLiteral("zz")}));
    ticker->setDataInfo();
    EXPECT_EQ(ticker->scrollLabel()->textColor(), QColor(255, 0, 0));
    // Speed 1 changes lines every 11 s, so each step lands on the next line and its colour.
    clock->advance(11);
    EXPECT_EQ(ticker->scrollLabel()->textColor(), QColor(0, 255, 0));
    clock->advance(11);
    EXPECT_EQ(ticker->scrollLabel()->textColor(), QColor(Qt::black));

    // The variant without background ignores the document's colour: FF0000 still shows black.
    auto* plain = makeTicker<ScrollTextViewWithNoBG>();
    plain->parseXMLData(document(QStringLiteral("1"), QStringLiteral("1"), {QStringLiteral("FF0000")}));
    plain->setDataInfo();
    EXPECT_EQ(plain->scrollLabel()->textColor(), QColor(Qt::black));
}

TEST_F(ScrollTextViewTest, SlidesUpEveryElevenSeconds)
{
    ScrollTextView* ticker = makeTicker();
    ticker->parseXMLData(document(QStringLiteral("1"), QStringLiteral("1")));
    ticker->setDataInfo();
    EXPECT_EQ(ticker->dspType(), 1);
    EXPECT_EQ(ticker->switchSpeed(), 11);
    EXPECT_EQ(ticker->scrollSpeed(), 30);
    EXPECT_EQ(ticker->timer()->timeInterval(), 11);
    const qreal h = ticker->scrollLabel()->frame().height();
    ASSERT_GT(h, 0);

    // In from below over 3 s, out upwards 8 s after it started.
    EXPECT_EQ(shown(ticker), QStringLiteral("沪指午后翻红"));
    // The slide starts one label height below its resting place, hence y = h at time 0.
    EXPECT_NEAR(labelY(ticker), h, 0.01);
    clock->advance(1.5);
    EXPECT_NEAR(labelY(ticker), h / 2, 0.5);
    clock->advance(1.5);
    EXPECT_NEAR(labelY(ticker), 0, 0.01);
    // 3 + 4.9 = 7.9 s, just short of the start of the way out.
    clock->advance(4.9);
    EXPECT_NEAR(labelY(ticker), 0, 0.01) << "still at rest before 8 s";
    // Now at 9.5 s: 1.5 s into a 3 s slide, so half a height up.
    clock->advance(1.6);
    EXPECT_NEAR(labelY(ticker), -h / 2, 0.5);
    // At 10.9 s the slide has run 2.9 of its 3 s, and the old text must still be there.
    clock->advance(1.4);
    EXPECT_NEAR(labelY(ticker), -h * 2.9 / 3, 0.5);
    EXPECT_EQ(shown(ticker), QStringLiteral("沪指午后翻红"));
    // This brings the clock to 12 s, 1 s past the change. The steps of 11 s that follow therefore
    // land 1 s after each later change, not on the very moment of one.
    clock->advance(1.1);
    EXPECT_EQ(shown(ticker), QStringLiteral("两市成交放量")) << "the next line at 11 s";
    clock->advance(11);
    EXPECT_EQ(shown(ticker), QStringLiteral("券商板块领涨"));
    clock->advance(11);
    EXPECT_EQ(shown(ticker), QStringLiteral("沪指午后翻红")) << "and round again";

    // Paused: the lines stay; resumed: they change again.
    ticker->setViewUpdate(false);
    clock->advance(11);
    EXPECT_EQ(shown(ticker), QStringLiteral("沪指午后翻红"));
    ticker->setViewUpdate(true);
    // The change missed during the pause is not made up: the second line shows now, not the third.
    clock->advance(11);
    EXPECT_EQ(shown(ticker), QStringLiteral("两市成交放量"));
}

TEST_F(ScrollTextViewTest, SlidesLeftAndFades)
{
    // Type 0, speed 2: in from the right over 6 s, out 8 s after, every 13 s.
    ScrollTextView* left = makeTicker();
    left->parseXMLData(document(QStringLiteral("0"), QStringLiteral("2")));
    left->setDataInfo();
    EXPECT_EQ(left->scrollSpeed(), 48);
    EXPECT_EQ(left->switchSpeed(), 13);
    const qreal w = left->scrollLabel()->frame().width();
    // The line starts a full width to the right and rests at x = 5, so the midpoint after 3 of 6 s
    // is (w + 5) / 2.
    EXPECT_NEAR(labelX(left), w, 0.01);
    clock->advance(3);
    EXPECT_NEAR(labelX(left), (w + 5) / 2, 0.5);
    clock->advance(3);
    EXPECT_NEAR(labelX(left), 5, 0.01);
    clock->advance(1.9);
    EXPECT_NEAR(labelX(left), 5, 0.01) << "at rest until 8 s";
    // 7.9 + 3.1 = 11 s, 3 s into the 6 s way out.
    clock->advance(3.1);
    EXPECT_NEAR(labelX(left), 5 - w / 2, 0.5) << "half way out at 11 s";
    EXPECT_EQ(shown(left), QStringLiteral("沪指午后翻红"));
    clock->advance(2);
    EXPECT_EQ(shown(left), QStringLiteral("两市成交放量")) << "the next line at 13 s";
    // The way out would last until 8 + 6 = 14 s, but the change at 13 s cuts it short and the new
    // line starts from the right at once.
    EXPECT_NEAR(labelX(left), w, 0.01);

    // Type 3, speed 0: the first line is in the label at once; fade in over
    // 1.5 s, fade out from 7 s (9 - 2) over 1.5 s.
    ScrollTextView* fade = makeTicker();
    fade->parseXMLData(document(QStringLiteral("3"), QStringLiteral("0")));
    fade->scrollLabel()->setAlpha(0);
    fade->setDataInfo();
    EXPECT_EQ(fade->dspType(), 3);
    EXPECT_EQ(shown(fade), QStringLiteral("沪指午后翻红"));
    EXPECT_NEAR(fade->scrollLabel()->alpha(), 0, 0.01);
    clock->advance(0.75);
    EXPECT_NEAR(fade->scrollLabel()->alpha(), 0.5, 0.05);
    clock->advance(0.75);
    EXPECT_NEAR(fade->scrollLabel()->alpha(), 1, 0.01);
    // 1.5 + 5.5 = 7 s, the last moment at full strength; the half and the end of the fade follow
    // at 7.75 and 8.5 s.
    clock->advance(5.5);
    EXPECT_NEAR(fade->scrollLabel()->alpha(), 1, 0.01);
    clock->advance(0.75);
    EXPECT_NEAR(fade->scrollLabel()->alpha(), 0.5, 0.05);
    clock->advance(0.75);
    EXPECT_NEAR(fade->scrollLabel()->alpha(), 0, 0.01);
}

TEST_F(ScrollTextViewTest, UnknownTypesAndSpeedsKeepThePrevious)
{
    ScrollTextView* ticker = makeTicker();
    // Known values go in first, so there is something to keep when 7 and x are turned down.
    ticker->setScrollTypeByType(QStringLiteral("2"));
    ticker->setScrollSpeedByType(QStringLiteral("2"));
    ticker->setScrollTypeByType(QStringLiteral("7"));
    ticker->setScrollSpeedByType(QStringLiteral("x"));
    EXPECT_EQ(ticker->dspType(), 2);
    EXPECT_EQ(ticker->switchSpeed(), 13);
    // The scroll speed depends on the type too: speed 2 gives 40 with type 2, but 48 with type 0
    // in the test above.
    EXPECT_EQ(ticker->scrollSpeed(), 40);

    // A document whose first speed is unknown: the lines change at the
    // first pace, not at every millisecond.
    ScrollTextView* fresh = makeTicker();
    // This needs a new ticker: the first already has a pace of 13 to fall back on and would not
    // show the case of no earlier pace.
    fresh->parseXMLData(document(QStringLiteral("1"), QStringLiteral("9")));
    fresh->setDataInfo();
    // switchSpeed itself stays at 0; just the timer's interval takes the default.
    EXPECT_EQ(fresh->switchSpeed(), 0);
    EXPECT_EQ(fresh->timer()->timeInterval(), ScrollTextView::kDefaultSwitchSpeed);
    clock->advance(1);
    EXPECT_EQ(shown(fresh), QStringLiteral("沪指午后翻红"));
}

TEST_F(ScrollTextViewTest, LayoutAndScreenshotMidSlide)
{
    ScrollTextView* ticker = makeTicker();
    const int fh = UtilView::GetSysFontHeight2(16);
    // The strip is centred and moved down one point, with the fraction cut off: a line height of
    // 21 gives int(4.5 + 1) = 5.
    EXPECT_EQ(ticker->boundsView()->frame(), RectF(0, int((30 - fh) * 0.5 + 1), 320, fh));
    // The label slides inside a clipping view of one line's height, which hides it at y = h and y
    // = -h.
    EXPECT_EQ(ticker->scrollLabel()->superview(), ticker->boundsView());
    EXPECT_TRUE(ticker->boundsView()->clipsToBounds());
    ASSERT_NE(ticker->imgView(), nullptr);
    EXPECT_EQ(ticker->imgView()->frame(), RectF(0, 0, 320, 30));

    auto* plain = makeTicker<ScrollTextViewWithNoBG>();
    const int fh13 = UtilView::GetSysFontHeight2(13);
    // Without a background there is no image view, so imgView may be null, and the label sits
    // directly in the ticker.
    EXPECT_EQ(plain->imgView(), nullptr);
    EXPECT_EQ(plain->scrollLabel()->superview(), plain);
    EXPECT_EQ(plain->scrollLabel()->frame(), RectF(5, int((30 - fh13) * 0.5 + 1), 320, fh13));
    EXPECT_TRUE(plain->scrollLabel()->font().bold());

    window->setBackgroundColor(colorWithWhite(0.15));
    // FF4040 is (255, 64, 64), which meets the ink test below: red over 150 and green under 120.
    ticker->parseXMLData(document(QStringLiteral("1"), QStringLiteral("1"), {QStringLiteral("FF4040")}));
    ticker->setDataInfo();
    // Half of the 3 s slide, so the label's top stands at half the strip's height.
    clock->advance(1.5);
    // Rendering draws the ticker again; the line stays where the slide is.
    const qreal scale = 2;
    const QImage image = ticker->renderToImage(scale);
    EXPECT_TRUE(saveScreenshot(image, QStringLiteral("news_ticker_mid_slide")));
    // Half the line has risen into the strip: red ink in its upper half only.
    const QRect ink = boxOf(image, [](const QColor& c) { return c.red() > 150 && c.green() < 120; });
    // Without any ink the two bounds checks below would prove nothing.
    ASSERT_TRUE(ink.isValid());
    const RectF strip = ticker->boundsView()->frame();
    // The ink box is in device pixels and the strip in points, hence the scale; the 2 pixels of
    // slack are one point. The lower bound holds because the strip clips the half of the label
    // still below it.
    EXPECT_GE(ink.top(), scale * (strip.y() + strip.height() / 2) - 2);
    EXPECT_LE(ink.bottom(), scale * strip.bottom());
    // A redraw keeps the line's colour.
    ticker->setNeedsDisplay();
    uitest::drain();
    EXPECT_EQ(ticker->scrollLabel()->textColor(), QColor(0xFF, 0x40, 0x40));
}
