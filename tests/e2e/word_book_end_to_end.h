// What the end-to-end tests that save the PDF word book share: the book's page controller, the
// batch PDF of the chosen wrong words, and the download through the scripted save dialog, read
// back with QtPdf. Only targets that link Qt6::Pdf include it.
#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>

#include <gtest/gtest.h>

#include "l10n/uii18n.h"
#include "pdf_read_back.h"
#include "scripted_file_dialogs.h"
#include "toast_texts.h"

namespace corvanta {

// `Base` is the test's fixture (AppEndToEnd or one built on it).
template <class Base>
class WordBookEndToEnd : public Base {
protected:
    using Base::Base;

    QObject* bookController() const {
        QQuickItem* page = this->shownOne(QStringLiteral("pdf-word-book-scaffold"));
        return page ? page->property("controller").value<QObject*>() : nullptr;
    }

    // Waits until the book's first preview page shows and nothing is being prepared over it.
    ::testing::AssertionResult previewShown() {
        if (!this->waitFor(
                [&] { return this->shown(QStringLiteral("pdf-word-book-preview-page-0")); },
                30000)) {
            return ::testing::AssertionFailure()
                   << "no preview at " << this->location().toStdString();
        }
        if (!this->waitFor(
                [&] { return !this->shown(QStringLiteral("pdf-word-book-generating-loading")); })) {
            return ::testing::AssertionFailure() << "still generating";
        }
        return ::testing::AssertionSuccess();
    }

    // Taps the wrong-words page's batch PDF of the chosen words until the word book's preview
    // shows (a tap can be lost under load). The batch menu opens by itself after a selection;
    // one closed again before its item was tapped is opened from the selection count.
    ::testing::AssertionResult openChosenWrongWordsBook() {
        const QString preview = QStringLiteral("pdf-word-book-preview-page-0");
        const QString exportItem = QStringLiteral("wrong-words-export-selected");
        for (int attempt = 0; attempt < 3 && !this->shown(preview); ++attempt) {
            if (!this->waitFor([&] { return this->shown(exportItem); }, 3000)) {
                this->click(QStringLiteral("wrong-words-batch-actions-menu"));
                this->waitFor([&] { return this->shown(exportItem); }, 3000);
            }
            if (this->shown(exportItem)) {
                this->click(exportItem);
            }
            this->waitFor([&] { return this->shown(preview); }, 20000);
        }
        return previewShown();
    }

    // Taps the first page's download button until the export has started (a tap can be lost
    // under load).
    void download() {
        testing::clearToasts();
        ASSERT_TRUE(this->waitFor([&] {
            QObject* controller = bookController();
            return controller && !controller->property("exporting").toBool();
        }));
        bool started = false;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            this->click(QStringLiteral("pdf-word-book-download-0"));
            started = this->waitFor(
                [&] { return bookController()->property("exporting").toBool(); }, 5000);
        }
        ASSERT_TRUE(started);
    }

    // The page's toast that the book was saved.
    bool waitForBookSaved(int timeoutMs = 60000) {
        return this->waitFor(
            [&] {
                return testing::toastTexts().contains(
                    UiI18n::tr(QStringLiteral("pdf.download.started")));
            },
            timeoutMs);
    }

    // Downloads the book into `path` through the scripted save dialog and reads it back once
    // the page says it was saved.
    testing::PdfReadBack downloadTo(testing::ScriptedFileDialogs& dialogs, const QString& path) {
        dialogs.savePath = path;
        download();
        if (this->HasFatalFailure()) {
            return {};
        }
        const bool saved = waitForBookSaved();
        EXPECT_TRUE(saved) << testing::toastTexts().toStdString();
        return saved ? testing::readPdfFile(path) : testing::PdfReadBack{};
    }
};

}  // namespace corvanta
