#include "dev_web_app.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QRegularExpression>

namespace corvanta::devserver {

void registerWebAppRoutes(QHttpServer& server, const QString& demoDir) {
    const QString folder = QDir(demoDir).filePath(QStringLiteral("web_app/privacy"));
    server.route(
        QStringLiteral("/privacy/<arg>"), QHttpServerRequest::Method::Get,
        [folder](const QString& name) {
            // A plain page name only: nothing outside the folder can be named.
            static const QRegularExpression pageName(QStringLiteral("^[a-z0-9_]+\\.html$"));
            QFile file(QDir(folder).filePath(name));
            if (!pageName.match(name).hasMatch() || !file.open(QIODevice::ReadOnly)) {
                return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
            }
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                       file.readAll());
        });
}

}  // namespace corvanta::devserver
