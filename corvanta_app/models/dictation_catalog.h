#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/chapter_data.h"
#include "models/test_data.h"

namespace corvanta {

// The label of the built-in books ("personal_corpus", "review_corpus") in the current interface
// language. The interface texts install the real resolver; the default gives the built-in
// Chinese labels as with no catalogue loaded.
using SpecialCorpusLabelResolver =
    std::function<QString(const QString& corpusName, const QString& fallback)>;
void setSpecialCorpusLabelResolver(SpecialCorpusLabelResolver resolver);
QString specialCorpusLabel(const QString& corpusName, const QString& fallback);
// The names the review plan gives its own book's chapter (an empty day key) and days, as shown
// in the interface language; the interface texts install the resolver, without which a name
// shows as stored.
void setReviewCorpusNameResolver(SpecialCorpusLabelResolver resolver);
QString shownReviewCorpusName(const QString& dayKey, const QString& storedName);

// A built-in book's label: the translated text key, else the trimmed `fallback`, else the
// built-in Chinese label; any other name gives `fallback` untouched. Without `translate` the
// keys stay untranslated, as with no catalogue loaded.
using CorpusKeyTranslator = std::function<QString(const QString& key)>;
QString builtInCorpusLabel(const QString& corpusName, const QString& fallback,
                           const CorpusKeyTranslator& translate = {});

// Positions (chapterIndex, testIndex) refer to the stored lists, so they can have gaps.
struct DictationTestEntry {
    int testIndex = 0;
    TestData test;
};

struct DictationChapterEntry {
    int chapterIndex = 0;
    ChapterData chapter;
    QList<DictationTestEntry> tests;

    DictationChapterEntry copyWith(const ChapterData& newChapter,
                                   std::optional<QList<DictationTestEntry>> newTests = {}) const;
};

struct DictationCorpusGroup {
    QString corpusName;
    QString corpusLabel;
    bool isArticle = false;
    QList<DictationChapterEntry> chapters;

    // Resolved on every read, so a group kept across a language switch shows the new label.
    QString label() const { return specialCorpusLabel(corpusName, corpusLabel); }

    // The label is resolved again, so the built-in books follow the interface language.
    DictationCorpusGroup copyWith(const QList<DictationChapterEntry>& newChapters) const;
};

struct DictationSectionCatalog {
    int testIndex = 0;
    TestData test;
};

struct DictationChapterCatalog {
    int chapterIndex = 0;
    ChapterData chapter;
    QList<DictationSectionCatalog> sections;
};

struct DictationCorpusCatalog {
    QString corpusName;
    QString corpusLabel;
    bool isArticle = false;
    QList<DictationChapterCatalog> chapters;

    QString label() const { return specialCorpusLabel(corpusName, corpusLabel); }
};

}  // namespace corvanta
