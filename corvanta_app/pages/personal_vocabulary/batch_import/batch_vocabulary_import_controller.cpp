/*
 * Drives the batch import of vocabulary: text comes from picked files, the clipboard or typing, is
 * previewed, parsed into a word list and handed to the submit callback. Everything passes through
 * the input text controller, which both the preview and the parser read. The raw bytes of picked
 * files are kept beside it so that another encoding can decode them again. Asynchronous work notes
 * m_operationGeneration when it starts and checks it after waiting; cancelling or disposing raises
 * the number, and the older run then leaves the state alone.
 */
#include "pages/personal_vocabulary/batch_import/batch_vocabulary_import_controller.h"

#include "l10n/uii18n.h"
#include "p_text_controller.h"
#include "services/backup/file_dialogs.h"
#include "services/backup/local_backup_files.h"
#include "services/network/network_errors.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_processing_controller.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QVariantMap>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>

namespace corvanta {

namespace {

// The end of the current frame: one turn of the event loop.
QCoro::Task<> endOfFrame() {
    auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(turn);
}

// The clipboard reader used when the environment brings none. Without a clipboard it returns
// nullopt, which pasteInput treats like an empty one.
QCoro::Task<std::optional<QString>> readApplicationClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        co_return std::nullopt;
    }
    co_return clipboard->text();
}

// A file over the input cap: said as it is, it is no failed read.
class FileTooLarge : public AppException {
public:
    FileTooLarge(const QString& name, qint64 size, qint64 cap);
};

QString sizeText(qint64 bytes) {
    return decimalFileSizeText(bytes, " MB", " KB", " B");
}

// The name goes into the "kind" field of a preview row. The switch has no default, so a compiler
// can warn about a kind that was added without a name; the last return covers values outside the
// enumeration.
const char* previewKindName(BatchVocabularyLinePreview::Kind kind) {
    using Kind = BatchVocabularyLinePreview::Kind;
    switch (kind) {
        case Kind::Word:
            return "word";
        case Kind::Chapter:
            return "chapter";
        case Kind::Section:
            return "section";
        case Kind::ColumnNames:
            return "columns";
        case Kind::Sentence:
            return "sentence";
        case Kind::Translation:
            return "translation";
        case Kind::Skipped:
            return "skipped";
    }
    return "word";
}

// The text is translated when the exception is made and already names the file, its size and the
// cap, so pickWordFiles shows it as it stands.
FileTooLarge::FileTooLarge(const QString& name, qint64 size, qint64 cap)
    : AppException(UiI18n::tr(QStringLiteral("personalVocabulary.import.file.tooLarge"),
                              {name, sizeText(size), sizeText(cap)})) {}

}  // namespace

// ---- state ----------------------------------------------------------------------------------

BatchVocabularyImportStateController::BatchVocabularyImportStateController(
    QString initialChapterName, BatchVocabularyImportSubmit onSubmit,
    BatchVocabularyImportEnvironment environment, QObject* parent)
    : QObject(parent),
      m_initialChapterName(std::move(initialChapterName)),
      m_onSubmit(std::move(onSubmit)),
      m_environment(std::move(environment)),
      m_chapterNameController(std::make_unique<tessera::PTextController>(m_initialChapterName)),
      m_inputController(std::make_unique<tessera::PTextController>(
          UiI18n::tr(QStringLiteral("common.vocabulary.import.exampleText")))),
      m_parseLanguage(vocabularyLanguages().front()),
      m_encoding(batchImportEncodings().front()) {
    // pasteInput calls this without a test, and calling an empty std::function throws.
    if (!m_environment.readClipboard) {
        m_environment.readClipboard = &readApplicationClipboard;
    }
    // Zero or a negative number means that no cap was set, not that no file may be read.
    if (m_environment.maxFileBytes <= 0) {
        m_environment.maxFileBytes = kMaxBatchImportFileBytes;
    }
    // A chunk of 0 bytes would make the first read return 0, which readFileBytes takes for the end
    // of the file.
    m_environment.readChunkBytes = std::max<qsizetype>(m_environment.readChunkBytes, 1);
    connect(m_inputController.get(), &tessera::PTextController::textChanged, this,
            &BatchVocabularyImportStateController::schedulePreview);
}

