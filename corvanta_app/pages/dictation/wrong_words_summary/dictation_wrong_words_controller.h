#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <map>

#include "models/login_user.h"
#include "models/personal_corpus_repository.h"
#include "models/word_data.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "pages/dictation/navigator/dictation_word_list_types.h"
#include "services/utils/completion_latch.h"
#include "services/utils/timers.h"
#include "services/wrong_words/wrong_word_export_service.h"
#include "widgets/app_info_message.h"

namespace corvanta {

class AppProcessingController;
class AudioPlayer;
class DictationState;

enum class WrongWordsFeatureWrongWordsFilter { recent, repeated, notInWordbook };
enum class WrongWordsFeatureWrongWordsSort { latest, mistakes, alphabetic };

// What came back from the personal-vocabulary favourites dialog.
struct DictationFavoriteResult {
    int addedCount = 0;
    int duplicateCount = 0;
    QSet<QString> addedKeys;
    QSet<QString> duplicateKeys;
};

struct DictationFavoriteWordsRequest {
    QList<WordData> words;
    QString title;
    std::optional<LoginUser> user;
    std::function<void(const LoginUser&)> onUserUpdated;
};

// The page's way to the PDF word book (the dictation page configuration's wrong-words entry):
// a page can open several selections, or one section, or neither.
struct DictationWrongWordsEntry {
    std::function<QCoro::Task<>(QList<DictationSelection>)> openSelections;
    std::function<QCoro::Task<>(QString corpusName, QString corpusLabel, int chapterIndex,
                                int testIndex)>
        openSection;
};

// The personal vocabulary's favourites dialog for the summary's words; none when it was
// dismissed.
QCoro::Task<std::optional<DictationFavoriteResult>> showDictationFavoriteWordsDialog(
    DictationFavoriteWordsRequest request);

// The summary's collaborators; unset ones do nothing (or take the real part where one exists).
struct DictationWrongWordsCollaborators {
    std::function<bool()> mounted;
    DictationState* state = nullptr;
    std::function<std::optional<LoginUser>()> currentUser;
    std::function<std::function<void(const LoginUser&)>()> currentOnUserUpdated;
    std::function<std::optional<DictationWrongWordsEntry>()> wrongWordsEntry;
    std::function<QCoro::Task<QString>(QString text, QString source, QString target)> translate;
    PracticeNavigationApi* navigation = nullptr;
    std::function<bool()> longSentenceEnabled;
    std::function<bool()> article;
    std::function<QCoro::Task<>()> savePractice;
    std::function<QCoro::Task<std::optional<QString>>(WordData)> ensureWordAudioSource;
    std::function<std::unique_ptr<AudioPlayer>()> makePlayer;
    std::function<QCoro::Task<>(AudioPlayer*, QString)> loadPlayer;
    std::function<QList<WordData>(const QList<WordData>&)> articleSummary;
    // Throws on failure; nothing when the learner closed it.
    std::function<QCoro::Task<std::optional<DictationFavoriteResult>>(DictationFavoriteWordsRequest)>
        favoriteDialog;
    std::shared_ptr<PersonalCorpusRepository> personalCorpus;
    std::function<void(const QString& text, AppInfoMessageType type)> showMessage;
    AppProcessingController* processing = nullptr;
    WrongWordExportServiceFactory makeExportService;
    TimerFactory timers;
};

// The copied words, or the article's distinct tokens when tokenized.
QList<WordData> buildDictationWrongWordSummary(
    bool tokenized, const QList<WordData>& words,
    const std::function<QList<WordData>(const QList<WordData>&)>& articleSummary);

// The study panel's summary of the current section: the words answered in this pass, the table
// state over them (columns, order, only-wrong, pages, selection), the personal-vocabulary
// marks, translations, one-off playback, jumps and the wrong-words export. It lives as long as
// the session's collaborators; its destructor stops the players still playing.
class DictationWrongWordsController : public QObject, public DictationWrongWordsApi {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString playingWordKey READ playingWordKey NOTIFY playingWordKeyChanged)

public:
    static inline const QStringList kColumns{QStringLiteral("number"), QStringLiteral("word"),
                                             QStringLiteral("input"),
                                             QStringLiteral("translation")};
    static inline const QList<int> kPageSizes{20, 50, 100, 200, 500};

