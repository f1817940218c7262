/*
 * Finds a playable source for a dictation word by loading its online sources under time limits
 * and, when these give nothing, having speech generated. onlineSources() decides which sources a
 * word has, accentCandidates() turns each into variants for the chosen accent, and generationKey()
 * names the word in the maps of loaded, generated and pending results. ensureWordAudioSource()
 * shares one running resolution among its callers, resolve() stores the result, and
 * fallbackChain() orders the steps. The resolver may be destroyed during a co_await, so the
 * coroutines check a QPointer to it before they touch members again.
 */
#include "pages/dictation/playback/dictation_audio_source_resolver.h"

#include "services/audio/audio_url_candidates.h"
#include "services/audio/reliable_audio_service.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/text_semantics.h"
#include "services/utils/with_timeout.h"

#include <QRegularExpression>
#include <QSet>

namespace corvanta {

namespace {

const QString kMixed = QStringLiteral("mixed");

// Keeps the order of first arrival, which matters because candidates are tried from the front.
// Empty text is dropped here, so callers can pass a trimmed string without testing it.
void appendUnique(QStringList& list, QSet<QString>& seen, const QString& text) {
    if (!text.isEmpty() && !seen.contains(text)) {
        seen.insert(text);
        list.append(text);
    }
}

// The audio host reads keys as URI paths, so a raw "?" or "#" would cut the name short. Only
// those two are escaped: every other key, and the cache entries named after it, stays as it was.
QString escapeKeyName(QString name) {
    name.replace(QLatin1Char('?'), QStringLiteral("%3F"));
    name.replace(QLatin1Char('#'), QStringLiteral("%23"));
    return name;
}

bool isUsEnglishOrBritish(const QString& locale) {
    return locale == QLatin1String("en-US") || locale == QLatin1String("en-GB");
}

}  // namespace

// "ice cream" gives three names, "ice cream.mp3", "ice;cream.mp3" and "ice,cream.mp3", in that
// order. "cat" has no white space, so its three forms are equal and leave one key. A blank word
// gives no key at all.
QStringList dictationWordAudioObjectKeys(const QString& wordText, const VocabularySpeaker& voice) {
    const QString trimmed = jsTrim(wordText);
    if (trimmed.isEmpty()) {
        return {};
    }
    QStringList keys;
    QSet<QString> seen;
    for (const QString& form : {trimmed, jsReplaceWhiteSpaceRuns(trimmed, QLatin1Char(';')),
                                jsReplaceWhiteSpaceRuns(trimmed, QLatin1Char(','))}) {
        QString name = escapeKeyName(form);
        // A word text that already ends in ".mp3" doesn't get the ending twice. The test is
        // case-sensitive.
        if (!name.endsWith(QLatin1String(".mp3"))) {
            name += QStringLiteral(".mp3");
        }
        appendUnique(keys, seen,
                     QStringLiteral("brimwell/audios/") + voice.languageCode() + QLatin1Char('/') +
                         voice.name() + QLatin1Char('/') + name);
    }
    return keys;
}

DictationAudioSourceResolver::DictationAudioSourceResolver(DictationAudioSourceInputs inputs,
                                                           QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    // withTimeout() is handed this factory on each call, so it is filled in once here.
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
}

DictationAudioSourceResolver::~DictationAudioSourceResolver() = default;

ReliableAudioService& DictationAudioSourceResolver::audio() const {
    return m_inputs.audio ? *m_inputs.audio : ReliableAudioService::shared();
}

QString DictationAudioSourceResolver::accent() const {
    return m_inputs.accent ? m_inputs.accent() : QStringLiteral("en-US");
}

bool DictationAudioSourceResolver::keepSourceAccent() const {
    return m_inputs.keepSourceAccent && m_inputs.keepSourceAccent();
}

// Without the function the number is a constant 0, and the section check in resolve() then never
// discards a result.
quint64 DictationAudioSourceResolver::sectionGeneration() const {
    return m_inputs.sectionGeneration ? m_inputs.sectionGeneration() : 0;
}

// Takes the first entry of vocabularyLanguages() as English and relies on it having at least one
// speaker. With the accent "mixed" no language code matches, so the first English speaker is the
// answer.
VocabularySpeaker DictationAudioSourceResolver::selectedSpeaker() const {
    const QList<VocabularySpeaker> english = vocabularyLanguages().constFirst().speakers();
    const QString wanted = accent();
    for (const VocabularySpeaker& speaker : english) {
        if (speaker.languageCode() == wanted && speaker.name().endsWith(QLatin1String("-D"))) {
            return speaker;
        }
    }
    return english.constFirst();
}

// An online source of the word's own wins alone. Otherwise the original and the stored source
// count, as far as they are not local. Only a word that has a local source and neither of those
// gets rebuilt object keys; a word with no source at all gives an empty list, which sends
// fallbackChain() straight to speech.
QStringList DictationAudioSourceResolver::onlineSources(const WordData& word) const {
    const QString own = jsTrim(word.audioSrc);
    if (!own.isEmpty() && !isLocalAudioSource(own)) {
        return {own};
    }
    QStringList stored;
    QSet<QString> seen;
    std::optional<QString> lookedUp =
        m_inputs.storedSource ? m_inputs.storedSource(word) : std::nullopt;
    for (const QString& source : {word.originalAudioSrc(), lookedUp.value_or(QString())}) {
        const QString trimmed = jsTrim(source);
        if (!isLocalAudioSource(trimmed)) {
            appendUnique(stored, seen, trimmed);
        }
    }
    if (!stored.isEmpty() || own.isEmpty()) {
        return stored;
    }
    // A local source from an earlier run: the keys the word would have on the audio host.
    const std::optional<VocabularySpeaker> sectionVoice =
        m_inputs.sectionVoice ? m_inputs.sectionVoice() : std::nullopt;
    // The preferred voice must come first: generationKey() takes the first key of the list as the
    // word's name, and attempt() loads from the front. The other voices of the same locale follow
    // as further chances, each name once.
    const VocabularySpeaker first = sectionVoice.value_or(selectedSpeaker());
    QList<VocabularySpeaker> voices{first};
    QSet<QString> names{first.name()};
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        for (const VocabularySpeaker& speaker : language.speakers()) {
            if (speaker.languageCode() == first.languageCode() && !names.contains(speaker.name())) {
                names.insert(speaker.name());
                voices.append(speaker);
            }
        }
    }
    QStringList keys;
    for (const VocabularySpeaker& voice : voices) {
        for (const QString& key : dictationWordAudioObjectKeys(word.word, voice)) {
            appendUnique(keys, seen, key);
        }
    }
    return keys;
}

