// Keystroke to the next drawn frame, offscreen, at the median and at p99 beside a bare TextInput,
// a keystroke into each in turn. Goal: p99 at most 1.5 times the bare TextInput's. And a
// 2000-letter answer to a 2000-letter word: checked and marked, pasted into the focus word's
// field, and a keystroke at its end, each within one frame (16.7 ms).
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
#include <tuple>
#include <utility>
#include <vector>

#include "floor_reporter.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/practice/practice_links.h"
#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_character_comparison.h"
#include "pages/dictation/article_input/tokenized_dictation_input_model.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "qml_module_import.h"
#include "widgets/app_processing_controller.h"

// Builds QML scenes in windows, commits text into an editor item through input-method events and
// times each edit until the window has swapped a frame. makeScene and the functions built on it
// give the scenes; keystroke and measure do the timing. BM_KeystrokesInTurns leaves its samples in
// g_keystrokes, which main reads after the run, while the long-answer benchmarks hand times and
// counters to the reporter. main finds those by benchmark name, so a changed name, argument,
// iteration count or counter key at a registration must be changed in main too.
CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationSurfaces)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationImages)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)

namespace {

// One frame at 60 Hz, about 16.67 ms. It turns a p99 into frames: 25 ms gives 1.5.
constexpr double kFrameMs = 1000.0 / 60.0;

// Members are destroyed in reverse order: root, whose item sits in the window's content item, goes
// before the window, and the window before the engine that created root. Keep the declarations in
// this order.
struct Scene {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    // Not owned: points into root's item tree and is valid as long as root is.
    QQuickItem* editor = nullptr;
};

// Depth-first search that tests the item itself first, so the first match in child order wins. It
// walks the visual children, not the QObject children, and so also reaches items that a view or
// layout has parented into itself.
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

// Spins a local event loop until the window swaps a frame and returns false if none came within
// two seconds. The loop is the context of both connection and timer, so neither outlives the call,
// and the lambda runs on this thread even if a render thread emits the signal.
bool waitForFrame(QQuickWindow& window) {
    QEventLoop loop;
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    // Asks for a frame even when nothing in the scene has changed; an idle window would otherwise
    // run into the timeout. The connection is made first so that the swap can't be missed.
    window.requestUpdate();
    loop.exec();
    return swapped;
}

// Returns null when the QML fails to build, after printing the errors, or when no item has the
// wanted name. editorPath is compared whole with objectName; it is not split into parts.
std::unique_ptr<Scene> makeScene(const QByteArray& qml, const QString& editorPath) {
    auto scene = std::make_unique<Scene>();
    // QML modules linked into the program as resources are looked up from this root.
    scene->engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&scene->engine);
    component.setData(qml, QUrl());
    scene->root.reset(component.create());
    if (!scene->root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(scene->root.get());
    // The visual parent is what gets the item drawn in this window. Ownership stays with
    // scene->root.
    item->setParentItem(scene->window.contentItem());
    scene->window.resize(900, 700);
    scene->window.show();
    // The first frame is drawn before the search and before timing starts, so first-time layout
    // and rendering don't count as part of a keystroke.
    waitForFrame(scene->window);
    scene->editor = findByName(item, editorPath);
    if (!scene->editor) {
        return nullptr;
    }
    scene->editor->forceActiveFocus();
    return scene;
}

// Cycles through seven words and ends a sentence after each twelfth: token 11 is "past" and gets
// ". ". With 2000 tokens that makes 166 full sentences and a last one of 8 words, which has no
// full stop because only a trailing space follows it, and that is trimmed.
QString articleOf(int tokens) {
    static const char* const kWords[] = {"the", "river", "ran", "quietly", "past", "old", "mills"};
    QString text;
    for (int i = 0; i < tokens; ++i) {
        text += QLatin1String(kWords[i % 7]);
        text += (i % 12 == 11) ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text.trimmed();
}

// One keystroke into the scene's editor (a committed letter, or its removal), timed to the drawn
// frame; -1 when no frame came.
double keystroke(Scene& scene, bool add) {
    QElapsedTimer timer;
    timer.start();
    QInputMethodEvent event;
    if (add) {
        event.setCommitString(QStringLiteral("x"));
    } else {
        // Replaces the one character before the cursor with nothing, which undoes the letter
        // committed by the call before.
        event.setCommitString(QString(), -1, 1);
    }
    // Delivered straight to the editor and handled before sendEvent returns, so the wait below
    // covers the drawing of the changed text.
    QCoreApplication::sendEvent(scene.editor, &event);
    if (!waitForFrame(scene.window)) {
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// Takes the samples by value because it sorts them. With 200 samples p50 is index 100 and p99
// index 198. Without samples no counter is set.
void recordPercentiles(benchmark::State& state, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
        state.counters["frames_p99"] = state.counters["p99_ms"] / kFrameMs;
    }
}

// One keystroke (a committed letter, then its removal) per iteration, each timed to the frame.
void measure(benchmark::State& state, Scene& scene) {
    std::vector<double> samples;
    // Adding and removing take turns, so the text is never more than one letter longer than at the
    // start, however many iterations run.
    bool add = true;
    for (auto _ : state) {
        const double ms = keystroke(scene, add);
        add = !add;
        if (ms < 0) {
            // The library expects the loop to run to its end unless the state was marked as
            // skipped first, so this must come before the return.
            state.SkipWithError("no frame");
            return;
        }
        samples.push_back(ms);
        // The library wants seconds here, and uses them because the callers are registered with
        // UseManualTime.
        state.SetIterationTime(ms / 1000.0);
    }
    recordPercentiles(state, std::move(samples));
}

// The floor scene: here the named item is the TextInput itself, with no wrapper around it.
std::unique_ptr<Scene> makeBareTextInput() {
    return makeScene(R"(
        import QtQuick
        Rectangle { width: 900; height: 700
            TextInput { objectName: "editor"; width: 300; font.pixelSize: 48; text: "appl" } })",
                     QStringLiteral("editor"));
}

// The text is one letter short of the target, so the added letter makes "applx" against "apple":
// same length, last letter wrong. The editor is an item found inside DoubleLayerInput, not that
// component itself.
std::unique_ptr<Scene> makeFocusWord() {
    return makeScene(R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle { width: 900; height: 700
            DoubleLayerInput { width: 300; fontSize: 48; targetText: "apple"; text: "appl" } })",
                     QStringLiteral("double-layer-editor"));
}

// The first token's field of a 2000-token article, or null.
std::unique_ptr<Scene> makeArticleToken() {
    // The tokenized input stands in as the editor at first, because its model is needed before any
    // token has a field.
    auto scene = makeScene(R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle { width: 900; height: 700
            Flickable { id: page; anchors.fill: parent; contentHeight: tokens.height
                TokenizedDictationInput {
                    id: tokens; objectName: "tokens"; width: 880; viewport: page } } })",
                           QStringLiteral("tokens"));
    if (!scene) {
        return nullptr;
    }
    auto* model = qobject_cast<corvanta::TokenizedDictationInputModel*>(
        scene->editor->property("inputModel").value<QObject*>());
    model->setSentence(articleOf(2000));
    // Gives the view a frame in which to create the token fields that are searched for next.
    waitForFrame(scene->window);
    // Two steps, because the inner editor's name doesn't tell one token from another: first the
    // field of token 0, then the editor within it.
    QQuickItem* input = findByName(scene->editor, QStringLiteral("article-double-layer-input-0"));
    scene->editor = input ? findByName(input, QStringLiteral("double-layer-editor")) : nullptr;
    if (!scene->editor) {
        return nullptr;
    }
    // makeScene gave the focus to the whole tokenized input; it has to move on to the field now
    // found.
    scene->editor->forceActiveFocus();
    return scene;
}

