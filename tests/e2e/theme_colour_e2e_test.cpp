// The theme colour a learner picks in the appearance panel holds over a restart, as the
// interface language does, and the dictation's controls are drawn in it.
#include "app_end_to_end.h"

#include "preference_store.h"
#include "theme_controller.h"

namespace corvanta {
namespace {

constexpr QRgb kGreen = 0xFF10B981;

class ThemeColourEndToEnd : public AppEndToEnd {
protected:
    void openAppearancePanel() {
        go(QStringLiteral("/"));
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                           QStringLiteral("account-menu-color-config")));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-color-config")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tessera-theme-color-0")); }));
    }

    void closeAppearancePanel() {
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("tessera-configuration-close")));
        ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("tessera-configuration-drawer")); }));
    }

    // The colour drawn at a point of the item, below its centre (clear of a centred icon).
    QColor drawnBelowCentre(const QString& name) {
        QQuickItem* target = shownOne(name);
        if (!target) {
            return {};
        }
        const QPointF point =
            target->mapToScene(QPointF(target->width() / 2, target->height() * 0.82));
        const QImage image = window->grabWindow();
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor((point * ratio).toPoint());
    }
};

// GIVEN the demo account WHEN the learner picks the first colour in the appearance panel and the
// application starts again THEN the colour is still the one marked and the one the dictation's
// play button is drawn in.
TEST_F(ThemeColourEndToEnd, thePickedColourHoldsOverARestart) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openAppearancePanel());
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("tessera-theme-color-0")));
    ASSERT_TRUE(waitFor([&] {
        return ThemeController::instance()->primaryColor().rgba() == kGreen;
    }));
    ASSERT_NO_FATAL_FAILURE(closeAppearancePanel());

    // A new process starts on the defaults: the shared controller is taken back to them without
    // touching what is stored.
    {
        auto scratch = std::make_unique<MemoryPreferenceStore>();
        ThemeController::instance()->restoreChoicesFrom(*scratch);
        ThemeController::instance()->setPrimaryColor(
            QColor::fromRgba(ThemeController::kDefaultPrimary));
        ASSERT_NO_FATAL_FAILURE(restartSignedIn(1280, 800));
    }
    EXPECT_EQ(ThemeController::instance()->primaryColor().rgba(), kGreen);
    ASSERT_NO_FATAL_FAILURE(openAppearancePanel());
    EXPECT_TRUE(shownOne(QStringLiteral("tessera-theme-color-0"))->property("selected").toBool());
    EXPECT_FALSE(shownOne(QStringLiteral("tessera-theme-color-2"))->property("selected").toBool());
    screenshot(QStringLiteral("theme_colour_panel_after_restart.png"));
    ASSERT_NO_FATAL_FAILURE(closeAppearancePanel());

    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"), 1280));
    const QString play = QStringLiteral("dictation-bottom-play-button");
    ASSERT_TRUE(waitFor([&] { return shown(play); }));
    screenshot(QStringLiteral("theme_colour_dictation_header.png"));
    const QColor drawn = drawnBelowCentre(play);
    EXPECT_TRUE(drawn.green() > drawn.blue() && drawn.green() > drawn.red())
        << "the play button is drawn in " << drawn.name().toStdString();
    QQuickItem* bar = shownOne(QStringLiteral("dictation-wide-progress-bar"));
    QQuickItem* fill = bar ? testing::findItem(bar, QStringLiteral("p-progress-fill")) : nullptr;
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->property("color").value<QColor>().rgba(), kGreen);

    // The wrong-words page's filter and sort links.
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    click(QStringLiteral("dictation-back-button"));
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(clickRailEntry(QStringLiteral("/home/words-card")));
    for (const char* link : {"wrong-words-filter-button", "wrong-words-sort-button"}) {
        QQuickItem* button = nullptr;
        ASSERT_TRUE(waitFor([&] { return (button = shownOne(QLatin1String(link))) != nullptr; },
                            30000))
            << link;
        EXPECT_EQ(button->property("foreground").value<QColor>().rgba(), kGreen) << link;
    }
    screenshot(QStringLiteral("theme_colour_wrong_words.png"));
}

}  // namespace
}  // namespace corvanta
