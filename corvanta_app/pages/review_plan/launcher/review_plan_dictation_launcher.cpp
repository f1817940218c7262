/*
 * Turns either a review day or a calendar row into the launch of a dictation. Both entry points
 * first require a user, then run their slow step through runDictationEntryProcessing with this
 * launcher as owner, and finish in the shared openDictation. After that step they go on only if
 * the context object still exists and dispose has not been called. A row is resolved from its
 * recorded position where possible and otherwise by searching the stored practice data for its id.
 * The helpers in review_launch read loosely typed JSON, reporting unusable values as none, false
 * or a fallback text.
 */
#include "pages/review_plan/launcher/review_plan_dictation_launcher.h"

#include <QPointer>

#include <cmath>
#include <limits>

#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "models/corpus_localized_metadata.h"
#include "models/json_value_utils.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace review_launch {

namespace {

QString trimmedText(const Json& value) { return jsonString(value).trimmed(); }

// Looks the key up with find so that a const object is never indexed by a key it lacks. The result
// is a reference, normally into the map, so it must not outlive that map.
const Json& field(const Json& map, const char* key) {
    if (map.is_object()) {
        if (const auto it = map.find(key); it != map.end()) {
            return *it;
        }
    }
    return jsonNull();
}

}  // namespace

// None is kept apart from false because resolveTarget takes it as "not stated" and then works the
// answer out from the section type. A text such as "yes" therefore gives none, not false.
std::optional<bool> boolOrNull(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_null()) {
        return std::nullopt;
    }
    const QString text = trimmedText(value).toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) {
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("0")) {
        return false;
    }
    return std::nullopt;
}

