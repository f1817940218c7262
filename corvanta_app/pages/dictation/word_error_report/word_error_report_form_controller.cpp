/*
 * Holds the state of one report form, from the chosen word and its editable texts to the
 * attachments, and sends it. The view calls the methods ending in Requested, which start
 * coroutines detached; these answer through the callbacks in m_in and through onChanged(), which
 * raises the revision and signals. m_submitting turns away attachment changes, closing and a
 * second submit while a request runs. dispose() clears m_alive for good, and as the form may also
 * be deleted during a wait, resumed code checks a QPointer before it touches members.
 */
#include "pages/dictation/word_error_report/word_error_report_form_controller.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "services/backup/file_dialogs.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace {

QString uiText(const char* key, const QList<UiI18nArg>& args = {}) {
    return UiI18n::tr(QString::fromLatin1(key), args);
}

// Shapes only the picker's filter. Whether a file is taken is decided by wordErrorReportKindOf in
// acceptAttachmentFiles, which dropped files go through as well.
const QStringList& attachmentExtensions() {
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("png"), QStringLiteral("webp"),
                                        QStringLiteral("gif"), QStringLiteral("mp3")};
    return extensions;
}

// A file's own name, whatever the platform's separators.
QString ownFileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// The player stays alive until its playback ends, also when the form drops it first.
QCoro::Task<> playToEnd(std::shared_ptr<AudioPlayer> player) {
    auto playing = player->play();
    co_await std::move(playing);
}

// Plays through the host's player service, so the module links no media library; made on the
// first play, so a form that never plays audio opens none. The players open URIs: the bytes go to
// a private temporary file, kept while it may be playing.
class ServiceAttachmentPlayer final : public WordErrorReportAttachmentPlayer {
public:
    // Does nothing before the first play, and returns without waiting for the player to stop.
    void stop() override {
        if (m_player) {
            startDetached(m_player->stop());
        }
    }

    // Finishes when the clip is loaded and playback has been started, not when it ends. Errors in
    // writing or loading therefore reach the caller, while playback runs on detached.
    QCoro::Task<> play(QByteArray bytes) override {
        if (!m_player) {
            m_player = createAudioPlayer();
            if (!m_player) {
                throw AudioPlayerException(QStringLiteral("no audio player"));
            }
        }
        // QTemporaryFile replaces the XXXXXX with a unique part and keeps the .mp3 ending.
        auto file = std::make_shared<QTemporaryFile>(QDir::tempPath() +
                                                     QStringLiteral("/corvanta-attachment-XXXXXX.mp3"));
        // A short write counts as a failure, and the flush gets the bytes out of the buffer before
        // the player opens the file by its path.
        if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
            throw AppException(file->errorString());
        }
        // Closing gives up the handle but not the file, which QTemporaryFile removes when the
        // object goes. m_file keeps that object past this call, until the next clip replaces it.
        file->close();
        m_file = file;
        const std::shared_ptr<AudioPlayer> player = m_player;
        auto loading = player->setUriSource(QUrl::fromLocalFile(file->fileName()));
        co_await std::move(loading);
        startDetached(playToEnd(player));
    }

private:
    std::shared_ptr<AudioPlayer> m_player;
    std::shared_ptr<QTemporaryFile> m_file;
};

}  // namespace

// Gives nothing for a missing path, a directory or an unreadable file. An empty file gives 0,
// which acceptAttachmentFiles refuses separately.
std::optional<qint64> WordErrorReportFiles::regularFileSize(const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        return std::nullopt;
    }
    return info.size();
}

bool WordErrorReportFiles::isDirectory(const QString& path) const {
    return QFileInfo(path).isDir();
}

// Reads at most maxBytes, so the caller can bound memory whatever the file's size. A failed open
// throws, while a failed read gives empty bytes, which the caller treats as unreadable.
QByteArray WordErrorReportFiles::read(const QString& path, qint64 maxBytes) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppException(file.errorString());
    }
    return file.read(maxBytes);
}

// Joins the extensions into one filter, so jpg and png become "(*.jpg *.png)" after the label. The
// results carry a path but no bytes; reading waits until the file has passed the size and kind
// checks.
QCoro::Task<QList<WordErrorReportPickedFile>> WordErrorReportFiles::pick(
    QStringList extensions) const {
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns.append(QStringLiteral("*.") + extension);
    }
    const QStringList filters{uiText("common.additional.accessories.optional") + QStringLiteral(" (") +
                              patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
    auto choosing = fileDialogs()->chooseOpenFiles(uiText("common.additional.accessories.optional"),
                                                   filters);
    const QStringList paths = co_await std::move(choosing);
    QList<WordErrorReportPickedFile> picked;
    for (const QString& path : paths) {
        picked.append({ownFileName(path), path, std::nullopt});
    }
    co_return picked;
}

