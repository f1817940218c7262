/*
 * Exposes a page key and the controller found for it to QML, with a change signal for each of the
 * two properties.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "pages/dictation/section_editor/section_edit_controller.h"

namespace corvanta {

// Finds the controller of the editor page with this page key (its opener registered it).
class SectionEditPageBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pageKey READ pageKey WRITE setPageKey NOTIFY pageKeyChanged)
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY controllerChanged)

public:
    explicit SectionEditPageBinding(QObject* parent = nullptr);

    QString pageKey() const { return m_pageKey; }
    void setPageKey(const QString& key);
    SectionEditController* controller() const { return m_controller.data(); }
    // Hands out the same pointer as controller(), typed as the property needs it; null while none
    // is bound.
    QObject* controllerObject() const { return m_controller.data(); }

Q_SIGNALS:
    void pageKeyChanged();
    void controllerChanged();

private:
    void resolve();

    QString m_pageKey;
    // Not owned; it turns null by itself when the controller is destroyed.
    QPointer<SectionEditController> m_controller;
};

}  // namespace corvanta
