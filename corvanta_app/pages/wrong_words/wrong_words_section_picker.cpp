/*
 * Lets the learner pick a book, chapter and section, and puts that section into the page's
 * controller. open() starts run(), which loads the catalogue, turns it into a tree of positions,
 * waits for a choice, loads the chosen words and passes them on as a new section context. The
 * picker or its controller may be destroyed during these waits, so run() checks again before it
 * touches them. A change in the controller travels through controllerChanged to textsChanged,
 * which refreshes the button's label and tooltip.
 */
#include "pages/wrong_words/wrong_words_section_picker.h"

#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "services/dictation/configured_word_book_catalog.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

#include <QQuickItem>

namespace corvanta {

namespace {

// Position of the first match, or -1 when nothing matches or the list is empty.
template <typename List, typename Pred>
int firstIndexWhere(const List& list, Pred pred) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (pred(list[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

WrongWordsSectionPicker::WrongWordsSectionPicker(QObject* parent)
    : WrongWordsSectionPicker(WrongWordsSectionPickerDependencies{}, parent) {}

WrongWordsSectionPicker::WrongWordsSectionPicker(WrongWordsSectionPickerDependencies dependencies,
                                                 QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    // The label and tooltip are read from the controller's section, so a controller change is also
    // a text change.
    connect(this, &WrongWordsSectionPicker::controllerChanged, this,
            &WrongWordsSectionPicker::textsChanged);
    UiI18nState::onTextsChanged(this, [this] { Q_EMIT textsChanged(); });
    readThroughConfiguredCatalog(m_deps);
    // A function the caller supplied is kept; the real dialog and the error message below fill in
    // just for empty ones.
    if (!m_deps.choose) {
        m_deps.choose = [](QQuickItem* context, WrongWordsPickerTree tree,
                           WrongWordsPickerChoice initial,
                           QString title) -> QCoro::Task<std::optional<WrongWordsPickerChoice>> {
            co_return co_await showWordBookDataSelector<int, int, int>(
                context, std::move(tree), initial.book, initial.chapter, initial.section,
                std::move(title));
        };
    }
    if (!m_deps.showError) {
        m_deps.showError = [](const QString& text) { AppInfoMessage::showError(text); };
    }
}

WrongWordsSectionPicker::~WrongWordsSectionPicker() {
    // A QPointer still points here until ~QObject runs, so this flag is what tells a waiting run()
    // that destruction has begun.
    m_alive = false;
    QObject::disconnect(m_controllerConnection);
}

void WrongWordsSectionPicker::setController(WrongWordsController* controller) {
    if (m_controller == controller) {
        return;
    }
    // The old connection goes first, or changes of the former controller would still refresh these
    // texts.
    QObject::disconnect(m_controllerConnection);
    m_controller = controller;
    if (controller) {
        m_controllerConnection = connect(controller, &WrongWordsController::changed, this,
                                         &WrongWordsSectionPicker::controllerChanged);
    }
    Q_EMIT controllerChanged();
}

QString WrongWordsSectionPicker::label() const {
    const SharedSectionContext section = m_controller ? m_controller->sectionContext() : nullptr;
    return section ? section->sectionName : UiI18n::tr(QStringLiteral("chapter.text"));
}

QString WrongWordsSectionPicker::tooltip() const {
    const SharedSectionContext section = m_controller ? m_controller->sectionContext() : nullptr;
    return section ? section->buttonText() : UiI18n::tr(QStringLiteral("chapter.text"));
}

WrongWordsPickerChoice WrongWordsSectionPicker::preselection(
    const QList<DictationCorpusCatalog>& catalogue, const WrongWordsSectionContext* current) {
    // -1 marks a level with nothing to select; an empty catalogue leaves all three at -1.
    WrongWordsPickerChoice choice{-1, -1, -1};
    if (catalogue.isEmpty()) {
        return choice;
    }
    int book = current ? firstIndexWhere(catalogue,
                                         [current](const DictationCorpusCatalog& corpus) {
                                             return corpus.corpusName == current->corpusName;
                                         })
                       : -1;
    // With no current section, or one whose book is not in the catalogue, the first book other
    // than the two named here is taken.
    if (book < 0) {
        book = firstIndexWhere(catalogue, [](const DictationCorpusCatalog& corpus) {
            return corpus.corpusName != QLatin1String("review_corpus") &&
                   corpus.corpusName != QLatin1String("personal_corpus");
        });
    }
    // When the catalogue holds no other book the search gives -1, which becomes position 0.
    choice.book = std::max(book, 0);
    // A level that has no match starts on its first node.
    const auto matchingOrFirst = [current](const auto& nodes, auto matches) {
        // With test indexes 1, 2, 3 and a current one of 2 this gives position 1; a current one of
        // 9 gives -1 and so 0. The matches passed in read current, so they must not run when it is
        // null.
        return std::max(current ? firstIndexWhere(nodes, matches) : -1, 0);
    };
    const QList<DictationChapterCatalog>& chapters = catalogue[choice.book].chapters;
    if (chapters.isEmpty()) {
        return choice;
    }
    choice.chapter = matchingOrFirst(chapters, [current](const DictationChapterCatalog& c) {
        return c.chapterIndex == current->chapterIndex;
    });
    const QList<DictationSectionCatalog>& sections = chapters[choice.chapter].sections;
    // The chapter stays selected and the section stays -1.
    if (sections.isEmpty()) {
        return choice;
    }
    choice.section = matchingOrFirst(sections, [current](const DictationSectionCatalog& s) {
        return s.testIndex == current->testIndex;
    });
    return choice;
}

WrongWordsPickerTree WrongWordsSectionPicker::tree(const QList<DictationCorpusCatalog>& catalogue) {
    WrongWordsPickerTree books;
    for (int b = 0; b < catalogue.size(); ++b) {
        // A node's value is its position within its parent, so run() can index the catalogue with
        // the choice. That works only on the same list in the same order.
        WordBookDataBook<int, int, int> book{b, catalogue[b].label(), {}};
        const QList<DictationChapterCatalog>& chapters = catalogue[b].chapters;
        for (int c = 0; c < chapters.size(); ++c) {
            WordBookDataChapter<int, int> chapter{c, chapters[c].chapter.chapterName, {}};
            for (int s = 0; s < chapters[c].sections.size(); ++s) {
                chapter.sections.push_back({s, chapters[c].sections[s].test.name});
            }
            book.chapters.push_back(std::move(chapter));
        }
        books.push_back(std::move(book));
    }
    return books;
}

void WrongWordsSectionPicker::open(QQuickItem* context) {
    startDetached(run(context));
}

QCoro::Task<> WrongWordsSectionPicker::run(QQuickItem* context) {
    // open() does not wait for this coroutine, so the picker and the anchor item can both be gone
    // when it resumes.
    QPointer<WrongWordsSectionPicker> self(this);
    QPointer<QQuickItem> anchor(context);
    const auto failed = [this](const std::exception_ptr& failure) {
        m_deps.showError(UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                    {UserFacingErrorMessage::from(failure)}));
    };
    std::shared_ptr<const QList<DictationCorpusCatalog>> catalogue;
    try {
        catalogue = co_await m_deps.loadCatalog();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // self is tested first because m_alive and failed() read the object itself.
        if (self && m_alive) {
            failed(failure);
        }
        co_return;
    }
    if (!self || !m_alive || !m_controller || !catalogue || catalogue->isEmpty()) {
        co_return;
    }
    // The catalogue is the memo's own list: kept by this handle for the whole run.
    const SharedSectionContext current = m_controller->sectionContext();
    WrongWordsPickerTree books = tree(*catalogue);
    const WrongWordsPickerChoice initial = preselection(*catalogue, current.get());
    const QString title = QStringLiteral("select.dictionary.data");
    // anchor.data() is null if the item was destroyed while the catalogue loaded.
    const std::optional<WrongWordsPickerChoice> chosen =
        co_await m_deps.choose(anchor.data(), std::move(books), initial, title);
    if (!chosen || !self || !m_alive || !m_controller) {
        co_return;
    }
    // Held apart from m_controller, which may be switched during the load: busy must be cleared on
    // the controller it was set on.
    QPointer<WrongWordsController> controller(m_controller);
    const DictationCorpusCatalog& book = (*catalogue)[chosen->book];
    const DictationChapterCatalog& chapter = book.chapters[chosen->chapter];
    const DictationSectionCatalog& section = chapter.sections[chosen->section];
    const QString corpusName = book.corpusName;
    const QString corpusLabel = book.label();
    const int chapterIndex = chapter.chapterIndex;
    const int testIndex = section.testIndex;
    controller->setBusy(true);
    try {
        const std::optional<DictationSelection> loaded =
            co_await m_deps.loadSelection(corpusName, chapterIndex, testIndex);
        // An empty result changes nothing: the page keeps its present section.
        if (self && m_alive && controller && loaded) {
            auto context = std::make_shared<WrongWordsSectionContext>();
            context->corpusName = corpusName;
            context->corpusLabel = corpusLabel;
            context->chapterIndex = chapterIndex;
            context->testIndex = testIndex;
            context->chapterName = loaded->chapter.chapterName;
            context->sectionName = loaded->test.name;
            context->words = loaded->test.wordsData;
            controller->setSectionContext(std::move(context));
        }
    } catch (...) {
        // There is no return in this handler, so the busy flag below is cleared after a failure
        // too. While the controller is busy, WrongWordsPageBinding::restore() refuses to start.
        const std::exception_ptr failure = std::current_exception();
        if (self && m_alive) {
            failed(failure);
        }
    }
    if (self && m_alive && controller) {
        controller->setBusy(false);
    }
}

}  // namespace corvanta
