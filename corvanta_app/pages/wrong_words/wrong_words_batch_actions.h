#pragma once

#include "pages/wrong_words/wrong_words_controller.h"
#include "services/wrong_words/wrong_word_export_service.h"
#include "widgets/app_dialogs.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AppProcessingController;

// The selection of chosen words as the audio export takes it: one "wrong_words" section.
WrongWordExportSelection wrongWordsExportSelection(const QList<WordData>& words);

// The parts the batch actions reach; unset ones take the app's own.
struct WrongWordsBatchDependencies {
    // The texts are keys with their arguments, resolved by the dialog.
    std::function<QCoro::Task<bool>(QQuickItem*, AppDialogText title, AppDialogText message,
                                    QString confirm)>
        confirm;
    // Runs the audio export under the page's processing task; none when cancelled.
    std::function<QCoro::Task<std::optional<WrongWordAudioExportResult>>(WrongWordExportSelection,
                                                                         const void* owner)>
        exportAudio;
    // Opens the personal vocabulary's collect dialog; true when the words were added. Fails by
    // throwing.
    std::function<QCoro::Task<bool>(QList<WordData>)> addToPersonal;
    // Opens the printable word book with the words and completes when it closes.
    std::function<QCoro::Task<>(QList<WordData>)> openPdfWordBook;
    std::function<void(const QString&)> showInfo;
    std::function<void(const QString&)> showError;
    std::function<void(const QString&)> showSuccess;
    TimerFactory timers;
    std::function<QCoro::Task<>()> afterFrame;
};

// The selection summary and the batch-actions menu of the wrong-words page, with the four
// batch actions on the selected words.
class WrongWordsBatchActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WrongWordsController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(QQuickItem* context MEMBER m_context NOTIFY controllerChanged)
    // The menu's own report of being open.
    Q_PROPERTY(bool menuOpen MEMBER m_menuOpen NOTIFY menuOpenChanged)
    Q_PROPERTY(int selectedVisible READ selectedVisible NOTIFY summaryChanged)
    Q_PROPERTY(int visibleTotal READ visibleTotal NOTIFY summaryChanged)
    // Qt::Unchecked, Qt::PartiallyChecked or Qt::Checked.
    Q_PROPERTY(int checkState READ checkState NOTIFY summaryChanged)
    Q_PROPERTY(QString anchorText READ anchorText NOTIFY summaryChanged)

public:
    static constexpr int kMenuDelayMs = 2000;

    explicit WrongWordsBatchActions(QObject* parent = nullptr);
    WrongWordsBatchActions(WrongWordsBatchDependencies dependencies, QObject* parent = nullptr);
    ~WrongWordsBatchActions() override;

    WrongWordsController* controller() const { return m_controller; }
    void setController(WrongWordsController* controller);

    int selectedVisible() const;
    int visibleTotal() const;
    int checkState() const;
    QString anchorText() const;
    bool removeIsDelete() const;

    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void handleBatchAction(const QString& value);

    QCoro::Task<> runBatchAction(QString value);
    QCoro::Task<> confirmRemove(QList<WordData> words);
    QCoro::Task<> exportAudio(QList<WordData> words);
    QCoro::Task<> exportPdf(QList<WordData> words);
    QCoro::Task<> addToPersonal(QList<WordData> words);

Q_SIGNALS:
    void controllerChanged();
    void menuOpenChanged();
    void summaryChanged();
    void openMenuRequested();
    void closeMenuRequested();

private:
    void handleSelectionChanged();
    void showSelectionRequired();

    WrongWordsBatchDependencies m_deps;
    QPointer<WrongWordsController> m_controller;
    QPointer<QQuickItem> m_context;
    bool m_menuOpen = false;
    std::unique_ptr<Timer> m_menuTimer;
    QMetaObject::Connection m_connection;
};

}  // namespace corvanta
