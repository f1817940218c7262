/*
 * Turns a learner's click into an opened dictation. start checks for a running playback and a
 * signed-in learner, then hands over to run, a coroutine that loads the word-book catalogue, lets
 * the learner pick a section and opens it in listen-only mode. The picker's entries carry list
 * positions, so the same catalogue must stay alive from building the tree to reading the choice.
 * Review-plan rows take a separate path through their own launcher. The catalogue load, picker,
 * opening and messages are replaceable functions, with defaults filled in by the constructor.
 */
#include "tools_overview_floating_playback.h"

#include <QJsonDocument>
#include <QQuickItem>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "pages/review_plan/launcher/review_plan_dictation_launcher.h"
#include "services/auth/auth_session_controller.h"
#include "services/dictation/configured_word_book_catalog.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

namespace corvanta {

ToolsOverviewFloatingPlayback::ToolsOverviewFloatingPlayback(QObject* parent)
    : ToolsOverviewFloatingPlayback(Dependencies{}, parent) {}

ToolsOverviewFloatingPlayback::ToolsOverviewFloatingPlayback(Dependencies dependencies,
                                                             QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    // Each dependency is filled in on its own, so a caller may replace one and keep the defaults
    // for the rest. m_catalog stays null when a loader is supplied.
    if (!m_deps.loadCatalog) {
        m_catalog = std::make_shared<ConfiguredWordBookCatalog>();
        // The lambda holds its own shared handle to the catalogue, so it needs no access to this
        // object.
        m_deps.loadCatalog = [catalog = m_catalog] { return loadCatalogOf(catalog); };
    }
    if (!m_deps.choose) {
        m_deps.choose = [](QQuickItem* context, FloatingPlaybackTree tree,
                           QString title) -> QCoro::Task<std::optional<FloatingPlaybackChoice>> {
            co_return co_await showWordBookDataSelector<int, int, int>(
                context, std::move(tree), std::nullopt, std::nullopt, std::nullopt,
                std::move(title));
        };
    }
    if (!m_deps.openListenOnly) {
        // Capturing this is fine here because the function is stored in m_deps and ends with the
        // object. The launcher is a child of this object, which deletes it; the QPointer merely
        // watches it.
        m_deps.openListenOnly = [this](QObject* context, QString corpusName, QString label,
                                       int chapterIndex, int testIndex, bool isArticle) {
            if (!m_launcher) {
                m_launcher = new DictationLauncher(this);
            }
            DictationLaunchOptions options;
            options.chapterIndex = chapterIndex;
            options.testIndex = testIndex;
            options.isArticle = isArticle;
            options.startInListenOnlyMode = true;
            // Not awaited: the page goes on while the dictation opens.
            startDetached(m_launcher->open(context, std::move(corpusName), std::move(label),
                                           std::move(options)));
        };
    }
    if (!m_deps.showWarning) {
        m_deps.showWarning = [](const QString& text) { AppInfoMessage::showWarn(text); };
    }
    if (!m_deps.showError) {
        m_deps.showError = [](const QString& text) { AppInfoMessage::showError(text); };
    }
}

// Defined here, where ReviewPlanDictationLauncher is a complete type: the header only declares it,
// and the unique_ptr needs the full type to delete it.
ToolsOverviewFloatingPlayback::~ToolsOverviewFloatingPlayback() = default;

void ToolsOverviewFloatingPlayback::setSession(QObject* session) {
    if (m_session != session) {
        m_session = session;
        Q_EMIT sessionChanged();
    }
}

std::optional<LoginUser> ToolsOverviewFloatingPlayback::learner() const {
    // A missing, deleted or differently typed session casts to null and so counts as signed out.
    const auto* controller = qobject_cast<AuthSessionController*>(m_session.data());
    return controller ? controller->currentUser() : std::nullopt;
}

void ToolsOverviewFloatingPlayback::setBusy(bool busy) {
    if (m_busy != busy) {
        m_busy = busy;
        Q_EMIT busyChanged();
    }
}

FloatingPlaybackTree ToolsOverviewFloatingPlayback::tree(
    const QList<DictationCorpusCatalog>& catalogue) {
    FloatingPlaybackTree books;
    for (int b = 0; b < catalogue.size(); ++b) {
        const DictationCorpusCatalog& corpus = catalogue[b];
        // The value b is the position in the unfiltered list. If chapter 0 has no sections and
        // chapter 1 has two, the tree shows one chapter with value 1, and run still finds it as
        // chapters[1]. Renumbering after the filter would open the wrong chapter.
        WordBookDataBook<int, int, int> book{
            b, localizedSpecialCorpusLabel(corpus.corpusName, corpus.label()), {}};
        for (int c = 0; c < corpus.chapters.size(); ++c) {
            const DictationChapterCatalog& chapter = corpus.chapters[c];
            if (chapter.sections.isEmpty()) {
                continue;
            }
            WordBookDataChapter<int, int> node{c, chapter.chapter.chapterName, {}};
            for (int s = 0; s < chapter.sections.size(); ++s) {
                node.sections.push_back({s, chapter.sections[s].test.name});
            }
            book.chapters.push_back(std::move(node));
        }
        if (!book.chapters.empty()) {
            books.push_back(std::move(book));
        }
    }
    return books;
}

void ToolsOverviewFloatingPlayback::start(QQuickItem* context) {
    // A second click is dropped, not queued. The busy test comes before the login test, so a click
    // during a run asks for nothing.
    if (m_busy) {
        return;
    }
    if (!learner()) {
        Q_EMIT loginRequired();
        return;
    }
    startDetached(run(context));
}

QCoro::Task<> ToolsOverviewFloatingPlayback::run(QQuickItem* context) {
    // Both guards are taken before the first suspension, since the page or the anchor item may be
    // deleted while the coroutine waits. After each co_await, self must be tested before a member
    // is touched.
    QPointer self(this);
    QPointer<QQuickItem> anchor(context);
    // Set before the first co_await. QCoro tasks start at once, so start already sees the flag on
    // the next click.
    setBusy(true);
    try {
        const std::shared_ptr<const QList<DictationCorpusCatalog>> catalogue =
            co_await m_deps.loadCatalog();
        if (!self) {
            co_return;
        }
        // A null catalogue is handled like an empty one: the warning appears and the picker is
        // skipped.
        FloatingPlaybackTree books = catalogue ? tree(*catalogue) : FloatingPlaybackTree{};
        if (books.empty()) {
            m_deps.showWarning(UiI18n::tr(QStringLiteral("common.no.available.bookSectionsAdd")));
            setBusy(false);
            co_return;
        }
        const std::optional<FloatingPlaybackChoice> chosen = co_await m_deps.choose(
            anchor.data(), std::move(books), QStringLiteral("select.dictionary.data"));
        if (!self) {
            co_return;
        }
        // No choice means the picker ended without a selection, and a lost anchor means there is
        // no context to open from. Both end quietly with busy reset.
        if (chosen && anchor) {
            // The catalogue is the memo's own list, held by this handle for the whole run.
            const DictationCorpusCatalog& book = (*catalogue)[chosen->book];
            const DictationChapterCatalog& chapter = book.chapters[chosen->chapter];
            const DictationSectionCatalog& section = chapter.sections[chosen->section];
            // The chosen values were positions; the launcher gets the chapterIndex and testIndex
            // stored in the entries, which need not equal those positions.
            m_deps.openListenOnly(anchor.data(), book.corpusName,
                                  localizedSpecialCorpusLabel(book.corpusName, book.label()),
                                  chapter.chapterIndex, section.testIndex, book.isArticle);
        }
    } catch (...) {
        // Catches a failure from loading, picking or opening alike. The exception is kept as a
        // pointer so that its text can go into the message.
        const std::exception_ptr failure = std::current_exception();
        if (!self) {
            co_return;
        }
        m_deps.showError(UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                    {UserFacingErrorMessage::from(failure)}));
    }
    // Reached after a pick, a cancelled pick and a reported error; the empty-catalogue branch
    // resets the flag itself. Without this, start would refuse later clicks.
    setBusy(false);
}

