// The module's entry against the stand-in backend: texts of the running application in one
// language, an open dialog following a change of language, and titles and labels shown whole
// wherever their row has room, at phone, tablet and desktop widths.
#include "app_end_to_end.h"

#include "toast_texts.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"

#include <QQuickItem>

namespace corvanta {
namespace {

using testing::findItem;

const AppLocale kEnglish{QStringLiteral("en"), {}, {}};
const AppLocale kChinese{QStringLiteral("zh"), QStringLiteral("Hans"), {}};

class TextsEndToEnd : public AppEndToEnd {
protected:
    QString buttonLabel(const QString& name) const {
        QQuickItem* button = item(name);
        return button ? button->property("translatedLabel").toString() : QString();
    }

    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
};

void collectTexts(QQuickItem* root, QList<QQuickItem*>& texts) {
    if (!root || !root->isVisible() || root->opacity() <= 0) {
        return;
    }
    if (root->inherits("QQuickText")) {
        texts.append(root);
    }
    for (QQuickItem* child : root->childItems()) {
        collectTexts(child, texts);
    }
}

bool isRow(const QQuickItem* item) {
    const QString type = QString::fromLatin1(item->metaObject()->className());
    return type.contains(QLatin1String("RowLayout")) ||
           type.startsWith(QLatin1String("QQuickRow")) ||
           type.contains(QLatin1String("GridLayout"));
}

// The width a row has left over: its own width less what its shown children take.
double freeWidthOfRow(const QQuickItem* row) {
    double used = 0;
    int shown = 0;
    for (const QQuickItem* child : row->childItems()) {
        if (child->isVisible() && child->width() > 0) {
            used += child->width();
            ++shown;
        }
    }
    const double spacing =
        row->property("spacing").isValid() ? row->property("spacing").toDouble() : 0;
    return row->width() - used - spacing * qMax(0, shown - 1);
}

// Elided texts that could have been shown whole: the nearest row around the text had at least
// the missing width free.
QStringList needlesslyElided(QQuickItem* page) {
    QList<QQuickItem*> texts;
    collectTexts(page, texts);
    QStringList found;
    for (QQuickItem* text : texts) {
        if (!text->property("truncated").toBool()) {
            continue;
        }
        const double missing = text->implicitWidth() - text->width();
        for (QQuickItem* up = text->parentItem(); up && up != page; up = up->parentItem()) {
            if (isRow(up)) {
                if (freeWidthOfRow(up) >= missing) {
                    found << QStringLiteral("\"%1\" (%2 px short, %3 px free)")
                                 .arg(text->property("text").toString())
                                 .arg(missing)
                                 .arg(freeWidthOfRow(up));
                }
                break;
            }
        }
    }
    return found;
}

// The app bar's title text, none while the bar is still being built.
QQuickItem* titleIn(QQuickItem* toolbar) {
    QList<QQuickItem*> texts;
    collectTexts(toolbar, texts);
    for (QQuickItem* text : texts) {
        if (text->objectName().startsWith(QLatin1String("tool-page-title-"))) {
            return text;
        }
    }
    return nullptr;
}

// The app bar's title: shown whole while the gap between the back button and the actions holds
// it, and never under the search field or the other actions.
void expectTitleClear(QQuickItem* page, const QString& where) {
    QQuickItem* toolbar = findItem(page, QStringLiteral("tool-page-app-bar-toolbar"));
    ASSERT_TRUE(toolbar) << where.toStdString();
    QQuickItem* actions = findItem(toolbar, QStringLiteral("tool-page-app-bar-actions"));
    QQuickItem* title = titleIn(toolbar);
    ASSERT_TRUE(title) << where.toStdString();
    const QRectF titleRect = title->mapRectToItem(toolbar, QRectF(0, 0, title->width(), 1));
    if (actions && actions->isVisible() && actions->width() > 0) {
        const QRectF actionRect = actions->mapRectToItem(toolbar, actions->boundingRect());
        EXPECT_LE(titleRect.right(), actionRect.left())
            << where.toStdString() << ": the title runs under the actions";
    }
    if (title->property("truncated").toBool()) {
        QQuickItem* back = findItem(toolbar, QStringLiteral("tool-page-app-bar-back-button"));
        const double start = back && back->isVisible()
                                 ? back->mapRectToItem(toolbar, back->boundingRect()).right()
                                 : 0;
        const double end = actions && actions->isVisible() && actions->width() > 0
                               ? actions->mapRectToItem(toolbar, actions->boundingRect()).left()
                               : toolbar->width();
        EXPECT_LT(end - start, title->implicitWidth())
            << where.toStdString() << ": \"" << title->property("text").toString().toStdString()
            << "\" is elided with " << (end - start) << " px between the bar's buttons (width "
            << title->width() << ", its row " << title->parentItem()->implicitWidth() << " / "
            << title->parentItem()->width() << ")";
    }
}

// GIVEN a confirm dialog open over the tools home, asked with keys as the login page asks
// WHEN the learner switches the interface from Chinese to English
// THEN the open dialog's title, message and both buttons show the English texts
TEST_F(TextsEndToEnd, anOpenDialogFollowsALanguageSwitch) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(switchLanguage(kChinese));
    QQuickItem* page = item(QStringLiteral("corvanta-root-view"));
    ASSERT_TRUE(page);
    std::optional<bool> answer;
    auto pending = showAppConfirm(page, QStringLiteral("common.remove.local.accountRecords"),
                                  QStringLiteral("common.clear.login.recordConfirmation"),
                                  QStringLiteral("common.removing.records"));
    pending.then([&](bool value) { answer = value; });
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }, 5000));
    const auto shownTexts = [&] {
        return QStringList{text(QStringLiteral("app-confirm-title")),
                           text(QStringLiteral("app-confirm-message")),
                           buttonLabel(QStringLiteral("app-confirm-cancel")),
                           buttonLabel(QStringLiteral("app-confirm-confirm"))};
    };
    const QStringList expectedChinese{
        QString::fromUtf8("清除本地账号记录"),
        QString::fromUtf8("确定清除本机保存的登录记录吗？清除后需重新验证登录。"),
        QString::fromUtf8("取消"), QString::fromUtf8("清除记录")};
    EXPECT_EQ(shownTexts(), expectedChinese);
    screenshot(QStringLiteral("texts_e2e_dialog_chinese.png"));

    ASSERT_NO_FATAL_FAILURE(switchLanguage(kEnglish));

    const QStringList expectedEnglish{
        UiI18n::tr(QStringLiteral("common.remove.local.accountRecords")),
        UiI18n::tr(QStringLiteral("common.clear.login.recordConfirmation")),
        UiI18n::tr(QStringLiteral("common.cancel")),
        UiI18n::tr(QStringLiteral("common.removing.records"))};
    for (qsizetype i = 0; i < expectedEnglish.size(); ++i) {
        EXPECT_NE(expectedEnglish[i], expectedChinese[i]);
    }
    EXPECT_TRUE(waitFor([&] { return shownTexts() == expectedEnglish; }, 3000))
        << shownTexts().join(QStringLiteral(" | ")).toStdString();
    screenshot(QStringLiteral("texts_e2e_dialog_english.png"));

    click(QStringLiteral("app-confirm-cancel"));
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_FALSE(*answer);
}

