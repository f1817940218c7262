/*
 * Turns a catalogue of article books, with their chapters and sections, into the values and cards
 * a listening page shows, and starts a dictation from a picked section. The free functions at the
 * top derive labels, colours, icons and filters from plain data; the controller holds the
 * catalogue and calls them. A load reads storage, fetches the catalogue and then replaces the held
 * one, and a generation counter drops the result of a load that a newer one has overtaken. Changes
 * are announced by signals, after which the getters compute afresh. Coroutines check that the
 * controller still exists and is not disposed before they touch it after a wait.
 */
#include "pages/article_listening/article_listening_controller.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "pages/learning_plan/shared/learning_plan_book_styles.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "p_card_records.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace article_listening_view {

namespace {

// The CSS conversion, each channel rounded to 0..255.
QColor fromHsl(double hue, double saturation, double lightness) {
    // Hue is in degrees, 0 up to but not including 360; saturation and lightness run from 0 to 1.
    // For hue 120, saturation 0.72 and lightness 0.94, chroma is 0.12 * 0.72 = 0.0864, the sector
    // is 2 and x is 0.
    const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double sector = hue / 60;
    const double x = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    // Shifts all three channels by the same amount to reach the wanted lightness. In the example m
    // is 0.94 - 0.0432 = 0.8968, which gives red 229, green 251 and blue 229.
    const double m = lightness - chroma / 2;
    const auto channel = [m](double value) {
        return static_cast<int>(std::lround(std::clamp((value + m) * 255, 0.0, 255.0)));
    };
    return QColor(channel(r), channel(g), channel(b));
}

// Totals over the loaded chapters of one book. All stay zero when no chapters are held, which the
// functions below take as the sign to use the book's own numbers.
struct Sums {
    qint64 sections = 0;
    qint64 practiced = 0;
    qint64 sentences = 0;
};

Sums sumsOf(const QList<ArticleChapter>& chapters) {
    Sums sums;
    for (const ArticleChapter& chapter : chapters) {
        for (const ArticleSection& section : chapter.chapterData) {
            ++sums.sections;
            sums.practiced += section.practicedNumber;
            sums.sentences += section.wordsNumber;
        }
    }
    return sums;
}

// The first positive count wins: the sentences of the loaded sections, then the book's sentence
// number, then its article number. In the last case the result counts articles, not sentences, so
// progressLabel tests the same two conditions to choose its wording.
qint64 totalSentences(const ArticleCorpusSummary& book, const Sums& sums) {
    return sums.sentences > 0 ? sums.sentences
           : book.sentenceNumber > 0 ? book.sentenceNumber
                                     : book.articleNumber;
}

}  // namespace

// The colours follow from the name and tags alone, so a book looks the same on each load.
// Reordering or translating the tags changes the text and so may change the hue. Both colours
// share that hue: a pale background and a darker foreground.
TagColors tagColorsFor(const ArticleCorpusSummary& book) {
    const QString text = QStringList(QStringList{book.corpusName} + book.tagList).join(u'|');
    quint32 hash = 0;
    for (const QChar unit : text) {
        // The unsigned product may wrap at 32 bits, but the mask keeps the low 31 bits, which
        // wrapping leaves correct. A book named "a" with the tag "b" hashes "a|b" as 97, 3131,
        // 97159, and 97159 % 360 gives hue 319.
        hash = (hash * 31u + unit.unicode()) & 0x7fffffffu;
    }
    const double hue = hash % 360;
    return {fromHsl(hue, 0.72, 0.94), fromHsl(hue, 0.68, 0.42)};
}

