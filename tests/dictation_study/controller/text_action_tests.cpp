/*
 * Checks how a text action's material routes text to its speak, favorite and translate handlers,
 * labels its menu and turns an article selection into a favourite offer. The first tests build the
 * material straight from logging handlers; the fixture tests build it through forArticleSelection
 * with callbacks that write into the fixture. Each action is a coroutine run to its end by
 * awaitOutcome, whose error flag tells whether an exception got out. The last test also reads the
 * message list shared by the whole program, so it counts from a starting value and removes its own
 * message.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

#include "l10n/uii18n.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "pages/dictation/study/dictation_text_action_material.h"
#include "task_outcome.h"
#include "widgets/app_info_message.h"

namespace corvanta {
namespace {

using Material = DictationTextActionMaterial;

// A material whose three handlers note "<action>:<text>:<selection flag>".
Material recordingMaterial(QStringList* log, bool collected = false) {
    // The returned handler keeps only the log and name pointers, so the log must outlive the
    // material; the names are string literals and last for the whole program.
    const auto recorder = [log](const char* name) {
        return [log, name](DictationTextActionRequest request) -> QCoro::Task<> {
            log->append(QStringLiteral("%1:%2:%3")
                            .arg(QLatin1String(name), request.text)
                            .arg(request.selection));
            // With nothing to await, this is what makes the lambda a coroutine that yields a
            // finished task.
            co_return;
        };
    };
    // The three handlers are told apart by position alone, so the names must follow the order
    // speak, favorite, translate.
    return Material(recorder("speak"), recorder("favorite"), recorder("translate"), collected);
}

// GIVEN texts of blanks and texts padded by blanks WHEN an action is handled THEN blanks run no
// handler, and a padded text reaches the action's handler trimmed with the flag unchanged.
TEST(TextActionMaterial, handlersGetTheTrimmedTextAndBlanksRunNothing) {
    struct Case {
        DictationTextAction action;
        const char* text;
        bool selection;
        QStringList expected;
    };
    // The flag is logged as a number: "  the cat  " with true gives "speak:the cat:1", and
    // "\tsat\n" with false gives "favorite:sat:0". An empty expected list means no handler ran.
    const Case cases[] = {
        {DictationTextAction::speak, " \t\n ", true, {}},
        {DictationTextAction::favorite, "", false, {}},
        {DictationTextAction::speak, "  the cat  ", true, {"speak:the cat:1"}},
        {DictationTextAction::favorite, "\tsat\n", false, {"favorite:sat:0"}},
        {DictationTextAction::translate, " on the mat ", true, {"translate:on the mat:1"}},
    };
    for (const Case& c : cases) {
        // A new log for each case keeps an earlier case's entry from hiding a handler that did not
        // run.
        QStringList log;
        const Material material = recordingMaterial(&log);
        ASSERT_FALSE(
            test::awaitOutcome(material.handle(c.action, QString::fromUtf8(c.text), c.selection))
                .error);
        EXPECT_EQ(log, c.expected) << c.text;
    }
}

TEST(TextActionMaterial, theFavouriteEntrySaysWhetherTheTextIsAlreadyCollected) {
    QStringList log;
    const QList<DictationTextActionMenuItem> fresh = recordingMaterial(&log, false).menuItems();
    const QList<DictationTextActionMenuItem> collected = recordingMaterial(&log, true).menuItems();
    // Stops the test here on a wrong size, before the entries of this list are indexed.
    ASSERT_EQ(fresh.size(), 3);
    EXPECT_EQ(fresh[0].value, DictationTextAction::speak);
    EXPECT_EQ(fresh[0].labelKey, QStringLiteral("common.readed"));
    EXPECT_EQ(fresh[1].labelKey, QStringLiteral("common.collection.text"));
    EXPECT_EQ(collected[1].labelKey, QStringLiteral("common.again.collection"));
    EXPECT_EQ(fresh[2].value, DictationTextAction::translate);
    EXPECT_EQ(fresh[2].labelKey, QStringLiteral("common.shortcut.toggle.translation"));
}

// The callbacks capture the fixture, so a change to mounted or failure also reaches a material
// made earlier. The sentence is copied when material() runs, so it must be set before that.
class ArticleSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        sentence.id = QStringLiteral("s-9");
        // The padding shows that the whole sentence is still recognised, and keeps its
        // translation, although the favourite is offered as the trimmed "The cat sat.".
        sentence.word = QStringLiteral(" The cat sat. ");
        sentence.transStr = QStringLiteral("猫坐着。");
        sentence.originalIndex = 4;
    }

    Material material() {
        Material::ArticleSelection selection;
        selection.mounted = [this] { return mounted; };
        selection.sentence = sentence;
        selection.speak = [this](QString text) -> QCoro::Task<> {
            calls.append(QStringLiteral("speak:") + text);
            co_return;
        };
        selection.translate = [this](QString text) -> QCoro::Task<> {
            calls.append(QStringLiteral("translate:") + text);
            co_return;
        };
        selection.showFavoriteDialog =
            [this](DictationFavoriteDialogRequest request) -> QCoro::Task<bool> {
            // Recorded before the throw, so a failing dialog still leaves its request in the list.
            offered.append(request);
            if (failure) {
                throw std::runtime_error(failure);
            }
            co_return true;
        };
        return Material::forArticleSelection(std::move(selection));
    }

    WordData sentence;
    QList<DictationFavoriteDialogRequest> offered;
    QStringList calls;
    // Null lets the dialog succeed; any other value becomes the text of the exception it throws.
    const char* failure = nullptr;
    bool mounted = true;
};

// GIVEN an article sentence WHEN the whole sentence, then one word of it, is offered as a
// favourite THEN the whole sentence carries its translation and the word an empty one; both
// are keyed "article-selection:<sentence id>:<text>" under the article title.
TEST_F(ArticleSelectionTest, theFavouriteOffersTheSelectionAsAPersonalWord) {
    const Material made = material();
    ASSERT_FALSE(
        test::awaitOutcome(made.handle(DictationTextAction::favorite, sentence.word, true)).error);
    ASSERT_FALSE(
        test::awaitOutcome(made.handle(DictationTextAction::favorite, QStringLiteral(" cat "), true))
            .error);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].word.word, QStringLiteral("The cat sat."));
    EXPECT_EQ(offered[0].word.transStr, QStringLiteral("猫坐着。"));
    EXPECT_EQ(offered[0].word.id, QStringLiteral("article-selection:s-9:The cat sat."));
    EXPECT_EQ(offered[1].word.word, QStringLiteral("cat"));
    // Qt compares a null and an empty string as equal, so either passes.
    EXPECT_EQ(offered[1].word.transStr, QString());
    EXPECT_EQ(offered[1].word.id, QStringLiteral("article-selection:s-9:cat"));
    EXPECT_EQ(offered[1].word.originalIndex, 4);
    EXPECT_TRUE(offered[1].word.audioSrc.isEmpty());
    EXPECT_EQ(offered[1].titleKey, QStringLiteral("common.bookmark.selected.articleContent"));
    EXPECT_FALSE(made.collected());

    ASSERT_FALSE(test::awaitOutcome(made.handle(DictationTextAction::speak, " sat ", true)).error);
    ASSERT_FALSE(
        test::awaitOutcome(made.handle(DictationTextAction::translate, "cat", true)).error);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("speak:sat"), QStringLiteral("translate:cat")}));
}

// GIVEN a favourite dialog that fails with a server address in its error WHEN the page is still
// there THEN the failure shows as "common.bookmark.word.failed" with the cleaned error and does
// not propagate; once the page has gone nothing is shown.
TEST_F(ArticleSelectionTest, aFailedFavouriteShowsTheCleanedErrorWhileThePageIsThere) {
    test::awaitOutcome(UiI18n::initialize());
    failure = "refused by https://api.example.org:8443/favorites";
    // Messages left by other tests may already be in the list, so only the difference counts.
    const int before = int(AppInfoMessage::controller()->messages().size());
    const Material made = material();
    ASSERT_FALSE(
        test::awaitOutcome(made.handle(DictationTextAction::favorite, "cat", true)).error);
    // Must hold before last() is called, which needs a list that is not empty.
    ASSERT_EQ(int(AppInfoMessage::controller()->messages().size()), before + 1);
    const tessera::PToastItem toast = AppInfoMessage::controller()->messages().last();
    EXPECT_EQ(toast.summary(), QStringLiteral("error.message"));
    const QString detail = toast.detail().value_or(QString());
    // The expected text goes through the same translation call, so the check does not depend on
    // the language loaded. The argument shows that the space before the removed address goes too.
    EXPECT_EQ(detail, UiI18n::tr(QStringLiteral("common.bookmark.word.failed"),
                                 {UiI18nArg(QStringLiteral("refused by"))}));
    EXPECT_FALSE(detail.contains(QStringLiteral("example.org")));
    // Brings the count back to its starting value, which the final check compares against.
    AppInfoMessage::controller()->remove(toast.id());

    // The same material is used again and failure is still set, so the missing message comes from
    // the page being gone, not from a dialog that succeeded.
    mounted = false;
    ASSERT_FALSE(
        test::awaitOutcome(made.handle(DictationTextAction::favorite, "cat", true)).error);
    EXPECT_EQ(int(AppInfoMessage::controller()->messages().size()), before);
}

}  // namespace
}  // namespace corvanta
