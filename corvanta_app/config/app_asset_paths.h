#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The packaged-image path mapping for QML; the rule itself lives with the records.
class AppAssetPaths : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppAssetPaths* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QString normalizeBundledAssetPath(const QString& path) const;
    // The packaged picture of an "assets/..." path, from the module's resources.
    Q_INVOKABLE static QUrl assetUrl(const QString& assetPath);

private:
    AppAssetPaths() = default;
};

}  // namespace corvanta
