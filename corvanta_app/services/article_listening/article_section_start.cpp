/*
 * Turns a tapped section into the ArticleSectionStart that the page's callback receives.
 * startArticleSectionDictation looks up the section's place in the book, takes blank corpus fields
 * from the book, and builds the description from abstractFor and articleDescriptionMessage.
 * Nothing is stored at this point: saving begins when the receiver calls prepareArticleCorpus.
 */
#include "services/article_listening/article_section_start.h"

#include "l10n/uii18n.h"
#include "services/article_listening/article_listening_storage.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Sections without an id match only themselves.
bool sameSection(const ArticleSection& candidate, const ArticleSection& tapped) {
    // The address test succeeds only when the tapped section is a reference into the very list
    // being searched; a copy without an id is not found.
    return candidate.id == tapped.id && (!tapped.id.isEmpty() || &candidate == &tapped);
}

// Falls back from the section to the book, then to the first section in book order that has an
// abstract. Blank text counts as none, but the text chosen is returned untrimmed.
QString abstractFor(const ArticleSection& section, const ArticleCorpusSummary& book,
                    const QList<ArticleChapter>& chapters) {
    if (!jsTrim(section.abstract).isEmpty()) {
        return section.abstract;
    }
    if (!jsTrim(book.abstract).isEmpty()) {
        return book.abstract;
    }
    for (const ArticleChapter& chapter : chapters) {
        for (const ArticleSection& candidate : chapter.chapterData) {
            if (!jsTrim(candidate.abstract).isEmpty()) {
                return candidate.abstract;
            }
        }
    }
    return QString();
}

// A coroutine of its own, so that what it saves outlives the callback that started it.
QCoro::Task<> saveStarted(std::shared_ptr<ArticleListeningStorage> storage,
                          ArticleCorpusSummary book, QList<ArticleChapter> chapters) {
    QCoro::Task<> saving = storage->saveStartedCorpus(std::move(book), std::move(chapters));
    co_await std::move(saving);
}

}  // namespace

QString articleDescriptionMessage(const QString& abstract, const QString& recordTime) {
    if (jsTrim(abstract).isEmpty()) {
        return QString();
    }
    const QString time = jsTrim(recordTime);
    // The record time may hold a label in place of a time, and then the abstract stands alone. The
    // trimmed text serves only this test; the message below gets the record time as given.
    if (time.isEmpty() || time == QStringLiteral("未练习") ||
        time == UiI18n::tr(QStringLiteral("practice.label"))) {
        return abstract;
    }
    return UiI18n::tr(QStringLiteral("practice.time.with.content"), {recordTime, abstract});
}

void startArticleSectionDictation(const QList<ArticleChapter>& chapters,
                                  const std::function<void(ArticleSectionStart)>& start,
                                  const ArticleSection& section,
                                  std::shared_ptr<ArticleListeningStorage> storage,
                                  const ArticleCorpusSummary& book) {
    ArticleSectionStart request;
    // The condition asks whether chapterIndex is set, not whether it is zero, so a match in the
    // first chapter also ends the search. Both indexes count from zero: the second section of the
    // first chapter gives 0 and 1. Without a match both stay unset.
    for (qsizetype c = 0; c < chapters.size() && !request.chapterIndex; ++c) {
        const QList<ArticleSection>& sections = chapters[c].chapterData;
        for (qsizetype s = 0; s < sections.size(); ++s) {
            if (sameSection(sections[s], section)) {
                request.chapterIndex = c;
                request.testIndex = s;
                break;
            }
        }
    }
    request.corpusName = jsTrim(section.corpusName).isEmpty() ? book.corpusName : section.corpusName;
    request.corpusLabel =
        jsTrim(section.corpusLabel).isEmpty() ? book.corpusLabel : section.corpusLabel;
    request.articleDescription =
        articleDescriptionMessage(abstractFor(section, book, chapters), section.recordTime);
    // The captures are copies because the receiver may call this after the references passed in
    // here are gone.
    request.prepareArticleCorpus = [storage, book, chapters] {
        return saveStarted(storage, book, chapters);
    };
    start(std::move(request));
}

}  // namespace corvanta