// Drops the cached preview at once but announces the change later, from the event loop. Whoever
// reads the preview in between gets one computed from the current text.
void BatchVocabularyImportStateController::schedulePreview() {
    m_preview.reset();
    // Typing changes the text many times in one turn: the preview is told once.
    if (std::exchange(m_previewScheduled, true)) {
        return;
    }
    // Passing this as the context makes Qt discard the queued call if the controller is destroyed
    // first. A controller that is disposed but not yet deleted still gets the call, hence the test
    // inside.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_previewScheduled = false;
            if (!m_isDisposed) {
                Q_EMIT previewChanged();
            }
        },
        Qt::QueuedConnection);
}

// Computes the preview when it is first read after a change, so rows and "more" line come from one
// pass over the text. Readers call this before they touch m_preview, which is empty after
// schedulePreview.
void BatchVocabularyImportStateController::refreshPreview() const {
    if (!m_preview) {
        m_preview = previewBatchVocabularyText(inputText(), m_isSentenceCorpus, kPreviewLines);
    }
}

// Builds the rows from the parsed lines. Headings put their translated title in the word column,
// and notes replace the meaning with an explanation; words and translations show what was parsed.
// A sentence row carries a note that its translation is still awaited.
QVariantList BatchVocabularyImportStateController::previewRows() const {
    using Kind = BatchVocabularyLinePreview::Kind;
    refreshPreview();
    QVariantList rows;
    for (const BatchVocabularyLinePreview& line : m_preview->lines) {
        QString word = line.word;
        QString meaning = line.meaning;
        // A heading row spans the columns; a note stands where the meaning would.
        bool heading = false;
        bool note = false;
        switch (line.kind) {
            case Kind::Chapter:
                word =
                    UiI18n::tr(QStringLiteral("personalVocabulary.import.preview.chapter"), {word});
                heading = true;
                break;
            case Kind::Section:
                word =
                    UiI18n::tr(QStringLiteral("personalVocabulary.import.preview.section"), {word});
                heading = true;
                break;
            case Kind::ColumnNames:
                meaning = UiI18n::tr(QStringLiteral("personalVocabulary.import.preview.columns"));
                note = true;
                break;
            case Kind::Skipped:
                meaning = UiI18n::tr(QStringLiteral("personalVocabulary.import.preview.skipped"));
                note = true;
                break;
            case Kind::Sentence:
                meaning = UiI18n::tr(
                    QStringLiteral("personalVocabulary.import.preview.awaitsTranslation"));
                note = true;
                break;
            case Kind::Word:
            case Kind::Translation:
                break;
        }
        rows.append(
            QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(previewKindName(line.kind))},
                        {QStringLiteral("line"), line.lineNumber},
                        {QStringLiteral("word"), word},
                        {QStringLiteral("phonetic"), line.phonetic},
                        {QStringLiteral("meaning"), meaning},
                        {QStringLiteral("heading"), heading},
                        {QStringLiteral("note"), note}});
    }
    return rows;
}

QString BatchVocabularyImportStateController::previewMore() const {
    refreshPreview();
    if (m_preview->moreLines <= 0) {
        return {};
    }
    return UiI18n::tr(QStringLiteral("personalVocabulary.import.preview.more"),
                      {static_cast<qint64>(m_preview->moreLines)});
}

// The summary counts lines as newlines plus one: "a\nb" holds one newline and counts as two lines.
// Text that can still be edited gives an empty string.
QString BatchVocabularyImportStateController::inputSummary() const {
    if (!inputTooLongToEdit()) {
        return {};
    }
    const QString text = inputText();
    return UiI18n::tr(QStringLiteral("personalVocabulary.import.text.tooLongToEdit"),
                      {static_cast<qint64>(text.count(QLatin1Char('\n')) + 1)});
}

// A detected encoding and a suggested one are not set together: detectImportedEncoding clears both
// and then sets one at most.
QString BatchVocabularyImportStateController::encodingNotice() const {
    if (m_encodingDetected) {
        return UiI18n::tr(QStringLiteral("personalVocabulary.import.encoding.detected"),
                          {m_encoding.label(), UiI18n::tr(QStringLiteral("common.repair.code"))});
    }
    if (!m_suggestedEncodingId.isEmpty()) {
        return UiI18n::tr(QStringLiteral("personalVocabulary.import.encoding.suggested"),
                          {batchImportEncodingById(m_suggestedEncodingId).label()});
    }
    return {};
}