// Works in 64 bits first and narrows at the end. The text " 7 " gives 7, while "2.5" fails to
// parse and gives none; values that are neither number nor string leave the result empty.
std::optional<int> nonNegativeInt(const Json& value) {
    std::optional<qint64> number;
    if (value.is_number()) {
        number = jsonRoundedIntOrNull(value);
    } else if (value.is_string()) {
        bool ok = false;
        const qint64 parsed = trimmedText(value).toLongLong(&ok);
        if (ok) {
            number = parsed;
        }
    }
    // The range test must come before the cast: "3000000000" fits in qint64 but exceeds the int
    // maximum of 2147483647, so it is refused instead of being narrowed to a wrong index.
    if (!number || *number < 0 || *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

bool typeLooksLikeArticle(const Json& value) {
    if (value.is_null()) {
        return false;
    }
    // The whole text has to match: " Book " passes after trimming and lowercasing, "books" does
    // not.
    const QString text = trimmedText(value).toLower();
    return text == QLatin1String("article") || text == QLatin1String("book");
}

// Gathers label data from each entry for the corpus in both lists, then falls back in steps:
// localized label, plain label, the caller's fallback and finally the corpus name. With no
// matching entry and a blank fallback, a corpus named "x" is labelled "x".
QString corpusLabel(const Json& corpus, const QString& corpusName, const QString& fallback,
                    const QString& locale) {
    bool matched = false;
    CorpusLocalizedMetadata metadata;
    QString plainLabel;
    for (const char* list : {"corpus_info", "article_corpus_info"}) {
        const Json& entries = field(corpus, list);
        if (!entries.is_array()) {
            continue;
        }
        for (const Json& entry : entries) {
            if (!entry.is_object() || trimmedText(field(entry, "corpus_name")) != corpusName) {
                continue;
            }
            matched = true;
            // Matches are merged as they are found, corpus_info before article_corpus_info,
            // whereas plainLabel keeps the first non-empty text.
            metadata = metadata.merge(CorpusLocalizedMetadata::fromJson(entry));
            if (plainLabel.isEmpty()) {
                // The key is chosen by presence, not content: an entry with an empty corpus_label
                // does not turn to its label, but leaves plainLabel open for a later match.
                const char* key = entry.contains("corpus_label") ? "corpus_label"
                                  : entry.contains("label")      ? "label"
                                                                 : "corpus_name";
                plainLabel = trimmedText(field(entry, key));
            }
        }
    }
    QString label;
    if (matched) {
        label = metadata.corpusLabelFor(locale.isEmpty() ? QStringLiteral("en") : locale,
                                        plainLabel.isEmpty() ? fallback : plainLabel);
    }
    // Covers two cases: no entry matched, or the metadata produced only blank text.
    if (label.trimmed().isEmpty()) {
        label = fallback.trimmed().isEmpty() ? corpusName : fallback;
    }
    return label.trimmed();
}

// Being listed in article_corpus_info is enough by itself; an entry in corpus_info counts only if
// its type also reads as an article. The first list is tried first, so a match there needs no
// type.
bool isArticleCorpus(const Json& corpus, const QString& corpusName) {
    const Json& articles = field(corpus, "article_corpus_info");
    if (articles.is_array()) {
        for (const Json& entry : articles) {
            if (entry.is_object() && trimmedText(field(entry, "corpus_name")) == corpusName) {
                return true;
            }
        }
    }
    const Json& books = field(corpus, "corpus_info");
    if (!books.is_array()) {
        return false;
    }
    for (const Json& entry : books) {
        if (entry.is_object() && trimmedText(field(entry, "corpus_name")) == corpusName &&
            typeLooksLikeArticle(field(entry, "type"))) {
            return true;
        }
    }
    return false;
}

}  // namespace review_launch

namespace {

using namespace review_launch;

// Holds its own copy of the section, so a hit stays valid without the chapters it was found in.
struct SectionHit {
    int chapterIndex = 0;
    int testIndex = 0;
    Json section;
};

// Checks only the upper bounds, so both indexes must already be zero or more; resolveTarget gets
// them from nonNegativeInt. The returned pointer leads into the chapters and is valid only while
// their document is held. Null covers an index past the end as well as malformed data.
const Json* sectionAt(const Json& chapters, int chapterIndex, int testIndex) {
    if (!chapters.is_array() || chapterIndex >= static_cast<int>(chapters.size())) {
        return nullptr;
    }
    const Json& chapter = chapters[chapterIndex];
    if (!chapter.is_object() || !chapter.contains("chapter_data") ||
        !chapter["chapter_data"].is_array() ||
        testIndex >= static_cast<int>(chapter["chapter_data"].size())) {
        return nullptr;
    }
    const Json& section = chapter["chapter_data"][testIndex];
    return section.is_object() ? &section : nullptr;
}

// Expects an array, which chaptersOf ensures. The first match in chapter order, then section
// order, wins if an id occurs twice.
std::optional<SectionHit> findSectionById(const Json& chapters, const QString& id) {
    for (int c = 0; c < static_cast<int>(chapters.size()); ++c) {
        const Json& chapter = chapters[c];
        if (!chapter.is_object() || !chapter.contains("chapter_data") ||
            !chapter["chapter_data"].is_array()) {
            // A malformed chapter is skipped but still uses up its index, so the hit gives true
            // positions. If chapter 0 is malformed and chapter 1 holds ids "a" and "b", searching
            // for "b" gives chapter 1, section 1.
            continue;
        }
        const Json& sections = chapter["chapter_data"];
        for (int t = 0; t < static_cast<int>(sections.size()); ++t) {
            const Json& section = sections[t];
            if (section.is_object() && section.contains("id") &&
                jsonString(section["id"]).trimmed() == id) {
                return SectionHit{c, t, section};
            }
        }
    }
    return std::nullopt;
}

// A missing key, a non-object record and a blank value all come back as empty text, so callers
// need a single isEmpty test.
QString recordText(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) ? jsonString(record[key]).trimmed()
                                                      : QString();
}

}  // namespace

// The service takes its storage from m_environment because the parameter has already been moved
// from. This relies on m_environment being declared before m_service, since members are
// initialized in declaration order.
ReviewPlanDictationLauncher::ReviewPlanDictationLauncher(
    ReviewPlanDictationLauncherEnvironment environment)
    : m_environment(std::move(environment)), m_service(m_environment.storage) {
    if (!m_environment.corpusReader) {
        m_environment.corpusReader = [] { return PracticeDataStorage::readCorpusData(); };
    }
    if (!m_environment.cachedLabels) {
        m_environment.cachedLabels = [] { return readLocalizedCorpusLabelsFromCache(); };
    }
    if (!m_environment.locale) {
        // The controller is looked up at each call, not captured here, so a locale changed later
        // is picked up. Without a controller the tag is empty, which corpusLabel replaces with
        // "en".
        m_environment.locale = [] {
            LocaleController* locales = LocaleController::instance();
            return locales ? locales->localeTag() : QString();
        };
    }
    // The built-in launcher exists only when no hook was supplied, so openDictation can rely on
    // having one of the two.
    if (!m_environment.openDictation) {
        m_dictationLauncher = new DictationLauncher();
    }
}

