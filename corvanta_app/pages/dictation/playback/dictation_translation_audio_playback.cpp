/*
 * Finds an audio source for each translation of a section's words and preloads it for playback.
 * prepareWholeSectionForPlayback opens a window, identified by section and languages, and
 * ensureAudioReadyForWord fills in single words inside it; both go through prepareWords. That
 * tries cached and saved sources, then asks the speech service for existing audio, then has the
 * rest generated, and passes the results to preloadEntries. Results are kept in maps keyed by
 * language and text, so words with the same translation share one source, and the lookup methods
 * read from those maps. Because a reset can happen at any suspension, the generation is checked
 * again before results are stored.
 */
#include "pages/dictation/playback/dictation_translation_audio_playback.h"

#include "models/translation_language_codes.h"
#include "pages/dictation/playback/translation_speech_text.h"
#include "services/audio/reliable_audio_service.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/text_semantics.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace corvanta {

namespace {

const QStringList kExistingAudioModels = {
    QStringLiteral("chirp3_hd"), QStringLiteral("studio"), QStringLiteral("neural2"),
    QStringLiteral("wavenet"),   QStringLiteral("standard"),
};
const QString kGenerationModel = QStringLiteral("chirp3_hd");

// The word's one translation audio when its language is `language`.
QString singleTranslationAudio(const WordData& word, const QString& language) {
    // The audio's own language decides, with the word's translation language as the fallback. Only
    // that side is made canonical here, so the language argument must already be in canonical form
    // or the comparison fails.
    const QString source = jsTrim(word.translationAudioSrc());
    const QString sourceLanguage = word.translationAudioLanguage().isEmpty()
                                       ? word.transLanguage()
                                       : word.translationAudioLanguage();
    if (source.isEmpty() || canonicalTranslationLanguage(sourceLanguage) != language) {
        return {};
    }
    return source;
}

// Audio stored on the translation item wins over the word's single audio, which is used only when
// its language matches the item's.
QString savedSource(const WordData& word, const WordTranslation& item) {
    const QString own = jsTrim(item.audioSrc);
    return own.isEmpty() ? singleTranslationAudio(word, item.languageCode) : own;
}

// A missing service or a failed query becomes an empty answer, so one failing model does not
// discard what the others found.
QCoro::Task<PersonalVocabularyBatchSources> queryQuietly(
    QPointer<PersonalVocabularyApi> speech, QList<PersonalVocabularyAudioBatchItem> items,
    QString model) {
    if (!speech) {
        co_return PersonalVocabularyBatchSources();
    }
    try {
        co_return co_await speech->queryBatchAudioSources(std::move(items), std::move(model));
    } catch (...) {
        co_return PersonalVocabularyBatchSources();
    }
}

}  // namespace

