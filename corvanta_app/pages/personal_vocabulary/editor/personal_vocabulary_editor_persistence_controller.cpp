/*
 * Turns the rows and import sections of the editor into stored sections, and guards the way out of
 * the page while changes are unsaved. A save drops blank rows, stops if a word still lacks audio,
 * regroups import sections, and then picks one of three writes: a new chapter, new sections in an
 * existing chapter, or the edited section itself. Each write runs through one wrapper that reports
 * a failure and leaves the page open. Leaving with unsaved changes asks first, and the answer
 * leads back into the same save or drops the changes. These coroutines can outlive the controller,
 * so a QPointer is checked after a suspension before members are used.
 */
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_persistence_controller.h"

#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"
#include "viewmodels/personal_word_manager.h"
#include "widgets/app_processing_controller.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <set>

namespace corvanta {

PersonalVocabularyEditorPersistenceController::PersonalVocabularyEditorPersistenceController(
    PersonalVocabularyEditorArguments arguments, std::shared_ptr<PersonalVocabularyApi> api,
    QObject* parent)
    : PersonalVocabularyEditorImportController(std::move(arguments), std::move(api), parent) {}

// Without import sections the result is one section holding the given rows. With them, the rows
// come from each section through wordsOfImportSection and nonBlankRows is not used. The result is
// empty when no import section has a row to write, which saveWords checks for.
std::vector<PersonalTest> PersonalVocabularyEditorPersistenceController::buildTestsToSave(
    const std::vector<PersonalWord>& nonBlankRows) const {
    // The copies start from the edited section, so fields not overridden below carry over from it.
    const PersonalTest base = test() ? *test() : PersonalTest();
    if (m_importSections.empty()) {
        return {base.copyWith({.wordsData = nonBlankRows,
                               .wordsNumber = static_cast<int>(nonBlankRows.size()),
                               .dictionaryName = m_language.id()})};
    }
    const QString baseId = base.id.value_or(QString());
    // Ids the chapter holds already, the edited section's own aside: it is being replaced.
    std::set<QString> used;
    // The index is checked against the chapter list first; outside it, used stays empty and new
    // ids are checked only against each other.
    if (m_arguments.manager && m_arguments.chapterIndex >= 0 &&
        m_arguments.chapterIndex < static_cast<int>(m_arguments.manager->chapters().size())) {
        const PersonalChapter& chapter =
            m_arguments.manager->chapters()[static_cast<size_t>(m_arguments.chapterIndex)];
        for (int i = 0; i < static_cast<int>(chapter.chapterData.size()); ++i) {
            if (i != m_arguments.testIndex && chapter.chapterData[static_cast<size_t>(i)].id) {
                used.insert(*chapter.chapterData[static_cast<size_t>(i)].id);
            }
        }
    }
    std::vector<PersonalTest> tests;
    int suffix = 0;
    for (const BatchImportSectionDraft& section : m_importSections) {
        std::vector<PersonalWord> words = wordsOfImportSection(section);
        if (words.empty()) {
            continue;
        }
        PersonalTest built = base.copyWith({.name = section.name,
                                            .wordsData = words,
                                            .wordsNumber = static_cast<int>(words.size()),
                                            .dictionaryName = m_language.id()});
        // The first section written keeps the edited section's id, and later ones get a numbered
        // one. With base id "s1", three sections and "s1_1" already in the chapter, the ids become
        // "s1", "s1_2" and "s1_3", because suffix runs on across sections. Skipped empty sections
        // use up no number.
        if (!tests.empty()) {
            QString id;
            do {
                id = baseId + QLatin1Char('_') + QString::number(++suffix);
            } while (used.count(id) > 0);
            used.insert(id);
            built.id = id;
        }
        tests.push_back(std::move(built));
    }
    return tests;
}

// Runs the write through the environment's own runner if one is set, otherwise under the app's
// processing display, and directly when neither exists. Nothing is caught here;
// runProcessingSaying does that.
QCoro::Task<> PersonalVocabularyEditorPersistenceController::runProcessing(
    std::function<QCoro::Task<>()> write) {
    if (m_persistenceEnvironment.runProcessing) {
        co_await m_persistenceEnvironment.runProcessing(std::move(write));
        co_return;
    }
    AppProcessingController* processing = AppProcessingController::instance();
    if (!processing) {
        co_await write();
        co_return;
    }
    AppProcessingOptions options;
    options.dismissible = false;
    options.blocksInteraction = true;
    options.crossesRoutes = true;
    options.owner = this;
    auto step = [write = std::move(write)](AppProcessingTaskPtr) -> QCoro::Task<> {
        co_await write();
    };
    QString message = UiI18n::tr(QStringLiteral("common.processing"));
    co_await processing->run(std::move(message), std::move(step), std::move(options));
}

// Tells the learner how many words lack audio, then offers the audio popup. It saves nothing, so
// the learner has to start the save again.
QCoro::Task<> PersonalVocabularyEditorPersistenceController::promptAudioGeneration(
    int missingCount) {
    showMessage(UiI18n::tr(QStringLiteral("common.there.still.wordMissingAudio"),
                           {QString::number(missingCount)}));
    QPointer<PersonalVocabularyEditorPersistenceController> self(this);
    // A zero delay gives control back to the event loop once before the popup opens. The
    // controller may be gone or the page closed by then, hence the checks that follow, with self
    // tested first.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (self && !isDisposed() && isMounted() && !m_isGeneratingAllAudio &&
        m_persistenceEnvironment.openAudioPopup) {
        m_persistenceEnvironment.openAudioPopup();
    }
}

