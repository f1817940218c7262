#pragma once

#include "learning_note_tiptap_web_view_state.h"
#include "models/login_user.h"
#include "services/learning_notes/learning_note.h"
#include "services/learning_notes/learning_note_local_cache.h"
#include "services/utils/completion_latch.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class LearningNotesApi;

// The placeholder of a word without a note: ask an AI assistant, paste its answer here. Plain
// text, one line per paragraph.
QString learningNoteDefaultPromptText(const QString& word, const QString& translation);

// The learner's own note of one word: loads the server note and the local record and decides
// which shows, tracks unsaved changes, and saves (local record first, then the upload) and
// deletes at the page's request.
class TiptapLearningNoteEditorState : public QObject,
                                      public QQmlParserStatus,
                                      public LearningNoteTiptapHost {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant user READ userValue WRITE setUserValue NOTIFY inputsChanged)
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY inputsChanged)
    Q_PROPERTY(QString translation READ translation WRITE setTranslation NOTIFY inputsChanged)
    Q_PROPERTY(QObject* webView READ webViewObject WRITE setWebViewObject NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool showingLocal READ showingLocal NOTIFY changed)
    Q_PROPERTY(QString currentHtml READ currentHtml NOTIFY changed)
    Q_PROPERTY(bool unsavedChanges READ unsavedChanges NOTIFY unsavedChangesChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY inputsChanged)

public:
    using ApiFactory = std::function<std::unique_ptr<LearningNotesApi>()>;

    explicit TiptapLearningNoteEditorState(QObject* parent = nullptr);
    ~TiptapLearningNoteEditorState() override;

    static void setApiFactory(ApiFactory factory);
    // Tests keep the records in a store of their own.
    void setLocalCache(LearningNoteLocalCache cache) { m_cache = cache; }
    // Who opens and cancels this editor's processing tasks; the editor itself by default.
    void setOperationOwner(const void* owner) { m_owner = owner; }

    QVariant userValue() const { return QVariant::fromValue(m_user); }
    void setUserValue(const QVariant& value);
    void setUser(const LoginUser& user);
    QString word() const { return m_word; }
    void setWord(const QString& word);
    QString translation() const { return m_translation; }
    void setTranslation(const QString& translation);
    QObject* webViewObject() const { return m_webView; }
    void setWebViewObject(QObject* view);

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    bool showingLocal() const { return m_showingLocal; }
    QString currentHtml() const { return m_currentHtml; }
    QString savedHtml() const { return m_savedHtml; }
    bool unsavedChanges() const { return m_unsavedChanges; }
    QString placeholderText() const { return learningNoteDefaultPromptText(m_word, m_translation); }
    const std::optional<LearningNote>& serverNote() const { return m_serverNote; }

    void classBegin() override {}
    void componentComplete() override;

    QCoro::Task<> load(bool preserveDraft);
    QCoro::Task<bool> saveCurrentContent();
    Q_INVOKABLE void cancelPageOperations();

    void tiptapChanged(const QString& html) override;
    QCoro::Task<bool> tiptapSave(QString html) override;
    QCoro::Task<> tiptapDelete() override;

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void unsavedChangesChanged(bool value);
    void saved();

private:
    static bool alive(const QPointer<TiptapLearningNoteEditorState>& self);
    void resetForWord();
    void updateUnsavedChanges();
    QString draftOrDefault(bool preserveDraft) const;
    void syncView(std::optional<QString> html, std::optional<bool> isLocal,
                  std::optional<bool> saving);
    QQuickItem* contextItem() const;

    LoginUser m_user;
    QString m_word;
    QString m_translation;
    QPointer<QObject> m_webView;
    bool m_completed = false;
    bool m_disposed = false;
    std::shared_ptr<LearningNotesApi> m_api;
    LearningNoteLocalCache m_cache;
    const void* m_owner = nullptr;

    std::optional<LearningNote> m_serverNote;
    std::optional<LearningNote> m_localNote;
    bool m_loading = true;
    bool m_busy = false;
    bool m_showingLocal = false;
    QString m_currentHtml;
    QString m_savedHtml;
    bool m_unsavedChanges = false;
    int m_loadGeneration = 0;
    int m_operationGeneration = 0;
    // The cancellation of the save that runs, opened also when the page cancels its operations.
    std::optional<CompletionLatch> m_runningSaveCancel;
};

}  // namespace corvanta