ReviewPlanDictationLauncher::~ReviewPlanDictationLauncher() {
    // Disposal comes first, so processing is cancelled and the inner launcher is told to stop
    // before it is deleted. An earlier dispose by the owner makes this call a no-op.
    dispose();
    delete m_dictationLauncher;
}

void ReviewPlanDictationLauncher::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before anything is cancelled, so code that runs as a result of the cancelling already
    // sees the launcher as disposed, and a nested dispose returns at once.
    m_disposed = true;
    if (AppProcessingController* processing = AppProcessingController::instance()) {
        // The owner key is the same pointer that open and openSection pass to
        // runDictationEntryProcessing, which limits the cancelling to this launcher's work.
        processing->cancelOwner(this);
    }
    if (m_dictationLauncher) {
        m_dictationLauncher->dispose();
    }
}

void ReviewPlanDictationLauncher::openDictation(QObject* context, QString corpusName,
                                                QString corpusLabel,
                                                std::optional<int> chapterIndex,
                                                std::optional<int> testIndex,
                                                std::optional<bool> isArticle) {
    if (m_disposed) {
        return;
    }
    // A supplied hook replaces the built-in launcher completely and receives the optional values
    // unchanged.
    if (m_environment.openDictation) {
        m_environment.openDictation(context, std::move(corpusName), std::move(corpusLabel),
                                    chapterIndex, testIndex, isArticle);
        return;
    }
    DictationLaunchOptions options;
    // An index is copied only when present; otherwise the default in DictationLaunchOptions
    // stands.
    if (chapterIndex) {
        options.chapterIndex = *chapterIndex;
    }
    if (testIndex) {
        options.testIndex = *testIndex;
    }
    options.isArticle = isArticle;
    // Handed over, not awaited: the dictation outlives this call.
    startDetached(m_dictationLauncher->open(context, std::move(corpusName), std::move(corpusLabel),
                                            std::move(options)));
}

QCoro::Task<> ReviewPlanDictationLauncher::open(
    QObject* context, std::function<void(const ReviewPlanState&)> onPrepared,
    std::function<void()> onLoginRequired, QString dateKey, std::optional<LoginUser> user) {
    // Login is checked before the day, so a signed-out user gets the login callback even when the
    // day is blank.
    if (!user) {
        if (onLoginRequired) {
            onLoginRequired();
        }
        co_return;
    }
    const QString day = dateKey.trimmed();
    if (day.isEmpty()) {
        AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("common.found.matching.review")));
        co_return;
    }
    // A raw pointer cannot show that its object was destroyed during the wait; the guarded pointer
    // turns null, and the launch then ends without a message.
    const QPointer<QObject> view(context);
    ReviewPlanService* service = &m_service;
    // The day is captured by value, but the service by pointer into this launcher, so the launcher
    // has to live as long as the preparation runs.
    std::function<QCoro::Task<std::optional<ReviewPreparedPlan>>()> prepare =
        [service, day]() -> QCoro::Task<std::optional<ReviewPreparedPlan>> {
        QCoro::Task<std::optional<ReviewPreparedPlan>> preparing =
            service->preparePlanForDictation(day);
        co_return co_await std::move(preparing);
    };
    QCoro::Task<std::optional<ReviewPreparedPlan>> run =
        runDictationEntryProcessing<std::optional<ReviewPreparedPlan>>(std::move(prepare), this);
    const std::optional<ReviewPreparedPlan> prepared = co_await std::move(run);
    if (!view || m_disposed) {
        co_return;
    }
    const QString noWords = UiI18n::tr(QStringLiteral("plan.currently.does.includePracticingWords"));
    if (!prepared) {
        AppInfoMessage::showSuccess(noWords);
        co_return;
    }
    // Called before the word count is looked at, so the caller receives the fresh state even for a
    // day that turns out to have no words.
    if (onPrepared) {
        onPrepared(prepared->state);
    }
    // Tested again because the callback runs the caller's code, which may close the view or
    // dispose this launcher.
    if (!view || m_disposed) {
        co_return;
    }
    if (prepared->wordCount == 0) {
        AppInfoMessage::showSuccess(noWords);
        co_return;
    }
    // The review plan is opened like an ordinary corpus section: always chapter 0, with the day's
    // index as the test index. A day index of 3 thus opens chapter 0, test 3.
    openDictation(context, QStringLiteral("review_corpus"),
                  UiI18n::tr(QStringLiteral("reviewPlan.label")), 0, prepared->dayIndex,
                  std::nullopt);
}