// The article view with a transcript of about 2000 tokens above, typing into the current
// sentence's tokenized input below; the session it shows lives beside it.
struct ArticleView {
    // Declared before the session, and so destroyed after it: the session's environment holds a
    // pointer to this overlay.
    corvanta::AppProcessingController overlay{std::make_shared<corvanta::testing::NoFrames>(), {}};
    // Only its address is used, as the processing owner given to the session.
    int owner = 0;
    std::unique_ptr<corvanta::DictationSessionController> session;
    std::unique_ptr<Scene> scene;

    // The scene goes first, since its view holds the session as a property. The session is
    // disposed before its own destructor runs.
    ~ArticleView() {
        scene.reset();
        if (session) {
            session->dispose();
        }
    }
};

// The view is on the heap, so the addresses of overlay and owner handed out below stay the same
// when the unique_ptr is returned. A null return still runs ~ArticleView, which disposes the
// session.
std::unique_ptr<ArticleView> makeArticleView() {
    auto view = std::make_unique<ArticleView>();
    corvanta::DictationSessionEnvironment environment;
    environment.processing = &view->overlay;
    environment.frames = std::make_shared<corvanta::testing::NoFrames>();
    environment.showWarning = [](const QString&) {};
    corvanta::DictationPageConfiguration configuration;
    configuration.processingOwner = &view->owner;
    view->session = std::make_unique<corvanta::DictationSessionController>(
        [] { return true; }, configuration, nullptr, environment);
    corvanta::DictationSessionController& session = *view->session;
    session.initialize();
    QList<corvanta::WordData> sentences;
    // Splitting removes the ". " between sentences, so the full stop is put back below. 2000
    // tokens give 167 sentences.
    for (const QString& text : articleOf(2000).split(QStringLiteral(". "))) {
        corvanta::WordData sentence;
        sentence.word = text + QLatin1Char('.');
        // The input equals the sentence, so each one is stored as typed in full.
        sentence.inputValue = sentence.word;
        sentences << sentence;
    }
    session.state().setWordList(sentences);
    session.state().modeState->isArticle = true;
    // The last sentence, index 166, is current, which leaves the other 166 before it.
    session.state().currentIndex = static_cast<int>(sentences.size()) - 1;
    view->scene = makeScene(R"(
        import QtQuick
        import Corvanta.DictationSurfaces
        DictationArticleView { objectName: "article"; width: 900; height: 700 })",
                            QStringLiteral("article"));
    if (!view->scene) {
        return nullptr;
    }
    Scene& scene = *view->scene;
    // The session is set after the view exists, so another frame is needed before the fields built
    // from it can be found.
    scene.editor->setProperty("session", QVariant::fromValue<QObject*>(&session));
    waitForFrame(scene.window);
    QQuickItem* input = findByName(scene.editor, QStringLiteral("article-double-layer-input-0"));
    scene.editor = input ? findByName(input, QStringLiteral("double-layer-editor")) : nullptr;
    if (!scene.editor) {
        return nullptr;
    }
    scene.editor->forceActiveFocus();
    return view;
}

