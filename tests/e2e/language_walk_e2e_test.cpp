// The module's entry against the stand-in backend, signed in, in each of the seventeen interface
// languages: the pages the main rail, the account menu and the narrow window's bottom bar lead
// to show no raw interface key, no text drawn past its own item where the design does not elide
// it, and no Chinese outside a Chinese (or Japanese) interface. A screenshot of the first page in
// each language.
#include "app_end_to_end.h"

#include "l10n/app_locale.h"
#include "pages/main/main_page_layout_state.h"
#include "visible_text_items.h"

#include <QRegularExpression>

namespace corvanta {
namespace {

bool holdsHan(const QString& text) {
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if ((unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0x3400 && unit <= 0x4DBF)) {
            return true;
        }
    }
    return false;
}

// A word of the text shaped like a catalogue key ("common.delete").
bool holdsKeyShape(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("[\\s()（）:：,，]+"));
    for (const QString& word : text.split(spaces, Qt::SkipEmptyParts)) {
        if (UiI18n::isSemanticKey(word)) {
            return true;
        }
    }
    return false;
}

class LanguageWalkEndToEnd : public AppEndToEnd {
protected:
    // The shown text items under `root`, with their texts.
    QList<std::pair<QString, QQuickItem*>> textItemsUnder(QQuickItem* root) const {
        QList<std::pair<QString, QQuickItem*>> found;
        for (const auto& [item, text] : testing::visibleTextItems(*window)) {
            if (item->inherits("QQuickText") && root->isAncestorOf(item)) {
                found.append({text, item});
            }
        }
        return found;
    }

    // What is wrong with the texts on screen in `locale`, one line each.
    QStringList textFaults(const AppLocale& locale) const {
        const bool hanAllowed = locale.languageCode == QStringLiteral("zh") ||
                                locale.languageCode == QStringLiteral("ja");
        QStringList faults;
        for (const auto& [item, text] : testing::visibleTextItems(*window)) {
            if (holdsKeyShape(text)) {
                faults << QStringLiteral("raw key \"%1\" (%2)").arg(text, item->objectName());
            }
            // The splash's product name is drawn untranslated by design.
            const bool brand = item->objectName() == QStringLiteral("p-splash-subtitle");
            if (!hanAllowed && !brand && holdsHan(text)) {
                faults << QStringLiteral("Chinese \"%1\" (%2)").arg(text, item->objectName());
            }
            if (!item->inherits("QQuickText") || item->property("elide").toInt() != 0) {
                continue;
            }
            const QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const QRectF drawn = testing::drawnSceneRect(item);
            if (drawn.width() > own.width() + 1) {
                faults << QStringLiteral("\"%1\" drawn %2 px wide in %3 (%4)")
                              .arg(text)
                              .arg(drawn.width(), 0, 'f', 0)
                              .arg(own.width(), 0, 'f', 0)
                              .arg(item->objectName());
            }
        }
        faults.removeDuplicates();
        return faults;
    }

    // Waits until the page at `path` has shown its texts and settled.
    void settleOn(const QString& path) {
        ASSERT_TRUE(waitFor([&] { return location() == path; }, 15000))
            << path.toStdString() << " shows " << location().toStdString();
        QStringList before;
        // Settled: two looks a few frames apart read the same texts.
        waitFor(
            [&] {
                const QStringList now = testing::visibleTexts(*window);
                const bool same = !now.isEmpty() && now == before;
                before = now;
                testing::waitForFrame(*window, 150);
                return same;
            },
            10000);
    }

    void expectNoFaults(const AppLocale& locale, const QString& where) {
        const QStringList faults = textFaults(locale);
        EXPECT_TRUE(faults.isEmpty())
            << locale.toLanguageTag().toStdString() << " " << where.toStdString() << ":\n  "
            << faults.join(QStringLiteral("\n  ")).toStdString();
        if (!faults.isEmpty()) {
            QString file = where;
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            screenshot(QStringLiteral("language_walk_%1_%2.png").arg(locale.toLanguageTag(), file));
        }
    }

