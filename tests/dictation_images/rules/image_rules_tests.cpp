/*
 * Fixes the rules that take a picture reference from word data to something that can be shown:
 * resolving and splitting sources, fitting sizes, laying out a grid, choosing a decode width and a
 * provider, and grouping what to preload. A raw text is resolved against a file host, and the
 * resolved form then decides which kind of provider serves it. The checks are plain calls with
 * values in and out, so none of them loads a picture.
 */
#include <gtest/gtest.h>

#include "case_names.h"
#include "dictation_image_loading.h"
#include "dictation_image_sources.h"
#include "models/word_data.h"
#include "services/utils/web_address.h"

#include <cmath>
#include <limits>

namespace corvanta {
namespace {

// Has a path and no trailing slash, so the expected addresses add the slash themselves.
const QString kHost = QStringLiteral("https://files.test/static");

// One row of the source table; nullopt as `expected` means that the text must not be shown at all.
struct SourceCase {
    std::string name;
    QString text;
    std::optional<QString> expected;
};

class ResolveSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ResolveSource, GivesTheDisplayableSourceOrNone) {
    EXPECT_EQ(DictationImagePopup::resolveSource(GetParam().text, kHost), GetParam().expected);
}

// Texts are trimmed first. Secure references, web addresses and asset paths then stay as written,
// and other accepted paths are joined to the host with exactly one slash, so "/abs" and "a.png"
// both get one. "img/../../etc/passwd" goes one folder down and two up, which would leave the
// host's root, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveSource,
    ::testing::Values(
        SourceCase{"host path trimmed, one slash dropped", "  /images/a.png ",
                   kHost + "/images/a.png"},
        SourceCase{"abs path to the file host", "/abs", kHost + "/abs"},
        SourceCase{"relative path", "a.png", kHost + "/a.png"},
        SourceCase{"percent escapes kept as written", "a%20b.png", kHost + "/a%20b.png"},
        SourceCase{"query suffix kept as written", "a.png?v=2", kHost + "/a.png?v=2"},
        SourceCase{"host path stepping out refused", "img/../../etc/passwd", std::nullopt},
        SourceCase{"secure reference unchanged", " secure-image:abc ", "secure-image:abc"},
        SourceCase{"https unchanged", "https://cdn.example/x.png", "https://cdn.example/x.png"},
        SourceCase{"http unchanged", "http://cdn.example/x.png", "http://cdn.example/x.png"},
        SourceCase{"blank", "   ", std::nullopt},
        SourceCase{"asset kept", "assets/app_images/words/cat.webp",
                   "assets/app_images/words/cat.webp"},
        SourceCase{"asset parent step refused", "assets/../x", std::nullopt},
        SourceCase{"asset absolute refused", "assets//etc/passwd", std::nullopt},
        SourceCase{"asset backslash refused", "assets/\\windows\\x.png", std::nullopt},
        // Another machine's file is neither opened nor joined to the file host.
        SourceCase{"unc path refused", "\\\\server\\share\\x.png", std::nullopt},
        SourceCase{"slashed unc path refused", "//server/share/x.png", std::nullopt},
        SourceCase{"file uri with a host refused", "file://server/share/x.png", std::nullopt}),
    testing::NameOfCase());

TEST(RemoteFileReference, UncPathsAndFileUrisWithAHostLeadToAnotherMachine) {
    for (const char* remote :
         {"\\\\server\\share\\x.png", " //server/share/x.png", "/\\server/x", "file://server/x.png",
          "FILE://server/x.png", "file://localhost/etc/x", "file:////server/share/x",
          "file:///\\\\server\\x", "file:\\\\server\\share\\x"}) {
        EXPECT_TRUE(isRemoteFileReference(QString::fromUtf8(remote))) << remote;
    }
    for (const char* local : {"file:///home/me/x.png", "file:/home/me/x.png", "/home/me/x.png",
                              "https://cdn.example/x.png", "assets/x.png", "a.png", ""}) {
        EXPECT_FALSE(isRemoteFileReference(QString::fromUtf8(local))) << local;
    }
}

