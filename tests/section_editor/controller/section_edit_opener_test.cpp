// The opener over a real router: the editor closes its own page, wherever it stands.
#include <QUrl>

#include <gtest/gtest.h>

#include "pages/dictation/section_editor/section_edit_page_opener.h"
#include "router/app_router.h"
#include "router/dictation_route_request_store.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

TestData twoWords() {
    TestData section;
    section.id = QStringLiteral("s1");
    section.name = QStringLiteral("Unit 1");
    for (const char* text : {"apple", "banana"}) {
        WordData word;
        // The size is read before the append, so the words get the indexes 0 and 1.
        word.originalIndex = section.wordsData.size();
        word.word = QString::fromLatin1(text);
        section.wordsData.append(word);
    }
    return section;
}

class SectionEditOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is a single instance shared by the whole process, so requests left by an
        // earlier test are cleared before a new router is made.
        DictationRouteRequestStore::instance().clear();
        router = std::make_unique<AppRouter>([] { return AppRouteSessionState{.hasUser = true}; });
        router->go(QStringLiteral("/study"));
    }

    // Returns the opener's task without awaiting it. The task finishes when the editor closes, and
    // its value is empty if the learner left without saving.
    QCoro::Task<std::optional<TestData>> open() {
        SectionEditRequest request;
        request.section = twoWords();
        request.save = [this](TestData section) -> QCoro::Task<> {
            saved.append(section);
            co_return;
        };
        SectionEditEnvironment environment;
        // No frames are drawn in this test, so the callback is run at once instead of waiting for
        // one.
        environment.afterFrame = [](std::function<void()> callback) { callback(); };
        return openSectionEditPage(QStringLiteral("dictation-section-editor"), std::move(request),
                                   std::move(environment));
    }

    std::unique_ptr<AppRouter> router;
    QList<TestData> saved;
};

// GIVEN the editor open and another page pushed above it WHEN the editor closes, by leaving
// without changes or by saving THEN the editor's page goes and the page above it stays on top.
TEST_F(SectionEditOpener, closingTakesTheEditorAndLeavesThePageAboveIt) {
    // Leaving comes first, so saved is still empty when the second round expects exactly one
    // entry.
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "save" : "leave");
        router->go(QStringLiteral("/study"));
        auto opening = open();
        ASSERT_EQ(router->location(), "/study/secondary/dictation-section-editor");
        // The key is read before the next push, while the editor is still the last page of its
        // branch.
        const QString editorKey = router->branchStack(1).last().pageKey;
        SectionEditController* controller =
            SectionEditPageRegistry::instance().controllerFor(editorKey);
        ASSERT_TRUE(controller);
        const QString aboveKey = router->pushSecondaryPage(
            QUrl(QStringLiteral("qrc:/Corvanta/Router/AppRouteNoticePage.qml")),
            QStringLiteral("word-card"));
        ASSERT_FALSE(aboveKey.isEmpty());

        if (saving) {
            // The toggle gives the save something to store. In the other branch nothing is
            // changed, so the exit needs no dialog.
            controller->toggleCorrect(1);
            controller->saveRequested();
        } else {
            controller->exitRequested();
        }
        // There are two layers here: the outer value shows that the task delivered a result, and
        // the inner one holds a section only after a save.
        const auto closed = test::awaitOutcome(std::move(opening));
        ASSERT_TRUE(closed.value);
        EXPECT_EQ(closed.value->has_value(), saving);
        EXPECT_EQ(saved.size(), saving ? 1 : 0);
        EXPECT_FALSE(router->containsPage(editorKey));
        EXPECT_EQ(router->branchStack(1).last().pageKey, aboveKey);
        EXPECT_EQ(router->location(), "/study/secondary/word-card");
        // Two entries remain, the page under the editor and the word card, so closing took out one
        // page from the middle.
        EXPECT_EQ(router->branchStack(1).size(), 2);
    }
}

}  // namespace
}  // namespace corvanta
