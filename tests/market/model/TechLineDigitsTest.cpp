// Printed digits of all ten indicators on one 80-bar series, at the first
// bars each value exists and at later bars. The figures come from an
// independent single-precision transcription of the indicator rules
// (indicator_crosscheck/float32_reference.py, which prints this table), not
// from these calculators: a reordered or fused step shows up as a changed
// last digit.
#include "market/model/TechLineSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs one fixed 80-bar series through a TechLineSet and compares chosen rows of its calculators,
// values and texts, with a table of constants. A table entry names a bar and an indicator; rowOf
// turns that pair into a flat list of floats and a flat list of texts, so one loop can check
// indicators whose row types differ. The table columns and rowOf must keep the same order, and the
// enumerators double as indexes into kNames. The set is calculated once, before the loop.
enum Indicator { kMA, kVOL, kMACD, kKDJ, kRSI, kBOLL, kBIAS, kCCI, kWR, kDMA };

// Indexed by Indicator, so a new or moved enumerator needs the same change here. The names appear
// in failure messages and take no part in a comparison.
const char* const kNames[] = {"MA", "VOL", "MACD", "KDJ", "RSI", "BOLL", "BIAS", "CCI", "W&R", "DMA"};

struct Expected {
    int bar;
    Indicator indicator;
    // Floats, because the comparison is exact: nine significant digits, as in 0.0709972382f, are
    // enough to name one single-precision number.
    std::vector<float> values;
    // Pointers to string literals, which live as long as the program. Empty for VOL, where rowOf
    // gives no texts either.
    std::vector<const char16_t*> texts;
};

// Same formulas as series() and volumes() of the reference script.
QList<KLineItem> referenceSeries()
{
    QList<KLineItem> bars;
    for (int i = 0; i < 80; ++i) {
        KLineItem k;
        k.ktype = 7;
        k.date = 20240101 + i;
        // Integer arithmetic throughout, so the series can be rebuilt exactly elsewhere. Bar 0
        // closes at 1000 and bar 1 at 1000 + 37 * 3 - 13 * 2 + 4 = 1089; their average, 1044.5, is
        // the first MA row of the table.
        k.close = 1000 + (i * 37 % 101) * 3 - (i * 13 % 47) * 2 + i * 4;
        // High lies 1 to 11 above the close and low 1 to 13 below it, so a bar spans at least 2
        // and no window has a zero range. Bar 1: high 1089 + 7 + 1 = 1097, low 1089 - 5 - 1 =
        // 1083.
        k.high = k.close + (i * 7 % 11) + 1;
        k.low = k.close - (i * 5 % 13) - 1;
        k.open = k.close;
        // Bar 0 gets 500 and bar 1 gets 131 * 100 + 500 = 13600, whose average is the 7050 of the
        // first VOL row. The remainder is at most 976, so no volume passes 98100.
        k.vol = (i * 131 % 977) * 100 + 500;  // below 2^29: the packed form is the number
        bars.append(k);
    }
    return bars;
}