QString categoryIcon(const ArticleCorpusSummary& book) {
    static const std::pair<const char16_t*, const char*> table[] = {
        {u"动植物", "pets"},          {u"动物植物", "pets"},
        {u"商业市场", "bar_chart"},   {u"文化艺术", "palette"},
        {u"旅游活动", "bar_chart"},   {u"活动娱乐", "celebration"},
        {u"社会服务", "volunteer_activism"}, {u"科技创新", "lightbulb"},
        {u"自然环境", "eco"},         {u"餐饮饮食", "restaurant"},
        {u"餐饮", "restaurant"},      {u"假日休闲", "beach_access"},
        {u"住宿租房", "home_work"},   {u"学术学习", "school"},
    };
    // Blank texts are left out. The topic and corpus name matter as candidates because
    // relocalized() rewrites the label and tags but leaves these two as they were.
    QStringList candidates;
    for (const QString& text :
         QStringList{book.tag} + book.tagList + QStringList{book.topic, book.corpusLabel,
                                                            book.corpusName}) {
        const QString trimmed = jsTrim(text);
        if (!trimmed.isEmpty()) {
            candidates.append(trimmed);
        }
    }
    // Table order outranks candidate order, since the keywords form the outer loop. A book whose
    // tag contains 科技创新 and whose topic contains 商业市场 gets "bar_chart", because that keyword
    // stands earlier in the table. Moving rows can therefore change icons.
    for (const auto& [keyword, icon] : table) {
        const QString word = QString::fromUtf16(keyword);
        for (const QString& candidate : candidates) {
            if (candidate.contains(word)) {
                return QString::fromLatin1(icon);
            }
        }
    }
    return QStringLiteral("headphones");
}

// Fills in a plan book so that the cover comes from the function the learning plan styles provide.
// The word count carries sentences, or articles when the book gives no sentence number.
QString coverAsset(const ArticleCorpusSummary& book) {
    PlanBook plan;
    plan.id = book.corpusName;
    plan.label = book.corpusLabel;
    plan.category = book.topic;
    plan.sectionCount = static_cast<int>(book.articleNumber);
    plan.wordCount =
        static_cast<int>(book.sentenceNumber > 0 ? book.sentenceNumber : book.articleNumber);
    plan.colorSeed = ColorSeed::blue;
    plan.kind = QStringLiteral("article");
    plan.language = book.language;
    plan.charCount = static_cast<int>(book.charNumber);
    plan.tags = book.tagList;
    return bookGridCoverAsset(plan);
}

// Loaded sections take precedence over the number in the summary, so a book whose chapters are not
// held still shows a count.
qint64 displayCount(const ArticleCorpusSummary& book, const QList<ArticleChapter>& chapters) {
    const qint64 sections = sumsOf(chapters).sections;
    return sections > 0 ? sections : book.articleNumber;
}

QString progressLabel(const ArticleCorpusSummary& book, const QList<ArticleChapter>& chapters) {
    const Sums sums = sumsOf(chapters);
    // True exactly when totalSentences() falls through to the article number. With no sentence
    // counts and 12 articles, the label uses the article wording with a total of 12.
    const bool articles = sums.sentences < 1 && book.sentenceNumber < 1;
    const qint64 total = totalSentences(book, sums);
    return UiI18n::trPlural(articles ? QStringLiteral("common.value.value.article")
                                     : QStringLiteral("common.value.value.word"),
                            total, {QString::number(sums.practiced), QString::number(total)});
}

QString percentLabel(const ArticleCorpusSummary& book, const QList<ArticleChapter>& chapters) {
    const Sums sums = sumsOf(chapters);
    const qint64 total = totalSentences(book, sums);
    // Guards the division below: a book with no counts at all reads 0%.
    if (total < 1) {
        return QStringLiteral("0%");
    }
    // No upper limit: more practised than listed reads over 100%.
    return QString::number(std::lround(static_cast<double>(sums.practiced) * 100 / total)) +
           QLatin1Char('%');
}

// The rate is already a percentage. Whole values lose their decimals and others get two: 85 reads
// "85%" and 85.5 reads "85.50%".
QString formatRate(double rate) {
    const bool whole = std::floor(rate) == rate;
    return QString::number(rate, 'f', whole ? 0 : 2) + QLatin1Char('%');
}

// Both limits belong to the wider layout: 1100 gives three columns, 700 gives two, and anything
// below 700 gives one.
int gridColumns(double width) { return width >= 1100 ? 3 : width >= 700 ? 2 : 1; }

bool filtersShownAfterScroll(double offset, std::optional<bool> userScrollTowardsStart,
                             bool current) {
    // Near the start the filters show whatever the direction. Further down the direction decides,
    // and without one the current state stays, so a scroll not attributed to the user does not
    // toggle them.
    if (offset <= 105) {
        return true;
    }
    return userScrollTowardsStart ? *userScrollTowardsStart : current;
}

