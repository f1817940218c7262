/*
 * Checks how LearningNoteLocalCache keeps one JSON record per account and word in a preference
 * store. The tests either write through saveNow or place raw JSON under the same cacheKey, then
 * read with readNow, which gives nothing when no usable note is there. The store is in memory and
 * new for each test, and can be told to refuse writes. The last part damages one stored record and
 * reads it through newly built caches, as after a restart, to see that the neighbouring record
 * survives.
 */
#include <gtest/gtest.h>

#include "memory_preference_store.h"
#include "services/learning_notes/learning_note_local_cache.h"
#include "services/storage/app_directories.h"
#include "services/storage/stored_data_damage.h"
#include "services/storage/stored_json_value.h"
#include "services/utils/text_semantics.h"
#include "set_aside_watch.h"
#include "stored_damage_kinds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvanta {
namespace {

LoginUser accountWith(const QString& email, const QString& cookie = {},
                      const QString& openid = {}) {
    LoginUser user;
    user.email = email;
    user.cookie = cookie;
    user.openid = openid;
    return user;
}

class LearningNoteLocalCacheTest : public ::testing::Test {
protected:
    // Declared before cache, which is initialised with its address: members are built in this
    // order and destroyed in reverse, so the store outlives the cache.
    MemoryPreferenceStore store;
    LearningNoteLocalCache cache{&store};
    LoginUser user = accountWith(QStringLiteral("Me@Example.com"));

    // Goes round saveNow, so a test can store text that saveNow would not write, such as broken
    // JSON or a note without visible text.
    void givenStored(const QString& word, const QString& json) {
        store.setString(LearningNoteLocalCache::cacheKey(user, word), json);
    }
};

TEST_F(LearningNoteLocalCacheTest, keysOneRecordPerAccountAndWordWhateverItsCaseAndBlanks) {
    const QString key = LearningNoteLocalCache::cacheKey(user, QStringLiteral("Apple"));
    EXPECT_TRUE(key.startsWith(QStringLiteral("learning_note_local_v1_")));
    // The prefix has 23 characters and the part made from account and word has 32.
    EXPECT_EQ(key.size(), 23 + 32);
    // The word is trimmed and its case ignored, and the next check shows the same for the e-mail.
    // Otherwise a note saved for "Apple" would not be found under "apple".
    EXPECT_EQ(LearningNoteLocalCache::cacheKey(user, QStringLiteral("  aPPLE ")), key);
    EXPECT_EQ(LearningNoteLocalCache::cacheKey(accountWith(QStringLiteral(" me@example.COM ")),
                                               QStringLiteral("apple")),
              key);
    EXPECT_NE(LearningNoteLocalCache::cacheKey(accountWith(QStringLiteral("you@example.com")),
                                               QStringLiteral("apple")),
              key);
    // Without an e-mail the trimmed cookie (its case kept), then the open id, then "anonymous".
    EXPECT_EQ(LearningNoteLocalCache::cacheKey(accountWith({}, QStringLiteral(" Tok ")), "x"),
              LearningNoteLocalCache::cacheKey(accountWith({}, QStringLiteral("Tok")), "x"));
    EXPECT_NE(LearningNoteLocalCache::cacheKey(accountWith({}, QStringLiteral("Tok")), "x"),
              LearningNoteLocalCache::cacheKey(accountWith({}, QStringLiteral("tok")), "x"));
    // An open id of blanks counts as none, so both accounts fall through to the same last choice.
    EXPECT_EQ(LearningNoteLocalCache::cacheKey(accountWith({}), "x"),
              LearningNoteLocalCache::cacheKey(accountWith({}, {}, QStringLiteral(" ")), "x"));
}

TEST_F(LearningNoteLocalCacheTest, savesTwelveKeysInOrderAndReadsThemBack) {
    // Has no word, HTML or e-mail of its own: saveNow gets those as arguments and takes the id,
    // counts, time and thumbs flag from here.
    LearningNote server;
    server.id = QStringLiteral("n1");
    server.thumbsCount = 3;
    server.collectionNumber = 1;
    server.updatedTime = QStringLiteral("2026-01-02 03:04:05");
    server.thumbed = true;
    ASSERT_TRUE(cache.saveNow(4, QStringLiteral("<p>pear</p>"), server, true, user,
                              QStringLiteral(" Pear ")));
    // Saved under " Pear " and looked up as "pear". The dereference relies on the successful save
    // above.
    const QString stored =
        *store.getString(LearningNoteLocalCache::cacheKey(user, QStringLiteral("pear")));
    // Order can be checked because Json keeps its members as written; a type that sorted them
    // would start with collection_number.
    const Json record = Json::parse(stored.toStdString());
    std::vector<std::string> keys;
    for (auto it = record.begin(); it != record.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "id", "word", "note", "note_char_number",
                                              "thumbs_number", "collection_number", "updated_time",
                                              "user_email", "thumbed", "pending_upload",
                                              "saved_at"}));
    // Only the key is normalised. The record keeps the word and the e-mail exactly as they were
    // passed in.
    EXPECT_EQ(record["word"], " Pear ");
    EXPECT_EQ(record["user_email"], "Me@Example.com");
    // The Z marks a UTC time, so the value does not depend on the machine's time zone.
    EXPECT_TRUE(QString::fromStdString(record["saved_at"].get<std::string>()).endsWith('Z'));
    const auto snapshot = cache.readNow(user, QStringLiteral("pear"));
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->pendingUpload);
    EXPECT_EQ(snapshot->note.id, QStringLiteral("n1"));
    EXPECT_EQ(snapshot->note.thumbsCount, 3);
    EXPECT_TRUE(snapshot->note.thumbed);
    EXPECT_EQ(snapshot->note.html, QStringLiteral("<p>pear</p>"));
}