QString BatchVocabularyImportStateController::suggestedEncodingAction() const {
    if (m_suggestedEncodingId.isEmpty()) {
        return {};
    }
    return UiI18n::tr(QStringLiteral("personalVocabulary.import.encoding.readAs"),
                      {batchImportEncodingById(m_suggestedEncodingId).label()});
}

BatchVocabularyImportStateController::~BatchVocabularyImportStateController() = default;

// A controller given through the environment takes precedence over the shared one. Callers test
// the result for null and then work without an overlay.
AppProcessingController* BatchVocabularyImportStateController::processing() const {
    return m_environment.processing ? m_environment.processing
                                    : AppProcessingController::instance();
}

QString BatchVocabularyImportStateController::chapterName() const {
    return m_chapterNameController ? m_chapterNameController->text() : QString();
}

QString BatchVocabularyImportStateController::inputText() const {
    return m_inputController ? m_inputController->text() : QString();
}

// Labels are looked up on each call, so they follow the interface language of that moment.
QVariantList BatchVocabularyImportStateController::encodingEntries() const {
    QVariantList entries;
    for (const BatchImportEncoding& encoding : encodings()) {
        entries.append(QVariantMap{{QStringLiteral("id"), encoding.id},
                                   {QStringLiteral("label"), encoding.label()}});
    }
    return entries;
}

// With notifyView false the caller reports the change itself, so that several changes reach the
// view as one.
void BatchVocabularyImportStateController::setInputText(const QString& text, bool notifyView) {
    if (m_inputController) {
        m_inputController->replaceText(text);
    }
    if (notifyView) {
        notify();
    }
}

void BatchVocabularyImportStateController::showMessage(const QString& text) {
    if (!m_isDisposed && m_onMessage) {
        m_onMessage(text, true);
    }
}

// Stops a running pick, encoding change or list generation without waiting for it. The interrupted
// coroutine finds its generation outdated and leaves the busy flags alone, so they have to be
// cleared here.
void BatchVocabularyImportStateController::cancelActiveProcessing() {
    ++m_operationGeneration;
    if (AppProcessingController* overlay = processing()) {
        overlay->cancelOwner(this);
    }
    // Read before the flags are cleared, since afterwards there would be no telling whether the
    // view has to hear of it.
    const bool wasBusy = isBusy();
    m_isGenerating = false;
    m_isPickingFiles = false;
    if (wasBusy) {
        notify();
    }
}

// Ends the controller's work but does not delete it; that is left to the two release functions. A
// second call returns at once, so the owner's release and the destructor may both come here.
void BatchVocabularyImportStateController::dispose() {
    if (m_isDisposed) {
        return;
    }
    if (AppProcessingController* overlay = processing()) {
        overlay->cancelOwner(this);
    }
    m_isDisposed = true;
    // Makes coroutines that are still waiting see an outdated generation when they resume.
    ++m_operationGeneration;
    m_onMessage = nullptr;
    disconnect(m_inputController.get(), nullptr, this, nullptr);
}

// Deletion needs both sides to let go. If the owner releases while one view still holds the
// controller, it is disposed right away and deleted when this brings the count to zero.
void BatchVocabularyImportStateController::releaseByView() {
    if (--m_viewHolds <= 0 && m_ownerReleased) {
        deleteLater();
    }
}

// Disposes at once, even while views hold on, and sets m_ownerReleased so that the last view can
// delete. deleteLater waits for the event loop, so a caller inside one of the controller's own
// functions can still return through it.
void BatchVocabularyImportStateController::releaseByOwner() {
    dispose();
    m_ownerReleased = true;
    if (m_viewHolds <= 0) {
        deleteLater();
    }
}

// ---- input ----------------------------------------------------------------------------------

BatchVocabularyImportInputController::BatchVocabularyImportInputController(
    QString initialChapterName, BatchVocabularyImportSubmit onSubmit,
    BatchVocabularyImportEnvironment environment, QObject* parent)
    : BatchVocabularyImportStateController(std::move(initialChapterName), std::move(onSubmit),
                                           std::move(environment), parent),
      m_parser(m_environment.nowMicros) {}

void BatchVocabularyImportInputController::dispose() {
    BatchVocabularyImportStateController::dispose();
}

QString BatchVocabularyImportInputController::decodeImportedBytes(const QByteArray& bytes) const {
    return decodeBatchImportBytes(bytes, m_encoding.id);
}

