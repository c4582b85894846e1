// Writes the seed corpus of market_frame_fuzz: small receive blocks holding
// valid compressed minute and K-line answers, alone and with other packets.
// usage: make_seeds <directory>
#include "../tests/market/net/BitStreamTestEncoder.h"

#include <QtCore/QByteArray>

#include <cstdio>
#include <string>

namespace {

// Creates or truncates the file in binary mode and returns false if it can't be opened, so the
// directory has to exist beforehand.
bool writeSeed(const std::string& dir, const char* name, const QByteArray& bytes)
{
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    // The close comes first so that it runs even after a short write; buffered data may only reach
    // the disk here, so a failed close also counts as a failed seed.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    qnvtest::MinAnswer shortDay = qnvtest::sampleMinuteDay(true);
    shortDay.coded.resize(20);
    shortDay.raw = {{1300, 900000, 1290, 50100}, {1301, 910000, 1291, 50110}};

    qnvtest::KLineAnswer fewBars = qnvtest::sampleDayKLines(true);
    fewBars.bars.resize(12);

    qnvtest::KLineAnswer minuteBars;
    minuteBars.period = 2;
    for (int i = 0; i < 10; ++i) {
        const int minutes = 10 * 60 + 40 + 5 * i;
        // Minutes sit in bits 0 to 5, hours from bit 6 and a 3 from bit 11. For i = 4, minutes is
        // 660, giving 11:00 and 6144 + 704 + 0 = 6848.
        const qint32 date = (3 << 11) | (minutes / 60) << 6 | minutes % 60;
        minuteBars.bars.push_back({date, 2000 + i, 2010 + i, 1990 + i, 2001 + i, 3000 * i, 90 * i, 0});
    }

    const QByteArray serverTime = qnvtest::makePacket(2963, 0, {}, 123);
    const QByteArray session = qnvtest::makePacket(2925, 0, QByteArray(8, '\x11'), 123);

    // With &= each call still runs after a failure, so one bad file doesn't keep the remaining
    // seeds from being written.
    bool ok = true;
    ok &= writeSeed(dir, "minute-day", qnvtest::encodeMinAnswer(qnvtest::sampleMinuteDay()));
    ok &= writeSeed(dir, "minute-raw-points", qnvtest::encodeMinAnswer(shortDay, 0x21));
    ok &= writeSeed(dir, "minute-long-header", qnvtest::encodeMinAnswer(shortDay, 0x21, true));
    ok &= writeSeed(dir, "kline-day", qnvtest::encodeKLineAnswer(fewBars, 0x47));
    ok &= writeSeed(dir, "kline-5min", qnvtest::encodeKLineAnswer(minuteBars, 0x48));
    // Four packets in one receive block, so the splitter has to step over the two plain ones to
    // reach both compressed answers.
    ok &= writeSeed(dir, "block-mixed",
                    session + qnvtest::encodeKLineAnswer(minuteBars) + serverTime
                        + qnvtest::encodeMinAnswer(shortDay));
    return ok ? 0 : 1;
}
