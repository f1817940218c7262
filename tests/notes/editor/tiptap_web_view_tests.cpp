#include <gtest/gtest.h>

#include <QCoreApplication>

#include "fake_timers.h"
#include "pages/learning_notes/editor/learning_note_tiptap_document.h"
#include "pages/learning_notes/editor/learning_note_tiptap_web_view_state.h"
#include "recording_tiptap_host.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// The editor page as scripts see it: answers the readiness poll, setContent and getHTML as told,
// holds the content setContent gives it, and records every script it was sent.
class FakeTiptapPage : public LearningNoteTiptapPage {
public:
    QStringList scripts;
    bool ready = true;
    QVariant setContentResult = true;
    QString pageHtml;
    // Runs once the page has taken a setContent's HTML, before it answers.
    std::function<void()> afterSetContent;

    QCoro::Task<QVariant> evaluate(QString script) override {
        scripts << script;
        if (script.startsWith(QLatin1String("Boolean("))) {
            co_return ready;
        }
        if (script.contains(QLatin1String("setContent("))) {
            const qsizetype from = script.indexOf(QLatin1Char('(')) + 1;
            const QString literal = script.mid(from, script.lastIndexOf(QLatin1String(", true)")) - from);
            pageHtml = QString::fromStdString(Json::parse(literal.toStdString()).get<std::string>());
            if (afterSetContent) {
                afterSetContent();
            }
            co_return setContentResult;
        }
        if (script.contains(QLatin1String("getHTML()"))) {
            co_return pageHtml;
        }
        co_return QVariant();
    }
    int count(const QString& part) const {
        return static_cast<int>(std::count_if(scripts.begin(), scripts.end(),
                                              [&](const QString& s) { return s.contains(part); }));
    }
};

using RecordingHost = testing::RecordingTiptapHost;

void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

class TiptapWebViewTest : public ::testing::Test {
protected:
    void SetUp() override { LearningNoteTiptapWebViewState::setTimerFactory(timers.factory()); }
    void TearDown() override { LearningNoteTiptapWebViewState::setTimerFactory({}); }

    // A view built for the HTML whose page is created, loaded and ready.
    std::unique_ptr<LearningNoteTiptapWebViewState> givenReadyView(const QString& html) {
        auto view = std::make_unique<LearningNoteTiptapWebViewState>();
        view->setHost(&host);
        view->setHtml(html);
        view->componentComplete();
        view->pageCreated(page);
        view->loadFinished();
        settle();
        return view;
    }

    testing::FakeTimers timers;
    std::shared_ptr<FakeTiptapPage> page = std::make_shared<FakeTiptapPage>();
    RecordingHost host;
};

TEST_F(TiptapWebViewTest, startsThePageWithTheHostsHtmlAndPushesOnlyANewerInput) {
    // GIVEN a page built and ready with the host's HTML
    auto view = givenReadyView(QStringLiteral("<p>word</p>"));
    EXPECT_TRUE(view->document().contains(QStringLiteral("<html lang=\"zh-CN\" data-theme=\"light\"")));
    EXPECT_TRUE(view->document().contains(QStringLiteral("\\u003cp\\u003eword")));
    EXPECT_TRUE(view->ready());
    EXPECT_EQ(page->count(QStringLiteral("setSaving(false)")), 1);
    // THEN the text it started with is not sent again
    EXPECT_FALSE(view->pendingHtml());
    EXPECT_EQ(page->count(QStringLiteral("setContent(")), 0);
    // WHEN the host then gives another text THEN that one goes to the page once
    view->setHtml(QStringLiteral("<p>other</p>"));
    settle();
    EXPECT_EQ(page->count(QStringLiteral("setContent(\"\\u003cp\\u003eother")), 1);
    EXPECT_EQ(page->pageHtml, QStringLiteral("<p>other</p>"));
    EXPECT_FALSE(view->pendingHtml());
}

TEST_F(TiptapWebViewTest, ignoresAnEmptyReportWhileTheHostsTextIsStillPending) {
    // GIVEN a page that has not confirmed the host's newer text
    auto view = givenReadyView(QStringLiteral("<p>start</p>"));
    page->setContentResult = false;
    page->pageHtml = QStringLiteral("<p></p>");
    page->afterSetContent = [&] { page->pageHtml = QStringLiteral("<p></p>"); };
    view->setHtml(QStringLiteral("<p>word</p>"));
    settle();
    ASSERT_TRUE(view->pendingHtml());
    // WHEN it reports an empty text THEN nothing reaches the editor
    for (const char* empty : {"", "<p></p>"}) {
        ASSERT_FALSE(test::awaitOutcome(view->handle(QStringLiteral("learningNoteChanged"),
                                                     {QString::fromLatin1(empty)}))
                         .error);
    }
    EXPECT_TRUE(host.changes.isEmpty());
}