QString loadableImage(const QString& reference) {
    const QString trimmed = jsTrim(reference);
    if (trimmed.isEmpty()) {
        return QString();
    }
    // Tested before the URL check, so a secure reference is accepted whatever its scheme. Anything
    // else must be http or https; a relative path or a file URL yields an empty string.
    if (SecureImageReference::tryParse(trimmed)) {
        return trimmed;
    }
    const QUrl url(trimmed);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
               ? trimmed
               : QString();
}

// The query must already be trimmed and in lower case, as updateSearch() leaves it, because only
// the book's text is lowered here. The fields are joined by spaces, so a query may also match
// across the end of one field and the start of the next.
bool matchesSearch(const ArticleCorpusSummary& book, const QString& query) {
    if (query.isEmpty()) {
        return true;
    }
    const QString haystack = (QStringList{book.corpusName, book.corpusLabel, book.language,
                                          book.tag, book.topic, book.abstract} +
                              book.tagList)
                                 .join(u' ')
                                 .toLower();
    return haystack.contains(query);
}

// Works on copies and returns a new catalogue, leaving the input untouched. Each lookup is also
// given the present text. Corpus names and map keys are not translated, so books still find their
// chapters afterwards.
ArticleCatalog relocalized(const ArticleCatalog& catalog, const QString& locale) {
    static const QRegularExpression separators(QStringLiteral("[、,，;；|\\n]+"));
    ArticleCatalog out;
    for (ArticleCorpusSummary book : catalog.summaries) {
        const CorpusLocalizedMetadata& metadata = book.localizedMetadata;
        book.corpusLabel = metadata.corpusLabelFor(locale, book.corpusLabel);
        book.tagList = metadata.tagsFor(locale, book.tagList);
        // The single tag text is rebuilt from the translated list, so the two agree for the search
        // and the icon choice.
        book.tag = book.tagList.join(QStringLiteral("、"));
        book.abstract = metadata.abstractFor(locale, book.abstract);
        out.summaries.append(std::move(book));
    }
    for (auto it = catalog.chaptersByCorpus.cbegin(); it != catalog.chaptersByCorpus.cend(); ++it) {
        QList<ArticleChapter> chapters = it.value();
        for (ArticleChapter& chapter : chapters) {
            chapter.chapterName =
                chapter.localizedMetadata.chapterNameFor(locale, chapter.chapterName);
            for (ArticleSection& section : chapter.chapterData) {
                const CorpusLocalizedMetadata& metadata = section.localizedMetadata;
                section.name = metadata.testNameFor(locale, section.name);
                section.corpusLabel = metadata.corpusLabelFor(locale, section.corpusLabel);
                section.chapterName = metadata.chapterNameFor(locale, section.chapterName);
                section.abstract = metadata.abstractFor(locale, section.abstract);
                // A section holds its tags as one text, so they are split before translation and
                // joined again after it. "a, b;;c" becomes a, b and c: a run of separators counts
                // as one, and blank parts are dropped.
                QStringList current;
                for (const QString& part : section.tag.split(separators)) {
                    if (!jsTrim(part).isEmpty()) {
                        current.append(jsTrim(part));
                    }
                }
                section.tag = metadata.tagsFor(locale, current).join(QStringLiteral("、"));
            }
        }
        out.chaptersByCorpus.insert(it.key(), std::move(chapters));
    }
    return out;
}

}  // namespace article_listening_view

using namespace article_listening_view;

ArticleListeningController::ArticleListeningController(QObject* parent)
    : ArticleListeningController(nullptr, nullptr, parent) {}

