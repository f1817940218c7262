/*
 * Words lacking audio are folded into entries by text and voice, the entries go out as a single
 * batch, and each returned source fans back out to the words of its entry. The records for the
 * backend are collected on the way and sent afterwards. The page and section can change at each
 * await, so the run keeps the section key and generation it started with and stops once they no
 * longer match.
 */
#include "pages/dictation/playback/dictation_missing_audio_preparer.h"

#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/text_semantics.h"

#include <QHash>

namespace corvanta {

namespace {

struct MissingAudioEntry {
    // Position in the entries list; it is sent along with the item, and the returned source is
    // looked up by it.
    int i = 0;
    QString word;
    VocabularySpeaker speaker;
    QList<WordData> words;
};

// Case is ignored, so "Apple" and "apple" in one voice share a key. The NUL separators keep
// neighbouring fields from running together.
QString groupKey(const QString& text, const VocabularySpeaker& speaker) {
    return jsToLowerCase(text) + QChar(u'\0') + speaker.languageCode() + QChar(u'\0') +
           speaker.name();
}

}  // namespace

DictationMissingAudioPreparer::DictationMissingAudioPreparer(DictationMissingAudioInputs inputs,
                                                             QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {}

QCoro::Task<> DictationMissingAudioPreparer::prepare(QList<WordData> words) {
    QPointer self(this);
    const DictationMissingAudioInputs& in = m_inputs;
    if (!in.mounted() || in.isArticle() || words.isEmpty()) {
        co_return;
    }
    const QString key = in.sectionKey();
    const quint64 generation = in.sectionGeneration();
    // Tests self before m_inputs, since the object may be gone after an await; call it before
    // touching members again.
    const auto current = [self, key, generation] {
        return self && self->m_inputs.mounted() && self->m_inputs.sectionKey() == key &&
               self->m_inputs.sectionGeneration() == generation;
    };

    QList<MissingAudioEntry> entries;
    QHash<QString, qsizetype> byGroup;
    for (const WordData& word : words) {
        const QString text = jsTrim(word.word);
        if (!jsTrim(word.audioSrc).isEmpty() || text.isEmpty()) {
            continue;
        }
        const VocabularySpeaker speaker = in.voiceForWord(word);
        const QString group = groupKey(text, speaker);
        if (const auto it = byGroup.constFind(group); it != byGroup.constEnd()) {
            entries[*it].words.append(word);
            continue;
        }
        byGroup.insert(group, entries.size());
        // The first spelling stands for the group: "Apple", "pear", "apple" in one voice give
        // entry 0 "Apple" with two words and entry 1 "pear".
        entries.append(MissingAudioEntry{static_cast<int>(entries.size()), text, speaker, {word}});
    }
    if (entries.isEmpty() || !current() || !in.speech) {
        co_return;
    }

    QList<PersonalVocabularyAudioBatchItem> items;
    for (const MissingAudioEntry& entry : entries) {
        items.append({entry.i, entry.word, entry.speaker});
    }
    PersonalVocabularyBatchSources sources;
    try {
        const QPointer<PersonalVocabularyApi> speech = in.speech;
        const QString model = QStringLiteral("studio");
        const PersonalVocabularyBatchProgress noProgress;
        sources = co_await speech->generateBatchAudio(items, model, noProgress);
    } catch (...) {
        co_return;
    }
    if (!current()) {
        co_return;
    }

    Json updates = Json::array();
    const QString corpusId = jsTrim(m_inputs.corpusId());
    for (const MissingAudioEntry& entry : entries) {
        const QString source = jsTrim(sources.value(entry.i));
        // An entry without a source leaves its words unchanged and unreported.
        if (source.isEmpty()) {
            continue;
        }
        for (const WordData& word : entry.words) {
            m_inputs.applySource(word, source);
        }
        // One record per group, not per word.
        updates.push_back({{"corpus_id", corpusId.toStdString()},
                           {"word", entry.word.toStdString()},
                           {"audio_src", source.toStdString()}});
    }
    if (updates.empty() || corpusId.isEmpty() || !current()) {
        co_return;
    }
    // 1200 records go out as 500, 500 and 200. A failing chunk ends the loop; sources already
    // applied stay.
    for (std::size_t start = 0; start < updates.size(); start += kReportChunk) {
        if (!current()) {
            co_return;
        }
        Json chunk = Json::array();
        for (std::size_t i = start; i < std::min(updates.size(), start + kReportChunk); ++i) {
            chunk.push_back(updates[i]);
        }
        try {
            const auto report = m_inputs.reportUpdates;
            if (!report) {
                co_return;
            }
            co_await report(std::move(chunk));
        } catch (...) {
            co_return;
        }
    }
}

}  // namespace corvanta
