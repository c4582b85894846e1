// Writes soon after a change: within a second of the first unwritten
// change, one write for a burst, none left behind at the quit, and one the
// full disk held back retried by the store without another change.

#include "platform/Clock.h"
#include "platform/DeferredSave.h"
#include "platform/PlistStore.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

TEST(DeferredSave, AChangeIsWrittenWithinASecondAndABurstOnce)
{
    FakeClock clock;
    int writes = 0;
    DeferredSave save([&] { ++writes; });
    ASSERT_LE(DeferredSave::kDelay, 1.0);

    save.changed();
    clock.advance(0.3);
    save.changed();  // rides along with the first one
    save.changed();
    EXPECT_EQ(writes, 0);
    clock.advance(DeferredSave::kDelay - 0.3);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(save.isPending());
    clock.advance(5);
    EXPECT_EQ(writes, 1) << "written again without a change";

    // A later change is its own write, a kDelay after it.
    save.changed();
    clock.advance(DeferredSave::kDelay);
    EXPECT_EQ(writes, 2);

    // flush() writes at once, cancel() drops: neither leaves a write behind.
    save.changed();
    save.flush();
    EXPECT_EQ(writes, 3);
    save.changed();
    save.cancel();
    clock.advance(5);
    EXPECT_EQ(writes, 3);
}

TEST(DeferredSave, AChangeWaitingOnAClockThatWentAwayIsWrittenWithTheNext)
{
    int writes = 0;
    DeferredSave save([&] { ++writes; });
    {
        FakeClock clock;
        save.changed();
    }
    FakeClock clock;
    save.changed();
    clock.advance(DeferredSave::kDelay);
    EXPECT_EQ(writes, 1);
}

// A write the full disk held back needs no further change: the store's
// retry timer writes it once there is room.
TEST(DeferredSave, AWriteTheFullDiskHeldBackIsRetriedWithoutAnotherChange)
{
    FakeClock clock;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("selfselfile.stk"));
    QVariantList list{QStringLiteral("SH600000")};
    DeferredSave save([&] { PlistStore::writeFile(path, list, true); });
    {
        platformtest::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        save.changed();
        clock.advance(DeferredSave::kDelay);
        EXPECT_FALSE(save.isPending()) << "written, as far as the owner knows";
    }
    EXPECT_FALSE(QFile::exists(path));
    clock.advance(PlistStore::kRetryDelay);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(PlistStore::readFile(path)->toList(), list);
}

TEST(DeferredSave, TheQuitWritesWhatWaits)
{
    FakeClock clock;
    int writes = 0;
    DeferredSave save([&] { ++writes; });
    save.changed();
    // What the application emits on its way out.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(writes, 1);
}

} // namespace