// A null start function makes startDictation() open its own launcher. The first listening language
// is selected at once, or an empty one when there are none. Nothing is loaded until reload() or a
// filter change.
ArticleListeningController::ArticleListeningController(
    std::unique_ptr<ArticleCatalogBackend> backend, std::function<void(ArticleSectionStart)> start,
    QObject* parent)
    : QObject(parent), m_api(std::make_unique<ArticleListeningApi>(std::move(backend))),
      m_storage(std::make_shared<ArticleListeningStorage>()), m_start(std::move(start)) {
    const QList<ArticleLanguage> languages = articleListeningLanguages();
    m_language = languages.isEmpty() ? QString() : languages.first().value;
    if (LocaleController* locales = LocaleController::instance()) {
        // The connection is kept so that dispose() can cut it before the object itself is
        // destroyed.
        m_localeConnection = connect(locales, &LocaleController::localeChanged, this,
                                     &ArticleListeningController::localeChanged);
    }
}

// Leaves the route observer first, so that it keeps no pointer to a destroyed object. The
// dispose() call does nothing if the owner has already made it.
ArticleListeningController::~ArticleListeningController() {
    appRouteObserver().unsubscribe(this);
    dispose();
}

void ArticleListeningController::setRouteName(const QString& name) {
    if (name == m_routeName) {
        return;
    }
    m_routeName = name;
    appRouteObserver().followPage(this, name);
    Q_EMIT viewChanged();
}

void ArticleListeningController::didPopNext() {
    // Back from a dictation: the cards count what was answered there. The grid stays meanwhile.
    const auto& route = appRouteObserver().transitionRoute();
    // Closing a dialog or sheet, such as the delete confirmation, is not a return from a dictation
    // and causes no reload. When no transition route is known, the reload goes ahead.
    if (!m_disposed && !(route && route->isDialogOrSheet())) {
        reload();
    }
}

void ArticleListeningController::setView(QQuickItem* view) {
    if (view == m_view) {
        return;
    }
    m_view = view;
    Q_EMIT viewChanged();
}

QVariantList ArticleListeningController::languages() const {
    QVariantList out;
    for (const ArticleLanguage& language : articleListeningLanguages()) {
        // The tab shows the label up to its first "-".
        const QString label = jsTrim(language.label.section(QLatin1Char('-'), 0, 0));
        out.append(QVariantMap{{QStringLiteral("label"), label},
                               {QStringLiteral("value"), language.value}});
    }
    return out;
}

// Returns an empty list both without a catalogue and for an unknown name. The result is a value,
// so it stays valid for the caller when a load replaces the catalogue.
QList<ArticleChapter> ArticleListeningController::chaptersFor(const QString& corpusName) const {
    return m_catalog ? m_catalog->chaptersByCorpus.value(corpusName) : QList<ArticleChapter>();
}

std::optional<ArticleCorpusSummary> ArticleListeningController::bookNamed(
    const QString& corpusName) const {
    if (m_catalog) {
        for (const ArticleCorpusSummary& book : m_catalog->summaries) {
            if (book.corpusName == corpusName) {
                return book;
            }
        }
    }
    return std::nullopt;
}

// Builds one map per book that passes the search, in catalogue order. The keys are what the view
// reads, so renaming one must be done on both sides. Everything is computed on each call, which
// keeps the list in step with the catalogue and query without a cache.
QVariantList ArticleListeningController::visibleBooks() const {
    QVariantList out;
    if (!m_catalog) {
        return out;
    }
    for (const ArticleCorpusSummary& book : m_catalog->summaries) {
        if (!matchesSearch(book, m_query)) {
            continue;
        }
        const QList<ArticleChapter> chapters = chaptersFor(book.corpusName);
        const TagColors colors = tagColorsFor(book);
        QStringList tags;
        for (const QString& tag : book.tagList) {
            if (!jsTrim(tag).isEmpty()) {
                tags.append(jsTrim(tag));
            }
        }
        const qint64 count = displayCount(book, chapters);
        out.append(QVariantMap{
            {QStringLiteral("corpusName"), book.corpusName},
            {QStringLiteral("corpusLabel"), book.corpusLabel},
            {QStringLiteral("tags"), tags},
            {QStringLiteral("abstract"), jsTrim(book.abstract)},
            {QStringLiteral("image"), loadableImage(book.imageUrl)},
            {QStringLiteral("practiced"), book.practiced},
            {QStringLiteral("cover"), coverAsset(book)},
            {QStringLiteral("background"), colors.background},
            {QStringLiteral("foreground"), colors.foreground},
            {QStringLiteral("icon"), categoryIcon(book)},
            {QStringLiteral("progress"), progressLabel(book, chapters)},
            {QStringLiteral("percent"), percentLabel(book, chapters)},
            {QStringLiteral("countText"),
             UiI18n::trPlural(QStringLiteral("common.value.article"), count)},
        });
    }
    return out;
}

