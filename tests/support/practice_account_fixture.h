/*
 * Redirects practice-data storage to a temporary root and binds it to one e-mail address for the
 * fixture's lifetime. The static helpers write and read single fields through the real storage
 * class and wait for each task to end.
 */
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "memory_preference_store.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

namespace corvanta::testing {

// A signed-in account whose practice data lives in a temporary folder, with in-memory
// preferences; everything is put back when it goes.
class PracticeAccountFixture {
public:
    explicit PracticeAccountFixture(const QString& email) {
        EXPECT_TRUE(m_root.isValid());
        // The root must be redirected before the account is bound, so that binding already sees
        // the temporary folder.
        AppDirectories::setRootOverride(m_root.path());
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        PracticeDataStorage::bindAccount(email);
    }
    ~PracticeAccountFixture() {
        // Pending writes must finish while the account and the folder still exist; `m_root` is
        // deleted only after this body has run.
        test::awaitOutcome(PracticeDataStorage::whenWritesIdle());
        PracticeDataStorage::bindAccount(std::nullopt);
        PracticeDataStorage::clearMemoryCacheOnly();
        AppDirectories::setRootOverride(std::nullopt);
    }

    QString path(const QString& name) const { return m_root.filePath(name); }

    static void givenStored(const char* key, const Json& value, bool touchTimestamp = false) {
        PracticeDataStorage storage;
        EXPECT_TRUE(test::awaitOutcome(
                        storage.saveField(QString::fromLatin1(key), value, touchTimestamp))
                        .value.value_or(false));
    }
    // The stored field, or null.
    static Json stored(const char* key) {
        auto value =
            test::awaitOutcome(PracticeDataStorage::readCorpusField(QString::fromLatin1(key)));
        // Two layers are unwrapped: the task may have produced no value, and the value may hold no
        // field. Both give a null Json.
        return value.value && *value.value ? **value.value : Json();
    }

private:
    QTemporaryDir m_root;
};

}  // namespace corvanta::testing
