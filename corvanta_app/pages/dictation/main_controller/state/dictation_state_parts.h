#pragma once

#include <QDateTime>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "dictation_practice_stats.h"
#include "services/utils/json.h"
#include "services/utils/timers.h"


namespace corvanta {

class AppProcessingTask;
class AudioPlayer;

// The one answer field's value: text, cursor and the input method's composing range. The QML
// field writes its edits here and follows `changed`.
class DictationAnswerField : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(int cursorPosition READ cursorPosition NOTIFY changed)
    Q_PROPERTY(bool composing READ isComposing NOTIFY changed)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    int cursorPosition() const { return m_cursor; }
    bool isComposing() const { return m_composing; }
    // Replaces text, cursor and composing state together, then notifies once.
    Q_INVOKABLE void setValue(const QString& text, int cursorPosition, bool composing = false);

Q_SIGNALS:
    void changed();

private:
    QString m_text;
    int m_cursor = 0;
    bool m_composing = false;
};

// Focus of an answer field. The one node holding the primary focus is known process-wide so
// that the keyboard can be dismissed without knowing which field has it.
class DictationFocusNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY focusChanged)

public:
    using QObject::QObject;
    ~DictationFocusNode() override;

    bool hasFocus() const { return primaryFocus() == this; }
    Q_INVOKABLE void requestFocus();
    Q_INVOKABLE void unfocus();
    static DictationFocusNode* primaryFocus();

Q_SIGNALS:
    void focusChanged();

private:
    // While this node tells its fields it took the focus: one field handing the focus to
    // another of its fields then does not give the node's focus up.
    bool m_announcingFocus = false;
};

class DictationInputState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString promptRevealText READ promptRevealText NOTIFY promptRevealTextChanged)
    Q_PROPERTY(QSizeF activeInputSize READ activeInputSize NOTIFY activeInputSizeChanged)

public:
    static constexpr int kMaxSupersededInputs = 4;

    explicit DictationInputState(QObject* parent = nullptr);

    DictationAnswerField* answerController = nullptr;
    DictationFocusNode* answerFocusNode = nullptr;
    QStringList listAnswers;
    int activeListIndex = 0;
    bool applyingSharedValue = false;
    QStringList supersededInputs;
    QString sharedInputText;
    QString sharedInputValue;
    QString wordSearchQuery;

    QString promptRevealText() const { return m_promptRevealText; }
    void setPromptRevealText(const QString& text);
    QSizeF activeInputSize() const { return m_activeInputSize; }
    void setActiveInputSize(QSizeF size);

    void setSharedInputText(const QString& text);
    // True when `text` is an answer the field no longer holds: the field gets its value back.
    // Only until the first fresh edit; after that an old answer typed again is kept.
    bool absorbStaleSharedInput(const QString& text);
    void dispose();

Q_SIGNALS:
    void promptRevealTextChanged();
    void activeInputSizeChanged();

private:
    void writeSharedValue(const QString& text);

    QString m_promptRevealText;
    QSizeF m_activeInputSize;
};

class DictationAudioState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int voiceUiRevision READ voiceUiRevision NOTIFY voiceUiRevisionChanged)

public:
    static constexpr int kIdleWaveformBars = 56;

    explicit DictationAudioState(QObject* parent = nullptr);
    ~DictationAudioState() override;

    // The main word player, through the player interface (the installed factory's in tests).
    AudioPlayer* wordPlayer = nullptr;
    // The second session player, readied with the word player by the audio unlock.
    AudioPlayer* unlockPlayer = nullptr;
    // The main playback is active: a timeline request runs.
    bool audioRequestActive = false;
    // The length of the audio loaded last into the word player.
    std::optional<qint64> currentAudioDurationMs;
    // The gesture unlock of the audio controls.
    bool audioUnlocked = false;
    bool audioUnlockInFlight = false;
    bool gestureListenerInstalled = false;
    bool voicePopupOpen = false;
    // The recorders, the waveform extractor and the preloader belong to the audio and voice
    // input; they hang them here so that every collaborator sees the same objects.
    std::unique_ptr<QObject> dockedRecorder;
    std::unique_ptr<QObject> popupRecorder;
    std::unique_ptr<QObject> recordedWaveformExtractor;
    std::unique_ptr<QObject> dictationAudioPreloader;
    std::vector<double> idleWaveformLevels;
    bool voiceRecording = false;
    bool voiceRecognizing = false;
    bool voicePanelOpen = false;
    QString voiceRecognitionLanguage = QStringLiteral("en-US");
    // Voice answers: the last transcript applied to the answer, the compact audio panel of
    // narrow layouts, and the current word's audio length for the recording time limit.
    QString lastVoiceTranscript;
    bool mobileAudioPanelOpen = false;
    std::optional<qint64> referenceAudioDurationUs;
    // The playback's player-state subscription; cancelled at disposal.
    QMetaObject::Connection playerStateSubscription;

    int voiceUiRevision() const { return m_voiceUiRevision; }
    void bumpVoiceUiRevision();
    void dispose();