// The three inputs and the bare TextInput, each in its own window, a keystroke into each in
// turn: a load on the shared machine that comes and goes falls on the floor and the inputs
// alike, as it would not in four runs one after the other. Each field has the focus of its own
// window; only the window typed into draws.
std::vector<double> g_keystrokes[4];

// Each scene is built before the loop, so none of that is timed, and a scene that can't be built
// skips the whole benchmark rather than leaving a column without its floor.
void BM_KeystrokesInTurns(benchmark::State& state) {
    auto bare = makeBareTextInput();
    auto focus = makeFocusWord();
    auto token = makeArticleToken();
    auto article = makeArticleView();
    if (!bare || !focus || !token || !article) {
        state.SkipWithError("scene");
        return;
    }
    // This order gives the indices of g_keystrokes their meaning: 0 is the floor, and main labels
    // 1 to 3 from its figures array at i - 1.
    Scene* scenes[4] = {bare.get(), focus.get(), token.get(), article->scene.get()};
    // The library may call this function more than once, for example with repetitions; only the
    // last call's samples are kept.
    for (std::vector<double>& samples : g_keystrokes) {
        samples.clear();
    }
    bool add = true;
    for (auto _ : state) {
        double turn = 0;
        for (int i = 0; i < 4; ++i) {
            // Taken before keystroke starts its timer, so the change of focus is not part of the
            // sample.
            scenes[i]->editor->forceActiveFocus();
            const double ms = keystroke(*scenes[i], add);
            if (ms < 0) {
                state.SkipWithError("no frame");
                return;
            }
            g_keystrokes[i].push_back(ms);
            turn += ms;
        }
        // Flipped once per turn, not per scene, so the four inputs get the same edit within a
        // turn.
        add = !add;
        // The time reported for an iteration is the sum over the four inputs; the figures for each
        // input come from g_keystrokes.
        state.SetIterationTime(turn / 1000.0);
    }
}

