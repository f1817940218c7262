#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "models/login_user.h"
#include "models/test_data.h"
#include "services/audio/reliable_audio_service.h"
#include "services/utils/timers.h"

namespace corvanta {

class AudioPlayer;
enum class AppInfoMessageType;

// What the editor's opener hands over; kept unchanged while the page lives.
struct SectionEditRequest {
    TestData section;
    std::optional<LoginUser> account;
    // Stores the edited section; the page pops only after it completes without error.
    std::function<QCoro::Task<>(TestData)> save;
    // Plays one word and completes when it has ended; the controller plays the word itself
    // when unset.
    std::function<QCoro::Task<>(WordData)> playWord;
};

// The page's side of the editor: messages, dialogs, the processing overlay, popping, frames
// and the collections. Each is optional; an unset one does nothing.
struct SectionEditEnvironment {
    std::function<bool()> mounted;
    std::function<void(const QString& text, AppInfoMessageType type)> message;
    // The unsaved-changes dialog: true saves, false discards, none stays. Unset: the page's own
    // dialog, through exitDialogRequested and answerExitDialog.
    std::function<QCoro::Task<std::optional<bool>>()> askToSaveChanges;
    // Runs the save under the blocking processing overlay.
    std::function<QCoro::Task<>(std::function<QCoro::Task<>()>)> runProcessing;
    std::function<void(std::optional<TestData> result)> pop;
    // Runs the callback after the next frame.
    std::function<void(std::function<void()>)> afterFrame;
    // Asks the live answer input for keyboard focus.
    std::function<void()> focusInput;
    std::function<QCoro::Task<>(QList<WordData>)> addToReviewPlan;
    // The personal-vocabulary favourites dialog; true when it returned a result.
    std::function<QCoro::Task<bool>(std::optional<LoginUser>, QList<WordData>, QString title)>
        addToPersonal;
    Clock clock;
    TimerFactory timers;
    // The own player's parts; the audio service and the platform player when unset.
    std::function<std::unique_ptr<AudioPlayer>()> createPlayer;
    std::function<QCoro::Task<ReliableAudioLoadResult>(AudioPlayer*, QString)> loadPlayer;
};

// The text with which a stored correct rate is written: two decimals.
QString sectionEditCorrectRateText(const TestData& section);
// YYYY-MM-DD HH:MM in local time.
QString sectionEditPracticeTimeString(const QDateTime& time);

// The editing state of one section while its editor page is open. It never writes the section
// itself: save hands the edited copy to the opener's callback.
class SectionEditController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY unsavedChangesChanged)
    Q_PROPERTY(int activeInputIndex READ activeInputIndex NOTIFY changed)
    Q_PROPERTY(QString inputText READ inputText NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool excludedFromReview READ excludedFromReview NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    enum class BulkAction {
        markCorrect,
        markWrong,
        markMastered,
        markUnmastered,
        saveToReview,
        restoreAccuracy,
        toggleReviewExclusion
    };
    Q_ENUM(BulkAction)

    static constexpr int kUnknownDurationWaitMs = 30000;

    SectionEditController(SectionEditRequest request, SectionEditEnvironment environment,
                          QObject* parent = nullptr);
    ~SectionEditController() override;

    const TestData& section() const { return m_section; }
    const QSet<qint64>& selection() const { return m_selection; }
    const QHash<qint64, QString>& drafts() const { return m_drafts; }
    const QHash<qint64, QString>& committedInputs() const { return m_committed; }
    std::optional<qint64> playingWord() const { return m_playingWord; }
    bool saving() const { return m_saving; }
    bool disposed() const { return m_disposed; }
    bool exitDialogShowing() const { return m_exitDialog; }
    bool hasUnsavedChanges() const { return m_dirty || !m_drafts.isEmpty(); }
    int activeInputIndex() const { return m_activeInputIndex; }
    QString inputText() const { return m_inputText; }
    QString searchQuery() const { return m_searchQuery; }
    int revision() const { return m_revision; }
    QString title() const;
    int wordCount() const { return static_cast<int>(m_section.wordsData.size()); }
    int selectedCount() const { return static_cast<int>(m_selection.size()); }
    bool excludedFromReview() const { return m_section.exclusiveFromRemember; }
    // One map per visible word, with what its row shows.
    QVariantList rows() const;

    QList<std::pair<int, WordData>> visibleWords() const;
    // The answer a row shows while it is not live.
    QString savedAnswerFor(const WordData& word) const;

    Q_INVOKABLE void updateSearchQuery(const QString& text);
    Q_INVOKABLE void clearSearchQuery();
    Q_INVOKABLE void toggleSelection(qint64 originalIndex);
    Q_INVOKABLE void toggleAllSelection(bool select);
    Q_INVOKABLE void toggleCorrect(qint64 originalIndex);
    Q_INVOKABLE void toggleMastery(qint64 originalIndex);
    Q_INVOKABLE void markAllCorrect(bool value);
    Q_INVOKABLE void markAllMastery(bool value);
    Q_INVOKABLE void restoreWrongModeAccuracy();
    Q_INVOKABLE void toggleReviewExclusion();
    Q_INVOKABLE void selectInput(int position);
    Q_INVOKABLE void updateInputDraft(int position, const QString& text);
    Q_INVOKABLE void commitInputDrafts();
    Q_INVOKABLE void runBulkAction(int action);

    QCoro::Task<> playWordAudio(WordData word);
    QCoro::Task<> addSelectedWordsToReviewPlan();
    QCoro::Task<> addSelectedWordsToPersonal();
    QCoro::Task<> save();
    QCoro::Task<> requestExit();
    void onPopInvoked(bool didPop);

    // For QML: the same, not awaited.
    Q_INVOKABLE void playWordAt(int position);
    Q_INVOKABLE void addSelectionToReviewPlan();
    Q_INVOKABLE void addSelectionToPersonal();
    Q_INVOKABLE void saveRequested();
    Q_INVOKABLE void exitRequested();
    Q_INVOKABLE void popInvoked(bool didPop) { onPopInvoked(didPop); }
    // The page's unsaved-changes dialog: 0 cancel, 1 do not save, 2 save.
    Q_INVOKABLE void answerExitDialog(int choice) { Q_EMIT exitDialogAnswered(choice); }

    void dispose();

Q_SIGNALS:
    void changed();
    // Also after a keystroke, which rebuilds nothing.
    void unsavedChangesChanged();
    void exitDialogRequested();
    void exitDialogAnswered(int choice);
    // The live answer input should take keyboard focus.
    void focusRequested();

private:
    bool mounted() const;
    void notify();
    void requestFocus();
    void show(const QString& text, AppInfoMessageType type) const;
    QString lastInputFor(const WordData& word) const;
    QString practiceTimeString() const;
    void replaceSection(TestData section);
    // Marks each word (or only the one at `only`) as practised now, as one change.
    void practiseWords(const std::function<void(WordData&)>& mark,
                       std::optional<qint64> only = std::nullopt);
    QList<WordData> selectedWords() const;
    QCoro::Task<> playWithOwnPlayer(QString source, int generation);
    QCoro::Task<> closeAfterFrame(std::optional<TestData> result);

    SectionEditRequest m_request;
    SectionEditEnvironment m_env;
    TestData m_section;
    QSet<qint64> m_selection;
    QString m_searchQuery;
    QHash<qint64, QString> m_drafts;
    QHash<qint64, QString> m_committed;
    int m_activeInputIndex = 0;
    QString m_inputText;
    bool m_saving = false;
    bool m_dirty = false;
    bool m_disposed = false;
    bool m_exitDialog = false;
    std::optional<qint64> m_playingWord;
    int m_playbackGeneration = 0;
    std::shared_ptr<AudioPlayer> m_ownPlayer;
    int m_focusGeneration = 0;
    bool m_focusPending = false;
    int m_revision = 0;
};

}  // namespace corvanta
