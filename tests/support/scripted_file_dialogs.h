#pragma once

#include <QString>
#include <QStringList>

#include "coroutine_gate.h"
#include "services/backup/file_dialogs.h"

namespace corvanta::testing {

// File pickers answered by the test: the save picker gives `savePath`, the open pickers give
// `openPaths` (the first one for a single file). With `holdSave` set, the save picker stays
// open until `saveGate` is released, as a learner still choosing a place would keep it.
// Installed with setFileDialogs; every name and file type the app offered for a save is kept.
class ScriptedFileDialogs final : public FileDialogs {
public:
    QCoro::Task<QString> chooseSaveFile(QString, QString suggestedName,
                                        QStringList nameFilters) override {
        suggestedNames.append(suggestedName);
        saveFilters.append(nameFilters);
        if (holdSave) {
            auto wait = saveGate.wait();
            co_await wait;
        }
        co_return QString(savePath);
    }
    QCoro::Task<QString> chooseOpenFile(QString, QStringList) override {
        co_return openPaths.value(0);
    }
    QCoro::Task<QStringList> chooseOpenFiles(QString, QStringList) override {
        co_return QStringList(openPaths);
    }

    QString savePath;
    QStringList openPaths;
    bool holdSave = false;
    CoroutineGate saveGate;
    QStringList suggestedNames;
    // The file types each save offered.
    QList<QStringList> saveFilters;
};

}  // namespace corvanta::testing
