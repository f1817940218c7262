/*
 * Reads one account's stored JSON object into a settings snapshot and writes a snapshot back as
 * JSON. The table kFields drives both directions; fromStorage then corrects values that depend on
 * each other or have a fixed range. The store maps an account to a key and swallows storage
 * faults, so a caller gets empty preferences instead of an error. The gateway sits above it: a
 * load is applied only if its generation, its account and the mounted page still hold after the
 * await, while saves pass through a serial queue.
 */
#include "dictation_page_preferences.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "preference_store.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

using Snapshot = DictationPagePreferenceSnapshot;

// Stands for the table row without a snapshot member: fromStorage has no branch for it and reads
// nothing, toStorage writes a constant.
struct TabVersion {};
using Member = std::variant<bool Snapshot::*, int Snapshot::*, double Snapshot::*,
                            QString Snapshot::*, std::optional<bool> Snapshot::*, TabVersion>;

// Pairs a stored key with the snapshot member that holds it. The member's type selects the reader
// and the writer, so a new setting of a listed type needs one row here, while a new type needs an
// alternative in Member and its own branch in fromStorage.
struct Field {
    const char* key;
    Member member;
};

// The stored object's keys in the order a save writes them.
const Field kFields[] = {
    {"dictation_audio_accent", &Snapshot::audioAccent},
    {"dictation_page_show_study_panel", &Snapshot::showStudyPanel},
    {"dictation_page_study_panel_width", &Snapshot::studyPanelWidth},
    {"dictation_page_study_panel_tab", &Snapshot::studyPanelTab},
    {"dictation_page_study_panel_tab_version", TabVersion{}},
    {"dictation_page_long_sentence_enabled", &Snapshot::longSentenceEnabled},
    {"dictation_page_long_sentence_first_letter_hint", &Snapshot::longSentenceFirstLetterHint},
    {"dictation_show_original", &Snapshot::showOriginal},
    {"dictation_show_translation", &Snapshot::showTranslation},
    {"dictation_show_audio_waveform", &Snapshot::showAudioWaveform},
    {"dictation_show_progress_timer", &Snapshot::showProgressTimer},
    {"dictation_hide_review_hint", &Snapshot::hideReviewHint},
    {"dictation_show_original_on_jump", &Snapshot::showOriginalOnJump},
    {"dictation_show_phonetic", &Snapshot::showPhonetic},
    {"dictation_show_syllables", &Snapshot::showSyllables},
    {"dictation_show_input_box", &Snapshot::showInputBox},
    {"dictation_show_error_compare", &Snapshot::showErrorCompare},
    {"dictation_show_char_hint", &Snapshot::showCharHint},
    {"dictation_show_word_image", &Snapshot::showWordImage},
    {"dictation_show_example_sentence", &Snapshot::showExampleSentence},
    {"dictation_show_sentence_translation", &Snapshot::showSentenceTranslation},
    {"dictation_show_sentence_word", &Snapshot::showSentenceWord},
    {"dictation_show_short_sentence", &Snapshot::showShortSentence},
    {"dictation_article_show_translation", &Snapshot::articleShowTranslation},
    {"dictation_article_show_wrong_input", &Snapshot::articleShowWrongInput},
    {"dictation_article_input_show_original", &Snapshot::articleInputShowOriginal},
    {"dictation_article_input_show_translation", &Snapshot::articleInputShowTranslation},
    {"dictation_article_single_line_input", &Snapshot::articleSingleLineInput},
    {"dictation_article_show_as_paragraph", &Snapshot::articleShowAsParagraph},
    {"dictation_article_show_input_area", &Snapshot::articleShowInputArea},
    {"dictation_article_show_first_letter", &Snapshot::articleShowFirstLetter},
    {"dictation_article_show_image", &Snapshot::articleShowImage},
    {"dictation_voice_recognition_language", &Snapshot::voiceRecognitionLanguage},
    {"dictation_playback_speed", &Snapshot::playbackSpeed},
    {"dictation_read_translation_audio_enabled", &Snapshot::readTranslationAudioEnabled},
    {"dictation_read_translation_audio_delay_seconds", &Snapshot::readTranslationAudioDelaySeconds},
    {"dictation_audio_repeat_count", &Snapshot::audioRepeatCount},
    {"dictation_audio_repeat_interval_seconds", &Snapshot::audioRepeatIntervalSeconds},
    {"dictation_practice_repeat_count", &Snapshot::practiceRepeatCount},
    {"dictation_wrong_word_mode", &Snapshot::wrongWordMode},
    {"dictation_mode_str", &Snapshot::modeStr},
    {"dictation_listen_only_mode", &Snapshot::listenOnlyMode},
    {"dictation_listen_only_section_loop_enabled", &Snapshot::listenOnlySectionLoopEnabled},
    {"dictation_listen_only_auto_advance_enabled", &Snapshot::listenOnlyAutoAdvanceEnabled},
    {"dictation_shuffle_playback_enabled", &Snapshot::shufflePlaybackEnabled},
    {"dictation_recitation_mode_enabled", &Snapshot::recitationModeEnabled},
    {"dictation_play_wrong_review_enabled", &Snapshot::playWrongReviewEnabled},
    {"dictation_play_wrong_review_duration", &Snapshot::playWrongReviewDuration},
    {"dictation_play_wrong_loop_enabled", &Snapshot::playWrongLoopEnabled},
    {"dictation_play_wrong_loop_interval", &Snapshot::playWrongLoopInterval},
    {"dictation_wrong_word_auto_eliminate_enabled", &Snapshot::wrongWordAutoEliminateEnabled},
    {"dictation_wrong_word_correct_count", &Snapshot::wrongWordCorrectCount},
};

