/*
 * Persists one settings object as JSON text under a key that carries the bound account's suffix.
 * Reading asks the indexed store first and falls back to the preference store, and writing tries
 * them in the same order. Both stop early when the scope is bound without an account, and a
 * successful save ends by bumping the shared revision counter.
 */
#include "services/practice_data/learning_schedule_settings_storage.h"

#include "models/json_value_utils.h"
#include "preference_store.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_indexed_db_store.h"
#include "services/storage/app_preferences.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

QString scopedKey() {
    return PracticeDataAccountScope::keyFor(
        QString::fromLatin1(LearningScheduleSettingsStorage::kStorageKey));
}

std::optional<LearningScheduleSettings> decode(const std::optional<QString>& text) {
    if (!text || jsIsBlank(*text)) {
        return std::nullopt;
    }
    const std::optional<Json> decoded = jsonDecode(*text);
    // Valid JSON that is not an object, such as a list or a number, counts as nothing stored, so
    // load() answers with the defaults.
    if (!decoded || !decoded->is_object()) {
        return std::nullopt;
    }
    return LearningScheduleSettings::fromJson(*decoded);
}

}  // namespace

LearningScheduleSettingsRevision& LearningScheduleSettingsRevision::instance() {
    static LearningScheduleSettingsRevision revision;
    return revision;
}

QCoro::Task<std::optional<LearningScheduleSettings>> LearningScheduleSettingsStorage::read() const {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return std::nullopt;
    }
    // Derived before the first await, so both stores are asked for the same account's key even if
    // the binding changes meanwhile.
    const QString key = scopedKey();
    std::optional<QString> text = co_await readAppIndexedDbString(key);
    if (!text) {
        text = appPreferenceStore().getString(key);
    }
    co_return decode(text);
}

QCoro::Task<LearningScheduleSettings> LearningScheduleSettingsStorage::load() const {
    const std::optional<LearningScheduleSettings> stored = co_await read();
    co_return stored.value_or(LearningScheduleSettings{});
}

QCoro::Task<> LearningScheduleSettingsStorage::save(LearningScheduleSettings settings) const {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return;
    }
    const QString key = scopedKey();
    const QString text = QString::fromStdString(jsonDump(settings.toJson()));
    const bool inBrowserStore = co_await writeAppIndexedDbString(key, text);
    // The preference store is written only when the indexed store did not take the text; the throw
    // needs both to fail, and it skips the bump.
    if (!inBrowserStore && !appPreferenceStore().setString(key, text)) {
        throw LearningScheduleSettingsWriteError(
            QStringLiteral("the learning schedule settings were not stored"));
    }
    revision().bump();
}

}  // namespace corvanta
