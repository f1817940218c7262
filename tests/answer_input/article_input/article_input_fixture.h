/*
 * Supplies the test doubles and the wiring for driving the article input controller without a real
 * view. The fixture hands the controller a recording session and a fake host, and the host calls
 * back into the controller when a focus change is requested. Focus changes happen at once, while
 * deferred steps wait in queues until a flush. The typing and key helpers flush on their own, so
 * each of them acts as a separate frame.
 */
#pragma once

#include "pages/dictation/article_input/article_input_controller.h"

#include <QList>

#include <deque>
#include <functional>
#include <memory>

namespace corvanta::test {

// Records what the input hands the session.
class RecordingArticleSession : public ArticleInputSession {
public:
    void onShowWordsChanged(const QList<Json>& list) override { wholeSnapshots.append(list); }
    void onTokenShowWordsChanged(int index, const Json& entry) override {
        tokenEntries.append(std::make_pair(index, entry));
    }
    void onChanged(const QString& text) override { answers.append(text); }
    void onSubmitted() override { ++submits; }
    void onPrevious() override { ++previous; }
    void onToggleAudioFromToken(const LongSentenceToken& token) override {
        audioToggles.append(token.text);
    }

    // Whole-sentence snapshots and single-token entries are kept apart, so a test can tell which
    // of the two ways a change was published.
    QList<QList<Json>> wholeSnapshots;
    QList<std::pair<int, Json>> tokenEntries;
    QStringList answers;
    QStringList audioToggles;
    int submits = 0;
    int previous = 0;
};

// A view that moves the focus at once (focus out, then in) and runs deferred steps on demand.
class FakeArticleHost : public ArticleInputHost {
public:
    // Both pointers are not owned and are null until the fixture sets them, which has to happen
    // before a focus request can arrive.
    ArticleInputController* controller = nullptr;
    ArticleInputState* state = nullptr;
    QList<int> heldKeys;
    int rebuilds = 0;

    void requestRebuild() override { ++rebuilds; }
    void requestFocus(int index, bool) override {
        // The old token is told of its loss before the new one gains the focus, so the controller
        // never sees two focused tokens in between.
        for (int other = 0; other < state->controllers.size(); ++other) {
            if (other != index && state->controllers.at(other)->hasFocus) {
                controller->handleTokenFocusChanged(other, false);
            }
        }
        controller->handleTokenFocusChanged(index, true);
    }
    void releaseFocus(int index) override { controller->handleTokenFocusChanged(index, false); }
    QList<int> pressedHardwareKeys() const override { return heldKeys; }
    void afterFrame(std::function<void()> step) override { frames.push_back(std::move(step)); }
    void afterEvent(std::function<void()> step) override { events.push_back(std::move(step)); }

    // Waiting event steps run before the next frame step, even those queued by a frame step that
    // has just run. The loop ends only when both queues are empty, so a step that keeps queuing
    // itself would never let it return.
    void flush() {
        while (!events.empty() || !frames.empty()) {
            auto& queue = events.empty() ? frames : events;
            // The step is moved out and removed before it runs, because it may add to the same
            // queue.
            auto step = std::move(queue.front());
            queue.pop_front();
            step();
        }
    }

private:
    std::deque<std::function<void()>> frames;
    std::deque<std::function<void()>> events;
};

// Caret and backspace fields keep their defaults; a test that depends on them sets them on the
// returned value.
inline ArticleKeyInput keyInput(int key, bool controlOrMeta = false, bool alt = false,
                                bool shift = false, ArticleKeyPhase phase = ArticleKeyPhase::Down) {
    ArticleKeyInput in;
    in.key = key;
    in.controlOrMeta = controlOrMeta;
    in.alt = alt;
    in.shift = shift;
    in.phase = phase;
    return in;
}

// One tokenized input over a sentence, with the session recorded.
struct ArticleInputFixture {
    explicit ArticleInputFixture(const QString& sentence, const QString& value = {},
                                 QList<Json> initialShowWords = {}) {
        config.sentence = sentence;
        config.value = value;
        config.initialShowWords = std::move(initialShowWords);
        config.session = session;
        controller = std::make_unique<ArticleInputController>(state, host, config);
        // The host must know the controller and the state before initialize, which may already ask
        // for focus.
        host.controller = controller.get();
        host.state = &state;
        controller->initialize();
        host.flush();
    }

    // The view's field takes the text, then reports it.
    void type(int index, const QString& text) {
        // The caret goes to the end of the text, as after real typing. The field changes first
        // because the controller reads it while handling the report.
        state.controllers.at(index)->setValue(text, static_cast<int>(text.size()));
        controller->onTokenChanged(index, text);
        host.flush();
    }
    bool key(int index, int key, ArticleKeyPhase phase = ArticleKeyPhase::Down,
             bool controlOrMeta = false, bool alt = false, bool shift = false) {
        const bool consumed =
            controller->handleKeyEvent(keyInput(key, controlOrMeta, alt, shift, phase), index);
        host.flush();
        return consumed;
    }
    void focus(int index) { host.requestFocus(index, false); }
    // A word typed right moves the focus on by itself.
    void turnAutoAdvanceOn() {
        config.autoAdvanceOnCorrect = true;
        // Changes the fixture's own config, so a later copy of it keeps the setting.
        controller->updateConfig(config);
    }
    std::optional<int> focused() const { return state.focusedIndex; }
    QString field(int index) const { return state.controllers.at(index)->text; }

    std::shared_ptr<RecordingArticleSession> session = std::make_shared<RecordingArticleSession>();
    ArticleInputConfig config;
    ArticleInputState state;
    FakeArticleHost host;
    // Declared last so that it is destroyed first, while the state and host it works on still
    // exist.
    std::unique_ptr<ArticleInputController> controller;
};

}  // namespace corvanta::test