DictationTranslationAudioPlayback::DictationTranslationAudioPlayback(
    DictationTranslationAudioInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {}

// The NUL separator keeps the language and text from running together, and trimming lets "chat"
// and "chat " share one entry. Every map and set of keys depends on this form, so a key must not
// be assembled elsewhere in another way.
QString DictationTranslationAudioPlayback::translationKey(const QString& language,
                                                          const QString& text) {
    return language + QChar(u'\0') + jsTrim(text);
}

ReliableAudioService& DictationTranslationAudioPlayback::audio() const {
    return m_inputs.audio ? *m_inputs.audio : ReliableAudioService::shared();
}

// The generation catches a reset, while the two section comparisons catch a page that has moved on
// before any reset was made. The caller must know that this object still exists, so coroutines
// test their QPointer first.
bool DictationTranslationAudioPlayback::isCurrent(int generation, const QString& sectionKey) const {
    return m_inputs.mounted() && generation == m_generation &&
           sectionKey == m_inputs.sectionKey() && sectionKey == m_windowSectionKey;
}

// Raising the generation makes running coroutines drop out at their next check, and clearing the
// pending handle lets the next call start a new run. The found and preloaded sources are left in
// place, so work already done is reused. With keepWindow, the section stays open and
// ensureAudioReadyForWord can continue under the new generation.
void DictationTranslationAudioPlayback::resetWindow(bool keepWindow) {
    ++m_generation;
    if (!keepWindow) {
        m_windowSectionKey.clear();
        m_windowLanguageScope.clear();
    }
    m_preparedKeys.clear();
    m_wholeSectionPrepared = false;
    m_pendingWholeSection = {};
}

void DictationTranslationAudioPlayback::resetForSectionChange() {
    resetWindow(false);
}

void DictationTranslationAudioPlayback::cancelPendingPreparation() {
    resetWindow(true);
}

// A key counts as done once it has a source or has been through preparation without getting one.
// With 5 keys, 3 with sources and 1 prepared in vain, the result is 4.
int DictationTranslationAudioPlayback::progressDone(const QStringList& keys) const {
    return static_cast<int>(std::count_if(keys.begin(), keys.end(), [this](const QString& key) {
        return m_preparedKeys.contains(key) || !m_cloudSources.value(key).isEmpty();
    }));
}

// For each translation the preloaded URI comes first, then the remote source, then the one saved
// on the item. Translations with no source are left out, so the list can be shorter than the
// word's translations.
QList<TranslationAudioPlaybackSource> DictationTranslationAudioPlayback::playableSourcesFor(
    const WordData& word) const {
    QList<TranslationAudioPlaybackSource> sources;
    for (const WordTranslation& item : translationItemsForSpeech(word)) {
        if (item.text.isEmpty()) {
            continue;
        }
        const QString key = translationKey(item.languageCode, item.text);
        QString source = m_playableSources.value(key);
        if (source.isEmpty()) {
            source = m_cloudSources.value(key);
        }
        if (source.isEmpty()) {
            source = item.audioSrc;
        }
        source = jsTrim(source);
        if (!source.isEmpty()) {
            sources.append({item.languageCode, source});
        }
    }
    return sources;
}

// Leaves out m_playableSources on purpose of its result: the caller gets the remote source even
// when a preloaded copy exists.
std::optional<QString> DictationTranslationAudioPlayback::cloudSourceFor(
    const WordData& word, const QString& language) const {
    const QString wanted = canonicalTranslationLanguage(language);
    for (const WordTranslation& item : translationItemsForSpeech(word)) {
        if (item.languageCode != wanted || item.text.isEmpty()) {
            continue;
        }
        if (const QString cloud = m_cloudSources.value(translationKey(item.languageCode, item.text));
            !cloud.isEmpty()) {
            return cloud;
        }
        if (const QString own = jsTrim(item.audioSrc); !own.isEmpty()) {
            return own;
        }
    }
    return std::nullopt;
}

// Rotates the list so that preparation begins at the current word and wraps round. Five words with
// startIndex 3 come out as 3, 4, 0, 1, 2; an index of 9 is clamped to 4 and a negative one to 0.
QList<WordData> translationPreparationOrder(const QList<WordData>& words, int startIndex) {
    if (words.isEmpty()) {
        return words;
    }
    const int start = std::clamp(startIndex, 0, static_cast<int>(words.size()) - 1);
    if (start == 0) {
        return words;
    }
    return words.mid(start) + words.mid(0, start);
}

QCoro::Task<> DictationTranslationAudioPlayback::prepareWholeSectionForPlayback(
    QString sectionKey, std::function<void(int, int)> onProgress, QList<WordData> words) {
    QPointer self(this);
    if (!m_inputs.mounted() || words.isEmpty()) {
        co_return;
    }
    QStringList languages;
    for (const WordData& word : words) {
        for (const WordTranslation& item : translationItemsForSpeech(word)) {
            if (!languages.contains(item.languageCode)) {
                languages.append(item.languageCode);
            }
        }
    }
    // Languages are joined in the order they are first met, so the same languages met in a
    // different order form another scope and open a new window.
    const QString scope = languages.join(QLatin1Char('|'));
    if (m_windowSectionKey != sectionKey || m_windowLanguageScope != scope) {
        // The reset must come before the assignments, because it clears both window fields.
        resetWindow(false);
        m_windowSectionKey = sectionKey;
        m_windowLanguageScope = scope;
    }
    // Nothing is left to do for this window, so progress goes straight to full, for example 12 of
    // 12, counting a translation shared by several words once.
    if (m_wholeSectionPrepared) {
        QSet<QString> keys;
        for (const WordData& word : words) {
            for (const WordTranslation& item : translationItemsForSpeech(word)) {
                keys.insert(translationKey(item.languageCode, item.text));
            }
        }
        if (onProgress) {
            onProgress(static_cast<int>(keys.size()), static_cast<int>(keys.size()));
        }
        co_return;
    }
    // Callers that arrive during a run join it instead of starting a second one. Progress then
    // goes to the callback of the caller that started the run.
    if (!m_pendingWholeSection.isValid()) {
        m_pendingWholeSection = SharedTask<bool>::start(
            runWholeSection(sectionKey, std::move(onProgress), words, m_generation));
    }
    // A local copy keeps hold of this run, since a reset can replace the member while it is being
    // awaited.
    const SharedTask<bool> pending = m_pendingWholeSection;
    std::exception_ptr failure;
    try {
        co_await pending.result();
    } catch (...) {
        // The exception is held back so that the pending handle is cleared first; otherwise the
        // next call would join the failed run instead of trying again.
        failure = std::current_exception();
    }
    // A reset during the wait may have led to a newer run, whose handle must not be cleared here.
    if (self && m_pendingWholeSection.isSameAs(pending)) {
        m_pendingWholeSection = {};
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Progress is counted in distinct keys, so three words with the same translation add one to the
// total. With no keys, the preparation is skipped and the window is still marked as prepared.
QCoro::Task<bool> DictationTranslationAudioPlayback::runWholeSection(
    QString sectionKey, std::function<void(int, int)> onProgress, QList<WordData> words,
    int generation) {
    QPointer self(this);
    QStringList keys;
    for (const WordData& word : words) {
        for (const WordTranslation& item : translationItemsForSpeech(word)) {
            const QString key = translationKey(item.languageCode, item.text);
            if (!keys.contains(key)) {
                keys.append(key);
            }
        }
    }
    const int total = static_cast<int>(keys.size());
    if (onProgress) {
        onProgress(0, total);
    }
    if (total > 0 && isCurrent(generation, sectionKey)) {
        std::optional<Progress> progress = Progress{keys, onProgress};
        co_await prepareWords(words, std::move(progress), kFirstWords, generation, sectionKey);
    }
    // Checked again after the wait, because marking a window opened in the meantime would make it
    // skip its own preparation.
    if (self && isCurrent(generation, sectionKey)) {
        m_wholeSectionPrepared = true;
    }
    co_return true;
}

// Works only inside a window already opened for the page's current section, and otherwise returns
// without doing anything. A key that was prepared but got no audio still counts as prepared, so
// the word is not queried again until a reset.
QCoro::Task<> DictationTranslationAudioPlayback::ensureAudioReadyForWord(WordData word) {
    if (!m_inputs.mounted() || m_inputs.sectionKey() != m_windowSectionKey ||
        !isCurrent(m_generation, m_windowSectionKey)) {
        co_return;
    }
    bool allPrepared = true;
    bool any = false;
    for (const WordTranslation& item : translationItemsForSpeech(word)) {
        any = true;
        allPrepared = allPrepared &&
                      m_preparedKeys.contains(translationKey(item.languageCode, item.text));
    }
    if (!any || allPrepared) {
        co_return;
    }
    QList<WordData> one{word};
    // Without a word limit, prepareWords waits for all of this word's audio to be preloaded;
    // without progress, it reports nothing.
    co_await prepareWords(std::move(one), std::nullopt, std::nullopt, m_generation,
                          m_windowSectionKey);
}

// Works in stages: collect the translations, look up the missing ones, generate what is still
// missing, write sources back to the words, then preload. After each wait it checks that the run
// is still current before touching members.
QCoro::Task<> DictationTranslationAudioPlayback::prepareWords(QList<WordData> words,
                                                              std::optional<Progress> progress,
                                                              std::optional<int> firstWords,
                                                              int generation, QString sectionKey) {
    QPointer self(this);
    const auto current = [self, generation, sectionKey] {
        return self && self->isCurrent(generation, sectionKey);
    };
    // Captures this and the coroutine's own progress by reference, so it may be called only from
    // within this coroutine and after a check that the object still exists.
    const auto report = [this, &progress] {
        if (progress && progress->report) {
            progress->report(progressDone(progress->keys), static_cast<int>(progress->keys.size()));
        }
    };

    QList<Entry> entries;
    // Indexes of the first entry for each key. If words 0 and 4 share a translation, both stay in
    // entries so that both get the write-back, but only the first is sent to the service.
    QList<qsizetype> representatives;
    QSet<QString> seenKeys;
    for (int w = 0; w < words.size(); ++w) {
        for (const WordTranslation& item : translationItemsForSpeech(words[w])) {
            if (item.text.isEmpty()) {
                continue;
            }
            Entry entry{words[w], w, item.text, item.languageCode,
                        translationKey(item.languageCode, item.text), {}};
            entry.known = m_cloudSources.value(entry.key);
            if (entry.known.isEmpty()) {
                entry.known = savedSource(words[w], item);
            }
            if (!entry.known.isEmpty()) {
                // Puts a source saved on the word into the shared map, so other words with the
                // same key find it without a query.
                m_cloudSources.insert(entry.key, entry.known);
            }
            if (!seenKeys.contains(entry.key)) {
                seenKeys.insert(entry.key);
                representatives.append(entries.size());
            }
            entries.append(entry);
        }
    }
    // The map is read again at each call because the queries can fill it after the entry was
    // built.
    const auto sourceOf = [this](const Entry& entry) {
        const QString cloud = m_cloudSources.value(entry.key);
        return jsTrim(cloud.isEmpty() ? entry.known : cloud);
    };

    // Missing keys, each with its batch position.
    QList<PersonalVocabularyAudioBatchItem> items;
    QStringList missingKeys;
    for (const qsizetype index : representatives) {
        const Entry& entry = entries[index];
        if (sourceOf(entry).isEmpty()) {
            items.append({static_cast<int>(items.size()), entry.text,
                          translationSpeakerForLanguage(entry.language)});
            // Must stay in step with items: item 2 belongs to missingKeys[2], and the answers are
            // matched back by that number.
            missingKeys.append(entry.key);
        }
    }
    const QPointer<PersonalVocabularyApi> speech = m_inputs.speech;
    if (!items.isEmpty()) {
        // All queries are started before the first is awaited, so they overlap instead of running
        // one after another.
        std::vector<SharedTask<PersonalVocabularyBatchSources>> queries;
        for (const QString& model : kExistingAudioModels) {
            queries.push_back(
                SharedTask<PersonalVocabularyBatchSources>::start(queryQuietly(speech, items, model)));
        }
        // Answers are gathered in full before any is merged, so the model order decides, whichever
        // query finishes first.
        std::vector<PersonalVocabularyBatchSources> answers;
        for (const auto& query : queries) {
            answers.push_back(co_await query.result());
        }
        if (!current()) {
            co_return;
        }
        // In model order, so "chirp3_hd" wins over "studio" and so on.
        for (const PersonalVocabularyBatchSources& answer : answers) {
            for (int i = 0; i < missingKeys.size(); ++i) {
                if (!m_cloudSources.value(missingKeys[i]).isEmpty()) {
                    continue;
                }
                if (const QString found = jsTrim(answer.value(i)); !found.isEmpty()) {
                    m_cloudSources.insert(missingKeys[i], found);
                }
            }
        }
        report();

        QList<PersonalVocabularyAudioBatchItem> stillMissing;
        // Items keep their original number. If 1 of 0, 1 and 2 was found, 0 and 2 are sent on, and
        // a result under 2 still leads to missingKeys[2].
        for (const PersonalVocabularyAudioBatchItem& item : items) {
            if (m_cloudSources.value(missingKeys[item.i]).isEmpty()) {
                stillMissing.append(item);
            }
        }
        if (!stillMissing.isEmpty() && speech) {
            // Taken before generation starts, as the base for the running count: with 7 of 10 keys
            // done and 2 collected, the report is 9 of 10. The minimum below keeps it from passing
            // the total.
            const int alreadyDone = progress ? progressDone(progress->keys) : 0;
            const int total = progress ? static_cast<int>(progress->keys.size()) : 0;
            const auto reportGenerated = progress ? progress->report : std::function<void(int, int)>();
            PersonalVocabularyBatchProgress onGenerated;
            if (reportGenerated) {
                // Captures copies instead of this, and current() silences it once the run has been
                // replaced or the object destroyed.
                onGenerated = [reportGenerated, alreadyDone, total, current](
                                  const PersonalVocabularyBatchSources&, int collected, int) {
                    if (current()) {
                        reportGenerated(std::min(collected + alreadyDone, total), total);
                    }
                };
            }
            try {
                const PersonalVocabularyBatchSources generated =
                    co_await speech->generateBatchAudio(stillMissing, kGenerationModel, onGenerated);
                if (current()) {
                    for (auto it = generated.begin(); it != generated.end(); ++it) {
                        const QString source = jsTrim(it.value());
                        if (!source.isEmpty() && it.key() >= 0 && it.key() < missingKeys.size()) {
                            m_cloudSources.insert(missingKeys[it.key()], source);
                        }
                    }
                }
            } catch (...) {
                // Those keys stay without audio; the word plays without its translation.
            }
        }
    }
    // Needed even after a caught failure, since the object may have gone or the window been reset
    // during generation.
    if (!current()) {
        co_return;
    }

    QList<Entry> kept;
    for (Entry entry : entries) {
        const QString source = sourceOf(entry);
        // Marked before the test for an empty source, so that a translation without audio also
        // counts as handled.
        m_preparedKeys.insert(entry.key);
        if (source.isEmpty()) {
            continue;
        }
        // Writes back only when the word's single audio in this language differs from the source
        // found, which spares words that already hold it.
        if (singleTranslationAudio(entry.word, entry.language) != source && m_inputs.writeBack) {
            m_inputs.writeBack(entry.word, entry.language, source);
        }
        // preloadEntries reads the source from this field, so it must be set before the entry is
        // kept.
        entry.known = source;
        kept.append(entry);
    }
    // The split goes by key, not by word. With a limit of 3, a translation used by words 1 and 7
    // goes wholly into the first group, so the background group does not load it again.
    if (firstWords) {
        QSet<QString> firstKeys;
        for (const Entry& entry : kept) {
            if (entry.wordIndex < *firstWords) {
                firstKeys.insert(entry.key);
            }
        }
        QList<Entry> first;
        QList<Entry> rest;
        for (const Entry& entry : kept) {
            (firstKeys.contains(entry.key) ? first : rest).append(entry);
        }
        co_await preloadEntries(first, generation, sectionKey);
        if (!self) {
            co_return;
        }
        // The rest load behind the first words; nobody waits for them.
        preloadEntries(rest, generation, sectionKey);
    } else {
        co_await preloadEntries(kept, generation, sectionKey);
        if (!self) {
            co_return;
        }
    }
    // Both branches above return when the object is gone, because this call reads members through
    // this.
    report();
}

// Loads distinct keys with a limited number of workers that draw from one queue, so a slow source
// holds up one worker while the others go on.
QCoro::Task<> DictationTranslationAudioPlayback::preloadEntries(QList<Entry> entries,
                                                                int generation,
                                                                QString sectionKey) {
    QPointer self(this);
    // The queue and the position are shared pointers, so they live as long as any worker still
    // uses them.
    auto queue = std::make_shared<QList<Entry>>();
    QSet<QString> keys;
    for (const Entry& entry : entries) {
        if (!keys.contains(entry.key)) {
            keys.insert(entry.key);
            queue->append(entry);
        }
    }
    auto next = std::make_shared<qsizetype>(0);
    // The lambda captures nothing and takes its state as parameters. Parameters are copied into
    // the coroutine frame, while captures stay in the lambda object and would dangle if a worker
    // outlived it.
    auto worker = [](QPointer<DictationTranslationAudioPlayback> owner,
                     std::shared_ptr<QList<Entry>> list, std::shared_ptr<qsizetype> position,
                     int gen, QString key) -> QCoro::Task<bool> {
        while (owner && owner->isCurrent(gen, key) && *position < list->size()) {
            // The position moves on before the co_await, so another worker that runs during the
            // wait takes the next entry and not this one.
            const Entry entry = list->at((*position)++);
            const QString source = jsTrim(entry.known);
            if (source.isEmpty()) {
                continue;
            }
            std::optional<QString> uri;
            try {
                uri = co_await owner->audio().preload(source);
            } catch (...) {
                uri.reset();
            }
            // Checked again after the wait, so a load that ends after a reset or after destruction
            // stores nothing.
            if (owner && owner->isCurrent(gen, key)) {
                // A failed preload keeps the remote source, so the translation still plays.
                owner->m_playableSources.insert(entry.key, uri && !uri->isEmpty() ? *uri : source);
            }
        }
        co_return true;
    };
    std::vector<SharedTask<bool>> workers;
    // Two entries need at most two workers, and an empty queue starts none, so the function then
    // finishes without waiting.
    const int count = std::min(kPreloadWorkers, static_cast<int>(queue->size()));
    for (int i = 0; i < count; ++i) {
        workers.push_back(SharedTask<bool>::start(worker(self, queue, next, generation, sectionKey)));
    }
    for (const SharedTask<bool>& running : workers) {
        co_await running.result();
    }
}

}  // namespace corvanta
