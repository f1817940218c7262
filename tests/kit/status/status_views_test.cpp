#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "font_match_log.h"
#include "p_splash_fonts.h"
#include "qml_test_helpers.h"
#include "tessera_localization.h"
#include "tessera_theme_provider.h"

namespace {

using corvanta::testing::createQmlObjectFromSource;
using corvanta::testing::findItem;

class StatusViewsTest : public ::testing::Test {
protected:
    void SetUp() override { m_engine.addImportPath("qrc:/"); }

    QQuickItem* load(const QByteArray& body) {
        m_object = createQmlObjectFromSource(m_engine, "import QtQuick\nimport Tessera\n" + body);
        return qobject_cast<QQuickItem*>(m_object.get());
    }

    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_object;
};

TEST_F(StatusViewsTest, AnimatedSplashShowsSubtitleOrStatusLine) {
    // GIVEN two splashes 1000 wide, one with a blank message and one with a message
    QQuickItem* root = load(R"(
        Column {
            PSplashAnimated {
                objectName: "blank"; width: 1000; windowWidth: 1000
                messages: ["   "]; showSubtitle: true; logoFirst: ""; logoSecond: "Anta"
            }
            PSplashAnimated {
                objectName: "busy"; width: 1000; windowWidth: 1000
                messages: ["Loading"]; progress: 0.999; showProgress: true; showSubtitle: true
            }
            PSplashAnimated { objectName: "bare" }
        }
    )");
    ASSERT_NE(root, nullptr);
    QQuickItem* blank = findItem(root, "blank");
    QQuickItem* busy = findItem(root, "busy");

    // THEN the blank one shows the product name at 40 and only the orange half of the logo
    EXPECT_TRUE(findItem(blank, "p-splash-subtitle")->isVisible());
    EXPECT_FALSE(findItem(blank, "p-splash-status")->isVisible());
    EXPECT_EQ(findItem(blank, "p-splash-subtitle")->property("font").value<QFont>().pixelSize(),
              40);
    EXPECT_FALSE(findItem(blank, "p-splash-logo-first")->isVisible());
    EXPECT_TRUE(findItem(blank, "p-splash-logo-second")->isVisible());

    // AND the other shows the status line in place of the product name, blue bar running
    EXPECT_FALSE(findItem(busy, "p-splash-subtitle")->isVisible());
    EXPECT_EQ(findItem(busy, "p-splash-status")->property("text").toString(), "Loading 99%");
    EXPECT_EQ(findItem(busy, "p-splash-logo-first")->property("font").value<QFont>().pixelSize(),
              48);
    QQuickItem* blue = findItem(busy, "p-splash-segment-blue");
    EXPECT_TRUE(blue->property("running").toBool());
    EXPECT_FALSE(findItem(busy, "p-splash-segment-green")->property("running").toBool());
    EXPECT_GE(blue->width(), 18);
    EXPECT_LE(blue->width(), 36);

    // AND a splash outside any window takes the narrow sizes and shows nothing below the bars
    QQuickItem* bare = findItem(root, "bare");
    EXPECT_EQ(findItem(bare, "p-splash-logo-first")->property("font").value<QFont>().pixelSize(),
              36);
    EXPECT_FALSE(findItem(bare, "p-splash-subtitle")->isVisible());
    EXPECT_FALSE(findItem(bare, "p-splash-status")->isVisible());
}

TEST_F(StatusViewsTest, AnimatedSplashFindsTheFontsMadeForItsWindow) {
    // GIVEN a text scale no other test uses, so that the splash's sizes are new to the font cache
    tessera::TesseraThemeProvider* theme = tessera::TesseraThemeProvider::instance();
    const double factor = theme->textScaler().factor;
    theme->setTextScaleFactor(1.37);
    struct Case {
        const char* name;
        double windowWidth;
        bool madeBeforehand;
    };
    // Wide and narrow windows give the logo and the name different sizes.
    const Case cases[] = {{"fonts made for the window", 1280, true},
                          {"fonts not made", 500, false}};
    for (const Case& c : cases) {
        if (c.madeBeforehand) {
            tessera::makePSplashAnimatedFonts(c.windowWidth, "Corv", "Anta", theme->textScaler());
        }

        // WHEN the splash is made and laid out in that window, showing the product name
        corvanta::testing::FontMatchLog log;
        QQuickItem* root = load(QByteArray(R"(
            PSplashAnimated {
                width: 1000; windowWidth: )") +
                                QByteArray::number(c.windowWidth) + R"(
                messages: []; showSubtitle: true
            })");
        ASSERT_NE(root, nullptr) << c.name;

        // THEN with its fonts made it asks the font database for none; without, it does
        if (c.madeBeforehand) {
            EXPECT_TRUE(log.requests().empty()) << c.name << ":\n" << log.describe().toStdString();
        } else {
            EXPECT_FALSE(log.requests().empty()) << c.name;
        }
    }
    theme->setTextScaleFactor(factor);
}

TEST_F(StatusViewsTest, StaticSplashDrawsFirstMessageAndScalesLogoDown) {
    // GIVEN a narrow static splash with a message, and one with a domain logo
    QQuickItem* root = load(R"(
        Column {
            PSplashStatic {
                objectName: "narrow"; width: 60; windowWidth: 1000
                messages: [" Ready ", "later"]; showSubtitle: true
            }
            PSplashStatic {
                objectName: "domain"; windowWidth: 1000
                logoFirst: "corvanta"; logoSecond: "x.com"; showSubtitle: true
            }
        }
    )");
    ASSERT_NE(root, nullptr);
    QQuickItem* narrow = findItem(root, "narrow");

    // THEN the first message replaces the product name and the logo fits the 60 px
    EXPECT_EQ(findItem(narrow, "p-splash-status")->property("text").toString(), "Ready");
    EXPECT_FALSE(findItem(narrow, "p-splash-subtitle")->isVisible());
    QQuickItem* logo = findItem(narrow, "p-splash-logo");
    EXPECT_LE(logo->implicitWidth(), 60.001);
    EXPECT_LT(logo->property("fitScale").toDouble(), 1.0);

    // AND the domain logo uses the static domain sizes
    QQuickItem* domain = findItem(root, "domain");
    EXPECT_EQ(findItem(domain, "p-splash-logo-first")->property("font").value<QFont>().pixelSize(),
              30);
    EXPECT_TRUE(findItem(domain, "p-splash-subtitle")->isVisible());
}

TEST_F(StatusViewsTest, ProgressBarFillsLabelsAndSweeps) {
    QQuickItem* root = load(R"(
        Column {
            width: 200
            PProgressBar { objectName: "half"; width: 200; height: 20; value: 0.5; valueIsFraction: true; showValue: true }
            PProgressBar { objectName: "over"; width: 200; height: 9; value: 150; showValue: true }
            PProgressBar { objectName: "open"; width: 200; height: 3 }
        }
    )");
    ASSERT_NE(root, nullptr);
    const QColor textColor = tessera::TesseraThemeProvider::instance()->data().textColor;

    QQuickItem* half = findItem(root, "half");
    EXPECT_DOUBLE_EQ(findItem(half, "p-progress-fill")->width(), 100);
    QQuickItem* halfLabel = findItem(half, "p-progress-label");
    EXPECT_EQ(halfLabel->property("text").toString(), "50%");
    EXPECT_EQ(halfLabel->property("color").value<QColor>(), textColor);
    EXPECT_EQ(halfLabel->property("font").value<QFont>().pixelSize(), 12);

    QQuickItem* over = findItem(root, "over");
    EXPECT_DOUBLE_EQ(findItem(over, "p-progress-fill")->width(), 200);
    QQuickItem* overLabel = findItem(over, "p-progress-label");
    EXPECT_EQ(overLabel->property("text").toString(), "150%");
    EXPECT_EQ(overLabel->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(overLabel->property("font").value<QFont>().pixelSize(), 11);

    // Without a value the sweep box replaces the fill, inside the track.
    QQuickItem* open = findItem(root, "open");
    EXPECT_FALSE(findItem(open, "p-progress-fill")->isVisible());
    EXPECT_FALSE(findItem(open, "p-progress-label")->isVisible());
    QQuickItem* box = findItem(open, "p-indeterminate-box");
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->width(), 70);
    EXPECT_DOUBLE_EQ(box->height(), 3);
    EXPECT_GE(box->x(), 0);
    EXPECT_LE(box->x() + box->width(), 200);
}

TEST_F(StatusViewsTest, SpinnerAnnouncesTranslatedLabelAndValue) {
    // GIVEN a text hook and two spinners
    tessera::TesseraLocalization::setTextResolver(
        [](const QString& text) -> std::optional<QString> { return "[" + text + "]"; });
    QQuickItem* root = load(R"(
        Row {
            PProgressSpinner { objectName: "open"; size: 20; strokeWidth: 2.2 }
            PProgressSpinner { objectName: "known"; value: 42.6; semanticLabel: "sync" }
        }
    )");
    ASSERT_NE(root, nullptr);

    // THEN the default label is translated and only a value is announced
    QQuickItem* open = findItem(root, "open");
    EXPECT_EQ(open->property("accessibleLabel").toString(), "[Loading]");
    EXPECT_EQ(open->property("accessibleValue").toString(), "");
    EXPECT_DOUBLE_EQ(open->width(), 20);
    QQuickItem* known = findItem(root, "known");
    EXPECT_EQ(known->property("accessibleLabel").toString(), "[sync]");
    EXPECT_EQ(known->property("accessibleValue").toString(), "43%");
    EXPECT_NEAR(findItem(known, "p-progress-spinner-ring")->property("sweep").toDouble(),
                0.426 * 360, 1e-6);
    tessera::TesseraLocalization::setTextResolver(nullptr);
}

}  // namespace