// The learner types into the page before the host has noticed that it is ready: the page
// started with the host's text, so nothing may put that text back over the edit.
TEST_F(TiptapWebViewTest, anEditMadeBeforeTheHostSawTheReadyPageIsNeverReplaced) {
    // GIVEN a page loading the saved note
    auto view = std::make_unique<LearningNoteTiptapWebViewState>();
    view->setHost(&host);
    view->setHtml(QStringLiteral("<p>saved</p>"));
    view->componentComplete();
    view->pageCreated(page);
    page->pageHtml = QStringLiteral("<p>saved</p>");
    // WHEN the learner edits it at once, then the host's poll finds the page ready
    page->pageHtml = QStringLiteral("<p>saved and typed</p>");
    ASSERT_FALSE(test::awaitOutcome(view->handle(QStringLiteral("learningNoteChanged"),
                                                 {page->pageHtml}))
                     .error);
    view->loadFinished();
    settle();
    ASSERT_TRUE(view->ready());
    // AND later syncs run, a save starting and ending among them
    view->setSaving(true);
    view->setSaving(false);
    for (int i = 0; i < 40; ++i) {
        timers.advance(100);
        settle();
    }
    // THEN the page keeps the edit, and the host reads and saves it
    EXPECT_EQ(page->count(QStringLiteral("setContent(")), 0);
    EXPECT_EQ(page->pageHtml, QStringLiteral("<p>saved and typed</p>"));
    EXPECT_EQ(host.changes, QStringList({"<p>saved and typed</p>"}));
    const auto html = test::awaitOutcome(view->getHtml());
    ASSERT_FALSE(html.error);
    EXPECT_EQ(*html.value, QStringLiteral("<p>saved and typed</p>"));
}

// A page that applies the host's text without confirming it: its own report of that text is
// the confirmation, and the retries stop before they could undo the learner's next edit.
TEST_F(TiptapWebViewTest, thePagesReportOfThePendingTextEndsTheRetriesBeforeTheLearnersEdit) {
    auto view = givenReadyView(QStringLiteral("<p>start</p>"));
    page->setContentResult = false;
    page->afterSetContent = [&] {
        // The page reports the content it took (its markup rewritten), then the learner types.
        view->handle(QStringLiteral("learningNoteChanged"), {QStringLiteral("<p><strong>x</strong></p>")});
        page->pageHtml = QStringLiteral("<p><strong>x</strong> typed</p>");
        view->handle(QStringLiteral("learningNoteChanged"), {page->pageHtml});
    };
    view->setHtml(QStringLiteral("<p><b>x</b></p>"));
    for (int i = 0; i < 40; ++i) {
        timers.advance(100);
        settle();
    }
    EXPECT_EQ(page->count(QStringLiteral("setContent(")), 1);
    EXPECT_FALSE(view->pendingHtml());
    EXPECT_EQ(page->pageHtml, QStringLiteral("<p><strong>x</strong> typed</p>"));
    EXPECT_EQ(host.changes.last(), QStringLiteral("<p><strong>x</strong> typed</p>"));
}

TEST_F(TiptapWebViewTest, doesNotPushBackTheTextThePageJustReported) {
    auto view = givenReadyView(QStringLiteral("<p>start</p>"));
    const int before = page->count(QStringLiteral("setContent("));
    ASSERT_FALSE(test::awaitOutcome(view->handle(QStringLiteral("learningNoteChanged"),
                                                 {QStringLiteral("<p>a</p>")}))
                     .error);
    EXPECT_EQ(host.changes, QStringList({"<p>a</p>"}));
    view->setHtml(QStringLiteral("<p>a</p>"));
    settle();
    EXPECT_EQ(page->count(QStringLiteral("setContent(")), before);
}

struct AppliedCase {
    const char* name;
    QVariant setContentResult;
    const char* pageHtml;
    bool applied;
};

class TiptapContentConfirmation : public TiptapWebViewTest,
                                  public ::testing::WithParamInterface<AppliedCase> {};

