/*
 * Shows the dictation page's QML on a page state whose collaborators, timers and frames come from
 * the test. SetUp builds the environment and starts the page; a test then seeds words, calls
 * showShell or showRoot, and looks items up by name. TearDown takes the QML down before the page
 * it is bound to and then checks the collected warnings.
 */
#pragma once

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "qml_test_helpers.h"
#include "session_fakes.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta::testing {

// The dictation page's shell in an offscreen window, on a session built by `makeFactory()` with
// fake timers and frames. Any QML warning fails the test. A subclass seeds the state after
// calling SetUp.
class DictationShellViews : public ::testing::Test {
protected:
    // Called from SetUp, so an override may use the fixture's members but nothing that a subclass
    // sets up after SetUp. The default factory gets the shared log, through which a test can see
    // its entries.
    virtual std::shared_ptr<DictationCollaboratorFactory> makeFactory() {
        return std::make_shared<RecordingFactory>(log);
    }
    // Null leaves the page without a call to setSoftKeyboard.
    virtual DictationSoftKeyboard* softKeyboard() { return nullptr; }

    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        test::awaitOutcome(UiI18n::initialize());
        // Attached before any component is created, so warnings raised during creation are
        // collected as well.
        warnings = std::make_unique<QmlWarningCollector>(&engine);
        frames = std::make_shared<FakeFrames>();
        overlay = std::make_unique<AppProcessingController>(frames, timers.timers());
        DictationSessionEnvironment environment;
        environment.factory = makeFactory();
        environment.processing = overlay.get();
        environment.frames = frames;
        environment.timers = timers.timers();
        page = std::make_unique<DictationPageState>();
        page->setSessionEnvironment(environment);
        if (DictationSoftKeyboard* keyboard = softKeyboard()) {
            page->setSoftKeyboard(keyboard);
        }
        // Ends without suspending, so work that waits for the end of a frame goes on without one
        // being drawn. Like the environment and the keyboard, it is set before start().
        page->setEndOfFrame([]() -> QCoro::Task<> { co_return; });
        page->start();
    }

    void TearDown() override {
        // The root item holds the page's scope, so it has to go before the page does.
        root.reset();
        page.reset();
        QCoreApplication::processEvents();
        // Only the QML ones: the session's players report on this machine's audio output too.
        const QStringList qml = warnings->warnings().filter(QStringLiteral(".qml"));
        EXPECT_TRUE(qml.isEmpty()) << qml.join(QLatin1Char('\n')).toStdString();
    }

    // Three loaded words, "apple", "pear" and "plum", of the book "Fruit book".
    void seedFruitWords() {
        // Needs the page that SetUp creates. The words carry only their text; their other fields
        // keep their defaults.
        DictationState& state = page->session()->state();
        page->runUpdate([&state] {
            QList<WordData> words;
            for (const char* text : {"apple", "pear", "plum"}) {
                WordData word;
                word.word = QString::fromLatin1(text);
                words.append(word);
            }
            state.setWordList(words);
            state.corpusLabel = QStringLiteral("Fruit book");
            state.isLoading = false;
        });
    }

    // `qml` is an item with a `scope` property of type DictationPageScope.
    void showRoot(const char* qml, int width, int height) {
        // Set before the item is created, so that its first bindings already see this width.
        page->scope()->setWindowWidth(width);
        QQmlComponent component(&engine);
        // The URL gives the inline text a name ending in ".qml", which is what TearDown filters
        // the warnings by.
        component.setData(qml, QUrl(QStringLiteral("qrc:/dictation_shell_views_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Initial properties are in place before bindings are first evaluated, so scope is not
        // null while the shell is being created.
        root.reset(component.createWithInitialProperties(
            {{QStringLiteral("scope"), QVariant::fromValue(page->scope())},
             {QStringLiteral("width"), width},
             {QStringLiteral("height"), height}}));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(root.get());
        // Sets only the visual parent; the object itself stays owned by root.
        item->setParentItem(window.contentItem());
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(waitForFrame(window));
    }

    void showShell(int width, int height = 800) {
        showRoot(R"(
            import QtQuick
            import Corvanta.DictationPage
            Item {
                property DictationPageScope scope
                DictationPageShell { anchors.fill: parent; scope: parent.scope }
            })",
                 width, height);
    }

    QQuickItem* find(const QString& name) const { return findItem(window.contentItem(), name); }
    // A missing item counts as not shown, and so does one inside a hidden parent.
    bool shown(const QString& name) const {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }

    // Declared first, so it is destroyed after the other members, including the window and the
    // root item.
    QQmlEngine engine;
    std::unique_ptr<QmlWarningCollector> warnings;
    FakeTimers timers;
    std::shared_ptr<FakeFrames> frames;
    std::unique_ptr<AppProcessingController> overlay;
    SessionLog log = std::make_shared<QStringList>();
    std::unique_ptr<DictationPageState> page;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
};

}  // namespace corvanta::testing
