#pragma once

#include "models/vocabulary_language.h"
#include "p_text_controller.h"
#include "pages/personal_vocabulary/batch_import/batch_import_encoding.h"
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

class AppProcessingController;
class AppProcessingTask;
class FileDialogs;

// One picked file as it was read: its name with the extension, and its bytes (never empty).
struct BatchImportedFile {
    QString name;
    QByteArray bytes;
};

// The largest word file read: far above any word list, and a size whose text, field and
// parsed words stay well within a desktop's memory.
inline constexpr qint64 kMaxBatchImportFileBytes = 16LL * 1024 * 1024;

// The editor's side of the hand-over: true when it took the words.
using BatchVocabularyImportSubmit = std::function<QCoro::Task<bool>(BatchVocabularyImportResult)>;

// What the controller reaches outside itself; unset members take the application's.
struct BatchVocabularyImportEnvironment {
    // The clipboard's plain text; none when it holds none.
    std::function<QCoro::Task<std::optional<QString>>()> readClipboard;
    std::shared_ptr<FileDialogs> dialogs;
    AppProcessingController* processing = nullptr;
    // How much of a file one read takes before the progress moves.
    qsizetype readChunkBytes = 256 * 1024;
    // A file above this is refused before any file is read.
    qint64 maxFileBytes = 0;
    std::function<qint64()> nowMicros;
};

// The first layer of the batch import: the dialog's state, its messages and its cancellation.
// Every asynchronous step remembers `operationGeneration` and touches nothing once it moved.
class BatchVocabularyImportStateController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY changed)
    Q_PROPERTY(bool isPickingFiles READ isPickingFiles NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool isSentenceCorpus READ isSentenceCorpus NOTIFY changed)
    Q_PROPERTY(QString encodingId READ encodingId NOTIFY changed)
    Q_PROPERTY(QString encodingLabel READ encodingLabel NOTIFY changed)
    Q_PROPERTY(QVariantList encodingEntries READ encodingEntries NOTIFY changed)
    Q_PROPERTY(tessera::PTextController* inputController READ inputController CONSTANT)
    // What the encoding of picked files was found to be: said once read, or offered.
    Q_PROPERTY(QString encodingNotice READ encodingNotice NOTIFY changed)
    Q_PROPERTY(QString suggestedEncodingId READ suggestedEncodingId NOTIFY changed)
    Q_PROPERTY(QString suggestedEncodingAction READ suggestedEncodingAction NOTIFY changed)
    // How the parser will read the first lines of the text: {kind, line, word, phonetic,
    // meaning, heading, note}, kind one of "word", "chapter", "section", "columns",
    // "sentence", "translation", "skipped". A heading's text is in `word`; a note (why a line
    // gives no word) in `meaning`.
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY previewChanged)
    // A text this long is kept and imported but not laid out in the content field: a field
    // holding a whole dictionary would take gigabytes and minutes to draw.
    Q_PROPERTY(bool inputTooLongToEdit READ inputTooLongToEdit NOTIFY previewChanged)
    Q_PROPERTY(QString inputSummary READ inputSummary NOTIFY previewChanged)
    Q_PROPERTY(QString previewMore READ previewMore NOTIFY previewChanged)

public:
    using MessageCallback = std::function<void(const QString& text, bool error)>;

    ~BatchVocabularyImportStateController() override;

    static const QList<BatchImportEncoding>& encodings() { return batchImportEncodings(); }

    // The caret goes to the end; notifies unless told not to.
    void setInputText(const QString& text, bool notify = true);
    // Every message of the batch import is an error message.
    void showMessage(const QString& text);
    void setOnMessage(MessageCallback callback) { m_onMessage = std::move(callback); }
    // Navigation away: running steps end quietly and their tasks close.
    Q_INVOKABLE void cancelActiveProcessing();
    virtual void dispose();

    // Its owner and the views showing it share it: it is deleted once all of them let go, so a
    // view still on screen for its closing transition never reads a deleted controller.
    void retainByView() { ++m_viewHolds; }
    void releaseByView();
    // Disposes it, then lets go.
    void releaseByOwner();

    const QString& initialChapterName() const { return m_initialChapterName; }
    QString chapterName() const;
    tessera::PTextController* chapterNameController() const {
        return m_chapterNameController.get();
    }
    tessera::PTextController* inputController() const { return m_inputController.get(); }
    QString inputText() const;
    const VocabularyLanguage& parseLanguage() const { return m_parseLanguage; }
    const BatchImportEncoding& encoding() const { return m_encoding; }
    QString encodingId() const { return m_encoding.id; }
    QString encodingLabel() const { return m_encoding.label(); }
    // {id, label} of every encoding, in table order.
    QVariantList encodingEntries() const;
    const std::vector<BatchImportedFile>& importedFiles() const { return m_importedFiles; }
    const std::optional<QString>& lastDefaultChapterName() const {
        return m_lastDefaultChapterName;
    }
    bool isSentenceCorpus() const { return m_isSentenceCorpus; }
    bool isGenerating() const { return m_isGenerating; }
    bool isPickingFiles() const { return m_isPickingFiles; }
    bool isBusy() const { return m_isGenerating || m_isPickingFiles; }
    bool isDisposed() const { return m_isDisposed; }
    qint64 operationGeneration() const { return m_operationGeneration; }
    QString encodingNotice() const;
    QString suggestedEncodingId() const { return m_suggestedEncodingId; }
    QString suggestedEncodingAction() const;
    QVariantList previewRows() const;
    QString previewMore() const;
    bool inputTooLongToEdit() const { return inputText().size() > kMaxEditableTextLength; }
    QString inputSummary() const;

    static constexpr int kPreviewLines = 200;
    static constexpr qsizetype kMaxEditableTextLength = 1000000;

