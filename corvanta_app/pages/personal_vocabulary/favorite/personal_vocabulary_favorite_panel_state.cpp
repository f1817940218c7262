/*
 * Lets the learner pick a chapter and section for a set of words, adds them there and hands the
 * outcome back to the code that opened the dialog. The show function creates the panel state,
 * starts its load without waiting, shows a sheet or a dialog, and after the close asks the state
 * for its final result. Inside the state, load() fills the choices, the choose methods change
 * them, and submitNow() runs the add and remembers the destination. The submitting, closed and
 * dismissed flags decide which of these may still act, and the coroutines check that the object is
 * alive after each wait before they touch it.
 */
#include "personal_vocabulary_favorite_panel_state.h"

#include "app_dialogs.h"
#include "l10n/uii18n.h"
#include "preference_store.h"
#include "qml_object_creation.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_preferences.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"

#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QtDebug>

#include <qcoro/qcorosignal.h>

namespace corvanta {

namespace {

const QUrl kLauncherUrl(
    QStringLiteral("qrc:/Corvanta/PersonalVocabulary/PersonalVocabularyFavoriteLauncher.qml"));
constexpr double kCompactWidth = 600;

// An empty list gives no value, which clears the selection in the choose methods.
std::optional<QString> lastEntry(const QVariantList& entries) {
    if (entries.isEmpty()) {
        return std::nullopt;
    }
    return entries.last().toString();
}

// Names are compared exactly and the first match wins when two chapters share a name. The pointer
// leads into the given vector, so it must not be kept once that vector is replaced.
const PersonalChapter* chapterNamed(const std::vector<PersonalChapter>& chapters,
                                    const std::optional<QString>& name) {
    if (!name) {
        return nullptr;
    }
    for (const PersonalChapter& chapter : chapters) {
        if (chapter.chapterName == *name) {
            return &chapter;
        }
    }
    return nullptr;
}

// Accepts null, so the result of chapterNamed can be passed in directly.
std::optional<QString> firstSectionOf(const PersonalChapter* chapter) {
    if (!chapter || chapter->chapterData.empty()) {
        return std::nullopt;
    }
    return chapter->chapterData.front().name;
}

}  // namespace

// The pending count is taken from m_words, as the parameter has been moved from by then. This
// relies on m_words being declared before m_pendingWordCount in the class.
PersonalVocabularyFavoritePanelState::PersonalVocabularyFavoritePanelState(
    std::optional<LoginUser> user, std::vector<PersonalWord> words, QString title, bool compact,
    Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_service(dependencies.repository ? dependencies.repository
                                        : std::make_shared<StoredPersonalCorpusRepository>()),
      m_preferences(dependencies.preferences),
      m_user(std::move(user)),
      m_words(std::move(words)),
      m_title(std::move(title)),
      m_compact(compact),
      m_pendingWordCount(pendingWordCount(m_words)) {}

int PersonalVocabularyFavoritePanelState::pendingWordCount(const std::vector<PersonalWord>& words) {
    QSet<QString> keys;
    for (const PersonalWord& word : words) {
        // Words are counted by their normalized form, so two entries with the same key count once.
        if (const QString key = PersonalVocabularyFavoriteService::normalizeWord(word.word);
            !key.isEmpty()) {
            keys.insert(key);
        }
    }
    return static_cast<int>(keys.size());
}

QString PersonalVocabularyFavoritePanelState::userKey(const std::optional<LoginUser>& user) {
    const QString email = user ? jsTrim(user->email) : QString();
    // A user with a blank e-mail shares the remembered destination of the signed-out state.
    return email.isEmpty() ? QStringLiteral("anonymous") : email;
}

QString PersonalVocabularyFavoritePanelState::lastChapterKey(const QString& userKey) {
    return QStringLiteral("personal_vocabulary_last_chapter_") + userKey;
}

QString PersonalVocabularyFavoritePanelState::lastSectionKey(const QString& userKey) {
    return QStringLiteral("personal_vocabulary_last_section_") + userKey;
}

PreferenceStore& PersonalVocabularyFavoritePanelState::preferences() const {
    return m_preferences ? *m_preferences : appPreferenceStore();
}

QStringList PersonalVocabularyFavoritePanelState::chapterNames() const {
    QStringList names;
    for (const PersonalChapter& chapter : m_chapters) {
        names.append(chapter.chapterName);
    }
    return names;
}

QStringList PersonalVocabularyFavoritePanelState::sectionNames() const {
    QStringList names;
    // A newly typed chapter name matches no loaded chapter and leaves the list empty.
    if (const PersonalChapter* chapter = chapterNamed(m_chapters, m_selectedChapter)) {
        for (const PersonalTest& section : chapter->chapterData) {
            names.append(section.name);
        }
    }
    return names;
}

bool PersonalVocabularyFavoritePanelState::canConfirm() const {
    return !m_isLoading && !m_isSubmitting && !jsIsBlank(selectedChapterName()) &&
           !jsIsBlank(selectedSectionName());
}

// Restores the remembered chapter and section if they still exist. A remembered section counts
// only inside the remembered chapter; if it is gone, that chapter's first section is taken, and if
// the chapter is gone too, the first section of the first chapter.
void PersonalVocabularyFavoritePanelState::selectInitialDestination() {
    const PersonalChapter* remembered = chapterNamed(m_chapters, m_lastChapter);
    std::optional<QString> rememberedSection;
    if (remembered && m_lastSection) {
        for (const PersonalTest& section : remembered->chapterData) {
            if (section.name == *m_lastSection) {
                rememberedSection = section.name;
                break;
            }
        }
    }
    if (remembered) {
        m_selectedChapter = remembered->chapterName;
    } else if (!m_chapters.empty()) {
        m_selectedChapter = m_chapters.front().chapterName;
    } else {
        m_selectedChapter.reset();
    }
    m_selectedSection = rememberedSection ? rememberedSection
                                          : firstSectionOf(chapterNamed(m_chapters, m_selectedChapter));
}

QCoro::Task<> PersonalVocabularyFavoritePanelState::load() {
    QPointer<PersonalVocabularyFavoritePanelState> self(this);
    try {
        std::vector<PersonalChapter> chapters = co_await m_service.readChapters();
        // The pointer is tested first, because m_closed may not be read once the object is
        // destroyed. A panel closed meanwhile keeps its state as it is.
        if (!self || m_closed) {
            co_return;
        }
        const QString user = userKey(m_user);
        m_lastChapter = preferences().getString(lastChapterKey(user));
        m_lastSection = preferences().getString(lastSectionKey(user));
        m_chapters = std::move(chapters);
        selectInitialDestination();
        m_isLoading = false;
    } catch (...) {
        if (!self || m_closed) {
            co_return;
        }
        // Loading ends on failure too; otherwise canConfirm would stay false for good.
        m_isLoading = false;
        m_errorMessage = UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                    {UserFacingErrorMessage::from(std::current_exception())});
    }
    Q_EMIT changed();
}

void PersonalVocabularyFavoritePanelState::chooseChapter(const QVariantList& entries) {
    m_selectedChapter = lastEntry(entries);
    // A new chapter choice discards the old section. For a name that is not loaded yet there is no
    // first section, so the section becomes empty.
    m_selectedSection = firstSectionOf(chapterNamed(m_chapters, m_selectedChapter));
    m_errorMessage.reset();
    Q_EMIT changed();
}

void PersonalVocabularyFavoritePanelState::chooseSection(const QVariantList& entries) {
    m_selectedSection = lastEntry(entries);
    m_errorMessage.reset();
    Q_EMIT changed();
}

void PersonalVocabularyFavoritePanelState::submit() {
    // The names go in by value, so the coroutine keeps the destination it started with even if the
    // selection changes while it runs.
    startDetached(submitNow(jsTrim(selectedChapterName()), jsTrim(selectedSectionName())));
}

void PersonalVocabularyFavoritePanelState::cancel() {
    // A running add cannot be cancelled from the panel; only a close from outside can hide it.
    if (m_isSubmitting || m_closed) {
        return;
    }
    // Set before the signal, so that a second cancel, a submit or a load that resumes later stops
    // at this flag.
    m_closed = true;
    m_result.reset();
    Q_EMIT closeRequested();
}

QCoro::Task<> PersonalVocabularyFavoritePanelState::submitNow(QString chapterName,
                                                              QString sectionName) {
    if (m_isSubmitting || m_closed) {
        co_return;
    }
    if (m_pendingWordCount == 0) {
        m_closed = true;
        Q_EMIT closeRequested();
        co_return;
    }
    QPointer<PersonalVocabularyFavoritePanelState> self(this);
    // Set before the first wait, so a second submit meanwhile returns at the check above.
    m_isSubmitting = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    try {
        PersonalVocabularyFavoriteResult result =
            co_await m_service.addWords(chapterName, sectionName, m_words);
        if (!self) {
            co_return;
        }
        const QString user = userKey(m_user);
        // The destination is remembered only once the words have been added, so a failed attempt
        // leaves the earlier one in place.
        preferences().setString(lastChapterKey(user), chapterName);
        preferences().setString(lastSectionKey(user), sectionName);
        // The result has to be in place before submitFinished, since finalResult() may be waiting
        // for that signal and returns m_result next.
        m_result = std::move(result);
        m_isSubmitting = false;
        Q_EMIT submitFinished();
        // A panel that was dismissed from outside is already gone and is not asked to close again.
        if (!m_closed && !m_dismissed) {
            m_closed = true;
            Q_EMIT closeRequested();
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_isSubmitting = false;
        m_errorMessage = UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"),
                                    {UserFacingErrorMessage::from(std::current_exception())});
        // Emitted on failure as well, or a finalResult() waiting after a dismissal would never
        // complete. It then returns no result.
        Q_EMIT submitFinished();
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>>
PersonalVocabularyFavoritePanelState::finalResult() {
    if (m_isSubmitting) {
        // Without a running add the signal might never come, so the wait is tied to the flag.
        co_await qCoro(this, &PersonalVocabularyFavoritePanelState::submitFinished);
    }
    co_return m_result;
}

QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showPersonalVocabularyFavoriteDialog(
    QQuickItem* context, std::optional<LoginUser> user, std::vector<PersonalWord> words,
    QString title, PersonalVocabularyFavoritePanelDependencies dependencies) {
    if (PersonalVocabularyFavoritePanelState::pendingWordCount(words) == 0) {
        co_return std::nullopt;
    }
    if (!context) {
        context = applicationWindowItem();
    }
    QQuickWindow* window = context ? context->window() : nullptr;
    if (!context || !qmlEngine(context) || !window) {
        qWarning() << "The favourite dialog needs an item shown in a QML window";
        co_return std::nullopt;
    }
    if (!user) {
        // Callers without the user at hand: the account the practice data belongs to.
        if (const std::optional<QString>& email = PracticeDataAccountScope::boundEmail()) {
            LoginUser bound;
            bound.email = *email;
            user = bound;
        }
    }
    // A window exactly 600 px wide still gets the bottom sheet.
    const bool compact = window->width() <= kCompactWidth;
    const QColor barrier = QColor::fromRgbF(0, 0, 0, 0.52f);
    auto state = std::make_shared<PersonalVocabularyFavoritePanelState>(
        std::move(user), std::move(words), UiI18n::tr(title), compact, std::move(dependencies));
    QVariantMap properties;
    // QML receives a bare pointer. The shared state is declared before the launcher, so it is
    // destroyed after it.
    properties.insert(QStringLiteral("panelState"), QVariant::fromValue(state.get()));
    properties.insert(QStringLiteral("barrierColor"), barrier);
    const std::unique_ptr<QObject> launcher = createQmlObjectFor(context, kLauncherUrl, properties);
    auto* builder = launcher ? launcher->property("builder").value<QQmlComponent*>() : nullptr;
    if (builder == nullptr) {
        co_return std::nullopt;
    }
    // Not awaited, so the panel opens at once in its loading state and fills in when changed()
    // arrives.
    startDetached(state->load());
    if (compact) {
        AppBottomSheetOptions options;
        options.backgroundColor = QColor(Qt::transparent);
        options.builder = builder;
        options.isScrollControlled = true;
        options.enableDrag = false;
        options.barrierColor = barrier;
        co_await showAppModalBottomSheet(context, options);
    } else {
        co_await showAppCustomDialog(builder, context);
    }
    if (!state->result()) {
        // Closed from outside: a load still running is dropped, a running add still counts.
        state->markDismissed();
    }
    // Returns at once unless an add is still running; the state stays alive in this coroutine
    // until then.
    co_return co_await state->finalResult();
}

QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showFavoriteDialogForWordData(
    QQuickItem* context, std::optional<LoginUser> user, QList<WordData> words, QString title) {
    std::vector<PersonalWord> personal;
    personal.reserve(static_cast<std::size_t>(words.size()));
    for (const WordData& word : words) {
        personal.push_back(PersonalVocabularyFavoriteService::fromWordData(word));
    }
    co_return co_await showPersonalVocabularyFavoriteDialog(context, std::move(user),
                                                            std::move(personal), std::move(title));
}

}  // namespace corvanta
