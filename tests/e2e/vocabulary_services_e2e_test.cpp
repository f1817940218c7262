// The module's entry against the stand-in backend on the offscreen platform: a dictation asked
// for as a visitor opens after the demo login; its first word, which has no audio, is spoken from
// the stand-in's generated speech; the study panel's dictionary tab shows the stand-in's
// translations; the wrong-words summary's translate fills a meaning; and every speech and
// dictionary call reached the stand-in with the demo e-mail and the authorization.
#include "app_end_to_end.h"

#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "services/utils/json_parse.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";
constexpr const char* kDemoEmail = "demo@corvanta.test";

// The speech calls whose body names the account (the batch status and query carry no e-mail).
bool carriesEmail(const std::string& path) {
    return path == "/api/brimwell/speech/v2" || path == "/api/brimwell/get-task-status" ||
           path == "/api/brimwell/speech/v2/batch" || path == "/api/brimwell/speech-batch-words";
}

class VocabularyServicesEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    Json serviceCalls() { return jsonParse(server.serviceCalls().toStdString()); }
    int callsTo(const std::string& path) {
        int count = 0;
        for (const Json& call : serviceCalls()) {
            count += call.value("path", "") == path ? 1 : 0;
        }
        return count;
    }
    // The text of the summary row's translation field.
    QString translationShown(const QString& rowKey) const {
        QList<QQuickItem*> pending = {
            item(QStringLiteral("dictation-summary-translation-") + rowKey)};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (!next) {
                continue;
            }
            if (next->inherits("QQuickTextInput")) {
                return next->property("text").toString();
            }
            pending += next->childItems();
        }
        return {};
    }
    // The study panel on `tab` until `target` shows: the side panel on a wide window, the sheet
    // on a narrow one, as the page's study action opens them.
    void showStudyTab(int tab, const QString& target) {
        ASSERT_NO_FATAL_FAILURE(openStudyTab(tab));
        ASSERT_TRUE(waitFor([&] { return shown(target); }, 30000)) << target.toStdString();
    }
};

