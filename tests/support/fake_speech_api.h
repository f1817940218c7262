/*
 * Replaces the speech calls of the vocabulary client with table lookups, so no audio or
 * translation is really made. A test fills the tables, sets the hold or fail flags, runs the code
 * and reads the recorded calls. Each call is recorded on entry, before any wait or failure. Tables
 * are read after the wait, so a test may still change the answer while a call is held.
 */
#pragma once

#include "services/personal_vocabulary/personal_vocabulary_api.h"

#include "coroutine_gate.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace corvanta::testing {

class FakeAudioNetwork;

// A speech client that answers from tables and records every call. With `holdBatches` a batch
// generation waits for `releaseBatches()`; with `holdSingles` a single word or a translation
// waits too.
class FakeSpeechApi : public PersonalVocabularyApi {
public:
    explicit FakeSpeechApi(std::shared_ptr<NetworkClient> unusedNetwork)
        : PersonalVocabularyApi(optionsWith(std::move(unusedNetwork))) {}

    struct BatchCall {
        QList<PersonalVocabularyAudioBatchItem> items;
        QString model;
    };

    QCoro::Task<QString> generateAudio(VocabularySpeaker speaker, QString text) override {
        // The voice is recorded but does not choose the answer; the text alone does. A text
        // without an entry fails.
        singles.append({text, speaker.name()});
        if (holdSingles) {
            auto wait = m_singleGate.wait();
            co_await wait;
        }
        if (!singleSources.contains(text)) {
            throw PersonalVocabularyApiException(QStringLiteral("Audio generation failed"));
        }
        co_return singleSources.value(text);
    }

    QCoro::Task<PersonalVocabularyBatchSources> generateBatchAudio(
        QList<PersonalVocabularyAudioBatchItem> items, QString modelType,
        PersonalVocabularyBatchProgress onProgress) override {
        batches.append({items, modelType});
        if (holdBatches) {
            auto wait = m_batchGate.wait();
            co_await wait;
        }
        // Read after the wait, so a held batch can still be made to fail before its release.
        if (failBatches) {
            throw PersonalVocabularyApiException(QStringLiteral("API request failed"));
        }
        PersonalVocabularyBatchSources sources;
        for (const auto& item : items) {
            if (batchSources.contains(item.word)) {
                // Results are keyed by the item's own number, not its position. Unknown words are
                // left out rather than failing the batch: items 0 "cat" and 1 "dog" with only
                // "cat" in the table give one source, reported as 1 of 2.
                sources.insert(item.i, batchSources.value(item.word));
            }
        }
        // No progress is reported when nothing was found.
        if (onProgress && !sources.isEmpty()) {
            onProgress(sources, static_cast<int>(sources.size()), static_cast<int>(items.size()));
        }
        co_return sources;
    }

    QCoro::Task<PersonalVocabularyBatchSources> queryBatchAudioSources(
        QList<PersonalVocabularyAudioBatchItem> items, QString modelType) override {
        queries.append({items, modelType});
        PersonalVocabularyBatchSources sources;
        // A model without an entry gives an empty table, and so an empty result. Queries ignore
        // the hold and fail flags.
        const QHash<QString, QString> existing = existingSources.value(modelType);
        for (const auto& item : items) {
            if (existing.contains(item.word)) {
                sources.insert(item.i, existing.value(item.word));
            }
        }
        co_return sources;
    }

    QCoro::Task<QString> translateWord(VocabularyLanguage language, QString text,
                                       std::optional<VocabularyLanguage> target) override {
        // Neither language affects the answer, and only the text is recorded.
        translated.append(text);
        if (holdSingles) {
            auto wait = m_singleGate.wait();
            co_await wait;
        }
        if (!translations.contains(text)) {
            throw PersonalVocabularyApiException(QStringLiteral("Translation failed"));
        }
        co_return translations.value(text);
    }

    // Clearing a hold flag affects later calls only; those already parked need the release.
    void releaseBatches() { m_batchGate.release(); }
    void releaseSingles() { m_singleGate.release(); }
    // Counts held words and translations together, as they share one gate.
    int heldSingles() const { return m_singleGate.parked(); }

    // Text to source.
    QHash<QString, QString> singleSources;
    QHash<QString, QString> batchSources;
    QHash<QString, QString> translations;
    // Model to (text to source).
    QHash<QString, QHash<QString, QString>> existingSources;
    bool holdBatches = false;
    bool holdSingles = false;
    bool failBatches = false;

    QList<std::pair<QString, QString>> singles;  // text, voice name
    QStringList translated;
    QList<BatchCall> batches;
    QList<BatchCall> queries;

private:
    static PersonalVocabularyApiOptions optionsWith(std::shared_ptr<NetworkClient> network) {
        PersonalVocabularyApiOptions options;
        options.http = std::move(network);
        // The ".invalid" domain is reserved and never resolves, so this address cannot lead to a
        // real host.
        options.speechBaseUrl = QStringLiteral("https://speech.invalid/api");
        return options;
    }

    CoroutineGate m_batchGate;
    CoroutineGate m_singleGate;
};

}  // namespace corvanta::testing
