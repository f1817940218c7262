/*
 * Checks the list of shortcuts on the home, how many columns their grid gets, and the letter of
 * the profile avatar. The shortcuts come from one static function that takes the learning data and
 * a loading flag and returns a list of maps, so the tests look entries up by id and compare plain
 * values. Subtitles are either finished figures or text keys whose arguments travel separately.
 */
#include <gtest/gtest.h>

#include "tool_destination.h"
#include "tools_overview_feature_modules.h"
#include "tools_overview_layout.h"

namespace corvanta {
namespace {

// Returns the first entry with this id. A missing one is recorded as a failure without stopping
// the test, and the empty map returned then makes later lookups yield empty values.
QVariantMap moduleById(const QVariantList& modules, const QString& id) {
    for (const QVariant& module : modules) {
        if (module.toMap().value(QStringLiteral("id")).toString() == id) {
            return module.toMap();
        }
    }
    ADD_FAILURE() << "no module " << id.toStdString();
    return {};
}

// A missing subtitle comes back as an empty string, which stays distinct from a figure of "0".
QString subtitle(const QVariantList& modules, const char* id) {
    return moduleById(modules, QString::fromLatin1(id)).value(QStringLiteral("subtitle")).toString();
}

TEST(FeatureModules, elevenShortcutsInOrderWithTheirTargets) {
    using M = ToolsOverviewFeatureModules;
    const QVariantList modules = M::modules({}, false);
    // The targets mix two kinds of value: the module class's own actions for study and vocabulary,
    // and tool destinations for the rest. Both are compared as int.
    const std::pair<const char*, int> expected[] = {
        {"more-word-dictation", M::OpenStudy},
        {"more-article-listening", ToolDestination::ArticleListening},
        {"review-plan", ToolDestination::ReviewManager},
        {"notes", ToolDestination::Notes},
        {"pdf-word-book", ToolDestination::PdfWordBook},
        {"more-history", ToolDestination::History},
        {"learning-statistics", ToolDestination::LearningStatistics},
        {"more-wrong-words", ToolDestination::WrongWords},
        {"wrong-word-export", ToolDestination::WrongWordExport},
        {"data-backup", ToolDestination::DataBackup},
        {"more-personal-vocabulary", M::OpenVocabulary},
    };
    // Must stop the test on a mismatch, since the loop indexes expected by the size of modules.
    ASSERT_EQ(modules.size(), std::size(expected));
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const QVariantMap module = modules[i].toMap();
        EXPECT_EQ(module.value("id").toString(), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(module.value("target").toInt(), expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(toolDestinationRoute(ToolDestination::WrongWords), QStringLiteral("/home/words-card"));
}

TEST(FeatureModules, emptyDataReadsZeroAndFiguresComeFromTheLearningData) {
    const QVariantList empty = ToolsOverviewFeatureModules::modules({}, false);
    for (const char* id : {"review-plan", "notes", "pdf-word-book", "more-wrong-words",
                           "wrong-word-export", "more-personal-vocabulary"}) {
        EXPECT_EQ(subtitle(empty, id), QStringLiteral("0")) << id;
    }
    // The backup subtitle is a key with two arguments, the cloud count first and the local count
    // second, as the 2 and 5 below show.
    const QVariantMap backup = moduleById(empty, QStringLiteral("data-backup"));
    EXPECT_EQ(backup.value("subtitle").toString(), QStringLiteral("common.value.cloud.endLocal"));
    EXPECT_EQ(backup.value("subtitleArgs").toStringList(), (QStringList{"0", "0"}));

    const QVariantList counted = ToolsOverviewFeatureModules::modules(
        {{"wrongWordCount", 12}, {"studyWordCount", 0}, {"personalWordCount", 35},
         {"cloudBackupCount", 2}, {"localBackupCount", 5}},
        false);
    EXPECT_EQ(subtitle(counted, "more-wrong-words"), QStringLiteral("12"));
    // The export shortcut shows the same count as the wrong words, because both read
    // wrongWordCount.
    EXPECT_EQ(subtitle(counted, "wrong-word-export"), QStringLiteral("12"));
    // A studyWordCount of 0 falls back to the personal words, 35. Further down, a count of 7 wins
    // over the same 35.
    EXPECT_EQ(subtitle(counted, "pdf-word-book"), QStringLiteral("35"));
    EXPECT_EQ(moduleById(counted, "data-backup").value("subtitleArgs").toStringList(),
              (QStringList{"2", "5"}));

    const QVariantList studyWords =
        ToolsOverviewFeatureModules::modules({{"studyWordCount", 7}, {"personalWordCount", 35}},
                                             false);
    EXPECT_EQ(subtitle(studyWords, "pdf-word-book"), QStringLiteral("7"));
}

TEST(FeatureModules, whileLoadingOnlyTheBackupShortcutShowsItsHint) {
    const QVariantList modules =
        ToolsOverviewFeatureModules::modules({{"wrongWordCount", 3}}, true);
    // While loading, the backup shows another key that takes no counts. The other shortcuts do not
    // wait for the flag and show the figures they are given.
    EXPECT_EQ(subtitle(modules, "data-backup"), QStringLiteral("common.clouds.local"));
    EXPECT_EQ(subtitle(modules, "more-wrong-words"), QStringLiteral("3"));
}

// Every shortcut stays on screen: the grid wraps into even rows rather than running off sideways.
TEST(FeatureModules, theGridSpreadsTheShortcutsEvenlyOverTheRowsTheWidthNeeds) {
    struct Case {
        double width;
        int count;
        int columns;
    };
    // The cases fit a least width of 90 per shortcut. At 989 ten would fit, so 11 need two rows,
    // and 11 / 2 rounded up gives 6 columns instead of rows of 10 and 1. At 450 five fit, which
    // makes three rows of at most 4. A negative width keeps one row, and there is never less than
    // one column, even with no shortcuts.
    for (const Case c : {Case{1200, 11, 11}, Case{990, 11, 11}, Case{989, 11, 6},
                         Case{630, 11, 6}, Case{540, 11, 6}, Case{450, 11, 4},
                         Case{300, 11, 3}, Case{50, 11, 1}, Case{-1, 11, 11}, Case{500, 0, 1}}) {
        EXPECT_EQ(ToolsOverviewFeatureModules::columnCount(c.width, c.count), c.columns)
            << c.width << " wide, " << c.count;
    }
}

// Spaces are removed before the first character is taken, so an email of spaces alone has no
// letter and falls back to "C". The emoji takes two UTF-16 units, and cutting after the first
// would leave half a character.
TEST(ProfileAvatar, letterIsTheTrimmedEmailsFirstCharacterUpperCased) {
    const std::pair<const char*, const char*> cases[] = {
        {"  demo@corvanta.test", "D"},
        {"Zed@example.org", "Z"},
        {"", "C"},
        {"   ", "C"},
    };
    for (const auto& [email, letter] : cases) {
        EXPECT_EQ(ToolsOverviewLayout::avatarLetter(QString::fromUtf8(email)),
                  QString::fromUtf8(letter))
            << email;
    }
    // A character outside the basic plane stays whole.
    EXPECT_EQ(ToolsOverviewLayout::avatarLetter(QString::fromUtf8("😀@x.org")),
              QString::fromUtf8("😀"));
}

}  // namespace
}  // namespace corvanta