QCoro::Task<> ReviewPlanDictationLauncher::openSection(QObject* context,
                                                       std::function<void()> onRequireLogin,
                                                       ReviewCalendarRow row,
                                                       std::optional<LoginUser> user) {
    if (!user) {
        if (onRequireLogin) {
            onRequireLogin();
        }
        co_return;
    }
    const QPointer<QObject> view(context);
    // The row is copied into the closure, so resolving does not depend on the caller's row.
    std::function<QCoro::Task<std::optional<ReviewPlanDictationTarget>>()> resolve =
        [this, row]() -> QCoro::Task<std::optional<ReviewPlanDictationTarget>> {
        QCoro::Task<std::optional<ReviewPlanDictationTarget>> resolving = resolveTarget(row);
        co_return co_await std::move(resolving);
    };
    std::optional<ReviewPlanDictationTarget> target;
    // Failures are turned into an error message here, whereas open lets exceptions pass to whoever
    // awaits it.
    try {
        QCoro::Task<std::optional<ReviewPlanDictationTarget>> run =
            runDictationEntryProcessing<std::optional<ReviewPlanDictationTarget>>(
                std::move(resolve), this);
        target = co_await std::move(run);
    } catch (const std::exception& error) {
        if (view && !m_disposed) {
            AppInfoMessage::showError(UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                                 {UserFacingErrorMessage::from(error)}));
        }
        co_return;
    }
    if (!view || m_disposed) {
        co_return;
    }
    // Reading worked but the row leads to no section, hence a warning instead of the error used
    // for a failed read.
    if (!target) {
        AppInfoMessage::showWarn(
            UiI18n::tr(QStringLiteral("common.found.corresponding.vocabularySectionExamination")));
        co_return;
    }
    openDictation(context, target->corpusName, target->corpusLabel, target->chapterIndex,
                  target->testIndex, target->isArticle);
}