    // The rail's entries as the learner taps them, then the account menu's profile and settings.
    void walkIn(const AppLocale& locale) {
        const auto& items = mainPageDesktopItems();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString entry = QStringLiteral("primary-navigation-item:") + items[i].path;
            ASSERT_TRUE(waitFor([&] { return shown(entry); })) << entry.toStdString();
            for (int attempt = 0; attempt < 5 && location() != items[i].path; ++attempt) {
                click(entry);
                waitFor([&] { return location() == items[i].path; }, 3000);
            }
            ASSERT_NO_FATAL_FAILURE(settleOn(items[i].path));
            if (i == 0) {
                screenshot(QStringLiteral("language_walk_%1.png").arg(locale.toLanguageTag()));
                // The rail's own entry elides by design, but its label is short enough to fit.
                QQuickItem* toggle = shownOne(QStringLiteral("p-sidebar-navigation-toggle"));
                ASSERT_TRUE(toggle);
                for (const auto& [text, item] : textItemsUnder(toggle)) {
                    EXPECT_FALSE(item->property("truncated").toBool())
                        << locale.toLanguageTag().toStdString() << ": the rail's \""
                        << text.toStdString() << "\" is cut to " << item->width();
                }
            }
            expectNoFaults(locale, items[i].path);
        }
        const std::pair<const char*, const char*> menuPages[] = {
            {"account-menu-profile", "/profile"},
            {"account-menu-settings", "/secondary/settings.label"},
        };
        for (const auto& [entry, path] : menuPages) {
            // From the home, as the rail's first entry leads back to it.
            for (int attempt = 0; attempt < 5 && location() != QStringLiteral("/"); ++attempt) {
                click(QStringLiteral("primary-navigation-item:/"));
                waitFor([&] { return location() == QStringLiteral("/"); }, 3000);
            }
            ASSERT_NO_FATAL_FAILURE(
                openMenuTo(QStringLiteral("main-page-account-button"), QString::fromLatin1(entry)));
            expectNoFaults(locale, QStringLiteral("account menu"));
            ASSERT_NO_FATAL_FAILURE(clickSettled(QString::fromLatin1(entry)));
            ASSERT_NO_FATAL_FAILURE(settleOn(QString::fromLatin1(path)));
            expectNoFaults(locale, QString::fromLatin1(path));
        }
    }

    // The narrow window's bottom bar, one entry per branch.
    void walkNarrowIn(const AppLocale& locale) {
        window->resize(600, 800);
        for (int branch = 0; branch < kMainPageBranchCount; ++branch) {
            ASSERT_NO_FATAL_FAILURE(tapBottomBarEntry(branch));
            const QString root = mainPageBranchRootPath(branch);
            ASSERT_NO_FATAL_FAILURE(settleOn(root));
            expectNoFaults(locale, QStringLiteral("narrow ") + root);
        }
        window->resize(1280, 800);
        // The rail widens again with an animation: on once it holds its width.
        qreal last = -1;
        ASSERT_TRUE(waitFor(
            [&] {
                QQuickItem* toggle = shownOne(QStringLiteral("p-sidebar-navigation-toggle"));
                const qreal width = toggle ? toggle->width() : -1;
                const bool held = width > 0 && qFuzzyCompare(width, last);
                last = width;
                testing::waitForFrame(*window, 150);
                return held;
            },
            10000));
    }
};

// GIVEN the demo account signed in on a wide window WHEN the interface switches to each of the
// seventeen languages in turn and the learner walks the rail, the account menu's pages and,
// narrow, the bottom bar
// THEN no page shows a raw key, a text running past its item or a Chinese text where the
// language is not Chinese.
TEST_F(LanguageWalkEndToEnd, everyLanguageShowsItsOwnWholeTexts) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    const QList<AppLocale>& locales = supportedAppLocales();
    ASSERT_EQ(locales.size(), 17);
    for (const AppLocale& locale : locales) {
        SCOPED_TRACE(locale.toLanguageTag().toStdString());
        go(QStringLiteral("/"));
        ASSERT_NO_FATAL_FAILURE(switchLanguage(locale));
        ASSERT_NO_FATAL_FAILURE(walkIn(locale));
        go(QStringLiteral("/"));
        ASSERT_NO_FATAL_FAILURE(walkNarrowIn(locale));
    }
}

}  // namespace
}  // namespace corvanta