// Removes one known extension in upper or lower case: "Unit1.TXT" gives "Unit1", "a.txt.csv" gives
// "a.txt" and "notes.pdf" stays whole.
QString BatchVocabularyImportInputController::fileBaseName(const QString& name) {
    static const QRegularExpression extension(QStringLiteral("\\.(?:txt|csv|md)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString base = name;
    const QRegularExpressionMatch match = extension.match(base);
    if (match.hasMatch()) {
        base.remove(match.capturedStart(), match.capturedLength());
    }
    return base;
}

// Offers the file's name as the chapter name. With an empty field, picking a.txt fills in "a", and
// picking b.txt next replaces it with "b", because "a" is remembered as a default. Had the learner
// typed "Unit 3" in between, that would stay.
void BatchVocabularyImportInputController::setDefaultChapterNameForFile(
    const std::optional<QString>& name) {
    // Several files have no single name to offer. The field is left as it is and the remembered
    // default is forgotten.
    if (!name) {
        m_lastDefaultChapterName.reset();
        return;
    }
    const QString base = fileBaseName(*name);
    const QString current = jsTrim(chapterName());
    // A name the learner chose stays; one that came from the editor or a file gives way.
    if (!current.isEmpty() && current != m_lastDefaultChapterName &&
        current != jsTrim(m_initialChapterName)) {
        m_lastDefaultChapterName = base;
        return;
    }
    m_chapterNameController->replaceText(base);
    m_lastDefaultChapterName = base;
}

// Decodes the kept files with the current encoding and joins them into the input text. The text is
// replaced after the loop, so a decoding error thrown for a later file leaves the old input
// untouched. The caller has to notify the view.
void BatchVocabularyImportInputController::applyImportedFiles() {
    if (m_importedFiles.empty()) {
        return;
    }
    // With two or more files each text gets a heading line from its file name: a.txt holding x and
    // b.txt holding y become "## a", x, an empty line, "## b", y. The number of picked files
    // decides, even if some turn out blank.
    const bool headed = m_importedFiles.size() >= 2;
    QString combined;
    bool wrote = false;
    QStringList blank;
    for (const BatchImportedFile& file : m_importedFiles) {
        const QString text = decodeImportedBytes(file.bytes);
        // Tested after decoding, so a file of nothing but white space is caught here although it
        // has bytes. It gets no heading either.
        if (jsTrim(text).isEmpty()) {
            blank << file.name;
            continue;
        }
        if (wrote) {
            combined += QStringLiteral("\n\n");
        }
        if (headed) {
            combined += QStringLiteral("## ") + fileBaseName(file.name) + QLatin1Char('\n');
        }
        combined += text;
        wrote = true;
    }
    // If every file was blank, the input keeps its earlier text and only the message appears.
    if (wrote) {
        setInputText(combined, false);
    }
    if (!blank.isEmpty()) {
        showMessage(UiI18n::tr(QStringLiteral("personalVocabulary.import.file.empty"),
                               {blank.join(QStringLiteral(", "))}));
    }
}

// Chooses the encoding for freshly picked files from a guess for each. Once the learner has picked
// an encoding, guessing stops and that choice also holds for later files.
void BatchVocabularyImportInputController::detectImportedEncoding() {
    if (m_encodingChosen) {
        return;
    }
    m_encodingDetected = false;
    m_suggestedEncodingId.clear();
    QStringList found;
    bool sure = true;
    for (const BatchImportedFile& file : m_importedFiles) {
        const BatchImportEncodingGuess guess = guessBatchImportEncoding(file.bytes);
        // A file without a guess, such as plain ASCII, has no vote and does not make the result
        // unsure.
        if (guess.encodingId.isEmpty()) {
            continue;
        }
        sure = sure && guess.sure;
        if (!found.contains(guess.encodingId)) {
            found << guess.encodingId;
        }
    }
    const BatchImportEncoding standard = batchImportEncodings().front();
    // Two files that are surely GBK switch the encoding to GBK. One GBK and one UTF-8 file, or a
    // single unsure GBK file, keep the default and have GBK suggested.
    if (found.size() == 1 && sure) {
        m_encoding = batchImportEncodingById(found.front());
        // Finding the default encoding is nothing to report, so the notice is for a different one.
        m_encodingDetected = !(m_encoding == standard);
        return;
    }
    m_encoding = standard;
    // Unsure, or files of several encodings: the likeliest Chinese one is offered.
    for (const QString& id : found) {
        if (id != standard.id) {
            m_suggestedEncodingId = id;
            break;
        }
    }
}

// Does nothing without a task, so callers need not care whether an overlay exists. Passing nullopt
// removes the progress value, which differs from setting it to 0.
void BatchVocabularyImportInputController::setTaskProgress(
    const std::shared_ptr<AppProcessingTask>& task, const QString& message,
    std::optional<double> progress) {
    if (!task) {
        return;
    }
    AppProcessingUpdate change;
    change.message = message;
    change.progress = progress;
    change.clearProgress = !progress.has_value();
    task->update(change);
}

// Reads one file in chunks and gives the event loop a turn after each. Returns nullopt if the file
// cannot be opened or the operation is outdated, and throws if the file is too large, not a
// regular file or fails while being read. An empty file gives an empty array, which the caller
// tells apart from nullopt.
QCoro::Task<std::optional<QByteArray>> BatchVocabularyImportInputController::readFileBytes(
    QString path, std::function<void(qsizetype)> onChunk, qint64 generation) {
    if (!isCurrent(generation)) {
        co_return std::nullopt;
    }
    // The controller can be deleted during a wait, so this pointer has to be tested before a
    // member is used again.
    QPointer<BatchVocabularyImportInputController> self(this);
    // A FIFO or a device would block the read or never end.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        throw AppException(UiI18n::tr(QStringLiteral("common.unable.read.contentsSelectedFile")));
    }
    QFile file(path);
    if (file.size() > m_environment.maxFileBytes) {
        throw FileTooLarge(QFileInfo(path).fileName(), file.size(), m_environment.maxFileBytes);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        co_return std::nullopt;
    }
    const qint64 limit = m_environment.maxFileBytes;
    const qsizetype chunk = m_environment.readChunkBytes;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min<qint64>(file.size(), limit)));
    while (true) {
        // Read in place: the buffer grows, no chunk is copied.
        const qsizetype start = bytes.size();
        // Grows by a full chunk and is cut back to what arrived. For ten bytes in chunks of four
        // the size after each round is 4, 8, 10 and again 10, when a read of 0 ends the loop.
        bytes.resize(start + chunk);
        const qint64 read = file.read(bytes.data() + start, chunk);
        if (read < 0) {
            throw AppException(file.errorString());
        }
        bytes.resize(start + static_cast<qsizetype>(read));
        if (read == 0) {
            break;
        }
        if (bytes.size() > limit) {
            // The file grew past the limit after its size was read.
            throw FileTooLarge(QFileInfo(path).fileName(), bytes.size(), limit);
        }
        if (onChunk) {
            onChunk(static_cast<qsizetype>(read));
        }
        {
            // Lets the window repaint and lets a cancel arrive between two chunks.
            auto frame = endOfFrame();
            co_await std::move(frame);
        }
        // The pointer comes first, because isCurrent is a member and must not be called on a
        // deleted controller.
        if (!self || !isCurrent(generation)) {
            co_return std::nullopt;
        }
    }
    co_return bytes;
}