    explicit DictationWrongWordsController(DictationWrongWordsCollaborators collaborators,
                                           QObject* parent = nullptr);
    ~DictationWrongWordsController() override;

    static QString wordKey(const WordData& word);
    static QString normalizeWordKey(const QString& text);

    int revision() const { return m_revision; }
    QString playingWordKey() const { return m_playingWordKey.value_or(QString()); }
    void setPlayingWordKey(std::optional<QString> key);

    // The summary rows of the current section, or nothing without a section.
    std::optional<QList<WordData>> currentRows() const;
    QString currentSectionKey() const;

    QList<WordData> practicedWords(const QList<WordData>& words) const;
    QList<WordData> visibleWords(const QList<WordData>& words) const;
    QList<WordData> pageWords(const QList<WordData>& words) const;
    int pageCount(int rowCount) const;
    void clampPage(int rowCount);
    void notifyListeners();
    void resetFilters(bool notify = true);
    QCoro::Task<> refreshPersonalWordStatus(bool merge = false);
    void clearPersonalWordKeys() { m_personalWordKeys.clear(); }

    void toggleWord(const WordData& word, bool selected);
    void toggleSelectAll(const QList<WordData>& words, bool selected);
    void toggleVisibleColumn(const QString& column);
    void setOnlyWrong(bool value);
    void setNewestFirst(bool value);
    void setPage(int page);
    void setPageSize(int size);
    void keepSelectionWithin(const QList<WordData>& practiced);

    QCoro::Task<> favoriteSelectedWords(QList<WordData> words);
    QCoro::Task<> favoriteWord(WordData word);
    QCoro::Task<> favoriteWords(QList<WordData> words);
    bool isInPersonalVocabulary(const WordData& word) const;
    QString translationFor(const WordData& word);
    void setTranslationText(const WordData& word, const QString& text);
    static QString translationTargetLanguage();
    QCoro::Task<> translateWord(WordData word, QString sourceLanguage, QString targetLanguage);
    void jumpToWord(const WordData& word);
    QCoro::Task<> playWordAudio(WordData word);
    QCoro::Task<> exportSelections(DictationWrongWordsExportRequest request);

    // The completion dialog's export of the open section.
    QCoro::Task<> exportWrongWords(QString action, QList<DictationSelection> selections) override;

    const QSet<QString>& selectedWordKeys() const { return m_selectedWordKeys; }
    const QSet<QString>& personalWordKeys() const { return m_personalWordKeys; }
    const QSet<QString>& translatingWordKeys() const { return m_translatingWordKeys; }
    const QStringList& visibleColumns() const { return m_visibleColumns; }
    bool onlyWrong() const { return m_onlyWrong; }
    bool newestFirst() const { return m_newestFirst; }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    bool favoriteBusy() const { return m_favoriteBusy; }
    DictationState* state() const { return m_c.state; }
    int activePlayerCount() const { return static_cast<int>(m_activePlayers.size()); }

Q_SIGNALS:
    void revisionChanged();
    void playingWordKeyChanged();

private:
    void show(const QString& text, AppInfoMessageType type);
    void applyFavoriteResult(const DictationFavoriteResult& result, const QList<WordData>& words);
    bool isMounted() const;

    DictationWrongWordsCollaborators m_c;
    std::optional<QString> m_playingWordKey;
    // Each playing player with the latch that ends its wait at once (the destructor opens them).
    std::map<AudioPlayer*, CompletionLatch> m_activePlayers;
    QSet<QString> m_personalWordKeys;
    quint64 m_personalStatusGeneration = 0;
    QSet<QString> m_selectedWordKeys;
    bool m_favoriteBusy = false;
    QSet<QString> m_translatingWordKeys;
    int m_revision = 0;
    bool m_onlyWrong = false;
    bool m_newestFirst = true;
    int m_page = 0;
    int m_pageSize = 100;
    QStringList m_visibleColumns = kColumns;
    QHash<QString, QString> m_translationFields;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvanta

Q_DECLARE_METATYPE(corvanta::DictationWrongWordsEntry)