// Part of every stored key: with another text here, accounts would no longer find what they saved.
constexpr const char* kKeyPrefix = "corvanta_dictation_page_preferences_v1_";
// Consulted only when dictation_mode_str is missing, empty or not a string; toStorage does not
// write it.
constexpr const char* kLegacyModeKey = "dictation_mode";

// Gives a string's content without quotes and the JSON text of anything else, so that the numeric
// readers can parse "12" from a stored string.
QString textOf(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(jsonDump(value));
}

}  // namespace

// A value that is no object becomes an empty one, so that each reader finds no key and returns its
// fallback.
DictationPagePreferences::DictationPagePreferences(Json object) : m_values(std::move(object)) {
    if (!m_values.is_object()) {
        m_values = Json::object();
    }
}

// Null means the key is missing. A key that holds JSON null gives a valid pointer, which is why
// the numeric readers test is_null as well. The pointer leads into m_values and is good only as
// long as this object.
const Json* DictationPagePreferences::find(const char* key) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &*it;
}

bool DictationPagePreferences::contains(const char* key) const { return find(key) != nullptr; }

bool DictationPagePreferences::boolValue(const char* key, bool fallback) const {
    const Json* value = find(key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

qint64 DictationPagePreferences::intValue(const char* key, qint64 fallback) const {
    const Json* value = find(key);
    if (!value || value->is_null()) {
        return fallback;
    }
    if (value->is_number_integer()) {
        // An unsigned number above INT64_MAX is capped there; converted directly it would come out
        // negative.
        return value->is_number_unsigned()
                   ? qint64(std::min<quint64>(value->get<quint64>(), quint64(INT64_MAX)))
                   : value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double real = std::trunc(value->get<double>());
        if (!std::isfinite(real)) {
            return fallback;
        }
        // double(INT64_MAX) rounds up to 2^63, which does not fit into qint64, so the upper bound
        // is the slightly lower 9.2e18. INT64_MIN is exact as a double.
        return qint64(std::clamp(real, double(INT64_MIN), 9.2e18));
    }
    return parseIntegerText(textOf(*value)).value_or(fallback);
}

double DictationPagePreferences::doubleValue(const char* key, double fallback) const {
    const Json* value = find(key);
    if (!value || value->is_null()) {
        return fallback;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    bool ok = false;
    const double parsed = jsTrim(textOf(*value)).toDouble(&ok);
    // The text "nan" parses successfully, but std::clamp would let NaN through, as its comparisons
    // are false for it, so the fallback is taken here.
    return ok && !std::isnan(parsed) ? parsed : fallback;
}

QString DictationPagePreferences::stringValue(const char* key, const QString& fallback) const {
    const Json* value = find(key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                       : fallback;
}

// Missing, null and non-boolean values all come out as unset, so a caller cannot tell them apart.
std::optional<bool> DictationPagePreferences::nullableBoolValue(const char* key) const {
    const Json* value = find(key);
    if (value && value->is_boolean()) {
        return value->get<bool>();
    }
    return std::nullopt;
}

double DictationPagePreferenceSnapshot::normalizeStudyPanelWidth(double width) {
    return std::clamp(width, 320.0, 720.0);
}

// The clamp runs on 64 bits before the narrowing to int: a huge stored number ends at 100 instead
// of wrapping, and 0 or a negative one becomes 1.
int DictationPagePreferenceSnapshot::clampSetting(qint64 value) {
    return int(std::clamp<qint64>(value, 1, 100));
}

// The result is one of the kept codes: zh-CN becomes cmn-CN, and en-GB or an unlisted code becomes
// en-US. The comparison is case-sensitive, so ja-jp is unlisted and gives en-US too.
QString DictationPagePreferenceSnapshot::canonicalRecognitionLanguage(const QString& language) {
    static const QStringList kKept = {
        QStringLiteral("en-US"), QStringLiteral("ja-JP"), QStringLiteral("ko-KR"),
        QStringLiteral("es-ES"), QStringLiteral("de-DE"), QStringLiteral("fr-FR"),
        QStringLiteral("it-IT"), QStringLiteral("pt-PT"), QStringLiteral("ru-RU"),
        QStringLiteral("fi-FI"), QStringLiteral("sv-SE"), QStringLiteral("nb-NO"),
        QStringLiteral("nl-NL"), QStringLiteral("da-DK"), QStringLiteral("vi-VN"),
        QStringLiteral("cmn-CN")};
    if (language == QStringLiteral("en-GB")) {
        return QStringLiteral("en-US");
    }
    if (language == QStringLiteral("zh-CN")) {
        return QStringLiteral("cmn-CN");
    }
    return kKept.contains(language) ? language : QStringLiteral("en-US");
}

// Works in two passes: the table fills each member by its type, then the dependent values are
// settled. In the second pass the order counts, because the example sentence default needs the
// final mode, which in turn needs isArticle.
Snapshot DictationPagePreferenceSnapshot::fromStorage(const DictationPagePreferences& preferences,
                                                      bool isArticle) {
    const Snapshot defaults;
    Snapshot snapshot;
    // Plain fields first: their reader with the default, integers clamped.
    for (const Field& field : kFields) {
        const char* key = field.key;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Snapshot::*>) {
                    snapshot.*member = preferences.boolValue(key, defaults.*member);
                } else if constexpr (std::is_same_v<M, int Snapshot::*>) {
                    // The study panel tab is an int as well, so a stored 0 becomes 1 at this
                    // point; the tab is worked out again further down and overwrites it.
                    snapshot.*member = clampSetting(preferences.intValue(key, defaults.*member));
                } else if constexpr (std::is_same_v<M, double Snapshot::*>) {
                    snapshot.*member = preferences.doubleValue(key, defaults.*member);
                } else if constexpr (std::is_same_v<M, QString Snapshot::*>) {
                    snapshot.*member = preferences.stringValue(key, defaults.*member);
                } else if constexpr (std::is_same_v<M, std::optional<bool> Snapshot::*>) {
                    snapshot.*member = preferences.nullableBoolValue(key);
                }
            },
            field.member);
    }

    // Read again with an empty default, because snapshot.modeStr already says focus when nothing
    // was stored and would hide the legacy key. Without dictation_mode_str, a dictation_mode of 1
    // gives list and any other number gives focus.
    const QString storedMode = preferences.stringValue("dictation_mode_str", QString());
    QString mode = !storedMode.isEmpty()                             ? storedMode
                   : preferences.intValue(kLegacyModeKey, 0) == 1 ? QStringLiteral("list")
                                                                    : QStringLiteral("focus");
    // Only these two modes exist for the views; anything else stored reads as focus.
    if (mode != QStringLiteral("focus") && mode != QStringLiteral("list")) {
        mode = QStringLiteral("focus");
    }
    if (isArticle) {
        mode = QStringLiteral("focus");
    }
    snapshot.modeStr = mode;

    // Asks for the key, not for a usable value: a stored null counts as explicit and then reads as
    // true. Without the key the value follows the mode settled above, so list gives false and
    // focus gives true.
    snapshot.exampleSentenceExplicit = preferences.contains("dictation_show_example_sentence");
    snapshot.showExampleSentence = snapshot.exampleSentenceExplicit
                                       ? preferences.boolValue("dictation_show_example_sentence",
                                                               true)
                                       : mode != QStringLiteral("list");

    // The section loop wins when both are stored as on; toStorage and the controller's
    // copySnapshot keep the same rule.
    if (snapshot.listenOnlySectionLoopEnabled) {
        snapshot.listenOnlyAutoAdvanceEnabled = false;
    }
    if (isArticle) {
        snapshot.listenOnlyMode = false;
        snapshot.listenOnlySectionLoopEnabled = false;
        snapshot.listenOnlyAutoAdvanceEnabled = false;
    }

    if (snapshot.audioAccent != QStringLiteral("en-US") &&
        snapshot.audioAccent != QStringLiteral("en-GB") &&
        snapshot.audioAccent != QStringLiteral("mixed")) {
        snapshot.audioAccent = QStringLiteral("mixed");
    }

    qint64 tab = 0;
    if (!snapshot.showStudyPanel && preferences.contains("dictation_page_study_panel_tab")) {
        tab = preferences.intValue("dictation_page_study_panel_tab", 0);
        // Before version 1 the tabs were numbered without the first one.
        if (preferences.intValue("dictation_page_study_panel_tab_version", 0) < 1) {
            // An old 0 becomes 1 and an old 4 becomes 5. Clamping before the shift brings an old 9
            // to 5 as well.
            tab = std::clamp<qint64>(tab, 0, 4) + 1;
        }
    }
    snapshot.studyPanelTab = int(std::clamp<qint64>(tab, 0, 5));

    snapshot.studyPanelWidth = normalizeStudyPanelWidth(snapshot.studyPanelWidth);
    snapshot.voiceRecognitionLanguage =
        canonicalRecognitionLanguage(snapshot.voiceRecognitionLanguage);
    // An infinite speed, which the text "inf" can give, also ends at a bound here.
    snapshot.playbackSpeed = std::clamp(snapshot.playbackSpeed, 0.5, 3.0);
    return snapshot;
}

// Walks the same table as fromStorage, so both agree on keys and types. Values are written as they
// stand in the snapshot; ranges are enforced on reading, not here.
Json DictationPagePreferenceSnapshot::toStorage() const {
    Json map = Json::object();
    for (const Field& field : kFields) {
        Json& slot = map[field.key];
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, TabVersion>) {
                    // Marks the tab as numbered with the first tab included, so that the next
                    // fromStorage does not shift it by one again.
                    slot = 1;
                } else if constexpr (std::is_same_v<M, QString Snapshot::*>) {
                    slot = (this->*member).toStdString();
                } else if constexpr (std::is_same_v<M, std::optional<bool> Snapshot::*>) {
                    // Unset goes out as null, which nullableBoolValue reads back as unset; writing
                    // false would turn it into a choice.
                    slot = (this->*member) ? Json(*(this->*member)) : Json(nullptr);
                } else if constexpr (std::is_same_v<M, double Snapshot::*>) {
                    slot = double(this->*member);
                } else {
                    slot = this->*member;
                }
            },
            field.member);
    }
    if (listenOnlySectionLoopEnabled) {
        map["dictation_listen_only_auto_advance_enabled"] = false;
    }
    return map;
}