// Changes when the type, the visible books, their order, their labels or their tags change, but
// not when only progress does. A classic list with one book might read
// "classicBook||c1:First:a|b".
QString ArticleListeningController::layoutSignature() const {
    QStringList parts{m_type == ArticleListeningType::examMaterial ? QStringLiteral("examMaterial")
                                                                   : QStringLiteral("classicBook")};
    if (m_catalog) {
        for (const ArticleCorpusSummary& book : m_catalog->summaries) {
            if (matchesSearch(book, m_query)) {
                parts.append(book.corpusName + QLatin1Char(':') + book.corpusLabel +
                             QLatin1Char(':') + book.tagList.join(u'|'));
            }
        }
    }
    return parts.join(QStringLiteral("||"));
}

QCoro::Task<> ArticleListeningController::loadCatalog() {
    QPointer<ArticleListeningController> self(this);
    // Each load takes a new number, and only the holder of the latest may write results. If load 1
    // is waiting when a filter change starts load 2, load 1 finds 2 in m_generation and leaves the
    // state alone.
    const qint64 generation = ++m_generation;
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // The order of the tests matters: the pointer must be checked before any member is read
    // through it, as the controller may have been deleted during a wait.
    const auto current = [&] { return self && !self->m_disposed && self->m_generation == generation; };
    try {
        // This local share keeps the storage alive across both reads even if the controller is
        // destroyed meanwhile.
        const std::shared_ptr<ArticleListeningStorage> storage = m_storage;
        QCoro::Task<QSet<QString>> readingNames = storage->readPracticedCorpusNames();
        QSet<QString> names = co_await std::move(readingNames);
        QCoro::Task<ArticleChaptersByCorpus> readingCache = storage->readCachedCorpora();
        ArticleChaptersByCorpus cached = co_await std::move(readingCache);
        // Must come before m_api, m_language and m_type are used, since these are reached through
        // the controller. Stopping here also spares an overtaken load the fetch.
        if (!current()) {
            co_return;
        }
        QCoro::Task<ArticleCatalog> fetching =
            m_api->fetchCatalog(std::move(cached), m_language, std::move(names), m_type);
        ArticleCatalog catalog = co_await std::move(fetching);
        if (current()) {
            self->m_catalog = std::move(catalog);
        }
    } catch (const std::exception& error) {
        // A failed reload keeps the catalogue already shown and only sets the error. The error of
        // an overtaken load is dropped.
        if (current()) {
            self->m_error = UserFacingErrorMessage::from(error);
        }
    }
    // An overtaken load must not clear the loading flag, because it now belongs to the newer load.
    if (current()) {
        self->m_loading = false;
        Q_EMIT self->changed();
    }
}

// Keeps the current catalogue while loading, unlike filterChanged().
void ArticleListeningController::reload() { startDetached(loadCatalog()); }

void ArticleListeningController::filterChanged() {
    // No books of the other kind meanwhile: the indicator shows until the new ones arrive.
    m_catalog.reset();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    startDetached(loadCatalog());
}

void ArticleListeningController::selectType(int type) {
    // Any number other than that of classicBook selects examMaterial, so an unexpected value from
    // the view cannot produce an invalid type.
    const auto chosen = type == static_cast<int>(ArticleListeningType::classicBook)
                            ? ArticleListeningType::classicBook
                            : ArticleListeningType::examMaterial;
    if (chosen == m_type || m_disposed) {
        return;
    }
    m_type = chosen;
    filterChanged();
}

void ArticleListeningController::selectLanguage(const QString& value) {
    if (value == m_language || m_disposed) {
        return;
    }
    m_language = value;
    filterChanged();
}

void ArticleListeningController::updateSearch(const QString& text) {
    // Normalised before the comparison, so adding a trailing space or changing only the case emits
    // nothing.
    const QString query = jsTrim(text).toLower();
    if (query == m_query) {
        return;
    }
    m_query = query;
    Q_EMIT changed();
}

