#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvanta {

// An image response whose load runs on the UI thread (where the image caches live) while the
// pixmap reader waits on its own thread. `load` is started from the event loop; its error
// becomes the response's error text.
QQuickImageResponse* startUiThreadImageResponse(std::function<QCoro::Task<QImage>()> load);
// A response that has already failed with `error`.
QQuickImageResponse* failedImageResponse(const QString& error);

}  // namespace corvanta