// Runs a whole pick: choose files, check their sizes, read them, guess the encoding, fill the
// input. The earlier files are replaced only after all the new ones have been read, so a failed or
// cancelled read leaves them in place.
QCoro::Task<> BatchVocabularyImportInputController::pickWordFiles() {
    if (isDisposed() || isBusy()) {
        co_return;
    }
    QPointer<BatchVocabularyImportInputController> self(this);
    m_isPickingFiles = true;
    // Noted before the first wait; the checks below compare against it.
    const qint64 generation = m_operationGeneration;
    notify();
    std::shared_ptr<AppProcessingTask> task;
    try {
        if (AppProcessingController* overlay = processing()) {
            AppProcessingOptions options;
            options.owner = this;
            options.dismissible = false;
            // The overlay leaves the window usable while the file dialog is open. Blocking is
            // switched on below, when reading begins.
            options.blocksInteraction = false;
            task = overlay->show(
                UiI18n::tr(QStringLiteral("common.waiting.for.importFileSelection")), options);
            {
                auto shown = task->whenShown();
                co_await std::move(shown);
            }
        }
        const std::shared_ptr<FileDialogs> dialogs =
            m_environment.dialogs ? m_environment.dialogs : fileDialogs();
        QStringList paths;
        if (self && isCurrent(generation) && dialogs) {
            QCoro::Task<QStringList> choosing =
                dialogs->chooseOpenFiles(UiI18n::tr(QStringLiteral("common.imported.documents")),
                                         {QStringLiteral("TXT, CSV, MD (*.txt *.csv *.md)")});
            paths = co_await std::move(choosing);
        }
        // An empty list, as after a dismissed dialog, skips the work and falls through to closing
        // the overlay, without a message.
        if (self && isCurrent(generation) && !paths.isEmpty()) {
            // The picker reports no status of its own: picking, then done, once it returned.
            setTaskProgress(task, UiI18n::tr(QStringLiteral("common.preparing.files")),
                            std::nullopt);
            setTaskProgress(task, UiI18n::tr(QStringLiteral("common.files.selected.startReading")),
                            std::nullopt);
            qint64 total = 0;
            for (const QString& path : paths) {
                const QFileInfo info(path);
                // Refused before any file is read: nothing of a large pick is taken in.
                if (info.size() > m_environment.maxFileBytes) {
                    throw FileTooLarge(info.fileName(), info.size(), m_environment.maxFileBytes);
                }
                total += std::max<qint64>(info.size(), 0);
            }
            if (task) {
                AppProcessingUpdate change;
                change.message = UiI18n::tr(QStringLiteral("common.reading.files.progress"),
                                            {static_cast<int>(paths.size())});
                // With files of zero bytes in total there is nothing to divide by, so the progress
                // is shown without a value.
                if (total >= 1) {
                    change.progress = 0.0;
                } else {
                    change.clearProgress = true;
                }
                change.blocksInteraction = true;
                task->update(change);
                {
                    auto shown = task->whenShown();
                    co_await std::move(shown);
                }
            }
            std::vector<BatchImportedFile> kept;
            QStringList empty;
            qint64 read = 0;
            bool stale = false;
            for (int i = 0; i < paths.size(); ++i) {
                const QString name = QFileInfo(paths[i]).fileName();
                const int count = static_cast<int>(paths.size());
                // Reading fills the bar up to 0.85 and leaves the rest for decoding: 3 of 6 MB
                // read gives 0.425. The clamp covers files that grew after they were measured.
                // Taking read by reference works because readFileBytes is awaited inside this
                // coroutine, whose frame holds the variable.
                auto onChunk = [&read, total, task, i, count, name, this](qsizetype n) {
                    read += n;
                    const std::optional<double> progress =
                        total >= 1 ? std::optional<double>(std::clamp(
                                         static_cast<double>(read) / total * 0.85, 0.0, 0.85))
                                   : std::nullopt;
                    setTaskProgress(task,
                                    UiI18n::tr(QStringLiteral("common.reading.file.indexName"),
                                               {i + 1, count, name}),
                                    progress);
                };
                QCoro::Task<std::optional<QByteArray>> reading =
                    readFileBytes(paths[i], onChunk, generation);
                const std::optional<QByteArray> bytes = co_await std::move(reading);
                // Leaves the loop instead of returning, so that the overlay is still closed below.
                if (!self || !isCurrent(generation)) {
                    stale = true;
                    break;
                }
                // A file that could not be opened lands in neither list. If nothing was kept and
                // no file was empty, the general message about reading appears.
                if (bytes && !bytes->isEmpty()) {
                    kept.push_back(BatchImportedFile{name, *bytes});
                } else if (bytes) {
                    empty << name;
                }
            }
            if (!stale && self && isCurrent(generation) && !(task && task->isCancelled())) {
                if (kept.empty()) {
                    showMessage(
                        empty.isEmpty()
                            ? UiI18n::tr(QStringLiteral("common.read.document"))
                            : UiI18n::tr(QStringLiteral("personalVocabulary.import.file.empty"),
                                         {empty.join(QStringLiteral(", "))}));
                } else {
                    if (!empty.isEmpty()) {
                        showMessage(
                            UiI18n::tr(QStringLiteral("personalVocabulary.import.file.empty"),
                                       {empty.join(QStringLiteral(", "))}));
                    }
                    m_importedFiles = std::move(kept);
                    // Must run before applyImportedFiles, which decodes with the encoding chosen
                    // here.
                    detectImportedEncoding();
                    setDefaultChapterNameForFile(
                        m_importedFiles.size() == 1
                            ? std::optional<QString>(m_importedFiles.front().name)
                            : std::nullopt);
                    setTaskProgress(task, UiI18n::tr(QStringLiteral("common.processing")), 0.9);
                    {
                        // Gives the overlay a turn to show the new step, since decoding then runs
                        // without a pause.
                        auto frame = endOfFrame();
                        co_await std::move(frame);
                    }
                    if (self && isCurrent(generation)) {
                        applyImportedFiles();
                        notify();
                        setTaskProgress(task, UiI18n::tr(QStringLiteral("file.load.complete")),
                                        1.0);
                        {
                            auto frame = endOfFrame();
                            co_await std::move(frame);
                        }
                    }
                }
            }
        }
    } catch (const FileTooLarge& refused) {
        // Caught ahead of the general handler, which would wrap the message in a text about a
        // failed import.
        if (self && isCurrent(generation)) {
            showMessage(refused.userMessage());
        }
    } catch (...) {
        // A decoding error from applyImportedFiles ends up here too. The new files are kept by
        // then while the input still has its old text, so choosing another encoding tries them
        // again.
        if (self && isCurrent(generation)) {
            showMessage(UiI18n::tr(QStringLiteral("import.json.failed"),
                                   {UiI18nArg(std::current_exception())}));
        }
    }
    // Reached on success, failure and cancellation alike. The task is held by this coroutine, so
    // it can be closed even if the controller is gone.
    if (task) {
        task->close();
    }
    // An outdated run must not clear the flag, because a newer pick may have set it again.
    if (self && isCurrent(generation)) {
        m_isPickingFiles = false;
        notify();
    }
}