std::unique_ptr<WordErrorReportAttachmentPlayer> createWordErrorReportAttachmentPlayer() {
    return std::make_unique<ServiceAttachmentPlayer>();
}

// Picks limits by layout, then lets an open keyboard lower the height. A wide window of 1400 × 900
// gets 0.55 * 1400 = 770 by 0.78 * 900 = 702; at 1000 wide, 550 is raised to 720.
WordErrorReportFormSize wordErrorReportFormSize(double width, double height, double keyboard,
                                                bool compact) {
    const bool narrow = width < 600;
    WordErrorReportFormSize size;
    if (compact) {
        size.maxWidth = width;
        size.maxHeight = std::clamp(0.92 * height, 420.0, 820.0);
    } else if (narrow) {
        size.maxWidth = width - 40;
        size.maxHeight = std::clamp(0.9 * height, 520.0, 820.0);
    } else {
        size.maxWidth = std::clamp(0.55 * width, 720.0, 1100.0);
        size.maxHeight = std::clamp(0.78 * height, 560.0, 760.0);
    }
    if (keyboard > 0) {
        // Leaves a margin above the keyboard but at least 260. For a narrow window 800 high with a
        // keyboard of 300, the cap is 800 - 300 - 24 = 476; with a keyboard of 600 it would be
        // 176, so 260 applies.
        const double cap = std::max(260.0, height - keyboard - (narrow ? 24.0 : 48.0));
        size.maxHeight = std::min(size.maxHeight, cap);
    }
    // Equal minimum and maximum hold the wide dialog at one height. The other layouts, and any
    // with a keyboard open, may shrink to their content.
    size.minHeight = !compact && !narrow && keyboard <= 0 ? size.maxHeight : 0;
    return size;
}

// Fills in the real API, file access and player where the caller gave none, so later code can use
// them without a check until dispose(). The first word is set without signalling a change.
WordErrorReportFormController::WordErrorReportFormController(Inputs inputs, QObject* parent)
    : QObject(parent), m_in(std::move(inputs)) {
    if (!m_in.api) {
        m_in.api = std::make_shared<WordErrorReportApi>();
    }
    if (!m_in.files) {
        m_in.files = std::make_shared<WordErrorReportFiles>();
    }
    if (!m_in.attachmentPlayer) {
        m_in.attachmentPlayer = createWordErrorReportAttachmentPlayer();
    }
    m_selectedWord = findInitialWord();
    setSelectedWordValues(m_selectedWord);
}

// Covers a form deleted without dispose(); after an earlier dispose() this does nothing.
WordErrorReportFormController::~WordErrorReportFormController() {
    dispose();
}

// The revision goes up before the signal, so a listener already reads the new number. A disposed
// form stays silent.
void WordErrorReportFormController::onChanged() {
    if (!m_alive) {
        return;
    }
    ++m_revision;
    Q_EMIT changed();
}

void WordErrorReportFormController::show(const QString& text, AppInfoMessageType type) const {
    if (m_in.message) {
        m_in.message(text, type);
    }
}

void WordErrorReportFormController::setFilterText(const QString& text) {
    if (m_filter != text) {
        m_filter = text;
        onChanged();
    }
}

// The three text setters store without signalling, unlike the filter, whose change alters the list
// of rows.
void WordErrorReportFormController::setTranslationText(const QString& text) {
    m_translation = text;
}

void WordErrorReportFormController::setPhoneticText(const QString& text) {
    m_phonetic = text;
}

void WordErrorReportFormController::setDetailText(const QString& text) {
    m_detail = text;
}

// Ignored during a submit, in both directions. A drop clears the flag itself in
// acceptDroppedAttachments.
void WordErrorReportFormController::setDragging(bool dragging) {
    if (m_dragging != dragging && !m_submitting) {
        m_dragging = dragging;
        onChanged();
    }
}

// Both parts must match, so the same id at two positions in the section counts as two words.
bool WordErrorReportFormController::isSameWord(const WordData& a, const WordData& b) {
    return a.originalIndex == b.originalIndex && a.id == b.id;
}

