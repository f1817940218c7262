/*
 * Supplies the base draft store and the process-wide holder it is reached through. The base store
 * keeps nothing, so callers get an empty list until another store is set. Reading and replacing
 * the instance go through the same shared pointer.
 */
#include "pages/personal_vocabulary/page/personal_vocabulary_import_drafts.h"

#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// A function-local static is constructed on first use, so the holder does not depend on the
// initialisation order of other files' globals.
std::shared_ptr<PersonalVocabularyImportDraftStore>& installedStore() {
    static std::shared_ptr<PersonalVocabularyImportDraftStore> store;
    return store;
}

}  // namespace

int PersonalVocabularyImportDraft::wordCount() const {
    int count = 0;
    for (const QString& word : words) {
        if (!jsTrim(word).isEmpty()) {
            ++count;
        }
    }
    return count;
}

QCoro::Task<std::vector<PersonalVocabularyImportDraft>> PersonalVocabularyImportDraftStore::load(
    QString accountIdentity) {
    Q_UNUSED(accountIdentity);
    co_return {};
}

QCoro::Task<> PersonalVocabularyImportDraftStore::remove(QString accountIdentity, QString id) {
    Q_UNUSED(accountIdentity);
    Q_UNUSED(id);
    co_return;
}

std::shared_ptr<PersonalVocabularyImportDraftStore> PersonalVocabularyImportDraftStore::instance() {
    std::shared_ptr<PersonalVocabularyImportDraftStore>& store = installedStore();
    if (!store) {
        // Reached on the first call and again after a null was set; a store set earlier is
        // returned untouched.
        store = std::make_shared<PersonalVocabularyImportDraftStore>();
    }
    return store;
}

void PersonalVocabularyImportDraftStore::setInstance(
    std::shared_ptr<PersonalVocabularyImportDraftStore> store) {
    installedStore() = std::move(store);
}

}  // namespace corvanta
