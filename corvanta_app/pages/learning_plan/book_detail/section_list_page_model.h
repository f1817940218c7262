#pragma once

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include "pages/learning_plan/shared/learning_plan_page_model.h"

namespace corvanta {

// The plan book's sections by number with their plan status.
class SectionListPageModel : public LearningPlanPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)

public:
    explicit SectionListPageModel(QObject* parent = nullptr);

    // Each: index, title, subtitle, status, statusLabel, icon, color, background.
    QVariantList sections() const;
    Q_INVOKABLE void open(int index, QObject* context);
};

}  // namespace corvanta
