// The module's entry against the stand-in backend through a learner's month on the test clock:
// a fresh start, the login, a book and its plan, three sections practised on three days with
// wrong answers, the review plan's days and its dictation on day 2, two wrong words collected
// and edited, the statistics and the history, a second data folder, a local backup restored and
// the PDF word book of the wrong words. The application quits and starts again at every step,
// and the stored data at the end holds every answer typed once, on its day, with its result, and
// no answer that was not typed.
#include "vocabulary_end_to_end.h"

#include "pages/data_backup/data_backup_page_state.h"
#include "pages/learning_statistics/page/learning_statistics_page_controller.h"
#include "pages/review_plan/review_plan_page_controller.h"
#include "services/backup/daily_backup_service.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/time_of_day.h"
#include "toast_texts.h"
#include "web_engine_setup.h"
#include "word_book_end_to_end.h"

#include <QTemporaryDir>

#include <map>

namespace corvanta {
namespace {

const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

constexpr const char* kBook = "everyday-english-words";
constexpr qint64 kDay = 86400;
const QList<int> kReviewDays = {1, 2, 4, 7, 15, 30};

// One answer as the learner typed it.
struct TypedAnswer {
    QString book;
    QString sectionId;
    QString word;
    QString typed;
    int day = 0;
    bool correct() const { return typed.toLower() == word.toLower(); }
};

class LearnerMonthEndToEnd : public WordBookEndToEnd<VocabularyEndToEnd> {
protected:
    void SetUp() override {
        VocabularyEndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(folder.isValid());
        // Day 0 starts at noon today, so that no step of a day crosses midnight.
        const QDateTime now = QDateTime::currentDateTime();
        m_noonOffset = now.secsTo(QDateTime(now.date(), QTime(12, 0)));
        ASSERT_NO_FATAL_FAILURE(setServerDay());
        qputenv(kTestClockOffsetVariable, QByteArray::number(m_noonOffset));
        AppDirectories::setRootOverride(folder.path());
    }

    void TearDown() override {
        VocabularyEndToEnd::TearDown();
        test::awaitOutcome(PracticeDataStorage::whenWritesIdle());
        PracticeDataStorage::bindAccount(std::nullopt);
        PracticeDataStorage::clearMemoryCacheOnly();
        AppDirectories::setRootOverride(std::nullopt);
        qunsetenv(kTestClockOffsetVariable);
        applyTestClockOffset();
    }

    // Quits the application and starts it again on the day `day` of the month, on the same
    // data folder and login; the stand-in's clock moves with it.
    void restartOnDay(int day) {
        engine.reset();
        window.reset();
        test::awaitOutcome(PracticeDataStorage::whenWritesIdle());
        if (day != m_day) {
            m_day = day;
            ASSERT_NO_FATAL_FAILURE(setServerDay());
            qputenv(kTestClockOffsetVariable,
                    QByteArray::number(m_noonOffset + qint64(day) * kDay));
        }
        ASSERT_NO_FATAL_FAILURE(startApp());
        EXPECT_EQ(clockToday(), QDateTime::currentDateTime().addSecs(m_noonOffset).date().addDays(day));
        ASSERT_TRUE(waitFor(
            [&] {
                return AuthSessionController::instance() &&
                       AuthSessionController::instance()->isAuthenticated();
            },
            60000));
    }

    // The stand-in's clock on the same day; a busy stand-in may miss the first call.
    void setServerDay() {
        bool set = false;
        for (int attempt = 0; attempt < 3 && !set; ++attempt) {
            set = server.setClockOffset(m_noonOffset + qint64(m_day) * kDay);
        }
        ASSERT_TRUE(set) << server.outputLines().mid(server.outputLines().size() - 20)
                                .join(u'\n')
                                .toStdString();
    }

    QString dayKey(int day) const { return localDayKey(m_startSecond + qint64(day) * kDay); }

