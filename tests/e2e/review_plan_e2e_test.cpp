// The module's entry against the stand-in backend on the offscreen platform: the demo account
// answers two words of a demo section wrong, adds a word to the review plan from the section
// editor, removes one wrong word on the wrong-words page, and after a restart still finds it in
// the removed-words list and restores it.
#include "app_end_to_end.h"

#include "models/dictation_selection.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/utils/detached_task.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class ReviewPlanEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    // The removed-words count as the wrong-words page's button shows it (the wide label).
    QString removedButtonText() const {
        QQuickItem* button = item(QStringLiteral("wrong-words-removed-list"));
        return button ? button->property("label").toString() : QString();
    }

    void openWrongWordsPage() {
        go(QStringLiteral("/home/words-card"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-grid")); }, 30000))
            << location().toStdString();
        QObject* page = item(QStringLiteral("wrong-words-page"));
        ASSERT_TRUE(page);
        controller = page->property("controller").value<QObject*>();
        ASSERT_TRUE(controller);
        ASSERT_TRUE(waitFor([&] { return !controller->property("isBusy").toBool(); }, 30000));
    }

    QStringList removedWords() const {
        QStringList words;
        for (const QVariant& entry :
             controller ? controller->property("removedWords").toList() : QVariantList()) {
            words << entry.toMap().value(QStringLiteral("word")).toString();
        }
        return words;
    }

    // The tick box of a row of the removed-words list.
    QQuickItem* rowTick(const QString& row) const {
        QQuickItem* found = item(row);
        for (QQuickItem* child : found ? found->childItems() : QList<QQuickItem*>()) {
            if (QString::fromLatin1(child->metaObject()->className()).contains("CheckBox")) {
                return child;
            }
        }
        return nullptr;
    }

    QPointer<QObject> controller;
};

// GIVEN the demo account WHEN it answers two words of a section wrong, adds a word to the review
// plan in the section editor, removes one wrong word on the wrong-words page and restarts THEN
// the editor reports success, the removed word is still listed after the restart, and restoring
// it empties the list.
TEST_F(ReviewPlanEndToEnd, aRemovedWrongWordOutlivesARestartAndComesBackWhenRestored) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), 1280));
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(2, wrong));

    // The section editor adds its selected word to the review plan.
    const WordData first = state()->currentTest->wordsData.first();
    openEditorForTheRunningSection();
    ASSERT_FALSE(HasFailure());
    const QString tick = QStringLiteral("dictation-edit-select-%1").arg(first.originalIndex);
    ASSERT_TRUE(waitFor([&] { return shown(tick); }));
    click(tick);
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* count = item(QStringLiteral("dictation-edit-selected-count"));
        return count && count->property("text").toString().startsWith(QLatin1Char('1'));
    }));
    testing::clearToasts();
    click(QStringLiteral("dictation-edit-selected-count"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-edit-collection-review")); }));
    click(QStringLiteral("dictation-edit-collection-review"));
    const QString added = UiI18n::tr(QStringLiteral("common.added.to.reviewPlanSuccess"));
    EXPECT_TRUE(waitFor([&] { return testing::toastTexts().contains(added); }, 30000))
        << testing::toastTexts().toStdString();
    screenshot(QStringLiteral("review_plan_e2e_editor_added.png"));
    click(QStringLiteral("dictation-section-edit-back-button"));
    // Leaving asks first when the editor counts a change; nothing here is worth keeping.
    if (waitFor([&] { return shown(QStringLiteral("dictation-section-edit-exit-discard")); }, 3000)) {
        click(QStringLiteral("dictation-section-edit-exit-discard"));
    }
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-section-editor-page")); }, 30000));

    // The wrong-words page removes the first wrong word from the plan.
    ASSERT_NO_FATAL_FAILURE(openWrongWordsPage());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("pdf-word-card-number-0")); }, 30000));
    ASSERT_TRUE(removedWords().isEmpty()) << removedWords().join(',').toStdString();
    screenshot(QStringLiteral("review_plan_e2e_wrong_words_1280.png"));
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(0));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("wrong-words-batch-actions-menu"),
                                       QStringLiteral("wrong-words-delete-selected")));
    click(QStringLiteral("wrong-words-delete-selected"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    click(QStringLiteral("app-confirm-confirm"));
    ASSERT_TRUE(waitFor([&] { return removedWords().size() == 1; }, 30000));
    const QString removed = removedWords().first();
    EXPECT_TRUE(wrong.contains(removed)) << removed.toStdString();
    EXPECT_TRUE(waitFor([&] { return removedButtonText().contains(QLatin1Char('1')); }));

    click(QStringLiteral("wrong-words-removed-list"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-word-list-row-0")); }));
    screenshot(QStringLiteral("review_plan_e2e_removed_1280.png"));

    // After a restart the removed word is still listed, and restoring it brings it back.
    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(800, 800);
    ASSERT_NO_FATAL_FAILURE(openWrongWordsPage());
    ASSERT_TRUE(waitFor([&] { return removedWords() == QStringList{removed}; }, 30000))
        << removedWords().join(',').toStdString();
    click(QStringLiteral("wrong-words-removed-list"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-word-list-row-0")); }));
    screenshot(QStringLiteral("review_plan_e2e_removed_800.png"));
    QQuickItem* rowBox = rowTick(QStringLiteral("review-word-list-row-0"));
    ASSERT_TRUE(rowBox);
    testing::clickCentre(window.get(), rowBox);
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* action = item(QStringLiteral("review-word-list-action"));
        return action && action->isEnabled() && !action->property("disabled").toBool();
    }));
    click(QStringLiteral("review-word-list-action"));
    EXPECT_TRUE(waitFor([&] { return removedWords().isEmpty(); }, 30000))
        << removedWords().join(',').toStdString();
    screenshot(QStringLiteral("review_plan_e2e_restored_800.png"));
}

}  // namespace
}  // namespace corvanta
