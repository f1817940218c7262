/*
 * Works out the colours and cover pictures of plan books from their text, and carries books to and
 * from QML maps. A tag or category is first looked up in a fixed table; an unknown one is hashed
 * and reduced to a palette index, so the same text gives the same look with nothing stored. The
 * cover gradient and accent share one index, while the grid picture follows its own rules on id,
 * tags, title and category. The full QML map extends the card map, and reading a map back takes
 * the book's own fields and leaves the derived looks out.
 */
#include "pages/learning_plan/shared/learning_plan_book_styles.h"

#include <array>
#include <utility>

#include "pages/learning_plan/learning_plan_catalog_adapter.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

QColor argb(quint32 value) {
    // The value is 0xAARRGGBB. fromRgba keeps the alpha byte, which the QColor constructor for a
    // QRgb would ignore.
    return QColor::fromRgba(value);
}

QString folded(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

// The order matters, since semanticPosition returns indexes into this table. The fixed tags use 0
// to 8, so the last pair is reached through the hash alone. A change of size must also change the
// modulus in bookTagStyleFor.
const std::array<std::pair<quint32, quint32>, 10> kTagPalette{{
    {0xFFE9F1FD, 0xFF4A85F7},
    {0xFFE7F8F2, 0xFF27B98B},
    {0xFFFFF1DD, 0xFFD98A25},
    {0xFFFCE8F0, 0xFFF24C88},
    {0xFFEAE8FF, 0xFF7367F0},
    {0xFFE0F7FA, 0xFF0891B2},
    {0xFFFDE7D9, 0xFFE76F2D},
    {0xFFEFF8D8, 0xFF6A9C18},
    {0xFFFFE4E6, 0xFFD83A56},
    {0xFFF3E8FF, 0xFFA855F7},
}};

struct CoverEntry {
    quint32 from;
    quint32 to;
    quint32 accent;
};

// Indexed by fixedCoverIndex and by the hash modulo 5 in bookCoverPaletteIndex, so both depend on
// the order and size of this table.
const std::array<CoverEntry, 5> kCoverPalette{{
    {0xFF8E7BFF, 0xFF686BF2, 0xFF686BF2},
    {0xFF61D8A8, 0xFF20B68F, 0xFF27B98B},
    {0xFFFF829B, 0xFFE95074, 0xFFFF5252},
    {0xFF78ADFF, 0xFF4F7BEF, 0xFF4F8CFF},
    {0xFFFFB867, 0xFFF28A35, 0xFFD98A25},
}};

int semanticPosition(const QString& key) {
    static const QList<std::pair<QString, int>> table{
        {QStringLiteral("全部"), 0}, {QStringLiteral("日常"), 1}, {QStringLiteral("英语"), 2},
        {QStringLiteral("考试"), 3}, {QStringLiteral("复习"), 4}, {QStringLiteral("雅思"), 5},
        {QStringLiteral("阅读"), 6}, {QStringLiteral("对话"), 7}, {QStringLiteral("个人"), 8},
    };
    for (const auto& [tag, position] : table) {
        if (tag == key) {
            return position;
        }
    }
    return -1;
}

// Expects a lower-cased category. The English and Chinese names of an exam share an index, so
// either spelling gives the same cover; -1 sends the caller to the hash.
int fixedCoverIndex(const QString& category) {
    static const QList<std::pair<QString, int>> table{
        {QStringLiteral("english"), 0}, {QStringLiteral("英语"), 0},
        {QStringLiteral("toefl"), 1},   {QStringLiteral("托福"), 1},
        {QStringLiteral("ielts"), 2},   {QStringLiteral("雅思"), 2},
        {QStringLiteral("cet"), 3},     {QStringLiteral("四六级"), 3},
        {QStringLiteral("cet4"), 4},    {QStringLiteral("四级"), 4},
        {QStringLiteral("cet6"), 0},    {QStringLiteral("六级"), 0},
        {QStringLiteral("gre"), 1},     {QStringLiteral("tem"), 2},
        {QStringLiteral("专四专八"), 2}, {QStringLiteral("tem4"), 3},
        {QStringLiteral("专四"), 3},     {QStringLiteral("tem8"), 4},
        {QStringLiteral("专八"), 4},
    };
    for (const auto& [name, index] : table) {
        if (name == category) {
            return index;
        }
    }
    return -1;
}

QVariantMap pairForQml(const PlanColorPair& pair) {
    return {{QStringLiteral("background"), pair.background},
            {QStringLiteral("foreground"), pair.foreground}};
}

}  // namespace

int learningPlanTextHash(const QString& text) {
    qint64 hash = 0;
    for (const QChar unit : text) {
        // Reducing at each step keeps the value below 2^31, so the product fits in 64 bits and the
        // result is a non-negative int that can be used with % as an index. For "ab" it is 97,
        // then 31 * 97 + 98 = 3105.
        hash = (31 * hash + unit.unicode()) % 2147483648LL;
    }
    return static_cast<int>(hash);
}

