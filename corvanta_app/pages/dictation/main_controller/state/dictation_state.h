#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "dictation_practice_stats.h"
#include "dictation_state_parts.h"
#include "models/chapter_data.h"
#include "models/corpus_localized_metadata.h"
#include "models/test_data.h"
#include "models/word_data.h"

namespace corvanta {

// The live state of one dictation: plain fields the controllers change inside the page's update
// runner, plus the narrow notifiers views redraw from. It decides nothing about the flow.
class DictationState : public QObject {
    Q_OBJECT
    Q_PROPERTY(double correctRatePercent READ correctRatePercent NOTIFY correctRatePercentChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isPracticeFlowPaused READ isPracticeFlowPaused NOTIFY
                   isPracticeFlowPausedChanged)
    Q_PROPERTY(int currentWordRevision READ currentWordRevision NOTIFY currentWordRevisionChanged)
    Q_PROPERTY(int settingsRevision READ settingsRevision NOTIFY settingsRevisionChanged)
    Q_PROPERTY(int listSurfaceRevision READ listSurfaceRevision NOTIFY listSurfaceRevisionChanged)

public:
    // Whether a text is laid out as a long sentence; the answer surfaces supply the rule.
    using LongSentenceRule = std::function<bool(const QString& text)>;
    static void setLongSentenceRule(LongSentenceRule rule);
    static bool shouldUseLongSentenceLayout(const QString& text);

    explicit DictationState(QObject* parent = nullptr);
    ~DictationState() override;

    // The parts, created in this order.
    DictationInputState* const inputState;
    DictationAudioState* const audioState;
    DictationSectionState sectionState;
    DictationModeState* const modeState;
    DictationReviewState reviewState;

    std::optional<ChapterData> currentChapter;
    std::optional<TestData> currentTest;
    std::optional<QList<WordData>> currentTestWords;
    // The wordsData list last handed to setCurrentTest, compared by identity.
    std::optional<QList<WordData>> currentTestWordsSource;
    std::optional<QString> currentTestStatsId;
    std::optional<DictationTestPracticeStats> currentTestPracticeStats;
    std::optional<DictationChapterPracticeStats> currentChapterPracticeStats;
    QString corpusName = QStringLiteral("corvanta_corpus");
    QString corpusLabel;
    int chapterIndex = 0;
    int testIndex = 0;
    int currentIndex = 0;
    bool isLoading = true;
    bool voiceInputActive = false;
    double playbackSpeed = 1.0;
    QString audioAccent = QStringLiteral("mixed");
    bool readTranslationAudioEnabled = false;
    int readTranslationAudioDelaySeconds = 1;
    int audioRepeatCount = 1;
    int audioRepeatIntervalSeconds = 5;
    int practiceRepeatCount = 1;
    int currentWordVersion = 0;

    const QList<WordData>& wordList() const { return m_wordList; }
    void setWordList(const QList<WordData>& words);
    // One word of the list replaced where it stands, without copying the rest.
    void setWordListEntry(int index, const WordData& word);

    double correctRatePercent() const { return m_correctRatePercent; }
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);
    bool isPracticeFlowPaused() const { return m_isPracticeFlowPaused; }
    void setIsPracticeFlowPaused(bool paused);
    int currentWordRevision() const { return m_currentWordRevision; }
    int settingsRevision() const { return m_settingsRevision; }
    void bumpSettingsRevision();
    int listSurfaceRevision() const { return m_listSurfaceRevision; }
    void bumpListSurfaceRevision();
    // A review countdown started or ended: the answer surfaces show or hide its details.
    void notifyReviewChanged();

    bool hasCurrentWord() const;
    std::optional<WordData> currentWordData() const;
    QString targetWord() const;
    std::optional<int> boundedCurrentIndex() const;
    bool isAtLastPracticeWord() const;
    int inputTargetIndex() const;
    std::optional<WordData> inputTargetWordData() const;
    bool practiceRepeatPending() const;
    // Built byte for byte and compared as an opaque token: the separators are never escaped.
    QString currentDictationSectionKey() const;
    static QString currentDisplayLocale();
    CorpusLocalizedMetadata currentLocalizedMetadata() const;
    QString currentCorpusDisplayLabel() const;
    QString currentTestDisplayName() const;
    QString currentChapterDisplayName() const;

    void setCurrentTest(const std::optional<TestData>& test);
    QList<WordData> mutableCurrentTestWords();
    std::optional<DictationTestPracticeStats> ensureCurrentTestPracticeStats();
    std::optional<DictationChapterPracticeStats> ensureCurrentChapterPracticeStats();
    void refreshCurrentChapterPracticeStats();
    void applyCurrentTestWordChange(int index, const WordData& word);
    bool replaceCurrentTestWord(const WordData& word);
    std::optional<int> wordListPositionForOriginalIndex(qint64 originalIndex);
    void notifyCurrentWordChanged();
    void initializeListModeInputs();
    bool usesTokenizedInput(bool longSentenceEnabled) const;

    bool isDisposed() const { return m_disposed; }
    void dispose();

Q_SIGNALS:
    void correctRatePercentChanged();
    void isPlayingChanged();
    void isPracticeFlowPausedChanged();
    void currentWordRevisionChanged();
    void settingsRevisionChanged();
    void listSurfaceRevisionChanged();
    void reviewChanged();

private:
    void setCorrectRatePercent(double value);
    void recomputeCorrectRate();

    void rebuildWordListPositions();
    void replaceWorkingWord(int index, const WordData& word);

    QList<WordData> m_wordList;
    // Positions of m_wordList by original index; every change of the list goes through the two
    // setters, which keep them.
    QHash<qint64, int> m_wordListPositions;
    double m_correctRatePercent = 0.0;
    bool m_isPlaying = false;
    bool m_isPracticeFlowPaused = true;
    int m_currentWordRevision = 0;
    int m_settingsRevision = 0;
    int m_listSurfaceRevision = 0;
    bool m_disposed = false;
};

// The answer surface the page shows, from the state and two page settings.
struct DictationStateUIExtension {
    static bool isLongSentenceInput(const DictationState& state, bool longSentenceEnabled);
    static bool isFocusWordInput(const DictationState& state, bool longSentenceEnabled,
                                 bool showInputBox);
};

}  // namespace corvanta
