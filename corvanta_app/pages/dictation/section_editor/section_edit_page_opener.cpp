/*
 * Opens the section editor as a routed page and waits for it to close. The opener pushes the page,
 * registers the controller under the resulting page key and suspends until that key is popped. The
 * controller's pop callback stores the outcome in a shared slot before popping, and the resumed
 * coroutine returns that slot. Messages, dialogs, overlay and frames come from the environment
 * passed in, while pop and mounted are set during opening because they depend on the page key.
 */
#include "pages/dictation/section_editor/section_edit_page_opener.h"

#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"

#include <QTimer>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>

#include "l10n/uii18n.h"
#include "router/app_router.h"
#include "services/review_plan/review_plan_service.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"
#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta {

SectionEditPageRegistry& SectionEditPageRegistry::instance() {
    static SectionEditPageRegistry registry;
    return registry;
}

void SectionEditPageRegistry::add(const QString& pageKey, SectionEditController* controller) {
    m_controllers.insert(pageKey, controller);
    Q_EMIT controllersChanged();
}

void SectionEditPageRegistry::remove(const QString& pageKey) {
    if (m_controllers.remove(pageKey) > 0) {
        Q_EMIT controllersChanged();
    }
}

// Null both for an unknown key and for a controller already destroyed, since QPointer clears
// itself.
SectionEditController* SectionEditPageRegistry::controllerFor(const QString& pageKey) const {
    return m_controllers.value(pageKey).data();
}

SectionEditEnvironment applicationSectionEditEnvironment() {
    SectionEditEnvironment environment;
    environment.addToPersonal = [](std::optional<LoginUser> user, QList<WordData> words,
                                   QString title) -> QCoro::Task<bool> {
        const std::optional<PersonalVocabularyFavoriteResult> result =
            co_await showFavoriteDialogForWordData(nullptr, std::move(user), std::move(words),
                                                   std::move(title));
        co_return result.has_value();
    };
    environment.message = [](const QString& text, AppInfoMessageType type) {
        AppInfoMessage::show(text, type);
    };
    environment.runProcessing = [](std::function<QCoro::Task<>()> work) -> QCoro::Task<> {
        AppProcessingController* processing = AppProcessingController::instance();
        // With no processing controller the work still runs and is awaited, just without an
        // overlay.
        if (!processing) {
            auto running = work();
            co_await std::move(running);
            co_return;
        }
        AppProcessingOptions options;
        options.dismissible = false;
        options.blocksInteraction = true;
        options.crossesRoutes = true;
        auto running = processing->run(
            UiI18n::tr(QStringLiteral("common.processing")),
            [work](AppProcessingTaskPtr) { return work(); }, options);
        co_await std::move(running);
    };
    environment.addToReviewPlan = [](QList<WordData> words) -> QCoro::Task<> {
        // Lives in the coroutine frame, so the service lasts until the awaited task has finished.
        ReviewPlanService service;
        QCoro::Task<ReviewPlanState> adding = service.addWordsToPlan(std::move(words));
        co_await std::move(adding);
    };
    environment.afterFrame = [](std::function<void()> callback) {
        AppProcessingController* processing = AppProcessingController::instance();
        // The callback is not moved here: if there is no scheduler or it declines, the timer below
        // still needs it for the next event loop turn.
        if (processing && processing->frameScheduler() &&
            processing->frameScheduler()->addPostFrameCallback(callback)) {
            return;
        }
        QTimer::singleShot(0, std::move(callback));
    };
    return environment;
}

QCoro::Task<std::optional<TestData>> openSectionEditPage(QString pageId, SectionEditRequest request,
                                                         SectionEditEnvironment environment) {
    QPointer<AppRouter> router = AppRouter::current();
    if (!router) {
        co_return std::nullopt;
    }
    // Shared with the callbacks because the controller holding them is deleted later, after this
    // coroutine may have ended. The key stays empty until the push returns; the callbacks read it
    // when called, so mounted is false until then.
    auto result = std::make_shared<std::optional<TestData>>();
    auto pageKey = std::make_shared<QString>();
    // Its own page, not the top one: a page pushed over the editor stays.
    environment.pop = [router, result, pageKey](std::optional<TestData> section) {
        *result = std::move(section);
        if (router) {
            router->popPage(*pageKey);
        }
    };
    environment.mounted = [router, pageKey] {
        return router && !pageKey->isEmpty() && router->containsPage(*pageKey);
    };
    // Owned here: the page only borrows it and goes before it.
    auto controller = std::make_unique<SectionEditController>(std::move(request),
                                                              std::move(environment));
    *pageKey = router->pushAppPage(QVariant(QUrl(QString::fromLatin1(kSectionEditPageUrl))), pageId);
    // Nothing was pushed: the unique_ptr still owns the controller and deletes it on return, with
    // no registry entry to undo.
    if (pageKey->isEmpty()) {
        co_return std::nullopt;
    }
    SectionEditPageRegistry::instance().add(*pageKey, controller.get());
    // The signal reports other pages too: if a page above the editor is popped, the keys differ
    // and the loop waits again.
    while (router && router->containsPage(*pageKey)) {
        auto poppedSignal = qCoro(router.data(), &AppRouter::popped);
        const auto popped = co_await std::move(poppedSignal);
        if (std::get<0>(popped) == *pageKey) {
            break;
        }
    }
    // Unregister first, so that lookups by key no longer find a controller that is being disposed.
    SectionEditPageRegistry::instance().remove(*pageKey);
    controller->dispose();
    // The page's item may still hold it for this turn of the event loop.
    controller.release()->deleteLater();
    // Still empty if the page closed without the pop callback storing a section.
    co_return std::optional<TestData>(*result);
}

}  // namespace corvanta
