#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace corvanta {

// One rule card of the guide: its icon, its accent colour and its texts, resolved.
struct ReviewPlanGuideRule {
    QString icon;
    QColor color;
    QString title;
    QString description;
};

// The guide's rule cards, with their texts resolved in the interface language at each read.
class ReviewPlanGuideController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rules READ ruleMaps NOTIFY rulesChanged)

public:
    explicit ReviewPlanGuideController(QObject* parent = nullptr);

    static QList<ReviewPlanGuideRule> rules();
    QVariantList ruleMaps() const;

Q_SIGNALS:
    void rulesChanged();
};

}  // namespace corvanta