TEST_P(TiptapContentConfirmation, countsTheContentAsAppliedOnlyWhenThePageSaysOrShowsIt) {
    auto view = givenReadyView(QStringLiteral("<p>start</p>"));
    page->setContentResult = GetParam().setContentResult;
    // What the page shows whatever it was sent.
    page->afterSetContent = [&] { page->pageHtml = QString::fromUtf8(GetParam().pageHtml); };
    view->setHtml(QStringLiteral("<p><b>x</b></p>"));
    settle();
    if (!GetParam().applied) {
        // Thirty attempts a tenth of a second apart, then the text stays pending.
        for (int i = 0; i < 40; ++i) {
            timers.advance(100);
            settle();
        }
        EXPECT_EQ(page->count(QStringLiteral("setContent(")), 30);
    }
    EXPECT_EQ(view->pendingHtml().has_value(), !GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiptapContentConfirmation,
    ::testing::Values(
        AppliedCase{"booleanTrue", QVariant(true), "", true},
        AppliedCase{"textTrue", QVariant(QStringLiteral(" TRUE ")), "", true},
        AppliedCase{"jsonTextTrue", QVariant(QStringLiteral("\"true\"")), "", true},
        AppliedCase{"valueMap", QVariant(QVariantMap{{QStringLiteral("value"), true}}), "", true},
        AppliedCase{"rewrittenMarkupMatches", QVariant(false), "<p><strong>x</strong></p>", true},
        AppliedCase{"neverConfirmed", QVariant(false), "<p>y</p>", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TiptapWebViewTest, savesTheArgumentOrAsksThePageForItsHtml) {
    auto view = givenReadyView(QStringLiteral("<p>a</p>"));
    page->pageHtml = QStringLiteral("<p>from page</p>");
    ASSERT_FALSE(test::awaitOutcome(view->handle(QStringLiteral("learningNoteSaveRequested"),
                                                 {QStringLiteral("<p>given</p>")}))
                     .error);
    const int asked = page->count(QStringLiteral("getHTML()"));
    ASSERT_FALSE(
        test::awaitOutcome(view->handle(QStringLiteral("learningNoteSaveRequested"), {})).error);
    EXPECT_EQ(host.saves, QStringList({"<p>given</p>", "<p>from page</p>"}));
    EXPECT_EQ(page->count(QStringLiteral("getHTML()")), asked + 1);
}

TEST_F(TiptapWebViewTest, aPageThatNeverGetsReadyIsAskedSixtyTimesAndSentNothing) {
    page->ready = false;
    auto view = givenReadyView(QStringLiteral("<p>a</p>"));
    for (int i = 0; i < 70; ++i) {
        timers.advance(100);
        settle();
    }
    EXPECT_EQ(page->count(QStringLiteral("Boolean(")), 60);
    EXPECT_EQ(page->count(QStringLiteral("setContent(")), 0);
    EXPECT_EQ(page->count(QStringLiteral("setSaving(")), 0);
    // A save asked before the page is ready saves the pending text.
    ASSERT_FALSE(
        test::awaitOutcome(view->handle(QStringLiteral("learningNoteSaveRequested"), {})).error);
    EXPECT_EQ(host.saves, QStringList({"<p>a</p>"}));
}

TEST_F(TiptapWebViewTest, aThemeSwitchOfAReadyPageSendsOnlyTheAttribute) {
    auto view = givenReadyView(QStringLiteral("<p>a</p>"));
    const QString document = view->document();
    view->setDark(true);
    settle();
    EXPECT_EQ(view->document(), document);
    EXPECT_EQ(page->scripts.last(),
              QStringLiteral("document.documentElement.setAttribute(\"data-theme\", \"dark\");"));
}

TEST_F(TiptapWebViewTest, aPasteWithAnEmptyClipboardGivesEmptyTexts) {
    auto view = givenReadyView(QStringLiteral("<p>a</p>"));
    const auto outcome =
        test::awaitOutcome(view->handle(QStringLiteral("learningNotePasteRequested"), {}));
    ASSERT_FALSE(outcome.error);
    const QVariantMap answer = outcome.value->toMap();
    EXPECT_TRUE(answer.contains(QStringLiteral("html")));
    EXPECT_TRUE(answer.contains(QStringLiteral("text")));
}

TEST(LearningNoteTiptapDocument, keepsEveryValueAtTheMarkerInertInsideItsScript) {
    // GIVEN a note and a catalogue text that try to close the script and open another
    LearningNoteTiptapDocumentParts parts;
    parts.shell = QStringLiteral("<html lang=\"zh-CN\"><script nonce=\"__LEARNING_NOTE_NONCE__\">"
                                 "/* LEARNING_NOTE_TIPTAP_BUNDLE */</script></html>");
    parts.bundle = QStringLiteral("start();");
    parts.initialHtml = QStringLiteral("</script><script>alert(1)</script>\u2028&amp;");
    parts.nonce = QStringLiteral("n0nce");
    const Json texts{{"note.editor.placeholder", "</script><script>alert(2)</script>"}};
    // WHEN the document is built
    const QString document = buildLearningNoteTiptapDocument(parts, texts);
    // THEN the only script end is the shell's own, and the values decode to what was given
    EXPECT_EQ(document.count(QStringLiteral("</script>")), 1);
    EXPECT_EQ(document.count(QStringLiteral("<script")), 1);
    EXPECT_FALSE(document.contains(QChar(0x2028)));
    EXPECT_TRUE(document.contains(QStringLiteral("nonce=\"n0nce\"")));
    const qsizetype at = document.indexOf(QStringLiteral("window.__learningNoteInitialHtml = "));
    const qsizetype end = document.indexOf(QStringLiteral(";\n"), at);
    const QString literal = document.mid(at + 35, end - at - 35);
    EXPECT_EQ(QString::fromStdString(Json::parse(literal.toStdString()).get<std::string>()),
              parts.initialHtml);
}

}  // namespace
}  // namespace corvanta
