#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

#include "tessera_enums.h"

namespace tessera {

// One toast message. Immutable: a repeat is a new record made by copyWith().
class PToastItem {
    Q_GADGET
    QML_VALUE_TYPE(pToastItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(QVariant detail READ detailVariant CONSTANT)
    Q_PROPERTY(bool hasDetail READ hasDetail CONSTANT)
    Q_PROPERTY(int severity READ severityValue CONSTANT)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)
    Q_PROPERTY(int repeatCount READ repeatCount CONSTANT)

public:
    PToastItem() = default;
    PToastItem(QString id, QString summary, std::optional<QString> detail,
               PSeverity::Value severity, std::chrono::milliseconds duration, int repeatCount = 1);

    const QString& id() const { return m_id; }
    const QString& summary() const { return m_summary; }
    const std::optional<QString>& detail() const { return m_detail; }
    // Only a detail with text can be expanded; an empty one has nothing to show.
    bool hasDetail() const { return m_detail.has_value() && !m_detail->isEmpty(); }
    PSeverity::Value severity() const { return m_severity; }
    std::chrono::milliseconds duration() const { return m_duration; }
    int repeatCount() const { return m_repeatCount; }

    PToastItem copyWith(int repeatCount, std::chrono::milliseconds duration) const;
    // Whether show() merges the two: same summary, detail and severity.
    bool sameMessage(const PToastItem& other) const;

    bool operator==(const PToastItem& other) const = default;

private:
    QVariant detailVariant() const { return m_detail ? QVariant(*m_detail) : QVariant(); }
    int severityValue() const { return m_severity; }
    int durationMs() const { return static_cast<int>(m_duration.count()); }

    QString m_id;
    QString m_summary;
    std::optional<QString> m_detail;
    PSeverity::Value m_severity = PSeverity::Info;
    std::chrono::milliseconds m_duration{0};
    int m_repeatCount = 1;
};

}  // namespace tessera