int bookTagSemanticIndex(const QString& tag) {
    const QString key = folded(tag);
    const int position = semanticPosition(key);
    return position >= 0 ? position : learningPlanTextHash(key);
}

PlanColorPair bookTagStyleFor(const QString& tag) {
    // Fixed positions are below 10 and pass through unchanged. The tag "AB" is folded to "ab",
    // hashes to 3105 and takes entry 5.
    const auto& [background, foreground] = kTagPalette[bookTagSemanticIndex(tag) % 10];
    return {argb(background), argb(foreground)};
}

// Not the same set as the protected books below: a "personal-" id is everyday but not protected,
// and review_corpus is protected but not everyday. Both tests compare the id with its case.
bool learningPlanFeatureIsEverydayPlanBook(const PlanBook& book) {
    return book.id == QStringLiteral("personal_corpus") ||
           book.id.startsWith(QStringLiteral("personal-"));
}

bool learningPlanFeatureIsProtectedPlanBook(const PlanBook& book) {
    return book.id == QStringLiteral("personal_corpus") ||
           book.id == QStringLiteral("review_corpus");
}

QString learningPlanFeatureBookCoverCategory(const PlanBook& book) {
    const QStringList tags = planBookRawTags(book);
    return tags.isEmpty() ? QString() : tags.first();
}

// The cover index matches the category in any letter case; bookSelectionTagStyle below matches
// it exactly. Both are intended: "IELTS" gets the IELTS cover but the catch-all tag colours.
int bookCoverPaletteIndex(const PlanBook& book) {
    const QString category = jsToLowerCase(learningPlanFeatureBookCoverCategory(book));
    const int fixed = fixedCoverIndex(category);
    // The category is lower-cased but not trimmed here, so one with spaces around it misses the
    // table and is hashed. A book without tags has the category "", which hashes to 0 and shares
    // the first cover with "english".
    return fixed >= 0 ? fixed : learningPlanTextHash(category) % 5;
}

PlanCoverGradient learningPlanFeatureTesseraBookCoverGradient(const PlanBook& book) {
    const CoverEntry& entry = kCoverPalette[bookCoverPaletteIndex(book)];
    return {argb(entry.from), argb(entry.to)};
}

QColor bookCoverAccentColor(const PlanBook& book) {
    return argb(kCoverPalette[bookCoverPaletteIndex(book)].accent);
}

// The first rule that matches wins: the id, then words in the tags, title or category, then the
// hash of the id. The result is zero-based, from 0 to 25. The hash can also land on a picture that
// a rule above uses.
int bookGridCoverIndex(const PlanBook& book) {
    const QString id = folded(book.id);
    if (id == QStringLiteral("personal_corpus") || id.startsWith(QStringLiteral("personal-"))) {
        return 20;
    }
    if (id == QStringLiteral("review_corpus")) {
        return 22;
    }
    QStringList terms;
    for (const QString& tag : planBookRawTags(book)) {
        terms.append(folded(tag));
    }
    terms.append(folded(book.title()));
    terms.append(folded(book.category));
    auto anyContains = [&terms](const QString& part) {
        // Matches part of a term, so a longer tag or title that contains the word counts too.
        return std::any_of(terms.begin(), terms.end(),
                           [&](const QString& term) { return term.contains(part); });
    };
    if (anyContains(QStringLiteral("图解"))) {
        return 16;
    }
    if (anyContains(QStringLiteral("听力")) || anyContains(QStringLiteral("场景"))) {
        return 19;
    }
    return learningPlanTextHash(id) % 26;
}

QString bookGridCoverAsset(const PlanBook& book) {
    // File numbers start at 1 and have two digits: index 0 gives book-cover-01 and index 25 gives
    // book-cover-26.
    return QStringLiteral("assets/app_images/learning_plan/plan_book_covers/book-cover-%1.webp")
        .arg(bookGridCoverIndex(book) + 1, 2, 10, QLatin1Char('0'));
}

PlanColorPair bookSelectionTagStyle(const PlanBook& book) {
    // Tested before the category, so an everyday book keeps this pair whatever its first tag is.
    if (learningPlanFeatureIsEverydayPlanBook(book)) {
        return {argb(0xFFE9F1FD), argb(0xFF4A85F7)};
    }
    // Compared with its case, unlike the cover index above.
    const QString category = learningPlanFeatureBookCoverCategory(book);
    auto oneOf = [&category](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) {
            // The names include Chinese literals, so they are decoded as UTF-8; a Latin-1
            // conversion would never match them.
            return category == QString::fromUtf8(name);
        });
    };
    if (oneOf({"toefl", "托福"})) {
        return {argb(0xFFE7F8F2), argb(0xFF27B98B)};
    }
    if (oneOf({"ielts", "雅思"})) {
        return {argb(0xFFFCE8F0), argb(0xFFF24C88)};
    }
    if (oneOf({"cet", "四六级", "cet4", "四级", "cet6", "六级", "tem", "专四专八", "tem4", "专四",
               "tem8"})) {
        return {argb(0xFFFFF1DD), argb(0xFFD98A25)};
    }
    if (oneOf({"english", "英语", "spanish", "french", "german", "japanese", "korean",
               "portuguese", "italian", "russian", "dutch", "swedish", "norwegian", "danish",
               "finnish"})) {
        return {argb(0xFFE7EEFF), argb(0xFF4F8CFF)};
    }
    // Also reached with an empty category, when the book has no tags.
    return {argb(0xFFEAE8FF), argb(0xFF7367F0)};
}

