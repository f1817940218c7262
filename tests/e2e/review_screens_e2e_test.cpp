// The module's entry against the stand-in backend on the offscreen platform: the demo account
// answers two words of a section wrong, then works the review plan page: the manager's six day
// plans, playing and removing a word, the removed words, a day plan's dictation, a calendar cell
// marked reviewed, the CSV export and the guide; after a restart the removal and the mark hold.
// Then the texts: the day plans' names in the interface's language and after a switch, the review
// book's word count in a day plan's dictation, the calendar's source column wide and narrow.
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
const AppLocale kEnglish{QStringLiteral("en"), {}, {}};
const AppLocale kGerman{QStringLiteral("de"), {}, {}};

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

    // Two words of the demo section answered wrong; leaving the dictation rebuilds the review
    // plan from the answers, six review days.
    void answerTwoWordsWrongAndLeave(QStringList& wrong) {
        ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                                 QStringLiteral("Everyday English Words"), 1280));
        ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(2, wrong));
        click(QStringLiteral("dictation-back-button"));
        ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
        ASSERT_TRUE(waitFor([&] { return reviewDaysStored() == 6; }, 30000)) << reviewDaysStored();
    }

    // The day plan's dictation through its tile's menu, once the dictation page has loaded it.
    void dictateDayPlan(const QString& day) {
        click(QStringLiteral("review-plan-tile-menu-button-") + day);
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("review-plan-tile-dictate-") + day); }));
        click(QStringLiteral("review-plan-tile-dictate-") + day);
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
            << location().toStdString();
        ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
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
        const QList<QQuickItem*> found = allShown(prefix);
        return found.isEmpty() ? nullptr : found.first();
    }

    QString shownText(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    // The shown items whose names start with `prefix`.
    QList<QQuickItem*> allShown(const QString& prefix) const {
        QList<QQuickItem*> found;
        QList<QQuickItem*> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (!next->isVisible()) {
                continue;
            }
            if (next->objectName().startsWith(prefix) && next->width() > 0) {
                found << next;
            }
            pending.append(next->childItems());
        }
        return found;
    }

    // Each source cell of the calendar shows its text whole, or elides it and names it whole in
    // its tooltip.
    void expectSourcesReadable(const QString& where) {
        const QList<QQuickItem*> cells =
            allShown(QStringLiteral("chapter-review-calendar-source-cell-"));
        ASSERT_FALSE(cells.isEmpty()) << where.toStdString();
        for (QQuickItem* cell : cells) {
            const QString text = cell->property("fullText").toString();
            EXPECT_FALSE(text.isEmpty()) << where.toStdString();
            if (cell->property("truncated").toBool()) {
                EXPECT_EQ(cell->property("toolTipText").toString(), text)
                    << where.toStdString() << ": \"" << text.toStdString()
                    << "\" is cut without its full text in a tooltip";
            } else {
                EXPECT_EQ(cell->property("text").toString(), text) << where.toStdString();
            }
        }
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
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerTwoWordsWrongAndLeave(wrong));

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
    ASSERT_NO_FATAL_FAILURE(dictateDayPlan(day));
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

// GIVEN the demo account in English with two wrong answers
// WHEN it opens the review plan, switches to German and back, dictates a day plan and opens the
// calendar wide and narrow
// THEN the day plans read "Review plan <date>" and then "Wiederholungsplan <date>" in each
// language's date style, the day's word list counts the two words (not one per review day), and
// every source of the calendar reads whole or has its full text in a tooltip
TEST_F(ReviewScreensEndToEnd, dayPlansAreNamedInTheLanguageAndCountTheirWords) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(switchLanguage(kEnglish));
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerTwoWordsWrongAndLeave(wrong));

    ASSERT_NO_FATAL_FAILURE(openReviewPage(QStringLiteral("/home/review-manager")));
    ASSERT_TRUE(waitFor([&] { return page()->planTiles().size() == 6; }, 30000));
    const QString day = page()->planTiles().first().toMap().value(QStringLiteral("id")).toString();
    const QDate date = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    const QString name = QStringLiteral("review-plan-tile-name-") + day;
    ASSERT_TRUE(waitFor([&] { return shown(name); }));
    EXPECT_EQ(shownText(name), QStringLiteral("Review plan ") + date.toString(Qt::ISODate));

    ASSERT_NO_FATAL_FAILURE(switchLanguage(kGerman));
    EXPECT_TRUE(waitFor([&] {
        return shownText(name) ==
               QStringLiteral("Wiederholungsplan ") + date.toString(QStringLiteral("dd.MM.yyyy"));
    }, 30000)) << shownText(name).toStdString();
    screenshot(QStringLiteral("review_screens_e2e_texts_manager_de_1280.png"));
    ASSERT_NO_FATAL_FAILURE(switchLanguage(kEnglish));
    EXPECT_TRUE(waitFor([&] { return shownText(name).startsWith(QStringLiteral("Review plan ")); },
                        30000))
        << shownText(name).toStdString();

    // The day plan's dictation: its book counts the two words once each.
    ASSERT_NO_FATAL_FAILURE(dictateDayPlan(day));
    // The wide page's panel, on its word list, once the mode settings that entering opens over
    // the page are closed.
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("dictation-settings-close-button")));
    ASSERT_NO_FATAL_FAILURE(openStudyTab(0));
    const QString header = QStringLiteral("dictation-word-list-header");
    const bool headerShown = waitFor([&] { return shown(header); }, 30000);
    screenshot(QStringLiteral("review_screens_e2e_texts_word_list_1280.png"));
    ASSERT_TRUE(headerShown);
    EXPECT_TRUE(waitFor([&] { return shownText(header).endsWith(QStringLiteral(" · 2 words")); }))
        << shownText(header).toStdString();

    // The calendar's source column, wide and narrow.
    for (const int width : {1280, 420}) {
        window->resize(width, 800);
        ASSERT_NO_FATAL_FAILURE(openReviewTab(2));
        // The review days may all fall in the next month.
        const auto rowsShown = [&] {
            return !allShown(QStringLiteral("chapter-review-calendar-source-cell-")).isEmpty();
        };
        if (!waitFor(rowsShown, 10000)) {
            click(QStringLiteral("calendar-next-month"));
        }
        ASSERT_TRUE(waitFor(rowsShown, 30000)) << width;
        testing::waitForFrame(*window, 300);
        screenshot(QStringLiteral("review_screens_e2e_texts_calendar_%1.png").arg(width));
        expectSourcesReadable(QStringLiteral("calendar at %1 px").arg(width));
    }
}

}  // namespace
}  // namespace corvanta