DictationPagePreferencesStore::DictationPagePreferencesStore(PreferenceStore* preferences)
    : m_preferences(preferences) {}

// Resolved at each use, so a store built without a pointer does not ask for the app's store until
// it reads or writes.
PreferenceStore& DictationPagePreferencesStore::preferences() const {
    return m_preferences ? *m_preferences : appPreferenceStore();
}

// Ids for which normalizeEmail gives no value all share the one stored object of "anonymous".
QString DictationPagePreferencesStore::normalizeAccountId(const QString& accountId) {
    // The practice data store's normalisation, so that both keep the same accounts apart.
    return PracticeDataAccountScope::normalizeEmail(accountId).value_or(
        QStringLiteral("anonymous"));
}

// Normalises the id itself, so callers pass it as they have it, and two spellings with the same
// normal form reach the same key.
QString DictationPagePreferencesStore::storageKeyForAccount(const QString& accountId) {
    return QString::fromLatin1(kKeyPrefix) +
           PracticeDataAccountScope::accountHash(normalizeAccountId(accountId));
}

// Gives nothing for missing or blank text and for JSON that is no object. It catches no exceptions
// itself; load does that around the call.
std::optional<DictationPagePreferences> DictationPagePreferencesStore::decode(
    const std::optional<QString>& text) {
    if (!text || jsIsBlank(*text)) {
        return std::nullopt;
    }
    Json value = jsonParse(text->toStdString());
    if (!value.is_object()) {
        return std::nullopt;
    }
    return DictationPagePreferences(std::move(value));
}