// GIVEN message toasts on screen in Chinese, one composed from a key and a data argument WHEN
// the learner switches the interface to English THEN the toasts on screen show their titles and
// messages in English, the argument as it was; a message that is no interface text stays
TEST_F(TextsEndToEnd, aToastOnScreenFollowsALanguageSwitch) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(switchLanguage(kChinese));
    testing::clearToasts();
    const QString key = QStringLiteral("common.download.cancelled");
    const QString composedKey = QStringLiteral("help.copied");
    const QString data = QStringLiteral("common.delete <b>x</b>");
    AppInfoMessage::showSuccess(UiI18n::tr(key));
    AppInfoMessage::showSuccess(UiI18n::tr(composedKey, {data}));
    AppInfoMessage::showInfo(QStringLiteral("Lesson <b>1</b>"));
    const QString chinese = UiI18n::tr(key);
    const QString chineseComposed = UiI18n::tr(composedKey, {data});
    const QString chineseTitle = UiI18n::tr(QStringLiteral("common.success.message"));
    ASSERT_TRUE(waitFor(
        [&] {
            const QStringList shownTexts = testing::visibleTexts(*window);
            return shownTexts.contains(chinese) && shownTexts.contains(chineseTitle) &&
                   shownTexts.contains(chineseComposed);
        },
        5000))
        << testing::visibleTexts(*window).join(u'|').toStdString();
    screenshot(QStringLiteral("texts_e2e_toast_chinese.png"));

    ASSERT_NO_FATAL_FAILURE(switchLanguage(kEnglish));
    const QString english = UiI18n::tr(key);
    const QString englishTitle = UiI18n::tr(QStringLiteral("common.success.message"));
    ASSERT_NE(english, chinese);
    EXPECT_TRUE(waitFor(
        [&] {
            const QStringList shownTexts = testing::visibleTexts(*window);
            return shownTexts.contains(english) && shownTexts.contains(englishTitle) &&
                   !shownTexts.contains(chinese) && !shownTexts.contains(chineseComposed) &&
                   shownTexts.contains(QStringLiteral("Copied: ") + data) &&
                   shownTexts.contains(QStringLiteral("Lesson <b>1</b>"));
        },
        5000))
        << testing::visibleTexts(*window).join(u'|').toStdString();
    screenshot(QStringLiteral("texts_e2e_toast_english.png"));
    testing::clearToasts();
}