// Prefers the list's own entry over the word passed in, then the first entry. Only an empty list
// leaves the passed word in use.
WordData WordErrorReportFormController::findInitialWord() const {
    for (const WordData& word : m_in.words) {
        if (isSameWord(word, m_in.initialWord)) {
            return word;
        }
    }
    return m_in.words.isEmpty() ? m_in.initialWord : m_in.words.first();
}

QList<WordData> WordErrorReportFormController::showingWords() const {
    if (m_filter.isEmpty()) {
        return m_in.words;
    }
    // Both sides are lower-cased and matched anywhere in the word, so "AT" finds "Water".
    const QString filter = jsToLowerCase(m_filter);
    QList<WordData> shown;
    for (const WordData& word : m_in.words) {
        if (jsToLowerCase(word.word).contains(filter)) {
            shown.append(word);
        }
    }
    return shown;
}

QVariantList WordErrorReportFormController::showingWordRows() const {
    QVariantList rows;
    const QList<WordData> shown = showingWords();
    for (int i = 0; i < shown.size(); ++i) {
        QVariantMap row;
        // Numbered by place in the filtered list, not in the section: if the filter leaves words 7
        // and 12, they read "1." and "2.". selectWordAt takes the same place counted from 0.
        row.insert(QStringLiteral("label"), QStringLiteral("%1. %2").arg(i + 1).arg(shown[i].word));
        row.insert(QStringLiteral("originalIndex"), shown[i].originalIndex);
        row.insert(QStringLiteral("selected"), isSameWord(shown[i], m_selectedWord));
        rows.append(row);
    }
    return rows;
}

QVariantList WordErrorReportFormController::attachmentRows() const {
    QVariantList rows;
    for (const WordErrorReportAttachment& attachment : m_attachments) {
        QVariantMap row;
        row.insert(QStringLiteral("name"), attachment.name);
        row.insert(QStringLiteral("text"),
                   attachment.name + QStringLiteral(" · ") + formatBytes(attachment.size()));
        row.insert(QStringLiteral("image"),
                   attachment.kind == WordErrorReportAttachmentKind::image);
        rows.append(row);
    }
    return rows;
}

