// The module's entry against the stand-in backend on the offscreen platform: the demo account
// answers two words of a section wrong, then works the review plan page: the manager's six day
// plans, playing and removing a word, the removed words, a day plan's dictation, a calendar cell
// marked reviewed, the CSV export and the guide; after a restart the removal and the mark hold.
#include "app_end_to_end.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/review_plan/review_plan_page_controller.h"
#include "scripted_file_dialogs.h"
#include "services/practice_data/practice_data_storage.h"
#include "task_outcome.h"
#include "toast_texts.h"
#include "widgets/app_processing_controller.h"
#include "services/backup/file_dialogs.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class ReviewScreensEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    void TearDown() override {
        setFileDialogs(nullptr);
        AppEndToEnd::TearDown();
    }

    void restart() {
        engine.reset();
        window.reset();
        ASSERT_NO_FATAL_FAILURE(startApp());
    }

    ReviewPlanPageController* page() const {
        QQuickItem* found = item(QStringLiteral("review-plan-page"));
        return found ? qobject_cast<ReviewPlanPageController*>(
                           found->property("controller").value<QObject*>())
                     : nullptr;
    }

    void openReviewPage(const QString& route) {
        go(route);
        ASSERT_TRUE(waitFor([&] { return page() && page()->hasState() && !page()->isLoading(); },
                            30000))
            << location().toStdString();
    }

    QStringList planIds() const {
        QStringList ids;
        for (const QVariant& tile : page() ? page()->planTiles() : QVariantList()) {
            ids << tile.toMap().value(QStringLiteral("id")).toString();
        }
        return ids;
    }

    // The first shown item whose name starts with `prefix`.
    QQuickItem* firstShown(const QString& prefix) const {
        QList<QQuickItem*> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->objectName().startsWith(prefix) && next->isVisible() && next->width() > 0) {
                return next;
            }
            pending.append(next->childItems());
        }
        return nullptr;
    }


    QQuickItem* rowTick(const QString& row) const {
        QQuickItem* found = item(row);
        for (QQuickItem* child : found ? found->childItems() : QList<QQuickItem*>()) {
            if (QString::fromLatin1(child->metaObject()->className()).contains("CheckBox")) {
                return child;
            }
        }
        return nullptr;
    }
};