// The id comes by value, so the coroutine owns it. Nothing is awaited here, but load is virtual
// and an override may suspend; the gateway is written for that case.
QCoro::Task<DictationPagePreferences> DictationPagePreferencesStore::load(QString accountId) {
    // The indexed value store the other platforms try first keeps nothing here.
    std::optional<DictationPagePreferences> decoded;
    try {
        decoded = decode(preferences().getString(storageKeyForAccount(accountId)));
    } catch (...) {
        decoded.reset();
    }
    co_return decoded.value_or(DictationPagePreferences());
}

// The map is written whole and not merged into the stored text, so a key it lacks, such as
// dictation_mode in a map from toStorage, is not carried over.
QCoro::Task<> DictationPagePreferencesStore::save(QString accountId, Json map) {
    try {
        preferences().setString(storageKeyForAccount(accountId),
                                QString::fromStdString(jsonDump(map)));
    } catch (...) {
        // A failed write leaves memory authoritative; the next save writes everything again.
    }
    co_return;
}

DictationPagePreferencesGateway::DictationPagePreferencesGateway(
    Callbacks callbacks, std::shared_ptr<DictationPagePreferencesStore> store)
    : m_callbacks(std::move(callbacks)),
      m_store(store ? std::move(store) : std::make_shared<DictationPagePreferencesStore>()) {}