// One separator is chosen for the whole text, and the weaker ones stay inside the names, as in
// "b.png,c.png". The order of the sources is kept.
TEST(ParseImageSources, ReadsListsJsonAndSeparatedTexts) {
    using P = DictationImagePopup;
    EXPECT_TRUE(P::parseImageSources(QVariant(), kHost).isEmpty());
    EXPECT_TRUE(P::parseImageSources(QStringLiteral("  "), kHost).isEmpty());
    EXPECT_EQ(P::parseImageSources(QStringLiteral("[\"a.png\", \"/b.png\"]"), kHost),
              (QStringList{kHost + "/a.png", kHost + "/b.png"}));
    // Semicolons win over commas.
    EXPECT_EQ(P::parseImageSources(QStringLiteral("a.png;b.png,c.png"), kHost),
              (QStringList{kHost + "/a.png", kHost + "/b.png,c.png"}));
    // Line breaks win over both.
    EXPECT_EQ(P::parseImageSources(QStringLiteral("a.png\nb;c"), kHost),
              (QStringList{kHost + "/a.png", kHost + "/b;c"}));
    // A JSON-looking text that does not parse reads as a separated text.
    EXPECT_EQ(P::parseImageSources(QStringLiteral("[a.png,b.png]"), kHost),
              (QStringList{kHost + "/[a.png", kHost + "/b.png]"}));
    // A list: absent and blank elements are dropped.
    EXPECT_EQ(P::parseImageSources(QVariantList{QVariant(), "", "https://x/y.png"}, kHost),
              QStringList{"https://x/y.png"});
    QStringList twelve;
    for (int i = 0; i < 12; ++i) {
        twelve << QStringLiteral("p%1.png").arg(i);
    }
    // Twelve names go in and the first nine are kept. Numbering starts at 0, so the last one is
    // "p8.png".
    const QStringList nine = P::parseImageSources(twelve.join(','), kHost);
    ASSERT_EQ(nine.size(), 9);
    EXPECT_EQ(nine.last(), kHost + "/p8.png");
}

TEST(ImageSize, FitsWithoutEnlarging) {
    using P = DictationImagePopup;
    // The smaller ratio wins: 260 / 1600 is 0.1625 and 150 / 900 about 0.167, so the height is 900
    // times 0.1625, or 146.25.
    EXPECT_EQ(P::calculateImageSize({1600, 900}, 260, 150), QSizeF(260, 146.25));
    EXPECT_EQ(P::calculateImageSize({100, 80}, 260, 150), QSizeF(100, 80));
    // A zero or infinite side gives no usable ratio, so the whole box is returned.
    EXPECT_EQ(P::calculateImageSize({0, 80}, 260, 150), QSizeF(260, 150));
    EXPECT_EQ(P::calculateImageSize({std::numeric_limits<double>::infinity(), 80}, 260, 150),
              QSizeF(260, 150));
    // The first argument is the number of pictures. A single one gets the given box unchanged; of
    // the counts tested here, two and four are 260 wide, six and nine 280.
    EXPECT_EQ(P::contentBox(1, 300, 200), QSizeF(300, 200));
    EXPECT_EQ(P::contentBox(2, 300, 200), QSizeF(260, 150));
    EXPECT_EQ(P::contentBox(4, 300, 200), QSizeF(260, 270));
    EXPECT_EQ(P::contentBox(6, 300, 200), QSizeF(280, 200));
    EXPECT_EQ(P::contentBox(9, 300, 200), QSizeF(280, 285));
}

TEST(ImageGrid, RowsColumnsAndCells) {
    using G = DictationImageGridLayout;
    // Indexed by the number of pictures; the list holds the pictures per row, so seven are laid
    // out as 3, 3 and 1.
    const QList<QList<int>> rows{{}, {}, {2}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {3, 3, 1}, {3, 3, 2},
                                 {3, 3, 3}};
    for (int n = 0; n <= 9; ++n) {
        EXPECT_EQ(G::rows(n), rows.at(n)) << n;
    }
    // More than nine pictures are laid out like nine.
    EXPECT_EQ(G::rows(12), (QList<int>{3, 3, 3}));
    EXPECT_EQ(G::columns(4), 2);
    // The longest row sets the columns: five pictures sit as 3 and 2.
    EXPECT_EQ(G::columns(5), 3);
    // 260 wide with 8 inside on each side: (244 - 8) / 2.
    EXPECT_DOUBLE_EQ(G::cellSize(3, 244, 0), 118);
    // A height limit below the width's cell wins: (100 - 8) / 2 rows.
    EXPECT_DOUBLE_EQ(G::cellSize(3, 244, 100), 46);
    // An infinite height sets no limit, just like the 0 above, so the width alone decides.
    EXPECT_DOUBLE_EQ(G::cellSize(3, 244, std::numeric_limits<double>::infinity()), 118);
}

