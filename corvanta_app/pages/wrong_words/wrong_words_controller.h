#pragma once

#include "models/login_user.h"
#include "models/word_data.h"
#include "pages/wrong_words/wrong_words_list_index.h"
#include "services/audio/audio_playback_completion.h"
#include "services/audio/reliable_audio_service.h"
#include "services/utils/generation_counter.h"
#include "services/utils/json.h"
#include "services/utils/timers.h"
#include "services/wrong_words/wrong_words_page_data_service.h"
#include "services/wrong_words/wrong_words_section_context.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AudioPlayer;

using SharedSectionContext = std::shared_ptr<const WrongWordsSectionContext>;

enum class WrongWordsSort { latest, mistakes, alphabetic };
enum class WrongWordsFilter { recent, repeated, notInWordbook };

// What a personal-section deletion answered: whether it saved, how many words went, and the
// section's remaining word maps in order.
struct PersonalSectionDeletion {
    bool saved = false;
    int removedCount = 0;
    QList<Json> remainingWords;
};

// The stores and services the controller reaches; every unset member takes the app's own.
struct WrongWordsControllerDependencies {
    std::function<QCoro::Task<std::shared_ptr<const Json>>()> readCorpusData;
    // The review state's own "wrong_words" list (the legacy source).
    std::function<QCoro::Task<Json>()> readReviewWrongWords;
    std::function<QCoro::Task<>(QStringList)> removeWordsFromPlan;
    std::function<QCoro::Task<>(QStringList)> restoreRemovedWords;
    // Chapter index, targets (position → word text), section index.
    std::function<QCoro::Task<PersonalSectionDeletion>(int, QMap<qint64, QString>, int)>
        deleteWordsFromSection;
    std::function<QCoro::Task<QList<WordData>>(QList<WordData>)> attachImages;
    std::function<QCoro::Task<ReliableAudioLoadResult>(AudioPlayer*, QString)> loadPlayer;
    std::function<std::unique_ptr<AudioPlayer>()> createPlayer;
    // Resumes after the current frame.
    std::function<QCoro::Task<>()> afterFrame;
    TimerFactory timers;
    std::function<qint64()> nowSeconds;
};

using WrongWordsMessage = std::function<void(const QString&)>;

// Words read per turn of the event loop while grouping, and attached per call.
inline constexpr int kWrongWordImageReadSlice = 2000;
inline constexpr int kWrongWordImageAttachSlice = 500;

// Images for words without one, by the language of their audio: each language's index is
// prepared once, then each group is attached from it in slices and put back at its positions.
// `betweenSlices`, when set, resumes after the event loop ran.
QCoro::Task<QList<WordData>> attachWrongWordImagesByAudioLanguage(
    QList<WordData> words, std::function<QCoro::Task<>(QString)> prepare,
    std::function<QCoro::Task<QList<WordData>>(QList<WordData>, QString)> attach,
    std::function<QCoro::Task<>()> betweenSlices = {});
// The image language of a word without images, or none.
std::optional<QString> wrongWordImageLanguage(const WordData& word);
// "EN", "ZHCN", ... from the word's audio.
QString wrongWordLanguageCode(const WordData& word);

