#pragma once

#include "models/login_user.h"
#include "models/personal_corpus.h"
#include "models/personal_corpus_repository.h"
#include "models/word_data.h"
#include "services/personal_vocabulary/personal_vocabulary_favorite_service.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QQuickItem;

namespace corvanta {

class PreferenceStore;

// Where the panel reads and writes; unset members take the application's.
struct PersonalVocabularyFavoritePanelDependencies {
    // The practice-data store's when unset.
    std::shared_ptr<PersonalCorpusRepository> repository;
    // The application's preference store when unset.
    PreferenceStore* preferences = nullptr;
};

// The favourite dialog's panel: where the collected words go (chapter and section, new names
// allowed), the last destination of the account, and the add with its errors. One per dialog.
class PersonalVocabularyFavoritePanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showPersonalVocabularyFavoriteDialog")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool compact READ compact CONSTANT)
    Q_PROPERTY(int pendingWordCount READ pendingWordCount CONSTANT)
    Q_PROPERTY(QStringList chapterNames READ chapterNames NOTIFY changed)
    Q_PROPERTY(QStringList sectionNames READ sectionNames NOTIFY changed)
    Q_PROPERTY(QString selectedChapterName READ selectedChapterName NOTIFY changed)
    Q_PROPERTY(QString selectedSectionName READ selectedSectionName NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)

public:
    using Dependencies = PersonalVocabularyFavoritePanelDependencies;

    PersonalVocabularyFavoritePanelState(std::optional<LoginUser> user,
                                         std::vector<PersonalWord> words, QString title,
                                         bool compact, Dependencies dependencies = {},
                                         QObject* parent = nullptr);

    // The distinct keys among the words that are not blank.
    static int pendingWordCount(const std::vector<PersonalWord>& words);
    // The trimmed e-mail, or "anonymous".
    static QString userKey(const std::optional<LoginUser>& user);
    static QString lastChapterKey(const QString& userKey);
    static QString lastSectionKey(const QString& userKey);

    QString title() const { return m_title; }
    bool compact() const { return m_compact; }
    int pendingWordCount() const { return m_pendingWordCount; }
    QStringList chapterNames() const;
    // The sections of the first loaded chapter named like the selected one.
    QStringList sectionNames() const;
    QString selectedChapterName() const { return m_selectedChapter.value_or(QString()); }
    QString selectedSectionName() const { return m_selectedSection.value_or(QString()); }
    bool isLoading() const { return m_isLoading; }
    bool isSubmitting() const { return m_isSubmitting; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool canConfirm() const;

    // The field's entries; the last one is the choice.
    Q_INVOKABLE void chooseChapter(const QVariantList& entries);
    Q_INVOKABLE void chooseSection(const QVariantList& entries);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();

    QCoro::Task<> load();
    QCoro::Task<> submitNow(QString chapterName, QString sectionName);
    // The panel went without closing itself (a tap outside): a running add still completes the
    // dialog with its result, since its words are stored all the same.
    void markDismissed() { m_dismissed = true; }
    QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> finalResult();
    const std::optional<PersonalVocabularyFavoriteResult>& result() const { return m_result; }

Q_SIGNALS:
    void changed();
    // The panel closes; result() holds what the dialog completes with.
    void closeRequested();
    void submitFinished();

private:
    void selectInitialDestination();
    PreferenceStore& preferences() const;

    PersonalVocabularyFavoriteService m_service;
    PreferenceStore* m_preferences;
    std::optional<LoginUser> m_user;
    std::vector<PersonalWord> m_words;
    QString m_title;
    bool m_compact;
    int m_pendingWordCount;
    std::vector<PersonalChapter> m_chapters;
    std::optional<QString> m_lastChapter;
    std::optional<QString> m_lastSection;
    std::optional<QString> m_selectedChapter;
    std::optional<QString> m_selectedSection;
    bool m_isLoading = true;
    bool m_isSubmitting = false;
    bool m_closed = false;
    bool m_dismissed = false;
    std::optional<QString> m_errorMessage;
    std::optional<PersonalVocabularyFavoriteResult> m_result;
};

// Opens the favourite dialog over `context`: a dialog on windows wider than 600 px, a bottom
// sheet otherwise. Completes with the add's result, or none when the learner closed it or no
// word is left to add. `title` is a catalogue key.
// A null context opens it over the application's window. A close while the add runs completes
// with that add's result once it ends.
QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showPersonalVocabularyFavoriteDialog(
    QQuickItem* context, std::optional<LoginUser> user, std::vector<PersonalWord> words,
    QString title = QStringLiteral("common.collections.personal.dictionary"),
    PersonalVocabularyFavoritePanelDependencies dependencies = {});

// The same for word-book words, each made a personal word by fromWordData.
QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showFavoriteDialogForWordData(
    QQuickItem* context, std::optional<LoginUser> user, QList<WordData> words, QString title);

}  // namespace corvanta