// Switches the encoding and decodes the kept files again. Marking it as chosen keeps
// detectImportedEncoding from replacing it on later picks.
QCoro::Task<> BatchVocabularyImportInputController::changeEncoding(BatchImportEncoding encoding) {
    m_encodingChosen = true;
    m_suggestedEncodingId.clear();
    if (encoding == m_encoding) {
        if (std::exchange(m_encodingDetected, false)) {
            notify();
        }
        co_return;
    }
    m_encodingDetected = false;
    // Looked up by id, so an unknown id ends as the default encoding.
    m_encoding = batchImportEncodingById(encoding.id);
    // Typed or pasted text is already decoded, so without files the new encoding just waits for
    // the next pick.
    if (m_importedFiles.empty()) {
        notify();
        co_return;
    }
    QPointer<BatchVocabularyImportInputController> self(this);
    const qint64 generation = m_operationGeneration;
    std::shared_ptr<AppProcessingTask> task;
    std::exception_ptr failure;
    try {
        if (AppProcessingController* overlay = processing()) {
            AppProcessingOptions options;
            options.owner = this;
            options.progress = 0.0;
            // Replacing the input text would discard edits made meanwhile, and this overlay blocks
            // interaction from the start, unlike the one for picking.
            options.dismissible = false;
            options.blocksInteraction = true;
            task = overlay->show(UiI18n::tr(QStringLiteral("common.reloading.file.withEncoding"),
                                            {m_encoding.label()}),
                                 options);
            {
                auto shown = task->whenShown();
                co_await std::move(shown);
            }
        }
        if (self && isCurrent(generation) && !(task && task->isCancelled())) {
            applyImportedFiles();
            setTaskProgress(task, UiI18n::tr(QStringLiteral("common.encoding.conversion.complete")),
                            1.0);
            notify();
            {
                auto frame = endOfFrame();
                co_await std::move(frame);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (task) {
        task->close();
    }
    // Rethrown only after the overlay has been closed. Unlike pickWordFiles, this leaves telling
    // the learner to the caller.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Puts the clipboard's text in place of the input. The kept files have to go with it, or a later
// change of encoding would decode them over the pasted text. An empty clipboard changes nothing
// but shows a message.
QCoro::Task<> BatchVocabularyImportInputController::pasteInput() {
    if (isDisposed() || isBusy()) {
        co_return;
    }
    QPointer<BatchVocabularyImportInputController> self(this);
    const qint64 generation = m_operationGeneration;
    QCoro::Task<std::optional<QString>> reading = m_environment.readClipboard();
    const std::optional<QString> text = co_await std::move(reading);
    // The controller may have been deleted or the operation cancelled while the clipboard was
    // being read.
    if (!self || !isCurrent(generation)) {
        co_return;
    }
    if (!text || text->isEmpty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.there.text.pasteClipboard")));
        co_return;
    }
    // A paste replaces the whole content and forgets the files.
    m_importedFiles.clear();
    m_lastDefaultChapterName.reset();
    m_encodingDetected = false;
    m_suggestedEncodingId.clear();
    setInputText(*text);
}

void BatchVocabularyImportInputController::clearInput() {
    if (isDisposed() || isBusy()) {
        return;
    }
    // Forgotten together with the text, so that a change of encoding cannot bring the files'
    // content back.
    m_importedFiles.clear();
    m_lastDefaultChapterName.reset();
    m_encodingDetected = false;
    m_suggestedEncodingId.clear();
    setInputText(QString());
}

void BatchVocabularyImportInputController::setSentenceCorpus(bool value) {
    if (m_isSentenceCorpus == value) {
        return;
    }
    m_isSentenceCorpus = value;
    // The same text reads differently in this mode, but no text change is signalled, so the
    // preview has to be renewed by hand.
    schedulePreview();
    notify();
}

// Checks the input, then parses and submits it through runGenerateList. Returns true only if the
// submit callback took the list and the run was not cancelled meanwhile. Errors are shown as
// messages and give false.
QCoro::Task<bool> BatchVocabularyImportInputController::generateList() {
    if (isDisposed() || isBusy()) {
        co_return false;
    }
    const QString name = jsTrim(chapterName());
    if (name.isEmpty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.enter.chapter.name")));
        co_return false;
    }
    // Name and text are copied before the work starts, so the run uses one fixed input. Trimming
    // serves the emptiness test alone; the parser gets the text as it is.
    const QString text = inputText();
    if (jsTrim(text).isEmpty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.first.paste.importWordContent")));
        co_return false;
    }
    QPointer<BatchVocabularyImportInputController> self(this);
    // Set before the first wait, so a second call during the run is turned away by the busy test.
    m_isGenerating = true;
    const qint64 generation = m_operationGeneration;
    notify();
    bool taken = false;
    try {
        QCoro::Task<bool> running = runGenerateList(generation, name, text);
        taken = co_await std::move(running);
    } catch (const FormatException& error) {
        if (self && isCurrent(generation)) {
            showMessage(error.userMessage());
        }
    } catch (...) {
        if (self && isCurrent(generation)) {
            showMessage(UiI18n::tr(QStringLiteral("pageStyle.chat.responseError"),
                                   {UiI18nArg(std::current_exception())}));
        }
    }
    // After a cancel the flag has already been cleared, and a newer run may own it.
    if (self && isCurrent(generation)) {
        m_isGenerating = false;
        notify();
    }
    co_return taken;
}

// Parses in one go, without a wait, and then awaits the submit callback. A result without words is
// answered with a message and not submitted.
QCoro::Task<bool> BatchVocabularyImportInputController::runGenerateList(qint64 generation,
                                                                        QString name,
                                                                        QString text) {
    QPointer<BatchVocabularyImportInputController> self(this);
    BatchVocabularyImportResult result =
        m_parser.parse(name, text, m_parseLanguage, m_isSentenceCorpus);
    if (!isCurrent(generation)) {
        co_return false;
    }
    if (result.wordCount == 0) {
        showMessage(UiI18n::tr(QStringLiteral("common.valid.word.analyzedCheckFormat")));
        co_return false;
    }
    if (!m_onSubmit) {
        co_return false;
    }
    // The copy lives in this coroutine's frame. Should the controller be deleted while the
    // callback is waiting, m_onSubmit goes with it, but the callback's captured values stay alive
    // in the copy.
    BatchVocabularyImportSubmit submit = m_onSubmit;
    QCoro::Task<bool> submitting = submit(std::move(result));
    const bool taken = co_await std::move(submitting);
    // A run that was cancelled during submission reports false even if the callback accepted the
    // list.
    co_return self&& isCurrent(generation) && taken;
}

// Covers a controller destroyed without releaseByOwner, for instance by its parent object. If it
// was disposed before, the call returns at once.
BatchVocabularyImportController::~BatchVocabularyImportController() {
    dispose();
}

}  // namespace corvanta
