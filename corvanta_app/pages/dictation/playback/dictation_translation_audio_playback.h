#pragma once

#include "models/word_data.h"
#include "services/utils/shared_task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class PersonalVocabularyApi;
class ReliableAudioService;

// What the timeline plays after a word: a translation's language and its playable source.
struct TranslationAudioPlaybackSource {
    QString language;
    QString source;

    bool operator==(const TranslationAudioPlaybackSource&) const = default;
};

struct DictationTranslationAudioInputs {
    std::function<bool()> mounted;
    std::function<QString()> sectionKey;
    // The section controller's replaceWordTranslationAudioSource(word, languageCode, source).
    std::function<void(const WordData&, const QString&, const QString&)> writeBack;
    QPointer<PersonalVocabularyApi> speech;
    // Unset: ReliableAudioService::shared().
    ReliableAudioService* audio = nullptr;
};

// The section's words in the order their translations are prepared: from `startIndex` (clamped
// to the list) to the end, then the earlier ones, so that the words awaited first are those
// about to play.
QList<WordData> translationPreparationOrder(const QList<WordData>& words, int startIndex);

// The audio of the translations read out after each word: saved, found earlier, already on the
// speech service under one of five models, or generated in one batch; written back into the
// words and preloaded. Work belongs to a window (section and languages) and a generation.
class DictationTranslationAudioPlayback : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstWords = 20;
    static constexpr int kPreloadWorkers = 3;

    explicit DictationTranslationAudioPlayback(DictationTranslationAudioInputs inputs,
                                               QObject* parent = nullptr);

    // `onProgress(done, total)` counts distinct translation keys.
    QCoro::Task<> prepareWholeSectionForPlayback(QString sectionKey,
                                                 std::function<void(int, int)> onProgress,
                                                 QList<WordData> words);
    QCoro::Task<> ensureAudioReadyForWord(WordData word);
    QList<TranslationAudioPlaybackSource> playableSourcesFor(const WordData& word) const;
    std::optional<QString> cloudSourceFor(const WordData& word, const QString& language) const;
    void resetForSectionChange();
    void cancelPendingPreparation();

    // Language, NUL, the trimmed text.
    static QString translationKey(const QString& language, const QString& text);

private:
    struct Entry {
        WordData word;
        int wordIndex = 0;
        QString text;
        QString language;
        QString key;
        QString known;
    };
    struct Progress {
        QStringList keys;
        std::function<void(int, int)> report;
    };

    QCoro::Task<bool> runWholeSection(QString sectionKey, std::function<void(int, int)> onProgress,
                                      QList<WordData> words, int generation);
    QCoro::Task<> prepareWords(QList<WordData> words, std::optional<Progress> progress,
                               std::optional<int> firstWords, int generation, QString sectionKey);
    QCoro::Task<> preloadEntries(QList<Entry> entries, int generation, QString sectionKey);
    bool isCurrent(int generation, const QString& sectionKey) const;
    int progressDone(const QStringList& keys) const;
    ReliableAudioService& audio() const;
    void resetWindow(bool keepWindow);

    DictationTranslationAudioInputs m_inputs;
    QHash<QString, QString> m_cloudSources;
    QHash<QString, QString> m_playableSources;
    QSet<QString> m_preparedKeys;
    QString m_windowSectionKey;
    QString m_windowLanguageScope;
    int m_generation = 0;
    bool m_wholeSectionPrepared = false;
    SharedTask<bool> m_pendingWholeSection;
};

}  // namespace corvanta
