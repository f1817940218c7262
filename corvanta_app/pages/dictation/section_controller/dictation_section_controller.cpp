/*
 * Drives the loading, installing, refreshing and rewriting of dictation sections for the practice
 * page. A load takes a number from beginSectionLoad, fetches a selection through the loader hooks,
 * merges in live practice results, attaches images, picks the practice words and hands them to
 * installSelection, which writes the shared DictationState. The work runs in coroutines, so after
 * a suspension they check the shared alive flag first and then, for loads, whether their number is
 * still the newest. Edits, imports, clearing and language changes go to storage first and reach
 * the installed state afterwards through replaceInMemory. List changes are announced through a
 * revision counter, mostly after a short delay that merges bursts.
 */
#include "dictation_section_controller.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <exception>
#include <utility>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/translation_language_codes.h"
#include "pages/dictation/main_controller/dictation_chapter_snapshot.h"
#include "pages/dictation/main_controller/dictation_section_processing.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/backend/backend_api.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/dictation/dictation_section_service.h"
#include "services/dictation/word_image_link_service.h"
#include "pages/dictation/section_editor/section_edit_page_opener.h"
#include "services/dictation/word_image_search_text.h"
#include "services/utils/detached_task.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

QString uiText(const char* key, const QList<UiI18nArg>& args = {}) {
    return UiI18n::tr(QString::fromLatin1(key), args);
}

QString labelFor(const DictationSelection& selection) {
    return localizedSpecialCorpusLabel(selection.corpusName, selection.corpusLabel);
}

// Only JSON null counts as absent. A stored rate of 0 or an empty string is a value, so the merge
// below lets it replace the older rate.
bool hasValue(const Json& value) { return !value.is_null(); }

// Original indexes renumbered 0..n-1 unless they already are.
TestData withNormalizedWordIndices(const TestData& test) {
    // The saved position and the resume index are both originalIndex values, so the chosen section
    // is renumbered before it is used. Words numbered 5, 6, 7 become 0, 1, 2. A list already in
    // order is returned as it is after one pass, and a mismatch ends the scan at once.
    bool ordered = true;
    for (qsizetype i = 0; i < test.wordsData.size() && ordered; ++i) {
        ordered = test.wordsData[i].originalIndex == i;
    }
    if (ordered) {
        return test;
    }
    TestData copy = test;
    for (qsizetype i = 0; i < copy.wordsData.size(); ++i) {
        copy.wordsData[i].originalIndex = i;
    }
    return copy;
}

// The counterpart of each word in `words`, by original index, else by non-blank id.
class WordLookup {
public:
    // Takes copies of the words, so the lookup does not depend on the source list staying alive.
    // With duplicate indexes or ids the later word replaces the earlier one. Blank ids are left
    // out, because otherwise unrelated words without an id would match each other.
    explicit WordLookup(const QList<WordData>& words) {
        for (const WordData& word : words) {
            m_byIndex.insert(word.originalIndex, word);
            const QString id = word.id.trimmed();
            if (!id.isEmpty()) {
                m_byId.insert(id, word);
            }
        }
    }
    // Returns a pointer into this object's own hashes, valid only while the lookup lives. The
    // index is tried first and wins even when the id there differs; the id matters only when no
    // word has that index. Null means there is no counterpart.
    const WordData* find(const WordData& word) const {
        auto byIndex = m_byIndex.constFind(word.originalIndex);
        if (byIndex != m_byIndex.constEnd()) {
            return &*byIndex;
        }
        auto byId = m_byId.constFind(word.id.trimmed());
        return byId != m_byId.constEnd() && !word.id.trimmed().isEmpty() ? &*byId : nullptr;
    }

private:
    QHash<qint64, WordData> m_byIndex;
    QHash<QString, WordData> m_byId;
};

// Compares the same five image fields that withImageMapping copies. Keep the two in step: a field
// compared here but not copied there would be reported as changed on each refresh, and a field
// copied but not compared could be missed.
bool imageMappingChanged(const WordData& a, const WordData& b) {
    return a.imageSrc() != b.imageSrc() || a.imageId() != b.imageId() ||
           a.imagePath() != b.imagePath() || a.imageSources() != b.imageSources() ||
           a.tokenImageSources() != b.tokenImageSources();
}

// Copies pictures only. The word's own text, audio and pass or correct marks stay as they are,
// which lets an image refresh run while the learner is practising.
WordData withImageMapping(WordData word, const WordData& from) {
    word.setImageSrc(from.imageSrc());
    word.setImageId(from.imageId());
    word.setImagePath(from.imagePath());
    word.setImageSources(from.imageSources());
    word.setTokenImageSources(from.tokenImageSources());
    return word;
}

