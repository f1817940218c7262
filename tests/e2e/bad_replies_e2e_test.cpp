// The module's entry against a stand-in backend that answers badly on purpose (wrong value
// types, nesting 200 000 deep, a lone surrogate, a NUL, a cut body, a stalled body): the word
// book list, a section's words and the interface texts each show a clear message or stay as
// they were, the page stays usable, and nothing stored on disk changes.
#include "app_end_to_end.h"
#include "toast_texts.h"
#include "folder_snapshot.h"

#include "pages/dictation/navigation/dictation_launcher.h"
#include "services/storage/app_directories.h"
#include "services/utils/json.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

// A text as the language's packaged catalogue holds it.
QString builtInText(const QString& language, const QString& key) {
    QFile file(testing::sourceTreePath(
        QStringLiteral("corvanta_app/l10n/catalogues/ui_%1.json").arg(language)));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    const Json catalogue = Json::parse(file.readAll().toStdString(), nullptr, false);
    return catalogue.is_object() && catalogue.contains(key.toStdString())
               ? QString::fromStdString(catalogue[key.toStdString()].get<std::string>())
               : QString();
}

// Every kind the stand-in serves whose reply ends: each is refused as it arrives.
const QStringList kEndingKinds = {QStringLiteral("wrong_types"), QStringLiteral("deep"),
                                  QStringLiteral("lone_surrogate"), QStringLiteral("nul"),
                                  QStringLiteral("truncated")};

class BadRepliesEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    static testing::FolderSnapshot stored() {
        return testing::snapshotFolder(AppDirectories::applicationSupport());
    }

    // Whether the stand-in has answered `path` with the bad reply `kind` since line `seen`.
    bool served(const QString& path, const QString& kind, qsizetype seen) {
        return server.outputLines().mid(seen).contains(
            QStringLiteral("POST /api%1 -> bad reply %2").arg(path, kind));
    }

    QString serverLog(qsizetype seen) {
        return server.outputLines().mid(seen).join(QLatin1Char('\n'));
    }

    // The message an error state under `name` shows, empty when none is shown.
    QString errorStateMessage(const QString& name) const {
        QQuickItem* host = item(name);
        QQuickItem* state =
            host ? testing::findItem(host, QStringLiteral("app-error-empty-state")) : nullptr;
        return state && state->isVisible() ? state->property("message").toString() : QString();
    }
};

// GIVEN a visitor on the book selection WHEN each bad kind of book-list reply arrives in turn
// (the first as the page opens, the others on its reload button) THEN the page shows the list's
// load-failed message with its reload button every time and the stored files stay as they were;
// the next good reply lists the books, and a stalled refresh leaves that list shown while the
// learner can still leave the page.
TEST_F(BadRepliesEndToEnd, theBookListShowsItsLoadFailureForEachBadReplyAndLoadsAfterIt) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    const QString path = QStringLiteral("/corpus/v2/online-books");
    const testing::FolderSnapshot before = stored();
    for (qsizetype i = 0; i < kEndingKinds.size(); ++i) {
        const QString& kind = kEndingKinds.at(i);
        SCOPED_TRACE(kind.toStdString());
        const qsizetype seen = server.outputLines().size();
        // The plan hub loads the list for itself on the way to the selection, and when that load
        // has ended the selection loads again: both answer badly at first.
        ASSERT_TRUE(server.serveBadReplies(path, i == 0 ? QStringList{kind, kind}
                                                        : QStringList{kind}));
        if (i == 0) {
            go(QStringLiteral("/study/plan/book-selection"));
        } else {
            // The last failure's toast can lie over the reload button: closed first, as a learner
            // does; a tap while the page settles is lost, and the learner taps again.
            for (int attempt = 0; attempt < 3 && !served(path, kind, seen); ++attempt) {
                closeToastsOver(shownOne(QStringLiteral("book-selection-reload")));
                click(QStringLiteral("book-selection-reload"));
                waitFor([&] { return served(path, kind, seen); }, 5000);
            }
        }
        ASSERT_TRUE(waitFor(
            [&] {
                return served(path, kind, seen) &&
                       !shown(QStringLiteral("book-selection-loading")) &&
                       shown(QStringLiteral("book-selection-reload"));
            },
            30000))
            << serverLog(seen).toStdString();
        EXPECT_EQ(errorStateMessage(QStringLiteral("book-selection-error")),
                  UiI18n::tr(QStringLiteral("client.list.load.failed")));
        EXPECT_EQ(location(), QStringLiteral("/study/plan/book-selection"));
        EXPECT_EQ(testing::changedFiles(before, stored()), QStringList())
            << testing::changedFiles(before, stored()).join(QStringLiteral(", ")).toStdString();
        if (i == 0) {
            screenshot(QStringLiteral("bad_replies_e2e_book_list.png"));
        }
    }

    click(QStringLiteral("book-selection-reload"));
    const QString card = QStringLiteral("book-selection-card-") + QLatin1String(kBook);
    ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000));

    // A stalled body ends only at the call's own time-out; meanwhile the list stays as it was
    // and the learner can leave. The learner refreshes the list by opening the selection again.
    const qsizetype seen = server.outputLines().size();
    ASSERT_TRUE(server.serveBadReplies(path, {QStringLiteral("stalled")}));
    ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/study")));
    ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/study/plan/book-selection")));
    ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000));
    ASSERT_TRUE(waitFor(
        [&] {
            return server.outputLines().mid(seen).contains(
                QStringLiteral("POST /api%1 body stalled").arg(path));
        },
        30000))
        << serverLog(seen).toStdString();
    EXPECT_TRUE(shown(card));
    go(QStringLiteral("/study"));
    EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/study"); }));
}