    // The active plan once the plan has loaded: the active stage holds only for a saved plan.
    void openActivePlan() {
        go(QStringLiteral("/study"));
        const QString card = QStringLiteral("word-book-grid-card-") + QLatin1String(kBook);
        ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
        click(card);
        ASSERT_TRUE(
            waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
            << location().toStdString();
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("active-plan-start-button")); }, 30000));
    }

    // Answers the words of the running section: the first `wrongCount` wrong, the rest right,
    // to the completion dialog; every answer is kept in `typed`.
    void practiseRunningSection(int wrongCount, const QString& shot) {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
        ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
        const QList<WordData> words = state()->wordList();
        ASSERT_GT(words.size(), wrongCount);
        const QString book = state()->corpusName;
        const QString section = state()->currentTest->id;
        QStringList wrong;
        ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(wrongCount, wrong));
        for (int i = 0; i < words.size(); ++i) {
            typed.push_back({book, section, words.at(i).word,
                             i < wrongCount ? QStringLiteral("zzq") : words.at(i).word, m_day});
        }
        ASSERT_NO_FATAL_FAILURE(answerTheRestRight(wrongCount));
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));
        screenshot(shot);
        click(QStringLiteral("dictation-completion-close"));
        ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-completion-retry")); }));
        click(QStringLiteral("dictation-back-button"));
        ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
    }

    // The practice buttons of the sections shown, by section id.
    QStringList shownSectionPractices() const {
        const QString prefix = QStringLiteral("dictation-section-practice-");
        QStringList ids;
        QList<QQuickItem*> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->objectName().startsWith(prefix) && next->isVisible() && next->width() > 0) {
                ids << next->objectName().mid(prefix.size());
            }
            pending.append(next->childItems());
        }
        return ids;
    }

    // The day's section of the plan: on the first day the active plan's start button begins the
    // book; later the plan's catalogue opens the first section not practised yet (the start
    // button continues where the last practice stopped).
    void practiseTodaysPlanSection(int wrongCount) {
        ASSERT_NO_FATAL_FAILURE(openActivePlan());
        screenshot(QStringLiteral("learner_month_day%1_plan.png").arg(m_day));
        QSet<QString> practised;
        for (const TypedAnswer& earlier : typed) {
            practised.insert(earlier.sectionId);
        }
        if (practised.isEmpty()) {
            click(QStringLiteral("active-plan-start-button"));
        } else {
            click(QStringLiteral("active-plan-other-sections-button"));
            const QString chapter = QStringLiteral("dictation-chapter-header-") +
                                    QLatin1String(kBook) + QStringLiteral("-0");
            ASSERT_TRUE(waitFor([&] { return shown(chapter); }, 30000));
            click(chapter);
            QString next;
            ASSERT_TRUE(waitFor(
                [&] {
                    for (const QString& id : shownSectionPractices()) {
                        if (!practised.contains(id)) {
                            next = id;
                            return true;
                        }
                    }
                    return false;
                },
                30000))
                << shownSectionPractices().join(u',').toStdString();
            screenshot(QStringLiteral("learner_month_day%1_catalogue.png").arg(m_day));
            click(QStringLiteral("dictation-section-practice-") + next);
        }
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
            << location().toStdString();
        ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
        ASSERT_EQ(state()->corpusName, QLatin1String(kBook));
        ASSERT_FALSE(practised.contains(state()->currentTest->id))
            << state()->currentTest->id.toStdString();
        ASSERT_NO_FATAL_FAILURE(practiseRunningSection(
            wrongCount, QStringLiteral("learner_month_day%1_completion.png").arg(m_day)));
    }

    // The words answered wrong on a day, in the order typed.
    QStringList wrongWordsOf(int day) const {
        QStringList words;
        for (const TypedAnswer& answer : typed) {
            if (answer.day == day && !answer.correct() && answer.book == QLatin1String(kBook)) {
                words << answer.word;
            }
        }
        return words;
    }

    ReviewPlanPageController* reviewPage() const {
        QQuickItem* found = item(QStringLiteral("review-plan-page"));
        return found ? qobject_cast<ReviewPlanPageController*>(
                           found->property("controller").value<QObject*>())
                     : nullptr;
    }

    void openReviewManager() {
        go(QStringLiteral("/home/review-manager"));
        ASSERT_TRUE(waitFor(
            [&] {
                return reviewPage() && reviewPage()->hasState() && !reviewPage()->isLoading();
            },
            30000))
            << location().toStdString();
    }

    // The review manager's day plans: each day key with the words its tile lists.
    std::map<QString, QStringList> reviewTiles() {
        std::map<QString, QStringList> tiles;
        for (const QVariant& tile : reviewPage()->planTiles()) {
            tiles[tile.toMap().value(QStringLiteral("id")).toString()];
        }
        for (auto& [day, words] : tiles) {
            // As the tile's edit action opens it.
            reviewPage()->openPlan(day, true);
            EXPECT_TRUE(waitFor([&, day = day] {
                return reviewPage()->manager()->selectedPlanId() == day &&
                       reviewPage()->detailKind() == QStringLiteral("plan") &&
                       !reviewPage()->detailWords().isEmpty();
            }, 30000)) << day.toStdString();
            for (const QVariant& word : reviewPage()->detailWords()) {
                words << word.toMap().value(QStringLiteral("word")).toString();
            }
            words.sort();
        }
        return tiles;
    }

    // The days on which the words answered wrong on `days` come back, as the plan should
    // schedule them: 1, 2, 4, 7, 15 and 30 days after each wrong answer.
    std::map<QString, QStringList> expectedTiles(const QList<int>& days) const {
        std::map<QString, QStringList> tiles;
        for (int day : days) {
            for (int offset : kReviewDays) {
                tiles[dayKey(day + offset)] << wrongWordsOf(day);
            }
        }
        for (auto& [day, words] : tiles) {
            words.sort();
        }
        return tiles;
    }

    static QString describe(const std::map<QString, QStringList>& tiles) {
        QString text;
        for (const auto& [day, words] : tiles) {
            text += day + u':' + words.join(u',') + u' ';
        }
        return text;
    }

    // Every stored answer entry of the book's sections, by section id and word.
    static std::map<std::pair<QString, QString>, QList<Json>> storedAnswers(const Json& book) {
        std::map<std::pair<QString, QString>, QList<Json>> answers;
        for (const Json& chapter : book) {
            const Json sections = chapter.value("chapter_data", Json::array());
            for (const Json& section : sections) {
                const QString id = jsonText(section.value("id", Json()));
                for (const Json& word : section.value("words_data", Json::array())) {
                    auto& entries =
                        answers[{id, jsonText(word.value("word", Json()))}];
                    for (const Json& entry : word.value("input_history", Json::array())) {
                        entries << entry;
                    }
                }
            }
        }
        return answers;
    }

    static QString jsonText(const Json& value) {
        if (value.is_string()) {
            return QString::fromStdString(value.get<std::string>());
        }
        return value.is_null() ? QString() : QString::fromStdString(value.dump());
    }

    // The stored practice data holds every typed answer once, on its day, with its result, and
    // no answer that was not typed.
    void expectEveryAnswerStoredOnce() {
        const auto outcome = test::awaitOutcome(PracticeDataStorage::readCorpusData());
        const std::shared_ptr<const Json> data = outcome.value.value_or(nullptr);
        ASSERT_TRUE(data);
        std::map<QString, std::map<std::pair<QString, QString>, QList<Json>>> stored;
        std::map<std::pair<QString, std::pair<QString, QString>>, int> expectedCount;
        for (const TypedAnswer& answer : typed) {
            if (!stored.count(answer.book)) {
                ASSERT_TRUE(data->contains(answer.book.toStdString())) << answer.book.toStdString();
                stored[answer.book] = storedAnswers((*data)[answer.book.toStdString()]);
            }
            ++expectedCount[{answer.book, {answer.sectionId, answer.word}}];
        }
        for (const TypedAnswer& answer : typed) {
            const QList<Json>& entries = stored[answer.book][{answer.sectionId, answer.word}];
            const std::string where = QStringLiteral("%1/%2/%3 typed %4 on day %5")
                                          .arg(answer.book, answer.sectionId, answer.word,
                                               answer.typed)
                                          .arg(answer.day)
                                          .toStdString();
            const int answersOfTheWord =
                expectedCount[{answer.book, {answer.sectionId, answer.word}}];
            // Each answer typed is stored once: the answer helper presses Enter again only while
            // the page has not taken the answer.
            EXPECT_EQ(entries.size(), answersOfTheWord) << where;
            int matching = 0;
            for (const Json& entry : entries) {
                const QString value = jsonText(entry.value("v", Json()));
                const qint64 second = entry.value("t", Json(0)).is_number()
                                          ? entry.value("t", Json(0)).get<qint64>()
                                          : 0;
                if (value == answer.typed &&
                    localDayKey(second) == dayKey(answer.day)) {
                    ++matching;
                    // The result as the review plan reads it: right when the text is the word.
                    EXPECT_EQ(value.toLower() == answer.word.toLower(), answer.correct()) << where;
                }
            }
            QStringList dumped;
            for (const Json& entry : entries) {
                dumped << QString::fromStdString(entry.dump());
            }
            EXPECT_GE(matching, 1) << where << ": " << dumped.join(u' ').toStdString();
            for (const Json& entry : entries) {
                const QString value = jsonText(entry.value("v", Json()));
                bool typedThat = false;
                for (const TypedAnswer& other : typed) {
                    typedThat = typedThat || (other.book == answer.book &&
                                              other.sectionId == answer.sectionId &&
                                              other.word == answer.word && other.typed == value);
                }
                EXPECT_TRUE(typedThat) << where << ": " << entry.dump();
            }
        }
    }

    // The wrong-words page once it has loaded; its controller.
    QObject* openWrongWordsPage() {
        go(QStringLiteral("/home/words-card"));
        QObject* controller = nullptr;
        EXPECT_TRUE(waitFor(
            [&] {
                QObject* page = item(QStringLiteral("wrong-words-page"));
                controller = page ? page->property("controller").value<QObject*>() : nullptr;
                return controller && shown(QStringLiteral("wrong-words-grid")) &&
                       !controller->property("isBusy").toBool() &&
                       !controller->property("isLoading").toBool();
            },
            30000))
            << location().toStdString();
        return controller;
    }

    static QStringList cardWords(QObject* wrongWords) {
        QStringList words;
        for (const QVariant& card : wrongWords->property("pageCards").toList()) {
            words << card.toMap().value(QStringLiteral("word")).toString();
        }
        return words;
    }

    // Every word answered wrong in the learner's book this month, sorted.
    QStringList allWrongWords() const {
        QStringList words;
        for (int day = 0; day <= m_day; ++day) {
            words << wrongWordsOf(day);
        }
        words.removeDuplicates();
        words.sort();
        return words;
    }

    // Ticks the first two wrong-word cards and collects them from the batch menu into
    // "My words"/"Month"; `collected` gets their words.
    void collectTwoWrongWords(QStringList& collected) {
        QObject* wrongWords = openWrongWordsPage();
        ASSERT_TRUE(wrongWords);
        QStringList cards = cardWords(wrongWords);
        QStringList sorted = cards;
        sorted.sort();
        EXPECT_EQ(sorted, allWrongWords());
        ASSERT_GE(cards.size(), 2);
        ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(0));
        ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(1));
        collected = cards.mid(0, 2);
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-add-personal")); }));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("wrong-words-add-personal")));
        QObject* panel = panelState(QStringLiteral("personal-vocabulary-favorite-dialog"));
        ASSERT_TRUE(panel) << "no favourite dialog";
        EXPECT_EQ(panel->property("pendingWordCount").toInt(), 2);
        ASSERT_NO_FATAL_FAILURE(chooseInChipField(
            QStringLiteral("personal-vocabulary-favorite-chapter-field"), QStringLiteral("My words")));
        ASSERT_NO_FATAL_FAILURE(chooseInChipField(
            QStringLiteral("personal-vocabulary-favorite-section-field"), QStringLiteral("Month")));
        ASSERT_TRUE(waitFor([&] { return panel->property("canConfirm").toBool(); }));
        screenshot(QStringLiteral("learner_month_day4_collect.png"));
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-confirm")));
        ASSERT_TRUE(waitFor(
            [&] { return !shown(QStringLiteral("personal-vocabulary-favorite-dialog")); }));
        ASSERT_TRUE(waitFor([&] { return vocabularyWords() == collected; }, 10000))
            << vocabularyWords().join(u',').toStdString();
    }

    // The words of the stored "My words"/"Month" section, and their translations.
    static QStringList vocabularyWords(QStringList* translations = nullptr) {
        QStringList words;
        for (const PersonalChapter& chapter : storedChapters()) {
            for (const PersonalTest& section : chapter.chapterData) {
                if (chapter.chapterName == QStringLiteral("My words") &&
                    section.name == QStringLiteral("Month")) {
                    for (const PersonalWord& word : section.wordsData) {
                        words << word.word;
                        if (translations) {
                            *translations << word.trans;
                        }
                    }
                }
            }
        }
        return words;
    }

    // Opens the collected section in the editor and types a new translation into each row;
    // the save keeps them.
    void editCollectedWords(const QStringList& collected, const QStringList& newTranslations) {
        ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
        ASSERT_NO_FATAL_FAILURE(sectionMenu(0, QStringLiteral("edit_test")));
        ASSERT_TRUE(waitFor(
            [&] { return editor() && editor()->isReady() && editor()->rowCount() == 2; }, 30000));
        const std::vector<qint64> rows = editor()->controller()->rowIds();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(editor()->controller()->words()[i].word, collected.value(i));
            QQuickItem* field = nullptr;
            ASSERT_TRUE(waitFor([&] {
                return (field = shownOne(QStringLiteral("trans-%1").arg(rows[i]))) != nullptr;
            }));
            field->forceActiveFocus();
            ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
            QTest::keySequence(window.get(), QKeySequence::SelectAll);
            for (const QChar ch : newTranslations.value(i)) {
                QTest::keyClick(window.get(), ch.toLatin1());
            }
            ASSERT_TRUE(waitFor([&] {
                return editor()->controller()->words()[i].trans == newTranslations.value(i);
            })) << editor()->controller()->words()[i].trans.toStdString();
        }
        screenshot(QStringLiteral("learner_month_day4_editor.png"));
        ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("editor-workflow-save-button"), [&] {
            return location() == QStringLiteral("/vocabulary");
        }));
        QStringList translations;
        ASSERT_TRUE(waitFor([&] {
            translations.clear();
            return vocabularyWords(&translations) == collected && translations == newTranslations;
        }, 10000))
            << translations.join(u',').toStdString();
    }

    // The words each day of the month put before the learner: the distinct words answered.
    qint64 wordsAnsweredOn(int day) const {
        QSet<QString> words;
        for (const TypedAnswer& answer : typed) {
            if (answer.day == day) {
                words.insert(answer.book + u'/' + answer.sectionId + u'/' + answer.word);
            }
        }
        return words.size();
    }

    // The statistics page, through the tools' navigation: its last seven days hold each day's
    // words as they were answered, and nothing on the days without practice.
    void expectStatisticsOfTheMonth() {
        ASSERT_NO_FATAL_FAILURE(openLearningStatisticsPage());
        QQuickItem* page = shownOne(QStringLiteral("learning-statistics-page"));
        ASSERT_TRUE(page);
        auto* controller = qobject_cast<LearningStatisticsPageController*>(
            page->property("controller").value<QObject*>());
        ASSERT_TRUE(controller);
        const auto daysShown = [&] {
            QString text;
            for (const LearningStatisticsDay& day : controller->lastSevenDays()->days()) {
                text += localDayKey(day.date.toSecsSinceEpoch()) + u'=' +
                        QString::number(day.learnedWords + day.reviewedWords) + u' ';
            }
            return text;
        };
        QString expected;
        for (int day = m_day - 6; day <= m_day; ++day) {
            expected += dayKey(day) + u'=' + QString::number(day >= 0 ? wordsAnsweredOn(day) : 0) +
                        u' ';
        }
        EXPECT_TRUE(waitFor([&] { return daysShown() == expected; }, 30000))
            << daysShown().toStdString() << " instead of " << expected.toStdString();
        EXPECT_TRUE(shown(QStringLiteral("learning-statistics-words-chart")));
        screenshot(QStringLiteral("learner_month_day%1_statistics.png").arg(m_day));
    }

    // What the month left in the stored data that a second folder must see too: every answer of
    // the learner's book, of the review book and the collected words with their translations.
    QString storedMonth() {
        const auto outcome = test::awaitOutcome(PracticeDataStorage::readCorpusData());
        const std::shared_ptr<const Json> data = outcome.value.value_or(nullptr);
        QString text;
        for (const char* book : {kBook, "review_corpus"}) {
            if (!data || !data->contains(book)) {
                text += QLatin1String(book) + QStringLiteral(" missing; ");
                continue;
            }
            for (const auto& [key, entries] : storedAnswers((*data)[book])) {
                text += key.first + u'/' + key.second + u':';
                for (const Json& entry : entries) {
                    text += jsonText(entry.value("t", Json())) + u'=' +
                            jsonText(entry.value("v", Json())) + u',';
                }
                text += u' ';
            }
        }
        QStringList translations;
        text += vocabularyWords(&translations).join(u',') + u'|' + translations.join(u',');
        return text;
    }

    DataBackupPageState* openBackupPage() {
        go(QStringLiteral("/home/data-backup"));
        DataBackupPageState* state = nullptr;
        EXPECT_TRUE(waitFor([&] {
            QQuickItem* page = item(QStringLiteral("data-backup-page"));
            state = page ? qobject_cast<DataBackupPageState*>(
                               page->property("pageState").value<QObject*>())
                         : nullptr;
            return state && state->initialized() && !state->anyLoading();
        }, 30000)) << "the data backup page did not load";
        return state;
    }

    void waitBackupIdle(DataBackupPageState* page) {
        ASSERT_TRUE(
            waitFor([&] { return !page->operationRunning() && !page->anyLoading(); }, 60000));
    }

    // Makes a local backup on the data backup page, then restores it after the confirmation.
    void backUpAndRestore() {
        DataBackupPageState* page = openBackupPage();
        ASSERT_TRUE(page);
        ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-current-backup"),
                                         [&] { return page->operationRunning(); }));
        ASSERT_NO_FATAL_FAILURE(waitBackupIdle(page));
        const auto manualIndex = [&] {
            const auto& files = page->localFiles();
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (!files[i].isCurrent && !DailyBackupService::isDailyFile(files[i]) &&
                    !DailyBackupService::isCloudRestoreFile(files[i])) {
                    return int(i);
                }
            }
            return -1;
        };
        ASSERT_TRUE(waitFor([&] { return manualIndex() >= 0; }));
        screenshot(QStringLiteral("learner_month_day%1_backup.png").arg(m_day));
        dialogs->savePath.clear();  // the restore's offered copy is declined
        testing::clearToasts();
        ASSERT_NO_FATAL_FAILURE(
            tapUntil(QStringLiteral("data-backup-local-use-%1").arg(manualIndex()),
                     [&] { return shown(QStringLiteral("app-confirm-confirm")); }));
        click(QStringLiteral("app-confirm-confirm"));
        ASSERT_TRUE(waitFor([&] {
            return testing::toastTexts().contains(
                UiI18n::tr(QStringLiteral("current.data.exported.backupLoadedSuccessfully")));
        }, 30000)) << testing::toastTexts().toStdString();
        ASSERT_NO_FATAL_FAILURE(waitBackupIdle(page));
    }

    // Ticks every wrong word, opens the PDF word book of them and saves the book the stand-in
    // makes; QtPdf reads it back.
    testing::PdfReadBack wrongWordsPdf(const QString& path) {
        QObject* wrongWords = openWrongWordsPage();
        EXPECT_TRUE(wrongWords);
        if (!wrongWords) {
            return {};
        }
        // Ticked by the select-all box, tapped again only while it does not show every word
        // ticked: a second tap would untick them.
        QQuickItem* selectAll = shownOne(QStringLiteral("wrong-words-select-all"));
        EXPECT_TRUE(selectAll);
        const auto allTicked = [&] {
            return selectAll && selectAll->property("checkState").toInt() == Qt::Checked;
        };
        for (int attempt = 0; attempt < 5 && selectAll && !allTicked(); ++attempt) {
            click(QStringLiteral("wrong-words-select-all"));
            waitFor(allTicked, 3000);
        }
        EXPECT_TRUE(allTicked());
        EXPECT_TRUE(openChosenWrongWordsBook());
        screenshot(QStringLiteral("learner_month_day%1_word_book.png").arg(m_day));
        return downloadTo(*dialogs, path);
    }

    QTemporaryDir folder;
    QTemporaryDir secondFolder;
    std::vector<TypedAnswer> typed;
    qint64 m_noonOffset = 0;
    qint64 m_startSecond = 0;
    int m_day = 0;
};

