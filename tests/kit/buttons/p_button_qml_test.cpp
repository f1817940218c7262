#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "p_button_base.h"
#include "qml_test_helpers.h"
#include "tessera_localization.h"

namespace {

using corvanta::testing::createQmlObjectFromSource;
using corvanta::testing::findItem;
using tessera::PButtonBase;

class PButtonQml : public ::testing::Test {
protected:
    void SetUp() override { m_engine.addImportPath("qrc:/"); }

    // The object of source under `import QtQuick; import Tessera`.
    std::unique_ptr<QObject> create(const QByteArray& body) {
        return createQmlObjectFromSource(m_engine, "import QtQuick\nimport Tessera\n" + body);
    }

    QQmlEngine m_engine;
};

// GIVEN every look, size and icon layout WHEN each loads THEN no QML warning appears.
TEST_F(PButtonQml, EveryLookLoadsWithoutWarnings) {
    const QByteArray looks[] = {
        "PButton { label: 'Save' }",
        "PButton { label: 'Save'; text: true; severity: PSeverity.Secondary }",
        "PButton { label: 'Save'; outlined: true; raised: true; size: PSize.Small }",
        "PButton { label: 'Save'; soft: true; severity: PSeverity.Danger; size: PSize.Large }",
        "PButton { label: 'Save'; raised: true; rounded: true; icon: 'check'; iconPos: "
        "PIconPos.Right }",
        "PButton { icon: 'close'; rounded: true; tooltip: 'Close' }",
        "PButton { label: 'Up'; icon: 'arrow_upward'; iconPos: PIconPos.Top; checked: true }",
        "PButton { label: 'Wait'; loading: true }",
        "PButton { label: 'Off'; disabled: true; contentAlignment: Qt.AlignLeft }",
        "PButton { label: 'Styled'; style: PButtonStyle { backgroundColor: 'white'; shape: "
        "PButtonStyle.Stadium; fixedSize: Qt.size(60, 60); elevation: 0 } }",
        "PButton { child: Component { Text { text: 'custom' } } }",
        "PButtonGroup { PButton { label: 'A'; rounded: true } PButton { label: 'B' } }",
    };
    for (const QByteArray& look : looks) {
        SCOPED_TRACE(look.constData());
        auto object = create(look);
        ASSERT_NE(object, nullptr);
    }
}

// GIVEN a button whose label comes from a binding on its parent WHEN created, before any frame
// THEN its implicit width already holds the whole label and its padding: popup menus measure
// their rows in the next turn, before the layouts' polish.
TEST_F(PButtonQml, CreatedButtonFitsItsLabelBeforeAnyFrame) {
    auto object = create(
        "Item { property string word: 'Export the word book as PDF'\n"
        "PButton { label: parent.word; text: true; size: PSize.Medium } }");
    ASSERT_NE(object, nullptr);
    auto* button = object->findChild<PButtonBase*>();
    ASSERT_NE(button, nullptr);
    QQuickItem* label = nullptr;
    for (QQuickItem* item : button->findChildren<QQuickItem*>()) {
        if (item->property("text").toString() == "Export the word book as PDF") {
            label = item;
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->implicitWidth(), button->minWidth());
    // The layout under the button rounds its width up to whole pixels.
    EXPECT_GE(button->contentWidth(), label->implicitWidth());
    EXPECT_LT(button->contentWidth(), label->implicitWidth() + 1);
    EXPECT_DOUBLE_EQ(button->implicitWidth(),
                     button->paddingLeft() + button->contentWidth() + button->paddingRight());
}

}  // namespace

namespace {

// A button (or group) shown in a window, with a spy on the first button's pressed().
class PButtonInWindow : public PButtonQml {
protected:
    PButtonBase* show(const QByteArray& body) {
        m_object = create(body);
        auto* item = qobject_cast<QQuickItem*>(m_object.get());
        if (!item) {
            return nullptr;
        }
        item->setParentItem(m_window.contentItem());
        m_window.resize(400, 200);
        m_window.show();
        EXPECT_TRUE(corvanta::testing::waitForFrame(m_window));
        auto* button = qobject_cast<PButtonBase*>(item);
        if (!button) {
            button = item->findChild<PButtonBase*>();
        }
        return button;
    }

