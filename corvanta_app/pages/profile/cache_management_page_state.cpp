/*
 * Measures the audio and image caches and empties either one after a confirmation, through
 * functions held in m_caches that point at the shared services unless replaced. The sizes, the
 * error and the two busy flags are the only state; texts and permissions are derived from them on
 * each read, so a change of state is followed by changed(). Coroutines test a QPointer to the page
 * after an await, since the page may close meanwhile.
 */
#include "cache_management_page_state.h"

#include "app_dialogs.h"
#include "app_info_message.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "secure_image/dictation_image_cache_maintenance.h"
#include "services/audio/reliable_audio_service.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

namespace {

QString oneDecimal(double value, const char* unit) {
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(unit);
}

}  // namespace

CacheManagementPageState::CacheManagementPageState(QObject* parent) : QObject(parent) {
    m_caches.audioSize = [] { return ReliableAudioService::shared().audioCacheSizeBytes(); };
    m_caches.imageSize = [] { return DictationImageCacheMaintenance::shared().imageCacheSizeBytes(); };
    m_caches.clearAudio = [] { return ReliableAudioService::shared().clearAudioCache(); };
    m_caches.clearImages = [] { return DictationImageCacheMaintenance::shared().clearImageCache(); };
    // The size texts are translated when read, so a language change has to make the bindings read
    // them again.
    UiI18nState::onTextsChanged(this, [this] { emit changed(); });
}

void CacheManagementPageState::setCaches(Caches caches) {
    // Replaces the whole set. The two size and two clear functions must be filled, as they are
    // called without a test; only confirm may be empty.
    m_caches = std::move(caches);
}

QString CacheManagementPageState::formatBytes(qint64 bytes) {
    // Each unit begins at 1024 of the one below, tested before rounding. 1536 bytes give "1.5 KB",
    // and 1048575 bytes are 1023.999 KB, still under the limit, and so print as "1024.0 KB".
    if (bytes < 1024) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    const double kb = bytes / 1024.0;
    if (kb < 1024) {
        return oneDecimal(kb, "KB");
    }
    const double mb = kb / 1024.0;
    if (mb < 1024) {
        return oneDecimal(mb, "MB");
    }
    return oneDecimal(mb / 1024.0, "GB");
}

QString CacheManagementPageState::sizeText(const std::optional<qint64>& size) const {
    // The order decides the text: a running measurement hides an earlier error, and an error hides
    // sizes known from before.
    if (m_measuring) {
        return UiI18n::tr(QStringLiteral("common.statistically"));
    }
    if (!m_errorText.isEmpty()) {
        return UiI18n::tr(QStringLiteral("statistics.fail"));
    }
    return formatBytes(size.value_or(0));
}

bool CacheManagementPageState::canClear(const std::optional<qint64>& size) const {
    // An unknown size counts as 0, so nothing can be emptied before a measurement has found bytes.
    return !m_measuring && !m_clearing && size.value_or(0) > 0;
}

void CacheManagementPageState::measure() {
    startDetached(loadSize());
}

QCoro::Task<> CacheManagementPageState::loadSize() {
    QPointer self(this);
    m_measuring = true;
    // The error of the last attempt goes, but the old sizes stay until new ones arrive.
    m_errorText.clear();
    emit changed();
    try {
        // Both at once: the second starts before the first is awaited.
        QCoro::Task<qint64> audio = m_caches.audioSize();
        QCoro::Task<qint64> images = m_caches.imageSize();
        const qint64 audioBytes = co_await std::move(audio);
        const qint64 imageBytes = co_await std::move(images);
        if (!self) {
            co_return;
        }
        // Both sizes are set only after both tasks succeed, so one failure leaves the earlier pair
        // as it was.
        m_audioSize = audioBytes;
        m_imageSize = imageBytes;
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_errorText = UserFacingErrorMessage::from(std::current_exception());
    }
    m_measuring = false;
    emit changed();
}

void CacheManagementPageState::clearAudioCache() {
    startDetached(confirmClearCache(true));
}

void CacheManagementPageState::clearImageCache() {
    startDetached(confirmClearCache(false));
}

QCoro::Task<> CacheManagementPageState::confirmClearCache(bool audio) {
    QPointer self(this);
    // Checks the size of the chosen cache only: an empty audio cache does not keep the image cache
    // from being emptied.
    if (m_clearing || !(audio ? canClearAudio() : canClearImages())) {
        co_return;
    }
    const QString title = audio ? QStringLiteral("common.clean.audio.cache")
                                : QStringLiteral("common.empty.image.cache");
    const QString message = audio ? QStringLiteral("common.determine.whether.clearAudioCache")
                                  : QStringLiteral("common.determine.full.clearImageCache");
    bool confirmed = false;
    // A replaced confirmation wins over the dialog. With neither that nor an item to host the
    // dialog, confirmed stays false and nothing is emptied.
    if (m_caches.confirm) {
        confirmed = co_await m_caches.confirm(title, message);
    } else if (m_contextItem) {
        confirmed = co_await showAppConfirm(m_contextItem.data(), title, message,
                                            QStringLiteral("common.empty.cache"),
                                            QStringLiteral("common.cancel"));
    }
    if (!self || !confirmed) {
        co_return;
    }
    // Set after the answer, so the page does not show as busy while the question is open. It
    // blocks the emptying of both caches.
    m_clearing = true;
    emit changed();
    try {
        const auto& empty = audio ? m_caches.clearAudio : m_caches.clearImages;
        co_await empty();
        if (!self) {
            co_return;
        }
        // Zero at once, without measuring again.
        (audio ? m_audioSize : m_imageSize) = 0;
        // Lowered before the signal, so the bindings read the zero size and the idle state
        // together.
        m_clearing = false;
        emit changed();
        AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("audioCache.empty")));
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_clearing = false;
        emit changed();
        AppInfoMessage::showError(
            UiI18n::tr(QStringLiteral("common.short.part.failedValue"), {std::current_exception()}));
    }
}

}  // namespace corvanta
