/*
 * Gives dictation words their pictures. prepareForDictation brings a language's index up to date
 * through the shared search service, and attachToWordsFromCache later matches words against the
 * stored index without asking the backend, after stripping what an earlier match left behind. The
 * synchronous attachToWords uses no index at all: it only rewrites old image ids into secure image
 * references.
 */
#include "word_image_link_service.h"

#include "services/secure_image/secure_image_reference.h"
#include "services/storage/app_preferences.h"
#include "services/utils/text_semantics.h"
#include "word_image_search_service.h"
#include "word_image_search_text.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

// The caller passes `id` already lower-cased, since only the reference's side is folded here.
bool refersTo(const QString& source, const QString& id) {
    const auto reference = SecureImageReference::tryParse(source);
    return reference && jsToLowerCase(reference->imageId) == id;
}

// Acts only on ids of exactly 32 hex digits. A word whose image and first source both point to
// that id already comes back untouched, so a second pass changes nothing.
WordData upgradeLegacyStableImageReference(const WordData& word) {
    static const QRegularExpression stableId(QStringLiteral("^[0-9a-f]{32}$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString id = jsTrim(word.imageId());
    if (!stableId.match(id).hasMatch()) {
        return word;
    }
    const QString lower = jsToLowerCase(id);
    if (refersTo(word.imageSrc(), lower) &&
        (word.imageSources().isEmpty() || refersTo(word.imageSources().first(), lower))) {
        return word;
    }
    WordData upgraded = word;
    upgraded.setImageSrc(secureImageSourceForImageId(lower));
    // Only the first source mirrors the main image, so the others keep their places; an empty list
    // stays empty.
    if (!upgraded.imageSources().isEmpty()) {
        QStringList sources = upgraded.imageSources();
        sources[0] = upgraded.imageSrc();
        upgraded.setImageSources(std::move(sources));
    }
    return upgraded;
}

// Only what an earlier index match set goes: images from the section data and upgraded legacy
// ids stay.
WordData withoutIndexImages(const WordData& word) {
    WordData cleaned = word;
    cleaned.setTokenImageSources({});
    // The main image goes only if it is the first index image. The source list is emptied only if
    // it equals the whole index list, so a list that differs in any entry is kept.
    if (!word.indexImageSources().isEmpty() &&
        jsTrim(word.imageSrc()) == word.indexImageSources().first()) {
        cleaned.setImageSrc(QStringLiteral(""));
        cleaned.setImageId(QStringLiteral(""));
        cleaned.setImagePath(QStringLiteral(""));
        if (cleaned.imageSources() == word.indexImageSources()) {
            cleaned.setImageSources({});
        }
    }
    cleaned.setIndexImageSources({});
    return cleaned;
}

}  // namespace

WordImageLinkService::WordImageLinkService() : m_service(searchService()) {}

WordImageLinkService::WordImageLinkService(WordImageSearchService& service) : m_service(service) {}

WordImageSearchService& WordImageLinkService::searchService() {
    // Built on the first call and kept until the process ends, so the reference held by each
    // default instance stays valid.
    static WordImageSearchService service(
        std::make_shared<WordImageSearchIndexStore>(appPreferenceStore()),
        std::make_shared<WordImageSearchGateway>());
    return service;
}

QCoro::Task<> WordImageLinkService::prepareForDictation(const QString& language) {
    const std::optional<QString> normalized = WordImageSearchText::normalizeLanguage(language);
    if (normalized) {
        co_await m_service.refreshIndex(*normalized);
    }
}

QList<WordData> WordImageLinkService::attachToWords(const QList<WordData>& words) const {
    QList<WordData> upgraded;
    upgraded.reserve(words.size());
    for (const WordData& word : words) {
        upgraded.append(upgradeLegacyStableImageReference(word));
    }
    return upgraded;
}

QCoro::Task<QList<WordData>> WordImageLinkService::attachToWordsFromCache(QList<WordData> words,
                                                                          QString language) {
    if (words.isEmpty()) {
        co_return words;
    }
    QList<WordData> cleaned;
    cleaned.reserve(words.size());
    for (const WordData& word : words) {
        cleaned.append(withoutIndexImages(word));
    }
    // `words` and `cleaned` are held by the coroutine itself, so the cleaned list is still there
    // to return when matching throws.
    try {
        co_return co_await m_service.attachToWords(cleaned, language);
    } catch (const std::exception&) {
        co_return cleaned;
    }
}

bool WordImageLinkService::isTemporaryImageSource(const QString& source) {
    return SecureImageReference::tryParse(source).has_value();
}

}  // namespace corvanta
