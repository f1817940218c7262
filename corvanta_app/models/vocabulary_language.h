#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvanta {

struct WordData;

// One voice of the text-to-speech service.
class VocabularySpeaker {
public:
    VocabularySpeaker(QString label, QString languageCode, QString name);

    const QString& label() const { return m_label; }
    const QString& languageCode() const { return m_languageCode; }
    const QString& name() const { return m_name; }

    // Labels follow the interface language, so a voice is known by its name alone.
    bool operator==(const VocabularySpeaker& other) const { return m_name == other.m_name; }

private:
    QString m_label;
    QString m_languageCode;
    QString m_name;
};

// One speech language; its first voice is its default voice.
class VocabularyLanguage {
public:
    VocabularyLanguage(QString id, QString label, QString languageTag,
                       QList<VocabularySpeaker> speakers);

    const QString& id() const { return m_id; }
    const QString& label() const { return m_label; }
    const QString& languageTag() const { return m_languageTag; }
    const QList<VocabularySpeaker>& speakers() const { return m_speakers; }

    bool operator==(const VocabularyLanguage&) const = default;

private:
    QString m_id;
    QString m_label;
    QString m_languageTag;
    QList<VocabularySpeaker> m_speakers;
};

// An alias under which the speech service knows a table voice.
struct TtsVoiceAlias {
    QString alias;
    QString speakerName;

    bool operator==(const TtsVoiceAlias&) const = default;
};

QString defaultVocabularyLanguageId();   // "english"
QString defaultVocabularySpeakerName();  // "en-US-Standard-D"

// Turns a label key into its display text. The interface texts sit above this layer, so the
// shell installs their lookup at start-up; until then labels are the keys themselves.
using VocabularyLabelResolver = std::function<QString(const QString& key)>;
void setVocabularyLabelResolver(VocabularyLabelResolver resolver);

// A fresh table on every call, its labels resolved now, so they follow the interface language.
QList<VocabularyLanguage> vocabularyLanguages();

// Every alias of every voice, longest first; built once per process.
const QList<TtsVoiceAlias>& sortedTtsVoiceAliases();

// A null or blank reference recognises nothing.
std::optional<VocabularySpeaker> vocabularySpeakerForAudioSource(const QString& source);
std::optional<VocabularyLanguage> vocabularyLanguageForAudioSource(const QString& source);

// Majority over the references; a tie goes to the entry that comes first in the table.
std::optional<VocabularySpeaker> vocabularySpeakerForAudioSources(const QStringList& sources);
std::optional<VocabularyLanguage> vocabularyLanguageForAudioSources(const QStringList& sources);

// Matches an id, a language tag or a voice's language code, trimmed and case-blind.
std::optional<VocabularyLanguage> vocabularyLanguageForIdentifier(const QString& identifier);
std::optional<VocabularyLanguage> vocabularyLanguageForSpeakerName(const QString& name);

VocabularySpeaker vocabularySpeakerForEditingWord(const QString& audioSource,
                                                  const VocabularyLanguage& language);

// The voice and language recognised in a dictation word's audio, else the defaults; a null word
// gets the defaults.
VocabularySpeaker dictationVocabularySpeakerForWord(const WordData* word);
VocabularyLanguage dictationVocabularySourceLanguageForWord(const WordData* word);

}  // namespace corvanta
