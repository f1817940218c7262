/*
 * Adds words from the rest of the application to a named section of a named chapter in the
 * personal vocabulary, skipping those the section already holds. addWords first reduces its input
 * to one word per normalized key, then hands the repository a callback that finds or makes the
 * chapter and section, appends the new words and refreshes the counts. Callback and coroutine
 * share one result object, which the coroutine reads after updateChapters has finished.
 * fromWordData turns a word-book word into the form that addWords takes.
 */
#include "services/personal_vocabulary/personal_vocabulary_favorite_service.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QSet>

namespace corvanta {

// A null repository or an empty clock is replaced here, so the other methods use both without a
// check. The default clock scales milliseconds to microseconds: 1700000000000 becomes
// 1700000000000000.
PersonalVocabularyFavoriteService::PersonalVocabularyFavoriteService(
    std::shared_ptr<PersonalCorpusRepository> repository, std::function<qint64()> nowMicroseconds)
    : m_repository(repository ? std::move(repository)
                              : std::make_shared<StoredPersonalCorpusRepository>()),
      m_nowMicroseconds(nowMicroseconds ? std::move(nowMicroseconds) : [] {
          return clockMSecsSinceEpoch() * 1000;
      }) {}

PersonalWord PersonalVocabularyFavoriteService::fromWordData(const WordData& word) {
    PersonalWord personal(word.word);
    personal.trans = word.transStr;
    personal.phonetic = word.phonetic;
    personal.audioSrc = word.audioSrc;
    personal.imageSrc = word.imageSrc();
    personal.wordSplit = word.wordSplit();
    personal.practiced = false;
    personal.correct = false;
    // With a blank id, inputBoxId keeps the value it had after construction.
    if (!jsIsBlank(word.id)) {
        personal.inputBoxId = word.id;
    }
    return personal;
}

QString PersonalVocabularyFavoriteService::normalizeWord(const QString& text) {
    return jsTrim(text).toLower();
}

QCoro::Task<std::vector<PersonalChapter>> PersonalVocabularyFavoriteService::readChapters() {
    co_return co_await m_repository->readChapters();
}

QCoro::Task<PersonalVocabularyFavoriteResult> PersonalVocabularyFavoriteService::addWords(
    QString chapterName, QString sectionName, std::vector<PersonalWord> words) {
    // New chapters and sections get the trimmed names, and the lookups below trim the stored names
    // too. Case still counts: " Unit 1 " finds "Unit 1", but "unit 1" makes a second chapter.
    const QString chapterTarget = jsTrim(chapterName);
    const QString sectionTarget = jsTrim(sectionName);
    if (chapterTarget.isEmpty() || sectionTarget.isEmpty()) {
        throw PersonalVocabularyFavoriteException(
            UiI18n::tr(QStringLiteral("common.collective.target.targetRequired")));
    }
    std::vector<PersonalWord> reduced;
    // Blank words and repeats within the input are dropped, keeping the first of each key. Of
    // "Apple", " apple " and "pear" two remain; the repeat does not show up in skippedCount, which
    // counts words the section already held.
    QSet<QString> seen;
    for (PersonalWord& word : words) {
        const QString key = normalizeWord(word.word);
        if (key.isEmpty() || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        reduced.push_back(std::move(word));
    }
    // Read before the update waits its turn in the write queue; it serves as the id of a section
    // made below.
    const qint64 createdAt = m_nowMicroseconds();
    auto result = std::make_shared<PersonalVocabularyFavoriteResult>();
    // Read, change and write as one step of the repository's write order: a save that another
    // writer queued meanwhile is not lost.
    PersonalCorpusRepository::ChaptersUpdate update =
        [result, reduced = std::move(reduced), chapterTarget, sectionTarget,
         createdAt](std::vector<PersonalChapter> chapters)
        -> std::optional<std::vector<PersonalChapter>> {
        *result = {};
        auto chapter = std::find_if(chapters.begin(), chapters.end(), [&](const auto& c) {
            return jsTrim(c.chapterName) == chapterTarget;
        });
        if (chapter == chapters.end()) {
            chapters.emplace_back(std::vector<PersonalTest>{}, chapterTarget);
            // emplace_back invalidates the iterator found above, so the new chapter is taken
            // afresh from the end.
            chapter = std::prev(chapters.end());
        }
        std::vector<PersonalTest>& sections = chapter->chapterData;
        auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& s) {
            return jsTrim(s.name) == sectionTarget;
        });
        if (section == sections.end()) {
            PersonalTest made(sectionTarget, {});
            made.id = QStringLiteral("favorite_") + QString::number(createdAt);
            sections.push_back(std::move(made));
            section = std::prev(sections.end());
        }
        QSet<QString> held;
        for (const PersonalWord& word : section->wordsData) {
            if (const QString key = normalizeWord(word.word); !key.isEmpty()) {
                held.insert(key);
            }
        }
        for (const PersonalWord& word : reduced) {
            const QString key = normalizeWord(word.word);
            if (held.contains(key)) {
                ++result->skippedCount;
                result->skippedWordKeys.append(key);
                continue;
            }
            // The words captured by the callback are const, so each is copied before its index and
            // practice marks are set.
            PersonalWord copy = word;
            // Positions count from 1: a section with four words gives the next one index 5.
            copy.index = static_cast<int>(section->wordsData.size()) + 1;
            copy.practiced = false;
            copy.correct = false;
            copy.setSourceJson(cloneJsonValue(word.sourceJson()));
            section->wordsData.push_back(std::move(copy));
            held.insert(key);
            ++result->addedCount;
            result->addedWordKeys.append(key);
        }
        // With nothing added the callback returns no list and the repository writes nothing, so a
        // chapter or section made above in the local copy is dropped as well.
        if (result->addedCount == 0) {
            return std::nullopt;
        }
        section->wordsNumber = static_cast<int>(section->wordsData.size());
        // The chapter total covers its other sections too: sections of 20 and 5 words give 25.
        int chapterWords = 0;
        for (const PersonalTest& each : sections) {
            chapterWords += static_cast<int>(each.wordsData.size());
        }
        chapter->chapterWordsNumber = chapterWords;
        chapter->chapterCorrectRate = 0.0;
        return chapters;
    };
    const std::optional<bool> saved = co_await m_repository->updateChapters(std::move(update));
    // An absent value means there was nothing to write, which is no failure: the result then lists
    // the skipped words. A value of false is a refused write.
    if (saved && !*saved) {
        // The store refused the words (no account); a result would claim they were stored.
        throw PersonalVocabularyFavoriteException(
            UiI18n::tr(QStringLiteral("practiceData.save.failed")));
    }
    co_return *result;
}

}  // namespace corvanta