QCoro::Task<> PersonalVocabularyEditorPersistenceController::saveWords() {
    std::vector<PersonalWord> nonBlank;
    for (const PersonalWord& word : m_words) {
        if (!jsTrim(word.word).isEmpty()) {
            nonBlank.push_back(word);
        }
    }
    if (nonBlank.empty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.add.word.first")));
        co_return;
    }
    // Blank rows do not count: with five rows, one blank and two of the others without audio,
    // missing is 2 and the save ends here.
    const int missing = static_cast<int>(
        std::count_if(nonBlank.begin(), nonBlank.end(),
                      [](const PersonalWord& word) { return jsTrim(word.audioSrc).isEmpty(); }));
    if (missing > 0) {
        co_await promptAudioGeneration(missing);
        co_return;
    }
    // Has to come before buildTestsToSave, which reads the sections this call may regroup.
    ensureImportSectionsSplitForSave();
    QPointer<PersonalVocabularyEditorPersistenceController> self(this);
    if (isChapterImportMode()) {
        // Named: this compiler destroys a temporary operand of co_await twice.
        std::function<QCoro::Task<>()> write = [self]() -> QCoro::Task<> {
            if (self) {
                co_await self->saveImportedChapter();
            }
        };
        co_await runProcessingSaying(std::move(write));
        co_return;
    }
    // Shared ownership keeps the sections and the result flag alive for the write, even if this
    // controller is destroyed while it runs.
    auto sections = std::make_shared<std::vector<PersonalTest>>(buildTestsToSave(nonBlank));
    if (sections->empty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.valid.word.results")));
        co_return;
    }
    const std::function<void()> onVocabularyChanged = m_arguments.onVocabularyChanged;
    auto saved = std::make_shared<bool>(false);
    std::function<QCoro::Task<>()> write;
    if (isSectionImportMode()) {
        write = [self, sections, saved]() -> QCoro::Task<> {
            if (!self) {
                co_return;
            }
            *saved = co_await self->saveImportedSections(std::move(*sections));
            if (*saved && self) {
                co_await self->completeImportDraft();
            }
        };
    } else {
        std::shared_ptr<PersonalWordManager> manager = m_arguments.manager;
        const int chapter = m_arguments.chapterIndex;
        const int testIndex = m_arguments.testIndex;
        // Captures the manager and the indexes instead of self, so this write does not depend on
        // the controller still existing. One section updates the edited one in place; several take
        // its position together.
        write = [manager, chapter, testIndex, sections, saved]() -> QCoro::Task<> {
            if (sections->size() == 1) {
                co_await manager->updateTest(chapter, testIndex, std::move(sections->front()));
            } else {
                co_await manager->replaceTestWithMultiple(chapter, testIndex, std::move(*sections));
            }
            *saved = true;
        };
    }
    // Two results are needed: written says that nothing was thrown, while saved says that the
    // write itself reported success. saveImportedSections can return false without throwing, and
    // the page then stays open.
    const bool written = co_await runProcessingSaying(std::move(write));
    if (self && written && *saved) {
        finishSave(onVocabularyChanged);
    }
}

