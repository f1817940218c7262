#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace corvanta {

// The platform's file pickers. An empty path means the learner cancelled; a dialog that cannot
// be shown throws.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // `nameFilters` ("PDF (*.pdf)") offers the file types; empty offers every file.
    virtual QCoro::Task<QString> chooseSaveFile(QString title, QString suggestedName,
                                                QStringList nameFilters = {}) = 0;
    // One existing file matching `nameFilters` ("JSON (*.json)").
    virtual QCoro::Task<QString> chooseOpenFile(QString title, QStringList nameFilters) = 0;
    // Existing files matching `nameFilters`, several at once where the picker allows it; empty
    // when the learner picked nothing. One file through chooseOpenFile unless replaced.
    virtual QCoro::Task<QStringList> chooseOpenFiles(QString title, QStringList nameFilters);
};

// The pickers every caller uses: the Qt Quick dialogs unless replaced; null puts them back.
void setFileDialogs(std::shared_ptr<FileDialogs> dialogs);
std::shared_ptr<FileDialogs> fileDialogs();

}  // namespace corvanta
