#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "qml_test_helpers.h"
#include "sliced_document_preload.h"

namespace {

using namespace std::chrono_literals;

// The fixture's documents in resources under qrc:/PreloadFixture/, Parts/ a module of its own.
QUrl fixture(const char* document) {
    return QUrl(QStringLiteral("qrc:/PreloadFixture/") + QString::fromLatin1(document));
}

const QUrl kPage = fixture("Page.qml");

class SlicedDocumentPreloadTest : public ::testing::Test {
protected:
    SlicedDocumentPreloadTest() { engine.addImportPath(QStringLiteral("qrc:/")); }

    // Runs the event loop a turn at a time until `done` holds (ten seconds at most), and
    // records how many documents each turn that loaded any loaded.
    std::vector<qsizetype> runTurnsUntil(const velo::SlicedDocumentPreload& preload,
                                         const std::function<bool()>& done) {
        std::vector<qsizetype> perTurn;
        // A turn waits for the next event: the worker's walk, the preload's timer or this one.
        QTimer wake;
        wake.start(100);
        QElapsedTimer since;
        since.start();
        while (!done() && since.elapsed() < 10000) {
            const qsizetype before = preload.loaded().size();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (preload.loaded().size() > before) {
                perTurn.push_back(preload.loaded().size() - before);
            }
        }
        return perTurn;
    }

    // Turns enough for a zero timer to have fired, without waiting for any event.
    static void runIdleTurns() {
        for (int turn = 0; turn < 20; ++turn) {
            QCoreApplication::processEvents();
        }
    }

    QQmlEngine engine;
};

TEST_F(SlicedDocumentPreloadTest, LoadsWhatThePageUsesLeavesFirstWithinItsSlice) {
    struct Case {
        std::chrono::milliseconds slice;
        std::vector<qsizetype> perTurn;
    };
    // A slice of nothing loads one document a turn; a long one loads them all in one.
    for (const Case& c : {Case{0ms, {1, 1, 1, 1, 1}}, Case{1h, {5}}}) {
        SCOPED_TRACE(c.slice.count());
        QQmlEngine pageEngine;
        pageEngine.addImportPath(QStringLiteral("qrc:/"));
        corvanta::testing::QmlWarningCollector warnings(&pageEngine);
        // GIVEN a page that uses a module's document, an inline component, a singleton and,
        // through them, documents shared by several; a document named only in a comment and
        // in a string
        velo::SlicedDocumentPreload preload(&pageEngine, kPage, c.slice);
        QSignalSpy finished(&preload, &velo::SlicedDocumentPreload::finished);

        // WHEN it runs
        preload.start();
        EXPECT_TRUE(preload.loaded().isEmpty()) << "nothing before the next turn";
        const std::vector<qsizetype> perTurn =
            runTurnsUntil(preload, [&] { return preload.isFinished(); });

        // THEN every document the page uses loaded once, each after the ones it uses, the page
        // last; the singleton with the first that uses it, and the unused one not at all
        EXPECT_EQ(perTurn, c.perTurn);
        EXPECT_EQ(finished.count(), 1);
        const QList<QUrl>& loaded = preload.loaded();
        ASSERT_EQ(loaded.size(), 5) << QUrl::toStringList(loaded).join(' ').toStdString();
        const auto at = [&](const char* document) { return loaded.indexOf(fixture(document)); };
        for (const auto& [user, used] :
             {std::pair{"Middle.qml", "Leaf.qml"}, std::pair{"Card.qml", "Leaf.qml"},
              std::pair{"Parts/Part.qml", "Middle.qml"}, std::pair{"Page.qml", "Parts/Part.qml"},
              std::pair{"Page.qml", "Card.qml"}}) {
            EXPECT_GE(at(used), 0) << used;
            EXPECT_LT(at(used), at(user)) << used << " before " << user;
        }
        EXPECT_EQ(loaded.last(), kPage);
        EXPECT_EQ(at("Palette.qml"), -1);
        EXPECT_EQ(at("Unused.qml"), -1);
        // AND the page is ready to be made, as if it had loaded at once
        QQmlComponent page(&pageEngine, kPage);
        EXPECT_EQ(page.status(), QQmlComponent::Ready) << page.errorString().toStdString();
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

TEST_F(SlicedDocumentPreloadTest, StopsWhenToldAndLeavesThePageItsOwnLoad) {
    // GIVEN a preload of a document a turn that has loaded two
    velo::SlicedDocumentPreload preload(&engine, kPage, 0ms);
    QSignalSpy finished(&preload, &velo::SlicedDocumentPreload::finished);
    preload.start();
    runTurnsUntil(preload, [&] { return preload.loaded().size() == 2; });
    ASSERT_EQ(preload.loaded().size(), 2);

    // WHEN it is stopped (the learner opened the page), twice
    preload.stop();
    preload.stop();
    runIdleTurns();

    // THEN it loaded nothing more, finished once, and does not start again
    EXPECT_TRUE(preload.isFinished());
    EXPECT_EQ(finished.count(), 1);
    preload.start();
    runIdleTurns();
    EXPECT_EQ(preload.loaded().size(), 2);
    // AND the page's own load takes the rest
    QQmlComponent page(&engine, kPage);
    EXPECT_EQ(page.status(), QQmlComponent::Ready) << page.errorString().toStdString();
}

TEST_F(SlicedDocumentPreloadTest, FinishesOnADocumentThatIsNotThere) {
    // GIVEN a document missing from the resources
    velo::SlicedDocumentPreload preload(&engine, fixture("Missing.qml"), 0ms);

    // WHEN it runs, THEN it tried that one and finished
    preload.start();
    runTurnsUntil(preload, [&] { return preload.isFinished(); });
    EXPECT_TRUE(preload.isFinished());
    EXPECT_EQ(preload.loaded(), QList<QUrl>{fixture("Missing.qml")});
}

}  // namespace
