/*
 * Checks an in-memory cache of decrypted bytes against a clock the tests set by hand. The fixture
 * passes the cache two callbacks: one reads the fixture's time, the other notes the id of a wiped
 * buffer and whether it held nothing but zeros. Tests store entries, move the time or exceed a
 * limit, then compare the noted wipes with the cache's own count and byte total.
 */
#include "services/secure_image/secure_image_plaintext_cache.h"

#include <gtest/gtest.h>

#include <map>

namespace corvanta {
namespace {

// A fake clock and an observer that records every wiped buffer and whether it was all zeros.
class PlaintextCacheTest : public ::testing::Test {
protected:
    SecureImagePlaintextCache cache{[this] { return now; },
                                    [this](const QString& id, QByteArrayView wiped) {
                                        wipedIds.push_back(id);
                                        // An empty view does not count as zeroed, so a wipe
                                        // reported without its bytes fails the check. A later wipe
                                        // of the same id overwrites the earlier result.
                                        allZero[id] = wiped.size() > 0 &&
                                                      QByteArray(wiped.data(), wiped.size()) ==
                                                          QByteArray(wiped.size(), '\0');
                                    }};
    qint64 now = 1'000'000;
    std::vector<QString> wipedIds;
    std::map<QString, bool> allZero;
};

TEST_F(PlaintextCacheTest, readsAreFreshCopiesThatDoNotChangeTheCache) {
    cache.store("a", QByteArray("image-bytes"));
    QByteArray first = *cache.read("a");
    first[0] = 'X';
    EXPECT_EQ(*cache.read("a"), "image-bytes");
    // The write to first could have detached a shared buffer and hidden the sharing. Both copies
    // are alive during this comparison, so differing addresses show separate buffers.
    EXPECT_NE(cache.read("a")->constData(), cache.read("a")->constData());
}

struct AgeCase {
    const char* name;
    qint64 idleMs;
    bool served;
};

class PlaintextAgeTest : public PlaintextCacheTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(PlaintextAgeTest, entryLivesThreeHundredSecondsAfterItsLastUse) {
    cache.store("a", QByteArray("x"));
    now += GetParam().idleMs;
    EXPECT_EQ(cache.read("a").has_value(), GetParam().served);
    if (GetParam().served) {
        // The read restarted its idle time.
        now += 299'000;
        // In the 300 s case this is 599 s after the store, so the entry survives only if the first
        // read moved its time of last use.
        EXPECT_TRUE(cache.read("a").has_value());
    } else {
        EXPECT_EQ(wipedIds, std::vector<QString>{"a"});
        EXPECT_TRUE(allZero["a"]);
        EXPECT_EQ(cache.totalBytes(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, PlaintextAgeTest,
                         ::testing::Values(AgeCase{"used299sAgo", 299'000, true},
                                           AgeCase{"exactly300s", 300'000, true},
                                           AgeCase{"idle301s", 301'000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaintextCacheTest, sixtyFifthEntryEvictsTheLeastRecentlyUsedAndZeroFillsIt) {
    for (int i = 0; i < 64; ++i) {
        cache.store(QString::number(i), QByteArray(10, 'p'));
    }
    // "0" is used again, so "1" is now the least recently used.
    ASSERT_TRUE(cache.read("0"));
    cache.store("64", QByteArray(10, 'p'));
    EXPECT_EQ(cache.count(), 64);
    EXPECT_EQ(wipedIds, std::vector<QString>{"1"});
    EXPECT_TRUE(allZero["1"]);
    EXPECT_TRUE(cache.contains("0"));
    // 64 entries of 10 bytes each: the evicted entry's bytes must be subtracted as the new ones
    // are added.
    EXPECT_EQ(cache.totalBytes(), 640);
}

TEST_F(PlaintextCacheTest, byteLimitEvictsOldestButKeepsAnOversizedNewestAlone) {
    cache.store("small", QByteArray(1024, 's'));
    // The newest entry stays even when it exceeds the byte limit by itself; otherwise an image
    // this large could not be cached at all.
    cache.store("big", QByteArray(40 * 1024 * 1024, 'b'));
    EXPECT_EQ(cache.count(), 1);
    EXPECT_TRUE(cache.contains("big"));
    EXPECT_EQ(wipedIds, std::vector<QString>{"small"});
    EXPECT_TRUE(allZero["small"]);

    // Now "big" is no longer the newest, so 16 more bytes are enough to push it out.
    cache.store("next", QByteArray(16, 'n'));
    EXPECT_EQ(cache.count(), 1);
    EXPECT_TRUE(allZero["big"]);
}

TEST_F(PlaintextCacheTest, replaceRemoveClearAndSweepAllZeroFill) {
    cache.store("a", QByteArray("one"));
    cache.store("a", QByteArray("two!"));
    EXPECT_EQ(cache.totalBytes(), 4);
    cache.store("b", QByteArray("bb"));
    cache.remove("b");
    cache.store("c", QByteArray("cc"));
    now += 200'000;
    cache.store("d", QByteArray("dd"));
    // The next expiry belongs to the entries stored 200 s ago, not to "d".
    EXPECT_EQ(cache.nextExpiryMs(), now - 200'000 + SecureImagePlaintextCache::kIdleLifeMs);
    // "a" and "c" have now been idle for 301 s, "d" for 101 s.
    now += 101'000;
    // Only the entries idle for longer than their life go; no read was needed.
    EXPECT_EQ(cache.sweepExpired(), 2);
    EXPECT_TRUE(cache.contains("d"));
    cache.clear();
    // In order: "a" replaced, "b" removed, "a" and "c" swept, "d" cleared.
    EXPECT_EQ(wipedIds, (std::vector<QString>{"a", "b", "a", "c", "d"}));
    for (const auto& [id, zero] : allZero) {
        EXPECT_TRUE(zero) << id.toStdString();
    }
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_FALSE(cache.nextExpiryMs());
}

}  // namespace
}  // namespace corvanta
