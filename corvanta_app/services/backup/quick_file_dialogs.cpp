/*
 * Shows the Qt Quick file dialog over the host item's window and turns the learner's choice into
 * local paths. The three QuickFileDialogs methods all lead to runDialog, which builds the dialog
 * from a small QML text, waits for DialogOutcome to report and reads the selection. setHost must
 * have been called before, or runDialog throws. The host, the dialog being shown and the installed
 * pickers are process-wide, each held in a function-local static. fileDialogs() creates the Qt
 * Quick pickers when none are installed.
 */
#include "services/backup/quick_file_dialogs.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include "l10n/uii18n.h"
#include "services/storage/app_directories.h"
#include "services/utils/app_exception.h"

namespace corvanta {

namespace {

const QByteArray kDialogQml = QByteArrayLiteral(
    "import QtQuick\n"
    "import QtQuick.Dialogs\n"
    "FileDialog {}\n");

QPointer<QQuickItem>& installedHost() {
    // A QPointer turns null when the item is destroyed, so a later dialog request throws and does
    // not touch a dead host.
    static QPointer<QQuickItem> host;
    return host;
}

QPointer<QObject>& shownDialog() {
    // Clears itself when runDialog ends and destroys the dialog, so no step has to reset it.
    static QPointer<QObject> dialog;
    return dialog;
}

// Turns the dialog's accepted and rejected signals into one awaitable signal.
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    // The dialog's type exists only in QML, and C++ sees a plain QObject; its accepted and
    // rejected signals are therefore connected by name.
    explicit DialogOutcome(QObject* dialog) {
        connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
        connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
        connect(dialog, &QObject::destroyed, this, &DialogOutcome::onRejected);
    }

Q_SIGNALS:
    void finished(bool accepted);

private Q_SLOTS:
    void onAccepted() { Q_EMIT finished(true); }
    void onRejected() { Q_EMIT finished(false); }
};

// FileDialog.OpenFile, FileDialog.OpenFiles, FileDialog.SaveFile
enum class Mode { open = 0, openMany = 1, save = 2 };

QCoro::Task<QStringList> runDialog(Mode mode, QString title, QString suggestedName,
                                   QStringList nameFilters) {
    QQuickItem* host = installedHost();
    QQmlEngine* engine = host ? qmlEngine(host) : nullptr;
    // A null host leaves `engine` null, so host->window() is reached only with a live host.
    if (engine == nullptr || host->window() == nullptr) {
        throw AppException(QStringLiteral("No window to show the file dialog over"));
    }
    QQmlComponent component(engine);
    // The text is given directly and nothing is loaded from this URL; it serves as the component's
    // base address and names it in error messages.
    component.setData(kDialogQml, QUrl(QStringLiteral("qrc:/corvanta_backup/FileDialog.qml")));
    // beginCreate leaves the object unfinished until completeCreate, so the properties set in
    // between are in place before the dialog completes.
    std::unique_ptr<QObject> dialog(component.beginCreate(engine->rootContext()));
    if (!dialog) {
        throw AppException(component.errorString());
    }
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(host->window()));
    // The numbers of Mode equal those of FileDialog's fileMode, so 2 selects SaveFile.
    dialog->setProperty("fileMode", static_cast<int>(mode));
    dialog->setProperty("title", title);
    // The dialog's own buttons are English and read "Open" in every mode: a save says "Save".
    if (mode == Mode::save) {
        dialog->setProperty("acceptLabel", UiI18n::tr(QStringLiteral("common.save")));
    }
    dialog->setProperty("rejectLabel", UiI18n::tr(QStringLiteral("common.cancel")));
    if (!nameFilters.isEmpty()) {
        dialog->setProperty("nameFilters", nameFilters);
    }
    // Made first: a folder that does not exist makes the dialog list the working directory.
    QDir().mkpath(AppDirectories::documents());
    const QUrl folder = QUrl::fromLocalFile(AppDirectories::documents());
    dialog->setProperty("currentFolder", folder);
    if (!suggestedName.isEmpty()) {
        // The suggestion is a bare file name, placed in the documents folder to form the full URL
        // the property takes.
        dialog->setProperty("selectedFile",
                            QUrl::fromLocalFile(AppDirectories::documents() + QLatin1Char('/') +
                                                suggestedName));
    }
    component.completeCreate();
    // Declared after `dialog` and so destroyed before it: by the time the dialog goes, its signals
    // no longer reach this object.
    DialogOutcome outcome(dialog.get());
    shownDialog() = dialog.get();
    QMetaObject::invokeMethod(dialog.get(), "open");
    const bool accepted = co_await qCoro(&outcome, &DialogOutcome::finished);
    if (!accepted || !dialog) {
        co_return QStringList();
    }
    QList<QUrl> chosen;
    // Only this mode may return several files; the other two read the single selectedFile.
    if (mode == Mode::openMany) {
        chosen = dialog->property("selectedFiles").value<QList<QUrl>>();
    } else {
        chosen.append(dialog->property("selectedFile").toUrl());
    }
    QStringList paths;
    for (const QUrl& url : chosen) {
        // Callers open files by path, so a URL that is not a local file is dropped. If none
        // remains, the answer looks the same as a cancel.
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    co_return paths;
}

QCoro::Task<QString> runSingleDialog(Mode mode, QString title, QString suggestedName,
                                     QStringList nameFilters) {
    const QStringList paths = co_await runDialog(mode, std::move(title), std::move(suggestedName),
                                                 std::move(nameFilters));
    // An empty list becomes "", the value FileDialogs uses for a cancel.
    co_return paths.isEmpty() ? QString() : paths.first();
}

}  // namespace