// GIVEN a fresh start without a session WHEN a demo section's dictation is asked for, the demo
// account signs in, the first word plays, is answered wrong, is looked up in the dictionary tab
// and translated in the summary, on a wide and then a narrow window THEN each shows what the
// stand-in's services gave, and the stand-in saw the demo e-mail and the authorization on every
// speech and dictionary call (screenshots).
TEST_F(VocabularyServicesEndToEnd, speechDictionaryAndTranslationAfterAVisitorSignsIn) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    // No click gives a visitor a dictation: a request as a link carries it, kept across the login.
    auto* launcher = new DictationLauncher(window->contentItem());
    launcher->open(QString::fromLatin1(kBook), QStringLiteral("Everyday English Words"),
                   {{QStringLiteral("chapterIndex"), 0}, {QStringLiteral("testIndex"), 0}});
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-page")); }))
        << location().toStdString();
    screenshot(QStringLiteral("vocabulary_services_e2e_login.png"));
    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 60000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    ASSERT_TRUE(scope()->loadError().isEmpty()) << scope()->loadError().toStdString();
    const WordData first = state()->wordList().value(0);
    ASSERT_EQ(first.word, QStringLiteral("apple"));

    // The first word has no audio of its own: playing it asks the stand-in's speech service.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-bottom-play-button")); }));
    bool playedSeen = false;
    const QMetaObject::Connection playing =
        QObject::connect(state(), &DictationState::isPlayingChanged, state(),
                         [&] { playedSeen = playedSeen || state()->isPlaying(); });
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    EXPECT_TRUE(waitFor(
        [&] {
            playedSeen = playedSeen || state()->isPlaying();
            return playedSeen && state()->wordList().value(0).audioSrc.contains(
                                     QLatin1String("/brimwell/audios/"));
        },
        60000))
        << "played " << playedSeen << ", source "
        << state()->wordList().value(0).audioSrc.toStdString() << ", calls "
        << server.serviceCalls().toStdString();
    QObject::disconnect(playing);
    screenshot(QStringLiteral("vocabulary_services_e2e_spoken.png"));

    // A wrong answer puts the word into the summary.
    const QString key = state()->currentDictationSectionKey();
    DictationReviewSession* review = state()->reviewState.reviewSession.get();
    ASSERT_TRUE(review);
    ASSERT_NO_FATAL_FAILURE(
        answer(QStringLiteral("zzq"), [&] { return !review->wordsFor(key).isEmpty(); }));
    const QString rowKey = (first.id.trimmed().isEmpty() ? first.word : first.id.trimmed()) +
                           QLatin1Char(':') + QString::number(first.originalIndex);
    DictationDictionaryController* dictionary =
        DictationStudyAidsFactory::dictionaryOf(scope()->session()->dependencies());
    ASSERT_TRUE(dictionary);

    for (const int width : {1280, 420}) {
        SCOPED_TRACE(width);
        window->resize(width, 800);
        ASSERT_TRUE(waitFor([&] { return scope()->windowWidth() == width; }, 5000));

        // The dictionary tab shows the stand-in's entry of the current word.
        const int lookUps = callsTo("/api/paper/search-dict-words");
        ASSERT_NO_FATAL_FAILURE(showStudyTab(5, QStringLiteral("dictionary-result-card")));
        ASSERT_TRUE(dictionary->result());
        EXPECT_FALSE(dictionary->result()->translations.isEmpty());
        const QString meaning = dictionary->result()->translations.value(0);
        EXPECT_TRUE(
            waitFor([&] { return testing::visibleTexts(*window).contains(meaning); }, 10000))
            << meaning.toStdString();
        EXPECT_GE(callsTo("/api/paper/search-dict-words"), width == 1280 ? lookUps + 1 : lookUps);
        screenshot(QStringLiteral("vocabulary_services_e2e_dictionary_%1.png").arg(width));

        // The summary's translate button offers the two languages; confirming them fills the
        // word's meaning from the dictionary.
        const QString translate = QStringLiteral("dictation-summary-translate-") + rowKey;
        ASSERT_NO_FATAL_FAILURE(showStudyTab(4, translate));
        QQuickItem* button = item(translate);
        ASSERT_NO_FATAL_FAILURE(testing::clickCentre(window.get(), button));
        const QString confirm = QStringLiteral("dictation-summary-translation-confirm-") + rowKey;
        ASSERT_TRUE(waitFor([&] { return item(confirm) && item(confirm)->isVisible(); }, 5000));
        screenshot(QStringLiteral("vocabulary_services_e2e_translation_popup_%1.png").arg(width));
        ASSERT_NO_FATAL_FAILURE(testing::clickCentre(window.get(), item(confirm)));
        EXPECT_TRUE(waitFor(
            [&] { return translationShown(rowKey).contains(QStringLiteral("苹果")); }, 30000))
            << translationShown(rowKey).toStdString();
        screenshot(QStringLiteral("vocabulary_services_e2e_summary_%1.png").arg(width));
    }

    // Every speech and dictionary call carried the demo e-mail (speech) and the authorization.
    const Json calls = serviceCalls();
    ASSERT_TRUE(calls.is_array());
    int speech = 0;
    int dictionaryCalls = 0;
    for (const Json& call : calls) {
        const std::string path = call.value("path", "");
        EXPECT_TRUE(call.value("authorization", false)) << path;
        if (carriesEmail(path)) {
            ++speech;
            EXPECT_EQ(call.value("user_email", ""), kDemoEmail) << path;
        } else if (path == "/api/paper/search-dict-words") {
            ++dictionaryCalls;
        }
    }
    EXPECT_GT(speech, 0) << server.serviceCalls().toStdString();
    EXPECT_GT(dictionaryCalls, 0) << server.serviceCalls().toStdString();
}

}  // namespace
}  // namespace corvanta
