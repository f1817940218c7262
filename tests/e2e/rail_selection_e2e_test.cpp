// The rail shows where the learner is: reached by the home's cards and the account menu, the
// account centre and the help centre mark the account entry at the rail's foot, and the tools
// without an entry of their own (statistics, data backup, the PDF word book) mark none, never
// Home.
#include "app_end_to_end.h"

#include "pages/main/main_page_layout_state.h"

namespace corvanta {
namespace {

class RailSelectionEndToEnd : public AppEndToEnd {
protected:
    // The rail's entries marked selected, by label, with "account" for the entry at its foot.
    QStringList markedEntries() const {
        QStringList marked;
        for (qsizetype i = 0; i < mainPageDesktopItems().size(); ++i) {
            QQuickItem* entry = shownOne(QStringLiteral("primary-navigation-item:") + mainPageDesktopItems()[i].path);
            if (entry && entry->property("selected").toBool()) {
                marked << UiI18n::tr(mainPageDesktopItems()[i].labelKey);
            }
        }
        QQuickItem* account = shownOne(QStringLiteral("main-page-account-button-entry"));
        if (account && account->property("selected").toBool()) {
            marked << QStringLiteral("account");
        }
        return marked;
    }

    void openHomeCard(const QString& card, const QString& route) {
        for (int attempt = 0; attempt < 4 && location() != route; ++attempt) {
            go(QStringLiteral("/"));
            ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/") && shown(card); }))
                << card.toStdString();
            // The shortcuts' row lays its cells out again as the home shows: a click before
            // that lands on the first cell's place.
            for (int frame = 0; frame < 5; ++frame) {
                testing::waitForFrame(*window, 100);
            }
            ASSERT_NO_FATAL_FAILURE(clickSettled(card));
            waitFor([&] { return location() == route; }, 5000);
        }
        ASSERT_EQ(location(), route) << card.toStdString();
    }

    void openAccountMenuEntry(const QString& entry, const QString& route) {
        go(QStringLiteral("/"));
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"), entry));
        ASSERT_NO_FATAL_FAILURE(clickSettled(entry));
        ASSERT_TRUE(waitFor([&] { return location() == route; })) << location().toStdString();
    }

    void expectMarked(const QString& page, const QStringList& expected) {
        QStringList marked;
        EXPECT_TRUE(waitFor([&] { return (marked = markedEntries()) == expected; }, 5000))
            << page.toStdString() << " marks [" << marked.join(u',').toStdString() << "]";
        screenshot(QStringLiteral("rail_selection_%1.png").arg(page));
    }
};

// GIVEN the demo account on a wide window WHEN it opens each page as a learner does THEN the
// rail marks that page's entry, the account entry for the account's pages, and none for a tool
// without an entry.
TEST_F(RailSelectionEndToEnd, theRailMarksThePageShown) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1920, 1000);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    expectMarked(QStringLiteral("home"), {UiI18n::tr(QStringLiteral("common.first.page.text"))});

    ASSERT_NO_FATAL_FAILURE(openAccountMenuEntry(QStringLiteral("account-menu-profile"),
                                                 QStringLiteral("/profile")));
    expectMarked(QStringLiteral("account_centre"), {QStringLiteral("account")});
    ASSERT_NO_FATAL_FAILURE(openAccountMenuEntry(QStringLiteral("account-menu-help"),
                                                 QStringLiteral("/secondary/help-center")));
    expectMarked(QStringLiteral("help_centre"), {QStringLiteral("account")});

    const std::pair<const char*, const char*> tools[] = {
        {"tools-feature-module-learning-statistics", "/home/learning-statistics"},
        {"tools-feature-module-data-backup", "/home/data-backup"},
    };
    for (const auto& [card, route] : tools) {
        ASSERT_NO_FATAL_FAILURE(openHomeCard(QLatin1String(card), QLatin1String(route)));
        expectMarked(QLatin1String(card), {});
    }
    ASSERT_NO_FATAL_FAILURE(openHomeCard(QStringLiteral("tools-feature-module-more-history"),
                                         QStringLiteral("/home/history")));
    expectMarked(QStringLiteral("history"), {UiI18n::tr(QStringLiteral("common.listen.history"))});

    // The PDF word book of ticked wrong words, from the wrong-words page's batch menu.
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    ASSERT_NO_FATAL_FAILURE(clickRailEntry(QStringLiteral("/home/words-card")));
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(0));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("wrong-words-batch-actions-menu"),
                                       QStringLiteral("wrong-words-export-selected")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("wrong-words-export-selected")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("pdf-word-book-scaffold")); }, 15000))
        << location().toStdString();
    // Its own route marks no entry; pushed over the wrong words, it keeps theirs.
    expectMarked(QStringLiteral("pdf_word_book"),
                 location() == QStringLiteral("/home/pdf-word-book")
                     ? QStringList()
                     : QStringList{UiI18n::tr(QStringLiteral("study.wrong.words.summary"))});
}

}  // namespace
}  // namespace corvanta