// The state of the wrong-words screen, or of one section's word cards.
class WrongWordsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
    Q_PROPERTY(int rowsPerPage READ rowsPerPage NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    Q_PROPERTY(int allCount READ allCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool sectionMode READ sectionMode NOTIFY changed)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY changed)
    Q_PROPERTY(QString sectionButtonText READ sectionButtonText NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(bool recent30Days READ recent30Days NOTIFY changed)
    Q_PROPERTY(bool repeated READ repeated NOTIFY changed)
    Q_PROPERTY(bool notInWordbook READ notInWordbook NOTIFY changed)
    Q_PROPERTY(bool ascending READ ascending NOTIFY changed)
    Q_PROPERTY(int sort READ sortValue NOTIFY changed)
    Q_PROPERTY(QString playingKey READ playingKey NOTIFY changed)
    Q_PROPERTY(QVariantList pageCards READ pageCards NOTIFY changed)
    Q_PROPERTY(QVariantList availableLanguages READ availableLanguagesForView NOTIFY changed)
    Q_PROPERTY(QVariantList removedWords READ removedWordsForView NOTIFY changed)

public:
    static constexpr int kDefaultRowsPerPage = 100;
    static constexpr int kFilterDelayMs = 80;
    static constexpr qint64 kRecentSeconds = 2592000;

    WrongWordsController(SharedSectionContext sectionContext, std::optional<LoginUser> user,
                         WrongWordsControllerDependencies dependencies = {},
                         QObject* parent = nullptr);
    ~WrongWordsController() override;

    // Queries.
    static QString key(const WordData& word);
    QList<WordData> selectedWords() const;
    // How many of the visible words are selected.
    int selectedVisibleCount() const;
    QList<WordData> currentPageWords(const QList<WordData>& words) const;
    struct LanguageEntry {
        QString code;
        int count = 0;
        QString label;
    };
    QList<LanguageEntry> availableLanguages() const;
    static QString languageLabel(const QString& code);
    bool isLanguageFilterEnabled(const QString& code) const;
    bool isInPersonalVocabulary(const WordData& word) const;
    static qint64 latestTimestamp(const WordData& word);
    bool isRecent30Days(const WordData& word) const;
    static int mistakeCount(const WordData& word);
    static QString detectWordLanguageCode(const WordData& word);
    static QString wordLanguageCode(const WordData& word);

    const QList<WordData>& allWords() const { return m_allWords; }
    // The words the filter kept, in its order.
    QList<WordData> visibleWords() const;
    const QStringList& selectedKeys() const { return m_selectedKeys; }
    const QList<Json>& removedWordEntries() const { return m_removedWords; }
    const QSet<QString>& personalWordKeys() const { return m_personalWordKeys; }
    bool personalVocabularyReady() const { return m_personalVocabularyReady; }
    SharedSectionContext sectionContext() const { return m_sectionContext; }
    WrongWordsSort sort() const { return m_sort; }
    std::optional<LoginUser> user() const { return m_user; }

    bool isLoading() const { return m_isLoading; }
    bool isBusy() const { return m_isBusy; }
    int pageIndex() const { return m_pageIndex; }
    int rowsPerPage() const { return m_rowsPerPage; }
    int pageCount() const;
    int visibleCount() const { return static_cast<int>(m_visiblePositions.size()); }
    int allCount() const { return static_cast<int>(m_allWords.size()); }
    int selectedCount() const;
    bool sectionMode() const { return m_sectionContext != nullptr; }
    QString sectionTitle() const;
    QString sectionButtonText() const;
    QString searchText() const { return m_searchText; }
    bool recent30Days() const { return m_recent30Days; }
    bool repeated() const { return m_repeated; }
    bool notInWordbook() const { return m_notInWordbook; }
    bool ascending() const { return m_ascending; }
    int sortValue() const { return static_cast<int>(m_sort); }
    QString playingKey() const { return m_playingKey.value_or(QString()); }
    // The current page's cards as the view draws them.
    QVariantList pageCards() const;
    QVariantList availableLanguagesForView() const;
    QVariantList removedWordsForView() const;

    // Commands.
    QCoro::Task<> loadWords();
    void toggleSelection(const WordData& word);
    void toggleSelectAll(const QList<WordData>& words);
    Q_INVOKABLE void setPageIndex(int index);
    Q_INVOKABLE void setRowsPerPage(int rows);
    // The search box's text changed to `text`.
    Q_INVOKABLE void onSearchChanged(const QString& text);
    Q_INVOKABLE void onSearchClear();
    void toggleFilter(WrongWordsFilter filter);
    void setFilterEnabled(WrongWordsFilter filter, bool value);
    Q_INVOKABLE void toggleLanguageFilter(const QString& code);
    Q_INVOKABLE void handleSort(const QString& label);
    Q_INVOKABLE void toggleSortDirection();
    void setSectionContext(SharedSectionContext context);
    Q_INVOKABLE void setBusy(bool value);
    QCoro::Task<> play(WordData word, WrongWordsMessage onError);
    QCoro::Task<> removeWordsFromPlan(QList<WordData> words, WrongWordsMessage onError,
                                      WrongWordsMessage onSuccess);
    QCoro::Task<bool> restoreRemovedWords(QStringList words, WrongWordsMessage onError,
                                          WrongWordsMessage onSuccess);
    QCoro::Task<> deleteWordsFromPersonalSection(QList<WordData> words, WrongWordsMessage onError,
                                                 WrongWordsMessage onSuccess);
    void onAddedToPersonalVocabulary(const QList<WordData>& words);
    Q_INVOKABLE void cancelPageOperations();
    Q_INVOKABLE void dispose();

    // View forms of the commands, by row key.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleSelectionByKey(const QString& rowKey);
    Q_INVOKABLE void toggleSelectAllVisible();
    Q_INVOKABLE void toggleFilterByName(const QString& name);
    Q_INVOKABLE void playByKey(const QString& rowKey);
    Q_INVOKABLE QString sortLabel() const;

Q_SIGNALS:
    void changed();
    void errorMessage(const QString& text);
    void successMessage(const QString& text);

private:
    QString sortName() const;
    void notifyChanged();
    QVariantList buildPageCards() const;
    WrongWordFilter currentFilter() const;
    void clearSelectionAndPage();
    void unselect(const QSet<QString>& keys);
    void queueVisibleWordsUpdate();
    QCoro::Task<> updateVisibleWords(quint64 generation);
    QCoro::Task<> attachImagesToSection(SharedSectionContext context);
    PlaybackEndWait playbackEndWait(quint64 generation,
                                    std::optional<std::chrono::milliseconds> duration);
    std::optional<WordData> wordByKey(const QString& rowKey) const;
    void replacePlayer(std::shared_ptr<AudioPlayer> next);
    bool isCurrentLoad(quint64 generation) const { return m_loadGeneration.isCurrent(generation); }
    const WrongWordsListIndex& allIndex() const;
    const WrongWordsListIndex& visibleSourceIndex() const;
    // All of `words`, as the filter's result over them.
    void showAll(const QList<WordData>& words);
    QList<WordData> visiblePageWords() const;
    // After a field save copied the practice data: the same words from the newer revision, so
    // that the one they were collected from can be freed.
    void takeNewerPracticeDataRevision();
    QCoro::Task<> moveWordsToNewerRevision(std::weak_ptr<const Json> from, qint64 collectedAt);

    WrongWordsControllerDependencies m_deps;
    std::optional<LoginUser> m_user;
    SharedSectionContext m_sectionContext;
    int m_rowsPerPage = kDefaultRowsPerPage;
    int m_pageIndex = 0;
    QList<WordData> m_allWords;
    // The visible words as places in the list they were filtered from (the words themselves
    // once would be a second copy of a learner's whole list).
    QList<WordData> m_visibleSource;
    QList<qsizetype> m_visiblePositions;
    // Worked out with each loaded or filtered list; a list changed since is indexed on first need.
    mutable SharedWrongWordsListIndex m_allIndex;
    mutable SharedWrongWordsListIndex m_visibleSourceIndex;
    // The view's lists as built since the last `changed`: QML reads a list property again for
    // each element it takes, so each is built once per change.
    struct ViewLists {
        std::optional<QVariantList> pageCards;
        std::optional<QVariantList> languages;
        std::optional<QVariantList> removed;
    };
    mutable ViewLists m_viewLists;
    QStringList m_selectedKeys;
    QSet<QString> m_selectedKeySet;
    WrongWordsSort m_sort = WrongWordsSort::latest;
    bool m_ascending = false;
    bool m_recent30Days = false;
    bool m_repeated = false;
    bool m_notInWordbook = false;
    QStringList m_selectedLanguageCodes;
    QSet<QString> m_personalWordKeys;
    bool m_personalVocabularyReady = false;
    QList<Json> m_removedWords;
    // Where the loaded words were collected from, and when.
    std::weak_ptr<const Json> m_wordsCollectedFrom;
    qint64 m_wordsCollectedAt = 0;
    bool m_isLoading = true;
    bool m_isBusy = false;
    QString m_searchText;
    std::optional<QString> m_playingKey;
    std::shared_ptr<AudioPlayer> m_player;
    std::unique_ptr<Timer> m_visibleWordsTimer;
    GenerationCounter m_loadGeneration;
    GenerationCounter m_filterGeneration;
    GenerationCounter m_sectionImageGeneration;
    GenerationCounter m_playGeneration;
    bool m_disposed = false;
};

}  // namespace corvanta