// Re-encodes a reduced copy as a PNG data URI, so the view needs no file. A bad index, an audio
// attachment or bytes that can't be decoded give an empty string.
QString WordErrorReportFormController::attachmentPreviewSource(int index, int maxSide) const {
    if (index < 0 || index >= m_attachments.size() ||
        m_attachments[index].kind != WordErrorReportAttachmentKind::image) {
        return {};
    }
    const QImage preview = decodeWordErrorReportPreview(m_attachments[index].bytes, maxSide);
    if (preview.isNull()) {
        return {};
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!preview.save(&out, "PNG")) {
        return {};
    }
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// A direct source wins over an image path, which is first turned into a secure image source. Both
// are trimmed, so a blank one counts as absent; with neither there is no image.
std::optional<QString> WordErrorReportFormController::selectedWordImageSource() const {
    QString source;
    if (const QString src = jsTrim(m_selectedWord.imageSrc()); !src.isEmpty()) {
        source = src;
    } else if (const QString path = jsTrim(m_selectedWord.imagePath()); !path.isEmpty()) {
        source = secureImageSourceForImageId(path);
    } else {
        return std::nullopt;
    }
    return m_in.resolveImageSource ? m_in.resolveImageSource(source) : source;
}

QString WordErrorReportFormController::selectedWordImageSourceText() const {
    return selectedWordImageSource().value_or(QString());
}

// Replaces any edits to the translation and phonetic text and empties the details, which were
// written about the word chosen before.
void WordErrorReportFormController::setSelectedWordValues(const WordData& word) {
    m_original = word.word;
    m_translation = word.transStr;
    m_phonetic = word.phonetic;
    m_detail.clear();
}

void WordErrorReportFormController::selectWord(const WordData& word) {
    m_selectedWord = word;
    setSelectedWordValues(word);
    onChanged();
}

// Looks the index up under the current filter, so it must come from rows built with that same
// filter. An index out of range is ignored.
void WordErrorReportFormController::selectWordAt(int index) {
    const QList<WordData> shown = showingWords();
    if (index >= 0 && index < shown.size()) {
        selectWord(shown[index]);
    }
}

// One playback at a time: the flag goes up before the wait, and further requests return until it
// drops.
QCoro::Task<> WordErrorReportFormController::playAudio() {
    if (m_playingWordAudio) {
        co_return;
    }
    m_playingWordAudio = true;
    onChanged();
    QPointer<WordErrorReportFormController> self(this);
    try {
        if (m_in.playWord) {
            auto playing = m_in.playWord(m_selectedWord);
            co_await std::move(playing);
        }
    } catch (...) {
        if (self && self->m_alive) {
            show(uiText("audio.playback.failed.playbackRetry"), AppInfoMessageType::error);
        }
    }
    // Reached after success and failure alike, so an error doesn't leave the button blocked.
    if (self && self->m_alive) {
        m_playingWordAudio = false;
        onChanged();
    }
}

QCoro::Task<> WordErrorReportFormController::pickAttachments() {
    if (m_submitting) {
        co_return;
    }
    QPointer<WordErrorReportFormController> self(this);
    // A reference of its own, so the file access outlives the form if that goes while the dialog
    // is open.
    const std::shared_ptr<const WordErrorReportFiles> files = m_in.files;
    QList<WordErrorReportPickedFile> picked;
    try {
        auto picking = files->pick(attachmentExtensions());
        picked = co_await std::move(picking);
    } catch (const std::exception& error) {
        if (self && self->m_alive) {
            show(uiText("common.choose.attachment.failedValue", {error}), AppInfoMessageType::error);
        }
        co_return;
    }
    // An empty choice ends quietly, without a message.
    if (!self || !self->m_alive || picked.isEmpty()) {
        co_return;
    }
    auto accepting = acceptAttachmentFiles(std::move(picked));
    co_await std::move(accepting);
}

QCoro::Task<> WordErrorReportFormController::acceptDroppedAttachments(
    QList<WordErrorReportDroppedItem> items) {
    if (m_submitting || items.isEmpty()) {
        co_return;
    }
    QList<WordErrorReportPickedFile> read;
    for (const WordErrorReportDroppedItem& item : items) {
        // Directories are passed over without a message. An item that brings its own bytes skips
        // both path checks.
        if (!item.bytes && m_in.files->isDirectory(item.path)) {
            continue;
        }
        const QString name = ownFileName(item.path);
        // Only a stat here: the bytes are read once the rules have accepted the file.
        if (!item.bytes && !m_in.files->regularFileSize(item.path)) {
            // Shown for each unreadable item, whereas acceptAttachmentFiles reports only its first
            // refusal.
            if (m_alive) {
                show(uiText("common.read.attachment.value", {name}), AppInfoMessageType::error);
            }
            continue;
        }
        read.append({name, item.path, item.bytes});
    }
    if (m_alive) {
        m_dragging = false;
        onChanged();
    }
    auto accepting = acceptAttachmentFiles(std::move(read));
    co_await std::move(accepting);
}

// Takes at most one attachment of each kind, counting those already in the form. Given a.jpg,
// b.png and c.mp3 on an empty form, it takes a.jpg and c.mp3 and reports b.png. The checks on
// size, name and kind come before the reading and converting, which cost more.
QCoro::Task<> WordErrorReportFormController::acceptAttachmentFiles(
    QList<WordErrorReportPickedFile> files) {
    if (m_submitting || files.isEmpty()) {
        co_return;
    }
    QPointer<WordErrorReportFormController> self(this);
    const std::shared_ptr<const WordErrorReportFiles> reader = m_in.files;
    // Copied along with the reader, since m_in is gone if the form is deleted while the overlay
    // opens.
    const auto message = m_in.message;
    const auto closeProcessing = m_in.closeProcessing;
    QSet<int> kinds;
    for (const WordErrorReportAttachment& attachment : m_attachments) {
        kinds.insert(static_cast<int>(attachment.kind));
    }
    QList<WordErrorReportAttachment> accepted;
    std::optional<QString> pending;
    // Keeps the first refusal only, so a batch with several bad files ends in one message.
    const auto note = [&pending](const QString& text) {
        if (!pending) {
            pending = text;
        }
    };
    bool overlayShown = false;
    try {
        for (const WordErrorReportPickedFile& file : files) {
            // The size comes from a stat, so a refused file is never read.
            qint64 size = 0;
            if (file.bytes) {
                size = file.bytes->size();
            } else {
                if (file.path.isEmpty()) {
                    // Unlike the refusals, an exception ends the whole batch: files accepted
                    // before it are not added, because that happens after the loop.
                    throw AppException(uiText("common.readable.data.annexValue", {file.name}));
                }
                const std::optional<qint64> stat = reader->regularFileSize(file.path);
                if (!stat) {
                    note(uiText("common.read.attachment.value", {file.name}));
                    continue;
                }
                size = *stat;
            }
            const std::optional<WordErrorReportAttachmentKind> kind =
                wordErrorReportKindOf(file.name);
            if (size == 0) {
                note(uiText("common.read.attachment.value", {file.name}));
                continue;
            }
            if (!kind) {
                note(uiText("common.supported.attachment.formatValue", {file.name}));
                continue;
            }
            if (kinds.contains(static_cast<int>(*kind))) {
                note(uiText("common.pictures.audio.added1Category"));
                continue;
            }
            const qint64 limit = wordErrorReportLimitFor(*kind);
            const QString kindText = *kind == WordErrorReportAttachmentKind::image
                                         ? uiText("common.images")
                                         : uiText("audio.text");
            if (size > limit) {
                note(uiText("common.value.single.filesCannotExceed", {kindText, formatBytes(limit)}));
                continue;
            }
            // One byte past the limit is enough to notice growth: with a limit of 100, a file that
            // has grown to 5000 yields 101 bytes and is refused below.
            QByteArray bytes = file.bytes ? *file.bytes : reader->read(file.path, limit + 1);
            if (bytes.isEmpty()) {
                note(uiText("common.read.attachment.value", {file.name}));
                continue;
            }
            // The file grew between the stat and the read.
            if (bytes.size() > limit) {
                note(uiText("common.value.single.filesCannotExceed", {kindText, formatBytes(limit)}));
                continue;
            }
            if (*kind == WordErrorReportAttachmentKind::image) {
                if (!isWordErrorReportWebpBytes(bytes)) {
                    // The overlay opens once per batch, at the first image that isn't WebP; later
                    // ones only change its text.
                    if (!overlayShown && m_in.showProcessing) {
                        overlayShown = true;
                        auto showing = m_in.showProcessing(uiText("image.converted.web.p"));
                        co_await std::move(showing);
                        // The normal close at the end isn't reached from here, so the overlay is
                        // closed through the copied callback.
                        if (!self) {
                            if (closeProcessing) {
                                closeProcessing();
                            }
                            co_return;
                        }
                    }
                    if (m_in.updateProcessing) {
                        m_in.updateProcessing(uiText("common.converting.image.toWebp", {file.name}));
                    }
                }
                WordErrorReportImagePreparation prepared;
                // An image that can't be recognised costs only that file; any other exception goes
                // to the outer handler and ends the batch.
                try {
                    prepared = prepareWordErrorReportImage(bytes, file.name);
                } catch (const WordErrorReportImageFormatError&) {
                    note(uiText("common.identified.image.value", {file.name}));
                    continue;
                }
                // Both sides must reach the minimum, so a long, thin image is refused too.
                if (prepared.dimensions.width < kWordErrorReportMinImageSide ||
                    prepared.dimensions.height < kWordErrorReportMinImageSide) {
                    note(uiText("image.resolution.too.lowAiTools",
                            {prepared.dimensions.width, prepared.dimensions.height}));
                    continue;
                }
                // Checked again because conversion changes the size, and the result can be larger
                // than the file that passed the first limit.
                if (prepared.bytes.size() > kWordErrorReportImageLimit) {
                    note(uiText("image.exceed.value.conversion", {QStringLiteral("5 MB")}));
                    continue;
                }
                bytes = prepared.bytes;
            }
            accepted.append({file.name, bytes, *kind});
            // Recorded at once, so a second file of this kind in the same batch is refused as
            // well.
            kinds.insert(static_cast<int>(*kind));
        }
        // Added in one step after the loop, so the view sees a single change.
        if (!accepted.isEmpty() && self && self->m_alive) {
            m_attachments.append(accepted);
            onChanged();
        }
        // Still handed on after the form has gone: the page's callback decides.
        if (pending && message) {
            message(*pending, AppInfoMessageType::info);
        }
    } catch (const std::exception& error) {
        if (self && self->m_alive) {
            show(uiText("common.fetch.book.dataFailed", {error}), AppInfoMessageType::error);
        }
    }
    // Runs after success and after an exception, and uses only locals because the form may be
    // gone.
    if (overlayShown && closeProcessing) {
        closeProcessing();
    }
}

// Frees the kind as well, since the next batch counts kinds from this list.
void WordErrorReportFormController::removeAttachment(int index) {
    if (m_submitting || index < 0 || index >= m_attachments.size()) {
        return;
    }
    m_attachments.removeAt(index);
    onChanged();
}

QCoro::Task<> WordErrorReportFormController::playAttachmentAudio(int index) {
    if (index < 0 || index >= m_attachments.size() || !m_in.attachmentPlayer) {
        co_return;
    }
    QPointer<WordErrorReportFormController> self(this);
    // Copied, because the attachment may be removed while the player is still loading it.
    const QByteArray bytes = m_attachments[index].bytes;
    try {
        // Ends the clip that may still be playing before the new one is loaded.
        m_in.attachmentPlayer->stop();
        auto playing = m_in.attachmentPlayer->play(bytes);
        co_await std::move(playing);
    } catch (...) {
        if (self && self->m_alive) {
            show(uiText("audio.play.failure"), AppInfoMessageType::error);
        }
    }
}

// Sends the report once and closes the form on success. On failure the form stays open with its
// texts and attachments, ready for another try.
QCoro::Task<> WordErrorReportFormController::submit() {
    if (m_submitting || !m_alive) {
        co_return;
    }
    // Counted as typed: spaces count.
    if (m_detail.size() < 10) {
        // Nine characters stop here and ten pass. QString counts UTF-16 units, so an emoji outside
        // the basic plane counts as two.
        show(uiText("common.enter.details.greater10Error"), AppInfoMessageType::info);
        co_return;
    }
    // Set before the wait, so a second press returns at the top.
    m_submitting = true;
    onChanged();
    QPointer<WordErrorReportFormController> self(this);
    // The texts, word and attachments are captured here; edits made while the request runs don't
    // reach it.
    const Json wordData = buildWordErrorReportWordData(m_detail, m_in.metadata, m_phonetic,
                                                       m_in.reporterEmail, m_translation,
                                                       m_selectedWord);
    const QList<WordErrorReportAttachment> attachments = m_attachments;
    std::optional<WordErrorReportResult> result;
    std::exception_ptr failure;
    // Held by the request too: a form closed meanwhile must not free the client under it.
    const std::shared_ptr<WordErrorReportApi> api = m_in.api;
    try {
        auto sending = api->submit(attachments, m_in.reporterEmail, wordData);
        result = co_await std::move(sending);
    } catch (...) {
        // Kept rather than handled here, so both kinds of failure share the checks and the reset
        // below. Afterwards either result or failure is set.
        failure = std::current_exception();
    }
    // A form disposed during the request reports nothing, whatever the outcome.
    if (!self || !self->m_alive) {
        co_return;
    }
    // Only code 200 counts as success; any other answer shows the message that came with it.
    if (result && result->code == 200) {
        // Stays submitting until the form has closed.
        if (m_in.close) {
            m_in.close(true);
        }
        co_return;
    }
    // Lowered before the message, so the form can be used again by the time the error shows.
    m_submitting = false;
    onChanged();
    if (result) {
        show(result->message, AppInfoMessageType::error);
    } else {
        show(uiText("feedback.submitted.failure.value", {failure}), AppInfoMessageType::error);
    }
}

void WordErrorReportFormController::playRequested() {
    startDetached(playAudio());
}

void WordErrorReportFormController::pickRequested() {
    startDetached(pickAttachments());
}

void WordErrorReportFormController::dropRequested(const QList<QUrl>& urls) {
    QList<WordErrorReportDroppedItem> items;
    for (const QUrl& url : urls) {
        // A URL that isn't a local file is passed on as text, so it fails the read check and is
        // reported instead of vanishing.
        items.append({url.isLocalFile() ? url.toLocalFile() : url.toString(), std::nullopt});
    }
    startDetached(acceptDroppedAttachments(std::move(items)));
}

void WordErrorReportFormController::playAttachmentRequested(int index) {
    startDetached(playAttachmentAudio(index));
}

void WordErrorReportFormController::submitRequested() {
    startDetached(submit());
}

// Refused while submitting, so the user can't close the form under a running request. submit()
// calls m_in.close itself and isn't held back by this.
void WordErrorReportFormController::closeRequested() {
    if (!m_submitting && m_in.close) {
        m_in.close(false);
    }
}

// Ends the form's activity without deleting it; repeated calls do nothing.
void WordErrorReportFormController::dispose() {
    if (!m_alive) {
        return;
    }
    // Cleared first, so nothing that happens while stopping can signal a change.
    m_alive = false;
    if (m_in.attachmentPlayer) {
        m_in.attachmentPlayer->stop();
    }
    // The API goes with its last holder, which a running submit may still be.
    m_in.api.reset();
}

}  // namespace corvanta
