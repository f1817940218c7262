// The module's entry against the stand-in backend on the offscreen platform: the section editor
// opened for the running section saves a changed mark into the practice data, and a word error
// report with a picture and an MP3 reaches the stand-in's reports.
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "app_end_to_end.h"

#include "models/dictation_selection.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "scripted_file_dialogs.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/detached_task.h"
#include "services/word_error_report/word_error_report.h"
#include "word_error_reports.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class DictationToolsEndToEnd : public AppEndToEnd {
protected:
    void openSection(int width) {
        ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                                 QStringLiteral("Everyday English Words"), width));
        ASSERT_TRUE(state()->currentTest && !state()->currentTest->wordsData.isEmpty());
    }
};

// GIVEN the demo account in a demo section WHEN the editor is opened for it (as the navigator's
// edit action does), one word's mark is flipped and the editor saves THEN the page closes and
// the practice data holds the new mark.
TEST_F(DictationToolsEndToEnd, theSectionEditorSavesAMarkIntoThePracticeData) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openSection(1280));
    const WordData first = state()->currentTest->wordsData.first();
    const DictationSelection selection = openEditorForTheRunningSection();
    ASSERT_FALSE(HasFailure());
    const QString status = QStringLiteral("dictation-edit-status-%1").arg(first.originalIndex);
    ASSERT_TRUE(waitFor([&] { return shown(status); }));
    screenshot(QStringLiteral("section_editor_e2e_1280.png"));
    click(status);
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* toggle = item(status);
        return toggle && toggle->property("text").toString() != (first.correct ? "\u2713" : "\u2717");
    }));
    // Under load a click can land before the toolbar has settled after the change and miss the
    // button; the save runs once however often it is pressed, so press until it has started.
    const QString save = QStringLiteral("dictation-edit-save-button");
    for (int attempt = 0; attempt < 3; ++attempt) {
        click(save);
        if (waitFor([&] {
                QQuickItem* button = item(save);
                return !button || !button->isEnabled();
            }, 5000)) {
            break;
        }
    }
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-section-editor-page")); }, 30000));
    EXPECT_EQ(location(), QStringLiteral("/dictation"));
    // The section in memory follows, and the stored section holds the mark.
    EXPECT_EQ(state()->currentTest->wordsData.first().correct, !first.correct);
    const auto stored = test::awaitOutcome(PracticeDataStorage::readCorpusSectionData(
        selection.chapterIndex, selection.corpusName, selection.testIndex));
    ASSERT_TRUE(stored.value && *stored.value) << "nothing stored";
    const Json& chapter = (**stored.value)["chapter"];
    const Json& words = chapter["chapter_data"][selection.testIndex]["words_data"];
    ASSERT_TRUE(words.is_array() && !words.empty()) << chapter.dump().substr(0, 400);
    EXPECT_EQ(words[0].value("correct", first.correct), !first.correct);
}

// GIVEN the demo account in a demo section WHEN the report form is opened from the page, a PNG
// and an MP3 are picked, a detail typed and the report sent THEN the form closes with thanks and
// the stand-in holds the report with its fields, the picture as WebP under its PNG name and the
// MP3 unchanged.
TEST_F(DictationToolsEndToEnd, aWordErrorReportWithAPictureAndAnMp3ReachesTheBackend) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QImage picture(1200, 1000, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString pngPath = files.filePath(QStringLiteral("wrong spelling.png"));
    ASSERT_TRUE(picture.save(pngPath, "PNG"));
    static const char kMp3[] = "ID3\x04\x00\x00\x00\x00\x00\x00 mp3 frames";
    const QByteArray mp3(kMp3, sizeof(kMp3) - 1);
    const QString mp3Path = files.filePath(QStringLiteral("读音.mp3"));
    {
        QFile out(mp3Path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(mp3);
    }
    auto picker = std::make_shared<testing::ScriptedFileDialogs>();
    picker->openPaths = {pngPath, mp3Path};
    setFileDialogs(picker);
    const qsizetype reportsBefore = testing::storedWordErrorReports(server.stateDir()).size();

    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openSection(1280));
    ASSERT_NO_FATAL_FAILURE(openWordErrorReport());
    click(QStringLiteral("word-error-report-attach"));
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("word-error-report-attachment-1")); }, 30000));
    const QString reported = shownText(QStringLiteral("word-error-report-original"));
    ASSERT_FALSE(reported.isEmpty());
    const QString detail = QStringLiteral("word-error-report-detail");
    ASSERT_NO_FATAL_FAILURE(type(detail, QStringLiteral("The translation is wrong.")));
    ASSERT_TRUE(waitFor([&] {
        return shownText(detail) == QStringLiteral("The translation is wrong.");
    })) << shownText(detail).toStdString();
    screenshot(QStringLiteral("word_error_report_e2e_1280.png"));
    // The submit button sits below the fold of the editor's scrolling column; while it sends it
    // shows the hourglass.
    const QString submit = QStringLiteral("word-error-report-submit");
    scrollIntoView(submit);
    ASSERT_NO_FATAL_FAILURE(tapUntil(submit, [&] {
        return !shown(QStringLiteral("word-error-report-form")) ||
               shownText(submit).startsWith(QChar(0x231B));
    }));
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("word-error-report-form")); }, 30000));
    EXPECT_TRUE(waitFor([&] {
        return testing::toastTexts().contains(
            UiI18n::tr(QStringLiteral("common.successful.feedback.thankSupport")));
    })) << testing::toastTexts().toStdString();
    setFileDialogs(nullptr);

    const auto reports = testing::storedWordErrorReports(server.stateDir());
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    const testing::StoredWordErrorReport& stored = reports.last();
    EXPECT_EQ(stored.fields["report_email"], "demo@corvanta.test");
    const Json wordData = Json::parse(stored.fields.value("word_data", std::string("{}")));
    EXPECT_EQ(wordData.value("word", std::string()), reported.toStdString());
    EXPECT_EQ(wordData.value("error_detail", std::string()), "The translation is wrong.");
    EXPECT_EQ(wordData.value("corpus_name", std::string()), kBook);
    ASSERT_EQ(stored.attachments.size(), 2);
    EXPECT_EQ(stored.attachments[0].first, "wrong spelling.png");
    EXPECT_TRUE(isWordErrorReportWebpBytes(stored.attachments[0].second));
    EXPECT_EQ(stored.attachments[1].first, QStringLiteral("读音.mp3"));
    EXPECT_EQ(stored.attachments[1].second, mp3);
}

}  // namespace
}  // namespace corvanta