// GIVEN the English interface WHEN the login page shows its agreement line THEN its pieces stand
// apart by a space ("… agree to User Agreement Privacy Policy"); in Chinese they run together
TEST_F(TextsEndToEnd, agreementPiecesJoinAsTheLanguageDoes) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    const auto gaps = [&] {
        const auto left = [&](const QString& name) {
            QQuickItem* piece = item(name);
            return piece ? piece->mapToScene(QPointF(0, 0)).x() : -1;
        };
        const auto right = [&](const QString& name) {
            QQuickItem* piece = item(name);
            return piece ? piece->mapToScene(QPointF(piece->width(), 0)).x() : -1;
        };
        return std::pair{left(QStringLiteral("login-user-agreement")) -
                             right(QStringLiteral("login-agreement-text")),
                         left(QStringLiteral("login-privacy-policy")) -
                             right(QStringLiteral("login-user-agreement"))};
    };
    for (const AppLocale& locale : {kEnglish, kChinese}) {
        ASSERT_NO_FATAL_FAILURE(switchLanguage(locale));
        go(QStringLiteral("/login"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-privacy-policy")); }));
        const bool english = locale.languageCode == QStringLiteral("en");
        screenshot(english ? QStringLiteral("texts_e2e_agreement_english.png")
                           : QStringLiteral("texts_e2e_agreement_chinese.png"));
        const auto [afterText, afterUserLink] = gaps();
        if (english) {
            EXPECT_GT(afterText, 2);
            EXPECT_GT(afterUserLink, 2);
        } else {
            EXPECT_NEAR(afterText, 0, 0.5);
            EXPECT_NEAR(afterUserLink, 0, 0.5);
        }
    }
}

class TextsAtWidthEndToEnd : public TextsEndToEnd, public ::testing::WithParamInterface<int> {};

// GIVEN the English interface (its words are longer) and a window 600, 900 or 1280 wide
// WHEN the tool pages with a search field in their bar are shown
// THEN their titles are whole wherever the bar has room and never under the search field, and
// no label on them is elided while its row has the room it lacks
TEST_P(TextsAtWidthEndToEnd, titlesAndLabelsAreShownWhole) {
    const int width = GetParam();
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(switchLanguage(kEnglish));
    window->resize(width, 800);
    const QList<std::pair<QString, QString>> pages = {
        {QStringLiteral("/study/plan/book-selection"), QStringLiteral("book-selection-page")},
        {QStringLiteral("/home/words-card"), QStringLiteral("wrong-words-page")}};
    for (const auto& [route, pageName] : pages) {
        go(route);
        ASSERT_TRUE(waitFor([&] { return location() == route && shown(pageName); }, 20000))
            << route.toStdString() << " at " << width << ": " << location().toStdString();
        ASSERT_TRUE(waitFor(
            [&] {
                QQuickItem* page = shownOne(pageName);
                QQuickItem* toolbar =
                    page ? findItem(page, QStringLiteral("tool-page-app-bar-toolbar")) : nullptr;
                return toolbar && titleIn(toolbar);
            },
            10000));
        QString name = route.mid(route.lastIndexOf(QLatin1Char('/')) + 1);
        screenshot(QStringLiteral("texts_e2e_%1_%2.png").arg(name).arg(width));
        const QString where = route + QStringLiteral(" at ") + QString::number(width);
        // Found after the frames settled: the shell may build the page again for the width, and
        // a page kept in the stack holds a hidden copy.
        QQuickItem* page = shownOne(pageName);
        ASSERT_TRUE(page) << where.toStdString();
        expectTitleClear(page, where);
        const QStringList elided = needlesslyElided(page);
        EXPECT_TRUE(elided.isEmpty())
            << where.toStdString() << ": " << elided.join(QStringLiteral("; ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, TextsAtWidthEndToEnd, ::testing::Values(600, 900, 1280));

}  // namespace
}  // namespace corvanta
