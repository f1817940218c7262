// The editor page in a real web view with the bundled script: it gets ready, shows the host's
// note, hands its save to the host over the web channel, keeps its delete button off while a
// save runs, and runs nothing that a note or an interface text smuggles in.
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <unistd.h>

#include "chinese_texts.h"
#include "services/utils/json.h"
#include "pages/learning_notes/editor/learning_note_tiptap_web_view_state.h"
#include "qml_test_helpers.h"
#include "qt_web_engine_view_platform.h"
#include "recording_tiptap_host.h"
#include "task_outcome.h"
#include "web_engine_setup.h"
#include "web_view_platform.h"

namespace corvanta {
namespace {

const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

using RecordingHost = testing::RecordingTiptapHost;

// A script's result in the page, as text; empty when none came within the bound.
QString runInPage(QQmlEngine& engine, QQuickWindow* window, const QString& script) {
    QJSValue box = engine.newObject();
    engine.globalObject().setProperty(QStringLiteral("probeBox"), box);
    const QJSValue callback =
        engine.evaluate(QStringLiteral("(function(r) { probeBox.result = String(r); })"));
    QQuickItem* webView =
        testing::findItem(window->contentItem(), QStringLiteral("learning-note-tiptap-webview"));
    if (!webView || !QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, script),
                                               Q_ARG(QJSValue, callback))) {
        return {};
    }
    QTest::qWaitFor([&] { return box.hasProperty(QStringLiteral("result")); }, 10000);
    return box.property(QStringLiteral("result")).toString();
}

const QByteArray kWindow = R"(
import QtQuick
import Corvanta.Shell
import Corvanta.LearningNotes
Window {
    width: 720
    height: 480
    visible: true
    color: AppDesignTheme.canvas
    LearningNoteTiptapView {
        objectName: "tiptap-view"
        anchors.fill: parent
        html: givenHtml
        host: givenHost
    }
}
)";

// The packaged Chinese catalogue, its editor placeholder replaced by a text that tries to close
// the page's script and run one of its own.
void givenASmugglingPlaceholder() {
    UiI18n::setAssetReader([](const QString& path) -> std::optional<QByteArray> {
        QFile file(QStringLiteral(":/") + path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const QByteArray bytes = file.readAll();
        if (!path.endsWith(QLatin1String("ui_zh.json"))) {
            return bytes;
        }
        Json catalogue = Json::parse(bytes.toStdString());
        catalogue["note.editor.placeholder"] = "</script><script>window.__injected = 3</script>";
        return QByteArray::fromStdString(catalogue.dump());
    });
}

TEST(LearningNoteTiptapPageInAWebView, getsReadyShowsTheNoteSavesAndRunsNothingSmuggledIn) {
    ASSERT_TRUE(kWebEngineInitialised);
    givenASmugglingPlaceholder();
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    ASSERT_EQ(UiI18n::tr(QStringLiteral("note.editor.placeholder")),
              QStringLiteral("</script><script>window.__injected = 3</script>"));
    installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
    RecordingHost host;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // GIVEN a note that tries to close the page's script and run one of its own, and such an
    // interface text
    const QString note = QStringLiteral(
        "<p>apple</p><p>&lt;/script&gt;&lt;script&gt;window.__injected = 1&lt;/script&gt;</p>"
        "</script><script>window.__injected = 2</script>\u2028");
    engine.rootContext()->setContextProperty(QStringLiteral("givenHtml"), note);
    QQmlEngine::setObjectOwnership(&host, QQmlEngine::CppOwnership);
    engine.rootContext()->setContextProperty(QStringLiteral("givenHost"), &host);
    // Built directly: importing QtWebEngine prints Qt's own type warnings, which a view test's
    // window counts as failures.
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window);
    QQuickItem* viewItem = testing::findItem(window->contentItem(), QStringLiteral("tiptap-view"));
    ASSERT_TRUE(viewItem);
    auto* state = viewItem->property("viewState").value<LearningNoteTiptapWebViewState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return testing::findItem(window->contentItem(), QStringLiteral("learning-note-tiptap-webview"));
    }, 10000));
    // WHEN the page has loaded
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->ready() && !state->pendingHtml(); }, 30000))
        << state->errorMessage().toStdString();
    // THEN it shows the note's text, and nothing it carried ran
    const auto html = test::awaitOutcome(state->getHtml());
    ASSERT_FALSE(html.error);
    EXPECT_TRUE(html.value->contains(QStringLiteral("apple")));
    EXPECT_TRUE(html.value->contains(QStringLiteral("window.__injected = 1")));
    EXPECT_EQ(runInPage(engine, window, QStringLiteral("typeof window.__injected")),
              QStringLiteral("undefined"));
    EXPECT_EQ(runInPage(engine, window, QStringLiteral("document.querySelectorAll('script').length")),
              QStringLiteral("2"));
    EXPECT_EQ(runInPage(engine, window,
                        QStringLiteral("window.__learningNoteI18n['note.editor.placeholder']")),
              QStringLiteral("</script><script>window.__injected = 3</script>"));
    EXPECT_TRUE(state->errorMessage().isEmpty()) << state->errorMessage().toStdString();
    // AND the page's save button hands the page's HTML to the host over the channel
    runInPage(engine, window, QStringLiteral("document.getElementById('note-save').click(); 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.saves.isEmpty(); }, 10000));
    EXPECT_TRUE(host.saves.first().contains(QStringLiteral("apple")));
    // AND while a save runs the delete button is disabled and a click on it deletes nothing
    const QString deleteDisabled =
        QStringLiteral("String(document.getElementById('note-delete').disabled)");
    EXPECT_EQ(runInPage(engine, window, deleteDisabled), QStringLiteral("false"));
    viewItem->setProperty("saving", true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return runInPage(engine, window, deleteDisabled) == QStringLiteral("true"); }, 10000));
    testing::saveScreenshot(*window, QStringLiteral("learning_note_tiptap_page_saving.png"), 200);
    runInPage(engine, window, QStringLiteral("document.getElementById('note-delete').click(); 1"));
    QTest::qWait(300);
    EXPECT_EQ(host.deletes, 0);
    viewItem->setProperty("saving", false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return runInPage(engine, window, deleteDisabled) == QStringLiteral("false"); }, 10000));
    runInPage(engine, window, QStringLiteral("document.getElementById('note-delete').click(); 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.deletes == 1; }, 10000));
    testing::saveScreenshot(*window, QStringLiteral("learning_note_tiptap_page.png"), 500);
    object.reset();
    UiI18n::setAssetReader({});
    installWebViewPlatform(nullptr);
}

}  // namespace
}  // namespace corvanta
