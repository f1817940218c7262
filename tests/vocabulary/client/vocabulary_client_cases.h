#pragma once

#include "services/personal_vocabulary/personal_vocabulary_api.h"

#include <QList>
#include <QString>

namespace corvanta::test {

// The services' bases of the client tests, on hosts the fake network answers, and their paths.
inline const QString kSpeech = QStringLiteral("https://speech.example/api");
inline const QString kDictionary = QStringLiteral("https://dict.example/api");
inline const QString kTranslation = QStringLiteral("https://translate.example/api");
inline const QString kSingle = kSpeech + QStringLiteral("/brimwell/speech/v2");
inline const QString kStatus = kSpeech + QStringLiteral("/brimwell/get-task-status");
inline const QString kBatch = kSpeech + QStringLiteral("/brimwell/speech/v2/batch");
inline const QString kPlainBatch = kSpeech + QStringLiteral("/brimwell/speech-batch-words");
inline const QString kBatchStatus = kSpeech + QStringLiteral("/brimwell/speech/v2/batch/status");
inline const QString kQuery = kSpeech + QStringLiteral("/brimwell/speech/v2/query-batch");
inline const QString kLookUp = kDictionary + QStringLiteral("/paper/search-dict-words");
inline const QString kTranslate = kTranslation + QStringLiteral("/translate");

inline const VocabularySpeaker kVoice(QStringLiteral("US"), QStringLiteral("en-US"),
                                      QStringLiteral("en-US-Standard-D"));

// `count` items "w0", "w1", … at positions 0, 1, …, all in kVoice.
inline QList<PersonalVocabularyAudioBatchItem> itemsOf(int count) {
    QList<PersonalVocabularyAudioBatchItem> items;
    for (int i = 0; i < count; ++i) {
        items.append({i, QStringLiteral("w%1").arg(i), kVoice});
    }
    return items;
}

}  // namespace corvanta::test
