/*
 * Parses a language's image index from JSON, builds lookup tables from it and matches word texts
 * against them. tryParse fills a mutable body, derives the term and id tables, then hands it over
 * as const, so copies can share it. The matcher normalises a text with the same function that made
 * the table's keys and finds items by exact key, never by partial text. Its attachToWords
 * tokenises each word, looks up the tokens and the whole text, and decides which pictures the word
 * receives.
 */
#include "word_image_search_index.h"

#include "dictation_text_tokenizer.h"
#include "models/json_value_utils.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/utils/text_semantics.h"
#include "word_image_search_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

// The path becomes part of a file name on disk: a bare name only.
bool isSafeImagePath(const QString& path) {
    return !path.isEmpty() && path != QLatin1String(".") && path != QLatin1String("..") &&
           !path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\'));
}

// Keeps the first of equal terms, in list order. The comparison is case-sensitive, so "Cat" and
// "cat" both stay here and meet only under one key in buildExactTerms.
QStringList termsOfList(const Json& list) {
    QStringList terms;
    for (const Json& element : list) {
        const QString term = jsTrim(jsonString(element));
        if (!term.isEmpty() && !terms.contains(term)) {
            terms.append(term);
        }
    }
    return terms;
}

// Terms may come as an array, as text holding a JSON array, or as plain text split at commas.
// "cat, kitty" is not JSON, so it splits into "cat" and "kitty"; text that decodes to something
// other than an array gives no terms and is not split.
QStringList parseTerms(const Json& value) {
    if (value.is_array()) {
        return termsOfList(value);
    }
    if (!value.is_string()) {
        return {};
    }
    const QString text = jsonString(value);
    if (jsIsBlank(text)) {
        return {};
    }
    if (const std::optional<Json> decoded = jsonDecode(text)) {
        return decoded->is_array() ? termsOfList(*decoded) : QStringList();
    }
    static const QRegularExpression separators(QStringLiteral("[,，]"));
    // Put into a JSON array so that trimming, blanks and duplicates are handled by termsOfList
    // here too.
    Json pieces = Json::array();
    for (const QString& piece : text.split(separators)) {
        pieces.push_back(piece.toStdString());
    }
    return termsOfList(pieces);
}

qint64 readTotal(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    // Fractions are cut toward zero, so 12.9 gives 12; infinities and NaN give 0.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? qint64(std::trunc(number)) : 0;
    }
    if (value.is_string()) {
        return parseIntegerText(jsonString(value)).value_or(0);
    }
    return 0;
}

// A missing key and an explicit null both read as empty text, which lets the callers test for
// emptiness alone.
QString textOf(const Json& object, std::string_view key) {
    const Json* value = jsonFind(object, key);
    return value == nullptr || value->is_null() ? QString() : jsonString(*value);
}

}  // namespace

// An item needs both an id and a usable path. The id is lower-cased here, so an id passed to
// itemById must be lower-cased too.
std::optional<WordImageSearchIndexItem> WordImageSearchIndexItem::tryParse(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    WordImageSearchIndexItem item;
    item.id = jsToLowerCase(jsTrim(textOf(value, "id")));
    item.path = jsTrim(textOf(value, "path"));
    if (item.id.isEmpty() || !isSafeImagePath(item.path)) {
        return std::nullopt;
    }
    item.terms = parseTerms(jsonValueAt(value, "terms"));
    return item;
}

Json WordImageSearchIndexItem::toJson() const {
    return Json{
        {"id", id.toStdString()}, {"path", path.toStdString()}, {"terms", jsonStringList(terms)}};
}

