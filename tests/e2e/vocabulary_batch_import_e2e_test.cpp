// The module's entry against the stand-in backend on the offscreen platform: the demo account
// imports a chapter on the vocabulary tab, whose batch import opens as a dialog on a wide window.
// Two GBK files picked through the scripted picker join under their names, the switch to GBK
// reads them again, and the list is created; on a narrow window the batch import is a page,
// where a UTF-16LE file reads under "utf-16le". Screenshots wide and narrow.
#include "fixture_files.h"
#include "vocabulary_end_to_end.h"

#include <QStringEncoder>

namespace corvanta {
namespace {

class VocabularyBatchImportEndToEnd : public VocabularyEndToEnd {
protected:
    // The chapter import through the add-chapter menu and the name dialog.
    void importChapter(const QString& name) {
        ASSERT_NO_FATAL_FAILURE(
            openMenuTo(QStringLiteral("personal-vocabulary-add-chapter-action"),
                       QStringLiteral("personal-vocabulary-add-batch_import_words")));
        ASSERT_NO_FATAL_FAILURE(
            clickSettled(QStringLiteral("personal-vocabulary-add-batch_import_words")));
        ASSERT_NO_FATAL_FAILURE(answerNameDialog(name));
    }

    QString fieldText() const {
        QQuickItem* field = shownOne(QStringLiteral("batch-import-content-field"));
        return field ? field->property("text").toString() : QString();
    }

    // Taps until the field shows what the tap should bring: a tap during a layout is lost.
    void tapUntil(const QString& name, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
            if (shownOne(name)) {
                testing::clickCentre(window.get(), shownOne(name));
            }
            if (waitFor(done, 5000)) {
                return;
            }
        }
        ASSERT_TRUE(done()) << name.toStdString() << ": " << fieldText().toStdString();
    }

    void chooseEncoding(const QString& id) {
        const QString entry = QStringLiteral("batch-import-encoding-") + id;
        for (int attempt = 0; attempt < 5 && !shownOne(entry); ++attempt) {
            testing::clickCentre(window.get(),
                                 shownOne(QStringLiteral("batch-import-encoding-menu")));
            waitFor([&] { return shownOne(entry) != nullptr; }, 3000);
        }
        ASSERT_NO_FATAL_FAILURE(clickSettled(entry));
    }

    QString file(const QString& name, const QByteArray& content) {
        return testing::writeFixtureFile(files.filePath(name), content);
    }
};

// GIVEN a fresh start and the demo login WHEN the learner imports a chapter, picks a GBK ".txt"
// and a GBK ".csv", switches the encoding from UTF-8 to GBK and creates the list THEN both files
// show under their names in Chinese and the dialog closes; on a narrow window the import is the
// page "vocabulary-batch-import" and a UTF-16LE file reads under "utf-16le".
TEST_F(VocabularyBatchImportEndToEnd, picksFilesInTheirEncodingAsADialogAndAsAPage) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());

    ASSERT_NO_FATAL_FAILURE(importChapter(QStringLiteral("Fruit")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("batch-vocabulary-import-card")); }))
        << location().toStdString();
    EXPECT_TRUE(shown(QStringLiteral("batch-import-heading")));

    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    dialogs->openPaths = {
        file("fruit.txt", gbk.encode(QStringLiteral("apple, 苹果\nbanana, 香蕉"))),
        file("more.csv", gbk.encode(QStringLiteral("pear, 梨")))};
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-import-button"), [&] {
        return fieldText().startsWith(QStringLiteral("## fruit\n"));
    }));
    // Read as UTF-8 first: the Chinese is not there yet.
    EXPECT_TRUE(fieldText().contains(QStringLiteral("\n\n## more\n")));
    EXPECT_FALSE(fieldText().contains(QStringLiteral("苹果")));

    ASSERT_NO_FATAL_FAILURE(chooseEncoding(QStringLiteral("gbk")));
    ASSERT_TRUE(waitFor([&] {
        return fieldText() ==
               QStringLiteral("## fruit\napple, 苹果\nbanana, 香蕉\n\n## more\npear, 梨");
    })) << fieldText().toStdString();
    screenshot(QStringLiteral("vocabulary_batch_import_e2e_dialog_wide.png"));

    // The list is created and handed over: the dialog closes, the editor's page opens.
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-generate-button"), [&] {
        return !shown(QStringLiteral("batch-vocabulary-import-card"));
    }));
    ASSERT_TRUE(waitFor([&] {
        return location().contains(QStringLiteral("vocabulary-chapter-import"));
    })) << location().toStdString();
    QMetaObject::invokeMethod(router(), "maybePop");
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/vocabulary"); }))
        << location().toStdString();
    // The editor's controller took the three words; until its page is there they wait as the
    // chapter's import draft.
    ASSERT_TRUE(waitFor([&] {
        const auto& drafts = vocabulary()->importDrafts();
        return drafts.size() == 1 && drafts.front().chapterName == QStringLiteral("Fruit") &&
               drafts.front().words.size() == 3;
    }));

    // Narrow: the batch import is a page; one UTF-16LE file under "utf-16le".
    window->resize(480, 800);
    // The tab builds its narrow layout anew: its buttons are other items once that is drawn.
    for (int frame = 0; frame < 5; ++frame) {
        testing::waitForFrame(*window, 200);
    }
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_NO_FATAL_FAILURE(importChapter(QStringLiteral("Birds")));
    ASSERT_TRUE(waitFor([&] {
        return location().endsWith(QStringLiteral("/vocabulary-batch-import")) &&
               shown(QStringLiteral("batch-import-content-field"));
    })) << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseEncoding(QStringLiteral("utf-16le")));
    QByteArray utf16 = QByteArray("\xFF\xFE", 2);
    for (const QChar ch : QStringLiteral("owl, 猫头鹰")) {
        utf16.append(static_cast<char>(ch.unicode() & 0xFF));
        utf16.append(static_cast<char>(ch.unicode() >> 8));
    }
    dialogs->openPaths = {file("birds.csv", utf16)};
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-import-button"),
                                     [&] { return fieldText() == QStringLiteral("owl, 猫头鹰"); }));
    screenshot(QStringLiteral("vocabulary_batch_import_e2e_page_narrow.png"));
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-generate-button"), [&] {
        return !location().endsWith(QStringLiteral("/vocabulary-batch-import"));
    }));
}

}  // namespace
}  // namespace corvanta
