/*
 * Runs the vocabulary API, and a dictionary controller built on it, against a development server
 * that each test starts for itself. Results are checked by value, but whether a call was made or
 * skipped is read from the server's own request counters, since a skipped request looks the same
 * from outside. The second test feeds the controller through plain function inputs and plays the
 * part of a tab that is rebuilt again and again.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "devserver_fixture.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "services/network/wire_network_client.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "task_outcome.h"
#include "vocabulary_api_options.h"

namespace corvanta {
namespace {

// The dictionary and translation calls against the stand-in, which answers from the demo books
// and the example sentence corpus.
class DictionaryServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test reaches the null
        // api when the server did not start.
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        PersonalVocabularyApiOptions options =
            testing::standInVocabularyApiOptions(server, server.loginAuthorization());
        options.nullRecordText = [] { return QStringLiteral("暂无"); };
        api = std::make_unique<PersonalVocabularyApi>(std::move(options));
    }

    // A path the server has not counted reads as 0, because toInt on a missing value gives 0; a
    // misspelt path therefore looks like no requests at all.
    int requests(const char* path) {
        const QJsonObject counters = QJsonDocument::fromJson(server.dictionaryCounters()).object();
        return counters.value(QLatin1String(path)).toInt();
    }

    // Declared before api, so the API object is destroyed first, while the server it talks to
    // still exists.
    testing::DevServer server;
    std::unique_ptr<PersonalVocabularyApi> api;
    const VocabularyLanguage english = vocabularyLanguages().first();
};

TEST_F(DictionaryServiceTest, LooksUpADemoWordAndTranslatesACorpusSentence) {
    auto entry = test::awaitOutcome(api->searchDictionary(english, QStringLiteral("  Apple ")));
    ASSERT_TRUE(entry.value) << "look-up failed";
    EXPECT_EQ(entry.value->headword, QStringLiteral("apple"));
    EXPECT_EQ(entry.value->translations, QStringList{QStringLiteral("苹果")});

    // A sentence has no dictionary entry of its own words: the translation service answers.
    auto translated = test::awaitOutcome(
        api->translateWord(english, QStringLiteral("Take care of your little sister.")));
    ASSERT_TRUE(translated.value);
    EXPECT_EQ(*translated.value, QStringLiteral("照顾好你妹妹。"));

    // A blank query asks nothing.
    const int before = requests("/paper/search-dict-words");
    auto blank = test::awaitOutcome(api->searchDictionary(english, QStringLiteral("   ")));
    ASSERT_TRUE(blank.value);
    EXPECT_TRUE(blank.value->translations.isEmpty());
    // Compared with the count taken just before, because the look-up of apple has already raised
    // this counter.
    EXPECT_EQ(requests("/paper/search-dict-words"), before);
}

TEST_F(DictionaryServiceTest, AFailingDictionaryIsAskedOncePerWordUntilItChangesOrASearch) {
    DictationState state;
    QList<WordData> words;
    for (const char* text : {"apple", "pear"}) {
        WordData word;
        word.word = QString::fromLatin1(text);
        word.id = QString::fromLatin1(text);
        word.originalIndex = words.size();
        words.append(word);
    }
    state.setWordList(words);
    state.currentIndex = 0;
    DictationDictionaryInputs inputs;
    inputs.mounted = [] { return true; };
    inputs.state = &state;
    inputs.showError = [](QString) {};
    inputs.searchDictionary = [this](VocabularyLanguage language, QString text) {
        return api->searchDictionary(std::move(language), std::move(text));
    };
    DictationDictionaryController dictionary(std::move(inputs));
    ASSERT_TRUE(server.failDictionaryLookUps(100));

    // Every build of the tab while the look-up keeps failing.
    auto builds = [&](int count) {
        for (int i = 0; i < count; ++i) {
            dictionary.ensureLoaded(*dictionary.currentStudyWord());
            // The look-up starts after the frame; each build waits for its answer.
            QCoreApplication::processEvents();
            // ASSERT_TRUE leaves only this lambda, so after a timeout the test body goes on to its
            // count checks. qWaitFor tests its condition before waiting, hence the processEvents
            // call ahead of it.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !dictionary.pendingTermKey().has_value(); }, 10000));
        }
    };
    builds(4);
    EXPECT_EQ(requests("/paper/search-dict-words"), 1);
    EXPECT_TRUE(dictionary.errorMessage().has_value());

    dictionary.setSearchText(QStringLiteral("apple"));
    test::awaitOutcome(dictionary.submitSearch());
    builds(3);
    // The explicit search adds one request although the word is the same, taking the count from 1
    // to 2; the three builds after it add none.
    EXPECT_EQ(requests("/paper/search-dict-words"), 2);

    state.currentIndex = 1;
    state.notifyCurrentWordChanged();
    builds(3);
    EXPECT_EQ(requests("/paper/search-dict-words"), 3);
}

}  // namespace
}  // namespace corvanta
