#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

#include "services/utils/json.h"

namespace corvanta {

// Which dictation to open. Immutable once built; the router carries it as a push's extra.
struct DictationRouteRequest {
    QString corpusName;
    QString corpusLabel;
    std::optional<qint64> chapterIndex;
    std::optional<qint64> testIndex;
    std::optional<qint64> wordIndex;
    std::optional<QString> articleDescription;
    std::optional<bool> isArticle;
    bool startInListenOnlyMode = false;

    bool operator==(const DictationRouteRequest&) const = default;

    // Every key, null for an absent value, in the stored order.
    Json toJson() const;
    // Strict: any wrongly typed value rejects the whole request; nothing is repaired.
    static std::optional<DictationRouteRequest> fromJson(const Json& value);
    // The extra when the location's path is exactly "/dictation" and it holds a request.
    static std::optional<DictationRouteRequest> fromRouteState(const QVariant& extra,
                                                               const QString& location);

    QVariant toVariant() const { return QVariant::fromValue(*this); }
};

size_t qHash(const DictationRouteRequest& request, size_t seed = 0);

}  // namespace corvanta

Q_DECLARE_METATYPE(corvanta::DictationRouteRequest)
