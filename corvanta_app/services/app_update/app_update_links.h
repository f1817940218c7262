#pragma once

#include <QUrl>

namespace corvanta {

// The product website's official download page ("/download.html" of its origin, a setting).
QUrl officialDownloadPageUrl();
// Opens it in the browser; a failure is ignored, as nothing is shown for it.
void openOfficialDownloadPage();

}  // namespace corvanta