Q_SIGNALS:
    void changed();
    void previewChanged();

protected:
    BatchVocabularyImportStateController(QString initialChapterName,
                                         BatchVocabularyImportSubmit onSubmit,
                                         BatchVocabularyImportEnvironment environment,
                                         QObject* parent);

    void notify() {
        if (!m_isDisposed) {
            Q_EMIT changed();
        }
    }
    // The step that remembered `generation` may still act.
    bool isCurrent(qint64 generation) const {
        return !m_isDisposed && m_operationGeneration == generation;
    }
    AppProcessingController* processing() const;

    QString m_initialChapterName;
    BatchVocabularyImportSubmit m_onSubmit;
    BatchVocabularyImportEnvironment m_environment;
    std::unique_ptr<tessera::PTextController> m_chapterNameController;
    std::unique_ptr<tessera::PTextController> m_inputController;
    VocabularyLanguage m_parseLanguage;
    BatchImportEncoding m_encoding;
    std::vector<BatchImportedFile> m_importedFiles;
    std::optional<QString> m_lastDefaultChapterName;
    bool m_isSentenceCorpus = false;
    bool m_isGenerating = false;
    bool m_isPickingFiles = false;
    bool m_isDisposed = false;
    qint64 m_operationGeneration = 0;
    // The learner picked an encoding: what the files look like no longer changes it.
    bool m_encodingChosen = false;
    bool m_encodingDetected = false;
    QString m_suggestedEncodingId;

    // The text or the sentence switch changed.
    void schedulePreview();

private:
    void refreshPreview() const;

    mutable std::optional<BatchVocabularyTextPreview> m_preview;
    bool m_previewScheduled = false;
    MessageCallback m_onMessage;
    int m_viewHolds = 0;
    bool m_ownerReleased = false;
};

// The second layer: the parser and what the learner does with the text (paste, clear, files in
// a chosen encoding, the sentence switch) and the create-list step.
class BatchVocabularyImportInputController : public BatchVocabularyImportStateController {
    Q_OBJECT
    QML_ANONYMOUS

public:
    // Several .txt, .csv or .md files read in chunks with progress; they replace the text.
    QCoro::Task<> pickWordFiles();
    // The bytes of a picked file, chunk by chunk; none once the step is stale.
    QCoro::Task<std::optional<QByteArray>> readFileBytes(QString path,
                                                         std::function<void(qsizetype)> onChunk,
                                                         qint64 generation);
    // The imported files' text in the current encoding, joined under "## " headings when there
    // are several. Throws when a file does not decode.
    void applyImportedFiles();
    QString decodeImportedBytes(const QByteArray& bytes) const;
    static QString decodeUtf16(const QByteArray& bytes, bool littleEndian) {
        return decodeBatchImportUtf16(bytes, littleEndian);
    }
    static QString fileBaseName(const QString& name);
    void setDefaultChapterNameForFile(const std::optional<QString>& name);
    // Reads the imported files again in the new encoding; a decoding failure passes on.
    QCoro::Task<> changeEncoding(BatchImportEncoding encoding);
    QCoro::Task<> pasteInput();
    void clearInput();
    void setSentenceCorpus(bool value);
    // True when the words were handed over and taken.
    QCoro::Task<bool> generateList();

    void dispose() override;

protected:
    BatchVocabularyImportInputController(QString initialChapterName,
                                         BatchVocabularyImportSubmit onSubmit,
                                         BatchVocabularyImportEnvironment environment,
                                         QObject* parent);

private:
    // Without the learner's choice, reads the imported files in what they look like.
    void detectImportedEncoding();
    QCoro::Task<bool> runGenerateList(qint64 generation, QString name, QString text);
    void setTaskProgress(const std::shared_ptr<AppProcessingTask>& task, const QString& message,
                         std::optional<double> progress);

    BatchVocabularyImportParser m_parser;
};

// The batch import dialog's controller: the whole chain.
class BatchVocabularyImportController final : public BatchVocabularyImportInputController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showBatchVocabularyImport")

public:
    BatchVocabularyImportController(QString initialChapterName,
                                    BatchVocabularyImportSubmit onSubmit,
                                    BatchVocabularyImportEnvironment environment = {},
                                    QObject* parent = nullptr)
        : BatchVocabularyImportInputController(std::move(initialChapterName), std::move(onSubmit),
                                               std::move(environment), parent) {}
    ~BatchVocabularyImportController() override;
};

}  // namespace corvanta