void QuickFileDialogs::setHost(QQuickItem* host) {
    installedHost() = host;
}

QQuickItem* QuickFileDialogs::host() {
    return installedHost();
}

QObject* QuickFileDialogs::openDialog() {
    return shownDialog();
}

QCoro::Task<QString> QuickFileDialogs::chooseSaveFile(QString title, QString suggestedName,
                                                      QStringList nameFilters) {
    // The task is passed on without being awaited here. That works because runSingleDialog takes
    // its arguments by value, so its coroutine owns them while the dialog is open.
    return runSingleDialog(Mode::save, std::move(title), std::move(suggestedName),
                           std::move(nameFilters));
}

QCoro::Task<QString> QuickFileDialogs::chooseOpenFile(QString title, QStringList nameFilters) {
    return runSingleDialog(Mode::open, std::move(title), QString(), std::move(nameFilters));
}

QCoro::Task<QStringList> QuickFileDialogs::chooseOpenFiles(QString title,
                                                           QStringList nameFilters) {
    return runDialog(Mode::openMany, std::move(title), QString(), std::move(nameFilters));
}

namespace {

std::shared_ptr<FileDialogs>& installedDialogs() {
    static std::shared_ptr<FileDialogs> dialogs;
    return dialogs;
}

}  // namespace

void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) {
    installedDialogs() = std::move(dialogs);
}

std::shared_ptr<FileDialogs> fileDialogs() {
    // After setFileDialogs(nullptr) the next call lands here and makes new Qt Quick pickers.
    // Returning a shared_ptr lets a caller keep its pickers across an await even if others are
    // installed meanwhile.
    if (!installedDialogs()) {
        installedDialogs() = std::make_shared<QuickFileDialogs>();
    }
    return installedDialogs();
}

QCoro::Task<QStringList> FileDialogs::chooseOpenFiles(QString title, QStringList nameFilters) {
    const QString path = co_await chooseOpenFile(std::move(title), std::move(nameFilters));
    // A cancel gives an empty list, not a list holding one empty path.
    co_return path.isEmpty() ? QStringList() : QStringList{path};
}

}  // namespace corvanta

#include "quick_file_dialogs.moc"
