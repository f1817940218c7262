/*
 * Holds what a dictation session is working on: the word list being practised, the current word,
 * and the current test and chapter with their counters. setCurrentTest makes a working copy of the
 * test's words and counts it; applyCurrentTestWordChange then moves the counters by one answer,
 * puts the word into the shared lists and recomputes the correct rate. Shared list storage, not
 * equal content, decides whether the counters still belong to a test. The word list is separate
 * from the working copy and has its own map from original index to position.
 */
#include "dictation_state.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"

namespace corvanta {

namespace {

// One rule for all DictationState objects, created empty on first use.
DictationState::LongSentenceRule& longSentenceRule() {
    static DictationState::LongSentenceRule rule;
    return rule;
}

// Compares storage, not content: two equal lists that were built separately are different here.
bool sameList(const std::optional<QList<WordData>>& held, const QList<WordData>& list) {
    return held && held->isSharedWith(list);
}

// A list of its own, so that identity tells it apart from the one it was copied from.
QList<WordData> freshCopy(const QList<WordData>& words) {
    QList<WordData> copy;
    // Reserving one place more than needed allocates even for an empty list, so that copy has
    // storage of its own too.
    copy.reserve(words.size() + 1);
    copy.append(words);
    return copy;
}

}  // namespace

void DictationState::setLongSentenceRule(LongSentenceRule rule) {
    longSentenceRule() = std::move(rule);
}

bool DictationState::shouldUseLongSentenceLayout(const QString& text) {
    const auto& rule = longSentenceRule();
    return rule ? rule(text) : false;
}

DictationState::DictationState(QObject* parent)
    : QObject(parent),
      inputState(new DictationInputState(this)),
      audioState(new DictationAudioState(this)),
      modeState(new DictationModeState(this)),
      corpusLabel(UiI18n::tr(QStringLiteral("common.corv.anta.corpusName"))) {}

DictationState::~DictationState() = default;

// currentIndex is left as it is and may now lie outside the list, which is why the readers below
// check its range.
void DictationState::setWordList(const QList<WordData>& words) {
    m_wordList = words;
    rebuildWordListPositions();
}

void DictationState::setWordListEntry(int index, const WordData& word) {
    if (index < 0 || index >= m_wordList.size()) {
        return;
    }
    // The position map depends only on original indexes, so an entry that keeps its index needs no
    // rebuild.
    const bool moved = m_wordList.at(index).originalIndex != word.originalIndex;
    m_wordList[index] = word;
    if (moved) {
        rebuildWordListPositions();
    }
}

void DictationState::rebuildWordListPositions() {
    m_wordListPositions.clear();
    // When two entries share an original index, the later position wins.
    for (int i = 0; i < m_wordList.size(); ++i) {
        m_wordListPositions.insert(m_wordList.at(i).originalIndex, i);
    }
}

// Signals only on a real change, so setting the same value again wakes no listener.
void DictationState::setIsPlaying(bool playing) {
    if (m_isPlaying == playing) {
        return;
    }
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

void DictationState::setIsPracticeFlowPaused(bool paused) {
    if (m_isPracticeFlowPaused == paused) {
        return;
    }
    m_isPracticeFlowPaused = paused;
    Q_EMIT isPracticeFlowPausedChanged();
}

// Signals on each call, unlike the setters above, because the counter takes a new value each time.
void DictationState::bumpSettingsRevision() {
    ++m_settingsRevision;
    Q_EMIT settingsRevisionChanged();
}

void DictationState::notifyReviewChanged() {
    Q_EMIT reviewChanged();
}

void DictationState::bumpListSurfaceRevision() {
    ++m_listSurfaceRevision;
    Q_EMIT listSurfaceRevisionChanged();
}

void DictationState::setCorrectRatePercent(double value) {
    if (m_correctRatePercent == value) {
        return;
    }
    m_correctRatePercent = value;
    Q_EMIT correctRatePercentChanged();
}

void DictationState::recomputeCorrectRate() {
    const auto& stats = currentTestPracticeStats;
    // The cast comes before the division, or 3 correct of 8 would give 0 instead of 37.5. No
    // figures or no words give 0.
    setCorrectRatePercent(stats && stats->total > 0
                              ? static_cast<double>(stats->correct) / stats->total * 100.0
                              : 0.0);
}

bool DictationState::hasCurrentWord() const {
    return currentIndex >= 0 && currentIndex < m_wordList.size();
}

std::optional<WordData> DictationState::currentWordData() const {
    if (!hasCurrentWord()) {
        return std::nullopt;
    }
    return m_wordList.at(currentIndex);
}

QString DictationState::targetWord() const {
    return hasCurrentWord() ? m_wordList.at(currentIndex).word : QString();
}

// The empty list is handled first because clamp needs an upper bound that is not below the lower
// one. With 5 words, index 7 becomes 4 and -1 becomes 0.
std::optional<int> DictationState::boundedCurrentIndex() const {
    if (m_wordList.isEmpty()) {
        return std::nullopt;
    }
    return std::clamp(currentIndex, 0, static_cast<int>(m_wordList.size()) - 1);
}

// An index past the end also counts as the last word; an empty list has none.
bool DictationState::isAtLastPracticeWord() const {
    return !m_wordList.isEmpty() && currentIndex >= m_wordList.size() - 1;
}

int DictationState::inputTargetIndex() const {
    return modeState->isListMode() ? inputState->activeListIndex : currentIndex;
}

std::optional<WordData> DictationState::inputTargetWordData() const {
    const int index = inputTargetIndex();
    if (index < 0 || index >= m_wordList.size()) {
        return std::nullopt;
    }
    return m_wordList.at(index);
}

// At least one attempt is required even when the repeat count is 0. With a count of 3, two
// attempts leave the repeat pending and the third ends it.
bool DictationState::practiceRepeatPending() const {
    return reviewState.attemptCount < std::max(1, practiceRepeatCount);
}

// Corpus "a", chapter 2, test 1 and id "t" give "a_2_1_t"; without a test the key ends in the
// underscore.
QString DictationState::currentDictationSectionKey() const {
    return corpusName + u'_' + QString::number(chapterIndex) + u'_' + QString::number(testIndex) +
           u'_' + (currentTest ? currentTest->id : QString());
}

QString DictationState::currentDisplayLocale() {
    const LocaleController* locales = LocaleController::instance();
    if (!locales || !locales->hasLocale()) {
        return QStringLiteral("en");
    }
    return locales->localeTag();
}

CorpusLocalizedMetadata DictationState::currentLocalizedMetadata() const {
    CorpusLocalizedMetadata metadata =
        currentChapter ? currentChapter->localizedMetadata : CorpusLocalizedMetadata::empty();
    if (currentTest && !currentTest->localizedMetadata.isEmpty()) {
        metadata = metadata.merge(currentTest->localizedMetadata);
    }
    return metadata;
}

QString DictationState::currentCorpusDisplayLabel() const {
    const bool special = corpusName == QStringLiteral("personal_corpus") ||
                         corpusName == QStringLiteral("review_corpus");
    const QString label = special ? localizedSpecialCorpusLabel(corpusName, corpusLabel)
                                  : corpusLabel;
    return currentLocalizedMetadata().corpusLabelFor(currentDisplayLocale(), label);
}

QString DictationState::currentTestDisplayName() const {
    if (!currentTest) {
        return {};
    }
    return currentLocalizedMetadata().testNameFor(currentDisplayLocale(), currentTest->name);
}

QString DictationState::currentChapterDisplayName() const {
    if (!currentChapter) {
        return {};
    }
    return currentLocalizedMetadata().chapterNameFor(currentDisplayLocale(),
                                                     currentChapter->chapterName);
}

// Counters are rebuilt when there is no working copy, the id differs, or the test's list is
// neither the working copy nor the list accepted last time. Otherwise they are kept with the
// answers already applied. No test clears the copy, the counters and the rate.
void DictationState::setCurrentTest(const std::optional<TestData>& test) {
    if (!test) {
        currentTest.reset();
        currentTestWords.reset();
        currentTestWordsSource.reset();
        currentTestStatsId.reset();
        currentTestPracticeStats.reset();
        currentChapterPracticeStats.reset();
        setCorrectRatePercent(0.0);
        return;
    }
    const bool rebuild = !currentTestWords || currentTestStatsId != test->id ||
                         (!sameList(currentTestWords, test->wordsData) &&
                          !sameList(currentTestWordsSource, test->wordsData));
    if (rebuild) {
        currentTestWords = freshCopy(test->wordsData);
        currentTestPracticeStats = DictationTestPracticeStats::fromTest(*test, *currentTestWords);
        // Chapter figures are read from currentChapter as it stands now, so a new chapter has to
        // be in place before its test is set.
        if (currentChapter) {
            currentChapterPracticeStats =
                DictationChapterPracticeStats::fromChapter(*currentChapter);
        } else {
            currentChapterPracticeStats.reset();
        }
        currentTestStatsId = test->id;
    } else if (currentChapter && !currentChapterPracticeStats) {
        currentChapterPracticeStats = DictationChapterPracticeStats::fromChapter(*currentChapter);
    }
    // Remembered because the working copy has storage of its own: without this mark, setting the
    // same test again would look like a new list and recount.
    currentTestWordsSource = test->wordsData;
    currentTest = test;
    recomputeCorrectRate();
}

QList<WordData> DictationState::mutableCurrentTestWords() {
    if (!currentTest) {
        return {};
    }
    // A copy, since setCurrentTest takes a reference and assigns currentTest itself. Setting the
    // test again builds a missing working copy and otherwise keeps it.
    const std::optional<TestData> test = currentTest;
    setCurrentTest(test);
    // Returned by value: changing the returned list does not change the working copy.
    return *currentTestWords;
}

std::optional<DictationTestPracticeStats> DictationState::ensureCurrentTestPracticeStats() {
    if (!currentTest) {
        return std::nullopt;
    }
    const std::optional<TestData> test = currentTest;
    setCurrentTest(test);
    return currentTestPracticeStats;
}

std::optional<DictationChapterPracticeStats> DictationState::ensureCurrentChapterPracticeStats() {
    if (!currentChapter) {
        return std::nullopt;
    }
    // Existing figures are kept as they are; refreshCurrentChapterPracticeStats is the one that
    // recounts.
    if (!currentChapterPracticeStats) {
        currentChapterPracticeStats = DictationChapterPracticeStats::fromChapter(*currentChapter);
    }
    return currentChapterPracticeStats;
}

void DictationState::refreshCurrentChapterPracticeStats() {
    if (currentChapter) {
        currentChapterPracticeStats = DictationChapterPracticeStats::fromChapter(*currentChapter);
    } else {
        currentChapterPracticeStats.reset();
    }
}

void DictationState::applyCurrentTestWordChange(int index, const WordData& word) {
    // Called for its effect on currentTestWords. The index is a position in that list, not an
    // original index.
    mutableCurrentTestWords();
    if (!currentTestWords || index < 0 || index >= currentTestWords->size()) {
        return;
    }
    const WordData old = currentTestWords->at(index);
    if (sameWordRecord(old, word)) {
        return;
    }
    if (currentTestPracticeStats) {
        currentTestPracticeStats->applyWordChange(old, word);
    }
    // Has to come before the word is replaced. Missing chapter figures are counted here from the
    // chapter's lists, and a list sharing the working copy would afterwards already hold the new
    // word, so the change would count twice.
    if (ensureCurrentChapterPracticeStats()) {
        currentChapterPracticeStats->applyWordChange(old, word);
    }
    // In place: the working copy keeps its identity, so the next setCurrentTest keeps it.
    replaceWorkingWord(index, word);
    recomputeCorrectRate();
}

// Needs a working copy and an index inside it; applyCurrentTestWordChange checks both.
void DictationState::replaceWorkingWord(int index, const WordData& word) {
    // The current test, the chapter's copy of it and the identity mark share the working list;
    // they let go of it for the change, or it would copy the whole section, and take the changed
    // list back. Both callers replace the test and the chapter with the changed list next.
    QList<WordData> words = std::move(*currentTestWords);
    const bool testShares = currentTest && currentTest->wordsData.isSharedWith(words);
    if (testShares) {
        currentTest->wordsData = QList<WordData>();
    }
    const bool sourceShares = currentTestWordsSource && currentTestWordsSource->isSharedWith(words);
    if (sourceShares) {
        currentTestWordsSource = QList<WordData>();
    }
    // The positions are noted before the lists are let go, because an emptied section can no
    // longer be recognised by its storage.
    std::vector<qsizetype> chapterSections;
    if (currentChapter) {
        const QList<TestData>& sections = std::as_const(currentChapter->chapterData);
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (sections.at(i).wordsData.isSharedWith(words)) {
                chapterSections.push_back(i);
            }
        }
        for (const qsizetype i : chapterSections) {
            currentChapter->chapterData[i].wordsData = QList<WordData>();
        }
    }
    words[index] = word;
    // Each former holder gets the same list back, so the storage checks in setCurrentTest still
    // match and the counters are not rebuilt.
    for (const qsizetype i : chapterSections) {
        currentChapter->chapterData[i].wordsData = words;
    }
    if (sourceShares) {
        currentTestWordsSource = words;
    }
    if (testShares) {
        currentTest->wordsData = words;
    }
    currentTestWords = std::move(words);
}

// Returns true when the word is found, even if nothing in it differs. The counters are left alone,
// unlike in applyCurrentTestWordChange.
bool DictationState::replaceCurrentTestWord(const WordData& word) {
    if (!currentTest) {
        return false;
    }
    mutableCurrentTestWords();
    QList<WordData>& words = *currentTestWords;
    qsizetype position = -1;
    const qint64 candidate = word.originalIndex;
    // In a complete section the word with original index 12 usually sits at position 12, so that
    // place is tried first. If the id there differs, the whole list is searched for both index and
    // id.
    if (candidate >= 0 && candidate < words.size() && words.at(candidate).id == word.id) {
        position = candidate;
    } else {
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (words.at(i).originalIndex == word.originalIndex && words.at(i).id == word.id) {
                position = i;
                break;
            }
        }
    }
    if (position < 0) {
        return false;
    }
    if (!sameWordRecord(words.at(position), word)) {
        words[position] = word;
        TestDataChanges changes;
        changes.wordsData = words;
        currentTest = currentTest->copyWith(changes);
        // The mark and the working copy are taken from the new test, so the next setCurrentTest
        // recognises its list.
        currentTestWordsSource = currentTest->wordsData;
        currentTestWords = currentTest->wordsData;
    }
    return true;
}

