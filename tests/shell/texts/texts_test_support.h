#pragma once

#include "uii18n.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>

#include <gtest/gtest.h>

namespace corvanta::testing {

// Tiny packaged catalogues held in memory, keyed by asset path ("lib/l10n/ui_de.json").
inline void givenAssets(const QHash<QString, QByteArray>& assets) {
    UiI18n::setAssetReader([assets](const QString& path) -> std::optional<QByteArray> {
        const auto it = assets.constFind(path);
        if (it == assets.cend()) {
            return std::nullopt;
        }
        return *it;
    });
}

// A packaged catalogue file of the source tree as a JSON object; a failure when it is unreadable.
inline QJsonObject readCatalogueFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_TRUE(document.isObject())
        << path.toStdString() << ": " << error.errorString().toStdString();
    return document.object();
}

}  // namespace corvanta::testing
