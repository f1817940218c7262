#include "dev_web_app.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QRegularExpression>

namespace corvanta::devserver {

namespace {

// Serves the pages of one demo folder: legal documents, and the pages the banners link to.
void registerPages(QHttpServer& server, const QString& route, const QString& folder) {
    server.route(
        route + QStringLiteral("/<arg>"), QHttpServerRequest::Method::Get,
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

}  // namespace

void registerWebAppRoutes(QHttpServer& server, const QString& demoDir) {
    registerPages(server, QStringLiteral("/privacy"),
                  QDir(demoDir).filePath(QStringLiteral("web_app/privacy")));
    registerPages(server, QStringLiteral("/pages"),
                  QDir(demoDir).filePath(QStringLiteral("web_app/pages")));
}

}  // namespace corvanta::devserver