TEST_F(LearningNoteLocalCacheTest, refusesHtmlWithoutVisibleTextAndKeepsTheRecordThere) {
    ASSERT_TRUE(cache.saveNow(1, QStringLiteral("<p>a</p>"), std::nullopt, false, user, "w"));
    // This save and the next ask for pending upload, while the first one did not. A false flag at
    // the end therefore shows that a refused save changes neither the HTML nor the flag.
    EXPECT_FALSE(cache.saveNow(0, QStringLiteral("<p> </p>"), std::nullopt, true, user, "w"));
    EXPECT_FALSE(cache.saveNow(0, QStringLiteral("<p><br></p>"), std::nullopt, true, user, "w"));
    const auto snapshot = cache.readNow(user, "w");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->note.html, QStringLiteral("<p>a</p>"));
    EXPECT_FALSE(snapshot->pendingUpload);
}

TEST_F(LearningNoteLocalCacheTest, readsAnOlderRecordWithOnlyItsHtmlMember) {
    // The record has no word, e-mail or count. The first two are filled in from the account and
    // word asked for, and the count is worked out from the visible text, here the single letter k.
    givenStored(QStringLiteral("kiwi"), QStringLiteral(R"({"html": "<p>k</p>"})"));
    const auto snapshot = cache.readNow(user, QStringLiteral("kiwi"));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->note.html, QStringLiteral("<p>k</p>"));
    EXPECT_EQ(snapshot->note.id, QString());
    EXPECT_EQ(snapshot->note.word, QStringLiteral("kiwi"));
    EXPECT_EQ(snapshot->note.userEmail, user.email);
    EXPECT_EQ(snapshot->note.noteCharNumber, 1);
    EXPECT_FALSE(snapshot->pendingUpload);
}

struct StoredCase {
    const char* name;
    const char* json;
    bool readable;
    bool pending;
    // Compared only when the record is readable, as is pending; the rows that cannot be read hold
    // 0 as filler.
    qint64 count;
};

// Uses WithParamInterface, not TestWithParam, because the fixture already derives from
// ::testing::Test and a second Test base would make its members ambiguous.
class LearningNoteLocalCacheReading : public LearningNoteLocalCacheTest,
                                      public ::testing::WithParamInterface<StoredCase> {};

TEST_P(LearningNoteLocalCacheReading, readsStoredValuesTolerantly) {
    givenStored(QStringLiteral("w"), QString::fromUtf8(GetParam().json));
    const auto snapshot = cache.readNow(user, QStringLiteral("w"));
    // Fatal, so that a wrong result stops here.
    ASSERT_EQ(snapshot.has_value(), GetParam().readable);
    if (snapshot) {
        EXPECT_EQ(snapshot->pendingUpload, GetParam().pending);
        EXPECT_EQ(snapshot->note.noteCharNumber, GetParam().count);
    }
}

