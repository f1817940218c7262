#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "services/utils/json.h"
#include "services/utils/serial_queue.h"

namespace corvanta {

class PreferenceStore;

// The decoded preference object with its tolerant readers. Booleans are read only from JSON
// booleans: "true" or 1 gives the default.
class DictationPagePreferences {
public:
    DictationPagePreferences() = default;
    explicit DictationPagePreferences(Json object);

    bool contains(const char* key) const;
    bool boolValue(const char* key, bool fallback) const;
    qint64 intValue(const char* key, qint64 fallback) const;
    double doubleValue(const char* key, double fallback) const;
    QString stringValue(const char* key, const QString& fallback) const;
    std::optional<bool> nullableBoolValue(const char* key) const;

    const Json& values() const { return m_values; }

private:
    const Json* find(const char* key) const;
    Json m_values = Json::object();
};

// Every setting of the dictation page, defaulted and clamped. toStorage writes them back in the
// stored object's fixed key order.
struct DictationPagePreferenceSnapshot {
    QString audioAccent = QStringLiteral("mixed");
    bool showStudyPanel = true;
    double studyPanelWidth = 460.0;
    int studyPanelTab = 0;
    bool longSentenceEnabled = true;
    bool longSentenceFirstLetterHint = true;
    bool showOriginal = true;
    bool showTranslation = true;
    bool showAudioWaveform = true;
    bool showProgressTimer = true;
    bool hideReviewHint = false;
    bool showOriginalOnJump = true;
    bool showPhonetic = true;
    bool showSyllables = false;
    bool showInputBox = true;
    bool showErrorCompare = true;
    bool showCharHint = false;
    bool showWordImage = true;
    bool showExampleSentence = true;
    bool showSentenceTranslation = true;
    bool showSentenceWord = false;
    bool showShortSentence = false;
    bool articleShowTranslation = true;
    bool articleShowWrongInput = false;
    bool articleInputShowOriginal = true;
    bool articleInputShowTranslation = true;
    std::optional<bool> articleSingleLineInput;
    bool articleShowAsParagraph = false;
    bool articleShowInputArea = true;
    bool articleShowFirstLetter = true;
    bool articleShowImage = false;
    QString voiceRecognitionLanguage = QStringLiteral("en-US");
    double playbackSpeed = 1.0;
    bool readTranslationAudioEnabled = false;
    int readTranslationAudioDelaySeconds = 1;
    int audioRepeatCount = 1;
    int audioRepeatIntervalSeconds = 5;
    int practiceRepeatCount = 1;
    bool wrongWordMode = false;
    QString modeStr = QStringLiteral("focus");
    bool listenOnlyMode = false;
    bool listenOnlySectionLoopEnabled = false;
    bool listenOnlyAutoAdvanceEnabled = false;
    bool shufflePlaybackEnabled = false;
    bool recitationModeEnabled = false;
    bool playWrongReviewEnabled = true;
    int playWrongReviewDuration = 3;
    bool playWrongLoopEnabled = false;
    int playWrongLoopInterval = 3;
    bool wrongWordAutoEliminateEnabled = true;
    int wrongWordCorrectCount = 3;
    // Whether the stored object held dictation_show_example_sentence at all.
    bool exampleSentenceExplicit = false;

    static DictationPagePreferenceSnapshot fromStorage(const DictationPagePreferences& preferences,
                                                       bool isArticle);
    // All 52 keys in order; auto-advance is written false while the section loop is on.
    Json toStorage() const;

    static double normalizeStudyPanelWidth(double width);
    static int clampSetting(qint64 value);
    static QString canonicalRecognitionLanguage(const QString& language);
};

// The per-account stored object: its key, and reading and writing its JSON text. Neither load
// nor save ever fails; a load on any fault gives empty preferences and leaves the text as it is.
class DictationPagePreferencesStore {
public:
    // The app's preference store when none is given.
    explicit DictationPagePreferencesStore(PreferenceStore* preferences = nullptr);
    virtual ~DictationPagePreferencesStore() = default;

    static QString normalizeAccountId(const QString& accountId);
    // The digest pseudonymises the account; the clear id must never be logged beside it.
    static QString storageKeyForAccount(const QString& accountId);
    static std::optional<DictationPagePreferences> decode(const std::optional<QString>& text);

    virtual QCoro::Task<DictationPagePreferences> load(QString accountId);
    virtual QCoro::Task<> save(QString accountId, Json map);

private:
    PreferenceStore& preferences() const;
    PreferenceStore* m_preferences;
};

// Links one settings controller to the store: drops a load that went stale, and writes one
// saved map after another in call order, each under the account it was saved for.
class DictationPagePreferencesGateway {
public:
    struct Callbacks {
        std::function<QString()> accountId;
        std::function<bool()> article;
        std::function<bool()> mounted;
        std::function<void(const DictationPagePreferenceSnapshot&)> apply;
    };

    DictationPagePreferencesGateway(Callbacks callbacks,
                                    std::shared_ptr<DictationPagePreferencesStore> store = {});
    ~DictationPagePreferencesGateway();

    QCoro::Task<> load();
    QCoro::Task<> save(Json map);
    void invalidate();
    QCoro::Task<> whenWritesIdle() { return m_writes.whenIdle(); }

private:
    struct Shared {
        quint64 generation = 0;
        bool alive = true;
    };

    Callbacks m_callbacks;
    std::shared_ptr<DictationPagePreferencesStore> m_store;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    SerialQueue m_writes;
};

}  // namespace corvanta