std::optional<WordImageSearchIndex> WordImageSearchIndex::tryParse(
    const Json& value, const QString& languageOverride) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    // A blank override counts as none. A given override that normalizes to nothing makes the parse
    // fail; the map's own language is not tried then.
    const std::optional<QString> language =
        jsIsBlank(languageOverride)
            ? WordImageSearchText::normalizeLanguage(jsonValueAt(value, "language"))
            : WordImageSearchText::normalizeLanguage(languageOverride);
    const QString version = jsTrim(textOf(value, "version"));
    if (!language || version.isEmpty()) {
        return std::nullopt;
    }
    auto data = std::make_shared<Data>();
    data->language = *language;
    data->version = version;
    data->latestUpdatedAt = textOf(value, "latest_updated_at");
    // The total is taken as served and not recounted, so it can differ from the number of items
    // kept below.
    data->total = readTotal(jsonValueAt(value, "total"));
    data->cachedAt = textOf(value, "cached_at");
    const Json& items = jsonValueAt(value, "items");
    if (items.is_array()) {
        // A malformed entry is skipped alone and does not reject the index.
        for (const Json& entry : items) {
            if (auto item = WordImageSearchIndexItem::tryParse(entry)) {
                data->items.append(std::move(*item));
            }
        }
    }
    // Both tables are derived from the finished item list. The positions are offsets into it, so
    // the list must not be reordered or shortened afterwards.
    data->exactTerms = buildExactTerms(data->items);
    for (qsizetype i = 0; i < data->items.size(); ++i) {
        data->positionById.insert(data->items.at(i).id, i);
    }
    return WordImageSearchIndex(std::move(data));
}

// Groups items by normalised term. An item tagged "Cat" and "ＣＡＴ" reaches the key "cat" twice and
// is listed once, because the id check stops the second entry.
QHash<QString, QList<WordImageSearchIndexItem>> WordImageSearchIndex::buildExactTerms(
    const QList<WordImageSearchIndexItem>& items) {
    QHash<QString, QList<WordImageSearchIndexItem>> exact;
    for (const WordImageSearchIndexItem& item : items) {
        for (const QString& term : item.terms) {
            const QString key = WordImageSearchText::normalizeSearchTag(term);
            if (key.isEmpty()) {
                continue;
            }
            QList<WordImageSearchIndexItem>& list = exact[key];
            const bool listed = std::any_of(list.cbegin(), list.cend(),
                                            [&](const auto& other) { return other.id == item.id; });
            if (!listed) {
                list.append(item);
            }
        }
    }
    return exact;
}

// The pointer leads into the shared body, so it is valid only while some copy of this index is
// alive.
const WordImageSearchIndexItem* WordImageSearchIndex::itemById(const QString& id) const {
    const auto hit = m_data->positionById.constFind(id);
    return hit == m_data->positionById.constEnd() ? nullptr : &m_data->items.at(*hit);
}

// Copies the body before changing it, because other copies of the index may be sharing the present
// one.
WordImageSearchIndex WordImageSearchIndex::withCachedAt(const QString& cachedAt) const {
    auto data = std::make_shared<Data>(*m_data);
    data->cachedAt = cachedAt;
    return WordImageSearchIndex(std::move(data));
}

// Writes the keys that tryParse reads, so a stored index can be read back. The lookup tables are
// left out, as parsing builds them again.
Json WordImageSearchIndex::toJson() const {
    Json items = Json::array();
    for (const WordImageSearchIndexItem& item : m_data->items) {
        items.push_back(item.toJson());
    }
    return Json{{"language", language().toStdString()},
                {"version", version().toStdString()},
                {"latest_updated_at", latestUpdatedAt().toStdString()},
                {"total", total()},
                {"cached_at", cachedAt().toStdString()},
                {"items", std::move(items)}};
}

// Looks up the whole text as one key and returns at most nine items in index order: with 12 items
// tagged "apple", the first nine come back.
QList<WordImageSearchIndexItem> WordImageSearchMatcher::matchAllItems(
    const WordImageSearchIndex& index, const QString& text) const {
    const QString key = WordImageSearchText::normalizeSearchTag(text);
    if (key.isEmpty()) {
        return {};
    }
    const auto hit = index.exactTerms().constFind(key);
    if (hit == index.exactTerms().constEnd()) {
        return {};
    }
    return hit->mid(0, kMaxWholeTextMatches);
}

