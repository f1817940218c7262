/*
 * Ties the section side of a dictation session to the page around it through one Inputs value of
 * callbacks and plain pointers, so single calls can be swapped out without touching the
 * controller. Most of the work is done by coroutines, which can be overtaken while suspended; the
 * private helpers therefore take a load number, or the corpus, chapter and section, to tell
 * whether a result still belongs to what is open. Outside observers follow the word list through a
 * revision number and its change signal, not through the list itself.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/dictation_selection.h"
#include "pages/dictation/section_editor/section_edit_controller.h"
#include "pages/dictation/main_controller/dictation_page_configuration.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/json.h"
#include "services/utils/timers.h"

namespace corvanta {

// Forward declarations are enough for the pointers below, but a unique_ptr to such a type can only
// be destroyed where the full type is known, which affects the destructor.
class DictationCorpusLoader;
class DictationSectionDataService;
class DictationSectionProcessing;
class DictationState;

// The stored selection with this session's answers laid over the sections they belong to,
// when both come from the same book and chapter.
DictationSelection mergeLivePracticeStateIntoSelection(const DictationSelection& selection,
                                                       const std::optional<ChapterData>& liveChapter,
                                                       int liveChapterIndex,
                                                       const QString& liveCorpusName);

// Where a resume word index lands in a practice list.
int resumeWordListIndex(const QList<WordData>& words, std::optional<qint64> resumeWordIndex);

// The section side of one dictation session: loads and installs sections, moves on after a
// completed one, writes new audio sources into the loaded words and imports, exports and
// clears one section's stored data.
class DictationSectionController final : public QObject, public DictationSectionControllerApi {
    Q_OBJECT
    Q_PROPERTY(int wordListRevision READ wordListRevision NOTIFY wordListRevisionChanged)

public:
    static constexpr int kWordListNotifyDelayMs = 300;

    // The corpus loader's calls; the controller's own loader serves those left empty.
    struct Loader {
        // The optional result lets the call answer that there is nothing to open without throwing.
        std::function<QCoro::Task<std::optional<DictationSelection>>(QString, int, int)>
            loadSelectionForInitialEntry;
        // Has no empty result, unlike the loads around it: it either hands back a whole selection
        // or throws. Argument and result travel by value, so the coroutine does not depend on the
        // caller's copy.
        std::function<QCoro::Task<DictationSelection>(DictationSelection)> hydrateSelection;
        std::function<QCoro::Task<std::optional<DictationSelection>>(QString, int, int)>
            loadNextSelection;
        std::function<QCoro::Task<std::optional<DictationSelection>>(QString)> loadFirstSelection;
        std::function<QCoro::Task<std::optional<DictationSelection>>(DictationSelection,
                                                                     QStringList)>
            refreshTranslationLanguage;
        std::function<void()> clearCache;
    };
    // The section data service's calls; the controller's own service serves those left empty.
    struct DataActions {
        // An empty optional means that no section was delivered, which is different from an
        // exception.
        std::function<QCoro::Task<std::optional<TestData>>(DictationSelection)> importSection;
        std::function<QCoro::Task<QString>(DictationSelection)> exportSection;
        std::function<QCoro::Task<>(DictationSelection, TestData)> replaceSection;
    };
    // The word image look-ups; the process's image link service when empty.
    struct Images {
        std::function<QList<WordData>(const QList<WordData>&)> attachToWords;
        std::function<QCoro::Task<QList<WordData>>(QList<WordData>, QString)> attachFromCache;
        std::function<QCoro::Task<>(QString)> prepareForDictation;
    };
    struct Persistence {
        std::function<QCoro::Task<>()> flush;
        // Json and strings are passed by value, so the snapshot stays as it was at the call even
        // if the session moves on while the write is suspended.
        std::function<QCoro::Task<>(Json, int, QString, QString, int, qint64)>
            commitPositionSnapshot;
        std::function<QCoro::Task<>()> waitForSectionCompletionSave;
    };
    // The section editor's opener and what it hands the page.
    struct Editor {
        std::function<void()> cancelCurrentPlayback;
        // The one-off word player; completes when the word has been played.
        std::function<QCoro::Task<>(WordData)> playWord;
        // A function and not a stored value, so the account is the one in force at the moment of
        // the call; an empty optional stands for no account.
        std::function<std::optional<LoginUser>()> account;
        // Pushes the page; the editor page of this library when unset.
        std::function<QCoro::Task<>(SectionEditRequest)> open;
    };
    struct Inputs {
        // A plain pointer, like processing below: the struct neither owns nor frees it, so whoever
        // fills Inputs must keep the object alive for as long as the controller uses it.
        DictationState* state = nullptr;
        std::function<bool()> mounted;
        std::function<void(std::function<void()>)> update;
        // Returns a reference, so the callback must refer to a configuration that outlives the
        // call and not to a temporary.
        std::function<const DictationPageConfiguration&()> configuration;
        // Nothing is shown while unset.
        DictationSectionProcessing* processing = nullptr;
        Persistence persistence;
        // Looked up on demand, as is voice, so the page may create or replace the collaborator
        // after the controller exists. Being a pointer, the answer can be null.
        std::function<DictationReferenceWaveformApi*()> referenceWaveform;
        std::function<DictationVoiceControllerApi*()> voice;
        std::function<void()> resetPlaybackForSectionChange;
        std::function<void()> clearAudioSources;
        std::function<void()> cancelPreloads;
        std::function<void()> voiceUiChanged;
        Loader loader;
        DataActions data;
        Images images;
        // Shuffles a practice list in place; a seeded generator when unset.
        std::function<void(QList<WordData>&)> shuffle;
        std::function<void(const QString& text, bool error, bool success)> message;
        // Takes keys: the dialog resolves them, so it follows a change of language.
        std::function<QCoro::Task<bool>(QString title, QString text, QString confirm)> confirm;
        TimerFactory timers;
        Editor editor;
    };

    using ApplyOptions = DictationSelectionApplyOptions;

    // Explicit because parent has a default, which would otherwise let an Inputs value turn into a
    // controller by implicit conversion.
    explicit DictationSectionController(Inputs inputs, QObject* parent = nullptr);
    // Must be defined in the source file: m_loader is a unique_ptr to a type that is incomplete
    // here, and a destructor defaulted in this header would not compile wherever it is
    // instantiated.
    ~DictationSectionController() override;

    int wordListRevision() const { return m_wordListRevision; }

    QCoro::Task<> loadChapterData() override;
    QCoro::Task<> applySelection(DictationSelection selection, bool showMessage,
                                 bool checkOnlineSection, bool requestModeSettings) override;
    QCoro::Task<> applySelectionWith(DictationSelection selection, ApplyOptions options) override;
    QList<WordData> practiceWordsFor(const TestData& test) override;
    // Has no default for the flag on purpose of overload choice: a call with one argument takes
    // the override above, and only a call with two arguments arrives here.
    QList<WordData> practiceWordsFor(const TestData& test, bool includePassedWords);
    QCoro::Task<std::optional<DictationSelection>> loadNextSelection(int chapterIndex,
                                                                     int testIndex) override;
    QCoro::Task<std::optional<DictationSelection>> loadFirstSelection() override;
    // The default argument follows the static type of the pointer used for the call, so it must
    // stay equal to any default given in the base interface.
    void notifyWordListChanged(bool immediate = true) override;

    bool canOpenEditor() const override { return true; }
    QCoro::Task<> openEditor(DictationSelection selection) override;

    void replaceWordAudioSource(const WordData& word, const QString& source) override;
    void replaceWordTranslationAudioSource(const WordData& word, const QString& languageCode,
                                           const QString& source) override;
    // This and the three calls after it are not overrides, so they are reachable only through the
    // concrete controller and not through DictationSectionControllerApi.
    QCoro::Task<> importSection(DictationSelection selection);
    QCoro::Task<> exportSection(DictationSelection selection);
    QCoro::Task<> clearSection(DictationSelection selection);
    QCoro::Task<> changeTranslationLanguage(QStringList languages);

    void dispose() override;

Q_SIGNALS:
    void wordListRevisionChanged();

private:
    bool mounted() const;
    // Takes the number a load carries. Loads are coroutines, so a second one can begin while the
    // first is suspended, and the first needs this answer before it touches shared state again.
    bool isCurrentSectionLoad(int generation) const;
    void runUpdate(const std::function<void()>& change);
    void show(const QString& text, bool error = false, bool success = false);
    int beginSectionLoad(const QString& labelKey, bool reuseProcessingTask = false);
    void setSectionLoadError(int generation, const QString& text, bool showMessage);
    bool shouldOfferAllWordsForEmptyWrongRange(const TestData& test,
                                               bool includePassedWords) const;
    void installSelection(const DictationSelection& selection, const ChapterData& chapter,
                          const TestData& test, const QList<WordData>& words,
                          std::optional<qint64> resumeWordIndex, bool requestModeSettings);
    // Strings come by value because references could dangle once the coroutine suspends. The
    // target is given in full, so it can be compared with what is open after the wait.
    QCoro::Task<> refreshImageIndexAndRebind(int chapterIndex, QString corpusName,
                                             QString language, int generation, QString testId,
                                             int testIndex);
    bool isCurrentImageRefreshTarget(int generation, const QString& corpusName, int chapterIndex,
                                     int testIndex, const QString& testId) const;
    void replaceWordAt(int position, const WordData& word);
    void replaceInMemory(const DictationSelection& selection, const TestData& test);
    // Static, so the coroutine has no hidden this: the write callback, the cache callback and both
    // values live in its own frame. Only self and alive lead back to the controller, and they have
    // to be checked after each suspension before it is used.
    static QCoro::Task<> saveEditedSection(
        QPointer<DictationSectionController> self, std::shared_ptr<bool> alive,
        std::function<QCoro::Task<>(DictationSelection, TestData)> replace,
        std::function<void()> clearCache, DictationSelection target, TestData edited);
    QList<WordData> refreshCurrentPracticeWords(const TestData& test) const;
    QCoro::Task<> writeSection(DictationSelection selection, TestData section);
    void startProcessing(const QString& labelKey, bool blocksInteraction);
    void updateProcessing(const QString& text);
    void finishProcessing();
    void forwardCorpusStatus();

    Inputs m_inputs;
    std::unique_ptr<DictationCorpusLoader> m_loader;
    // Shared, in contrast to the loader: a callback or coroutine holding a copy can keep the
    // service alive after the controller has let go of it.
    std::shared_ptr<DictationSectionDataService> m_dataService;
    std::unique_ptr<Timer> m_wordListNotifyTimer;
    int m_wordListRevision = 0;
    bool m_hasLoadedSection = false;
    bool m_reuseProcessingOnNextApply = false;
    bool m_disposed = false;
    // Complements a QPointer, which is cleared only in the QObject base destructor and so still
    // looks valid while this class's own destructor and members are being torn down. Copies of the
    // flag outlive the controller.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvanta
