/*
 * Resolves the labels of the built-in books and the names of the review plan through two
 * replaceable resolvers shared by the whole process. Until one is installed, labels come from
 * builtInCorpusLabel without a translator, and review names show as stored. The copyWith methods
 * build new values and leave their source as it was.
 */
#include "models/dictation_catalog.h"

#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// A function-local static is built on first use, so a resolver can be installed even while other
// source files initialise their statics.
SpecialCorpusLabelResolver& labelResolver() {
    static SpecialCorpusLabelResolver resolver;
    return resolver;
}

SpecialCorpusLabelResolver& reviewNameResolver() {
    static SpecialCorpusLabelResolver resolver;
    return resolver;
}

}  // namespace

QString builtInCorpusLabel(const QString& corpusName, const QString& fallback,
                           const CorpusKeyTranslator& translate) {
    QString key;
    QString builtIn;
    if (corpusName == QLatin1String("personal_corpus")) {
        key = QStringLiteral("common.my.vocabulary");
        builtIn = QStringLiteral("个人词库");
    } else if (corpusName == QLatin1String("review_corpus")) {
        key = QStringLiteral("reviewPlan.label");
        builtIn = QStringLiteral("复习计划");
    } else {
        return fallback;
    }
    if (translate) {
        // A missing text gives its key back, which is no label.
        const QString resolved = jsTrim(translate(key));
        if (!resolved.isEmpty() && resolved != key) {
            return resolved;
        }
    }
    const QString trimmed = jsTrim(fallback);
    // The fallback can itself be an untranslated key such as "reviewPlan.label"; it is passed
    // over, so the built-in label shows instead.
    if (!trimmed.isEmpty() && trimmed != key) {
        return trimmed;
    }
    return builtIn;
}

void setSpecialCorpusLabelResolver(SpecialCorpusLabelResolver resolver) {
    // An empty function brings the built-in labels back, since the reader tests the resolver
    // before calling it.
    labelResolver() = std::move(resolver);
}

QString specialCorpusLabel(const QString& corpusName, const QString& fallback) {
    const auto& resolver = labelResolver();
    return resolver ? resolver(corpusName, fallback) : builtInCorpusLabel(corpusName, fallback);
}

void setReviewCorpusNameResolver(SpecialCorpusLabelResolver resolver) {
    reviewNameResolver() = std::move(resolver);
}

QString shownReviewCorpusName(const QString& dayKey, const QString& storedName) {
    const auto& resolver = reviewNameResolver();
    return resolver ? resolver(dayKey, storedName) : storedName;
}

DictationChapterEntry DictationChapterEntry::copyWith(
    const ChapterData& newChapter, std::optional<QList<DictationTestEntry>> newTests) const {
    // No newTests keeps the current tests, while a given but empty list clears them.
    return DictationChapterEntry{chapterIndex, newChapter, newTests ? *newTests : tests};
}

DictationCorpusGroup DictationCorpusGroup::copyWith(
    const QList<DictationChapterEntry>& newChapters) const {
    return DictationCorpusGroup{corpusName, specialCorpusLabel(corpusName, corpusLabel), isArticle,
                                newChapters};
}

}  // namespace corvanta