// Ids are compared exactly, without trimming, and the first match wins. Callers must handle
// nullopt, which they get when the section is not in this chapter.
std::optional<int> sectionIndexById(const ChapterData& chapter, const QString& id) {
    for (qsizetype i = 0; i < chapter.chapterData.size(); ++i) {
        if (chapter.chapterData[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

// Carries practice results held in memory over to a freshly loaded selection of the same book and
// chapter, so that a reload does not put older statistics back. Sections are paired by trimmed id;
// their words are left alone. Whenever nothing applies, such as another chapter, no live ids or no
// match with an equal chapter rate, the selection comes back unchanged.
DictationSelection mergeLivePracticeStateIntoSelection(const DictationSelection& selection,
                                                       const std::optional<ChapterData>& liveChapter,
                                                       int liveChapterIndex,
                                                       const QString& liveCorpusName) {
    if (!liveChapter || liveCorpusName.trimmed() != selection.corpusName.trimmed() ||
        liveChapterIndex != selection.chapterIndex) {
        return selection;
    }
    QHash<QString, TestData> live;
    for (const TestData& test : liveChapter->chapterData) {
        // Sections without an id are skipped here, so a section with a blank id can never find a
        // partner in the loop below and keeps its loaded values.
        const QString id = test.id.trimmed();
        if (!id.isEmpty()) {
            live.insert(id, test);
        }
    }
    if (live.isEmpty()) {
        return selection;
    }
    QList<TestData> sections = selection.chapter.chapterData;
    bool replaced = false;
    for (TestData& section : sections) {
        auto found = live.constFind(section.id.trimmed());
        if (found == live.constEnd()) {
            continue;
        }
        // These two fields are always taken from the live section, while the rate, practised index
        // and practised number are taken only if the live section has them. A live section with no
        // rate therefore leaves a loaded rate in place.
        section.recordTime = found->recordTime;
        section.practice = found->practice;
        if (hasValue(found->correctRate)) {
            section.correctRate = found->correctRate;
        }
        if (found->practicedIndex) {
            section.practicedIndex = found->practicedIndex;
        }
        if (found->practicedNumber) {
            section.practicedNumber = found->practicedNumber;
        }
        replaced = true;
    }
    // The chapter rate is compared too: even with no section replaced, a differing live rate still
    // has to be carried over.
    if (!replaced && liveChapter->chapterCorrectRate == selection.chapter.chapterCorrectRate) {
        return selection;
    }
    DictationSelection merged = selection;
    merged.chapter.chapterData = sections;
    merged.chapter.chapterCorrectRate = liveChapter->chapterCorrectRate;
    // The selection holds the chosen section twice, in the chapter and as test. The second copy is
    // renewed from the merged list so that both show the same statistics. An index out of range
    // leaves test as it was.
    if (selection.testIndex >= 0 && selection.testIndex < sections.size()) {
        merged.test = sections[selection.testIndex];
    }
    merged.corpusLabel = labelFor(selection);
    return merged;
}

// Turns a saved original index into a position in the practice list, which may be filtered or
// shuffled. For a list with original indexes 4, 7, 9, a saved 7 gives position 1. If the word is
// absent the number itself is used as a position and clamped: 1 gives 1, 30 gives 2, and -1 gives
// 0. An empty list or no saved index gives 0.
int resumeWordListIndex(const QList<WordData>& words, std::optional<qint64> resumeWordIndex) {
    if (words.isEmpty() || !resumeWordIndex) {
        return 0;
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].originalIndex == *resumeWordIndex) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(std::clamp<qint64>(*resumeWordIndex, 0, words.size() - 1));
}

// Fills in only the hooks the caller left empty, so a caller can replace any of them and keep the
// defaults for the rest. The state pointer gets no default and is used without a check throughout,
// so it must be set and must outlive the controller's work.
DictationSectionController::DictationSectionController(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
    m_loader = std::make_unique<DictationCorpusLoader>();
    connect(m_loader.get(), &DictationCorpusLoader::statusTextChanged, this,
            &DictationSectionController::forwardCorpusStatus);
    // The default loader hooks hold this raw pointer. They may be called only while the
    // controller, which owns the loader, exists. The default clearCache holds nothing, which is
    // why writes can go on using a copy of it after the controller has gone.
    DictationCorpusLoader* loader = m_loader.get();
    Loader& l = m_inputs.loader;
    if (!l.loadSelectionForInitialEntry) {
        l.loadSelectionForInitialEntry = [loader](QString corpus, int chapter, int test) {
            return loader->loadSelectionForInitialEntry(corpus, chapter, test);
        };
    }
    if (!l.hydrateSelection) {
        l.hydrateSelection = [loader](DictationSelection selection) {
            return loader->hydrateSelection(std::move(selection));
        };
    }
    if (!l.loadNextSelection) {
        l.loadNextSelection = [loader](QString corpus, int chapter, int test) {
            return loader->loadNextSelection(corpus, chapter, test);
        };
    }
    if (!l.loadFirstSelection) {
        l.loadFirstSelection = [loader](QString corpus) {
            return loader->loadFirstSelection(corpus);
        };
    }
    if (!l.refreshTranslationLanguage) {
        l.refreshTranslationLanguage = [loader](DictationSelection selection,
                                                QStringList languages) {
            return loader->refreshTranslationLanguage(std::move(selection), languages);
        };
    }
    if (!l.clearCache) {
        l.clearCache = [] { DictationCorpusLoader::clearCache(); };
    }
    DataActions& d = m_inputs.data;
    // The data service is created only if at least one of the three hooks is missing. With all
    // three supplied, m_dataService stays null, and dispose checks for that.
    if (!d.importSection || !d.exportSection || !d.replaceSection) {
        m_dataService = std::make_shared<DictationSectionDataService>(
            PracticeDataStorage{}, std::make_unique<BackendApi>());
        DictationSectionDataService* service = m_dataService.get();
        if (!d.importSection) {
            d.importSection = [service](DictationSelection s) {
                return service->importSection(std::move(s));
            };
        }
        if (!d.exportSection) {
            d.exportSection = [service](DictationSelection s) {
                return service->exportSection(std::move(s));
            };
        }
        if (!d.replaceSection) {
            // Shared: the section editor's save may run after this controller has gone.
            d.replaceSection = [shared = m_dataService](DictationSelection s, TestData t) {
                return shared->replaceSection(std::move(s), std::move(t));
            };
        }
    }
    Images& images = m_inputs.images;
    if (!images.attachToWords) {
        images.attachToWords = [](const QList<WordData>& words) {
            return WordImageLinkService().attachToWords(words);
        };
    }
    if (!images.attachFromCache) {
        images.attachFromCache = [](QList<WordData> words, QString language) {
            return WordImageLinkService().attachToWordsFromCache(std::move(words), language);
        };
    }
    if (!images.prepareForDictation) {
        images.prepareForDictation = [](QString language) {
            return WordImageLinkService().prepareForDictation(language);
        };
    }
    if (!m_inputs.shuffle) {
        m_inputs.shuffle = [](QList<WordData>& words) {
            std::shuffle(words.begin(), words.end(), *QRandomGenerator::global());
        };
    }
    if (!m_inputs.message) {
        m_inputs.message = [](const QString& text, bool error, bool success) {
            if (error) {
                AppInfoMessage::showError(text);
            } else if (success) {
                AppInfoMessage::showSuccess(text);
            } else {
                AppInfoMessage::showInfo(text);
            }
        };
    }
    if (!m_inputs.confirm) {
        m_inputs.confirm = [](QString title, QString text, QString confirm) {
            return showAppConfirm(nullptr, title, text, confirm);
        };
    }
}

// Clears the flag that running coroutines and timer callbacks share with the controller. They hold
// their own reference to it, so they can read it after this object is gone and stop before they
// touch any member.
DictationSectionController::~DictationSectionController() {
    *m_alive = false;
    dispose();
}

// A missing mounted hook counts as mounted. This reads members, so code resuming from a wait must
// test the alive flag first and call this only if that flag is still true.
bool DictationSectionController::mounted() const {
    return !m_disposed && (!m_inputs.mounted || m_inputs.mounted());
}

// A load is current while no later beginSectionLoad has raised the counter. If load 4 is waiting
// when load 5 begins, load 4 finds 5 in the state on waking and returns without changing anything,
// leaving the processing display to load 5.
bool DictationSectionController::isCurrentSectionLoad(int generation) const {
    return mounted() && m_inputs.state->sectionState.loadGeneration == generation;
}

// State changes that the page has to notice go through here. The callbacks passed in capture
// locals by reference, so an update hook must run the change before it returns and must not keep
// it for later.
void DictationSectionController::runUpdate(const std::function<void()>& change) {
    if (m_inputs.update) {
        m_inputs.update(change);
    } else {
        change();
    }
}

// Messages are dropped once the page is gone. Error takes precedence over success in the default
// hook, and with both false the text appears as plain information.
void DictationSectionController::show(const QString& text, bool error, bool success) {
    if (mounted()) {
        m_inputs.message(text, error, success);
    }
}

void DictationSectionController::startProcessing(const QString& label, bool blocksInteraction) {
    if (m_inputs.processing) {
        m_inputs.processing->start(label, blocksInteraction);
    }
}

void DictationSectionController::updateProcessing(const QString& text) {
    if (m_inputs.processing) {
        m_inputs.processing->update(text);
    }
}

void DictationSectionController::finishProcessing() {
    if (m_inputs.processing) {
        m_inputs.processing->finish();
    }
}

// An empty status is ignored, so the label already on display stays instead of being blanked
// between two loader steps.
void DictationSectionController::forwardCorpusStatus() {
    const QString text = m_loader ? m_loader->statusText() : QString();
    if (!text.isEmpty()) {
        updateProcessing(text);
    }
}

// Starts a load and returns its number. Raising the counter makes earlier loads stale, so it comes
// before anything else is stopped. Playback, waveform, review timer and voice control are then
// halted, since they still work on the old section. What happens to the old content depends on
// whether a section was ever installed.
int DictationSectionController::beginSectionLoad(const QString& label, bool reuseProcessingTask) {
    DictationState& state = *m_inputs.state;
    const bool hadSection = m_hasLoadedSection;
    const int generation = ++state.sectionState.loadGeneration;

    if (m_inputs.resetPlaybackForSectionChange) {
        m_inputs.resetPlaybackForSectionChange();
    }
    if (DictationReferenceWaveformApi* waveform =
            m_inputs.referenceWaveform ? m_inputs.referenceWaveform() : nullptr) {
        waveform->resetForSectionChange();
    }
    DictationReviewState& review = state.reviewState;
    if (review.reviewTimer) {
        review.reviewTimer->stop();
    }
    review.reviewActive = false;
    review.wrongLoopActive = false;
    review.reviewSecondsLeft = 0;
    if (DictationVoiceControllerApi* voice = m_inputs.voice ? m_inputs.voice() : nullptr) {
        voice->stopForNavigation(false);
    }
    if (m_inputs.clearAudioSources) {
        m_inputs.clearAudioSources();
    }

    DictationModeState& mode = *state.modeState;
    // Content is wiped only while no section has been installed. Later loads keep the old chapter,
    // words and position in the state, so the page still has something to show and a failed switch
    // can fall back to it.
    if (!hadSection) {
        state.currentChapter.reset();
        state.setCurrentTest(std::nullopt);
        state.setWordList({});
        state.currentIndex = 0;
        state.inputState->activeListIndex = 0;
        mode.articleFurthestIndex = 0;
        state.inputState->listAnswers.clear();
        mode.listWindowStart = 0;
        mode.listWindowCount = 0;
        mode.listEditIndex.reset();
    }
    state.inputState->setSharedInputText(QString());
    mode.sectionCompleted = false;
    mode.completionPendingAfterReview = false;
    // The review session gets a temporary key for each load, for example loading:5, until
    // installSelection gives it the key of the installed section.
    if (review.reviewSession) {
        review.reviewSession->reset(QStringLiteral("loading:%1").arg(generation));
    }
    state.sectionState.loadError.reset();
    state.sectionState.requestModeSettings = false;
    if (!hadSection) {
        mode.setArticleShowWords({});
        mode.isArticle = false;
    }
    if (!mounted()) {
        return generation;
    }
    // The full loading state is used only for the first section. With a section already on
    // display, isLoading stays false and the processing task below blocks interaction instead.
    runUpdate([&state, hadSection, label] {
        state.isLoading = !hadSection;
        state.sectionState.loadingLabel = label;
        state.sectionState.loadingProgress.reset();
    });
    // An open task is relabelled instead of started again when the caller asks for reuse, as
    // happens after loadNextSelection has already opened one. If that task has meanwhile gone, a
    // new one is started.
    if (!reuseProcessingTask || !state.sectionState.processingTask) {
        startProcessing(label, hadSection);
    } else {
        updateProcessing(label);
    }
    return generation;
}

// Loads the section the page was opened with. It begins the load itself and then has
// applySelectionWith continue under the same number. Chapter and section default to 0 when the
// entry names none.
QCoro::Task<> DictationSectionController::loadChapterData() {
    auto alive = m_alive;
    const int generation = beginSectionLoad(uiText("loading.page.data"));
    const DictationSectionEntry entry =
        m_inputs.configuration ? m_inputs.configuration().section : DictationSectionEntry{};
    std::exception_ptr failure;
    std::optional<DictationSelection> selection;
    try {
        auto load = m_inputs.loader.loadSelectionForInitialEntry(
            m_inputs.state->corpusName, static_cast<int>(entry.chapterIndex.value_or(0)),
            static_cast<int>(entry.testIndex.value_or(0)));
        selection = co_await std::move(load);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive || !isCurrentSectionLoad(generation)) {
        co_return;
    }
    if (!failure && selection) {
        ApplyOptions options;
        options.showMessage = false;
        options.checkOnlineSection = true;
        // Without this, applySelectionWith would begin a second load, raise the counter again and
        // repeat all the resets. The generation check just above guarantees that the counter still
        // holds this load's number when it is read there.
        options.continueCurrentLoad = true;
        options.resumeWordIndex = entry.wordIndex;
        options.requestModeSettings = entry.startInListenOnlyMode;
        co_await applySelectionWith(std::move(*selection), options);
        co_return;
    }
    // Three causes are told apart: the loader threw, the entry names no book, or the book is named
    // but the section was not found. In the last case the position is added, so chapter 2 and
    // section 3 end in (2:3).
    QString reason;
    if (failure) {
        reason = UiI18nArg(failure).text();
    } else if (!entry.corpusName || entry.corpusName->trimmed().isEmpty()) {
        reason = uiText("common.no.book.sectionSpecifiedPractice");
    } else {
        reason = uiText("common.found.specified.wordParagraphValue", {*entry.corpusName}) +
                 QStringLiteral("(%1:%2)")
                     .arg(entry.chapterIndex.value_or(0))
                     .arg(entry.testIndex.value_or(0));
    }
    setSectionLoadError(generation, uiText("common.fetch.book.dataFailed", {reason}), true);
}

QCoro::Task<> DictationSectionController::applySelection(DictationSelection selection,
                                                         bool showMessage,
                                                         bool checkOnlineSection,
                                                         bool requestModeSettings) {
    ApplyOptions options;
    options.showMessage = showMessage;
    options.checkOnlineSection = checkOnlineSection;
    options.requestModeSettings = requestModeSettings;
    return applySelectionWith(std::move(selection), options);
}

// The common path for putting a selection on the page. In order: flush old progress, optionally
// hydrate, merge live results, settle the chosen section, attach cached images, pick the words,
// commit the position, install. After each wait that could let another load in, a stale load
// leaves before it writes state.
QCoro::Task<> DictationSectionController::applySelectionWith(DictationSelection selection,
                                                             ApplyOptions options) {
    auto alive = m_alive;
    DictationState& state = *m_inputs.state;
    // Copied before beginSectionLoad, which clears the chapter when no section has been installed
    // yet. The copies also keep the old book and chapter to compare with, because installSelection
    // overwrites them.
    const std::optional<ChapterData> liveChapter = state.currentChapter;
    const int liveChapterIndex = state.chapterIndex;
    const QString liveCorpusName = state.corpusName;
    // The reuse request is good for one call. It is cleared here whether or not it is used, so
    // that it cannot leak into a later, unrelated load.
    const bool reuseProcessing = options.continueCurrentLoad ? false : m_reuseProcessingOnNextApply;
    m_reuseProcessingOnNextApply = false;
    const bool firstInstall = !m_hasLoadedSection;
    const bool bookChanged =
        m_hasLoadedSection && state.corpusName.trimmed() != selection.corpusName.trimmed();
    const int generation = options.continueCurrentLoad
                               ? state.sectionState.loadGeneration
                               : beginSectionLoad(uiText("common.processing"), reuseProcessing);

    std::exception_ptr failure;
    try {
        // Pending progress of the section being left is written before anything replaces it. If
        // the flush throws, the switch is abandoned and the old section stays installed.
        if (m_hasLoadedSection && m_inputs.persistence.flush) {
            auto flush = m_inputs.persistence.flush();
            co_await std::move(flush);
        }
        if (m_inputs.processing) {
            auto frame = m_inputs.processing->waitForVisibleFrame();
            co_await std::move(frame);
        }
        if (!*alive || !isCurrentSectionLoad(generation)) {
            co_return;
        }
        updateProcessing(uiText("loading.page.data"));
        if (options.checkOnlineSection) {
            updateProcessing(uiText("common.dictation.checking.sectionVersion"));
            auto hydrate = m_inputs.loader.hydrateSelection(selection);
            selection = co_await std::move(hydrate);
            if (!*alive || !isCurrentSectionLoad(generation)) {
                co_return;
            }
        }
        // Done after hydration, since hydration replaces the whole selection and would otherwise
        // discard the merged values.
        selection = mergeLivePracticeStateIntoSelection(selection, liveChapter, liveChapterIndex,
                                                        liveCorpusName);
        QList<TestData> sections = selection.chapter.chapterData;
        const int testIndex = selection.testIndex;
        if (sections.isEmpty() || testIndex < 0 || testIndex >= sections.size()) {
            setSectionLoadError(generation, uiText("common.specified.small.paragraphsExistWriting"),
                                options.showMessage);
            co_return;
        }
        // Leaves exactly one section marked as selected and renumbers the words of that one only.
        // Both must happen before test is copied from the list below, or the copy and the chapter
        // would differ.
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const bool chosen = i == testIndex;
            if (chosen) {
                sections[i] = withNormalizedWordIndices(sections[i]);
            }
            if (sections[i].selected != chosen) {
                sections[i].selected = chosen;
            }
        }
        // The chapter's entry may come without words while the selection's own test has them. In
        // that case the test takes over the entry, renumbered and marked as selected like the
        // normal case.
        if (sections[testIndex].wordsData.isEmpty() && !selection.test.wordsData.isEmpty()) {
            TestData own = withNormalizedWordIndices(selection.test);
            own.selected = true;
            sections[testIndex] = own;
        }
        TestData test = sections[testIndex];
        ChapterData chapter = selection.chapter;
        chapter.chapterData = sections;
        DictationSelection imageSelection = selection;
        imageSelection.corpusLabel = labelFor(selection);
        imageSelection.chapter = chapter;
        imageSelection.test = test;
        const QString language = WordImageSearchText::languageForSelection(imageSelection);

        // This first pass uses the image cache alone, so the section does not wait for the image
        // index to be prepared. That slower step runs detached after the install.
        auto attach = m_inputs.images.attachFromCache(test.wordsData, language);
        const QList<WordData> withImages = co_await std::move(attach);
        if (!*alive || !isCurrentSectionLoad(generation)) {
            co_return;
        }
        if (!test.wordsData.isEmpty()) {
            test.wordsData = withImages;
            sections[testIndex] = test;
            chapter.chapterData = sections;
        }
        selection = imageSelection;
        selection.chapter = chapter;
        selection.test = test;

        const QList<WordData> words = practiceWordsFor(test, options.includePassedWords);
        updateProcessing(uiText("common.i.read.wordReadyAudio", {static_cast<int>(words.size())}));
        // An empty practice list is not always an error. If only the wrong-word filter emptied it,
        // the section is installed with no words and the mode settings are requested, so the
        // learner can choose another range. Otherwise the load fails, for instance when the words
        // have all been passed.
        if (words.isEmpty()) {
            if (shouldOfferAllWordsForEmptyWrongRange(test, options.includePassedWords)) {
                installSelection(selection, chapter, test, {}, std::nullopt, true);
                m_hasLoadedSection = true;
                runUpdate([&state] {
                    state.isLoading = false;
                    state.sectionState.loadingProgress.reset();
                });
                finishProcessing();
                show(uiText("select.other.data.disableWrongOnly"));
            } else {
                setSectionLoadError(generation, uiText("common.small.section.unpraktikableWordData"),
                                    options.showMessage);
            }
            co_return;
        }
        if (!isCurrentSectionLoad(generation)) {
            co_return;
        }
        const int resume = resumeWordListIndex(words, options.resumeWordIndex);
        // The position is committed before the install, so a failed commit ends in the catch block
        // with the previous section still in the state. The word's originalIndex is stored, not
        // its list position, because a shuffled list would make the position meaningless next
        // time.
        if (m_inputs.persistence.commitPositionSnapshot) {
            auto commit = m_inputs.persistence.commitPositionSnapshot(
                chapter.chapterCorrectRate, selection.chapterIndex, selection.corpusName, test.id,
                testIndex, words[resume].originalIndex);
            co_await std::move(commit);
        }
        if (!*alive || !isCurrentSectionLoad(generation)) {
            co_return;
        }
        installSelection(selection, chapter, test, words, options.resumeWordIndex,
                         options.requestModeSettings);
        // Set only after installSelection, which reads the flag to tell a first entry from a
        // switch.
        m_hasLoadedSection = true;
        runUpdate([&state] {
            state.isLoading = false;
            state.sectionState.loadingProgress.reset();
        });
        finishProcessing();
        if (!isCurrentSectionLoad(generation)) {
            co_return;
        }
        // Switching sections within a book does not start another refresh; it relies on the cached
        // images attached above. Only the first install and a change of book prepare the index
        // again.
        if (firstInstall || bookChanged) {
            startDetached(refreshImageIndexAndRebind(selection.chapterIndex, selection.corpusName,
                                                     language, generation, test.id, testIndex));
        }
        if (options.showMessage) {
            show(uiText("common.switched.value.value", {chapter.chapterName, test.name}), false,
                 true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The error is reported only if the controller still exists, and setSectionLoadError then
    // checks the load number, so a late failure of an abandoned load does not disturb the newer
    // one.
    if (failure && *alive) {
        setSectionLoadError(generation, uiText("common.fetch.book.dataFailed", {failure}),
                            options.showMessage);
    }
}

QList<WordData> DictationSectionController::practiceWordsFor(const TestData& test) {
    return practiceWordsFor(test, false);
}

// Builds the list to practise. With includePassedWords the whole section is taken, which also
// bypasses the wrong-word filter; otherwise the filtered list is used without passed words.
// Shuffling comes last and changes the order only, so originalIndex still leads back to the word
// in the section.
QList<WordData> DictationSectionController::practiceWordsFor(const TestData& test,
                                                             bool includePassedWords) {
    QList<WordData> words;
    if (includePassedWords) {
        words = test.wordsData;
    } else {
        for (const WordData& word : test.getCurrentWordList(m_inputs.state->modeState->wrongWordMode)) {
            if (!word.pass) {
                words.append(word);
            }
        }
    }
    words = m_inputs.images.attachToWords(words);
    if (m_inputs.state->modeState->shufflePlaybackEnabled) {
        m_inputs.shuffle(words);
    }
    return words;
}

// True only if wrong-word mode alone is what emptied the list: some word is still to be practised,
// yet none is both incorrect and unpassed. Three unpassed correct words give true. Add one
// unpassed incorrect word and it is false, and it is also false if all three are passed.
bool DictationSectionController::shouldOfferAllWordsForEmptyWrongRange(
    const TestData& test, bool includePassedWords) const {
    if (includePassedWords || !m_inputs.state->modeState->wrongWordMode ||
        test.wordsData.isEmpty()) {
        return false;
    }
    const bool anyUnpassed = std::any_of(test.wordsData.begin(), test.wordsData.end(),
                                         [](const WordData& w) { return !w.pass; });
    const bool anyWrong = std::any_of(test.wordsData.begin(), test.wordsData.end(),
                                      [](const WordData& w) { return !w.correct && !w.pass; });
    return anyUnpassed && !anyWrong;
}

// Writes a fully prepared section into the state in one update. It does no checks of its own, so
// the caller must have confirmed that the load is still current. An empty word list is allowed and
// leaves the position at 0.
void DictationSectionController::installSelection(const DictationSelection& selection,
                                                  const ChapterData& chapter, const TestData& test,
                                                  const QList<WordData>& words,
                                                  std::optional<qint64> resumeWordIndex,
                                                  bool requestModeSettings) {
    DictationState& state = *m_inputs.state;
    // Relies on callers setting m_hasLoadedSection after this call. Set earlier, the first section
    // would be treated as a switch and not as a fresh entry.
    const bool freshEntry = !m_hasLoadedSection;
    const DictationPageConfiguration* configuration =
        m_inputs.configuration ? &m_inputs.configuration() : nullptr;
    runUpdate([&] {
        state.corpusName = selection.corpusName;
        state.corpusLabel = labelFor(selection);
        DictationModeState& mode = *state.modeState;
        // An article setting in the page configuration, whether true or false, overrides the
        // selection. Only when it is unset does the selection decide.
        const std::optional<bool> articleEntry =
            configuration ? configuration->article.isArticle : std::nullopt;
        mode.isArticle = articleEntry.value_or(selection.isArticle);
        mode.setArticleShowWords({});
        state.chapterIndex = selection.chapterIndex;
        state.testIndex = selection.testIndex;
        state.currentChapter = chapter;
        state.setCurrentTest(test);
        state.setWordList(words);
        // The baseline is a snapshot of the state itself, so it has to follow the chapter, test
        // and word list assignments. It is reset first so that no baseline of the previous section
        // remains when no snapshot can be taken.
        state.sectionState.chapterBaseline.reset();
        if (std::optional<Json> taken = chapter_snapshot::chapterSnapshotForPersistence(state)) {
            state.sectionState.chapterBaseline = DictationSectionState::ChapterBaseline{
                state.corpusName, state.chapterIndex, std::move(*taken)};
        }
        // Same words and same saved index as in applySelectionWith, so this gives the position
        // that was just committed. The furthest article position and the active list row start
        // from it too.
        const int index = resumeWordListIndex(words, resumeWordIndex);
        state.currentIndex = index;
        mode.articleFurthestIndex = index;
        state.inputState->activeListIndex = index;
        state.sectionState.practiceStartedAt = clockNow();
        mode.sectionCompleted = false;
        mode.completionPendingAfterReview = false;
        state.reviewState.reviewActive = false;
        state.reviewState.reviewSecondsLeft = 0;
        state.inputState->setSharedInputText(QString());
        mode.applySectionEntryMode(freshEntry, configuration &&
                                                   configuration->section.startInListenOnlyMode);
        state.initializeListModeInputs();
        // In list mode the window opens at the resumed word; in other modes, or with no words, it
        // starts at 0.
        mode.listWindowStart = mode.isListMode() && !words.isEmpty() ? index : 0;
        mode.listWindowCount = 1;
        mode.listEditIndex.reset();
        state.sectionState.loadError.reset();
        state.sectionState.requestModeSettings = requestModeSettings;
    });
    state.notifyCurrentWordChanged();
    notifyWordListChanged();
    if (state.reviewState.reviewSession) {
        state.reviewState.reviewSession->reset(state.currentDictationSectionKey());
    }
}

// Stricter than the load number alone: book, chapter, section position and section id must match
// as well, because the refresh runs detached and writes into whatever section is installed at that
// time.
bool DictationSectionController::isCurrentImageRefreshTarget(int generation,
                                                             const QString& corpusName,
                                                             int chapterIndex, int testIndex,
                                                             const QString& testId) const {
    const DictationState& state = *m_inputs.state;
    return isCurrentSectionLoad(generation) && state.corpusName.trimmed() == corpusName.trimmed() &&
           state.chapterIndex == chapterIndex && state.testIndex == testIndex &&
           state.currentTest && state.currentTest->id == testId;
}

// Prepares the image index and then corrects the pictures of the installed section. The arguments
// are taken by value because the task is detached and outlives the locals of the load that started
// it.
QCoro::Task<> DictationSectionController::refreshImageIndexAndRebind(int chapterIndex,
                                                                     QString corpusName,
                                                                     QString language,
                                                                     int generation,
                                                                     QString testId,
                                                                     int testIndex) {
    auto alive = m_alive;
    try {
        auto prepare = m_inputs.images.prepareForDictation(language);
        co_await std::move(prepare);
        if (!*alive ||
            !isCurrentImageRefreshTarget(generation, corpusName, chapterIndex, testIndex, testId)) {
            co_return;
        }
        DictationState& state = *m_inputs.state;
        auto attach = m_inputs.images.attachFromCache(state.currentTest->wordsData, language);
        const QList<WordData> attached = co_await std::move(attach);
        if (!*alive ||
            !isCurrentImageRefreshTarget(generation, corpusName, chapterIndex, testIndex, testId)) {
            co_return;
        }
        const WordLookup lookup(attached);
        bool changed = false;
        // Works on the words as they are in the state now, after the waits, and changes their
        // image fields only. Answers given while the index was being prepared are therefore kept.
        // List order and length stay the same, and words without a counterpart pass through
        // untouched.
        auto rebuild = [&lookup, &changed](const QList<WordData>& words) {
            QList<WordData> result = words;
            for (WordData& word : result) {
                const WordData* counterpart = lookup.find(word);
                if (counterpart && imageMappingChanged(word, *counterpart)) {
                    word = withImageMapping(word, *counterpart);
                    changed = true;
                }
            }
            return result;
        };
        const QList<WordData> sectionWords = rebuild(state.currentTest->wordsData);
        const QList<WordData> listWords = rebuild(state.wordList());
        // With identical pictures nothing is written or announced, so views are not rebuilt for no
        // reason.
        if (!changed) {
            co_return;
        }
        runUpdate([&] {
            for (const WordData& word : sectionWords) {
                state.replaceCurrentTestWord(word);
            }
            state.setWordList(listWords);
            // The chapter has its own copy of the section. It is updated after the test words so
            // that later snapshots and section switches see the new pictures too.
            if (state.currentChapter && state.currentTest) {
                if (auto at = sectionIndexById(*state.currentChapter, state.currentTest->id)) {
                    state.currentChapter->chapterData[*at] = *state.currentTest;
                }
            }
        });
        state.notifyCurrentWordChanged();
        notifyWordListChanged();
    } catch (...) {
        // A stale image index only costs pictures.
    }
}

// Ends a failed load. If a section is already installed it stays usable and no error is kept in
// the state, so the message is the only sign of the failure. If none is installed, the error text
// is stored and the content cleared. A stale load returns before it can close the newer load's
// processing task.
void DictationSectionController::setSectionLoadError(int generation, const QString& text,
                                                     bool showMessage) {
    if (!isCurrentSectionLoad(generation)) {
        return;
    }
    finishProcessing();
    DictationState& state = *m_inputs.state;
    const bool hadSection = m_hasLoadedSection;
    runUpdate([&] {
        state.isLoading = false;
        state.sectionState.loadingProgress.reset();
        if (hadSection) {
            state.sectionState.loadError.reset();
            return;
        }
        state.sectionState.loadError = text;
        state.currentChapter.reset();
        state.setCurrentTest(std::nullopt);
        state.setWordList({});
        state.currentIndex = 0;
        state.modeState->articleFurthestIndex = 0;
        state.inputState->activeListIndex = 0;
    });
    if (!hadSection) {
        state.notifyCurrentWordChanged();
        notifyWordListChanged();
    }
    if (showMessage) {
        show(text);
    }
}

// Fetches the section that follows but does not install it. On success the processing task stays
// open, and the reuse flag makes the next applySelection continue it, so the display does not
// flicker between the two calls.
QCoro::Task<std::optional<DictationSelection>> DictationSectionController::loadNextSelection(
    int chapterIndex, int testIndex) {
    auto alive = m_alive;
    // The save of the completed section has to end before the next selection is worked out. An
    // exception from it passes straight to the caller; no processing task has been opened at that
    // point, so there is nothing to undo.
    if (m_inputs.persistence.waitForSectionCompletionSave) {
        auto save = m_inputs.persistence.waitForSectionCompletionSave();
        co_await std::move(save);
    }
    bool openedOverlay = false;
    if (*alive && m_hasLoadedSection && mounted()) {
        m_reuseProcessingOnNextApply = true;
        startProcessing(uiText("common.processing"), true);
        openedOverlay = true;
    }
    std::exception_ptr failure;
    std::optional<DictationSelection> next;
    try {
        if (m_inputs.persistence.flush) {
            auto flush = m_inputs.persistence.flush();
            co_await std::move(flush);
        }
        auto load = m_inputs.loader.loadNextSelection(m_inputs.state->corpusName, chapterIndex,
                                                      testIndex);
        next = co_await std::move(load);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without a next section no applySelection need follow, so both the open task and the reuse
    // flag are taken back here. Left alone, the task would keep blocking the page.
    if ((failure || !next) && openedOverlay && *alive) {
        m_reuseProcessingOnNextApply = false;
        finishProcessing();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return next;
}

QCoro::Task<std::optional<DictationSelection>> DictationSectionController::loadFirstSelection() {
    return m_inputs.loader.loadFirstSelection(m_inputs.state->corpusName);
}

// Announces a changed word list by raising the revision. Delayed calls are merged: five calls
// while one timer is running produce a single signal. A running timer is not restarted, so steady
// changes cannot postpone the signal indefinitely. An immediate call drops the pending timer, as
// its own signal covers those changes too.
void DictationSectionController::notifyWordListChanged(bool immediate) {
    if (!mounted()) {
        return;
    }
    if (immediate) {
        m_wordListNotifyTimer.reset();
        ++m_wordListRevision;
        emit wordListRevisionChanged();
        return;
    }
    if (m_wordListNotifyTimer && m_wordListNotifyTimer->isActive()) {
        return;
    }
    m_wordListNotifyTimer = m_inputs.timers();
    m_wordListNotifyTimer->start(kWordListNotifyDelayMs, false, [this, alive = m_alive] {
        if (!*alive || !mounted()) {
            return;
        }
        m_wordListNotifyTimer.reset();
        ++m_wordListRevision;
        emit wordListRevisionChanged();
    });
}

// Puts a changed word into all three places that hold it: the practice list, the current section
// and the chapter. The position is not checked here, so callers must pass a valid index into the
// practice list.
void DictationSectionController::replaceWordAt(int position, const WordData& word) {
    DictationState& state = *m_inputs.state;
    runUpdate([&] {
        QList<WordData> words = state.wordList();
        words[position] = word;
        state.setWordList(words);
        state.replaceCurrentTestWord(word);
        if (state.currentChapter && state.currentTest && state.testIndex >= 0 &&
            state.testIndex < state.currentChapter->chapterData.size()) {
            state.currentChapter->chapterData[state.testIndex] = *state.currentTest;
        }
    });
    // Views of the current word compare by version, position staying the same, so the version is
    // raised and the voice display and waveform are told directly. Changes to other words need
    // none of this.
    if (position == state.currentIndex) {
        ++state.currentWordVersion;
        if (m_inputs.voiceUiChanged) {
            m_inputs.voiceUiChanged();
        }
        if (DictationReferenceWaveformApi* waveform =
                m_inputs.referenceWaveform ? m_inputs.referenceWaveform() : nullptr) {
            waveform->updateCurrentWordAudio(true);
        }
    }
}

// Stores a new audio source for a word that was captured earlier. The list may have changed since,
// so the word is found by original index and its id must still match. Only the source is changed
// on the current copy, which keeps newer practice marks. An equal source is ignored.
void DictationSectionController::replaceWordAudioSource(const WordData& word,
                                                        const QString& source) {
    DictationState& state = *m_inputs.state;
    const std::optional<int> position = state.wordListPositionForOriginalIndex(word.originalIndex);
    if (!position || *position < 0 || *position >= state.wordList().size() ||
        state.wordList()[*position].id != word.id || !mounted()) {
        return;
    }
    WordData current = state.wordList()[*position];
    if (current.audioSrc == source) {
        return;
    }
    current.audioSrc = source;
    replaceWordAt(*position, current);
}

// Stores audio for one translation of a word. Besides the position and id checks, it drops the
// result if the word or its translation text has changed meanwhile, or if the language is no
// longer spoken, because the audio would then belong to other text.
void DictationSectionController::replaceWordTranslationAudioSource(const WordData& word,
                                                                   const QString& languageCode,
                                                                   const QString& source) {
    DictationState& state = *m_inputs.state;
    const QString trimmed = source.trimmed();
    const std::optional<int> position = state.wordListPositionForOriginalIndex(word.originalIndex);
    if (!position || *position < 0 || *position >= state.wordList().size() ||
        state.wordList()[*position].id != word.id || !mounted() || trimmed.isEmpty()) {
        return;
    }
    WordData current = state.wordList()[*position];
    const QString language = canonicalTranslationLanguage(languageCode);
    QStringList languages;
    for (const WordTranslation& t : current.translationsForSpeech()) {
        languages.append(canonicalTranslationLanguage(t.languageCode));
    }
    if (current.word != word.word || current.transStr != word.transStr ||
        !languages.contains(language)) {
        return;
    }
    for (const WordTranslation& t : current.translateList()) {
        if (canonicalTranslationLanguage(t.languageCode) == language &&
            t.audioSrc.trimmed() == trimmed) {
            return;
        }
    }
    // The first spoken language is the primary one. With languages A and B, audio for B is stored
    // in the list entry only, while audio for A is also copied to the word's own translation audio
    // fields further down.
    const bool primary = languages.value(0) == language;
    // A word without a translation list can keep its audio only in those own fields, so the check
    // for an unchanged source has to look there as well.
    if (current.translateList().isEmpty() && primary &&
        !current.translationAudioLanguage().trimmed().isEmpty() &&
        current.translationAudioSrc() == trimmed &&
        canonicalTranslationLanguage(current.translationAudioLanguage()) == language) {
        return;
    }
    // If the word has no list yet, one is built from the spoken translations so that the source
    // has an entry to go into. Entries in other languages keep their audio.
    QList<WordTranslation> list = current.translateList().isEmpty()
                                      ? current.translationsForSpeech()
                                      : current.translateList();
    for (WordTranslation& t : list) {
        if (canonicalTranslationLanguage(t.languageCode) == language) {
            t.audioSrc = trimmed;
        }
    }
    current.setTranslateList(list);
    if (primary) {
        current.setTranslationAudioSrc(trimmed);
        current.setTranslationAudioLanguage(language);
    }
    replaceWordAt(*position, current);
}

// Takes new versions of the words while keeping the order and selection the learner is working
// through. A list holding words 3 and 1 still holds 3 and 1 afterwards, even if the section has
// five words. Words that no longer exist drop out; if none is left, the whole section is used.
QList<WordData> DictationSectionController::refreshCurrentPracticeWords(const TestData& test) const {
    const QList<WordData> fresh = m_inputs.images.attachToWords(test.wordsData);
    const QList<WordData>& old = m_inputs.state->wordList();
    if (old.isEmpty()) {
        return fresh;
    }
    const WordLookup lookup(fresh);
    QList<WordData> result;
    for (const WordData& word : old) {
        if (const WordData* counterpart = lookup.find(word)) {
            result.append(*counterpart);
        }
    }
    if (result.isEmpty() && !fresh.isEmpty()) {
        return fresh;
    }
    return result;
}

// Brings the installed state in line with a section that has just been stored. It does nothing if
// another book or chapter is installed by now. A section that is open gets a full reset of
// playback and review, while any other section of the chapter only has its entry and the chapter
// statistics updated.
void DictationSectionController::replaceInMemory(const DictationSelection& selection,
                                                 const TestData& test) {
    DictationState& state = *m_inputs.state;
    if (state.chapterIndex != selection.chapterIndex || state.corpusName != selection.corpusName ||
        !mounted() || !state.currentChapter) {
        return;
    }
    const bool current = state.currentTest && state.currentTest->id == selection.test.id;
    // Captures the state and the test by reference, so it must have finished before this method
    // returns. That is why it goes through runSync or is called directly, and is never deferred.
    auto replace = [this, &state, &test, current] {
        ChapterData chapter = *state.currentChapter;
        // The chapter is edited as a copy and assigned later. A test whose id is not in the
        // chapter ends here with nothing changed, not even playback.
        const std::optional<int> at = sectionIndexById(chapter, test.id);
        if (!at) {
            return;
        }
        chapter.chapterData[*at] = test;
        // The rate is recalculated after the new section is in place and stored as text with two
        // decimals, so 87.5 becomes "87.50".
        chapter.chapterCorrectRate =
            QString::number(chapter.calculatedCorrectRate(), 'f', 2).toStdString();
        if (current) {
            if (DictationReferenceWaveformApi* waveform =
                    m_inputs.referenceWaveform ? m_inputs.referenceWaveform() : nullptr) {
                waveform->resetForSectionChange();
            }
            if (DictationVoiceControllerApi* voice = m_inputs.voice ? m_inputs.voice() : nullptr) {
                voice->stopForNavigation(false);
            }
            const QList<WordData> words = refreshCurrentPracticeWords(test);
            runUpdate([&] {
                state.currentChapter = chapter;
                state.setCurrentTest(test);
                state.setWordList(words);
                // Keeps the position inside the new list: position 7 with five words becomes 4.
                // The empty list is handled separately because clamp would get an upper bound of
                // -1, below its lower bound.
                state.currentIndex =
                    words.isEmpty() ? 0
                                    : std::clamp(state.currentIndex, 0,
                                                 static_cast<int>(words.size()) - 1);
                state.modeState->articleFurthestIndex = state.currentIndex;
                state.reviewState.reviewActive = false;
                state.reviewState.reviewSecondsLeft = 0;
                state.inputState->setSharedInputText(QString());
                state.modeState->setArticleShowWords({});
            });
            state.notifyCurrentWordChanged();
            if (state.reviewState.reviewSession) {
                state.reviewState.reviewSession->reset(state.currentDictationSectionKey());
            }
            if (m_inputs.cancelPreloads) {
                m_inputs.cancelPreloads();
            }
        } else {
            runUpdate([&] {
                state.currentChapter = chapter;
                state.refreshCurrentChapterPracticeStats();
            });
        }
        notifyWordListChanged();
    };
    if (current && m_inputs.processing) {
        m_inputs.processing->runSync(uiText("common.updating.book.index"), replace);
    } else {
        replace();
    }
}

// Stores a section and then updates memory, in that order, so a failed write leaves the installed
// state as it was and the exception goes to the caller.
QCoro::Task<> DictationSectionController::writeSection(DictationSelection selection,
                                                       TestData section) {
    auto alive = m_alive;
    // Held: the write outlives a page the learner leaves meanwhile, and a function's captures
    // live in the function.
    const std::function<void()> clearCache = m_inputs.loader.clearCache;
    const auto replaceSection = m_inputs.data.replaceSection;
    clearCache();
    auto write = replaceSection(selection, section);
    co_await std::move(write);
    // Cleared a second time because a load that ran during the write may have cached the old
    // contents again.
    clearCache();
    if (*alive) {
        replaceInMemory(selection, section);
    }
}

// Opens the editor on a section after installing it as the current one. Passed words are included,
// so a completed section can be opened although it has nothing left to practise.
QCoro::Task<> DictationSectionController::openEditor(DictationSelection selection) {
    auto alive = m_alive;
    ApplyOptions options;
    options.showMessage = false;
    options.includePassedWords = true;
    auto applying = applySelectionWith(selection, options);
    co_await std::move(applying);
    if (!*alive || !mounted()) {
        co_return;
    }
    DictationState& state = *m_inputs.state;
    // A load that failed or was superseded leaves another section installed: no editor then.
    if (!state.currentChapter || !state.currentTest || state.currentTest->id != selection.test.id) {
        co_return;
    }
    if (m_inputs.editor.cancelCurrentPlayback) {
        m_inputs.editor.cancelCurrentPlayback();
    }
    // Built from the installed state and not from the argument, because hydration and merging may
    // have changed the chapter and the section since the call.
    const DictationSelection target = DictationSelection::create(
        state.corpusName, state.corpusLabel, false, state.chapterIndex, state.testIndex,
        *state.currentChapter, *state.currentTest);
    SectionEditRequest request;
    request.section = *state.currentTest;
    request.account = m_inputs.editor.account ? m_inputs.editor.account() : std::nullopt;
    // The write reaches storage even when the dictation page has gone meanwhile; only the
    // in-memory refresh needs the page.
    QPointer<DictationSectionController> self(this);
    // The callback holds copies of the hooks and of the target and passes them on by value, so the
    // save coroutine owns all it needs. It must not reach for members directly, as the controller
    // may be gone when the editor saves.
    request.save = [self, alive, replace = m_inputs.data.replaceSection,
                    clearCache = m_inputs.loader.clearCache, target](TestData edited) {
        return saveEditedSection(self, alive, replace, clearCache, target, std::move(edited));
    };
    request.playWord = m_inputs.editor.playWord;
    if (m_inputs.editor.open) {
        auto opening = m_inputs.editor.open(std::move(request));
        co_await std::move(opening);
    } else {
        auto opening = openSectionEditPage(QStringLiteral("dictation-section-editor"),
                                           std::move(request), applicationSectionEditEnvironment());
        co_await std::move(opening);
    }
}

// Works without an instance: storage comes first, then the cache, and memory only if the
// controller still exists and is mounted. If the write throws, the cache and memory are left alone
// and the error reaches the editor.
QCoro::Task<> DictationSectionController::saveEditedSection(
    QPointer<DictationSectionController> self, std::shared_ptr<bool> alive,
    std::function<QCoro::Task<>(DictationSelection, TestData)> replace,
    std::function<void()> clearCache, DictationSelection target, TestData edited) {
    auto writing = replace(target, edited);
    co_await std::move(writing);
    if (clearCache) {
        clearCache();
    }
    if (self && *alive && self->mounted()) {
        self->replaceInMemory(target, edited);
    }
}

// Picks a replacement for the section and stores it through writeSection. An empty result ends
// quietly, with no message. Errors from picking and from writing are reported alike.
QCoro::Task<> DictationSectionController::importSection(DictationSelection selection) {
    auto alive = m_alive;
    std::exception_ptr failure;
    try {
        auto pick = m_inputs.data.importSection(selection);
        const std::optional<TestData> imported = co_await std::move(pick);
        if (!imported || !*alive) {
            co_return;
        }
        auto write = writeSection(selection, *imported);
        co_await std::move(write);
        if (*alive) {
            show(uiText("common.small.data.imported"), false, true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && *alive) {
        show(uiText("import.json.failed", {failure}), true);
    }
}

QCoro::Task<> DictationSectionController::exportSection(DictationSelection selection) {
    auto alive = m_alive;
    std::exception_ptr failure;
    try {
        auto save = m_inputs.data.exportSection(selection);
        const QString path = co_await std::move(save);
        // An empty path means no file was written, so no success message is shown.
        if (*alive && !path.trimmed().isEmpty()) {
            show(uiText("common.processing.result.saved"), false, true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && *alive) {
        show(uiText("export.failed.value", {failure}), true);
    }
}

// Erases the practice record of a section after a confirmation. It is refused in wrong-word mode,
// where the list being practised is derived from that very record. The state is checked again
// after the dialog, since the page may close while it is open.
QCoro::Task<> DictationSectionController::clearSection(DictationSelection selection) {
    auto alive = m_alive;
    if (!mounted()) {
        co_return;
    }
    if (m_inputs.state->modeState->wrongWordMode) {
        show(uiText("error.word.mode.cannotEmptyRecord"), true);
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto ask = m_inputs.confirm(QStringLiteral("common.clear.section.records"),
                                    QStringLiteral("common.clear.practice.dataConfirmation"),
                                    QStringLiteral("common.determine.emptiness"));
        const bool confirmed = co_await std::move(ask);
        if (!confirmed || !*alive) {
            co_return;
        }
        auto write = writeSection(selection, selection.test.clearPracticeState());
        co_await std::move(write);
        if (*alive) {
            show(uiText("common.small.record.empty"), false, true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && *alive) {
        show(uiText("common.short.part.failedValue", {failure}), true);
    }
}

// Reloads the translations of the installed section in the given languages, stores the result and
// then updates memory. It has no error handling of its own, so exceptions from the loader or the
// write pass to the caller. No result means nothing is stored.
QCoro::Task<> DictationSectionController::changeTranslationLanguage(QStringList languages) {
    auto alive = m_alive;
    DictationState& state = *m_inputs.state;
    if (!state.currentChapter || !state.currentTest) {
        co_return;
    }
    // A copy of the installed section is taken before the waits. Its book, chapter and section id
    // later tell replaceInMemory whether that section is still the open one.
    DictationSelection selection;
    selection.corpusName = state.corpusName;
    selection.corpusLabel = state.corpusLabel;
    selection.isArticle = state.modeState->isArticle;
    selection.chapterIndex = state.chapterIndex;
    selection.testIndex = state.testIndex;
    selection.chapter = *state.currentChapter;
    selection.test = *state.currentTest;
    auto refresh =
        m_inputs.loader.refreshTranslationLanguage(selection, canonicalTranslationLanguages(languages));
    const std::optional<DictationSelection> result = co_await std::move(refresh);
    if (!result || !*alive) {
        co_return;
    }
    auto write = m_inputs.data.replaceSection(selection, result->test);
    co_await std::move(write);
    if (*alive) {
        replaceInMemory(selection, result->test);
    }
}

// May be called early by the owner and again by the destructor; the second call does nothing. From
// here on mounted is false, so waiting loads stop at their next check and no further messages or
// list signals go out.
void DictationSectionController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    m_wordListNotifyTimer.reset();
    if (m_loader) {
        // Disconnected before the loader is disposed, so that a status change during its shutdown
        // does not reach the processing display.
        disconnect(m_loader.get(), nullptr, this, nullptr);
        m_loader->dispose();
    }
    if (m_dataService) {
        m_dataService->dispose();
    }
}

}  // namespace corvanta