void ToolsOverviewFloatingPlayback::startReviewPlanDictation(QQuickItem* context,
                                                             const QVariantMap& row,
                                                             const QString&) {
    if (!m_reviewLauncher) {
        m_reviewLauncher = std::make_unique<ReviewPlanDictationLauncher>();
    }
    ReviewCalendarRow calendarRow;
    calendarRow.index = row.value(QStringLiteral("index")).toInt();
    // The record arrives as a QML variant and the row needs a Json value, so it travels through
    // compact JSON text.
    const QByteArray record =
        QJsonDocument::fromVariant(row.value(QStringLiteral("record"))).toJson(QJsonDocument::Compact);
    // The last argument turns parse exceptions off: unreadable text gives a discarded value, which
    // the object test below replaces with an empty object. A record that is an array or a plain
    // value is replaced too.
    calendarRow.record = Json::parse(record.toStdString(), nullptr, false);
    if (!calendarRow.record.is_object()) {
        calendarRow.record = Json::object();
    }
    // The launcher may call back after this page is gone, so the callback tests a weak pointer
    // instead of using this.
    QPointer self(this);
    startDetached(m_reviewLauncher->openSection(
        context,
        [self] {
            if (self) {
                Q_EMIT self->loginRequired();
            }
        },
        std::move(calendarRow), learner()));
}

}  // namespace corvanta