std::optional<int> DictationState::wordListPositionForOriginalIndex(qint64 originalIndex) {
    const auto found = m_wordListPositions.constFind(originalIndex);
    if (found == m_wordListPositions.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// Both counters advance even when the same word is announced again.
void DictationState::notifyCurrentWordChanged() {
    ++currentWordVersion;
    ++m_currentWordRevision;
    Q_EMIT currentWordRevisionChanged();
}

void DictationState::initializeListModeInputs() {
    // One empty answer per word, so answers and words share positions; the word list has to be set
    // first.
    inputState->listAnswers = QStringList();
    for (qsizetype i = 0; i < m_wordList.size(); ++i) {
        inputState->listAnswers.append(QString());
    }
    inputState->setSharedInputText(QString());
}

bool DictationState::usesTokenizedInput(bool longSentenceEnabled) const {
    // An article is tokenized whatever the mode, the setting or the text.
    if (modeState->isArticle) {
        return true;
    }
    return modeState->isFocusMode() && !modeState->listenOnlyActive && longSentenceEnabled &&
           shouldUseLongSentenceLayout(targetWord());
}

// Later calls do nothing. The final disconnect drops all connections to this object's own signals.
void DictationState::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    inputState->dispose();
    audioState->dispose();
    modeState->dispose();
    reviewState.dispose();
    disconnect();
}

// The same condition as the last one in usesTokenizedInput, without its article case; the two have
// to change together to stay in agreement.
bool DictationStateUIExtension::isLongSentenceInput(const DictationState& state,
                                                    bool longSentenceEnabled) {
    return state.modeState->isFocusMode() && !state.modeState->listenOnlyActive &&
           longSentenceEnabled && DictationState::shouldUseLongSentenceLayout(state.targetWord());
}

bool DictationStateUIExtension::isFocusWordInput(const DictationState& state,
                                                 bool longSentenceEnabled, bool showInputBox) {
    if (state.modeState->isArticle || state.modeState->listenOnlyActive) {
        return false;
    }
    if (!state.modeState->isFocusMode() || isLongSentenceInput(state, longSentenceEnabled)) {
        return false;
    }
    // During a review the input counts as shown even when the input box is switched off.
    return showInputBox || state.reviewState.reviewActive;
}

}  // namespace corvanta
