// The dictation page read after its session has closed: while the learner leaves the page, its
// bindings, handlers and queued calls still reach the session's objects and must find nothing to
// do, never a collaborator that has gone.
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "../../dictation_session/session/dictation_shell_views.h"
#include "meta_object_sweep.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {
namespace {

struct SurfaceCase {
    const char* name;
    std::function<void(DictationState&)> seed;
    // What shows once the section's page is made, and the view model of its surface.
    const char* shown;
    const char* model;
};
void PrintTo(const SurfaceCase& c, std::ostream* out) { *out << c.name; }

// The page on the real collaborators, each practice surface shown with its settings panel.
class ClosedSessionPage : public testing::DictationShellViews,
                          public ::testing::WithParamInterface<SurfaceCase> {
protected:
    std::shared_ptr<DictationCollaboratorFactory> makeFactory() override {
        return std::make_shared<DictationCollaboratorFactory>();
    }

    void showPage(int width) {
        showRoot(R"(
            import QtQuick
            import Corvanta.DictationPage
            import Corvanta.DictationSettings
            import Corvanta.WordErrorReport
            Item {
                id: host
                property DictationPageScope scope
                DictationPageShell { anchors.fill: parent; scope: host.scope }
                WordErrorReportHost { anchors.fill: parent; report: host.scope.wordErrorReport }
                DictationSettingsPanel {
                    objectName: "dictation-settings-panel"
                    layout: host.scope.settingsPanel
                    session: host.scope.session
                    music: host.scope.backgroundMusic
                }
            })",
                 width, 800);
    }

    // Every object of the page: the page's own, the window's items and what they hold.
    QList<QPointer<QObject>> pageObjects() {
        QSet<QObject*> seen;
        QList<QPointer<QObject>> found;
        const std::function<void(QObject*)> add = [&](QObject* object) {
            if (!object || seen.contains(object)) {
                return;
            }
            seen.insert(object);
            found << object;
            for (QObject* child : object->children()) {
                add(child);
            }
            if (auto* item = qobject_cast<QQuickItem*>(object)) {
                for (QQuickItem* child : item->childItems()) {
                    add(child);
                }
            }
        };
        add(page.get());
        add(page->session());
        add(window.contentItem());
        return found;
    }
};

TEST_P(ClosedSessionPage, everyPropertyAndCommandOfThePageIsSafeOnceItsSessionHasClosed) {
    // GIVEN the section's page made on a surface, with the settings panel open over it
    seedFruitWords();
    page->runUpdate([this] { GetParam().seed(page->session()->state()); });
    ASSERT_NO_FATAL_FAILURE(showPage(1280));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(GetParam().shown); }, 10000));
    page->scope()->openSettingsTab(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-settings-panel-content"); }, 5000));
    const QList<QPointer<QObject>> objects = pageObjects();
    const QPointer<QObject> playback(&page->session()->playback());

    // WHEN the session closes while the page is still shown, its collaborators are freed once
    // its writes have ended, and the page's views rebuild
    page->session()->dispose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !playback; }, 5000));
    for (const char* notifier : {"pageChanged", "progressChanged", "windowWidthChanged",
                                 "listSurfaceBuildRevisionChanged", "answerTextChanged"}) {
        QMetaObject::invokeMethod(page->scope(), notifier);
    }
    testing::waitForFrame(window);

    // THEN every property of the page's objects reads and every command runs, under the
    // sanitizers, without reaching a collaborator that has gone
    testing::MetaObjectSweep sweep;
    // The page's own life: starting a session again or leaving are not the views' to call.
    sweep.skipped = {"corvanta::DictationPageState::start",
                     "corvanta::DictationPageState::dispose"};
    for (const QPointer<QObject>& object : objects) {
        if (object) {
            sweep.sweep(object);
        }
    }
    // The queued calls and timers the commands left run out.
    timers.advance(2000);
    QCoreApplication::processEvents();
    testing::waitForFrame(window);
    const auto reachedClass = [&](const QString& name) {
        return !sweep.reached.filter(QStringLiteral("corvanta::") + name + QStringLiteral("::"))
                    .isEmpty();
    };
    for (const char* model :
         {"DictationPageScope", "DictationSettingsTabsModel", GetParam().model}) {
        EXPECT_TRUE(reachedClass(QString::fromLatin1(model))) << model;
    }
    EXPECT_TRUE(sweep.unmade.isEmpty()) << sweep.unmade.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ClosedSessionPage,
    ::testing::Values(
        SurfaceCase{"focus", [](DictationState&) {}, "dictation-page-scaffold", "FocusViewModel"},
        SurfaceCase{"list",
                    [](DictationState& state) {
                        state.modeState->activeMode = QStringLiteral("list");
                    },
                    "dictation-page-scaffold", "DictationListSurfaceModel"},
        SurfaceCase{"article",
                    [](DictationState& state) {
                        state.modeState->isArticle = true;
                        state.currentIndex = 1;
                    },
                    "dictation-page-scaffold", "DictationArticleViewModel"},
        SurfaceCase{"listening",
                    [](DictationState& state) { state.modeState->listenOnlyActive = true; },
                    "dictation-listening-view", "DictationListeningViewModel"}),
    [](const ::testing::TestParamInfo<SurfaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace corvanta