void ArticleListeningController::localeChanged() {
    if (m_disposed || !m_catalog) {
        return;
    }
    // Translates the held catalogue in place of fetching it again. The right side is complete
    // before it is assigned, so reading from the old value is sound.
    m_catalog = relocalized(*m_catalog, recordDisplayLocale());
    Q_EMIT changed();
}

// Makes new cards on each call. They belong to the given owner, or to the controller when there is
// none, and each row belongs to its card, so deleting the owner frees them all.
QList<QObject*> ArticleListeningController::chapterCards(const QString& corpusName,
                                                         QObject* owner) {
    QList<QObject*> out;
    const QList<ArticleChapter> chapters = chaptersFor(corpusName);
    const bool classic = m_type == ArticleListeningType::classicBook;
    // An abstract shared by several sections shows at the first of them only.
    QSet<QString> described;
    for (qsizetype c = 0; c < chapters.size(); ++c) {
        auto* card = new tessera::PArticleChapterData(owner ? owner : this);
        card->setProperty("title", chapters[c].chapterName);
        for (qsizetype s = 0; s < chapters[c].chapterData.size(); ++s) {
            const ArticleSection& section = chapters[c].chapterData[s];
            auto* row = new tessera::PArticleSectionData(card);
            row->setProperty("objectName", QStringLiteral("article-listening-section-%1-%2")
                                               .arg(c)
                                               .arg(s));
            row->setProperty("name", section.name);
            const QString tag = jsTrim(section.tag);
            if (!classic && !tag.isEmpty()) {
                row->setProperty("tag", tag);
            }
            const QString abstract = jsTrim(section.abstract);
            // The set spans all chapters of the book, so an abstract already shown in the first
            // chapter is not repeated in the second.
            if (!abstract.isEmpty() && !described.contains(abstract)) {
                described.insert(abstract);
                row->setProperty("description",
                                 articleDescriptionMessage(abstract, section.recordTime));
            }
            row->setProperty("wordCountText",
                             UiI18n::tr(QStringLiteral("common.value.value.word"),
                                        {QString::number(section.practicedNumber),
                                         QString::number(section.wordsNumber)}));
            row->setProperty("accuracyText", formatRate(section.correctRate));
            // Queued: closing the popup deletes the row that is still emitting.
            connect(
                row, &tessera::PArticleSectionData::tap, this,
                [this, corpusName, c, s] {
                    // The handler runs with the controller as its context, so it still arrives
                    // after the row is gone. It holds the name and indexes by value and no pointer
                    // to the row or card.
                    Q_EMIT sectionPicked();
                    startSection(corpusName, static_cast<int>(c), static_cast<int>(s));
                },
                Qt::QueuedConnection);
            card->appendSection(row);
        }
        out.append(card);
    }
    return out;
}

void ArticleListeningController::startSection(const QString& corpusName, int chapterIndex,
                                              int sectionIndex) {
    const std::optional<ArticleCorpusSummary> book = bookNamed(corpusName);
    const QList<ArticleChapter> chapters = chaptersFor(corpusName);
    // The indexes come from cards built earlier, and the catalogue may have been replaced or reset
    // since, so they are checked against the present one. A pick that no longer fits is ignored.
    if (!book || chapterIndex < 0 || chapterIndex >= chapters.size() || sectionIndex < 0 ||
        sectionIndex >= chapters[chapterIndex].chapterData.size()) {
        return;
    }
    startArticleSectionDictation(
        chapters, [this](ArticleSectionStart request) { startDictation(std::move(request)); },
        chapters[chapterIndex].chapterData[sectionIndex], m_storage, *book);
}

