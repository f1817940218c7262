#pragma once

#include "config/responsive_breakpoints.h"
#include "pages/personal_vocabulary/batch_import/batch_vocabulary_import_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>


namespace corvanta {

// What the batch import view does with its controller: it forwards the learner's actions,
// shows the controller's messages (a toast on the page, one alert at a time in the dialog),
// cancels running work on every navigation and closes with true once the editor took the words.
class BatchVocabularyImportViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::BatchVocabularyImportController* controller READ controller WRITE
                   setController NOTIFY controllerChanged)
    Q_PROPERTY(bool showAsPage READ showAsPage WRITE setShowAsPage NOTIFY changed)
    Q_PROPERTY(bool addsToExistingChapter READ addsToExistingChapter WRITE setAddsToExistingChapter
                   NOTIFY changed)
    // The item the alerts open over.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool alertOpen READ alertOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString importLabel READ importLabel NOTIFY changed)
    Q_PROPERTY(bool showsHeading READ showsHeading NOTIFY changed)
    Q_PROPERTY(bool closeInWorkflowRow READ closeInWorkflowRow NOTIFY changed)

public:
    static constexpr double kCompactBelowWidth = 620;

    // An alert with the title "common.tip" and one button; completes when it has closed.
    using Alert = std::function<QCoro::Task<>(QQuickItem* view, QString text)>;

    explicit BatchVocabularyImportViewState(QObject* parent = nullptr);
    ~BatchVocabularyImportViewState() override;

    // Phone-wide windows show the import as a page.
    static bool showsAsPage(double windowWidth) {
        return AppResponsiveContext::isPhoneWidth(windowWidth);
    }
    // The dialog's card in a window of that size, less an on-screen keyboard's height.
    static QSizeF dialogSize(double windowWidth, double windowHeight, double keyboardHeight);
    Q_INVOKABLE static double dialogWidth(double windowWidth) {
        return dialogSize(windowWidth, 0, 0).width();
    }
    Q_INVOKABLE static double dialogHeight(double windowHeight, double keyboardHeight) {
        return dialogSize(0, windowHeight, keyboardHeight).height();
    }
    Q_INVOKABLE static bool isCompact(double formWidth) { return formWidth < kCompactBelowWidth; }

    BatchVocabularyImportController* controller() const { return m_controller; }
    void setController(BatchVocabularyImportController* controller);
    bool showAsPage() const { return m_showAsPage; }
    void setShowAsPage(bool value);
    bool addsToExistingChapter() const { return m_addsToExistingChapter; }
    void setAddsToExistingChapter(bool value);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    bool alertOpen() const { return m_alertOpen; }
    QString title() const;
    QString importLabel() const;
    // The dialog's own heading row with the close button: only while a new chapter is imported.
    bool showsHeading() const { return !m_showAsPage && !m_addsToExistingChapter; }
    bool closeInWorkflowRow() const { return !m_showAsPage && m_addsToExistingChapter; }

    void setAlert(Alert alert) { m_alert = std::move(alert); }

    Q_INVOKABLE void pickFiles();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void setSentenceCorpus(bool value);
    // A failed re-decode is said like a failed read after a pick.
    Q_INVOKABLE void changeEncoding(const QString& id);
    Q_INVOKABLE void generate();
    // The view goes: nothing it started may act any more.
    Q_INVOKABLE void release();

    // The text a message shows: trimmed, or the fallback when nothing is left.
    static QString messageText(const QString& text);
    void showMessage(const QString& text, bool error);

Q_SIGNALS:
    void controllerChanged();
    void changed();
    // The editor took the words: the view closes with true.
    void closeRequested(bool result);

private:
    QCoro::Task<> runAlert(QString text);
    QCoro::Task<> runChangeEncoding(QString id);
    QCoro::Task<> runGenerate();
    void detachController();

    QPointer<BatchVocabularyImportController> m_controller;
    QPointer<QQuickItem> m_view;
    bool m_showAsPage = false;
    bool m_addsToExistingChapter = false;
    bool m_alertOpen = false;
    bool m_released = false;
    quint64 m_navigationListener = 0;
    Alert m_alert;
};

// Opens the batch import over `context`: as the page "vocabulary-batch-import" in a window
// narrower than 600, else as a dialog. Completes with true only when the list was created and
// `onSubmit` took it; closing in any other way gives false. This is the editor's `batchImport`.
QCoro::Task<bool> showBatchVocabularyImport(QQuickItem* context, QString initialChapterName,
                                            bool addsToExistingChapter,
                                            BatchVocabularyImportSubmit onSubmit,
                                            BatchVocabularyImportEnvironment environment = {});

}  // namespace corvanta
