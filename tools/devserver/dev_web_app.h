#pragma once

#include <QString>

class QHttpServer;

namespace corvanta::devserver {

// The web app's static pages the client shows: GET "/privacy/<name>.html" from the demo
// folder's "web_app/privacy/" (the terms of use and the two privacy policies), and
// "/pages/<name>.html" from "web_app/pages/" (what the demo banners link to).
void registerWebAppRoutes(QHttpServer& server, const QString& demoDir);

}  // namespace corvanta::devserver
