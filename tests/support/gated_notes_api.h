/*
 * Stands in for the notes service with public maps and lists that a test fills before a call and
 * inspects after it. Each override first records its call, then awaits `pass`, which may park it
 * or throw, and only after that reads or changes the stored notes. A held or refused call
 * therefore shows in `calls` while the data stays as it was. Names in `held`, `failing` and
 * `gates` are the bare operation, such as "save", without the word or page that `calls` adds.
 */
#pragma once

#include "coroutine_gate.h"
#include "services/learning_notes/learning_notes_api.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace corvanta::testing {

// A notes client that answers from memory. Every call is recorded; a call whose name is held
// parks on its gate until the test releases it, and a call named in `failing` throws.
class GatedNotesApi : public LearningNotesApi {
public:
    GatedNotesApi() : LearningNotesApi(nullptr) {}

    QStringList calls;
    // Map nodes do not move, so adding a gate for another name leaves a parked call's gate in
    // place.
    std::map<QString, CoroutineGate> gates;
    QStringList held;
    QStringList failing;
    std::map<QString, std::vector<LearningNote>> classmateNotes;
    // The learner's own notes by word, as the server holds them.
    std::map<QString, LearningNote> ownNotes;
    // The my-notes list of each account, in the server's order; a delete removes by id.
    std::map<QString, std::vector<LearningNote>> notesByAccount;
    // Incremented before use, so the first note saved without an id gets "101".
    int nextId = 100;

    // Recorded as "mine:<page>:<page size>:<keyword>:<e-mail>"; a keyword keeps the notes whose
    // word holds it.
    QCoro::Task<LearningNotePageData> getMyNotes(int page, int pageSize, LoginUser user,
                                                 QString keyword) override {
        calls << QStringLiteral("mine:%1:%2:%3:%4").arg(page).arg(pageSize).arg(keyword, user.email);
        co_await pass(QStringLiteral("mine"));
        std::vector<LearningNote> matching;
        // An account without an entry gets an empty one here and answers with a total of 0.
        for (const LearningNote& note : notesByAccount[user.email]) {
            if (keyword.isEmpty() || note.word.contains(keyword)) {
                matching.push_back(note);
            }
        }
        LearningNotePageData data;
        data.total = static_cast<qint64>(matching.size());
        // Pages count from 1. With 25 matches, page 3 of size 10 starts at index 20 and holds five
        // notes, while `total` stays 25; a page past the end is empty.
        const size_t first = static_cast<size_t>((page - 1) * pageSize);
        for (size_t i = first; i < matching.size() && i < first + static_cast<size_t>(pageSize); ++i) {
            data.notes.push_back(matching[i]);
        }
        co_return data;
    }

    QCoro::Task<std::optional<LearningNote>> getWordNote(LoginUser, QString word) override {
        calls << QStringLiteral("get:") + word;
        co_await pass(QStringLiteral("get"));
        const auto found = ownNotes.find(word);
        co_return found == ownNotes.end() ? std::nullopt : std::optional<LearningNote>(found->second);
    }
    QCoro::Task<LearningNoteSaveResult> saveWordNote(qint64 charNumber,
                                                     std::optional<LearningNote> existing,
                                                     QString html, LoginUser user,
                                                     QString word) override {
        calls << QStringLiteral("save:") + word;
        // Runs after the call is recorded but before the gate, so a throw from here leaves the
        // call in `calls` without ever parking it.
        checkSaveable(user, charNumber);
        co_await pass(QStringLiteral("save"));
        // An existing note keeps its id and its other fields; only the word, text and character
        // count are replaced.
        LearningNote note = existing.value_or(LearningNote{});
        if (note.id.isEmpty()) {
            note.id = QString::number(++nextId);
        }
        note.word = word;
        note.html = html;
        note.noteCharNumber = charNumber;
        // Only `ownNotes` changes; a test that wants the note in the my-notes list must put it
        // into `notesByAccount` itself.
        ownNotes[word] = note;
        co_return LearningNoteSaveResult{QStringLiteral("saved"), note.id};
    }
    QCoro::Task<QString> deleteWordNote(LearningNote note, LoginUser) override {
        calls << QStringLiteral("delete:") + note.word;
        co_await pass(QStringLiteral("delete"));
        // The learner's note goes by word, the list entries by id and in every account's list, so
        // the two can differ in what they remove.
        ownNotes.erase(note.word);
        for (auto& [email, notes] : notesByAccount) {
            std::erase_if(notes, [&](const LearningNote& kept) { return kept.id == note.id; });
        }
        co_return QStringLiteral("deleted");
    }

    QCoro::Task<std::vector<LearningNote>> getClassmateNotes(LoginUser, QString word) override {
        calls << QStringLiteral("list:") + word;
        co_await pass(QStringLiteral("list"));
        co_return classmateNotes[word];
    }
    QCoro::Task<> operateClassmateNote(LearningNote note, LoginUser, QString, int status,
                                       int thumbsChange) override {
        // Nothing in `classmateNotes` changes; a test checks the status and thumbs change through
        // this record.
        calls << QStringLiteral("operate:%1:%2:%3").arg(note.id).arg(status).arg(thumbsChange);
        co_await pass(QStringLiteral("operate"));
    }
    QCoro::Task<QString> changeShareNote(bool enabled, LoginUser) override {
        calls << QStringLiteral("share:%1").arg(enabled ? 1 : 0);
        co_await pass(QStringLiteral("share"));
        co_return QStringLiteral("updated");
    }

private:
    QCoro::Task<> pass(const QString& name) {
        if (held.contains(name)) {
            // The awaitable is a named local so that it lives in the coroutine frame while the
            // call is parked.
            auto wait = gates[name].wait();
            co_await wait;
        }
        // Looked up after the gate opens, so a test can park a call, add its name to `failing` and
        // then release it to see a late failure.
        if (failing.contains(name)) {
            throw LearningNotesApiException(QStringLiteral("refused: ") + name);
        }
    }
};

}  // namespace corvanta::testing
