#pragma once

// What the vocabulary tab's end-to-end runs share: the scripted file pickers with a folder for
// their files, the tab's controller, opening the tab and answering its name dialog.

#include "app_end_to_end.h"

#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"
#include "scripted_file_dialogs.h"
#include "services/backup/file_dialogs.h"

#include <QTemporaryDir>

namespace corvanta {

class VocabularyEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
        ASSERT_TRUE(files.isValid());
        dialogs = std::make_shared<testing::ScriptedFileDialogs>();
        setFileDialogs(dialogs);
    }
    void TearDown() override {
        setFileDialogs(nullptr);
        AppEndToEnd::TearDown();
    }

    PersonalVocabularyController* vocabulary() const {
        QQuickItem* page = item(QStringLiteral("personal-vocabulary-page"));
        return page ? page->property("controller").value<PersonalVocabularyController*>() : nullptr;
    }

    void openVocabularyTab() {
        go(QStringLiteral("/vocabulary"));
        ASSERT_TRUE(waitFor(
            [&] {
                return vocabulary() && vocabulary()->isLoaded() && !vocabulary()->showsLoading() &&
                       shown(QStringLiteral("personal-vocabulary-hero"));
            },
            30000))
            << location().toStdString();
    }

    // Types into the name dialog's field (clearing what it holds) and confirms it.
    void answerNameDialog(const QString& text) {
        ASSERT_TRUE(
            waitFor([&] { return shownOne(QStringLiteral("personal-vocabulary-name-field")); }));
        QQuickItem* field = shownOne(QStringLiteral("personal-vocabulary-name-field"));
        field->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        field->setProperty("text", QString());
        for (const QChar ch : text) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        ASSERT_TRUE(waitFor([&] { return field->property("text").toString() == text; }));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-vocabulary-name-confirm")));
        ASSERT_TRUE(
            waitFor([&] { return !shownOne(QStringLiteral("personal-vocabulary-name-field")); }));
    }

    QTemporaryDir files;
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs;
};

}  // namespace corvanta
