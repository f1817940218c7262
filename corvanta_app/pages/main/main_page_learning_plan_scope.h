#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include <functional>

#include "main_page_state.h"

namespace corvanta {



// How the main page makes, drives and disposes its learning-plan controller. The controller's
// library sits above this one, so the application installs these at start-up; without them the
// page has no controller.
struct MainPageLearningPlanHooks {
    std::function<QObject*(QObject* parent)> create;
    std::function<void(QObject* controller, bool guest)> load;
    std::function<void(QObject* controller)> refreshIfExternalDataChanged;
    std::function<void(QObject* controller)> dispose;
};
void setMainPageLearningPlanHooks(MainPageLearningPlanHooks hooks);

// Carries the main page's one learning-plan controller to the page's routes. It creates the
// controller with the page, loads it when the page state asks, and disposes it with the page.
class MainPageLearningPlanScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MainPageState* pageState READ pageState WRITE setPageState NOTIFY pageStateChanged)
    Q_PROPERTY(QObject* notifier READ notifier CONSTANT)

public:
    explicit MainPageLearningPlanScope(QObject* parent = nullptr);
    ~MainPageLearningPlanScope() override;

    MainPageState* pageState() const { return m_pageState; }
    void setPageState(MainPageState* state);
    QObject* notifier() const { return m_controller; }

    // The nearest scope's controller for a QML object inside the main page, or none.
    static QObject* maybeOf(QObject* object);

Q_SIGNALS:
    void pageStateChanged();

private:
    QPointer<MainPageState> m_pageState;
    QPointer<QObject> m_controller;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace corvanta
