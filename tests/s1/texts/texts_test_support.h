#pragma once

#include "uii18n.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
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

struct Caught {
    std::exception_ptr error;
};

// QCoro::waitFor hangs on a throwing task, so the error is caught inside.
inline QCoro::Task<Caught> capture(QCoro::Task<> task) {
    Caught caught;
    try {
        co_await std::move(task);
    } catch (...) {
        caught.error = std::current_exception();
    }
    co_return caught;
}

// The task's error, or null when it finished.
inline std::exception_ptr runTask(QCoro::Task<> task) {
    return QCoro::waitFor(capture(std::move(task))).error;
}

}  // namespace corvanta::testing