std::optional<WordImageSearchMatch> WordImageSearchMatcher::matchWord(
    const WordImageSearchIndex& index, const QString& token) const {
    const QString key = WordImageSearchText::normalizeSearchTag(token);
    // An empty key takes the same path as a miss, so a token that normalises to nothing has no
    // match.
    const auto hit =
        key.isEmpty() ? index.exactTerms().constEnd() : index.exactTerms().constFind(key);
    if (hit == index.exactTerms().constEnd() || hit->isEmpty()) {
        return std::nullopt;
    }
    return WordImageSearchMatch{hit->first().id};
}

// Without an index the words come back as they were. Otherwise each word falls into one of four
// cases: left alone, long, matched as a whole, or given token pictures only.
QList<WordData> WordImageSearchMatcher::attachToWords(
    const QList<WordData>& words, const std::optional<WordImageSearchIndex>& index) const {
    QList<WordData> result = words;
    if (result.isEmpty() || !index) {
        return result;
    }
    for (WordData& word : result) {
        const QString& text = word.word;
        const QList<LongSentenceToken> tokens =
            DictationTextTokenizer::tokenize(text, word.wordSplit());
        // Punctuation is left out of the count but still gets an empty entry in the source list.
        // The list therefore has one entry per token, and position i belongs to token i.
        int wordCount = 0;
        QStringList tokenSources;
        tokenSources.reserve(tokens.size());
        for (const LongSentenceToken& token : tokens) {
            QString source;
            if (!token.isPunctuation) {
                ++wordCount;
                if (!token.text.isEmpty()) {
                    if (const auto match = matchWord(*index, token.text)) {
                        const WordImageSearchIndexItem* item = index->itemById(match->id);
                        if (item != nullptr && !item->id.isEmpty() && !item->path.isEmpty()) {
                            source = secureImageSourceForImageId(item->id);
                        }
                    }
                }
            }
            tokenSources.append(source);
        }
        const QString trimmed = jsTrim(text);
        // Five words are long while four are not. The length is counted in code points, so a
        // character made of two UTF-16 units counts once against the limit of 50.
        const bool isLong = wordCount > 4 || trimmed.toUcs4().size() > 50 ||
                            DictationTextTokenizer::hasLongCjkRun(text);
        const QList<WordImageSearchIndexItem> matches = matchAllItems(*index, text);
        const bool hasOwnImage = !jsIsBlank(word.imageSrc());
        // A short text of at most one word that has its own picture is left entirely as it is,
        // token pictures included.
        if (hasOwnImage && wordCount <= 1 && !isLong) {
            continue;
        }
        // A long text loses its main picture, even one of its own, and is illustrated token by
        // token.
        if (isLong) {
            word.setImageSrc(QStringLiteral(""));
            word.setImageId(QStringLiteral(""));
            word.setImagePath(QStringLiteral(""));
            word.setIndexImageSources({});
            word.setTokenImageSources(tokenSources);
        } else if (!hasOwnImage && !matches.isEmpty()) {
            // The first match becomes the main picture and all matches become the sources. The
            // same list is recorded as index images, which is how a later pass can tell these
            // pictures from the word's own and remove them.
            const WordImageSearchIndexItem& first = matches.first();
            QStringList sources;
            for (const WordImageSearchIndexItem& item : matches) {
                sources.append(secureImageSourceForImageId(item.id));
            }
            word.setImageSrc(sources.first());
            word.setImageId(first.id);
            word.setImagePath(first.path);
            word.setImageSources(sources);
            word.setIndexImageSources(sources);
            word.setTokenImageSources(tokenSources);
        } else {
            // Reached by a short text of several words with its own picture, which it keeps, and
            // by a short text with no whole-text match. "red apple" with its own picture still
            // gets separate sources for "red" and "apple".
            word.setTokenImageSources(tokenSources);
        }
    }
    return result;
}

}  // namespace corvanta