// Values of a row in the order of the table, and its texts.
void rowOf(TechLineSet& set, Indicator ind, int bar, std::vector<float>& values,
           std::vector<QString>& texts)
{
    // The cases cover every enumerator, so there is no default. A case left out would hand back
    // empty vectors, which the size check in the test would report.
    switch (ind) {
    case kMA: {
        MA_VALUE* r = set.m_ma->getValue(bar);
        // Values are in raw price units but texts in currency units: at bar 1 the value 1044.5
        // goes with the text 10.45.
        values = {r->dMA1, r->dMA2, r->dMA3, r->dMA4};
        texts = {r->getMa1String(), r->getMa2String(), r->getMa3String(), r->getMa4String()};
        break;
    }
    case kVOL: {
        // Volume averages use the same row type as price averages, but the table holds no texts
        // for them, so the list is left empty.
        MA_VALUE* r = set.m_vol->getValue(bar);
        values = {r->dMA1, r->dMA2, r->dMA3, r->dMA4};
        texts = {};
        break;
    }
    case kMACD: {
        MACD_VALUE* r = set.m_macd->getValue(bar);
        // The two averages have no text in the table, so the columns do not line up here: text 0
        // belongs to value 2 and text 1 to value 3.
        values = {r->dEMA1, r->dEMA2, r->dDIF, r->dDEA};
        texts = {r->getDifString(), r->getDeaString()};
        break;
    }
    case kKDJ: {
        KDJ_VALUE* r = set.m_kdj->getValue(bar);
        // Bar 1 by hand: the window has low 999 and high 1097, so the close of 1089 stands at 90 /
        // 98, about 91.84 percent. K moves a third of the way there from 50, to about 63.95; D
        // follows K by a third, to about 54.65; J is 3K - 2D, about 82.54.
        values = {r->K, r->D, r->J};
        texts = {r->getKString(), r->getDString(), r->getJString()};
        break;
    }
    case kRSI: {
        RSI_VALUE* r = set.m_rsi->getValue(bar);
        // A column stays 0 until its own number of price changes exists, so the table has the
        // first value from bar 6, the second from bar 12 and the third from bar 24.
        values = {r->dRSI1, r->dRSI2, r->dRSI3};
        texts = {r->getRsi1String(), r->getRsi2String(), r->getRsi3String()};
        break;
    }
    case kBOLL: {
        BOLL_VALUE* r = set.m_boll->getValue(bar);
        // The order is middle, upper, lower, not top to bottom. These values are already in
        // currency units, unlike those of MA, and their texts have three decimals.
        values = {r->m_fMidVal, r->m_fUpperVal, r->m_fLowerVal};
        texts = {r->getStrMidVal(), r->getStrUpperVal(), r->getStrLowerVal()};
        break;
    }
    case kBIAS: {
        BIAS_VALUE* r = set.m_bias->getValue(bar);
        // Percent distance of the close from its average. Bar 1: (1089 - 1044.5) / 1044.5 * 100 =
        // 4.26, the same in all three columns because each average still covers just the two bars
        // there are.
        values = {r->dBIAS1, r->dBIAS2, r->dBIAS3};
        texts = {r->getBias1String(), r->getBias2String(), r->getBias3String()};
        break;
    }
    case kCCI: {
        CCI_VALUE* r = set.m_cci->getValue(bar);
        values = {r->dCCI};
        texts = {r->getCCIString()};
        break;
    }
    case kWR: {
        WR_VALUE* r = set.m_wr->getValue(bar);
        // The first column starts at bar 14 and the second at bar 28; the rows before that expect
        // 0 and the text 0.00.
        values = {r->m_fWRVal1, r->m_fWRVal2};
        texts = {r->getStrWRVal1(), r->getStrWRVal2()};
        break;
    }
    case kDMA: {
        DMA_VALUE* r = set.m_dma->getValue(bar);
        // The difference starts at bar 50 and its average ten bars later, so the rows for bar 50
        // expect a difference of 0.71 beside an average of 0.
        values = {r->m_fDDDVal, r->m_fAMAVal};
        texts = {r->getStrDDDVal(), r->getStrAMAVal()};
        break;
    }
    }
}

