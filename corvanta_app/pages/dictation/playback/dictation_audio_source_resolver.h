#pragma once

#include "models/vocabulary_language.h"
#include "models/word_data.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class PersonalVocabularyApi;
class ReliableAudioService;

// What the resolver reads of the page, afresh at every use. The session's dependencies build
// these functions; tests pass plain values.
struct DictationAudioSourceInputs {
    // The section-load number; it moves whenever a section is (re)loaded.
    std::function<quint64()> sectionGeneration;
    // "en-US", "en-GB" or "mixed".
    std::function<QString()> accent;
    // True in an article section: no accent variants.
    std::function<bool()> keepSourceAccent;
    // The word's source as the section's stored word data keeps it.
    std::function<std::optional<QString>(const WordData&)> storedSource;
    std::function<std::optional<VocabularySpeaker>()> sectionVoice;
    QPointer<PersonalVocabularyApi> speech;
    // Unset: ReliableAudioService::shared().
    ReliableAudioService* audio = nullptr;
    TimerFactory timers;
    // False once the page's session is gone: a resolution still running then stops at its
    // next step instead of reading the page or generating speech for it.
    std::function<bool()> alive;
};

// The object keys of a word on the audio file host for one voice:
// "brimwell/audios/<locale>/<voice>/<name>.mp3" for each name form (trimmed, white-space runs as
// ";", as ","), without repeats. Only "?" and "#" of the name are escaped.
QStringList dictationWordAudioObjectKeys(const QString& wordText, const VocabularySpeaker& voice);

// Gives every word of a dictation a source the player can play from disk: its own or stored
// online sources (in the chosen accent), rebuilt object keys, or generated speech. One per
// dictation page; results are kept per generation key until clear().
class DictationAudioSourceResolver : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstAttemptLimit{2000};
    static constexpr std::chrono::milliseconds kRetryLimit{10000};
    static constexpr std::chrono::milliseconds kSpeechLimit{10000};

    explicit DictationAudioSourceResolver(DictationAudioSourceInputs inputs,
                                          QObject* parent = nullptr);
    ~DictationAudioSourceResolver() override;

    // The playable source (a cache file URI), or none; concurrent calls for one key share one
    // resolution. `updateWordData` is accepted for the callers' sake; nothing writes words here.
    QCoro::Task<std::optional<QString>> ensureWordAudioSource(WordData word,
                                                              bool updateWordData = false);
    QCoro::Task<std::optional<QString>> reloadWordAudioSourceFromOnline(WordData word);
    QCoro::Task<> clearWordAudioCache(WordData word);

    QStringList onlineSources(const WordData& word) const;
    QStringList candidatesForWord(const WordData& word) const;
    QString sourceForWord(const WordData& word) const;
    QString sourceForAccent(const QString& source) const;
    QString generationKey(const WordData& word) const;
    VocabularySpeaker selectedSpeaker() const;
    VocabularySpeaker selectedSpeakerForWord(const WordData& word) const;
    void clear();

private:
    struct Resolution {
        QString source;
        bool generated = false;
    };

    QCoro::Task<std::optional<Resolution>> resolve(WordData word);
    QCoro::Task<std::optional<Resolution>> fallbackChain(WordData word);
    // One attempt through the candidates, cut off at `limit`; `timedOut` when the limit or an
    // error ended it.
    QCoro::Task<std::optional<QString>> attempt(WordData word, std::chrono::milliseconds limit,
                                                bool* timedOut);
    QCoro::Task<std::optional<QString>> tryCandidates(QStringList candidates,
                                                      std::shared_ptr<bool> abandoned);
    QCoro::Task<std::optional<QString>> generateSpeech(WordData word);
    QStringList accentCandidates(const QString& source) const;
    ReliableAudioService& audio() const;
    bool sessionGone() const { return m_inputs.alive && !m_inputs.alive(); }
    QString accent() const;
    bool keepSourceAccent() const;
    quint64 sectionGeneration() const;

    DictationAudioSourceInputs m_inputs;
    QHash<QString, QString> m_loaded;
    QHash<QString, QString> m_generated;
    QHash<QString, SharedTask<std::optional<Resolution>>> m_pending;
};

}  // namespace corvanta
