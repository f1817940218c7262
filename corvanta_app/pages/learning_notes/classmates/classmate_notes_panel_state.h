#pragma once

#include "models/login_user.h"
#include "services/learning_notes/learning_note.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>



namespace corvanta {

class LearningNotesApi;

// Other learners' shared notes on one word: the list, thumbs-ups and reports, and the learner's
// own sharing switch, which seeing the list requires.
class ClassmateNotesPanelState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant user READ userValue WRITE setUserValue NOTIFY inputsChanged)
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY inputsChanged)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool sharingEnabled READ sharingEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList notes READ notesForView NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    enum class Status { Blocked, Offer, Loading, Failed, Empty, List };
    Q_ENUM(Status)

    using ApiFactory = std::function<std::unique_ptr<LearningNotesApi>()>;

    explicit ClassmateNotesPanelState(QObject* parent = nullptr);
    ~ClassmateNotesPanelState() override;

    // Tests hand in their own client; by default each panel makes one over a new BackendApi.
    static void setApiFactory(ApiFactory factory);

    QVariant userValue() const { return QVariant::fromValue(m_user); }
    void setUserValue(const QVariant& value);
    void setUser(const LoginUser& user);
    QString word() const { return m_word; }
    void setWord(const QString& word);

    Status status() const;
    bool sharingEnabled() const { return m_sharingEnabled; }
    bool sharingBlocked() const;
    const std::vector<LearningNote>& notes() const { return m_notes; }
    QVariantList notesForView() const;
    QString error() const { return m_error; }

    void classBegin() override {}
    // The panel starts once its inputs are set: the sharing switch is read, the list loaded.
    void componentComplete() override;

    Q_INVOKABLE void load();
    Q_INVOKABLE void toggleSharing(bool enabled);
    Q_INVOKABLE void toggleLike(int index);
    Q_INVOKABLE void report(int index, QQuickItem* context);
    Q_INVOKABLE void copyNote(int index);

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void setNotes(std::vector<LearningNote> notes);
    static bool alive(const QPointer<ClassmateNotesPanelState>& self);

    LoginUser m_user;
    QString m_word;
    bool m_started = false;
    bool m_disposed = false;
    // Shared with a running sharing switch, so that closing the panel does not cut it off.
    std::shared_ptr<LearningNotesApi> m_api;
    std::vector<LearningNote> m_notes;
    bool m_sharingEnabled = false;
    bool m_sharingRead = false;
    bool m_loading = false;
    QString m_error;
    int m_generation = 0;
};

}  // namespace corvanta