// Tries the recorded position first and searches by id when that position is incomplete or now
// holds another section. For a record at chapter 2, test 1 with id "a", finding id "b" there
// starts a search; if "a" is at chapter 3, test 0, the target is 3 and 0.
QCoro::Task<std::optional<ReviewPlanDictationTarget>> ReviewPlanDictationLauncher::resolveTarget(
    ReviewCalendarRow row) {
    // Refers into the by-value parameter, which lives in the coroutine frame, so it stays valid
    // across the waits below.
    const Json& record = row.record;
    const QString corpusName = recordText(record, "corpus_name");
    // review_corpus is the name open uses for the review plan itself, so such a row has no source
    // section to resolve.
    if (corpusName.isEmpty() || corpusName == QLatin1String("review_corpus")) {
        co_return std::nullopt;
    }
    const QString rowLabel = recordText(record, "corpus_label");
    // Optional, so that a cache entry can be told from no entry. A cached label takes precedence
    // on both paths below.
    std::optional<QString> cachedLabel;
    {
        QCoro::Task<QHash<QString, QString>> reading = m_environment.cachedLabels();
        const QHash<QString, QString> cached = co_await std::move(reading);
        if (const auto it = cached.constFind(corpusName); it != cached.constEnd()) {
            cachedLabel = it->trimmed();
        }
    }
    const std::optional<int> chapterIndex =
        nonNegativeInt(record.is_object() && record.contains("chapter_index")
                           ? record["chapter_index"]
                           : jsonNull());
    const std::optional<int> testIndex = nonNegativeInt(
        record.is_object() && record.contains("test_index") ? record["test_index"] : jsonNull());
    const std::optional<bool> explicitArticle =
        boolOrNull(record.is_object() && record.contains("is_article") ? record["is_article"]
                                                                       : jsonNull());
    const QString id = recordText(record, "id");

    // Keeps the document alive for the rest of the function, because the chapter and section
    // pointers lead into it.
    std::shared_ptr<const Json> corpus;
    // Captures by reference, so each call sees the corpus as it is at that moment; call it again
    // after loading.
    const auto chaptersOf = [&]() -> const Json* {
        if (!corpus || !corpus->is_object() || !corpus->contains(corpusName.toStdString())) {
            return nullptr;
        }
        const Json& chapters = (*corpus)[corpusName.toStdString()];
        return chapters.is_array() ? &chapters : nullptr;
    };

    // Both indexes are required. With only one of them usable, the position is ignored and the id
    // decides.
    if (chapterIndex && testIndex) {
        // A section that moved keeps its old position in the record: when the section now at
        // that position carries another id, the id decides.
        bool moved = false;
        // Without an id there is nothing to compare, so the recorded position is used and the
        // practice data is not read.
        if (!id.isEmpty()) {
            QCoro::Task<std::shared_ptr<const Json>> reading = m_environment.corpusReader();
            corpus = co_await std::move(reading);
            const Json* chapters = chaptersOf();
            const Json* there = chapters ? sectionAt(*chapters, *chapterIndex, *testIndex) : nullptr;
            const QString thereId =
                there && there->contains("id") ? jsonString((*there)["id"]).trimmed() : QString();
            // Only a different, non-empty id counts as moved. If the corpus is absent, the
            // position is out of range or the section there has no id, the recorded position
            // stands.
            moved = !thereId.isEmpty() && thereId != id;
        }
        if (!moved) {
            ReviewPlanDictationTarget target;
            target.corpusName = corpusName;
            // Uses only the cache and the record for the label, as the corpus may not have been
            // loaded on this path.
            target.corpusLabel = cachedLabel ? *cachedLabel
                                 : !rowLabel.isEmpty() ? rowLabel
                                                       : corpusName;
            target.chapterIndex = *chapterIndex;
            target.testIndex = *testIndex;
            // A stated flag wins over the type, so an explicit false holds even for type
            // "article". The record is known to be an object here, since it yielded a corpus name.
            target.isArticle = explicitArticle.value_or(
                typeLooksLikeArticle(record.contains("type") ? record["type"] : jsonNull()));
            co_return target;
        }
    }

    // A detected move has already loaded the corpus, so this read serves rows whose position was
    // incomplete.
    if (!corpus) {
        QCoro::Task<std::shared_ptr<const Json>> reading = m_environment.corpusReader();
        corpus = co_await std::move(reading);
    }
    const Json* chapters = chaptersOf();
    if (!chapters || id.isEmpty()) {
        co_return std::nullopt;
    }
    const std::optional<SectionHit> hit = findSectionById(*chapters, id);
    if (!hit) {
        co_return std::nullopt;
    }
    ReviewPlanDictationTarget target;
    target.corpusName = corpusName;
    // The corpus is loaded at this point, so its localized metadata can supply the label, with the
    // row's own label as the fallback.
    target.corpusLabel = cachedLabel ? *cachedLabel
                                       : review_launch::corpusLabel(*corpus, corpusName, rowLabel,
                                                   m_environment.locale());
    target.chapterIndex = hit->chapterIndex;
    target.testIndex = hit->testIndex;
    if (explicitArticle) {
        target.isArticle = *explicitArticle;
    } else {
        // Looks further than the position path does: when the section's own type does not settle
        // it, the corpus lists are consulted as well.
        target.isArticle =
            typeLooksLikeArticle(hit->section.contains("type") ? hit->section["type"] : jsonNull()) ||
            isArticleCorpus(*corpus, corpusName);
    }
    co_return target;
}

}  // namespace corvanta
