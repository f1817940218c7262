#pragma once

// A stand-in for the import-draft store that the editor's tests read back.

#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft_store.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

#include "coroutine_gate.h"

namespace corvanta::testing {

// Each write as "save <account> <words>" or "remove <account> <id>"; a held write waits on the
// gate, a failing one throws after it.
class RecordingDraftStore final : public PersonalVocabularyImportDraftStore {
public:
    QStringList writes;
    std::vector<PersonalVocabularyImportDraft> saved;
    bool hold = false;
    bool fail = false;
    CoroutineGate gate;

    QCoro::Task<> save(PersonalVocabularyImportDraft draft) override {
        QStringList words;
        for (const PersonalWord& word : draft.words) {
            words << word.word;
        }
        writes << QStringLiteral("save %1 %2").arg(draft.accountIdentity, words.join(','));
        saved.push_back(draft);
        co_await parkAndMaybeFail();
    }
    QCoro::Task<> remove(QString accountIdentity, QString id) override {
        writes << QStringLiteral("remove %1 %2").arg(accountIdentity, id);
        co_await parkAndMaybeFail();
    }

private:
    QCoro::Task<> parkAndMaybeFail() {
        if (hold) {
            auto wait = gate.wait();
            co_await wait;
        }
        if (fail) {
            throw std::runtime_error("disk full");
        }
    }
};

}  // namespace corvanta::testing