Q_SIGNALS:
    void voiceUiRevisionChanged();

private:
    int m_voiceUiRevision = 0;
};

class DictationSectionState {
public:
    DictationSectionState();

    int preloadGeneration = 0;
    int loadGeneration = 0;
    std::optional<QString> loadError;
    bool requestModeSettings = false;
    QString loadingLabel;
    std::optional<double> loadingProgress;
    std::shared_ptr<AppProcessingTask> processingTask;
    bool practiceAudioPreloadStarted = false;
    QDateTime practiceStartedAt;
    // The chapter's persistence snapshot as the section was taken from storage: the close
    // writes only what changed since, so another session's newer result is not undone.
    struct ChapterBaseline {
        QString corpusName;
        int chapterIndex = -1;
        Json chapter;
    };
    std::optional<ChapterBaseline> chapterBaseline;
};

class DictationModeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int articleShowWordsRevision READ articleShowWordsRevision NOTIFY
                   articleShowWordsRevisionChanged)

public:
    using QObject::QObject;

    bool wrongWordMode = false;
    QString activeMode = QStringLiteral("focus");
    bool recitationModeEnabled = false;
    bool listenOnlyActive = false;
    bool listenOnlySectionLoopEnabled = false;
    bool listenOnlyAutoAdvanceEnabled = false;
    QString modeStr = QStringLiteral("focus");
    bool listenOnlyMode = false;
    bool isArticle = false;
    int articleFurthestIndex = 0;
    QList<Json> articleShowWords;
    bool articleShowTranslation = true;
    bool articleShowWrongInput = false;
    bool articleInputShowOriginal = true;
    bool articleInputShowTranslation = true;
    std::optional<bool> articleSingleLineInput;
    bool articleShowAsParagraph = false;
    bool articleShowInputArea = true;
    bool articleShowFirstLetter = true;
    bool articleShowImage = false;
    bool shufflePlaybackEnabled = false;
    int listWindowStart = 0;
    int listWindowCount = 0;
    std::optional<int> listEditIndex;
    std::optional<int> listPreviewIndex;
    // A word-to-word playback flow (list or listen-only mode) is running.
    bool playbackRequestActive = false;
    // The list row whose audio the status button plays.
    std::optional<int> listModePlaybackIndex;
    bool sectionCompleted = false;
    bool completionPendingAfterReview = false;

    bool isListMode() const { return activeMode == QStringLiteral("list"); }
    bool isFocusMode() const { return activeMode == QStringLiteral("focus"); }
    void applySectionEntryMode(bool isFirstEntry, bool startInListenOnlyMode);
    void setListenOnlySectionLoopEnabled(bool value);
    void setListenOnlyAutoAdvanceEnabled(bool value);
    void setArticleShowWords(const QList<Json>& showWords);
    void setArticleShowWordToken(int index, const Json& showWords);

    int articleShowWordsRevision() const { return m_articleShowWordsRevision; }
    // One per token of articleShowWords; never shrinks.
    const std::vector<int>& articleTokenRevisions() const { return m_tokenRevisions; }
    void dispose();

Q_SIGNALS:
    void articleShowWordsRevisionChanged();
    void articleTokenRevisionChanged(int index);

private:
    void growTokenRevisions(qsizetype count);
    void bumpToken(int index);
    void bumpListRevision();

    int m_articleShowWordsRevision = 0;
    std::vector<int> m_tokenRevisions;
};

class DictationReviewState {
public:
    DictationReviewState();
    ~DictationReviewState();

    bool playWrongReviewEnabled = true;
    int playWrongReviewDuration = 3;
    bool playWrongLoopEnabled = false;
    int playWrongLoopInterval = 3;
    bool wrongWordAutoEliminateEnabled = true;
    int wrongWordCorrectCount = 3;
    bool showWordImage = true;
    bool reviewActive = false;
    std::unique_ptr<Timer> reviewTimer;
    int reviewSecondsLeft = 0;
    bool reviewedAnswerCorrect = false;
    bool wrongLoopActive = false;
    int attemptCount = 0;
    std::unique_ptr<DictationReviewSession> reviewSession;

    void dispose();
};

}  // namespace corvanta