// Returns true only if the write finished without an exception. Callers need no handler of their
// own for write failures.
QCoro::Task<bool> PersonalVocabularyEditorPersistenceController::runProcessingSaying(
    std::function<QCoro::Task<>()> write) {
    QPointer<PersonalVocabularyEditorPersistenceController> self(this);
    try {
        QCoro::Task<> writing = runProcessing(std::move(write));
        co_await std::move(writing);
        co_return true;
    } catch (...) {
        // The page stays open with its changes unsaved; the learner is told why.
        if (self) {
            showFailure(std::current_exception());
        }
    }
    co_return false;
}

// Does nothing while audio is being generated or the exit prompt is open; otherwise it prompts or
// closes, depending on unsaved changes.
QCoro::Task<> PersonalVocabularyEditorPersistenceController::requestExit() {
    if (m_isGeneratingAllAudio || m_isExitPromptOpen) {
        co_return;
    }
    if (hasUnsavedChanges()) {
        co_await onPopInvoked(false);
    } else if (isMounted()) {
        closePage(false);
    }
}

QCoro::Task<> PersonalVocabularyEditorPersistenceController::onPopInvoked(bool didPop) {
    if (didPop || isDisposed() || m_isExitPromptOpen) {
        co_return;
    }
    if (!hasUnsavedChanges()) {
        if (isMounted()) {
            closePage(false);
        }
        co_return;
    }
    QPointer<PersonalVocabularyEditorPersistenceController> self(this);
    // Set before the first suspension, so a second exit attempt returns early instead of opening
    // another prompt.
    m_isExitPromptOpen = true;
    notify();
    const bool importing = isImportMode();
    const QString title = importing ? QStringLiteral("common.keep.import.draftPrompt")
                                    : QStringLiteral("common.save.modification");
    const QString message = importing ? QStringLiteral("import.draft.preserve.explanation")
                                      : QStringLiteral("common.unsaved.changes.message");
    std::exception_ptr failure;
    try {
        // Three outcomes: true saves, false discards, and no value, also the case without an
        // exitChoice, stays on the page with the changes kept.
        std::optional<bool> choice;
        if (m_persistenceEnvironment.exitChoice) {
            choice = co_await m_persistenceEnvironment.exitChoice(title, message);
        }
        if (self && choice && *choice) {
            if (isMounted()) {
                co_await saveWords();
            }
        } else if (self && choice && !isDisposed()) {
            // If discarding the draft throws, the lines after it are skipped: the changes stay
            // marked as unsaved and the page stays open.
            if (importing) {
                co_await discardImportDraft();
            }
            if (self) {
                // Nothing was written, but clearing the unsaved state keeps the changes from
                // holding up the exit any longer.
                markChangesSaved();
                if (!importing) {
                    // The dialog's route goes first.
                    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                }
                if (self && isMounted()) {
                    closePage(false);
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after every outcome, so the prompt can open again after a failure; the failure is shown
    // only once the flag is reset.
    if (self) {
        m_isExitPromptOpen = false;
        notify();
        if (failure) {
            showFailure(failure);
        }
    }
}

}  // namespace corvanta
