/*
 * Runs a DictationSessionController whose practice calls end in one shared string list, and hosts
 * a QML view on it in a window. SetUp builds the overlay, then the environment and the session; a
 * test fills state(), calls host() or hostSource(), and acts on the items that find() returns.
 * What the learner does goes from the view through the session to the collaborators SurfaceFactory
 * handed out, and these append texts such as "submitRow:1" to `calls`, where the test looks for
 * them. find() needs a hosted window, and hosting again replaces both window and view.
 */
#pragma once

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

#include "fake_timers.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "qml_test_helpers.h"
#include "session_environment.h"
#include "widgets/app_processing_controller.h"

namespace corvanta::testing {

// The session calls the surfaces make, as short texts.
using SurfaceCalls = std::shared_ptr<QStringList>;

class RecordingNavigation final : public PracticeNavigationApi {
public:
    explicit RecordingNavigation(SurfaceCalls calls) : m_calls(std::move(calls)) {}
    void nextWord(bool, bool) override { *m_calls << QStringLiteral("nextWord"); }
    void previousWord() override { *m_calls << QStringLiteral("previousWord"); }
    // The index goes into the text as it came, so a test can tell which sentence was asked for:
    // index 1 gives "selectSentence:1". The state is left alone, so currentIndex does not follow.
    void selectArticleSentence(int index) override {
        *m_calls << QStringLiteral("selectSentence:%1").arg(index);
    }

private:
    SurfaceCalls m_calls;
};

// Three different requests on a row keep three different prefixes, so a test can tell a submit
// from a tap or a selection of the same row. None of them changes the active row.
class RecordingListMode final : public PracticeListModeApi {
public:
    explicit RecordingListMode(SurfaceCalls calls) : m_calls(std::move(calls)) {}
    void handleListModeEditorSubmitted(int index) override {
        *m_calls << QStringLiteral("submitRow:%1").arg(index);
    }
    void handleListModeInputTap(int index) override {
        *m_calls << QStringLiteral("tapRow:%1").arg(index);
    }
    void selectVisibleListModeInput(int index) override {
        *m_calls << QStringLiteral("selectRow:%1").arg(index);
    }

private:
    SurfaceCalls m_calls;
};

class RecordingInput final : public PracticeInputApi {
public:
    explicit RecordingInput(SurfaceCalls calls) : m_calls(std::move(calls)) {}
    void handleSubmit() override { *m_calls << QStringLiteral("submit"); }

private:
    SurfaceCalls m_calls;
};

class SurfaceFactory final : public DictationCollaboratorFactory {
public:
    explicit SurfaceFactory(SurfaceCalls calls, bool withDictionary = false)
        : m_calls(std::move(calls)), m_withDictionary(withDictionary) {}
    // The session's dictionary, its look-ups recorded as "lookUp:<text>".
    std::unique_ptr<DictationPendingWork> dictionary(Root& root,
                                                     const DictationStudyPageData& data) override {
        // Without the flag the base factory decides, so only fixtures that override
        // withDictionary() get the recorded look-ups.
        if (!m_withDictionary) {
            return DictationCollaboratorFactory::dictionary(root, data);
        }
        DictationDictionaryInputs inputs;
        inputs.mounted = [] { return true; };
        // A plain pointer into the root's state: the controller made here must not outlive that
        // root.
        inputs.state = &root.state();
        inputs.pageData = data;
        // The lambda holds its own reference to the shared list. QCoro tasks start at the call and
        // this one never suspends, so the text is in the list, and an empty result ready, by the
        // time the task is returned.
        inputs.searchDictionary = [calls = m_calls](
                                      VocabularyLanguage,
                                      QString text) -> QCoro::Task<DictionarySearchResult> {
            *calls << QStringLiteral("lookUp:") + text;
            co_return DictionarySearchResult{};
        };
        return std::make_unique<DictationDictionaryController>(std::move(inputs));
    }
    std::unique_ptr<PracticeNavigationApi> practiceNavigation(Root&) override {
        return std::make_unique<RecordingNavigation>(m_calls);
    }
    std::unique_ptr<PracticeListModeApi> practiceListMode(Root&) override {
        return std::make_unique<RecordingListMode>(m_calls);
    }
    std::unique_ptr<PracticeInputApi> practiceInput(Root&) override {
        return std::make_unique<RecordingInput>(m_calls);
    }

private:
    SurfaceCalls m_calls;
    bool m_withDictionary = false;
};

inline WordData surfaceWord(const QString& text, const QString& phonetic = {},
                            const QString& translation = {}) {
    WordData word;
    word.word = text;
    word.phonetic = phonetic;
    word.transStr = translation;
    return word;
}

// A session on recording collaborators, and a window that hosts a view in a page scope of its
// own (the dictation page is not here yet).
class SurfaceSession : public ::testing::Test {
protected:
    // withDictionary() is asked here and not in the constructor, where a derived fixture's
    // override would not be reached yet. The overlay comes first because the environment takes a
    // plain pointer to it.
    void SetUp() override {
        overlay = std::make_unique<AppProcessingController>(std::make_shared<NoFrames>(),
                                                            timers.timers());
        const DictationSessionEnvironment environment = testing::fakeSessionEnvironment(
            std::make_shared<SurfaceFactory>(calls, withDictionary()), overlay.get(),
            std::make_shared<NoFrames>(), timers);
        // The owner is the address of a member, so it differs for each fixture object and stays
        // valid as long as the session; the number stored there plays no part here.
        configuration.processingOwner = &ownerToken;
        session = std::make_unique<DictationSessionController>([] { return true; }, configuration,
                                                               nullptr, environment);
        session->initialize();
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    // The view goes first because its `session` property points at the session; the window and
    // then the session follow.
    void TearDown() override {
        view.reset();
        window.reset();
        session.reset();
        // Events still queued run now, while the engine, the timers and `calls` exist.
        QCoreApplication::processEvents();
    }

    DictationState& state() { return session->state(); }
    // A fixture whose session has a dictionary (the article's text actions) says so.
    virtual bool withDictionary() const { return false; }

    // Hosts `type` of Corvanta.DictationSurfaces with the session, in a window of the size.
    QQuickItem* host(const QByteArray& type, int width, int height,
                     const QByteArray& module = "Corvanta.DictationSurfaces") {
        // The item has no parent while it is created, hence the test for null: its size is 0 at
        // first and follows the content item once hostSource() sets the parent, for instance to
        // 1200 by 760.
        return hostSource("import QtQuick\nimport " + module + "\n" + type +
                              " { objectName: \"hosted-view\"; width: parent ? parent.width : 0;"
                              " height: parent ? parent.height : 0 }",
                          width, height);
    }
    // The same for a whole QML document whose root has a `session` property.
    QQuickItem* hostSource(const QByteArray& source, int width, int height) {
        // On a second call this drops the former window, and the assignment to `view` below drops
        // the former view, so item pointers from before are no longer valid.
        window = std::make_unique<QQuickWindow>();
        window->resize(width, height);
        window->setColor(QColor(0xF3F4FA));
        view = createQmlObjectFromSource(engine, source);
        auto* item = qobject_cast<QQuickItem*>(view.get());
        // Covers both a source that gives no object and a root that is not an item; the window is
        // then left unshown, so callers assert on the result.
        if (!item) {
            return nullptr;
        }
        // The session is set before the item joins the window, so the first frame is already drawn
        // from the session's state.
        item->setProperty("session", QVariant::fromValue<QObject*>(session.get()));
        // This sets the visual parent only; `view` stays the owner and the window does not delete
        // the item.
        item->setParentItem(window->contentItem());
        window->show();
        waitForFrame(*window);
        return item;
    }
    QQuickItem* find(const QString& name) {
        return findItem(window->contentItem(), name);
    }

    // Members are destroyed from the last to the first, so this order keeps the timers and the
    // overlay alive longer than the session, and the engine longer than the view and window.
    FakeTimers timers;
    std::unique_ptr<AppProcessingController> overlay;
    SurfaceCalls calls = std::make_shared<QStringList>();
    DictationPageConfiguration configuration;
    int ownerToken = 0;
    std::unique_ptr<DictationSessionController> session;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> view;
};

}  // namespace corvanta::testing