// The words of a demo book's section, as the stand-in's demo file holds them.
QStringList demoSectionWords(int chapter, int section) {
    QFile file(testing::sourceTreePath(
        QStringLiteral("tools/devserver/demo/books/everyday_english_words.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const Json book = Json::parse(file.readAll().toStdString(), nullptr, false);
    QStringList words;
    for (const Json& word : book["chapters"][chapter]["sections"][section]["words"]) {
        words << QString::fromStdString(word.value("word", std::string()));
    }
    return words;
}

// GIVEN the demo account WHEN the book's index comes back badly as it opens a first section THEN
// the dictation page shows its load error instead of a section and nothing stored changes, and
// its retry, answered well, opens the section. WHEN it opens a section whose words come back
// badly by every call the loader makes for them, for each bad kind (a section of its own each
// time) THEN the section opens with its own ten words, which the loader then takes from the
// section's word file.
TEST_F(BadRepliesEndToEnd, badSectionRepliesNeverReachThePageAndABadIndexShowsTheLoadError) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    const QStringList sectionPaths = {QStringLiteral("/corpus/get-corpus-by-id"),
                                      QStringLiteral("/corpus/v2/section")};
    const QString indexPath = QStringLiteral("/corpus/v2/book-index");
    const QString home = location();
    // By the launcher: every click road reads the book's index on the way (the plan's book
    // detail), and here the page itself must be the first to ask for it.
    const auto open = [&](int chapter, int section) {
        auto* launcher = new DictationLauncher(window->contentItem());
        launcher->open(
            QString::fromLatin1(kBook), QStringLiteral("Everyday English Words"),
            {{QStringLiteral("chapterIndex"), chapter}, {QStringLiteral("testIndex"), section}});
        return waitFor([&] { return location() == QStringLiteral("/dictation"); });
    };
    const auto words = [&] {
        QStringList shown;
        for (const WordData& word : state()->wordList()) {
            shown << word.word;
        }
        return shown;
    };
    // Left by the page's back control, once the section has loaded.
    const auto leave = [&] {
        backTo(home);
        return waitFor(
            [&] { return location() == home && !item(QStringLiteral("dictation-page")); }, 30000);
    };
    // The index is read once per book, at the first section opened.
    {
        const int chapter = 2;
        const int section = 2;
        const testing::FolderSnapshot before = stored();
        const qsizetype seen = server.outputLines().size();
        ASSERT_TRUE(server.serveBadReplies(indexPath, QStringList(6, QStringLiteral("deep"))));
        testing::clearToasts();
        ASSERT_TRUE(open(chapter, section));
        ASSERT_TRUE(waitFor([&] { return scope() && !scope()->loadError().isEmpty(); }, 60000))
            << serverLog(seen).toStdString();
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-load-error")); }));
        EXPECT_FALSE(errorStateMessage(QStringLiteral("dictation-load-error")).isEmpty());
        // The error shows once, as one message.
        EXPECT_EQ(AppInfoMessage::controller()->property("messages").toList().size(), 1)
            << testing::toastTexts().toStdString();
        EXPECT_EQ(testing::changedFiles(before, stored()), QStringList())
            << testing::changedFiles(before, stored()).join(QStringLiteral(", ")).toStdString();
        screenshot(QStringLiteral("bad_replies_e2e_section.png"));
        ASSERT_TRUE(server.serveBadReplies(indexPath, {}));
        const QString retry = QStringLiteral("p-empty-state-retry");
        const auto retryButton = [&]() -> QQuickItem* {
            QQuickItem* error = shownOne(QStringLiteral("dictation-load-error"));
            QQuickItem* button = error ? testing::findItem(error, retry) : nullptr;
            return button && button->isVisible() ? button : nullptr;
        };
        for (int attempt = 0; attempt < 5 && retryButton(); ++attempt) {
            closeToastsOver(retryButton());
            if (QQuickItem* button = retryButton()) {
                testing::clickCentre(window.get(), button);
            }
            waitFor([&] { return !retryButton(); }, 3000);
        }
        ASSERT_TRUE(waitFor(
            [&] {
                return state() && !state()->isLoading && scope()->loadError().isEmpty() &&
                       state()->wordList().size() == 10;
            },
            60000))
            << scope()->loadError().toStdString();
        EXPECT_EQ(words(), demoSectionWords(chapter, section));
        ASSERT_TRUE(leave());
    }

    for (qsizetype i = 0; i < kEndingKinds.size(); ++i) {
        const QString& kind = kEndingKinds.at(i);
        SCOPED_TRACE(kind.toStdString());
        const int chapter = static_cast<int>(i / 3);
        const int section = static_cast<int>(i % 3);
        const qsizetype seen = server.outputLines().size();
        // More than the loader's retries: every call for the section's words is answered badly.
        for (const QString& path : sectionPaths) {
            ASSERT_TRUE(server.serveBadReplies(path, QStringList(6, kind)));
        }
        ASSERT_TRUE(open(chapter, section));
        ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000))
            << serverLog(seen).toStdString();
        EXPECT_TRUE(scope()->loadError().isEmpty()) << scope()->loadError().toStdString();
        EXPECT_EQ(words(), demoSectionWords(chapter, section));
        EXPECT_TRUE(served(sectionPaths.first(), kind, seen)) << serverLog(seen).toStdString();
        for (const QString& path : sectionPaths) {
            ASSERT_TRUE(server.serveBadReplies(path, {}));
        }
        ASSERT_TRUE(leave());
    }
}