// GIVEN a fresh start on the test clock WHEN the learner signs in, adds "Everyday English Words"
// and creates its plan, practises the plan's sections on days 0, 1 and 2 with wrong answers,
// dictates the review plan's day on day 2, collects two wrong words and edits them, looks at the
// statistics and the history, signs in on a second data folder, backs it up and restores it, and
// saves the PDF word book of the wrong words THEN the review plan lists each day's wrong words on
// days 1, 2, 4, 7, 15 and 30 after it, day 2's review takes the wrong words of days 0 and 1, the
// statistics count each day's words, the second folder holds the same month, the restored
// backup too, the book has every wrong word on a page, and the stored data holds every answer
// typed once, with its result, and nothing else; the application starts again before every step.
TEST_F(LearnerMonthEndToEnd, aMonthOfPracticeOnTheTestClock) {
    // Day 0: a fresh start on "/" (startApp asserts it), the login, then the book and its plan.
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    m_startSecond = clockSecsSinceEpoch();
    EXPECT_EQ(localDayKey(m_startSecond),
              localDayKey(QDateTime::currentSecsSinceEpoch() + m_noonOffset));
    screenshot(QStringLiteral("learner_month_day0_signed_in.png"));
    ASSERT_NO_FATAL_FAILURE(restartOnDay(0));
    ASSERT_NO_FATAL_FAILURE(createPlanFromTheHub(QLatin1String(kBook)));
    screenshot(QStringLiteral("learner_month_day0_plan_created.png"));

    // Days 0 and 1: the plan's section of the day, with wrong answers; the review plan takes
    // each day's wrong words on its six review days.
    ASSERT_NO_FATAL_FAILURE(restartOnDay(0));
    ASSERT_NO_FATAL_FAILURE(practiseTodaysPlanSection(2));
    ASSERT_NO_FATAL_FAILURE(restartOnDay(0));
    ASSERT_NO_FATAL_FAILURE(openReviewManager());
    EXPECT_TRUE(waitFor([&] { return reviewPage()->planTiles().size() == 6; }, 30000));
    EXPECT_EQ(describe(reviewTiles()), describe(expectedTiles({0})));
    screenshot(QStringLiteral("learner_month_day0_review_plan.png"));

    ASSERT_NO_FATAL_FAILURE(restartOnDay(1));
    ASSERT_NO_FATAL_FAILURE(practiseTodaysPlanSection(2));
    ASSERT_NO_FATAL_FAILURE(restartOnDay(1));
    ASSERT_NO_FATAL_FAILURE(openReviewManager());
    {
        // Day 1's own review day is today: it stays listed with day 0's words.
        const auto expected = expectedTiles({0, 1});
        EXPECT_TRUE(waitFor([&] { return reviewPage()->planTiles().size() == int(expected.size()); },
                            30000))
            << reviewPage()->planTiles().size();
        EXPECT_EQ(describe(reviewTiles()), describe(expected));
    }
    screenshot(QStringLiteral("learner_month_day1_review_plan.png"));

    // Day 2: the review plan's day takes the wrong words of days 0 and 1; then the plan's
    // third section.
    ASSERT_NO_FATAL_FAILURE(restartOnDay(2));
    ASSERT_NO_FATAL_FAILURE(openReviewManager());
    const QString today = dayKey(2);
    const QString dictate = QStringLiteral("review-plan-tile-dictate-") + today;
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-plan-tile-menu-button-") + today); },
                        30000));
    // The manager's view is made as its tab first shows: a tap while it settles is lost, and
    // the learner taps again.
    for (int attempt = 0; attempt < 3 && !shown(dictate); ++attempt) {
        click(QStringLiteral("review-plan-tile-menu-button-") + today);
        waitFor([&] { return shown(dictate); }, 5000);
    }
    ASSERT_TRUE(shown(dictate));
    click(dictate);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    EXPECT_EQ(state()->corpusName, QStringLiteral("review_corpus"));
    QStringList reviewWords;
    for (const WordData& word : state()->wordList()) {
        reviewWords << word.word;
    }
    reviewWords.sort();
    QStringList dueWords = wrongWordsOf(0) + wrongWordsOf(1);
    dueWords.sort();
    EXPECT_EQ(reviewWords, dueWords);
    ASSERT_NO_FATAL_FAILURE(
        practiseRunningSection(0, QStringLiteral("learner_month_day2_review_completion.png")));
    ASSERT_NO_FATAL_FAILURE(restartOnDay(2));
    ASSERT_NO_FATAL_FAILURE(practiseTodaysPlanSection(1));

    // Day 4: two wrong words collected into the personal vocabulary, then edited in the editor.
    ASSERT_NO_FATAL_FAILURE(restartOnDay(4));
    QStringList collected;
    ASSERT_NO_FATAL_FAILURE(collectTwoWrongWords(collected));
    ASSERT_NO_FATAL_FAILURE(restartOnDay(4));
    const QStringList newTranslations = {QStringLiteral("n. first of the month"),
                                         QStringLiteral("n. second of the month")};
    ASSERT_NO_FATAL_FAILURE(editCollectedWords(collected, newTranslations));

    // Day 4 still: the statistics page shows the month's days, the history its sections.
    ASSERT_NO_FATAL_FAILURE(restartOnDay(4));
    ASSERT_NO_FATAL_FAILURE(expectStatisticsOfTheMonth());
    ASSERT_NO_FATAL_FAILURE(restartOnDay(4));
    ASSERT_NO_FATAL_FAILURE(expectHistoryWrongWords(
        QStringLiteral("Everyday English Words"), wrongWordsOf(0).size(), false,
        QStringLiteral("learner_month_day4_history_%1.png")));

    // Day 7: a second data folder on the same account takes the whole month from the cloud.
    ASSERT_NO_FATAL_FAILURE(restartOnDay(7));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    const QString month = storedMonth();
    ASSERT_TRUE(secondFolder.isValid());
    ASSERT_NO_FATAL_FAILURE(useFolder(secondFolder.path(), true));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    EXPECT_TRUE(waitFor([&] { return storedMonth() == month; }, 60000))
        << storedMonth().toStdString() << "\ninstead of\n" << month.toStdString();
    ASSERT_NO_FATAL_FAILURE(restartOnDay(7));
    {
        QObject* wrongWords = openWrongWordsPage();
        ASSERT_TRUE(wrongWords);
        QStringList cards = cardWords(wrongWords);
        cards.sort();
        EXPECT_EQ(cards, allWrongWords());
        screenshot(QStringLiteral("learner_month_day7_second_folder.png"));
    }

    // A local backup of the second folder, made and restored: the month is as it was.
    ASSERT_NO_FATAL_FAILURE(restartOnDay(7));
    ASSERT_NO_FATAL_FAILURE(backUpAndRestore());
    ASSERT_NO_FATAL_FAILURE(restartOnDay(7));
    EXPECT_EQ(storedMonth(), month);

    // The PDF word book of the wrong words: every word on a page of the saved book.
    ASSERT_TRUE(kWebEngineInitialised);
    ASSERT_NO_FATAL_FAILURE(restartOnDay(7));
    const testing::PdfReadBack book = wrongWordsPdf(folder.filePath(QStringLiteral("month.pdf")));
    ASSERT_TRUE(book.loaded);
    EXPECT_TRUE(book.allA4());
    for (const QString& word : allWrongWords()) {
        int pages = 0;
        for (qsizetype page = 0; page < book.pageCount(); ++page) {
            pages += book.pageHolds(page, word) ? 1 : 0;
        }
        EXPECT_EQ(pages, 1) << word.toStdString() << " in " << book.pageTexts.join(u'|').toStdString();
    }

    // Day 15: the review plan still holds every day from today on, each with its words.
    ASSERT_NO_FATAL_FAILURE(restartOnDay(15));
    ASSERT_NO_FATAL_FAILURE(openReviewManager());
    {
        std::map<QString, QStringList> expected;
        for (const auto& [day, words] : expectedTiles({0, 1, 2})) {
            if (day >= dayKey(15)) {
                expected[day] = words;
            }
        }
        std::map<QString, QStringList> upcoming;
        for (const auto& [day, words] : reviewTiles()) {
            if (day >= dayKey(15)) {
                upcoming[day] = words;
            }
        }
        EXPECT_EQ(describe(upcoming), describe(expected));
        screenshot(QStringLiteral("learner_month_day15_review_plan.png"));
    }

    // At the end of the month, after a last start: every answer once, with its result. (Day 29: on
    // day 30 the first day's words leave the review plan, and the review book with them.)
    ASSERT_NO_FATAL_FAILURE(restartOnDay(29));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(expectEveryAnswerStoredOnce());
}

}  // namespace
}  // namespace corvanta