TEST(IndicatorDigits, EveryIndicatorMatchesTheSinglePrecisionSteps)
{
    // Bars 6, 12, 13, 14, 24, 26, 28, 50 and 60 are each the first on which some column has a
    // value; bar 1 shows the early state and bar 79 is the last. Take texts as they stand when
    // editing: at bar 60 the J value 102.771439 prints as 102.7, with one decimal, while the CCI
    // value prints as 137.96.
    const Expected table[] = {
        {1, kMA, {1044.5f, 1044.5f, 1044.5f, 1044.5f}, {u"10.45", u"10.45", u"10.45", u"10.45"}},
        {1, kVOL, {7050.0f, 7050.0f, 7050.0f, 7050.0f}, {}},
        {1, kMACD, {10.1369228f, 10.0659256f, 0.0709972382f, 0.0141994478f}, {u"0.071", u"0.014"}},
        {1, kKDJ, {63.9452438f, 54.6483002f, 82.5391235f}, {u"63.95", u"54.65", u"82.54"}},
        {1, kRSI, {0.0f, 0.0f, 0.0f}, {u"0.00", u"0.00", u"0.00"}},
        {1, kBOLL, {0.0f, 0.0f, 0.0f}, {u"0.000", u"0.000", u"0.000"}},
        {1, kBIAS, {4.26041174f, 4.26041174f, 4.26041174f}, {u"4.26", u"4.26", u"4.26"}},
        {1, kCCI, {0.0f}, {u"0.00"}},
        {1, kWR, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {1, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {6, kMA, {1109.40002f, 1090.85718f, 1090.85718f, 1090.85718f}, {u"11.09", u"10.91", u"10.91", u"10.91"}},
        {6, kVOL, {52900.0f, 39800.0f, 39800.0f, 39800.0f}, {}},
        {6, kMACD, {10.6692038f, 10.3921318f, 0.277071953f, 0.170640558f}, {u"0.277", u"0.171"}},
        {6, kKDJ, {56.7604103f, 61.7054901f, 46.8702545f}, {u"56.76", u"61.71", u"46.87"}},
        {6, kRSI, {51.2528458f, 0.0f, 0.0f}, {u"51.25", u"0.00", u"0.00"}},
        {6, kBOLL, {0.0f, 0.0f, 0.0f}, {u"0.000", u"0.000", u"0.000"}},
        {6, kBIAS, {-7.59493637f, -6.31220865f, -6.31220865f}, {u"-7.59", u"-6.31", u"-6.31"}},
        {6, kCCI, {0.0f}, {u"0.00"}},
        {6, kWR, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {6, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {12, kMA, {1146.0f, 1121.0f, 1113.61536f, 1113.61536f}, {u"11.46", u"11.21", u"11.14", u"11.14"}},
        {12, kVOL, {33800.0f, 49900.0f, 41523.0781f, 41523.0781f}, {}},
        {12, kMACD, {11.0883617f, 10.7533398f, 0.335021973f, 0.313557506f}, {u"0.335", u"0.314"}},
        {12, kKDJ, {46.8973236f, 53.6155052f, 33.4609604f}, {u"46.90", u"53.62", u"33.46"}},
        {12, kRSI, {57.3979607f, 54.1516228f, 0.0f}, {u"57.40", u"54.15", u"0.00"}},
        {12, kBOLL, {0.0f, 0.0f, 0.0f}, {u"0.000", u"0.000", u"0.000"}},
        {12, kBIAS, {-0.190027133f, 1.32818508f, 2.18968272f}, {u"-0.19", u"1.33", u"2.19"}},
        {12, kCCI, {0.0f}, {u"0.00"}},
        {12, kWR, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {12, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {13, kMA, {1132.59998f, 1147.30005f, 1121.71423f, 1121.71423f}, {u"11.33", u"11.47", u"11.22", u"11.22"}},
        {13, kVOL, {46900.0f, 53230.0f, 43778.5703f, 43778.5703f}, {}},
        {13, kMACD, {11.2701521f, 10.8656845f, 0.404467583f, 0.331739515f}, {u"0.404", u"0.332"}},
        {13, kKDJ, {56.3544922f, 54.5285034f, 60.0064697f}, {u"56.35", u"54.53", u"60.01"}},
        {13, kRSI, {57.3979607f, 54.1516228f, 0.0f}, {u"57.40", u"54.15", u"0.00"}},
        {13, kBOLL, {0.0f, 0.0f, 0.0f}, {u"0.000", u"0.000", u"0.000"}},
        {13, kBIAS, {5.82147455f, 8.14542389f, 9.38614941f}, {u"5.82", u"8.15", u"9.39"}},
        {13, kCCI, {94.0106506f}, {u"94.01"}},
        {13, kWR, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {13, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {14, kMA, {1119.19995f, 1133.90002f, 1114.46667f, 1114.46667f}, {u"11.19", u"11.34", u"11.14", u"11.14"}},
        {14, kVOL, {60000.0f, 56560.0f, 46606.668f, 46606.668f}, {}},
        {14, kMACD, {11.0947437f, 10.8111897f, 0.283554077f, 0.322102427f}, {u"0.284", u"0.322"}},
        {14, kKDJ, {38.2617073f, 49.1062393f, 16.5726471f}, {u"38.26", u"49.11", u"16.57"}},
        {14, kRSI, {32.7607346f, 45.3833237f, 0.0f}, {u"32.76", u"45.38", u"0.00"}},
        {14, kBOLL, {0.0f, 0.0f, 0.0f}, {u"0.000", u"0.000", u"0.000"}},
        {14, kBIAS, {-8.95745564f, -9.620821f, -9.10450554f}, {u"-8.96", u"-9.62", u"-9.10"}},
        {14, kCCI, {-96.027977f}, {u"-96.03"}},
        {14, kWR, {84.4776154f, 0.0f}, {u"84.48", u"0.00"}},
        {14, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {24, kMA, {1181.59998f, 1196.30005f, 1165.09998f, 1147.19995f}, {u"11.82", u"11.96", u"11.65", u"11.47"}},
        {24, kVOL, {54220.0f, 41010.0f, 48785.0f, 44368.0f}, {}},
        {24, kMACD, {11.8223124f, 11.434082f, 0.388230324f, 0.368620932f}, {u"0.388", u"0.369"}},
        {24, kKDJ, {56.3625107f, 53.4138412f, 62.2598419f}, {u"56.36", u"53.41", u"62.26"}},
        {24, kRSI, {57.3979607f, 54.1516228f, 54.1516228f}, {u"57.40", u"54.15", u"54.15"}},
        {24, kBOLL, {0.0f, 0.0f, 0.0f}, {u"0.000", u"0.000", u"0.000"}},
        {24, kBIAS, {5.58543634f, 7.8082056f, 10.6358337f}, {u"5.59", u"7.81", u"10.64"}},
        {24, kCCI, {91.7748947f}, {u"91.77"}},
        {24, kWR, {20.4142017f, 0.0f}, {u"20.41", u"0.00"}},
        {24, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {26, kMA, {1173.59998f, 1178.90002f, 1167.55005f, 1147.66663f}, {u"11.74", u"11.79", u"11.68", u"11.48"}},
        {26, kVOL, {41340.0f, 47670.0f, 45675.0f, 44151.8516f}, {}},
        {26, kMACD, {11.7623653f, 11.4535007f, 0.308864594f, 0.339860111f}, {u"0.309", u"0.340"}},
        {26, kKDJ, {47.6527481f, 48.2020493f, 46.5541534f}, {u"47.65", u"48.20", u"46.55"}},
        {26, kRSI, {57.3979607f, 56.6059227f, 50.9455261f}, {u"57.40", u"56.61", u"50.95"}},
        {26, kBOLL, {11.5334616f, 13.4180593f, 9.64886475f}, {u"11.533", u"13.418", u"9.649"}},
        {26, kBIAS, {5.41913605f, 4.69516802f, 7.79220772f}, {u"5.42", u"4.70", u"7.79"}},
        {26, kCCI, {58.3333092f}, {u"58.33"}},
        {26, kWR, {29.5857983f, 0.0f}, {u"29.59", u"0.00"}},
        {26, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {28, kMA, {1207.40002f, 1201.19995f, 1170.0f, 1153.13794f}, {u"12.07", u"12.01", u"11.70", u"11.53"}},
        {28, kVOL, {48000.0f, 54330.0f, 47450.0f, 45772.4141f}, {}},
        {28, kMACD, {11.8812189f, 11.5641136f, 0.317105293f, 0.346825242f}, {u"0.317", u"0.347"}},
        {28, kKDJ, {50.4279366f, 52.4204712f, 46.4428711f}, {u"50.43", u"52.42", u"46.44"}},
        {28, kRSI, {51.2528458f, 45.3833237f, 49.6085815f}, {u"51.25", u"45.38", u"49.61"}},
        {28, kBOLL, {11.6053848f, 13.5996647f, 9.61110401f}, {u"11.605", u"13.600", u"9.611"}},
        {28, kBIAS, {-6.97674465f, -5.6378541f, -4.2155118f}, {u"-6.98", u"-5.64", u"-4.22"}},
        {28, kCCI, {-64.811409f}, {u"-64.81"}},
        {28, kWR, {77.0547943f, 58.59375f}, {u"77.05", u"58.59"}},
        {28, kDMA, {0.0f, 0.0f}, {u"0.00", u"0.00"}},
        {50, kMA, {1324.19995f, 1278.30005f, 1262.25f, 1249.33337f}, {u"13.24", u"12.78", u"12.62", u"12.49"}},
        {50, kVOL, {43100.0f, 49430.0f, 47435.0f, 48696.668f}, {}},
        {50, kMACD, {12.8826008f, 12.5685043f, 0.314096451f, 0.305555195f}, {u"0.314", u"0.306"}},
        {50, kKDJ, {57.6015015f, 64.4764557f, 43.851593f}, {u"57.60", u"64.48", u"43.85"}},
        {50, kRSI, {51.5942039f, 44.8405266f, 49.5860176f}, {u"51.59", u"44.84", u"49.59"}},
        {50, kBOLL, {12.5773067f, 14.4920435f, 10.662571f}, {u"12.577", u"14.492", u"10.663"}},
        {50, kBIAS, {-7.56387281f, -4.49555969f, -3.82311988f}, {u"-7.56", u"-4.50", u"-3.82"}},
        {50, kCCI, {-59.8837471f}, {u"-59.88"}},
        {50, kWR, {70.4545441f, 56.806282f}, {u"70.45", u"56.81"}},
        {50, kDMA, {0.70680052f, 0.0f}, {u"0.71", u"0.00"}},
        {60, kMA, {1386.59998f, 1340.69995f, 1309.5f, 1288.40002f}, {u"13.87", u"13.41", u"13.10", u"12.88"}},
        {60, kVOL, {56860.0f, 53420.0f, 51425.0f, 49430.0f}, {}},
        {60, kMACD, {13.4982948f, 13.0744972f, 0.423797607f, 0.314133644f}, {u"0.424", u"0.314"}},
        {60, kKDJ, {78.117691f, 65.7908173f, 102.771439f}, {u"78.12", u"65.79", u"102.7"}},
        {60, kRSI, {59.7315445f, 54.6811409f, 56.0815239f}, {u"59.73", u"54.68", u"56.08"}},
        {60, kBOLL, {13.0092306f, 14.8815966f, 11.1368656f}, {u"13.009", u"14.882", u"11.137"}},
        {60, kBIAS, {8.65737343f, 10.6806965f, 13.2407246f}, {u"8.66", u"10.68", u"13.24"}},
        {60, kCCI, {137.960114f}, {u"137.96"}},
        {60, kWR, {1.00671136f, 0.77922076f}, {u"1.01", u"0.78"}},
        {60, kDMA, {0.907399893f, 0.829039872f}, {u"0.91", u"0.83"}},
        {79, kMA, {1445.40002f, 1399.5f, 1383.44995f, 1360.43335f}, {u"14.45", u"14.00", u"13.83", u"13.60"}},
        {79, kVOL, {32200.0f, 48300.0f, 46305.0f, 50823.332f}, {}},
        {79, kMACD, {14.1042175f, 13.7454281f, 0.358789444f, 0.271123111f}, {u"0.359", u"0.271"}},
        {79, kKDJ, {67.9365387f, 60.5617065f, 82.686203f}, {u"67.94", u"60.56", u"82.69"}},
        {79, kRSI, {51.2528458f, 54.1516228f, 54.4005089f}, {u"51.25", u"54.15", u"54.40"}},
        {79, kBOLL, {13.7426929f, 15.5263453f, 11.9590406f}, {u"13.743", u"15.526", u"11.959"}},
        {79, kBIAS, {7.21334887f, 8.52012253f, 10.2140665f}, {u"7.21", u"8.52", u"10.21"}},
        {79, kCCI, {104.775002f}, {u"104.78"}},
        {79, kWR, {12.0588236f, 10.9042549f}, {u"12.06", u"10.90"}},
        {79, kDMA, {0.748599827f, 0.674000144f}, {u"0.75", u"0.67"}},
    };
    // Declared before the set, so the list is destroyed after it.
    const QList<KLineItem> bars = referenceSeries();
    TechLineSet set;
    set._calcKTech(7, &bars, nullptr, 1, kERNone);  // raw prices; current security: 2 decimals
    for (const Expected& e : table) {
        std::vector<float> values;
        std::vector<QString> texts;
        rowOf(set, e.indicator, e.bar, values, texts);
        // The loop below indexes both lists by the same k, so a difference in length has to end
        // the test here.
        ASSERT_EQ(values.size(), e.values.size());
        for (size_t k = 0; k < values.size(); ++k) {
            // Exact equality on purpose: EXPECT_FLOAT_EQ would accept neighbouring floats and hide
            // a changed last digit. A mismatch does not stop the loop, so one run lists every
            // value that moved.
            EXPECT_EQ(values[k], e.values[k])
                << kNames[e.indicator] << " bar " << e.bar << " value " << k;
        }
        // Runs over the table's texts, so VOL is passed over. For the other indicators rowOf must
        // give at least as many texts as the table has.
        for (size_t k = 0; k < e.texts.size(); ++k) {
            // Without a length argument fromUtf16 reads up to the terminating zero, which the
            // literals have.
            EXPECT_EQ(texts[k], QString::fromUtf16(e.texts[k]))
                << kNames[e.indicator] << " bar " << e.bar << " text " << k;
        }
    }
}

} // namespace
