#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

// The saved state of an unfinished editor import: a new chapter ("chapter") or new words for an
// existing chapter ("section").
struct PersonalVocabularyImportDraft {
    QString id;
    QString kind;
    QString accountIdentity;
    QString chapterName;
    QString sectionName;
    QString targetChapterName;
    std::optional<int> targetChapterIndex;
    QStringList words;

    bool isChapterDraft() const { return kind == QStringLiteral("chapter"); }
    // The words whose trimmed text is not empty.
    int wordCount() const;
};

// The editor's import drafts per account. The editor's own store replaces this one when it is
// built; until then nothing is kept: `load` gives no drafts and `remove` does nothing.
class PersonalVocabularyImportDraftStore {
public:
    virtual ~PersonalVocabularyImportDraftStore() = default;

    virtual QCoro::Task<std::vector<PersonalVocabularyImportDraft>> load(QString accountIdentity);
    virtual QCoro::Task<> remove(QString accountIdentity, QString id);

    static std::shared_ptr<PersonalVocabularyImportDraftStore> instance();
    // Null puts the default back.
    static void setInstance(std::shared_ptr<PersonalVocabularyImportDraftStore> store);
};

}  // namespace corvanta