void ArticleListeningController::startDictation(ArticleSectionStart request) {
    // A start function given at construction takes over completely, and then no launcher is ever
    // made.
    if (m_start) {
        m_start(std::move(request));
        return;
    }
    // Made on first use and reused afterwards. It is a child of the controller, and dispose() also
    // disposes it.
    if (!m_launcher) {
        m_launcher = new DictationLauncher(this);
    }
    DictationLaunchOptions options;
    options.chapterIndex = request.chapterIndex;
    options.testIndex = request.testIndex;
    options.articleDescription = request.articleDescription;
    options.isArticle = true;
    options.prepareArticleCorpus = std::move(request.prepareArticleCorpus);
    // The launcher ignores a start while it is busy with an earlier one.
    startDetached(m_launcher->open(m_view ? static_cast<QObject*>(m_view.data()) : this,
                                   request.corpusName, request.corpusLabel, std::move(options)));
}

// The book and chapters are taken by value because the reload inside replaces the catalogue while
// this coroutine is still running. The name in m_deleting marks the book as being deleted until
// the reload has ended.
QCoro::Task<> ArticleListeningController::deleteCorpus(ArticleCorpusSummary book,
                                                       QList<ArticleChapter> chapters) {
    QPointer<ArticleListeningController> self(this);
    m_deleting = book.corpusName;
    Q_EMIT changed();
    QStringList ids;
    for (const ArticleChapter& chapter : chapters) {
        for (const ArticleSection& section : chapter.chapterData) {
            ids.append(section.id);
        }
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = m_storage->deleteCorpus(book.corpusName, ids);
        co_await std::move(deleting);
        // The reload follows the deletion so that the cards show the new counts. It handles its
        // own standard exceptions through m_error, so a failed fetch is not reported as a failed
        // deletion.
        if (self && !self->m_disposed) {
            QCoro::Task<> loading = self->loadCatalog();
            co_await std::move(loading);
        }
    } catch (...) {
        // Held back rather than rethrown at once, so that m_deleting is cleared and announced on
        // failure too. Otherwise the book would stay marked as being deleted.
        failure = std::current_exception();
    }
    if (self && !self->m_disposed) {
        self->m_deleting.reset();
        Q_EMIT self->changed();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The name is taken by value since it is used again after the dialog's answer, when a caller's
// string may be gone. Without a known book or a view to show the dialog on, nothing happens.
QCoro::Task<> ArticleListeningController::confirmDelete(QString corpusName) {
    QPointer<ArticleListeningController> self(this);
    const std::optional<ArticleCorpusSummary> book = bookNamed(corpusName);
    if (!book || !m_view) {
        co_return;
    }
    QCoro::Task<bool> asking =
        showAppConfirm(m_view, AppDialogText(QStringLiteral("common.remove.exercise.record")),
                       AppDialogText(QStringLiteral("common.delete.note.confirmation")),
                       UiI18n::tr(QStringLiteral("common.confirm")));
    const bool confirmed = co_await std::move(asking);
    // The dialog can stay open for a long time, so the controller may have been destroyed or
    // disposed before the answer came.
    if (!confirmed || !self || self->m_disposed) {
        co_return;
    }
    try {
        QCoro::Task<> deleting = deleteCorpus(*book, chaptersFor(corpusName));
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        // The message appears only while the page is in use; after disposal the failure is
        // swallowed.
        if (self && !self->m_disposed) {
            AppInfoMessage::showError(UiI18n::tr(QStringLiteral("common.remove.failure.value"),
                                                 {UserFacingErrorMessage::from(error)}));
        }
    }
}

void ArticleListeningController::requestDelete(const QString& corpusName) {
    startDetached(confirmDelete(corpusName));
}

bool ArticleListeningController::filtersShownAfterScroll(double offset, int direction,
                                                         bool current) {
    // Direction is negative towards the start, positive away from it and 0 when unknown. At offset
    // 300, -1 shows the filters, 1 hides them and 0 keeps the current state.
    return article_listening_view::filtersShownAfterScroll(
        offset, direction == 0 ? std::nullopt : std::optional<bool>(direction < 0), current);
}

int ArticleListeningController::gridColumns(double width) {
    return article_listening_view::gridColumns(width);
}

void ArticleListeningController::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before the rest, so that loads and deletions still waiting see it on resuming and write
    // nothing. The early return above makes repeated calls harmless, which the destructor relies
    // on.
    m_disposed = true;
    disconnect(m_localeConnection);
    m_api->dispose();
    if (m_launcher) {
        m_launcher->dispose();
    }
}

}  // namespace corvanta
