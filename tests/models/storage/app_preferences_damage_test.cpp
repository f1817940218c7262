// The preference file damaged between two starts: the learner is told, and the answers its
// pending drafts held come back when they read.
#include "services/storage/app_preferences.h"
#include "services/storage/stored_data_damage.h"

#include "preference_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace corvanta {
namespace {

const QString kJournalKey =
    QStringLiteral("corvanta_pending_practice_drafts_v1_account_ab.journal.1700000000000000-3");
const QString kSnapshotKey = QStringLiteral("corvanta_pending_practice_drafts_v1_account_ab");
const QByteArray kJournalValue =
    R"("{\"book|0|0|s1\":{\"words\":{\"0\":{\"input_value\":\"x\"}}}}")";

class AppPreferencesDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
    }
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

TEST_F(AppPreferencesDamageTest, ADamagedFileIsReportedAndItsJournalEntriesComeBackWhenTheyRead) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool journalReads;
    };
    const QByteArray journal = "\"" + kJournalKey.toUtf8() + "\": " + kJournalValue;
    const Case cases[] = {
        {"a member nested too deep",
         "{\"route\": " + QByteArray(200000, '[') + QByteArray(200000, ']') + ", " + journal +
             ", \"" + kSnapshotKey.toUtf8() + "\": \"{}\", \"volume\": 3}",
         true},
        {"cut short", "{" + journal + ", \"volume\": ", false},
        {"not an object", "[" + journal.mid(journal.indexOf(':') + 1) + "]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
        QDir(m_folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder.path()));
        // GIVEN a damaged preference file holding a journal entry
        givenFile(c.bytes);

        // WHEN the program opens it
        const std::unique_ptr<PreferenceStore> store = openAppPreferenceFile(path());

        // THEN it is moved aside and reported, the settings start afresh, and the journal entry
        // is back when it reads on its own
        EXPECT_EQ(damagedCopies(), 1);
        EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::preferences});
        EXPECT_FALSE(store->contains(QStringLiteral("volume")));
        EXPECT_EQ(store->contains(kJournalKey), c.journalReads);
        EXPECT_EQ(store->contains(kSnapshotKey), c.journalReads);
        if (c.journalReads) {
            EXPECT_EQ(store->getString(kJournalKey),
                      QStringLiteral(R"({"book|0|0|s1":{"words":{"0":{"input_value":"x"}}}})"));
        }
    }
}

TEST_F(AppPreferencesDamageTest, AnIntactFileIsNotReported) {
    givenFile("{\"volume\": 3}");
    const std::unique_ptr<PreferenceStore> store = openAppPreferenceFile(path());
    EXPECT_TRUE(store->contains(QStringLiteral("volume")));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(damagedCopies(), 0);
}

}  // namespace
}  // namespace corvanta
