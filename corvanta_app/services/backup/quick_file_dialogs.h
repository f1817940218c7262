#pragma once

#include <QObject>
#include <QPointer>

#include "services/backup/file_dialogs.h"

class QQuickItem;

namespace corvanta {

// Qt Quick Dialogs' FileDialog, shown over the window of the host item that the application
// installs once its root view is up. Without a host the dialog cannot be shown.
class QuickFileDialogs : public FileDialogs {
public:
    static void setHost(QQuickItem* host);
    static QQuickItem* host();

    QCoro::Task<QString> chooseSaveFile(QString title, QString suggestedName,
                                        QStringList nameFilters = {}) override;
    QCoro::Task<QString> chooseOpenFile(QString title, QStringList nameFilters) override;
    QCoro::Task<QStringList> chooseOpenFiles(QString title, QStringList nameFilters) override;

    // The dialog being shown, if any; whoever holds it may close it.
    static QObject* openDialog();
};

}  // namespace corvanta
