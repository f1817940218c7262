/*
 * Exports the audio of selected wrong words as one MP3 file. The words' clips are fetched in turn,
 * spaced with silence and section markers, merged, converted when the merge gives WAV, and saved.
 * A shared token carries cancellation: it is checked around the slow steps and surfaces as an
 * exception that the progress wrapper turns into a quiet end. A clip that cannot be fetched merely
 * counts as a failed word, while a failed merge or conversion ends the export. The outer functions
 * tie one run to a progress task and close the service afterwards.
 */
#include "wrong_word_export_service.h"

#include "app_processing_controller.h"
#include "l10n/uii18n.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/audio_payload.h"
#include "services/audio/reliable_audio_service.h"
#include "services/backup/save_binary_file.h"
#include "services/utils/text_semantics.h"
#include "wrong_words_page_data_service.h"
#include "services/utils/time_of_day.h"

#include <QFile>

namespace corvanta {

// An empty savedPath means there is no saved file to announce, so no message is made. The failure
// part is an empty string when every word was exported, and the main text is filled in the same
// way in both cases.
std::optional<QString> wrongWordAudioExportedMessage(const WrongWordAudioExportResult& result) {
    if (result.savedPath.isEmpty()) {
        return std::nullopt;
    }
    const QString failures = result.failedWords.isEmpty()
                                 ? QString()
                                 : UiI18n::tr(QStringLiteral("sound.download.failed"),
                                              {QString::number(result.failedWords.size())});
    return UiI18n::tr(QStringLiteral("audio.exported.progress"),
                      {QString::number(result.exportedCount),
                       QString::number(result.totalCount), failures});
}

namespace {

// App exceptions already hold text meant for the user, so that is preferred; other exceptions give
// their what() text, read as UTF-8.
QString errorText(const std::exception& error) {
    if (const auto* app = dynamic_cast<const AppException*>(&error)) {
        return app->userMessage();
    }
    return QString::fromUtf8(error.what());
}

// Builds the exception without throwing it. For 12 words the detail is "12" without a cause and
// "12 (cause)" with one.
WrongWordExportException compilationFailed(qint64 total, const QString& cause = {}) {
    const QString detail =
        cause.isNull() ? QString::number(total)
                       : QString::number(total) + QStringLiteral(" (") + cause + QLatin1Char(')');
    return WrongWordExportException(
        UiI18n::tr(QStringLiteral("audio.compilation.fails.tryValueWord"), {detail}));
}

// Bytes fit for the merge: audio by signature, and never a playlist or concat script.
std::optional<QByteArray> usableAudio(const std::optional<QByteArray>& bytes) {
    if (!bytes || !WrongWordAudioCodec::isSupportedAudioBytes(*bytes) ||
        isFfmpegScriptBytes(*bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// The flag is set and the list moved out before any listener runs. A listener that calls cancel
// again returns at once, and one that adds a listener has it run directly instead of changing the
// list being walked. Each listener therefore runs once at most.
void WrongWordExportCancellationToken::cancel() {
    if (m_cancelled) {
        return;
    }
    m_cancelled = true;
    const std::vector<std::function<void()>> listeners = std::move(m_listeners);
    m_listeners.clear();
    for (const auto& listener : listeners) {
        listener();
    }
}

// A listener that arrives after cancellation is run at once, so it cannot miss the event; it is
// not stored.
void WrongWordExportCancellationToken::addListener(std::function<void()> listener) {
    if (m_cancelled) {
        listener();
        return;
    }
    m_listeners.push_back(std::move(listener));
}

void WrongWordExportCancellationToken::throwIfCancelled() const {
    if (m_cancelled) {
        throw WrongWordExportCancelledException();
    }
}

// Fills each hook the caller left unset with its default, so later code can call them without
// testing for null. A caller that sets one hook replaces that step alone.
WrongWordExportService::WrongWordExportService(WrongWordExportServiceOptions options)
    : m_options(std::move(options)) {
    if (!m_options.readBytes) {
        m_options.readBytes = [](QString source) {
            return ReliableAudioService::shared().readBytes(std::move(source));
        };
    }
    if (!m_options.readLocal) {
        m_options.readLocal = [](QString source) {
            return readLocalAudioSource(std::move(source));
        };
    }
    if (!m_options.readAsset) {
        m_options.readAsset = [](QString path) -> std::optional<QByteArray> {
            QFile file(QStringLiteral(":/") + path);
            if (!file.open(QIODevice::ReadOnly)) {
                return std::nullopt;
            }
            QByteArray bytes = file.readAll();
            // An empty resource counts as missing, the same as one that cannot be opened.
            return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(std::move(bytes));
        };
    }
    if (!m_options.merge) {
        m_options.merge = [](QList<QByteArray> clips) {
            return mergeWrongWordAudio(std::move(clips));
        };
    }
    if (!m_options.save) {
        m_options.save = [](QString fileName, QByteArray bytes) {
            return saveBinaryFile(std::move(fileName), std::move(bytes));
        };
    }
    if (!m_options.converter) {
        m_options.converter = createAudioMp3Converter();
    }
    if (!m_options.now) {
        m_options.now = [] { return clockNow(); };
    }
}

// Drops slashes, backslashes and control characters, then leading dots, then outer blanks. The
// dots must go after the slashes: "../a.mp3" first becomes "..a.mp3" and then "a.mp3", and "/.a"
// would keep its dot in the other order. If nothing is left, a fixed name is used.
QString WrongWordExportService::safeFileName(const QString& text) {
    QString name;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') ||
            ch.category() == QChar::Other_Control) {
            continue;
        }
        name.append(ch);
    }
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    name = jsTrim(name);
    return name.isEmpty() ? QStringLiteral("wrong_word_audio.mp3") : name;
}

// Pads month, day, hour and minute to two digits, so month 3, day 7 at 9:05 gives "0307_0905"
// after the year. Stamps with four-digit years therefore sort by time as plain text.
QString WrongWordExportService::dateStamp(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return QString::number(date.year()) + QStringLiteral("%1%2_%3%4")
                                              .arg(date.month(), 2, 10, QLatin1Char('0'))
                                              .arg(date.day(), 2, 10, QLatin1Char('0'))
                                              .arg(clock.hour(), 2, 10, QLatin1Char('0'))
                                              .arg(clock.minute(), 2, 10, QLatin1Char('0'));
}

// Tries the cheapest source first: a local file, then the bundled asset for a section marker, then
// the reliable audio service. A result that is not usable audio falls through to the next source,
// and nullopt means that none worked. A null token makes the fetch impossible to cancel.
QCoro::Task<std::optional<QByteArray>> WrongWordExportService::downloadAudio(
    QString source, WrongWordExportCancellationTokenPtr token) {
    const auto check = [&token] {
        if (token) {
            token->throwIfCancelled();
        }
    };
    check();
    const std::optional<QByteArray> local = usableAudio(co_await m_options.readLocal(source));
    if (local) {
        // The read may have been suspended while the user cancelled, so the token is checked again
        // before the bytes are handed out.
        check();
        co_return local;
    }
    if (isWrongWordSectionMarkerAudioSource(source)) {
        const std::optional<QByteArray> asset =
            usableAudio(m_options.readAsset(kSectionMarkerAsset));
        if (asset) {
            check();
            co_return asset;
        }
    }
    std::optional<QByteArray> remote;
    try {
        remote = co_await m_options.readBytes(source);
    } catch (const WrongWordExportCancelledException&) {
        // Must be caught ahead of the catch-all below, which would otherwise turn a cancellation
        // into an ordinary failed word.
        throw;
    } catch (...) {
        // One clip that cannot be fetched is only a failed word.
        co_return std::nullopt;
    }
    check();
    // A reply whose bytes are not recognised as audio is treated like a failed download.
    co_return usableAudio(remote);
}

// Merges the clips and makes sure that the result is MP3. Failures from the merge, the WAV rewrite
// and the converter all end as the same compilation error, with the word total and the cause in
// its text.
QCoro::Task<WrongWordMergedAudio> WrongWordExportService::mergeToMp3(QList<QByteArray> clips,
                                                                     qint64 total) {
    WrongWordMergedAudio merged;
    std::optional<QString> failure;
    try {
        merged = co_await m_options.merge(std::move(clips));
    } catch (const WrongWordExportException&) {
        // Export exceptions pass unchanged, and that includes cancellation, which derives from the
        // same class. Wrapping it would show an error for a stop the user asked for.
        throw;
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        throw compilationFailed(total, *failure);
    }
    // The format is read from the bytes; the extension and MIME type reported by the merge are not
    // consulted.
    const AudioPayloadFormat format = audioPayloadFormat(merged.bytes);
    if (format == AudioPayloadFormat::mp3) {
        co_return WrongWordMergedAudio{merged.bytes, QStringLiteral("mp3"),
                                       QStringLiteral("audio/mpeg")};
    }
    if (format != AudioPayloadFormat::wav) {
        throw compilationFailed(total);
    }
    QByteArray wav;
    try {
        // Even a single WAV goes through the codec again, which joins back-to-back files into one
        // stream before conversion.
        wav = WrongWordAudioCodec::mergeWavStreams({merged.bytes});
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        throw compilationFailed(total, *failure);
    }
    // The key combines the current time with the WAV's length, so separate exports are unlikely to
    // share one.
    const QString key = QStringLiteral("wrong-word-export-") +
                        QString::number(clockMSecsSinceEpoch() * 1000) +
                        QLatin1Char('-') + QString::number(wav.size());
    std::optional<QByteArray> mp3;
    try {
        mp3 = co_await m_options.converter->convertBytesToMp3(wav, key);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        throw compilationFailed(total, *failure);
    }
    // The converter's output is checked as well: no result, an empty one or bytes in another
    // format all count as a failed conversion.
    if (!mp3 || mp3->isEmpty() || audioPayloadFormat(*mp3) != AudioPayloadFormat::mp3) {
        throw compilationFailed(total, QStringLiteral("merged audio was not converted to MP3"));
    }
    co_return WrongWordMergedAudio{*mp3, QStringLiteral("mp3"), QStringLiteral("audio/mpeg")};
}

// Runs the whole export for a selection and returns the counts, the failed words and the saved
// path. It throws when there are no entries, when no clip could be fetched, when merging fails or
// when the token is cancelled.
QCoro::Task<WrongWordAudioExportResult> WrongWordExportService::exportAudioSelection(
    WrongWordExportSelection selection, WrongWordExportProgressCallback onProgress,
    WrongWordExportCancellationTokenPtr cancellation) {
    const QList<WrongWordEntry> entries = selection.entries();
    if (entries.isEmpty()) {
        throw WrongWordExportException(UiI18n::tr(QStringLiteral("common.there.wrong.word")));
    }
    const auto check = [&cancellation] {
        if (cancellation) {
            cancellation->throwIfCancelled();
        }
    };
    if (cancellation) {
        cancellation->throwIfCancelled();
        // The listener captures its own copy of the flag pointer instead of this, so it does not
        // reach through the service when the token fires later.
        cancellation->addListener([closed = m_closed] { *closed = true; });
    }
    QList<WrongWordExportSection> sections;
    for (const WrongWordExportSection& section : selection.sections) {
        if (!section.entries.isEmpty()) {
            sections.append(section);
        }
    }
    // The total covers all selected words, including those that will fail, and stays fixed for the
    // whole run.
    const qint64 total = entries.size();
    qint64 processed = 0;
    const auto report = [&onProgress, total](qint64 completed) {
        if (onProgress) {
            onProgress(WrongWordExportProgress{completed, total});
        }
    };
    report(0);
    // Silence and marker are fetched once and reused for every section. Both are optional: if one
    // cannot be fetched, the export goes on without it.
    const std::optional<QByteArray> silence = co_await downloadAudio(kSilenceSource, cancellation);
    const std::optional<QByteArray> marker =
        co_await downloadAudio(kSectionMarkerSource, cancellation);
    check();
    report(0);

    QList<QByteArray> clips;
    QStringList failedWords;
    qint64 exported = 0;
    for (const WrongWordExportSection& section : sections) {
        check();
        QList<QByteArray> sectionClips;
        for (const WrongWordEntry& entry : section.entries) {
            check();
            const QString source = jsTrim(entry.word.audioSrc);
            std::optional<QByteArray> audio;
            // A word without a source, or whose source is the section marker itself, is not
            // downloaded and counts as failed. Otherwise the marker sound could stand in for a
            // word's pronunciation.
            if (!source.isEmpty() && !isWrongWordSectionMarkerAudioSource(source)) {
                audio = co_await downloadAudio(source, cancellation);
            }
            if (!audio || audio->isEmpty()) {
                failedWords.append(entry.word.word);
            } else {
                sectionClips.append(*audio);
                if (silence) {
                    sectionClips.append(*silence);
                }
                ++exported;
            }
            // Counts failures as well as successes, so progress still reaches the total. With 10
            // words and 2 failures, processed ends at 10 and exported at 8.
            ++processed;
            report(processed);
        }
        // With marker M, silence S and clips A and B, a section becomes M S A S B S. A section
        // whose words all failed adds nothing, so no marker is heard without words after it.
        if (!sectionClips.isEmpty()) {
            if (marker) {
                clips.append(*marker);
            }
            if (silence) {
                clips.append(*silence);
            }
            clips.append(sectionClips);
        }
    }
    check();
    // Without this stop, the merge would be given an empty list, since sections without a fetched
    // word add no clips.
    if (exported == 0) {
        throw WrongWordExportException(
            UiI18n::tr(QStringLiteral("audio.download.failed.tryValueWord"), {total}));
    }
    report(processed);

    // Each WAV clip is rewritten on its own (back-to-back files split); on any failure none is.
    QList<QByteArray> normalized = clips;
    try {
        for (QByteArray& clip : normalized) {
            if (WrongWordAudioCodec::isWav(clip)) {
                clip = WrongWordAudioCodec::mergeWavStreams({clip});
            }
        }
    } catch (const std::exception&) {
        // Clips earlier in the loop may already have been rewritten when a later one fails, so the
        // whole list is put back from the untouched copy.
        normalized = clips;
    }
    const WrongWordMergedAudio merged = co_await mergeToMp3(std::move(normalized), total);
    // A cancellation during the merge stops here, before a file is written.
    check();
    if (merged.bytes.isEmpty()) {
        throw compilationFailed(total);
    }
    report(processed);

    // The extension is "mp3" at this point, because both ways out of mergeToMp3 set it. The
    // finished name is cleaned as a whole, since its translated text may hold slashes.
    const QString fileName =
        safeFileName(UiI18n::tr(QStringLiteral("common.wrong.word.audioValueValue"),
                                {dateStamp(m_options.now()), merged.extension}));
    // The path may come back empty; wrongWordAudioExportedMessage then has nothing to announce.
    const QString savedPath = co_await m_options.save(fileName, merged.bytes);
    // A file saved while the learner cancelled stays; the export still ends cancelled.
    check();
    report(total);
    co_return WrongWordAudioExportResult{total, exported, failedWords, savedPath};
}

// Shows percentage, activity and raw count together: 4 of 12 words starts with "33%" and ends with
// "4/12".
QString wrongWordExportProgressMessage(const WrongWordExportProgress& progress) {
    return progress.percentLabel() + QStringLiteral(" · ") +
           UiI18n::tr(QStringLiteral("common.exporting.wrong.wordAudio")) + QStringLiteral(" · ") +
           QString::number(progress.completed) + QLatin1Char('/') + QString::number(progress.total);
}

// Shows a progress task around any export work. It returns true when the work finished and false
// when it was cancelled; other exceptions are passed on after the task is closed. A null
// processing pointer selects the shared controller.
QCoro::Task<bool> runWithExportProgressTask(qint64 total, const void* owner,
                                            AppProcessingController* processing,
                                            WrongWordExportWork work) {
    if (!processing) {
        processing = AppProcessingController::instance();
    }
    // Shared by the task's cancel handler and the work, so it lives as long as either still needs
    // it.
    auto token = std::make_shared<WrongWordExportCancellationToken>();
    const WrongWordExportProgress start{0, total};
    AppProcessingOptions options;
    options.progress = 0.0;
    options.dismissible = true;
    options.owner = owner;
    // Dismissing the task, or the page cancelling its own tasks, stops the export.
    options.onCancel = [token] { token->cancel(); };
    const AppProcessingTaskPtr task =
        processing->show(wrongWordExportProgressMessage(start), options);
    // The callback holds the task weakly, so a stored callback does not keep it alive, and a
    // report after closing is ignored.
    const std::weak_ptr<AppProcessingTask> weakTask = task;
    const WrongWordExportProgressCallback onProgress =
        [weakTask](const WrongWordExportProgress& p) {
            if (const AppProcessingTaskPtr shown = weakTask.lock(); shown && !shown->isClosed()) {
                // The bar takes a fraction of the rounded percentage, for example 0.33 for 4 of
                // 12, so bar and text agree.
                shown->update(AppProcessingUpdate{.message = wrongWordExportProgressMessage(p),
                                                  .progress = p.displayPercent() / 100.0});
            }
        };
    bool finished = false;
    std::exception_ptr failure;
    try {
        co_await work(onProgress, token);
        finished = true;
    } catch (const WrongWordExportCancelledException&) {
    } catch (...) {
        // Kept for later instead of thrown on the spot, so that the close below runs after
        // success, cancellation and failure alike.
        failure = std::current_exception();
    }
    task->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return finished;
}

// Runs one audio export with its own service and progress task. The result is empty after a
// cancellation, even one that came while the file was being saved, because the export throws
// before returning. Other failures are rethrown once the service is closed.
QCoro::Task<std::optional<WrongWordAudioExportResult>> runWithExportProgress(
    WrongWordExportSelection selection, const void* owner, AppProcessingController* processing,
    WrongWordExportServiceFactory makeService) {
    std::unique_ptr<WrongWordExportService> service =
        makeService ? makeService() : std::make_unique<WrongWordExportService>();
    // Must be counted before the selection is moved into the export below; afterwards the list
    // could be empty.
    const qint64 total = static_cast<qint64>(selection.entries().size());
    std::optional<WrongWordAudioExportResult> result;
    std::exception_ptr failure;
    try {
        co_await runWithExportProgressTask(
            total, owner, processing,
            [&](WrongWordExportProgressCallback onProgress,
                WrongWordExportCancellationTokenPtr token) -> QCoro::Task<> {
                // The lambda works on this coroutine's locals by reference, which holds because
                // this coroutine stays suspended until the work has ended.
                result = co_await service->exportAudioSelection(std::move(selection), onProgress,
                                                                token);
            });
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached on every outcome, since the catch above only stores the exception.
    service->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

}  // namespace corvanta
