#pragma once

#include "models/vocabulary_language.h"
#include "models/word_data.h"
#include "services/utils/json.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvanta {

class PersonalVocabularyApi;

struct DictationMissingAudioInputs {
    std::function<bool()> mounted;
    std::function<bool()> isArticle;
    std::function<QString()> sectionKey;
    std::function<quint64()> sectionGeneration;
    // The current section's id, "" without a section.
    std::function<QString()> corpusId;
    // The resolver's selectedSpeakerForWord.
    std::function<VocabularySpeaker(const WordData&)> voiceForWord;
    QPointer<PersonalVocabularyApi> speech;
    // The section controller's replaceWordAudioSource.
    std::function<void(const WordData&, const QString&)> applySource;
    // The corpus API's updateWordAudioSources: {"corpus_id", "word", "audio_src"} records.
    std::function<QCoro::Task<>(Json updates)> reportUpdates;
};

// Generates audio for the words of a section that have none: one "studio" batch over the
// groups of equal text and voice, each source put into every word of its group and reported to
// the backend in chunks of 500. Keeps nothing between calls.
class DictationMissingAudioPreparer : public QObject {
    Q_OBJECT
public:
    static constexpr int kReportChunk = 500;

    explicit DictationMissingAudioPreparer(DictationMissingAudioInputs inputs,
                                           QObject* parent = nullptr);

    // Never fails.
    QCoro::Task<> prepare(QList<WordData> words);

private:
    DictationMissingAudioInputs m_inputs;
};

}  // namespace corvanta
