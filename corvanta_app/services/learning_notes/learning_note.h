#pragma once

#include "models/login_user.h"
#include "services/utils/app_exception.h"
#include "services/utils/json.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace corvanta {

// One learner's note of one word, as the notes endpoints send it.
struct LearningNote {
    QString id;
    QString word;
    QString html;
    qint64 noteCharNumber = 0;
    qint64 thumbsCount = 0;
    qint64 collectionNumber = 0;
    QString updatedTime;
    QString userEmail;
    bool thumbed = false;

    static LearningNote fromJson(const Json& map);
    LearningNote copyWith(std::optional<QString> id, std::optional<bool> thumbed = std::nullopt,
                          std::optional<qint64> thumbsCount = std::nullopt) const;
    bool operator==(const LearningNote&) const = default;
};

struct LearningNotePageData {
    std::vector<LearningNote> notes;
    qint64 total = 0;
};

struct LearningNoteSaveResult {
    QString message;
    QString id;
};

class LearningNotesApiException : public AppException {
public:
    using AppException::AppException;
};

// The notes' tolerant readers: a number truncated, anything else parsed from its trimmed text.
qint64 readLearningNoteInt(const Json& value);
// True for true, the number 1, a text form of "1" and the exact text "true".
bool readLearningNoteBool(const Json& value);

// The process's memory of the account's sharing switch, so that a change shows before the
// account record is fetched again. Never persisted.
class LearningNoteShareState {
public:
    static bool isEnabled(const LoginUser& user);
    static void update(const LoginUser& user, bool enabled);

private:
    static QHash<QString, bool>& overrides();
};

}  // namespace corvanta
