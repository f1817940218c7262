// Keystroke to the next drawn frame, offscreen, at the median and at p99 beside a bare TextInput
// in the same run. Goal: p99 at most 1.5 times the bare TextInput's.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "floor_reporter.h"
#include "no_frames.h"
#include "pages/dictation/article_input/tokenized_dictation_input_model.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "qml_module_import.h"
#include "widgets/app_processing_controller.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationSurfaces)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationImages)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

struct Scene {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem* editor = nullptr;
};

QQuickItem* findByName(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool waitForFrame(QQuickWindow& window) {
    QEventLoop loop;
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    window.requestUpdate();
    loop.exec();
    return swapped;
}

std::unique_ptr<Scene> makeScene(const QByteArray& qml, const QString& editorPath) {
    auto scene = std::make_unique<Scene>();
    scene->engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&scene->engine);
    component.setData(qml, QUrl());
    scene->root.reset(component.create());
    if (!scene->root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(scene->root.get());
    item->setParentItem(scene->window.contentItem());
    scene->window.resize(900, 700);
    scene->window.show();
    waitForFrame(scene->window);
    scene->editor = findByName(item, editorPath);
    if (!scene->editor) {
        return nullptr;
    }
    scene->editor->forceActiveFocus();
    return scene;
}

QString articleOf(int tokens) {
    static const char* const kWords[] = {"the", "river", "ran", "quietly", "past", "old", "mills"};
    QString text;
    for (int i = 0; i < tokens; ++i) {
        text += QLatin1String(kWords[i % 7]);
        text += (i % 12 == 11) ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text.trimmed();
}

// One keystroke (a committed letter, then its removal) per iteration, each timed to the frame.
void measure(benchmark::State& state, Scene& scene) {
    std::vector<double> samples;
    bool add = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QInputMethodEvent event;
        if (add) {
            event.setCommitString(QStringLiteral("x"));
        } else {
            event.setCommitString(QString(), -1, 1);
        }
        add = !add;
        QCoreApplication::sendEvent(scene.editor, &event);
        if (!waitForFrame(scene.window)) {
            state.SkipWithError("no frame");
            return;
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
        state.counters["frames_p99"] = state.counters["p99_ms"] / kFrameMs;
    }
}

void BM_BareTextInput(benchmark::State& state) {
    auto scene = makeScene(R"(
        import QtQuick
        Rectangle { width: 900; height: 700
            TextInput { objectName: "editor"; width: 300; font.pixelSize: 48; text: "appl" } })",
                           QStringLiteral("editor"));
    if (!scene) {
        state.SkipWithError("scene");
        return;
    }
    measure(state, *scene);
}

void BM_FocusWord(benchmark::State& state) {
    auto scene = makeScene(R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle { width: 900; height: 700
            DoubleLayerInput { width: 300; fontSize: 48; targetText: "apple"; text: "appl" } })",
                           QStringLiteral("double-layer-editor"));
    if (!scene) {
        state.SkipWithError("scene");
        return;
    }
    measure(state, *scene);
}

void BM_ArticleToken(benchmark::State& state) {
    auto scene = makeScene(R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle { width: 900; height: 700
            Flickable { id: page; anchors.fill: parent; contentHeight: tokens.height
                TokenizedDictationInput {
                    id: tokens; objectName: "tokens"; width: 880; viewport: page } } })",
                           QStringLiteral("tokens"));
    if (!scene) {
        state.SkipWithError("scene");
        return;
    }
    auto* model = qobject_cast<corvanta::TokenizedDictationInputModel*>(
        scene->editor->property("inputModel").value<QObject*>());
    model->setSentence(articleOf(2000));
    waitForFrame(scene->window);
    QQuickItem* input = findByName(scene->editor, QStringLiteral("article-double-layer-input-0"));
    scene->editor = input ? findByName(input, QStringLiteral("double-layer-editor")) : nullptr;
    if (!scene->editor) {
        state.SkipWithError("token");
        return;
    }
    scene->editor->forceActiveFocus();
    measure(state, *scene);
}

// The article view with a transcript of about 2000 tokens above, typing into the current
// sentence's tokenized input below.
void BM_ArticleView(benchmark::State& state) {
    corvanta::AppProcessingController overlay(std::make_shared<corvanta::testing::NoFrames>(), {});
    corvanta::DictationSessionEnvironment environment;
    environment.processing = &overlay;
    environment.frames = std::make_shared<corvanta::testing::NoFrames>();
    environment.showWarning = [](const QString&) {};
    int owner = 0;
    corvanta::DictationPageConfiguration configuration;
    configuration.processingOwner = &owner;
    corvanta::DictationSessionController session([] { return true; }, configuration, nullptr,
                                                 environment);
    session.initialize();
    QList<corvanta::WordData> sentences;
    for (const QString& text : articleOf(2000).split(QStringLiteral(". "))) {
        corvanta::WordData sentence;
        sentence.word = text + QLatin1Char('.');
        sentence.inputValue = sentence.word;
        sentences << sentence;
    }
    session.state().setWordList(sentences);
    session.state().modeState->isArticle = true;
    session.state().currentIndex = static_cast<int>(sentences.size()) - 1;
    auto scene = makeScene(R"(
        import QtQuick
        import Corvanta.DictationSurfaces
        DictationArticleView { objectName: "article"; width: 900; height: 700 })",
                           QStringLiteral("article"));
    if (!scene) {
        state.SkipWithError("scene");
        return;
    }
    scene->editor->setProperty("session", QVariant::fromValue<QObject*>(&session));
    waitForFrame(scene->window);
    QQuickItem* input = findByName(scene->editor, QStringLiteral("article-double-layer-input-0"));
    scene->editor = input ? findByName(input, QStringLiteral("double-layer-editor")) : nullptr;
    if (!scene->editor) {
        state.SkipWithError("token");
        return;
    }
    scene->editor->forceActiveFocus();
    measure(state, *scene);
    scene.reset();
    session.dispose();
}

// Enough keystrokes that p99 is not one stray sample of a shared machine.
constexpr int kKeystrokes = 600;
BENCHMARK(BM_BareTextInput)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kKeystrokes);
BENCHMARK(BM_FocusWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kKeystrokes);
BENCHMARK(BM_ArticleToken)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kKeystrokes);
BENCHMARK(BM_ArticleView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kKeystrokes);

std::string runName(const char* benchmark) {
    return std::string(benchmark) + "/iterations:" + std::to_string(kKeystrokes) + "/manual_time";
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    corvanta::bench::FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string bare = runName("BM_BareTextInput");
    for (const auto& [figure, benchmark] :
         {std::pair{"focus word keystroke", "BM_FocusWord"},
          std::pair{"article token keystroke", "BM_ArticleToken"},
          std::pair{"article view keystroke", "BM_ArticleView"}}) {
        reporter.printCounterAgainstFloor(std::string(figure) + ", median", runName(benchmark),
                                          "bare TextInput", bare, "p50_ms", "ms");
        reporter.printCounterAgainstFloor(std::string(figure) + ", p99", runName(benchmark),
                                          "bare TextInput", bare, "p99_ms", "ms", 1.5);
    }
    benchmark::Shutdown();
    return 0;
}
