#pragma once

#include "models/login_user.h"
#include "services/learning_notes/learning_note.h"
#include "services/utils/json.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace corvanta {

class BackendApi;

// The word-note endpoints: the learner's own notes (paged list, one word's note, save, delete),
// classmates' shared notes (list, thumbs-up, report) and the account's sharing switch. Each view
// makes its own over a new BackendApi and disposes it with the view.
class LearningNotesApi {
public:
    // Takes the BackendApi over; dispose() disposes it.
    explicit LearningNotesApi(BackendApi* backendApi);
    virtual ~LearningNotesApi();
    LearningNotesApi(const LearningNotesApi&) = delete;
    LearningNotesApi& operator=(const LearningNotesApi&) = delete;

    void dispose();

    virtual QCoro::Task<LearningNotePageData> getMyNotes(int page, int pageSize, LoginUser user,
                                                 QString keyword = {});
    virtual QCoro::Task<std::vector<LearningNote>> getClassmateNotes(LoginUser user, QString word);
    virtual QCoro::Task<std::optional<LearningNote>> getWordNote(LoginUser user, QString word);
    virtual QCoro::Task<LearningNoteSaveResult> saveWordNote(qint64 charNumber,
                                                     std::optional<LearningNote> existing,
                                                     QString html, LoginUser user, QString word);
    virtual QCoro::Task<QString> deleteWordNote(LearningNote note, LoginUser user);
    virtual QCoro::Task<> operateClassmateNote(LearningNote note, LoginUser user, QString word,
                                       int status = 0, int thumbsChange = 0);
    virtual QCoro::Task<QString> changeShareNote(bool enabled, LoginUser user);

    // The checks a save makes before it sends anything; throws LearningNotesApiException.
    static void checkSaveable(const LoginUser& user, qint64 charNumber);
    static QString wordDigest(const QString& word);
    static bool isSharingBlocked(const LoginUser& user);

private:
    static void ensureAuthenticated(const LoginUser& user);
    QCoro::Task<Json> request(QString path, Json fields);
    static std::vector<LearningNote> readNotes(const Json& data);

    QPointer<BackendApi> m_backendApi;
};

}  // namespace corvanta