// The pending flag accepts "TRUE" in capitals, which LearningNote::fromJson does not accept for
// thumbed. A stored count of 7 is kept although "abc" has 3 characters, but 0 is treated as absent
// and worked out again as 3. The notJson row lacks its closing brace. Broken JSON, a list, blank
// text and a note without visible text all read as no note.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNoteLocalCacheReading,
    ::testing::Values(
        StoredCase{"pendingInCapitals", R"({"note":"<p>abc</p>","pending_upload":"TRUE"})", true, true, 3},
        StoredCase{"pendingOne", R"({"note":"<p>abc</p>","pending_upload":1})", true, true, 3},
        StoredCase{"pendingOneText", R"({"note":"<p>abc</p>","pending_upload":"1"})", true, true, 3},
        StoredCase{"pendingYes", R"({"note":"<p>abc</p>","pending_upload":"yes"})", true, false, 3},
        StoredCase{"pendingZero", R"({"note":"<p>abc</p>","pending_upload":0})", true, false, 3},
        StoredCase{"storedCountKept", R"({"note":"<p>abc</p>","note_char_number":7})", true, false, 7},
        StoredCase{"zeroCountWorkedOut", R"({"note":"<p>abc</p>","note_char_number":0})", true, false, 3},
        StoredCase{"notJson", R"({"note": "<p>abc</p>")", false, false, 0},
        StoredCase{"aList", R"(["<p>abc</p>"])", false, false, 0},
        StoredCase{"blank", "   ", false, false, 0},
        StoredCase{"noVisibleText", R"({"note":"<p>&nbsp;</p>"})", false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearningNoteLocalCacheTest, reportsAFailedWriteAndRemovesRecords) {
    // The write fails inside the store, and saveNow has to pass that on, as its result is how a
    // caller learns that the note was not kept.
    store.setFailWrites(true);
    EXPECT_FALSE(cache.saveNow(1, QStringLiteral("<p>a</p>"), std::nullopt, true, user, "w"));
    store.setFailWrites(false);
    ASSERT_TRUE(cache.saveNow(1, QStringLiteral("<p>a</p>"), std::nullopt, true, user, "w"));
    // Removal builds its key like saving does, so " W " reaches the record saved under "w".
    cache.removeNow(user, QStringLiteral(" W "));
    EXPECT_FALSE(cache.readNow(user, "w"));
}

// A note's record damaged while the program was closed, beside an intact record of another
// word: two starts read them.
class DamagedNoteRecordTest : public LearningNoteLocalCacheTest,
                              public ::testing::WithParamInterface<testing::StoredDamage> {
protected:
    testing::SetAsideWatch watch;
};

TEST_P(DamagedNoteRecordTest, isKeptAsideAndToldOnceAndTheOtherNoteStays) {
    // GIVEN two unsent notes, one of whose records is then damaged
    ASSERT_TRUE(cache.saveNow(4, QStringLiteral("<p>pear</p>"), std::nullopt, true, user, "pear"));
    ASSERT_TRUE(cache.saveNow(4, QStringLiteral("<p>kiwi</p>"), std::nullopt, true, user, "kiwi"));
    // Taken once and reused, since the damage must land on exactly the record that readNow will
    // look up for pear.
    const QString key = LearningNoteLocalCache::cacheKey(user, QStringLiteral("pear"));
    const QByteArray damaged = GetParam().apply(store.getString(key)->toUtf8());
    // fromUtf8 puts a replacement character where bytes do not decode, so the stored text can
    // differ from the damaged bytes.
    store.setString(key, QString::fromUtf8(damaged));
    // Read back from the store, so that the later comparison uses the text the cache itself will
    // meet.
    const QString text = *store.getString(key);
    // Blank text is no record. A byte that does not decode was replaced on the way into the
    // store's text, so that record may still read.
    const std::string name = GetParam().name;
    const bool mayRead = name == "InvalidUtf8" || name == "Empty";

    // WHEN two starts read both notes
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // Called in each round before the cache is built and read, ahead of the check that closes
        // the round.
        watch.listen();
        // A new cache on the same store acts as a restart: nothing held in the first cache object
        // can help, just what was stored.
        LearningNoteLocalCache restarted{&store};
        const auto pear = restarted.readNow(user, QStringLiteral("pear"));
        const auto kiwi = restarted.readNow(user, QStringLiteral("kiwi"));

        // THEN the other note is intact, and a damaged record is kept aside and told once
        ASSERT_TRUE(kiwi);
        EXPECT_EQ(kiwi->note.html, QStringLiteral("<p>kiwi</p>"));
        EXPECT_TRUE(kiwi->pendingUpload);
        // The two exempt kinds may go either way, so nothing is demanded of pear for them; what is
        // expected next follows from the result.
        if (!mayRead) {
            EXPECT_FALSE(pear);
        }
        // Worked out from what happened: a record that did not read must have been set aside,
        // unless its text was blank. In the second round the key is already gone, pear is absent
        // again and this comes out the same.
        const bool setAside = !pear && !jsIsBlank(text);
        if (setAside) {
            // The damaged text must leave its old key, or the next start would meet it again.
            EXPECT_FALSE(store.contains(key));
        }
        // A fatal failure inside a helper ends only that helper; this wrapper ends the test as
        // well, so the second round does not run on a failed first one.
        ASSERT_NO_FATAL_FAILURE(watch.expectSetAside(setAside, text));
    }
}

// Every kind in the shared list becomes a test named after it, and two of those names are compared
// in the test body, so renaming InvalidUtf8 or Empty there changes what is checked.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedNoteRecordTest, ::testing::ValuesIn(testing::kStoredDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