QStringList DictationAudioSourceResolver::accentCandidates(const QString& source) const {
    QStringList candidates;
    QSet<QString> seen;
    for (const QString& candidate : audioAccentCandidates(source, keepSourceAccent(), accent())) {
        appendUnique(candidates, seen, jsTrim(candidate));
    }
    return candidates;
}

// A remembered result hides the online candidates, loaded audio before generated speech. attempt()
// therefore builds its own list instead of calling this method.
QStringList DictationAudioSourceResolver::candidatesForWord(const WordData& word) const {
    const QString key = generationKey(word);
    if (const QString loaded = m_loaded.value(key); !loaded.isEmpty()) {
        return {loaded};
    }
    if (const QString generated = m_generated.value(key); !generated.isEmpty()) {
        return {generated};
    }
    QStringList candidates;
    QSet<QString> seen;
    for (const QString& source : onlineSources(word)) {
        for (const QString& candidate : accentCandidates(source)) {
            appendUnique(candidates, seen, candidate);
        }
    }
    return candidates;
}

QString DictationAudioSourceResolver::sourceForWord(const WordData& word) const {
    const QStringList candidates = candidatesForWord(word);
    if (!candidates.isEmpty()) {
        return candidates.constFirst();
    }
    const QString key = generationKey(word);
    QString raw = m_loaded.value(key);
    if (raw.isEmpty() && m_generated.contains(key)) {
        raw = m_generated.value(key);
    }
    // Reached when there is no candidate. The word's own source, even a local one, is then better
    // than nothing; the result may still be empty.
    if (raw.isEmpty()) {
        const QStringList online = onlineSources(word);
        raw = online.isEmpty() ? jsTrim(word.audioSrc) : online.constFirst();
    }
    return sourceForAccent(raw);
}

