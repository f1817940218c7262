/*
 * Edits a list of chapters in memory and writes the whole list back through the repository. Most
 * edits renumber, recount, notify and then save after one turn of the event loop; bulk additions
 * and duplicate removal save first and notify when the write ends, and moves do not notify on
 * success. Saves queue on m_saveChain. Two counters settle races: m_loadGeneration tells which
 * load is the latest, and m_mutationGeneration tells whether the chapters changed while a load was
 * waiting. Code that resumes after a wait checks a QPointer before it touches the manager again.
 */
#include "viewmodels/personal_word_manager.h"

#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"

#include <QPointer>
#include <QPromise>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <unordered_set>

namespace corvanta {

namespace {

// Needs a non-null pointer: rethrowing is the way to get at the stored exception, and rethrowing a
// null one is undefined.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The texts reach the learner; storage errors can carry paths and hosts.
QString failureMessage(const char* prefix, const std::exception_ptr& error) {
    return QLatin1String(prefix) + UserFacingErrorMessage::sanitize(errorText(error));
}

bool isCorrect(const PersonalWord& word) {
    return word.correct.value_or(false);
}

// The multiplication by 100.0 comes first, so the division is not an integer one: 3 of 4 gives
// 75.0. An empty total gives 0 instead of dividing by zero.
double correctPercentage(int correct, int total) {
    return total == 0 ? 0.0 : 100.0 * correct / total;
}

}  // namespace

// A null repository is replaced by the default one. The chain starts as a finished future, so the
// first save has nothing to wait for.
PersonalWordManager::PersonalWordManager(std::shared_ptr<PersonalCorpusRepository> repository,
                                         QObject* parent)
    : QObject(parent),
      m_repository(repository ? std::move(repository) : defaultPersonalCorpusRepository()),
      m_saveChain(QtFuture::makeReadyFuture()) {}

// ---- loading
// ---------------------------------------------------------------------------------

QCoro::Task<void> PersonalWordManager::loadCorpus() {
    QPointer self(this);
    // Both counters are noted before the wait and compared after it. A second load raises the
    // first counter and an edit raises the second, so the resumed code can tell which of them
    // happened.
    const int loadGeneration = ++m_loadGeneration;
    const int mutationGeneration = m_mutationGeneration;
    m_isLoading = true;
    m_errorMessage = QString();
    notifyListeners();

    // The local shared pointer keeps the repository alive through the wait even if the manager is
    // destroyed meanwhile.
    const auto repository = m_repository;
    std::optional<std::vector<PersonalChapter>> result;
    std::exception_ptr failure;
    try {
        result = co_await repository->readChaptersIfPresent();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // After an edit during the load, both the loaded chapters and a load error are dropped, so the
    // edit stays in place.
    if (loadGeneration == m_loadGeneration && mutationGeneration == m_mutationGeneration) {
        if (failure) {
            m_errorMessage = failureMessage("Failed to load corpus: ", failure);
        } else {
            // Nothing stored counts as an empty corpus, not as a failure.
            m_chapters = result ? std::move(*result) : std::vector<PersonalChapter>{};
        }
    }
    // Tested apart from the edits: a load overtaken by an edit must still end the loading state,
    // while one overtaken by a newer load leaves that state to the newer one.
    if (loadGeneration == m_loadGeneration) {
        m_isLoading = false;
        notifyListeners();
    }
}

// Raising both counters makes a load still under way drop its result. That load will no longer
// reset m_isLoading either, so it is reset here.
void PersonalWordManager::clearLoadedCorpus() {
    ++m_loadGeneration;
    ++m_mutationGeneration;
    m_chapters.clear();
    m_isLoading = false;
    m_errorMessage = QString();
    notifyListeners();
}

// ---- saving
// ----------------------------------------------------------------------------------

QCoro::Task<void> PersonalWordManager::saveCorpus(bool notify) {
    QPointer self(this);
    // A promise destroyed unfinished still finishes its future, so the chain
    // never stalls.
    auto link = std::make_shared<QPromise<void>>();
    // The future becomes the new end of the chain before any wait, so calls A, B, C made in a row
    // wait as B on A and C on B.
    link->start();
    QFuture<void> previous = std::exchange(m_saveChain, link->future());
    if (!previous.isFinished()) {
        co_await previous;
    }
    std::exception_ptr failure;
    // With the manager gone there is nothing to write, but the link below is still finished so
    // that later waiters resume.
    if (self) {
        try {
            // Named: this compiler destroys a temporary operand of co_await twice.
            QCoro::Task<void> saving = saveCorpusNow(notify);
            co_await std::move(saving);
        } catch (...) {
            // Held back instead of thrown on, so that the link is finished before the caller sees
            // the error.
            failure = std::current_exception();
        }
    }
    // The next save runs whether this one failed or not; the caller still learns of it.
    link->finish();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> PersonalWordManager::saveCorpusNow(bool notify) {
    QPointer self(this);
    std::exception_ptr failure;
    try {
        // The write serialises what it is given, so the counts must be current
        // before it.
        reindexCorpus();
        calculateStats();
        const auto repository = m_repository;
        QCoro::Task<bool> writing = repository->writeChapters(m_chapters, false);
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    // The message needs a living manager; the rethrow happens either way.
    if (failure) {
        if (self) {
            m_errorMessage = failureMessage("Failed to save corpus: ", failure);
            notifyListeners();
        }
        // A caller that closes a page or removes a draft on success must not take this as one.
        std::rethrow_exception(failure);
    }
    if (self && notify) {
        notifyListeners();
    }
}

QCoro::Task<void> PersonalWordManager::persistOptimisticMutation() {
    QPointer self(this);
    // One turn of the event loop, so the notified views rebuild before the save
    // starts.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self) {
        co_return;
    }
    // No notification on success, because commitOptimisticMutation has already announced the edit.
    QCoro::Task<void> saving = saveCorpus(false);
    co_await std::move(saving);
}

// ---- chapters
// --------------------------------------------------------------------------------

QCoro::Task<void> PersonalWordManager::addChapter(QString name, QStringList tags) {
    PersonalChapter chapter({}, std::move(name));
    chapter.tags = cleanTags(tags);
    m_chapters.push_back(std::move(chapter));
    // Numbers and counts are brought up to date before the notification, since listeners may read
    // them at once.
    reindexCorpus();
    calculateStats();
    commitOptimisticMutation();
    co_await persistOptimisticMutation();
}

QCoro::Task<void> PersonalWordManager::addChapters(std::vector<PersonalChapter> chapters) {
    for (PersonalChapter& chapter : chapters) {
        m_chapters.push_back(std::move(chapter));
    }
    // Raised by itself, because commitOptimisticMutation would also notify. Here saveCorpus
    // renumbers, recounts and then notifies once the write has succeeded.
    ++m_mutationGeneration;
    co_await saveCorpus();
}

QCoro::Task<void> PersonalWordManager::deleteChapter(int chapterIndex) {
    if (!hasChapter(chapterIndex)) {
        co_return;
    }
    // chapterIndex is the position from 0 in m_chapters, not the stored index field, which starts
    // at 1.
    m_chapters.erase(m_chapters.begin() + chapterIndex);
    reindexCorpus();
    calculateStats();
    commitOptimisticMutation();
    co_await persistOptimisticMutation();
}

QCoro::Task<void> PersonalWordManager::renameChapter(int chapterIndex, QString name) {
    if (!hasChapter(chapterIndex)) {
        co_return;
    }
    // A new name changes neither order nor counts, so no renumbering is needed.
    m_chapters[chapterIndex].chapterName = std::move(name);
    commitOptimisticMutation();
    co_await persistOptimisticMutation();
}

QCoro::Task<void> PersonalWordManager::updateChapterTags(int chapterIndex, QStringList tags) {
    if (!hasChapter(chapterIndex)) {
        co_return;
    }
    m_chapters[chapterIndex].tags = cleanTags(tags);
    commitOptimisticMutation();
    co_await persistOptimisticMutation();
}

QCoro::Task<void> PersonalWordManager::reorderChapter(int fromIndex, int toIndex) {
    // A drop that leaves the entry where it was also returns false, so nothing is saved. In A, B,
    // C, moving 0 to 2 gives B, A, C, while moving 0 to 1 changes nothing.
    if (!moveEntry(m_chapters, fromIndex, toIndex)) {
        co_return;
    }
    reindexCorpus();
    calculateStats();
    ++m_mutationGeneration;
    // The list view already shows the move; no notification.
    co_await saveCorpus(false);
}

// ---- sections
// --------------------------------------------------------------------------------

QCoro::Task<void> PersonalWordManager::addTestToChapter(int chapterIndex, PersonalTest test) {
    if (!hasChapter(chapterIndex)) {
        co_return;
    }
    m_chapters[chapterIndex].chapterData.push_back(std::move(test));
    ++m_mutationGeneration;
    co_await saveCorpus();
}

QCoro::Task<void> PersonalWordManager::addTestsToChapter(int chapterIndex,
                                                         std::vector<PersonalTest> tests) {
    if (!hasChapter(chapterIndex)) {
        co_return;
    }
    auto& sections = m_chapters[chapterIndex].chapterData;
    for (PersonalTest& test : tests) {
        sections.push_back(std::move(test));
    }
    ++m_mutationGeneration;
    co_await saveCorpus();
}

QCoro::Task<void> PersonalWordManager::deleteTest(int chapterIndex, int testIndex) {
    if (!hasTest(chapterIndex, testIndex)) {
        co_return;
    }
    auto& sections = m_chapters[chapterIndex].chapterData;
    sections.erase(sections.begin() + testIndex);
    reindexCorpus();
    calculateStats();
    commitOptimisticMutation();
    co_await persistOptimisticMutation();
}

QCoro::Task<void> PersonalWordManager::renameTest(int chapterIndex, int testIndex, QString name) {
    if (!hasTest(chapterIndex, testIndex)) {
        co_return;
    }
    m_chapters[chapterIndex].chapterData[testIndex].name = std::move(name);
    commitOptimisticMutation();
    co_await persistOptimisticMutation();
}

QCoro::Task<void> PersonalWordManager::updateTest(int chapterIndex, int testIndex,
                                                  PersonalTest test) {
    if (!hasTest(chapterIndex, testIndex)) {
        co_return;
    }
    // The replacement's own index is overwritten by its position in the renumbering below.
    m_chapters[chapterIndex].chapterData[testIndex] = std::move(test);
    reindexCorpus();
    calculateStats();
    commitOptimisticMutation();
    co_await persistOptimisticMutation();
}

QCoro::Task<void> PersonalWordManager::replaceTestWithMultiple(int chapterIndex, int testIndex,
                                                               std::vector<PersonalTest> tests) {
    if (!hasTest(chapterIndex, testIndex)) {
        co_return;
    }
    auto& sections = m_chapters[chapterIndex].chapterData;
    // erase returns the place after the removed section, so the new ones take its position:
    // replacing B in A, B, C with X, Y gives A, X, Y, C. An empty list just removes the section.
    const auto at = sections.erase(sections.begin() + testIndex);
    sections.insert(at, std::make_move_iterator(tests.begin()),
                    std::make_move_iterator(tests.end()));
    ++m_mutationGeneration;
    co_await saveCorpus();
}

QCoro::Task<void> PersonalWordManager::reorderTest(int chapterIndex, int fromIndex, int toIndex) {
    // The chapter is checked first, because the second operand already indexes m_chapters.
    if (!hasChapter(chapterIndex) ||
        !moveEntry(m_chapters[chapterIndex].chapterData, fromIndex, toIndex)) {
        co_return;
    }
    reindexCorpus();
    calculateStats();
    ++m_mutationGeneration;
    co_await saveCorpus(false);
}

// ---- duplicates and counts
// -------------------------------------------------------------------

QCoro::Task<PersonalVocabularyDeduplicationResult> PersonalWordManager::removeDuplicateWords(
    std::optional<std::vector<int>> chapterIndexes) {
    PersonalVocabularyDeduplicationResult result;
    if (!chapterIndexes) {
        result = deduplicateChapters(m_chapters);
    } else {
        // Out-of-range and repeated indexes are dropped: with three chapters, 2, 2, 9 leaves just
        // 2. A repeat would otherwise move the same chapter out twice. The order given is kept and
        // decides which copy of a word survives, the earliest listed chapter winning.
        std::vector<int> picked;
        for (int chapterIndex : *chapterIndexes) {
            if (hasChapter(chapterIndex) &&
                std::find(picked.begin(), picked.end(), chapterIndex) == picked.end()) {
                picked.push_back(chapterIndex);
            }
        }
        std::vector<PersonalChapter> subset;
        subset.reserve(picked.size());
        for (int chapterIndex : picked) {
            subset.push_back(std::move(m_chapters[chapterIndex]));
        }
        result = deduplicateChapters(subset);
        // Deduplication keeps every chapter, even an emptied one, so subset[i] still belongs at
        // picked[i].
        for (std::size_t i = 0; i < picked.size(); ++i) {
            m_chapters[picked[i]] = std::move(subset[i]);
        }
        // The subset was numbered on its own; the corpus numbering is what is
        // stored.
        reindexCorpus();
    }
    ++m_mutationGeneration;
    QPointer self(this);
    // The caller gets the counts only after a successful write; a failed one throws here instead,
    // with the words already removed in memory.
    co_await saveCorpus();
    co_return result;
}

// Keeps the first occurrence of each exact text across all the given chapters, so texts differing
// in case both stay. Sections holding "apple, pear" and "apple" end as the first alone, with one
// word and one section removed.
PersonalVocabularyDeduplicationResult PersonalWordManager::deduplicateChapters(
    std::vector<PersonalChapter>& chapters) {
    const int before = countWordsInChapters(chapters);
    int removedSections = 0;
    std::unordered_set<QString> seen;
    for (PersonalChapter& chapter : chapters) {
        for (PersonalTest& section : chapter.chapterData) {
            std::vector<PersonalWord> kept;
            int correct = 0;
            for (PersonalWord& word : section.wordsData) {
                if (seen.insert(word.word).second) {
                    // Read before the move below takes the word's contents.
                    correct += isCorrect(word) ? 1 : 0;
                    kept.push_back(std::move(word));
                }
            }
            section.wordsData = std::move(kept);
            section.wordsNumber = static_cast<int>(section.wordsData.size());
            section.correctRate = correctPercentage(correct, section.wordsNumber);
        }
        auto& sections = chapter.chapterData;
        const auto emptyBegin =
            std::remove_if(sections.begin(), sections.end(),
                           [](const PersonalTest& section) { return section.wordsData.empty(); });
        // Counted before the erase, which invalidates these iterators. Sections that were empty
        // from the start count as well.
        removedSections += static_cast<int>(sections.end() - emptyBegin);
        sections.erase(emptyBegin, sections.end());
        int words = 0;
        int correct = 0;
        for (const PersonalTest& section : sections) {
            for (const PersonalWord& word : section.wordsData) {
                ++words;
                correct += isCorrect(word) ? 1 : 0;
            }
        }
        // The chapter's rate is taken over its words, not averaged over its sections: 1 of 1 and 0
        // of 3 give 25, not 50.
        chapter.chapterWordsNumber = words;
        chapter.chapterCorrectRate = correctPercentage(correct, words);
    }
    reindexChapters(chapters);
    return {before - countWordsInChapters(chapters), removedSections};
}

int PersonalWordManager::countWordsInChapters(const std::vector<PersonalChapter>& chapters) {
    int count = 0;
    for (const PersonalChapter& chapter : chapters) {
        for (const PersonalTest& section : chapter.chapterData) {
            for (const PersonalWord& word : section.wordsData) {
                // Blank entries are left out here, though wordsNumber includes them, so removing a
                // blank duplicate does not raise the reported word count.
                count += jsIsBlank(word.word) ? 0 : 1;
            }
        }
    }
    return count;
}

// Numbers start at 1 and follow the current order; sections restart in each chapter and words in
// each section.
void PersonalWordManager::reindexChapters(std::vector<PersonalChapter>& chapters) {
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        PersonalChapter& chapter = chapters[c];
        chapter.index = static_cast<int>(c) + 1;
        for (std::size_t t = 0; t < chapter.chapterData.size(); ++t) {
            PersonalTest& section = chapter.chapterData[t];
            section.index = static_cast<int>(t) + 1;
            for (std::size_t w = 0; w < section.wordsData.size(); ++w) {
                section.wordsData[w].index = static_cast<int>(w) + 1;
            }
        }
    }
}

QStringList PersonalWordManager::cleanTags(const QStringList& tags) {
    QStringList cleaned;
    std::set<QString> seen;
    for (const QString& tag : tags) {
        const QString trimmed = jsTrim(tag);
        // The lower-case form serves for comparison alone, so " Verb", "verb " and a blank tag
        // give just "Verb".
        if (!trimmed.isEmpty() && seen.insert(jsToLowerCase(trimmed)).second) {
            cleaned.append(trimmed);
        }
    }
    return cleaned;
}

// ---- private steps
// ---------------------------------------------------------------------------

bool PersonalWordManager::hasChapter(int chapterIndex) const {
    return chapterIndex >= 0 && chapterIndex < static_cast<int>(m_chapters.size());
}

bool PersonalWordManager::hasTest(int chapterIndex, int testIndex) const {
    // hasChapter comes first so that the chapter is indexed only when it exists.
    return hasChapter(chapterIndex) && testIndex >= 0 &&
           testIndex < static_cast<int>(m_chapters[chapterIndex].chapterData.size());
}

// Refreshes the word counts and leaves the correct rates as they are.
void PersonalWordManager::calculateStats() {
    for (PersonalChapter& chapter : m_chapters) {
        int words = 0;
        for (PersonalTest& section : chapter.chapterData) {
            section.wordsNumber = static_cast<int>(section.wordsData.size());
            words += section.wordsNumber;
        }
        chapter.chapterWordsNumber = words;
    }
}

void PersonalWordManager::notifyListeners() {
    // Raised before the signal, so handlers reading the revision see the new value.
    ++m_revision;
    emit changed();
}

void PersonalWordManager::commitOptimisticMutation() {
    // Comes before the notification, so a load started by a listener counts as later than this
    // edit.
    ++m_mutationGeneration;
    notifyListeners();
}

}  // namespace corvanta
