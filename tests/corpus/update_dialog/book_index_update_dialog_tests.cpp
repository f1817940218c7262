// The book-index update dialog on the root overlay: idle, updating, a failed try, and the close
// after a successful one; one dialog per book at a time.
#include "services/dictation/corpus_book_index_update_dialog_state.h"

#include "services/utils/app_exception.h"
#include "services/utils/json_parse.h"

#include "qml_test_helpers.h"
#include "chinese_texts.h"
#include "task_gate.h"
#include "task_outcome.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta {
namespace {

using testing::createQmlObjectFromSource;
using testing::findItem;

const QByteArray kRootView =
    testing::overlayWindowSource({}, R"(Rectangle { color: "#f4f6fb" })", QSize(900, 640));

// The confirm step of the dialog, answered by the test.
struct ConfirmScript {
    test::TaskGate gate;
    bool fail = true;
    int calls = 0;
};

QCoro::Task<void> scriptedConfirm(std::shared_ptr<ConfirmScript> script) {
    ++script->calls;
    co_await script->gate.wait();
    if (script->fail) {
        script->fail = false;
        throw AppException(QStringLiteral("词书目录服务暂不可用"));
    }
}

class BookIndexUpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The learner's texts, not their keys, in the screenshots.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath("qrc:/");
        object = createQmlObjectFromSource(engine, kRootView);
        ASSERT_TRUE(object);
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(testing::waitForFrame(*window));
    }
    QQuickItem* item(const char* name) {
        return findItem(window->contentItem(), QString::fromLatin1(name));
    }
    bool visible(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    void click(const char* name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name;
        testing::clickCentre(window, target);
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
};

TEST_F(BookIndexUpdateDialogTest, failedTryShowsTheErrorAndASecondTryCloses) {
    // GIVEN an update of two chapters and three rows, and a confirm step that fails once
    const DictationOnlineCorpusIndexUpdate update = DictationOnlineCorpusIndexUpdate::create(
        QStringLiteral("everyday-english-words"),
        jsonParse(R"([{"corpus_id":"a","chapter_name":"Food"},{"corpus_id":"b","chapter_name":"Food"},
                      {"corpus_id":"c","chapter_name":"Home"}])"));
    auto script = std::make_shared<ConfirmScript>();
    auto shown = CorpusBookIndexUpdatePrompt::show(
        window->contentItem(), [script] { return scriptedConfirm(script); }, update);

    // THEN the dialog opens idle
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("corpus-book-index-update-now"); }, 5000));
    EXPECT_TRUE(CorpusBookIndexUpdatePrompt::isVisible(QStringLiteral("everyday-english-words")));
    EXPECT_FALSE(visible("corpus-book-index-update-progress"));
    // AND both buttons lie on the dialog's surface once its opening transition has ended
    QQuickItem* surface = item("p-dialog-surface");
    ASSERT_TRUE(surface);
    for (const char* button : {"corpus-book-index-update-later", "corpus-book-index-update-now"}) {
        QQuickItem* found = item(button);
        ASSERT_TRUE(found) << button;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return surface->mapRectToScene(surface->boundingRect())
                    .contains(found->mapRectToScene(found->boundingRect()));
            },
            2000))
            << button;
    }
    testing::saveScreenshot(*window, QStringLiteral("corpus_book_index_update_idle.png"), 200);

    // AND a second request for the same book while it is open returns at once
    const test::Outcome<bool> second = test::awaitOutcome(CorpusBookIndexUpdatePrompt::show(
        window->contentItem(), [script] { return scriptedConfirm(script); }, update));
    EXPECT_FALSE(second.error);

    // WHEN "update now" is pressed
    click("corpus-book-index-update-now");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("corpus-book-index-update-progress"); }, 5000));
    EXPECT_EQ(script->calls, 1);
    testing::saveScreenshot(*window, QStringLiteral("corpus_book_index_update_updating.png"), 200);

    // AND the step fails
    script->gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("corpus-book-index-update-error"); }, 5000));
    EXPECT_FALSE(visible("corpus-book-index-update-progress"));
    testing::saveScreenshot(*window, QStringLiteral("corpus_book_index_update_error.png"), 200);

    // WHEN the second try succeeds, the dialog closes and the prompt completes
    click("corpus-book-index-update-now");
    ASSERT_TRUE(QTest::qWaitFor([&] { return script->calls == 2; }, 5000));
    script->gate.release();
    const test::Outcome<bool> closed = test::awaitOutcome(std::move(shown));
    EXPECT_FALSE(closed.error);
    EXPECT_FALSE(CorpusBookIndexUpdatePrompt::isVisible(QStringLiteral("everyday-english-words")));
}

}  // namespace
}  // namespace corvanta