// Moves a source to the chosen accent by rewriting its text. With "en-US" wanted,
// "en-GB/en-GB-Standard-B/cat.mp3" first becomes "en-GB/en-US-Standard-B/cat.mp3" through the
// voice pattern, then "en-US/en-US-Standard-B/cat.mp3" through the locale pattern. The voice
// letter is kept as it was written. "mixed" names no locale to move to, so the source stays as it
// is.
QString DictationAudioSourceResolver::sourceForAccent(const QString& source) const {
    const QString trimmed = jsTrim(source);
    const QString wanted = accent();
    if (trimmed.isEmpty() || wanted == kMixed) {
        return trimmed;
    }
    // Explicit classes: the voice letter is ASCII letters and digits only.
    static const QRegularExpression mentioned(
        QStringLiteral("en-(?:gb|us)(?:-standard-[a-z0-9]|/|$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression voice(QStringLiteral("en-(?:gb|us)-standard-([a-z0-9]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression locale(QStringLiteral("en-(?:gb|us)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The locale must be followed by a voice, a slash or the end of the text. "screen-us.mp3"
    // contains "en-us" followed by a dot, so it is returned untouched.
    if (!mentioned.match(trimmed).hasMatch()) {
        return trimmed;
    }
    QString moved = trimmed;
    moved.replace(voice, wanted + QStringLiteral("-Standard-\\1"));
    moved.replace(locale, wanted);
    return moved;
}

// Names the word in m_loaded, m_generated and m_pending: its first online source, else its local
// source, else accent and lower-case text, such as "en-US_apple". The key can change when the
// accent, section voice or stored source does, so a coroutine that needs it after a wait computes
// it beforehand.
QString DictationAudioSourceResolver::generationKey(const WordData& word) const {
    const QStringList online = onlineSources(word);
    if (!online.isEmpty()) {
        return online.constFirst();
    }
    const QString own = jsTrim(word.audioSrc);
    if (!own.isEmpty()) {
        return own;
    }
    return accent() + QLatin1Char('_') + jsToLowerCase(jsTrim(word.word));
}

VocabularySpeaker DictationAudioSourceResolver::selectedSpeakerForWord(const WordData& word) const {
    const QStringList online = onlineSources(word);
    const QString first = online.isEmpty() ? QString() : online.constFirst();
    // A voice named in the source is kept when it is neither US nor British English, or when the
    // accent is "mixed". For US and British voices the chosen accent decides further down.
    if (const std::optional<VocabularySpeaker> named = vocabularySpeakerForAudioSource(first)) {
        if (accent() == kMixed || !isUsEnglishOrBritish(named->languageCode())) {
            return *named;
        }
    }
    const std::optional<VocabularySpeaker> sectionVoice =
        m_inputs.sectionVoice ? m_inputs.sectionVoice() : std::nullopt;
    // The source may tell the language without a usable voice. The section's voice is then taken
    // if that language has a speaker of the same name, else the language's first speaker, so that
    // a foreign word isn't read by an English voice.
    if (const std::optional<VocabularyLanguage> language = vocabularyLanguageForAudioSource(first);
        language && language->id() != QLatin1String("english") && !language->speakers().isEmpty()) {
        if (sectionVoice) {
            for (const VocabularySpeaker& speaker : language->speakers()) {
                if (speaker.name() == sectionVoice->name()) {
                    return *sectionVoice;
                }
            }
        }
        return language->speakers().constFirst();
    }
    if (sectionVoice && !isUsEnglishOrBritish(sectionVoice->languageCode())) {
        return *sectionVoice;
    }
    return selectedSpeaker();
}

// Callers already waiting hold their own copy of the shared task and still get its result. The
// next call for the same key starts a new resolution.
void DictationAudioSourceResolver::clear() {
    m_loaded.clear();
    m_generated.clear();
    m_pending.clear();
}

QCoro::Task<std::optional<QString>> DictationAudioSourceResolver::ensureWordAudioSource(
    WordData word, bool updateWordData) {
    Q_UNUSED(updateWordData);
    QPointer self(this);
    const QString key = generationKey(word);
    SharedTask<std::optional<Resolution>> pending = m_pending.value(key);
    if (!pending.isValid()) {
        pending = SharedTask<std::optional<Resolution>>::start(resolve(word));
        // A task that finished without suspending has nobody left to share it with, so it is not
        // entered in the map.
        if (!pending.isDone()) {
            m_pending.insert(key, pending);
        }
    }
    std::optional<Resolution> result;
    try {
        result = co_await pending.result();
    } catch (...) {
        if (self) {
            // clear() may have emptied the map during the wait and a later call may have entered a
            // new task under the same key. The comparison keeps this call from removing that newer
            // task.
            if (auto it = m_pending.find(key); it != m_pending.end() && it->isSameAs(pending)) {
                m_pending.erase(it);
            }
        }
        throw;
    }
    if (self) {
        if (auto it = m_pending.find(key); it != m_pending.end() && it->isSameAs(pending)) {
            m_pending.erase(it);
        }
    }
    if (!result) {
        co_return std::nullopt;
    }
    co_return result->source;
}

QCoro::Task<std::optional<DictationAudioSourceResolver::Resolution>>
DictationAudioSourceResolver::resolve(WordData word) {
    QPointer self(this);
    const quint64 generation = sectionGeneration();
    const QString startAccent = accent();
    // Taken before the wait, so that the result is stored under the key the resolution was started
    // for.
    const QString key = generationKey(word);
    const std::optional<Resolution> found = co_await fallbackChain(word);
    if (!self || self->sessionGone() || !found) {
        co_return std::nullopt;
    }
    // A section or accent change meanwhile: the result belongs to what is no longer shown.
    if (sectionGeneration() != generation || accent() != startAccent) {
        co_return std::nullopt;
    }
    (found->generated ? m_generated : m_loaded).insert(key, found->source);
    co_return found;
}

// Online sources get 2 seconds, then, only if that attempt was cut off or threw, another 10
// seconds after the cache entries are cleared. An attempt that ran through its candidates without
// success is not repeated. Generated speech comes last. A word without online sources skips both
// attempts.
QCoro::Task<std::optional<DictationAudioSourceResolver::Resolution>>
DictationAudioSourceResolver::fallbackChain(WordData word) {
    QPointer self(this);
    if (!onlineSources(word).isEmpty()) {
        bool timedOut = false;
        std::optional<QString> found = co_await attempt(word, kFirstAttemptLimit, &timedOut);
        if (!self || self->sessionGone()) {
            co_return std::nullopt;
        }
        if (found) {
            co_return Resolution{*found, false};
        }
        if (timedOut) {
            co_await clearWordAudioCache(word);
            if (!self || self->sessionGone()) {
                co_return std::nullopt;
            }
            found = co_await attempt(word, kRetryLimit, &timedOut);
            if (!self || self->sessionGone()) {
                co_return std::nullopt;
            }
            if (found) {
                co_return Resolution{*found, false};
            }
        }
    }
    co_await clearWordAudioCache(word);
    if (!self || self->sessionGone()) {
        co_return std::nullopt;
    }
    const std::optional<QString> generated = co_await generateSpeech(word);
    if (!self || self->sessionGone() || !generated) {
        co_return std::nullopt;
    }
    co_return Resolution{*generated, true};
}

// The list comes from the online sources directly, so a remembered result can't stand in for a
// real load. timedOut is only ever set to true here; the caller initialises it and must keep it
// alive during the wait.
QCoro::Task<std::optional<QString>> DictationAudioSourceResolver::attempt(
    WordData word, std::chrono::milliseconds limit, bool* timedOut) {
    QStringList candidates;
    QSet<QString> seen;
    for (const QString& source : onlineSources(word)) {
        for (const QString& candidate : accentCandidates(source)) {
            appendUnique(candidates, seen, candidate);
        }
    }
    // Shared ownership, because tryCandidates() can run on after the time limit, when this
    // coroutine's frame is already gone.
    auto abandoned = std::make_shared<bool>(false);
    std::optional<QString> found;
    try {
        found = co_await withTimeout(tryCandidates(candidates, abandoned), limit, m_inputs.timers);
    } catch (...) {
        *timedOut = true;
    }
    // A cut-off attempt starts no further candidate; the load under way runs on and may still
    // fill the cache.
    *abandoned = true;
    co_return found;
}

// Loads one candidate after another and stops at the first that gives a non-empty URI. The flag is
// read before each load, so a load already started isn't interrupted. The parameters are passed by
// value because this coroutine can outlive its caller.
QCoro::Task<std::optional<QString>> DictationAudioSourceResolver::tryCandidates(
    QStringList candidates, std::shared_ptr<bool> abandoned) {
    QPointer self(this);
    for (const QString& candidate : candidates) {
        if (!self || self->sessionGone() || *abandoned) {
            co_return std::nullopt;
        }
        const std::optional<QString> uri = co_await audio().preload(candidate);
        if (uri && !uri->isEmpty()) {
            co_return uri;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> DictationAudioSourceResolver::generateSpeech(WordData word) {
    QPointer self(this);
    const QPointer<PersonalVocabularyApi> speech = m_inputs.speech;
    if (!speech) {
        co_return std::nullopt;
    }
    QString source;
    // A failed or overlong request counts as no speech, so the word ends up without a source and
    // no exception reaches the page from here.
    try {
        source = jsTrim(co_await withTimeout(speech->generateAudio(selectedSpeakerForWord(word),
                                                                   word.word),
                                             kSpeechLimit, m_inputs.timers));
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || self->sessionGone() || source.isEmpty()) {
        co_return std::nullopt;
    }
    // The generated address goes through the same preload as online audio, so the caller gets a
    // URI from the audio service here too. This load lies outside kSpeechLimit.
    const std::optional<QString> uri = co_await audio().preload(source);
    if (!uri || uri->isEmpty()) {
        co_return std::nullopt;
    }
    co_return uri;
}

QCoro::Task<std::optional<QString>> DictationAudioSourceResolver::reloadWordAudioSourceFromOnline(
    WordData word) {
    QPointer self(this);
    // A running resolution has to finish first. Otherwise ensureWordAudioSource() would join it
    // and return its result, and resolve() could store that result again after the clearing.
    // Whether it failed doesn't matter here.
    const SharedTask<std::optional<Resolution>> pending = m_pending.value(generationKey(word));
    if (pending.isValid()) {
        try {
            co_await pending.result();
        } catch (...) {
        }
        if (!self || self->sessionGone()) {
            co_return std::nullopt;
        }
    }
    co_await clearWordAudioCache(word);
    if (!self || self->sessionGone()) {
        co_return std::nullopt;
    }
    // This runs the whole chain, so despite the method's name the result can also be generated
    // speech.
    co_return co_await ensureWordAudioSource(word);
}

// Forgets the word's results and removes from the audio service's cache each text the word may be
// stored under. m_pending is left alone, because fallbackChain() calls this from within the
// pending resolution.
QCoro::Task<> DictationAudioSourceResolver::clearWordAudioCache(WordData word) {
    QPointer self(this);
    const QString key = generationKey(word);
    // The entries go before the texts are collected, so that candidatesForWord() below lists the
    // online candidates again instead of one remembered URI.
    m_loaded.remove(key);
    m_generated.remove(key);
    QStringList texts;
    QSet<QString> seen;
    appendUnique(texts, seen, jsTrim(word.audioSrc));
    for (const QString& source : onlineSources(word)) {
        appendUnique(texts, seen, source);
        for (const QString& candidate : accentCandidates(source)) {
            appendUnique(texts, seen, candidate);
        }
        appendUnique(texts, seen, sourceForAccent(source));
    }
    for (const QString& candidate : candidatesForWord(word)) {
        appendUnique(texts, seen, jsTrim(candidate));
    }
    ReliableAudioService& service = audio();
    for (const QString& text : texts) {
        co_await service.removeCache(text);
        if (!self || self->sessionGone()) {
            co_return;
        }
    }
}

}  // namespace corvanta
