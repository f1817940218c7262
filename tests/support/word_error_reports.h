#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include "services/utils/json.h"

namespace corvanta::testing {

// One report as the stand-in stored it: its decrypted fields in order, and each attachment's
// name as decoded and its bytes, in the order sent.
struct StoredWordErrorReport {
    Json fields;
    QList<std::pair<QString, QByteArray>> attachments;
};

// The reports under a stand-in's state folder, oldest first.
inline QList<StoredWordErrorReport> storedWordErrorReports(const QString& stateDir) {
    QList<StoredWordErrorReport> reports;
    const QDir root(stateDir + QStringLiteral("/reports"));
    for (const QString& id : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(id));
        QFile file(folder.filePath(QStringLiteral("report.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const Json report = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (!report.is_object()) {
            continue;
        }
        StoredWordErrorReport stored;
        stored.fields = report.value("fields", Json::object());
        for (const Json& attachment : report.value("attachments", Json::array())) {
            QFile bytes(folder.filePath(
                QString::fromStdString(attachment.value("stored_as", std::string()))));
            bytes.open(QIODevice::ReadOnly);
            stored.attachments.append(
                {QString::fromStdString(attachment.value("file_name", std::string())),
                 bytes.readAll()});
        }
        reports.append(stored);
    }
    return reports;
}

}  // namespace corvanta::testing