// Tells loads still waiting in the store that the gateway is gone. They hold their own reference
// to m_shared, so the flag can be read after this object has died.
DictationPagePreferencesGateway::~DictationPagePreferencesGateway() { m_shared->alive = false; }

QCoro::Task<> DictationPagePreferencesGateway::load() {
    // Both copies live in the coroutine frame: the gateway may be destroyed during the await, and
    // neither the store nor the flags may go with it.
    std::shared_ptr<Shared> shared = m_shared;
    std::shared_ptr<DictationPagePreferencesStore> store = m_store;
    const QString account = m_callbacks.accountId ? m_callbacks.accountId() : QString();
    // Each load takes a new number, so the latest one wins: if a first load holds 1 and a second
    // raises the counter to 2, the first finds 2 on resuming and stops.
    const quint64 generation = ++shared->generation;
    DictationPagePreferences preferences = co_await store->load(account);
    // Has to come before the callbacks, since those are members of the gateway and may be touched
    // only while it is alive.
    if (!shared->alive || shared->generation != generation) {
        co_return;
    }
    if (!m_callbacks.mounted || !m_callbacks.mounted()) {
        co_return;
    }
    // Asks for the account again, because a user switch during the await would otherwise apply one
    // account's settings to another.
    if ((m_callbacks.accountId ? m_callbacks.accountId() : QString()) != account) {
        co_return;
    }
    // Asked after the await, so the snapshot is built for what the page shows now and not when the
    // load began.
    const bool article = m_callbacks.article && m_callbacks.article();
    const Snapshot snapshot = Snapshot::fromStorage(preferences, article);
    if (m_callbacks.apply) {
        m_callbacks.apply(snapshot);
    }
}

QCoro::Task<> DictationPagePreferencesGateway::save(Json map) {
    // The account is fixed with the map: a write queued before a user switch still lands under
    // the key of the account it was made for.
    const QString account = m_callbacks.accountId ? m_callbacks.accountId() : QString();
    std::shared_ptr<DictationPagePreferencesStore> store = m_store;
    // The job owns the store, the account and the map, so it reads nothing from the gateway when
    // its turn in the queue comes.
    auto job = [store, account, map = std::move(map)]() { return store->save(account, map); };
    return m_writes.enqueue(std::move(job));
}

// A load still waiting finds another generation and drops its result; writes already queued are
// not affected.
void DictationPagePreferencesGateway::invalidate() { ++m_shared->generation; }

}  // namespace corvanta