// GIVEN the demo account with two wrong answers WHEN it works the review plan page THEN it sees
// six day plans with both words, removes one into the removed words, opens a day plan in
// dictation, marks a calendar cell reviewed, exports the month and reads the guide; after a
// restart the word is still removed and the cell still reviewed.
TEST_F(ReviewScreensEndToEnd, managesThePlanMarksTheCalendarAndKeepsBothAfterARestart) {
    QTemporaryDir exportDir;
    ASSERT_TRUE(exportDir.isValid());
    auto dialogs = std::make_shared<testing::ScriptedFileDialogs>();
    dialogs->savePath = exportDir.filePath(QStringLiteral("calendar.csv"));
    setFileDialogs(dialogs);

    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), 1280));
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(2, wrong));

    // Leaving the dictation rebuilds the review plan from the answers.
    click(QStringLiteral("dictation-back-button"));
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return reviewDaysStored() == 6; }, 30000)) << reviewDaysStored();

    // The home tools' review plan: the manager lists six day plans, each with both words.
    ASSERT_NO_FATAL_FAILURE(openReviewPage(QStringLiteral("/home/review-manager")));
    ASSERT_TRUE(waitFor([&] { return planIds().size() == 6; }, 30000))
        << planIds().join(',').toStdString();
    EXPECT_EQ(page()->tabIndex(), 1);
    const QString day = planIds().first();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-plan-tile-") + day); }));
    screenshot(QStringLiteral("review_screens_e2e_manager_1280.png"));

    click(QStringLiteral("review-plan-tile-menu-button-") + day);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-plan-tile-edit-") + day); }));
    click(QStringLiteral("review-plan-tile-edit-") + day);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-word-list-row-1")); }, 30000));
    QStringList listed;
    for (const QVariant& word : page()->detailWords()) {
        listed << word.toMap().value(QStringLiteral("word")).toString();
    }
    std::sort(listed.begin(), listed.end());
    std::sort(wrong.begin(), wrong.end());
    EXPECT_EQ(listed, wrong);

    // Play one; the row shows it playing until the play ends.
    QSignalSpy played(page(), &ReviewPlanPageController::playFinished);
    click(QStringLiteral("review-word-list-play-0"));
    ASSERT_TRUE(waitFor([&] { return played.count() == 1; }, 30000));
    EXPECT_TRUE(waitFor([&] {
        QQuickItem* play = item(QStringLiteral("review-word-list-play-0"));
        return play && !play->property("loading").toBool();
    }));

    // Remove the first word; the removed words list it.
    QQuickItem* tick = rowTick(QStringLiteral("review-word-list-row-0"));
    ASSERT_TRUE(tick);
    testing::clickCentre(window.get(), tick);
    ASSERT_TRUE(waitFor([&] { return page()->manager()->checkedWords().size() == 1; }));
    const QString removed = page()->manager()->checkedWords().first();
    click(QStringLiteral("review-word-list-action"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    click(QStringLiteral("app-confirm-confirm"));
    ASSERT_TRUE(waitFor([&] { return page()->removedWords().size() == 1; }, 30000));
    click(QStringLiteral("review-plan-removed-words"));
    ASSERT_TRUE(waitFor([&] {
        return shown(QStringLiteral("review-plan-detail-removed-words"))
               && page()->detailWords().size() == 1;
    }, 30000));
    EXPECT_EQ(page()->detailWords().first().toMap().value(QStringLiteral("word")).toString(),
              removed);
    screenshot(QStringLiteral("review_screens_e2e_removed_1280.png"));

    // A day plan's dictation opens on the dictation page.
    click(QStringLiteral("review-plan-tile-menu-button-") + day);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-plan-tile-dictate-") + day); }));
    click(QStringLiteral("review-plan-tile-dictate-") + day);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    EXPECT_EQ(state()->corpusName, QStringLiteral("review_corpus"));
    screenshot(QStringLiteral("review_screens_e2e_dictation_1280.png"));

    // The calendar: a due cell marked reviewed, then the month exported.
    ASSERT_NO_FATAL_FAILURE(openReviewTab(2));
    QQuickItem* due = nullptr;
    for (int month = 0; month < 2 && !due; ++month) {
        waitFor([&] { return (due = firstShown(QStringLiteral("review-calendar-due-"))) != nullptr; },
                month == 0 ? 30000 : 10000);
        if (!due) {
            click(QStringLiteral("calendar-next-month"));
        }
    }
    ASSERT_TRUE(due) << "no due cell in this month or the next";
    const QString cell = due->objectName().mid(QStringLiteral("review-calendar-due-").size());
    // The dictation left behind may still close its processing overlay.
    ASSERT_TRUE(waitFor([] {
        AppProcessingController* processing = AppProcessingController::instance();
        return !processing || processing->entryCount() == 0;
    }, 30000));
    screenshot(QStringLiteral("review_screens_e2e_calendar_due_1280.png"));
    testing::clickCentre(window.get(), due);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-calendar-mark-reviewed-action")); }))
        << due->objectName().toStdString();
    click(QStringLiteral("review-calendar-mark-reviewed-action"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-calendar-reviewed-") + cell); }, 30000));
    screenshot(QStringLiteral("review_screens_e2e_calendar_1280.png"));

    click(QStringLiteral("chapter-review-calendar-export"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dialogs->savePath); }, 30000));
    QFile csv(dialogs->savePath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.startsWith(UiI18n::tr(QStringLiteral("common.serial.number.sectionSource"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(UiI18n::tr(QStringLiteral("learning.words.reviewed"))))
        << text.toStdString();

    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("review-plan-tab-0")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-plan-forgetting-curve")); }));
    screenshot(QStringLiteral("review_screens_e2e_guide_1280.png"));

    // After a restart the word is still removed and the cell still reviewed.
    testing::clearToasts();
    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(600, 900);
    ASSERT_NO_FATAL_FAILURE(openReviewPage(QStringLiteral("/home/review-manager")));
    ASSERT_TRUE(waitFor([&] { return page()->removedWords().size() == 1; }, 30000));
    EXPECT_EQ(page()->removedWords().first().toMap().value(QStringLiteral("word")).toString(),
              removed);
    screenshot(QStringLiteral("review_screens_e2e_manager_600.png"));
    // The messages of the first run would cover the narrow tab strip.
    testing::clearToasts();
    // A tap while the start-up sync still covers the page is lost: tap until the tab opens.
    for (int attempt = 0; attempt < 5 && page()->tabIndex() != 2; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("review-plan-tab-2")));
        waitFor([&] { return page()->tabIndex() == 2; }, 3000);
    }
    ASSERT_EQ(page()->tabIndex(), 2);
    const QString reviewed = QStringLiteral("review-calendar-reviewed-") + cell;
    // The marked day lies in the month the calendar opens on, or in the next; the table stands
    // below the month on a narrow window.
    const auto reviewedListed = [&] {
        QQuickItem* tag = item(reviewed);
        return tag && tag->isVisible();
    };
    if (!waitFor(reviewedListed, 15000)) {
        screenshot(QStringLiteral("review_screens_e2e_calendar_first_600.png"));
        click(QStringLiteral("calendar-next-month"));
    }
    ASSERT_TRUE(waitFor(reviewedListed, 30000));
    screenshot(QStringLiteral("review_screens_e2e_calendar_600.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("review-plan-tab-0")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-plan-forgetting-curve")); }));
    screenshot(QStringLiteral("review_screens_e2e_guide_600.png"));
}

}  // namespace
}  // namespace corvanta
