#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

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

private:
    AppAssetPaths() = default;
};

}  // namespace corvanta