// GIVEN a visitor WHEN the interface switches language while each bad kind of catalogue reply
// arrives, a stalled one too THEN each switch completes (the stalled one at the catalogue's own
// time-out) with the language's packaged texts in force, nothing is stored, and the login page
// opens afterwards.
TEST_F(BadRepliesEndToEnd, badCatalogueRepliesLeaveTheBuiltInTextsOfEachLanguage) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(waitFor([&] { return UiI18n::activeRemoteSyncs().isEmpty(); }, 30000));
    const QString path = QStringLiteral("/member/get-ui-i18n");
    // Languages this run has not fetched yet: a catalogue is fetched once per run.
    const QStringList languages = {QStringLiteral("de"), QStringLiteral("fr"),
                                   QStringLiteral("ja"), QStringLiteral("ko"),
                                   QStringLiteral("es"), QStringLiteral("ru")};
    QStringList kinds = kEndingKinds;
    kinds << QStringLiteral("stalled");
    const testing::FolderSnapshot before = stored();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QString& kind = kinds.at(i);
        SCOPED_TRACE(kind.toStdString());
        const qsizetype seen = server.outputLines().size();
        ASSERT_TRUE(server.serveBadReplies(path, {kind}));
        const AppLocale locale{languages.at(i), {}, {}};
        ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(locale)).error);
        ASSERT_FALSE(test::awaitOutcome(LocaleController::instance()->changeLocale(locale)).error);
        ASSERT_TRUE(waitFor(
            [&] { return served(path, kind, seen) && UiI18n::activeRemoteSyncs().isEmpty(); },
            15000))
            << serverLog(seen).toStdString();
        EXPECT_EQ(UiI18n::tr(QStringLiteral("client.list.load.failed")),
                  builtInText(languages.at(i), QStringLiteral("client.list.load.failed")));
        EXPECT_EQ(testing::changedFiles(before, stored()), QStringList())
            << testing::changedFiles(before, stored()).join(QStringLiteral(", ")).toStdString();
    }
    screenshot(QStringLiteral("bad_replies_e2e_catalogue.png"));
    go(QStringLiteral("/login"));
    EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("login-page")); }));
}

}  // namespace
}  // namespace corvanta
