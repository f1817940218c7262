/*
 * Gets a section's audio and pictures ready ahead of use. Audio goes whole to the session's
 * playback preloader, whose answer is handed back. Pictures go in batches: a word's sources are
 * resolved, then loaded one after another, while the words of a batch run side by side. Cancelling
 * is looked at between batches, and a picture load that throws is dropped without changing the
 * result.
 */
#include "section_preload_helpers.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

#include <vector>

#include "pages/dictation/images/dictation_image_loading.h"
#include "pages/dictation/images/dictation_image_sources.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/secure_image/secure_image_repository.h"
#include "services/secure_image/secure_image_service.h"

namespace corvanta {

QCoro::Task<bool> SectionAudioPreloadHelper::preloadAllSectionAudio(
    std::function<bool()> isCancelled, std::function<void(int, int)> onProgress,
    DictationSessionController* session, QList<WordData> words) {
    if (!session) {
        co_return false;
    }
    // A QCoro task runs as soon as it is called, so the raw session pointer is read before control
    // returns to the caller and is not touched after the wait.
    auto preloading = session->playback().preloadAllForRecording(
        std::move(isCancelled), std::move(onProgress), std::move(words));
    co_return co_await std::move(preloading);
}

// An empty string passes these tests too, so empty sources have to be dropped earlier, as
// wordImageSources does.
bool SectionImagePreloadHelper::isLocalFileSource(const QString& source) {
    return !SecureImageReference::tryParse(source) && !source.startsWith(QLatin1String("assets/")) &&
           !source.startsWith(QLatin1String("http://")) &&
           !source.startsWith(QLatin1String("https://"));
}

QStringList SectionImagePreloadHelper::wordImageSources(const WordData& word) {
    QStringList sources;
    for (const QString& raw : word.allImageSources()) {
        // The limit counts resolved sources, not raw ones: of 12 raw sources with 4 that don't
        // resolve, all 12 are read and 8 are returned.
        if (sources.size() >= 9) {
            break;
        }
        if (const auto resolved = DictationImagePopup::resolveSource(raw)) {
            if (!resolved->isEmpty()) {
                sources << *resolved;
            }
        }
    }
    return sources;
}

QCoro::Task<> SectionImagePreloadHelper::warmSource(QString source,
                                                    std::function<bool()> mounted) {
    try {
        if (isLocalFileSource(source)) {
            // A local path skips the provider lookup; its provider is filled in by hand.
            if (QFileInfo::exists(source) && mounted()) {
                DictationImageProvider file;
                file.kind = DictationImageProvider::Kind::File;
                file.source = source;
                file.decodeWidth = 0;  // scale 1: the picture's own size
                co_await DictationImageCache::shared().load(file);
            }
            co_return;
        }
        const std::optional<DictationImageProvider> provider =
            dictationImageProviderForSource(source, kDecodeWidth);
        if (provider && provider->kind == DictationImageProvider::Kind::Secure) {
            if (SecureImageRepository* repository = SecureImageService::instance()->repository()) {
                co_await repository->loadPlaintextImage(provider->imageId);
            }
            // Asked after the repository's wait, since the page may have closed meanwhile.
            if (mounted()) {
                co_await DictationImageCache::shared().load(*provider);
            }
            co_return;
        }
        if (provider && mounted()) {
            co_await DictationImageCache::shared().load(*provider);
        }
    } catch (...) {
        // One source's failure leaves the next source to try.
    }
}

// True means that the batches ran, not that the pictures loaded. With 20 words the batches are
// 0-7, 8-15 and 16-19, reported as (8, 20), (16, 20) and (20, 20). A cancel during the last batch
// goes unseen.
QCoro::Task<bool> SectionImagePreloadHelper::preloadAllSectionImages(
    std::function<bool()> isMounted, std::function<bool()> isCancelled,
    std::function<void(int, int)> onProgress, QList<WordData> words, WarmSource warm) {
    if (!warm) {
        warm = &SectionImagePreloadHelper::warmSource;
    }
    const int total = static_cast<int>(words.size());
    if (total == 0) {
        onProgress(0, 0);
        co_return true;
    }
    // Parameters are taken by value because the coroutine keeps them across its waits; the source
    // list passed in is a temporary that dies right after the call.
    const auto warmWord = [](WarmSource warm, QStringList sources,
                             std::function<bool()> mounted) -> QCoro::Task<> {
        for (const QString& source : sources) {
            try {
                auto warming = warm(source, mounted);
                co_await std::move(warming);
            } catch (...) {
            }
        }
    };
    for (int start = 0; start < total; start += kBatchSize) {
        if (isCancelled()) {
            co_return false;
        }
        const int end = std::min(total, start + kBatchSize);
        // Started together, awaited together: the batch's reads overlap.
        std::vector<QCoro::Task<>> batch;
        for (int i = start; i < end; ++i) {
            batch.push_back(warmWord(warm, wordImageSources(words.at(i)), isMounted));
        }
        for (QCoro::Task<>& task : batch) {
            co_await std::move(task);
        }
        onProgress(end, total);
    }
    co_return true;
}

}  // namespace corvanta
