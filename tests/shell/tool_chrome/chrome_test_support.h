/*
 * Gives the chrome view tests a live QML window whose surroundings are replaced by recorders and
 * fakes. SetUp installs the timers, the navigator and the Chinese texts, then a test calls load()
 * with a source whose root is a Window. After that it finds items by name, sends input to their
 * centres and lets a frame pass before it looks. The timer factory, navigator, locale and theme
 * are set process-wide, so what a fixture installs has to be taken out again.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../overlay/overlay_fakes.h"
#include "app_locale.h"
#include "app_shell_navigator.h"
#include "locale_controller.h"
#include "qml_test_helpers.h"
#include "shell_chrome_timers.h"
#include "task_outcome.h"
#include "theme_controller.h"
#include "uii18n.h"

namespace corvanta::testing {

// A navigator that records where the views asked to go.
class RecordingNavigator : public AppShellNavigator {
public:
    void go(const QString& path) override { routes.append(path); }
    bool canPop() const override { return poppable; }
    // Counts the request even while poppable is false, so a test sees that a view asked to go
    // back.
    void maybePop() override { ++pops; }

    QStringList routes;
    int pops = 0;
    bool poppable = false;
};

// The locale is taken by value, so the coroutine keeps its own copy across the co_await. The
// returned 0 says nothing; a failure shows in the outcome's error.
inline QCoro::Task<int> loadInterfaceTexts(AppLocale locale) {
    co_await UiI18n::loadLocale(locale);
    co_return 0;
}

// The packaged interface texts of a language, as the application loads them.
inline void givenInterfaceLanguage(const QString& language) {
    const AppLocale locale{language, {}, {}};
    const auto outcome = test::awaitOutcome(loadInterfaceTexts(locale));
    ASSERT_FALSE(outcome.error);
    LocaleController::instance()->setLocale(locale);
}

// A window built from QML source with fake chrome timers and a recording navigator installed.
class ChromeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        setShellChromeTimerFactory(timers.factory());
        setAppShellNavigator(&navigator);
        givenInterfaceLanguage(QStringLiteral("zh"));
    }

    void TearDown() override {
        // The views go first, while the navigator and timers they may still use are installed. The
        // globals are cleared next, before the fixture members they refer to are destroyed.
        object.reset();
        setAppShellNavigator(nullptr);
        setShellChromeTimerFactory(nullptr);
        ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
    }

    // Used from a SetUp, a failed assertion here keeps the test body from running, so tests can
    // rely on window being set.
    void load(const QByteArray& source) {
        object = createQmlObjectFromSource(engine, source);
        ASSERT_TRUE(object);
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitForFrame(*window));
    }

    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }

    // Mouse events take window coordinates: a 40 by 40 item at (8, 10) in the scene gives (28,
    // 30).
    QPoint centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(target));
        QCoreApplication::processEvents();
    }

    // Sends one key click per character to whatever item has the focus. Only Latin-1 text works,
    // since toLatin1() yields 0 for other characters.
    void typeText(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(window, c.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    void settle() {
        QCoreApplication::processEvents();
        waitForFrame(*window);
    }

    void resize(int width, int height) {
        window->resize(width, height);
        window->setProperty("width", width);
        window->setProperty("height", height);
        settle();
    }

    // Saves the window beside the test program under the name, for a look by eye.
    void saveScreenshot(const QString& name) {
        // Colour and slide transitions run up to 220 ms; the picture shows where they end.
        QTest::qWait(300);
        settle();
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(QDir::current().filePath(name + QStringLiteral(".png"))));
    }

    QQmlEngine engine;
    FakeTimers timers;
    RecordingNavigator navigator;
    std::unique_ptr<QObject> object;
    // Borrowed from object, and valid only as long as it lives.
    QQuickWindow* window = nullptr;
};

}  // namespace corvanta::testing
