/*
 * Gives the dictation section panel its book and callbacks, and passes what the learner picks
 * there to the plan page controller. configuration() hands out closures holding a guarded pointer
 * to this object, so they do nothing once it is gone. Each closure starts a static coroutine that
 * emits closeRequested() first and checks its pointers again before it calls the page. Wrong-word
 * exports other than PDF also run under a progress task owned by this object, which the destructor
 * cancels.
 */
#include "active_plan_other_sections.h"

#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "services/wrong_words/wrong_word_export_data.h"
#include "services/wrong_words/wrong_word_export_service.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

// The parameters are copies held in the coroutine frame, so the export does not depend on the
// closure that started it. If the page is already destroyed, this finishes without exporting.
QCoro::Task<> exportOn(QPointer<LearningPlanPageController> page, QPointer<QObject> context,
                       LearningPlanWrongWordExportRequest request) {
    if (page) {
        co_await page->exportSelectedWrongWords(context, std::move(request));
    }
}

}  // namespace

ActivePlanOtherSectionsState::ActivePlanOtherSectionsState(QObject* parent)
    : DictationWordListHost(parent) {}

// The owner cancelled here is the same pointer that runWrongWordsExport() gives to its progress
// task.
ActivePlanOtherSectionsState::~ActivePlanOtherSectionsState() {
    // An audio export outlives the popup, not the hero card.
    (m_processing ? m_processing : AppProcessingController::instance())->cancelOwner(this);
}

QObject* ActivePlanOtherSectionsState::pageController() const { return m_pageController; }

void ActivePlanOtherSectionsState::setPageController(QObject* controller) {
    // An object of another type casts to null, so it clears the page just as null does; the
    // actions then only close the popup.
    auto* typed = qobject_cast<LearningPlanPageController*>(controller);
    if (typed == m_pageController) {
        return;
    }
    m_pageController = typed;
    Q_EMIT configurationChanged();
}

void ActivePlanOtherSectionsState::setBookId(const QString& id) {
    if (id == m_bookId) {
        return;
    }
    m_bookId = id;
    Q_EMIT configurationChanged();
}

void ActivePlanOtherSectionsState::setContext(QObject* context) {
    if (context == m_context) {
        return;
    }
    m_context = context;
    Q_EMIT configurationChanged();
}

DictationSelectionCallback ActivePlanOtherSectionsState::forward(SectionAction action) const {
    // The coroutine emits a signal, which needs a non-const object, while configuration() is
    // const.
    const QPointer<ActivePlanOtherSectionsState> self(
        const_cast<ActivePlanOtherSectionsState*>(this));
    return [self, action](DictationSelection selection) {
        return runSectionAction(self, action, std::move(selection));
    };
}

DictationWordListConfiguration ActivePlanOtherSectionsState::configuration() const {
    DictationWordListConfiguration c;
    c.corpusName = m_bookId;
    c.scrollable = false;
    c.onSelectTest = forward(&LearningPlanPageController::startSelectedDictation);
    c.onPlayWords = forward(&LearningPlanPageController::listenToSelectedSection);
    c.onWordCardStudy = forward(&LearningPlanPageController::openWordCardStudy);
    c.onEditTest = forward(&LearningPlanPageController::editSelectedSection);
    c.onClearSection = forward(&LearningPlanPageController::clearSelectedSection);
    c.onExportSection = forward(&LearningPlanPageController::exportSelectedSection);
    c.onImportSection = forward(&LearningPlanPageController::importSelectedSection);
    const QPointer<ActivePlanOtherSectionsState> self(
        const_cast<ActivePlanOtherSectionsState*>(this));
    c.onExportWrongWords = [self](DictationWrongWordsExportRequest request) {
        return runWrongWordsExport(self, std::move(request));
    };
    return c;
}

QCoro::Task<> ActivePlanOtherSectionsState::runSectionAction(
    QPointer<ActivePlanOtherSectionsState> self, SectionAction action,
    DictationSelection selection) {
    if (!self) {
        co_return;
    }
    Q_EMIT self->closeRequested();
    // A slot on closeRequested() may have destroyed this object or its page, so both are looked at
    // again.
    if (!self || !self->m_pageController) {
        co_return;
    }
    LearningPlanPageController* page = self->m_pageController;
    co_await (page->*action)(self->m_context, std::move(selection));
}

QCoro::Task<> ActivePlanOtherSectionsState::runWrongWordsExport(
    QPointer<ActivePlanOtherSectionsState> self, DictationWrongWordsExportRequest request) {
    if (!self) {
        co_return;
    }
    Q_EMIT self->closeRequested();
    if (!self || !self->m_pageController) {
        co_return;
    }
    // Copied out before the export starts, so that the closure below reaches the page and context
    // without going through self.
    const QPointer<LearningPlanPageController> page = self->m_pageController;
    const QPointer<QObject> context = self->m_context;
    LearningPlanWrongWordExportRequest planRequest;
    planRequest.action = request.action;
    planRequest.selections = std::move(request.selections);
    // PDF exports go straight to the page, with no progress callback or cancellation token.
    if (planRequest.action == DictationWrongWordsExportAction::pdf) {
        co_await page->exportSelectedWrongWords(context, std::move(planRequest));
        co_return;
    }
    // The progress task belongs to this state: the panel that asked is gone with its popup.
    const qint64 total =
        WrongWordExportDataService::selectionOf(planRequest.selections).entries().size();
    co_await runWithExportProgressTask(
        total, self.data(), self->m_processing,
        [page, context, planRequest](WrongWordExportProgressCallback onProgress,
                                     WrongWordExportCancellationTokenPtr token) {
            // Captures are const inside this closure, so the callback and token go into a copy.
            LearningPlanWrongWordExportRequest running = planRequest;
            running.onProgress = std::move(onProgress);
            running.cancellation = std::move(token);
            return exportOn(page, context, std::move(running));
        });
}

}  // namespace corvanta
