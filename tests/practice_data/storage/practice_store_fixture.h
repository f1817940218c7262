/*
 * Gives each storage test its own temporary root directory, a replacement preference store, a file
 * layer that records writes and a clock the test can set, then removes the directory, file and
 * clock overrides afterwards. Tests finish the store's coroutines through run, and can then read
 * the resulting files directly from disk instead of asking the store. makeBook supplies nested
 * JSON books to save.
 */
#pragma once

#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_files.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_file_store_io.h"
#include "services/storage/app_preferences.h"

#include "memory_preference_store.h"
#include "recording_practice_files.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

namespace corvanta::testing {

class PracticeStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here leaves SetUp before anything is overridden; gtest then skips the test
        // body but still calls TearDown.
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        files = std::make_shared<RecordingFiles>();
        PracticeDataFiles::install(files);
        // Reads the member on each call, so a test moves time by assigning to it. The lambda holds
        // this, so TearDown has to clear it before the fixture is destroyed.
        PracticeDataStorage::setClock([this] { return now; });
    }
    void TearDown() override {
        // Hooks a test installed capture its locals.
        PracticeDataStorage::installHooks({});
        PracticeDataFiles::install(nullptr);
        PracticeDataStorage::setClock(nullptr);
        AppDirectories::setRootOverride(std::nullopt);
    }

    // Fatal gtest assertions expand to a plain return, which a coroutine cannot contain, so tests
    // stay ordinary functions and get task results here.
    template <typename T>
    T run(QCoro::Task<T> task) {
        return test::awaitValue(std::move(task));
    }

    QString storageDirectory() const {
        return AppDirectories::applicationSupport() + QStringLiteral("/practice_storage");
    }
    // The stored bytes of a base key under the current binding.
    std::optional<QByteArray> storedBytes(const QString& base) const {
        QFile file(storageDirectory() + '/' +
                   fileNameForKey(PracticeDataAccountScope::keyFor(base)));
        // A file that cannot be opened gives nullopt, while an existing empty file gives an empty
        // array.
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll();
    }
    // The stored text of a base key under the current binding.
    std::optional<QString> stored(const QString& base) const {
        const std::optional<QByteArray> bytes = storedBytes(base);
        if (!bytes) {
            return std::nullopt;
        }
        return QString::fromUtf8(*bytes);
    }
    // A failed write marks the test as failed but returns only from this helper, so the caller
    // carries on.
    void givenStored(const QString& base, const QString& text) {
        ASSERT_TRUE(run(writeAppFileString(PracticeDataAccountScope::keyFor(base), text)));
    }
    QStringList storedFileNames() const {
        return QDir(storageDirectory()).entryList(QDir::Files, QDir::Name);
    }
    // Holds one entry per matching write, repeats included, so its size is the write count.
    QStringList writesOf(const QString& base) const {
        const QString key = PracticeDataAccountScope::keyFor(base);
        QStringList found;
        for (const QString& written : files->writes) {
            if (written == key) {
                found.append(written);
            }
        }
        return found;
    }

    QTemporaryDir m_root;
    std::shared_ptr<RecordingFiles> files;
    qint64 now = 1'700'000'000;
};

// A book of chapters, each of `sections` sections of `words` words with ids.
inline Json makeBook(const std::string& name, int chapters, int sections, int words) {
    Json book = Json::array();
    for (int c = 0; c < chapters; ++c) {
        Json chapter = {{"name", name + " chapter " + std::to_string(c)},
                        {"chapter_data", Json::array()}};
        for (int t = 0; t < sections; ++t) {
            Json section = {{"id", name + "-" + std::to_string(c) + "-" + std::to_string(t)},
                            {"name", "section " + std::to_string(t)},
                            {"words_data", Json::array()}};
            for (int w = 0; w < words; ++w) {
                // Chapter 2, section 3, word 4 gets id 20304. Ids stay unique within a book up to
                // 100 sections per chapter and 100 words per section, but books of different names
                // share them.
                section["words_data"].push_back({{"id", std::to_string(c * 10000 + t * 100 + w)},
                                                 {"word", "word" + std::to_string(w)},
                                                 {"input_value", ""}});
            }
            section["words_number"] = words;
            chapter["chapter_data"].push_back(std::move(section));
        }
        book.push_back(std::move(chapter));
    }
    return book;
}

}  // namespace corvanta::testing
