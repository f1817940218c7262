#pragma once

#include <QString>

class QHttpServer;

namespace corvanta::devserver {

// The update manifest: GET "/api/v1/app-versions/manifest" from the demo folder's
// "app_update/manifest.json", and GET "/downloads/<name>", which answers a short text and
// never an installer. With test hooks, "/__devserver/app-update/configure" sets a newer,
// mandatory or below-minimum release, the envelope ("plain"; "data", the manifest inside the
// reply envelope; "latest", the platform entries under "latest"), a status or
// a bad body ({"reset": true} goes back to the demo manifest), and
// "/__devserver/app-update/counters" reports the manifest requests, the last query and how
// many carried a Sign or an Authorization header.
void registerAppUpdateRoutes(QHttpServer& server, const QString& demoDir, bool testHooks);

}  // namespace corvanta::devserver
