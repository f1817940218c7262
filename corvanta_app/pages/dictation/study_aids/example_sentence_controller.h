#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/vocabulary_language.h"
#include "models/word_data.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/study/dictation_text_action_material.h"
#include "services/example_sentences/example_sentence_service.h"
#include "services/utils/completion_latch.h"
#include "services/utils/timers.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

class DictationState;

// What the example controller uses of the page; each function is read when called.
struct ExampleSentenceControllerInputs {
    std::function<bool()> mounted;
    // Runs a change and rebuilds the page.
    std::function<void(std::function<void()>)> update;
    QPointer<DictationState> state;
    std::function<bool()> longSentenceEnabled;
    std::function<bool()> showSentenceTranslation;
    // True while another page covers the dictation page.
    std::function<bool()> processingSuspended;
    DictationStudyPageData pageData;
    ExampleSentenceServiceOptions service;
    TimerFactory timers;
    // Runs a callback after the current frame; the event loop's next turn when unset.
    std::function<void(std::function<void()>)> afterFrame;
    AppProcessingController* processing = nullptr;
    std::function<QCoro::Task<QString>(VocabularyLanguage, QString)> translateWord;
    std::function<QCoro::Task<QString>(VocabularySpeaker, QString)> generateAudio;
    // The shared audio service's preload: whether the source is now a cached file.
    std::function<QCoro::Task<bool>(QString)> audioCached;
    std::function<void()> stopTransientAudio;
    // The dictionary's look-up of a selected piece of a sentence.
    std::function<QCoro::Task<>(QString)> lookUpSelection;
    // An error message for the learner; AppInfoMessage when unset.
    std::function<void(QString)> showError;
    // The personal-vocabulary favourite dialog; true when the word was stored.
    std::function<QCoro::Task<bool>(DictationFavoriteDialogRequest)> showFavoriteDialog =
        showDictationFavoriteDialog;
};

// The example sentences of one dictation page: when a word's sentences are loaded from the
// corpus, the per-word cache, the next word's preload, and the operations every example
// surface uses.
class ExampleSentenceController : public QObject, public DictationPendingWork {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr int kGlobalLoadWaitMs = 260;
    static constexpr int kKnownAudioNameLimit = 50;

    explicit ExampleSentenceController(ExampleSentenceControllerInputs inputs,
                                       QObject* parent = nullptr);
    ~ExampleSentenceController() override;

    static QString exampleWordKey(const WordData& word);
    static QString sentenceKey(const ExampleSentence& sentence);
    static std::optional<ExampleSentence> pickRandomExampleSentence(
        const QList<ExampleSentence>& sentences);
    static bool shouldSkipExampleMatchingFor(bool longSentenceInput, const QString& text);
    static QString exampleMatchTerm(const QString& sentence, const QString& word);
    static QString shortenSentence(const QString& sentence, const QString& term);
    static QString normalizeExampleSpeech(const QString& text);
    // "/audios/<locale>/<voice>/<name>.mp3" of a sentence's recorded speech.
    static QString knownExampleAudioSource(const QString& speechText,
                                           const VocabularySpeaker& speaker);

    int revision() const { return m_revision; }
    bool mounted() const;
    std::optional<WordData> currentStudyWord() const;
    bool shouldSkipExampleMatching(const WordData& word) const;

    QList<ExampleSentence> examplesForWord(const WordData& word) const;
    void ensureExamplesLoaded(const WordData& word);
    // The sentence texts the practice surfaces offer for a word, loading them at the first ask;
    // revisionChanged tells when they change.
    QStringList offeredExampleTexts(const WordData& word);
    // The translation of one of those texts; empty when it has none.
    QString offeredExampleTranslation(const WordData& word, const QString& text) const;
    void preloadNextExampleFor(const WordData& word);
    void preloadExamplesForWord(const WordData& word);

    DictationTextActionMaterial exampleSentenceActions(const ExampleSentence& sentence,
                                                       const QString& surfaceKey);
    QCoro::Task<> favoriteSentences(QList<ExampleSentence> sentences);
    QCoro::Task<QString> loadExampleAudioFallback(QString text,
                                                  std::optional<VocabularySpeaker> speaker);
    VocabularySpeaker exampleSpeakerForWord(const std::optional<WordData>& word) const;
    bool translationShown(const ExampleSentence& sentence) const;

    void setExampleAudioSurfaceKey();
    void setExampleAudioText();
    void mutateState(const std::function<void()>& change);
    void updateState(const std::function<void()>& change);

    void cancelPendingWork() override;
    void dispose() override;

    // The state the views read.
    const QSet<QString>& favoriteSentenceKeys() const { return m_favoriteSentenceKeys; }
    QHash<QString, bool>& translationVisibility() { return m_translationVisibility; }
    const QSet<QString>& favoritingSentenceKeys() const { return m_favoritingSentenceKeys; }
    QSet<QString>& expandedSentenceKeys() { return m_expandedSentenceKeys; }
    const std::optional<QString>& exampleAudioSurfaceKey() const { return m_exampleAudioSurfaceKey; }
    const std::optional<QString>& exampleAudioText() const { return m_exampleAudioText; }
    const QList<ExampleSentence>& shownSentences() const { return m_shownSentences; }
    const std::optional<QString>& shownWordKey() const { return m_shownWordKey; }
    const std::optional<QString>& loadingWordKey() const { return m_loadingWordKey; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const AppProcessingTaskPtr& processingTask() const { return m_processingTask; }
    bool hasExamplesFor(const QString& wordKey) const { return m_examplesByWordKey.contains(wordKey); }
    ExampleSentenceService& service() { return *m_service; }

Q_SIGNALS:
    void revisionChanged();

private:
    QCoro::Task<> loadExamples(WordData word);
    QCoro::Task<> waitBeforeGlobalExampleLoad();
    QCoro::Task<> preloadExamples(WordData word, QString key);
    QCoro::Task<> toggleExampleTranslation(ExampleSentence sentence, bool shown);
    void cancelExampleProcessingFromOverlay(const AppProcessingTask* task);
    void onCurrentWordChanged();
    bool isCurrentKey(const QString& key, const WordData& word) const;
    void showMessage(const QString& message);
    void raiseRevision();

    ExampleSentenceControllerInputs m_inputs;
    std::unique_ptr<ExampleSentenceService> m_service;
    int m_revision = 0;
    QSet<QString> m_favoriteSentenceKeys;
    QHash<QString, bool> m_translationVisibility;
    QSet<QString> m_favoritingSentenceKeys;
    QSet<QString> m_expandedSentenceKeys;
    std::optional<QString> m_exampleAudioSurfaceKey;
    std::optional<QString> m_exampleAudioText;
    QList<ExampleSentence> m_shownSentences;
    std::optional<QString> m_shownWordKey;
    QHash<QString, QList<ExampleSentence>> m_examplesByWordKey;
    QSet<QString> m_preloadingWordKeys;
    std::optional<QString> m_loadingWordKey;
    std::optional<QString> m_errorMessage;
    AppProcessingTaskPtr m_processingTask;
    int m_loadGeneration = 0;
    std::shared_ptr<Timer> m_globalLoadTimer;
    std::optional<CompletionLatch> m_globalLoadWaiter;
    bool m_disposed = false;
};

}  // namespace corvanta
