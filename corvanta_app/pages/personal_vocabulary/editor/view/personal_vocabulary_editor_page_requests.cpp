/*
 * Opens the editor page and turns its closing into a yes or no for the caller. The request is left
 * as pending before the push, filed under the page's key after it, and dropped once the page has
 * closed.
 */
#include "personal_vocabulary_editor_page_requests.h"

#include "router/app_page_closed.h"
#include "router/app_router.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace corvanta {

namespace {

const QUrl kEditorPage(
    QStringLiteral("qrc:/Corvanta/PersonalVocabularyEditor/PersonalVocabularyEditorPage.qml"));

}  // namespace

AppPageRequests<PersonalVocabularyEditorPageRequest>&
PersonalVocabularyEditorPageRequests::instance() {
    static AppPageRequests<PersonalVocabularyEditorPageRequest> requests;
    return requests;
}

QCoro::Task<bool> openPersonalVocabularyEditorPage(PersonalVocabularyEditorPageRequest request) {
    QPointer<AppRouter> router = AppRouter::current();
    if (!router) {
        co_return false;
    }
    // Copied now because the request is moved away before the push needs the id.
    const QString pageId = request.pageId;
    auto& requests = PersonalVocabularyEditorPageRequests::instance();
    requests.setPending(
        std::make_shared<const PersonalVocabularyEditorPageRequest>(std::move(request)));
    // The page is built during the push, so the pop is watched for every key until the push
    // has named this one.
    auto key = std::make_shared<QString>();
    auto saved = std::make_shared<bool>(false);
    // Owns the connection: when the coroutine ends, this object goes and the handler with it.
    QObject context;
    QObject::connect(router, &AppRouter::popped, &context,
                     [key, saved](const QString& popped, const QVariant& result) {
                         // Only a boolean true counts as saved; a page closed with no result or
                         // one of another type gives false.
                         if (!key->isEmpty() && popped == *key) {
                             *saved = result.typeId() == QMetaType::Bool && result.toBool();
                         }
                     });
    *key = router->pushSecondaryPage(QVariant(kEditorPage), pageId, true);
    requests.assignPending(*key);
    // An empty key leaves no page to wait for, so the result stays false.
    if (!key->isEmpty()) {
        QCoro::Task<> closed = whenAppPageClosed(router, *key);
        co_await std::move(closed);
    }
    requests.drop(*key);
    co_return *saved;
}

}  // namespace corvanta