    QPoint centreOf(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QQuickWindow m_window;
    std::unique_ptr<QObject> m_object;
};

// GIVEN an enabled, a disabled and a loading button WHEN each is clicked, and pressed with
// Enter, Return and Space while focused THEN only the enabled one emits pressed, once per input.
TEST_F(PButtonInWindow, ClickAndKeysEmitPressedOnlyWhenEnabled) {
    struct Case {
        const char* source;
        int expected;
    };
    const Case cases[] = {
        {"PButton { label: 'Go' }", 4},
        {"PButton { label: 'Go'; disabled: true }", 0},
        {"PButton { label: 'Go'; loading: true }", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        PButtonBase* button = show(c.source);
        ASSERT_NE(button, nullptr);
        QSignalSpy spy(button, &PButtonBase::pressed);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centreOf(button));
        button->forceActiveFocus();
        for (Qt::Key key : {Qt::Key_Enter, Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyClick(&m_window, key);
        }
        EXPECT_EQ(spy.count(), c.expected);
        // A disabled button never holds the focus, so keys cannot reach it either way.
        EXPECT_EQ(button->hasActiveFocus(), c.expected > 0);
    }
}

// GIVEN a focused button WHEN it shows THEN the focus ring surrounds it by the ring width,
// except for the contrast severity.
TEST_F(PButtonInWindow, FocusRingShowsExceptForContrast) {
    for (const char* severity : {"PSeverity.Primary", "PSeverity.Contrast"}) {
        SCOPED_TRACE(severity);
        PButtonBase* button =
            show(QByteArray("PButton { label: 'Go'; severity: ") + severity + " }");
        ASSERT_NE(button, nullptr);
        button->forceActiveFocus();
        QQuickItem* ring = findItem(button, "p-button-focus-ring");
        ASSERT_NE(ring, nullptr);
        const bool contrast = QByteArray(severity).contains("Contrast");
        EXPECT_EQ(ring->isVisible(), !contrast);
        if (!contrast) {
            EXPECT_DOUBLE_EQ(ring->width(), button->width() + 2 * button->focusRingWidth());
        }
    }
}

// GIVEN an icon-only button WHEN shown THEN it is a square of the size's height with zero
// padding; a loading button is drawn at 0.6 and shows the turning glyph.
TEST_F(PButtonInWindow, IconOnlyAndLoadingGeometry) {
    PButtonBase* iconOnly = show("PButton { icon: 'close'; rounded: true }");
    ASSERT_NE(iconOnly, nullptr);
    EXPECT_DOUBLE_EQ(iconOnly->width(), 35);
    EXPECT_DOUBLE_EQ(iconOnly->height(), 35);
    EXPECT_DOUBLE_EQ(iconOnly->paddingLeft(), 0);
    EXPECT_DOUBLE_EQ(iconOnly->iconPixelSize(), 20);
    EXPECT_DOUBLE_EQ(iconOnly->radiusTopLeft(), 17.5);

    PButtonBase* loading = show("PButton { label: 'Save'; loading: true }");
    ASSERT_NE(loading, nullptr);
    EXPECT_DOUBLE_EQ(loading->contentOpacity(), 0.6);
    EXPECT_NE(findItem(loading, "p-button-loading-icon"), nullptr);
    loading->setLoading(false);
    EXPECT_EQ(findItem(loading, "p-button-loading-icon"), nullptr);
}

// GIVEN a group of three buttons WHEN shown THEN the middle one is square without a left
// border, the outer corners keep their radius, and the row sits at the buttons' widths.
TEST_F(PButtonInWindow, GroupOfThreeJoinsCorners) {
    show("PButtonGroup { PButton { label: 'A' } PButton { label: 'B' } PButton { label: 'C' } }");
    auto* row = qobject_cast<QQuickItem*>(m_object.get());
    ASSERT_NE(row, nullptr);
    const QList<QQuickItem*> buttons = row->childItems();
    ASSERT_EQ(buttons.size(), 3);
    auto* first = qobject_cast<PButtonBase*>(buttons[0]);
    auto* middle = qobject_cast<PButtonBase*>(buttons[1]);
    auto* last = qobject_cast<PButtonBase*>(buttons[2]);
    EXPECT_DOUBLE_EQ(first->radiusTopLeft(), 8);
    EXPECT_DOUBLE_EQ(first->radiusTopRight(), 0);
    EXPECT_TRUE(first->borderLeft());
    EXPECT_DOUBLE_EQ(middle->radiusTopLeft() + middle->radiusBottomRight(), 0);
    EXPECT_FALSE(middle->borderLeft());
    EXPECT_DOUBLE_EQ(last->radiusBottomRight(), 8);
    EXPECT_FALSE(last->borderLeft());
    EXPECT_DOUBLE_EQ(middle->x(), first->width());
    EXPECT_DOUBLE_EQ(row->implicitWidth(), first->width() + middle->width() + last->width());
    EXPECT_DOUBLE_EQ(row->property("outerRadius").toDouble(), 6);
}

// GIVEN a resolver for "common.cancel" WHEN the icon-only flag is off and then on THEN the
// tooltip is absent and then the translated label; the semantic name is translated too.
TEST_F(PButtonInWindow, TooltipTranslatesTheLabelOnlyForTheIconOnlyFlag) {
    tessera::TesseraLocalization::setTextResolver([](const QString& key) -> std::optional<QString> {
        return key == "common.cancel" ? std::optional<QString>("取消") : std::nullopt;
    });
    PButtonBase* button = show("PButton { label: 'common.cancel'; icon: 'close' }");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->tooltipText(), QString());
    EXPECT_EQ(button->accessibleName(), QString("取消"));
    button->setIconOnly(true);
    EXPECT_EQ(button->tooltipText(), QString("取消"));
    tessera::TesseraLocalization::setTextResolver({});
}

// GIVEN a resolver that knows "common.delete" WHEN a button, a menu button and a rail entry show
// a data text named like that key through their plain properties THEN label, tooltip and
// accessible name keep the text as it is, while the key properties still translate.
TEST_F(PButtonInWindow, PlainLabelsAreNeverLookedUp) {
    tessera::TesseraLocalization::setTextResolver([](const QString& key) -> std::optional<QString> {
        return key == "common.delete" ? std::optional<QString>("删除") : std::nullopt;
    });
    PButtonBase* button = show("PButton { plainLabel: 'common.delete'; icon: 'close';"
                               " plainTooltip: 'common.delete'; tooltip: 'common.delete' }");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->translatedLabel(), QString("common.delete"));
    EXPECT_EQ(button->accessibleName(), QString("common.delete"));
    EXPECT_EQ(button->tooltipText(), QString("common.delete"));
    button->setPlainLabel({});
    button->setLabel(QStringLiteral("common.delete"));
    EXPECT_EQ(button->translatedLabel(), QString("删除"));