TEST(DecodeWidth, FitsTheWindowWithinBounds) {
    // 800 times 1.5 is 1200, which is cut to the upper bound of 1024; 200 further down is raised
    // to the lower bound of 320.
    EXPECT_EQ(dictationImageDecodeWidth(1.5, 800), 1024);
    EXPECT_EQ(dictationImageDecodeWidth(1.0, 800), 800);
    EXPECT_EQ(dictationImageDecodeWidth(1.0, 200), 320);
    // A pixel ratio that is not a number counts as 1, so the window width passes through.
    EXPECT_EQ(dictationImageDecodeWidth(std::nan(""), 500), 500);
    EXPECT_EQ(dictationImageDecodeWidth(2, -1), 640);
}

TEST(ImageProvider, ChosenBySourceForm) {
    using K = DictationImageProvider::Kind;
    const auto secure = dictationImageProviderForSource("secure-image:img1", 400, kHost);
    ASSERT_TRUE(secure);
    EXPECT_EQ(secure->kind, K::Secure);
    // The id is what follows the "secure-image:" prefix.
    EXPECT_EQ(secure->imageId, "img1");
    EXPECT_EQ(dictationImageProviderForSource("assets/app_images/a.webp", 400, kHost)->kind,
              K::Asset);
    const auto web = dictationImageProviderForSource("/w/a.png", 512, kHost);
    EXPECT_EQ(web->kind, K::Network);
    EXPECT_EQ(web->source, kHost + "/w/a.png");
    EXPECT_FALSE(dictationImageProviderForSource(" ", 512, kHost));
    // The provider's URL carries the source and the width back unchanged.
    const auto back = DictationImageProvider::fromProviderId(
        web->url().toString().mid(QStringLiteral("image://dictation-image/").size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *web);
    EXPECT_EQ(back->kind, K::Network);
}

// Fills the three places where a word can carry pictures: its main source, its list and its token
// sources.
WordData word(const QString& imageSrc, const QStringList& images = {},
              const QStringList& tokens = {}) {
    WordData w;
    w.word = QStringLiteral("w");
    w.setImageSrc(imageSrc);
    w.setImageSources(images);
    w.setTokenImageSources(tokens);
    return w;
}

TEST(PreloadGroups, CurrentThenNextEachSourceOnce) {
    const QList<WordData> words{word("a.png"), word("", {"b.png", "a.png"}, {"c.png;d.png"}),
                                word("e.png")};
    using Groups = QList<QStringList>;
    EXPECT_EQ(dictationImagePreloadSourceGroups(0, {}, kHost), Groups());
    // An index below the range counts as 0. The second group leaves out "a.png", already in the
    // first, and splits the token text at its semicolon. "e.png" is missing because only the
    // current and the next word are read.
    EXPECT_EQ(dictationImagePreloadSourceGroups(-3, words, kHost),
              (Groups{{kHost + "/a.png"},
                      {kHost + "/b.png", kHost + "/c.png", kHost + "/d.png"}}));
    EXPECT_EQ(dictationImagePreloadSourceGroups(2, words, kHost), Groups{{kHost + "/e.png"}});
    // An index past the end counts as the last word, which has no next one, so a single group
    // remains.
    EXPECT_EQ(dictationImagePreloadSourceGroups(9, words, kHost), Groups{{kHost + "/e.png"}});
    // A word without pictures adds no group.
    const QList<WordData> bare{word(""), word("x.png")};
    EXPECT_EQ(dictationImagePreloadSourceGroups(0, bare, kHost), Groups{{kHost + "/x.png"}});
}

}  // namespace
}  // namespace corvanta
