/*
 * Builds in-memory books and answers the navigator's loads from them, without storage or network.
 * A test keeps the shared State and the source reads and writes that same State, so books,
 * failures and holds can change between loads and the call log can be read afterwards. A selection
 * load is logged, may park at the gate, and only then fails, fetches a whole book or looks up one
 * section.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "coroutine_gate.h"
#include "pages/dictation/navigator/dictation_word_list_source.h"

namespace corvanta::testing {

// A book of chapters whose sections are named by id; sections hold words only when asked.
inline DictationCorpusGroup bookGroup(const QString& corpusName,
                                      const QList<QStringList>& chapterSectionIds,
                                      bool withWords = false) {
    // With {{"s1", "s2"}, {"t1"}}, "Unit 1" has index 0 and sections 0 and 1, and "Unit 2" has
    // index 1 and section 0.
    DictationCorpusGroup group;
    group.corpusName = corpusName;
    group.corpusLabel = corpusName;
    for (int c = 0; c < chapterSectionIds.size(); ++c) {
        DictationChapterEntry entry;
        entry.chapterIndex = c;
        entry.chapter.chapterName = QStringLiteral("Unit %1").arg(c + 1);
        for (int t = 0; t < chapterSectionIds.at(c).size(); ++t) {
            TestData test;
            test.id = chapterSectionIds.at(c).at(t);
            test.name = test.id;
            // Stays 2 even when withWords adds a single word, so the stored count and the loaded
            // list differ.
            test.wordsNumber = 2;
            test.correctRate = 10;
            if (withWords) {
                WordData word;
                word.word = test.id + QStringLiteral("-word");
                test.wordsData = {word};
            }
            // The section is stored twice by value; a test that alters one must alter the other
            // too if both should agree.
            entry.chapter.chapterData.append(test);
            entry.tests.append(DictationTestEntry{t, test});
        }
        group.chapters.append(entry);
    }
    return group;
}

// The books as the test sets them; selection loads can be held at a gate and answered later.
class FakeWordListSource final : public DictationWordListSource {
public:
    struct State {
        QList<DictationCorpusGroup> groups;
        // Books fetched by a load of the whole book (no chapter given) join the groups.
        QHash<QString, DictationCorpusGroup> fetchable;
        // Keyed "corpus:chapter:section"; absent means not found.
        QHash<QString, DictationSelection> selections;
        QString failSelectionWith;
        QString failGroupsWith;
        // Read as each load arrives: clearing it does not free loads already parked, which need
        // the gate's release.
        bool holdSelections = false;
        CoroutineGate gate;
        QStringList calls;
        // Selection loads that have passed the gate.
        int answered = 0;
        // Kept here rather than in the source so it can still be read once the source is
        // destroyed.
        bool disposed = false;
    };

    explicit FakeWordListSource(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    QCoro::Task<DictationCorpusGroups> loadGroups(bool includeWords) override {
        const std::shared_ptr<State> state = m_state;
        state->calls.append(QStringLiteral("groups:%1").arg(includeWords));
        if (!state->failGroupsWith.isEmpty()) {
            // Thrown inside the coroutine, so the caller meets it when awaiting the task, not at
            // the call.
            throw std::runtime_error(state->failGroupsWith.toStdString());
        }
        // Hands out a snapshot: a book fetched later shows up only after another loadGroups.
        co_return std::make_shared<const QList<DictationCorpusGroup>>(state->groups);
    }

    QCoro::Task<std::optional<DictationSelection>> loadSelection(
        QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex,
        bool checkOnlineSection) override {
        // The coroutine's own reference keeps the State alive while parked, even if the source is
        // destroyed meanwhile.
        const std::shared_ptr<State> state = m_state;
        // An absent index becomes "-": section 1 of chapter 0 gives "book:0:1", a whole book
        // "fresh:-:-".
        const QString key = corpusName + QLatin1Char(':') +
                            (chapterIndex ? QString::number(*chapterIndex) : QStringLiteral("-")) +
                            QLatin1Char(':') +
                            (testIndex ? QString::number(*testIndex) : QStringLiteral("-"));
        state->calls.append(QStringLiteral("selection:%1:%2").arg(key).arg(checkOnlineSection));
        if (state->holdSelections) {
            auto wait = state->gate.wait();
            co_await wait;
        }
        // Counted before the outcome is chosen, so failed and not-found loads count as well.
        ++state->answered;
        if (!state->failSelectionWith.isEmpty()) {
            throw std::runtime_error(state->failSelectionWith.toStdString());
        }
        if (!chapterIndex) {
            const auto fetched = state->fetchable.constFind(corpusName);
            if (fetched == state->fetchable.cend()) {
                co_return std::nullopt;
            }
            state->groups.append(*fetched);
            DictationSelection selection;
            selection.corpusName = corpusName;
            selection.corpusLabel = corpusName;
            co_return selection;
        }
        const auto found = state->selections.constFind(key);
        if (found == state->selections.cend()) {
            co_return std::nullopt;
        }
        co_return DictationSelection(*found);
    }

    void clearCache() override { m_state->calls.append(QStringLiteral("clearCache")); }
    void dispose() override { m_state->disposed = true; }

private:
    std::shared_ptr<State> m_state;
};

}  // namespace corvanta::testing