QColor planCardColor(const AppDesignTheme& theme, const QColor& color) {
    if (!theme.isDark) {
        return color;
    }
    const QRgb rgba = color.rgba();
    // The exact colours come before the luminance test, because they are light as well and would
    // otherwise end up on the muted surface. The comparison includes alpha, so a translucent white
    // does not match here.
    if (rgba == 0xFFFFFFFF) {
        return theme.surface;
    }
    if (rgba == 0xFFF0F2FF || rgba == 0xFFF0F3FF) {
        return theme.surfaceSelected;
    }
    if (color_math::relativeLuminance(color) > 0.78) {
        return theme.surfaceMuted;
    }
    return color;
}

QVariantMap planBookCardForQml(const PlanBook& book) {
    const PlanCoverGradient gradient = learningPlanFeatureTesseraBookCoverGradient(book);
    return {
        {QStringLiteral("id"), book.id},
        {QStringLiteral("wordCount"), book.wordCount},
        {QStringLiteral("displayTitle"), book.displayTitle()},
        {QStringLiteral("coverFrom"), gradient.from},
        {QStringLiteral("coverTo"), gradient.to},
        {QStringLiteral("accentColor"), bookCoverAccentColor(book)},
        {QStringLiteral("gridCoverAsset"), bookGridCoverAsset(book)},
        {QStringLiteral("articleType"), LearningPlanCatalogAdapter::isArticleType(book.kind)},
    };
}

QVariantMap planBookForQml(const PlanBook& book) {
    QVariantMap map = planBookCardForQml(book);
    // Inserting a map replaces values under equal keys, so a key added here must not repeat one
    // from the card map unless it is meant to override it.
    map.insert({
        {QStringLiteral("label"), book.label},
        {QStringLiteral("category"), book.category},
        {QStringLiteral("sectionCount"), book.sectionCount},
        {QStringLiteral("colorSeed"), static_cast<int>(book.colorSeed)},
        {QStringLiteral("kind"), book.kind},
        {QStringLiteral("language"), book.language},
        {QStringLiteral("charCount"), book.charCount},
        {QStringLiteral("tags"), book.tags},
        {QStringLiteral("abstract"), book.abstract},
        {QStringLiteral("title"), book.title()},
        {QStringLiteral("rawTags"), planBookRawTags(book)},
        {QStringLiteral("coverCategory"), learningPlanFeatureBookCoverCategory(book)},
        {QStringLiteral("languageLabel"),
         learningPlanBookLanguageLabel(learningPlanBookLanguageCode(book))},
        {QStringLiteral("selectionTagStyle"), pairForQml(bookSelectionTagStyle(book))},
    });
    return map;
}

// Expects the map of planBookForQml. The card map has no label, category or tags, so a book read
// from it comes back without them.
PlanBook planBookFromQml(const QVariantMap& map) {
    PlanBook book;
    book.id = map.value(QStringLiteral("id")).toString();
    book.label = map.value(QStringLiteral("label")).toString();
    book.category = map.value(QStringLiteral("category")).toString();
    book.sectionCount = map.value(QStringLiteral("sectionCount")).toInt();
    book.wordCount = map.value(QStringLiteral("wordCount")).toInt();
    const int seed = map.value(QStringLiteral("colorSeed")).toInt();
    // Checked before the cast, so a number outside the enum becomes blue. A missing seed reads as
    // 0 and is cast as it is. An enumerator added after cyan would also turn blue until this bound
    // is moved.
    book.colorSeed = seed >= 0 && seed <= static_cast<int>(ColorSeed::cyan)
                         ? static_cast<ColorSeed>(seed)
                         : ColorSeed::blue;
    // Without this test a missing key would replace the default kind with an empty string.
    if (map.contains(QStringLiteral("kind"))) {
        book.kind = map.value(QStringLiteral("kind")).toString();
    }
    book.language = map.value(QStringLiteral("language")).toString();
    book.charCount = map.value(QStringLiteral("charCount")).toInt();
    book.tags = map.value(QStringLiteral("tags")).toStringList();
    book.abstract = map.value(QStringLiteral("abstract")).toString();
    return book;
}

}  // namespace corvanta
