#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "l10n/uii18n.h"
#include "models/vocabulary_language.h"
#include "models/word_data.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"

namespace corvanta {

class DictationState;

// What the dictionary controller uses of the page; each function is read when called.
struct DictationDictionaryInputs {
    std::function<bool()> mounted;
    QPointer<DictationState> state;
    DictationStudyPageData pageData;
    std::function<QCoro::Task<DictionarySearchResult>(VocabularyLanguage, QString)>
        searchDictionary;
    std::function<QCoro::Task<QString>(VocabularySpeaker, QString)> generateAudio;
    // The word's own audio source, without writing it back to the word.
    std::function<QCoro::Task<QString>(WordData)> wordAudioSource;
    // One play of a source on the page's transient player.
    std::function<QCoro::Task<>(QString)> playSource;
    std::function<double()> pageWidth;
    // Runs a callback after the current frame; the event loop's next turn when unset.
    std::function<void(std::function<void()>)> afterFrame;
    // An error message for the learner; AppInfoMessage when unset.
    std::function<void(QString)> showError;
    // The personal-vocabulary favourite dialog; true when the word was stored.
    std::function<QCoro::Task<bool>(DictationFavoriteDialogRequest)> showFavoriteDialog =
        showDictationFavoriteDialog;
};

// The dictionary look-up of one dictation page: the search field, the last result, the pending
// look-up and the terms being played or favourited.
class DictationDictionaryController : public QObject, public DictationPendingWork {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    static constexpr double kSidePanelMinWidth = 600;

    explicit DictationDictionaryController(DictationDictionaryInputs inputs,
                                           QObject* parent = nullptr);
    ~DictationDictionaryController() override;

    static QString termKey(const QString& text);

    int revision() const { return m_revision; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    std::optional<WordData> currentStudyWord() const;
    VocabularyLanguage sourceLanguage() const;

    void ensureLoaded(const WordData& word);
    QCoro::Task<> searchDictionaryWord(QString term, std::optional<QString> studyWordKey,
                                       bool syncField);
    QCoro::Task<> submitSearch();
    void clearSearch();
    // Completes when the overlay has closed.
    QCoro::Task<> openForSelection(QString text);
    QCoro::Task<> playAudio(QString term);
    QCoro::Task<> favoriteWord(QString word, QString meaning);

    void cancelPendingWork() override;
    void dispose() override;

    // The overlay's host reports that the overlay has gone.
    Q_INVOKABLE void notifyOverlayClosed();

    const std::optional<QString>& loadedStudyWordKey() const { return m_loadedStudyWordKey; }
    const std::optional<QString>& resultTermKey() const { return m_resultTermKey; }
    const std::optional<DictionarySearchResult>& result() const { return m_result; }
    const std::optional<QString>& pendingTermKey() const { return m_pendingTermKey; }
    const std::optional<QString>& pendingStudyWordKey() const { return m_pendingStudyWordKey; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QSet<QString>& favoritedTerms() const { return m_favoritedTerms; }
    const QSet<QString>& favoritingTerms() const { return m_favoritingTerms; }
    const QSet<QString>& playingTerms() const { return m_playingTerms; }

Q_SIGNALS:
    void revisionChanged();
    void searchTextChanged();
    // The page shows the overlay: a side panel from 600 px, else a bottom sheet.
    void overlayRequested(bool sidePanel);
    void overlayClosed();

private:
    void mutate(const std::function<void()>& change);
    void showMessage(const QString& key, const QList<UiI18nArg>& args);
    void onCurrentWordChanged();

    DictationDictionaryInputs m_inputs;
    int m_revision = 0;
    QString m_searchText;
    std::optional<QString> m_loadedStudyWordKey;
    std::optional<QString> m_resultTermKey;
    std::optional<DictionarySearchResult> m_result;
    std::optional<QString> m_pendingTermKey;
    std::optional<QString> m_pendingStudyWordKey;
    std::optional<QString> m_errorMessage;
    int m_requestGeneration = 0;
    QSet<QString> m_favoritedTerms;
    QSet<QString> m_favoritingTerms;
    QSet<QString> m_playingTerms;
    // The study-word key whose automatic look-up failed: no automatic retry until the current
    // word changes or the learner searches, so a failing service is not asked on every build.
    std::optional<QString> m_failedStudyWordKey;
    bool m_disposed = false;
};

}  // namespace corvanta