// Same index rule as recordPercentiles: 600 samples give index 300 for 50 and 594 for 99. An empty
// list gives -1, which main takes as no figure.
double percentile(std::vector<double> samples, int percent) {
    if (samples.empty()) {
        return -1;
    }
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, samples.size() * percent / 100)];
}

// Serves both as the length of the word and as the cursor position at its end.
constexpr int kLongAnswer = 2000;

// The long word, and an answer with every other letter wrong: as many colour changes as a
// marking can have.
QString longWord() {
    // Runs through a to z again and again; the last letter, index 1999, is x.
    QString word;
    for (int i = 0; i < kLongAnswer; ++i) {
        word += QLatin1Char(static_cast<char>('a' + i % 26));
    }
    return word;
}

QString longAnswerEveryOtherLetterWrong() {
    QString answer = longWord();
    // The word never holds '#', so each odd index is a sure mismatch: "abcdef" becomes "a#c#e#".
    // That makes 1000 wrong letters, none beside another.
    for (int i = 1; i < answer.size(); i += 2) {
        answer[i] = QLatin1Char('#');
    }
    return answer;
}

// The session's check and the field's marking of one given answer, in C++ alone.
void BM_LongAnswerCheckAndMark(benchmark::State& state) {
    const QString word = longWord();
    const QString answer = longAnswerEveryOtherLetterWrong();
    // No manual time here: the library clocks the loop and picks the iteration count itself, so
    // the name that main looks up has no suffix.
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvanta::practiceAnswerMatches(answer, word));
        const auto spans = corvanta::buildDictationCharacterComparisonSpans(
            QColor(Qt::blue), QColor(corvanta::kDictationMismatchColour), answer, word, true,
            std::nullopt, corvanta::DictationAnswerMarking::given);
        benchmark::DoNotOptimize(
            corvanta::dictationDrawnRuns(spans, QColor(corvanta::kDictationMismatchColour)));
    }
}

// The word is spliced into the QML source as a string literal, which works because it holds only a
// to z and needs no escaping.
std::unique_ptr<Scene> makeLongWordScene() {
    return makeScene(QByteArray(R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle { width: 900; height: 700
            DoubleLayerInput { width: 840; fontSize: 48; letterSpacing: 2; showUnderline: true
                               maxUnderlineWidth: 840; targetText: ")") +
                         longWord().toLatin1() + R"(" } })",
                     QStringLiteral("double-layer-editor"));
}

