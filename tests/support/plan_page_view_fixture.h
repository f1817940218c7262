#pragma once

// The plan's views in QML over a loaded plan: the learner's stored practice data, a plan page
// controller given to QML as "planPage", and the window a test opens over them. Header-only:
// only the plan's view tests include it.
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

#include "learning_plan_fixture.h"
#include "no_frames.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "practice_account_fixture.h"
#include "qml_test_helpers.h"

namespace corvanta::testing {

class PlanPageViewTest : public ::testing::Test {
protected:
    // Stores `stored` for the learner, loads the plan over it and makes the page controller.
    void setUpPlanPage(const Json& stored) {
        plan = loadedPlanController(stored, timers, processing);
        LoginUser user;
        user.email = QStringLiteral("plan@example.com");
        planPage = std::make_unique<LearningPlanPageController>([] {}, [](const LoginUser&) {},
                                                                plan.get(), user);
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.rootContext()->setContextProperty(QStringLiteral("planPage"), planPage.get());
    }
    void TearDown() override {
        window = nullptr;
        object.reset();
        planPage->dispose();
        planPage.reset();
        plan.reset();
        planBooks().clear();
    }

    // A window made from `source`, at the size.
    void makeWindow(const QByteArray& source, int width, int height) {
        object = createQmlObjectFromSource(engine, source);
        ASSERT_TRUE(object);
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        window->resize(width, height);
    }
    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
    bool shown(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0;
    }
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        clickCentre(window, target);
    }
    QString textOf(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    PracticeAccountFixture account{"plan@example.com"};
    FakeTimers timers;
    AppProcessingController processing{std::make_shared<NoFrames>(), timers.timers()};
    std::unique_ptr<LearningPlanController> plan;
    std::unique_ptr<LearningPlanPageController> planPage;
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
};

}  // namespace corvanta::testing
