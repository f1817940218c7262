#pragma once

#include "uii18n.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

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

}  // namespace corvanta::testing
