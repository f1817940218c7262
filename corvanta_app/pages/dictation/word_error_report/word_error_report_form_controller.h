#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/word_data.h"
#include "services/word_error_report/word_error_report.h"

namespace corvanta {

enum class AppInfoMessageType;

// A file the picker returned: its content when the picker gave it, else its path.
struct WordErrorReportPickedFile {
    QString name;
    QString path;
    std::optional<QByteArray> bytes;
};

// A file dropped on the attachment area.
struct WordErrorReportDroppedItem {
    QString path;
    std::optional<QByteArray> bytes;
};

// The files a form reads: a stat before any read, and reads bounded in size.
class WordErrorReportFiles {
public:
    virtual ~WordErrorReportFiles() = default;
    // The size of a regular file; none for anything else or when it cannot be read.
    virtual std::optional<qint64> regularFileSize(const QString& path) const;
    virtual bool isDirectory(const QString& path) const;
    // At most `maxBytes` of the file; throws when it cannot be read.
    virtual QByteArray read(const QString& path, qint64 maxBytes) const;
    // The platform picker: several files, filtered by extension; paths, empty when none.
    virtual QCoro::Task<QList<WordErrorReportPickedFile>> pick(QStringList extensions) const;
};

// Plays an audio attachment from its bytes.
class WordErrorReportAttachmentPlayer {
public:
    virtual ~WordErrorReportAttachmentPlayer() = default;
    virtual void stop() = 0;
    // Completes when playback has started; throws when the bytes cannot be played.
    virtual QCoro::Task<> play(QByteArray bytes) = 0;
};
std::unique_ptr<WordErrorReportAttachmentPlayer> createWordErrorReportAttachmentPlayer();

// The form's size limits for a window of W × H with a keyboard covering K pixels.
struct WordErrorReportFormSize {
    double maxWidth = 0;
    double maxHeight = 0;
    double minHeight = 0;
};
WordErrorReportFormSize wordErrorReportFormSize(double width, double height, double keyboard,
                                                bool compact);

// The report form: the section's words with a filter, the selected word's editable copies, the
// detail, the attachments and the submission.
class WordErrorReportFormController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY changed)
    Q_PROPERTY(QString originalText READ originalText NOTIFY changed)
    Q_PROPERTY(QString translationText READ translationText WRITE setTranslationText NOTIFY changed)
    Q_PROPERTY(QString phoneticText READ phoneticText WRITE setPhoneticText NOTIFY changed)
    Q_PROPERTY(QString detailText READ detailText WRITE setDetailText NOTIFY changed)
    Q_PROPERTY(QVariantList showingWords READ showingWordRows NOTIFY changed)
    Q_PROPERTY(QString selectedWordImageSource READ selectedWordImageSourceText NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool playingWordAudio READ playingWordAudio NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging WRITE setDragging NOTIFY changed)
    Q_PROPERTY(QVariantList attachments READ attachmentRows NOTIFY changed)

public:
    struct Inputs {
        WordData initialWord;
        WordErrorReportMetadata metadata;
        std::function<QCoro::Task<>(WordData)> playWord;
        std::function<void(bool)> close;
        std::function<void(const QString&, AppInfoMessageType)> message;
        QString reporterEmail;
        QList<WordData> words;
        // Left empty: the real ones.
        std::shared_ptr<WordErrorReportApi> api;
        std::shared_ptr<const WordErrorReportFiles> files;
        std::unique_ptr<WordErrorReportAttachmentPlayer> attachmentPlayer;
        // The blocking processing overlay during image conversion: shown (completes once it is
        // visible), given a new message, closed.
        std::function<QCoro::Task<>(QString)> showProcessing;
        std::function<void(QString)> updateProcessing;
        std::function<void()> closeProcessing;
        // Resolves a word image's source as the dictation page's image popup does.
        std::function<QString(QString)> resolveImageSource;
    };

    explicit WordErrorReportFormController(Inputs inputs, QObject* parent = nullptr);
    ~WordErrorReportFormController() override;

    int revision() const { return m_revision; }
    QString filterText() const { return m_filter; }
    void setFilterText(const QString& text);
    QString originalText() const { return m_original; }
    QString translationText() const { return m_translation; }
    void setTranslationText(const QString& text);
    QString phoneticText() const { return m_phonetic; }
    void setPhoneticText(const QString& text);
    QString detailText() const { return m_detail; }
    void setDetailText(const QString& text);
    bool submitting() const { return m_submitting; }
    bool playingWordAudio() const { return m_playingWordAudio; }
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging);
    const WordData& selectedWord() const { return m_selectedWord; }
    const QList<WordErrorReportAttachment>& attachmentList() const { return m_attachments; }
    bool alive() const { return m_alive; }

    WordData findInitialWord() const;
    static bool isSameWord(const WordData& a, const WordData& b);
    QList<WordData> showingWords() const;
    QVariantList showingWordRows() const;
    QVariantList attachmentRows() const;
    std::optional<QString> selectedWordImageSource() const;
    QString selectedWordImageSourceText() const;
    static QString formatBytes(qint64 bytes) { return formatWordErrorReportBytes(bytes); }

    void selectWord(const WordData& word);
    void setSelectedWordValues(const WordData& word);
    QCoro::Task<> playAudio();
    QCoro::Task<> pickAttachments();
    QCoro::Task<> acceptDroppedAttachments(QList<WordErrorReportDroppedItem> items);
    QCoro::Task<> acceptAttachmentFiles(QList<WordErrorReportPickedFile> files);
    void removeAttachment(int index);
    QCoro::Task<> playAttachmentAudio(int index);
    QCoro::Task<> submit();
    void dispose();

    // For QML: the same, not awaited.
    Q_INVOKABLE void selectWordAt(int index);
    Q_INVOKABLE void playRequested();
    Q_INVOKABLE void pickRequested();
    Q_INVOKABLE void dropRequested(const QList<QUrl>& urls);
    Q_INVOKABLE void removeRequested(int index) { removeAttachment(index); }
    Q_INVOKABLE void playAttachmentRequested(int index);
    // The picture attachment at `index` for its preview, decoded to fit `maxSide`, as a data
    // URL; empty when it is no picture or cannot be decoded.
    Q_INVOKABLE QString attachmentPreviewSource(int index, int maxSide) const;
    Q_INVOKABLE void submitRequested();
    Q_INVOKABLE void closeRequested();

Q_SIGNALS:
    void changed();

private:
    void onChanged();
    void show(const QString& text, AppInfoMessageType type) const;

    Inputs m_in;
    QString m_filter;
    QString m_original;
    QString m_translation;
    QString m_phonetic;
    QString m_detail;
    WordData m_selectedWord;
    bool m_submitting = false;
    bool m_playingWordAudio = false;
    bool m_dragging = false;
    bool m_alive = true;
    QList<WordErrorReportAttachment> m_attachments;
    int m_revision = 0;
};

}  // namespace corvanta