    auto menu = create("AppAnchoredPopupMenu { plainLabel: 'common.delete'; label: 'common.delete';"
                       " child: Item { width: 10; height: 10 } }");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->property("translatedLabel").toString(), QString("common.delete"));
    auto entry = create("PSidebarNavigationItem { plainLabel: 'common.delete';"
                        " plainTooltip: 'common.delete' }");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->property("translatedLabel").toString(), QString("common.delete"));
    EXPECT_EQ(entry->property("tooltipText").toString(), QString("common.delete"));
    tessera::TesseraLocalization::setTextResolver({});
}

// GIVEN an icon-only button, which has a tooltip, WHEN hovered THEN its tooltip is made and
// opens over the button with its label; before that no button has one (a page of buttons made
// a popup for each), and the label-only button beside it never does.
TEST_F(PButtonInWindow, TooltipOpensOverTheButtonThatHasOne) {
    // Clear of the window's corner, where the pointer rests when the window shows.
    show("Row { Item { width: 100; height: 40 }"
         " PButton { icon: 'close'; label: 'Close'; iconOnly: true }"
         " PButton { label: 'Save' } }");
    auto* row = qobject_cast<QQuickItem*>(m_object.get());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childItems().size(), 3);
    auto tooltipOf = [](QQuickItem* button) -> QObject* {
        for (QObject* object : button->findChildren<QObject*>()) {
            if (object->inherits("QQuickToolTip")) {
                return object;
            }
        }
        return nullptr;
    };
    QQuickItem* iconOnly = row->childItems()[1];
    QQuickItem* labelled = row->childItems()[2];
    EXPECT_EQ(tooltipOf(iconOnly), nullptr);

    QTest::mouseMove(&m_window, centreOf(labelled));
    QCoreApplication::processEvents();
    EXPECT_EQ(tooltipOf(labelled), nullptr);
    QTest::mouseMove(&m_window, centreOf(iconOnly));
    QObject* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = tooltipOf(iconOnly)) != nullptr; }, 3000));
    EXPECT_EQ(tip->property("text").toString(), QString("Close"));
    auto* anchor = tip->property("parent").value<QQuickItem*>();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->mapToScene({0, 0}), iconOnly->mapToScene({0, 0}));
    EXPECT_EQ(anchor->size(), iconOnly->size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 3000));

    // Made once: the pointer leaving and coming back finds the same tip.
    QTest::mouseMove(&m_window, centreOf(labelled));
    QTest::mouseMove(&m_window, centreOf(iconOnly));
    QCoreApplication::processEvents();
    EXPECT_EQ(tooltipOf(iconOnly), tip);
}

// GIVEN expand off and contentAlignment start WHEN laid out wider than its content THEN the
// button asks for the full width and its content starts at the left padding.
TEST_F(PButtonInWindow, StartAlignedContentFillsTheWidth) {
    PButtonBase* button =
        show("PButton { label: 'Go'; contentAlignment: Qt.AlignLeft; width: 300 }");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->fullWidth());
    EXPECT_DOUBLE_EQ(button->contentX(300 - 30, 40), 0);
    button->setContentAlignment(Qt::AlignHCenter);
    EXPECT_FALSE(button->fullWidth());
    EXPECT_DOUBLE_EQ(button->contentX(270, 40), 115);
}

}  // namespace
