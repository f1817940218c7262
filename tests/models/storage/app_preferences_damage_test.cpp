// The preference file damaged between two starts: the learner is told, and every member that
// still reads (the pending answers, the sign-in, the settings) comes back.
#include "services/storage/app_preferences.h"
#include "services/storage/stored_data_damage.h"

#include "preference_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvanta {
namespace {

const QString kJournalKey =
    QStringLiteral("corvanta_pending_practice_drafts_v1_account_ab.journal.1700000000000000-3");
// The outer quotes and the backslashes belong to the value: it is a JSON string whose text is
// itself JSON, ready to be pasted into the file as a member.
const QByteArray kJournalValue =
    R"("{\"book|0|0|s1\":{\"words\":{\"0\":{\"input_value\":\"x\"}}}}")";

// Collects the damage kinds reported while a test opens preferences.json in its own temporary
// folder.
class AppPreferencesDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
    }
    // The handler captures this, so it must go before the fixture does; a later report would write
    // into a destroyed vector.
    void TearDown() override { setStoredDataDamageHandler(nullptr); }
    QString path() const { return m_folder.filePath(QStringLiteral("preferences.json")); }
    void givenFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    int damagedCopies() const {
        return QDir(m_folder.path())
            .entryList({QStringLiteral("preferences.json.damaged-*")}, QDir::Files)
            .size();
    }

    QTemporaryDir m_folder;
    std::vector<StoredDataDamage> reports;
};

// The file as the store writes it: one member a line, four spaces in.
QByteArray fileOf(const std::vector<std::pair<QByteArray, QByteArray>>& members) {
    // Keys and values go in as raw bytes without escaping, which lets a case plant broken JSON.
    // The last member gets no comma, so with volume at 3 the text ends in "3\n}\n".
    QByteArray text = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
        text += "    \"" + members[i].first + "\": " + members[i].second +
                (i + 1 < members.size() ? ",\n" : "\n");
    }
    return text + "}\n";
}

TEST_F(AppPreferencesDamageTest, ADamagedFileIsReportedAndEveryMemberThatStillReadsComesBack) {
    struct Case {
        const char* name;
        QByteArray noteDraft;  // the learning-note draft's value as stored
        QByteArray journal;    // the journal entry's value as stored
        QByteArray tail;       // what follows the last member
        std::vector<QString> back;
    };
    const QString email = QStringLiteral("last_login_email");
    const QString note = QStringLiteral("learning_note_draft");
    const QString volume = QStringLiteral("volume");
    const QString route = QStringLiteral("route");
    const QByteArray goodNote = "\"a draft\"";
    const std::vector<QString> all = {email, kJournalKey, note, volume};
    const std::vector<QString> allButNote = {email, kJournalKey, volume};
    // The split literal keeps \xff from taking the following a as another hex digit. In the
    // journal case the 20th byte is a backslash, so the \x01 put after it breaks an escape and
    // leaves the next quote to end the string early. The nested brackets balance, so that member
    // is well-formed and only its depth is at issue.
    const Case cases[] = {
        {"a bad byte in the note draft", "\"a dr\xff" "aft\"", kJournalValue, "}\n", allButNote},
        {"a stray quote in the note draft", "\"a dr\"aft\"", kJournalValue, "}\n", allButNote},
        {"a cut quote in the note draft", "\"a draft", kJournalValue, "}\n", allButNote},
        {"a bad byte in the journal itself", goodNote, kJournalValue.left(20) + "\x01" + kJournalValue.mid(20),
         "}\n", {email, note, volume}},
        {"a member nested too deep", QByteArray(200000, '[') + QByteArray(200000, ']'),
         kJournalValue, "}\n", allButNote},
        {"a member too large, and garbage after the object",
         "\"" + QByteArray(17 * 1024 * 1024, 'x') + "\"", kJournalValue, "}\n}garbage", allButNote},
        {"garbage after the object", goodNote, kJournalValue, "}\n}garbage", all},
        {"cut short in the last member", goodNote, kJournalValue, "CUT", {email, kJournalKey, note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports gather across cases, so without this the one-element comparison below would fail
        // from the second case on.
        reports.clear();
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
        // Removes the previous case's damaged copy, which would otherwise add to the count; the
        // folder goes too and has to be made again.
        QDir(m_folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder.path()));
        // GIVEN a damaged preference file holding the sign-in's e-mail, a journal entry, a
        // learning-note draft and a setting
        QByteArray bytes = fileOf({{email.toUtf8(), "\"learner@example.com\""},
                                   {kJournalKey.toUtf8(), c.journal},
                                   {note.toUtf8(), c.noteDraft},
                                   {volume.toUtf8(), "3"}});
        if (c.tail == "CUT") {
            // Four bytes are the 3, its line break, the brace and the final line break, so volume
            // keeps its key but has no value.
            bytes.chop(4);
        } else {
            // Only the closing brace and line break go, so a tail of "}\n" restores the intact
            // ending.
            bytes.chop(2);
            bytes += c.tail;
        }
        givenFile(bytes);

        // WHEN the program opens it
        const std::unique_ptr<PreferenceStore> store = openAppPreferenceFile(path());

        // THEN it is moved aside and reported, and every member that reads on its own is back
        EXPECT_EQ(damagedCopies(), 1);
        EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::preferences});
        QStringList kept = store->keys();
        kept.sort();
        QStringList expected;
        for (const QString& key : c.back) {
            expected << key;
        }
        expected.sort();
        EXPECT_EQ(kept, expected);
        if (store->contains(kJournalKey)) {
            // getString gives the decoded text, so the backslashes of the stored form are gone.
            EXPECT_EQ(store->getString(kJournalKey),
                      QStringLiteral(R"({"book|0|0|s1":{"words":{"0":{"input_value":"x"}}}})"));
        }
        EXPECT_EQ(store->contains(email), std::find(c.back.begin(), c.back.end(), email) != c.back.end());
        if (store->contains(email)) {
            EXPECT_EQ(store->getString(email), QStringLiteral("learner@example.com"));
        }
        // AND what came back is stored in the new file
        const std::unique_ptr<PreferenceStore> reopened = openAppPreferenceFile(path());
        // The first store is still alive, so the recovered members must already be in the file,
        // not written only when it is destroyed.
        EXPECT_EQ(reopened->keys().size(), store->keys().size());
    }
}

TEST_F(AppPreferencesDamageTest, AFileThatIsNoObjectGivesNothingBack) {
    // The array is well-formed JSON, but its root has no named members to recover, and that still
    // counts as damage.
    givenFile("[" + kJournalValue + "]");
    const std::unique_ptr<PreferenceStore> store = openAppPreferenceFile(path());
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_EQ(damagedCopies(), 1);
    EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::preferences});
}

TEST_F(AppPreferencesDamageTest, AnIntactFileIsNotReported) {
    // This one-line text lacks the store's own layout, so formatting alone must not count as
    // damage.
    givenFile("{\"volume\": 3}");
    const std::unique_ptr<PreferenceStore> store = openAppPreferenceFile(path());
    EXPECT_TRUE(store->contains(QStringLiteral("volume")));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(damagedCopies(), 0);
}

}  // namespace
}  // namespace corvanta
