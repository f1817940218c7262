/*
 * Opens the favourite dialog for one word and the words-card page for one section. The dialog
 * reports back through its task or a callback. The page's section travels through a shared
 * registry: it is parked as pending, tied to the page's key once the push returns one, and dropped
 * when the page closes.
 */
#include "dictation_study_requests.h"

#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"
#include "router/app_page_closed.h"
#include "router/app_router.h"
#include "services/utils/detached_task.h"

#include <QPointer>
#include <QUrl>

namespace corvanta {

namespace {

const QUrl kWordsCardPage(QStringLiteral("qrc:/Corvanta/WrongWords/WrongWordsPage.qml"));

// The request's testName becomes the context's sectionName. The words are copied, so the context
// does not depend on the request.
std::shared_ptr<const WrongWordsSectionContext> sectionFrom(
    const DictationWordsCardRequest& request) {
    return std::make_shared<const WrongWordsSectionContext>(WrongWordsSectionContext{
        .corpusName = request.corpusName,
        .corpusLabel = request.corpusLabel,
        .chapterIndex = request.chapterIndex,
        .chapterName = request.chapterName,
        .testIndex = request.testIndex,
        .sectionName = request.testName,
        .words = request.words,
    });
}

}  // namespace

QCoro::Task<bool> showDictationFavoriteDialog(DictationFavoriteDialogRequest request) {
    QList<WordData> words{std::move(request.word)};
    QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showing =
        showFavoriteDialogForWordData(nullptr, std::move(request.user), std::move(words),
                                      std::move(request.titleKey));
    const std::optional<PersonalVocabularyFavoriteResult> result = co_await std::move(showing);
    // Only the presence of a result counts as stored; its contents are not read.
    co_return result.has_value();
}

namespace {

QCoro::Task<> offerWord(WordData word, std::function<void(bool)> done) {
    DictationFavoriteDialogRequest request;
    request.word = std::move(word);
    request.titleKey = QStringLiteral("common.collections.personal.dictionary");
    const bool added = co_await showDictationFavoriteDialog(std::move(request));
    // Reached only when the dialog ends normally; an exception from it skips `done`.
    if (done) {
        done(added);
    }
}

}  // namespace

void offerDictationWordToPersonalVocabulary(WordData word, std::function<void(bool added)> done) {
    // The word and callback move into the coroutine, so the caller need not wait or keep them
    // alive.
    startDetached(offerWord(std::move(word), std::move(done)));
}

WrongWordsSectionRequests& WrongWordsSectionRequests::instance() {
    static WrongWordsSectionRequests requests;
    return requests;
}

QCoro::Task<> pushDictationWordsCardPage(DictationWordsCardRequest request) {
    QPointer<AppRouter> router = AppRouter::current();
    // Leaves before anything is registered, so no pending section is left behind without a page.
    if (!router) {
        co_return;
    }
    // Must come before the push, because the page's key is not known until the push returns.
    WrongWordsSectionRequests::instance().setPending(sectionFrom(request));
    const QString key =
        router->pushSecondaryPage(QVariant(kWordsCardPage), QStringLiteral("words-card"));
    WrongWordsSectionRequests::instance().assignPending(key);
    co_await whenAppPageClosed(router, key);
    // Without this the shared registry would keep the section after its page is gone.
    WrongWordsSectionRequests::instance().drop(key);
}

}  // namespace corvanta