// The whole answer, every other letter wrong, arrives at once (a paste) into the empty field,
// timed to the drawn frame.
void BM_LongAnswerPaste(benchmark::State& state) {
    auto scene = makeLongWordScene();
    if (!scene) {
        state.SkipWithError("scene");
        return;
    }
    const QString answer = longAnswerEveryOtherLetterWrong();
    double worst = 0;
    for (auto _ : state) {
        // The field is emptied and that frame drawn before the timer starts, so each iteration
        // times the paste into an empty field and not the clearing.
        scene->editor->setProperty("text", QString());
        waitForFrame(scene->window);
        QElapsedTimer timer;
        timer.start();
        QInputMethodEvent event;
        // One commit carries the 2000 letters; the clipboard is not involved.
        event.setCommitString(answer);
        QCoreApplication::sendEvent(scene->editor, &event);
        if (!waitForFrame(scene->window)) {
            state.SkipWithError("no frame");
            return;
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        // Kept beside the time per iteration, in which a single slow paste would be averaged away.
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
}

// A keystroke at the end of the 2000-letter answer: its letters all right (one run), or every
// other one wrong (a run per letter, the most a marking can draw).
void BM_LongAnswerKeystroke(benchmark::State& state) {
    auto scene = makeLongWordScene();
    if (!scene) {
        state.SkipWithError("scene");
        return;
    }
    // Argument 0 takes the right answer, 1 the one with the wrong letters. The added letter comes
    // after letter 2000, past the end of the target word.
    scene->editor->setProperty(
        "text", state.range(0) == 0 ? longWord() : longAnswerEveryOtherLetterWrong());
    // The commit goes in at the cursor, so it must stand at the end before measuring starts.
    scene->editor->setProperty("cursorPosition", kLongAnswer);
    waitForFrame(scene->window);
    measure(state, *scene);
}

// The floor of the keystroke: a bare TextEdit of the field's font and width holding the answer.
void BM_BareLongTextEdit(benchmark::State& state) {
    auto scene = makeScene(R"(
        import QtQuick
        Rectangle { width: 900; height: 700
            TextEdit { objectName: "editor"; width: 840; wrapMode: TextEdit.Wrap
                       font.pixelSize: 48; font.bold: true; font.letterSpacing: 2 } })",
                           QStringLiteral("editor"));
    if (!scene) {
        state.SkipWithError("scene");
        return;
    }
    scene->editor->setProperty("text", longAnswerEveryOtherLetterWrong());
    scene->editor->setProperty("cursorPosition", kLongAnswer);
    waitForFrame(scene->window);
    measure(state, *scene);
}

BENCHMARK(BM_LongAnswerCheckAndMark)->Unit(benchmark::kMillisecond);
// A fixed count and manual time become part of the name, here
// BM_LongAnswerPaste/iterations:30/manual_time, which main spells out.
BENCHMARK(BM_LongAnswerPaste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_LongAnswerKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
// The same count as the field's own benchmark, so both medians rest on 100 additions and 100
// removals.
BENCHMARK(BM_BareLongTextEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Enough keystrokes that p99 is not one stray sample of a shared machine.
constexpr int kKeystrokes = 600;
// With 600 samples p99 is index 594, which leaves five slower ones above it.
BENCHMARK(BM_KeystrokesInTurns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kKeystrokes);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this when the application object is built, so it has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    corvanta::bench::FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%zu keystrokes into each input, in turns with the bare TextInput\n",
                g_keystrokes[0].size());
    const char* const figures[] = {"focus word keystroke", "article token keystroke",
                                   "article view keystroke"};
    for (int i = 1; i < 4; ++i) {
        // Each tuple is label suffix, percentile and goal; a goal of 0 means that none is printed
        // for the median.
        for (const auto& [suffix, percent, goal] :
             {std::tuple{", median", 50, 0.0}, std::tuple{", p99", 99, 1.5}}) {
            const double value = percentile(g_keystrokes[i], percent);
            const double floor = percentile(g_keystrokes[0], percent);
            // A run whose filter left out the keystroke benchmark has no samples and prints no
            // ratio; this also keeps the division below from a zero floor.
            if (value < 0 || floor <= 0) {
                continue;
            }
            const std::string figure = std::string(figures[i - 1]) + suffix;
            std::printf("%s: %.2f ms, bare TextInput %.2f ms, %.2f×", figure.c_str(), value, floor,
                        value / floor);
            if (goal > 0) {
                std::printf(" (goal ≤ %.1f×)", goal);
            }
            std::printf("\n");
            corvanta::bench::printFigureLine(figure, value, "ms", "bare TextInput", floor, goal);
        }
    }
    constexpr double kOneFrameMs = 1000.0 / 60.0;
    reporter.printTimeAgainstGoal("2000-letter answer checked and marked", "BM_LongAnswerCheckAndMark",
                              kOneFrameMs);
    reporter.printTimeAgainstGoal("2000-letter answer pasted, to the frame",
                              "BM_LongAnswerPaste/iterations:30/manual_time", kOneFrameMs);
    for (const auto& [figure, run] :
         {std::pair{"2000-letter answer, keystroke at its end", "BM_LongAnswerKeystroke/0"},
          std::pair{"2000-letter answer every other letter wrong, keystroke at its end",
                    "BM_LongAnswerKeystroke/1"}}) {
        // Rebuilds the registered name, for example
        // BM_LongAnswerKeystroke/0/iterations:200/manual_time.
        const std::string name = std::string(run) + "/iterations:200/manual_time";
        // The median is set against the bare TextEdit, the p99 below against one frame.
        reporter.printCounterAgainstFloor(std::string(figure) + ", median", name,
                                          "bare TextEdit of 2000 letters",
                                          "BM_BareLongTextEdit/iterations:200/manual_time",
                                          "p50_ms", "ms");
        reporter.printCounterAgainstGoal(std::string(figure) + ", p99", name, "p99_ms", "ms",
                                         kOneFrameMs);
    }
    benchmark::Shutdown();
    return 0;
}
