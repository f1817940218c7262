/*
 * Turns the word-list controller's state into the header, chapter items and section rows of the
 * navigator panel, and sends the panel's actions back to the controller. The controller is either
 * kept on a study controller and found again by attach(), or made and owned here when a host or
 * caller hands in a configuration. The controller's change signal runs refresh(), which sets the
 * status and texts and stores the groups with the running chapter laid over them. Rows, lookups
 * and actions all read those stored groups, so they answer from the last refresh that found the
 * groups ready. Actions start detached coroutines, and a route navigation or the panel's end
 * cancels the controller's page operations.
 */
#include "dictation_word_list_panel_state.h"

#include <QTimer>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/corpus_word_count.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/section_controller/dictation_section_controller.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/study/view/dictation_study_view_extension.h"
#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {
namespace {

// The controller kept for one study controller, so that a rebuilt tab finds its state again.
const char* const kControllerProperty = "corvantaWordListController";

// An empty total gives a set value of 0.0 and avoids dividing by zero; 3 correct of 4 gives 75.0.
// Callers therefore see an unset percentage only when the practice statistics themselves are
// absent.
std::optional<double> percent(int correct, int total) {
    return total <= 0 ? 0.0 : correct * 100.0 / total;
}

}  // namespace

DictationWordListPanelState::DictationWordListPanelState(QObject* parent) : QObject(parent) {
    // The observer is application-wide and holds this listener until the destructor removes it by
    // the stored handle. The controller is looked up when a navigation happens, so a controller
    // attached later is covered as well.
    m_navigationListener = AppRouteObserver::instance().addNavigationListener(
        [self = QPointer(this)] {
            if (self && self->m_controller) {
                self->m_controller->cancelPageOperations();
            }
        });
}

// A controller kept by the study controller outlives this panel, so its page operations are
// cancelled here explicitly, or their results could still arrive after the panel has gone. Only a
// controller made by setConfiguration() is deleted.
DictationWordListPanelState::~DictationWordListPanelState() {
    AppRouteObserver::instance().removeNavigationListener(m_navigationListener);
    if (m_controller) {
        m_controller->cancelPageOperations();
        if (m_ownsController) {
            delete m_controller.data();
        }
    }
}

QObject* DictationWordListPanelState::study() const { return m_study; }
QObject* DictationWordListPanelState::extension() const { return m_extension; }

void DictationWordListPanelState::setStudy(QObject* study) {
    // The cast yields null for null and for an object of another type, so both detach the panel
    // from its study.
    auto* typed = qobject_cast<DictationStudyController*>(study);
    if (typed == m_study) {
        return;
    }
    m_study = typed;
    Q_EMIT studyChanged();
    attach();
}

// The extension is captured by the listen, word-card and record callbacks, so a new one means
// building the configuration again. Without a study there is nothing to rebuild yet, and attach()
// picks the extension up later; the two properties can thus be set in either order.
void DictationWordListPanelState::setExtension(QObject* extension) {
    auto* typed = qobject_cast<DictationStudyViewExtension*>(extension);
    if (typed == m_extension) {
        return;
    }
    m_extension = typed;
    Q_EMIT studyChanged();
    if (m_study) {
        m_configuration = configurationFromStudy();
        if (m_controller) {
            m_controller->updateWidget(m_configuration);
        }
    }
}

QObject* DictationWordListPanelState::host() const { return m_host; }

// Follows a host's configuration in place of a study's. Clearing the host only ends the
// connection: the controller and the content shown last stay as they are.
void DictationWordListPanelState::setHost(QObject* host) {
    auto* typed = qobject_cast<DictationWordListHost*>(host);
    if (typed == m_host) {
        return;
    }
    disconnect(m_hostConnection);
    m_host = typed;
    Q_EMIT hostChanged();
    if (!m_host) {
        return;
    }
    m_hostConnection = connect(m_host, &DictationWordListHost::configurationChanged, this, [this] {
        if (m_host) {
            setConfiguration(m_host->configuration());
        }
    });
    // The signal reports later changes only, so the present configuration is fetched once by hand.
    setConfiguration(m_host->configuration());
}

// The environment counts only on the call that creates the controller; with a controller already
// there it is ignored and just the configuration is passed on.
void DictationWordListPanelState::setConfiguration(const DictationWordListConfiguration& configuration,
                                                   DictationWordListEnvironment environment) {
    m_configuration = configuration;
    if (!m_controller) {
        // Made without a parent, so the ownership flag set next is what gets it deleted in the
        // destructor.
        m_controller = new DictationWordListController(configuration, std::move(environment));
        m_ownsController = true;
        m_controllerConnection = connect(m_controller, &DictationWordListController::changed,
                                         this, &DictationWordListPanelState::refresh);
    } else {
        m_controller->updateWidget(configuration);
    }
    // Needed after creation too, since anything the controller signalled while being constructed
    // came before the connection.
    refresh();
}

// Takes a snapshot of the running dictation and binds the row actions to it. Without a study or
// its state the result is an empty configuration with no callbacks. The callbacks hold QPointers,
// so one called after its target is destroyed finishes without doing anything.
DictationWordListConfiguration DictationWordListPanelState::configurationFromStudy() const {
    DictationWordListConfiguration c;
    DictationStudyController* study = m_study;
    if (!study || !study->state()) {
        return c;
    }
    const DictationState& state = *study->state();
    c.corpusName = state.corpusName;
    c.chapterIndex = state.chapterIndex;
    c.liveChapter = state.currentChapter;
    if (state.currentTest) {
        c.currentTestId = state.currentTest->id;
    }
    // Left unset when there are no statistics, which makes refresh() fall back to the stored
    // chapter rate; rows() does the same with the section percentage below.
    if (state.currentChapterPracticeStats) {
        c.liveChapterCorrectPercent = percent(state.currentChapterPracticeStats->correct,
                                              state.currentChapterPracticeStats->total);
    }
    if (state.currentTestPracticeStats) {
        c.liveTestCorrectPercent = percent(state.currentTestPracticeStats->correct,
                                           state.currentTestPracticeStats->total);
    }
    c.scrollable = true;
    const QPointer<DictationStudyController> guard = study;
    const QPointer<DictationStudyViewExtension> extension = m_extension;
    // The selection is a by-value parameter and lives in the coroutine frame, but the captured
    // pointer lives in the closure. It is therefore read only before the co_await; code added
    // after it should not rely on captures. The same holds for the callbacks below.
    c.onSelectTest = [guard](DictationSelection selection) -> QCoro::Task<> {
        if (guard) {
            co_await guard->selectSection(std::move(selection));
        }
    };
    c.onPlayWords = [extension](DictationSelection selection) -> QCoro::Task<> {
        if (extension) {
            co_await extension->listenToSection(std::move(selection));
        }
    };
    c.onWordCardStudy = [extension](DictationSelection selection) -> QCoro::Task<> {
        if (extension) {
            co_await extension->openWordsCard(std::move(selection));
        }
    };
    c.onRecordSection = [extension](DictationSelection selection) -> QCoro::Task<> {
        if (extension) {
            co_await extension->recordSection(std::move(selection));
        }
    };
    DictationSectionControllerApi* sections = study->sections();
    // Whether editing is possible is decided when the configuration is built, so a change shows
    // only after the next build. The section controller itself is fetched again when the callback
    // runs.
    if (sections && sections->canOpenEditor()) {
        c.onEditTest = [guard](DictationSelection selection) -> QCoro::Task<> {
            if (guard && guard->sections()) {
                co_await guard->sections()->openEditor(std::move(selection));
            }
        };
    }
    // Clearing, exporting and importing exist only on the concrete section controller; with
    // another implementation of the interface these callbacks stay unset.
    if (auto* concrete = dynamic_cast<DictationSectionController*>(sections)) {
        const QPointer<DictationSectionController> section = concrete;
        c.onClearSection = [section](DictationSelection selection) -> QCoro::Task<> {
            if (section) {
                co_await section->clearSection(std::move(selection));
            }
        };
        c.onExportSection = [section](DictationSelection selection) -> QCoro::Task<> {
            if (section) {
                co_await section->exportSection(std::move(selection));
            }
        };
        c.onImportSection = [section](DictationSelection selection) -> QCoro::Task<> {
            if (section) {
                co_await section->importSection(std::move(selection));
            }
        };
    }
    if (auto* summary = qobject_cast<DictationWrongWordsController*>(study->wrongWordsController())) {
        const QPointer<DictationWrongWordsController> guarded = summary;
        c.onExportWrongWords = [guarded](DictationWrongWordsExportRequest request) -> QCoro::Task<> {
            if (guarded) {
                co_await guarded->exportSelections(std::move(request));
            }
        };
    }
    return c;
}

// Binds the panel to the study's controller, creating it on the first attach. Both old connections
// go first, so that a former controller or section controller no longer refreshes this panel. With
// no study it stops there and keeps the last content.
void DictationWordListPanelState::attach() {
    disconnect(m_controllerConnection);
    disconnect(m_revisionConnection);
    if (!m_study) {
        return;
    }
    m_configuration = configurationFromStudy();
    // A study without the property gives a null pointer here, which leads to the creating branch.
    // A later panel for the same study gets the same controller back, with its expanded chapters
    // and ticks.
    auto* kept = m_study->property(kControllerProperty).value<QObject*>();
    m_controller = qobject_cast<DictationWordListController*>(kept);
    if (m_controller) {
        m_controller->updateWidget(m_configuration);
    } else {
        // Owned by the study controller: it lives as long as the session's study panel.
        m_controller = new DictationWordListController(m_configuration, {}, m_study);
        m_study->setProperty(kControllerProperty, QVariant::fromValue<QObject*>(m_controller));
    }
    // The study controller is the parent, so the destructor must not delete this one.
    m_ownsController = false;
    m_controllerConnection = connect(m_controller, &DictationWordListController::changed, this,
                                     &DictationWordListPanelState::refresh);
    // The study's values are read only on attach, on a new extension and on this signal, so
    // changes in a running dictation reach the panel through it. The controller gets the new
    // values before refresh(), which asks it for the overlaid chapter.
    if (auto* section = dynamic_cast<DictationSectionController*>(m_study->sections())) {
        m_revisionConnection =
            connect(section, &DictationSectionController::wordListRevisionChanged, this, [this] {
                m_configuration = configurationFromStudy();
                if (m_controller) {
                    m_controller->updateWidget(m_configuration);
                }
                refresh();
            });
    }
    refresh();
}

// Two decimals with a point in every locale: 66.6667 becomes 66.67%.
QString DictationWordListPanelState::rateText(double value) {
    return QString::number(value, 'f', 2) + QLatin1Char('%');
}

// Picks the configured book out of the groups stored by refresh(); empty without a controller or
// when the book is not among them.
std::optional<DictationCorpusGroup> DictationWordListPanelState::shownGroup() const {
    if (!m_controller) {
        return std::nullopt;
    }
    return m_controller->currentCorpusGroup(m_groups);
}

// refresh() may run many times while the same failure stands, so a repeated text is shown once. A
// refresh that sees the loading state clears the remembered text, and the same error after a retry
// is then shown again.
void DictationWordListPanelState::notifyLoadError(const QString& text) {
    if (text == m_lastLoadError) {
        return;
    }
    m_lastLoadError = text;
    // After the current frame, and only while the panel is still there.
    QTimer::singleShot(0, this, [this, text] {
        Q_EMIT loadErrorShown(text);
        AppInfoMessage::showError(text);
    });
}

// Rebuilds everything the panel shows from the controller's present state. Items and header are
// cleared first, so each early return leaves them empty; the stored groups are not, and keep their
// last value during loading and after a failure.
void DictationWordListPanelState::refresh() {
    m_chapterItems.clear();
    m_headerText.clear();
    DictationWordListController* controller = m_controller;
    if (!controller) {
        m_status = Status::Loading;
        Q_EMIT changed();
        return;
    }
    switch (controller->groupsStatus()) {
    case DictationWordListController::GroupsStatus::loading:
        m_lastLoadError.clear();
        m_status = Status::Loading;
        Q_EMIT changed();
        return;
    case DictationWordListController::GroupsStatus::failed:
        notifyLoadError(UserFacingErrorMessage::from(controller->groupsError()));
        m_status = Status::Empty;
        m_emptyText = UiI18n::tr(QStringLiteral("dictation.corpus.list.emptyDescription"));
        Q_EMIT changed();
        return;
    case DictationWordListController::GroupsStatus::ready:
        break;
    }
    const DictationCorpusGroups groups = controller->groups();
    // A null result counts as an empty list, and the overlay is still applied to it before the
    // check for emptiness.
    m_groups = controller->withLiveChapter(groups ? *groups : QList<DictationCorpusGroup>());
    // Holds for both early returns below; the status becomes Book only once the configured book is
    // found.
    m_status = Status::Empty;
    if (m_groups.isEmpty()) {
        m_emptyText = UiI18n::tr(QStringLiteral("dictation.corpus.list.emptyDescription"));
        Q_EMIT changed();
        return;
    }
    const std::optional<DictationCorpusGroup> group = shownGroup();
    // There are books, but not the configured one, so the text names it instead of using the
    // general empty description.
    if (!group) {
        m_emptyText = UiI18n::tr(QStringLiteral("common.corpus.catalog.notFound"),
                                 {m_configuration.corpusName});
        Q_EMIT changed();
        return;
    }
    m_status = Status::Book;
    qint64 totalWords = 0;
    for (const DictationChapterEntry& entry : group->chapters) {
        const bool live = controller->isLiveChapter(*group, entry.chapterIndex);
        double accuracy = entry.chapter.displayCorrectRate();
        // The running chapter shows the session's own percentage. The stored rate steps in only
        // when that is unset, so a session value of 0.0 is still shown as 0.
        if (live) {
            accuracy = m_configuration.liveChapterCorrectPercent.value_or(
                TestData::normalizeCorrectRatePercent(entry.chapter.chapterCorrectRate));
        }
        const qint64 words = corpusChapterWordCount(group->corpusName, entry.chapter);
        totalWords += words;
        m_chapterItems.append(QVariantMap{
            {QStringLiteral("key"),
             DictationWordListController::chapterMenuKey(m_configuration.corpusName,
                                                         entry.chapterIndex)},
            {QStringLiteral("title"), entry.chapter.chapterName},
            {QStringLiteral("wordCount"), words},
            {QStringLiteral("accuracy"), accuracy},
            {QStringLiteral("chapterIndex"), entry.chapterIndex},
        });
    }
    m_headerText = UiI18n::countsLine(
        localizedSpecialCorpusLabel(group->corpusName, group->label()),
        {{QStringLiteral("common.value.chapters"), group->chapters.size()},
         {QStringLiteral("common.value.words"), totalWords}});
    Q_EMIT changed();
}

// The keys come from a QSet, so their order is unspecified and may differ between calls.
QStringList DictationWordListPanelState::expandedKeys() const {
    return m_controller ? QStringList(m_controller->expandedChapterKeys().begin(),
                                      m_controller->expandedChapterKeys().end())
                        : QStringList();
}

bool DictationWordListPanelState::exportVisible() const {
    return m_controller && !m_controller->selectedSectionKeys().isEmpty();
}

bool DictationWordListPanelState::exportBusy() const {
    return m_controller && m_controller->wrongWordsExportBusy();
}

// Recording is offered only to an administrator of a study's session. A panel fed by a host has no
// study and so never offers it.
bool DictationWordListPanelState::recordOffered() const {
    auto* session = m_study ? qobject_cast<DictationSessionController*>(m_study->session())
                            : nullptr;
    return session && session->configuration().user && session->configuration().user->isAdmin;
}

// Builds the rows of one chapter on demand from the stored groups; an unknown chapter index gives
// an empty list.
QVariantList DictationWordListPanelState::rows(int chapterIndex) const {
    QVariantList list;
    const std::optional<DictationCorpusGroup> group = shownGroup();
    if (!group || !m_controller) {
        return list;
    }
    for (const DictationChapterEntry& entry : group->chapters) {
        if (entry.chapterIndex != chapterIndex) {
            continue;
        }
        const bool liveChapter = m_controller->isLiveChapter(*group, chapterIndex);
        for (const DictationTestEntry& section : entry.tests) {
            const TestData& test = section.test;
            // The same key the controller uses for its ticked and loading sets, which is what lets
            // the lookups below match.
            const QString key = DictationWordListController::selectionKey(
                group->corpusName, chapterIndex, section.testIndex);
            const bool running = m_configuration.currentTestId && test.id == *m_configuration.currentTestId;
            // Loading wins over running in the practice label, so a running section that is being
            // loaded shows the loading text.
            const bool loading = m_controller->loadingSectionKeys().contains(key);
            double rate = test.displayCorrectRate();
            // Within the running chapter, the running section takes the session's percentage if
            // there is one, and its other sections take their normalized stored rate. Sections of
            // other chapters keep the display rate from above.
            if (liveChapter) {
                rate = running && m_configuration.liveTestCorrectPercent
                           ? *m_configuration.liveTestCorrectPercent
                           : TestData::normalizeCorrectRatePercent(test.correctRate);
            }
            // A stored count below 1 is replaced by the number of words actually present: a count
            // of 0 with 12 words gives 12.
            const qint64 count = test.wordsNumber < 1 ? test.wordsData.size() : test.wordsNumber;
            const QString record = test.recordTime.trimmed();
            list.append(QVariantMap{
                {QStringLiteral("key"), key},
                {QStringLiteral("id"), test.id},
                {QStringLiteral("chapterIndex"), chapterIndex},
                {QStringLiteral("testIndex"), section.testIndex},
                {QStringLiteral("name"), test.name.isEmpty()
                                             ? UiI18n::tr(QStringLiteral("common.unnamed.section"))
                                             : test.name},
                {QStringLiteral("running"), running},
                {QStringLiteral("wordsText"),
                 UiI18n::tr(QStringLiteral("common.value.words.text"), {count})},
                {QStringLiteral("recordText"),
                 record.isEmpty() ? UiI18n::tr(QStringLiteral("common.no.records.yet")) : record},
                {QStringLiteral("rateText"), rateText(rate)},
                {QStringLiteral("ticked"), m_controller->selectedSectionKeys().contains(key)},
                {QStringLiteral("loading"), loading},
                {QStringLiteral("practiceLabel"),
                 UiI18n::tr(loading ? QStringLiteral("loading.page.data")
                                    : running ? QStringLiteral("dictation.in.progress")
                                              : QStringLiteral("common.click.to.dictate"))},
            });
        }
    }
    return list;
}

// Looks up a row by its two indexes and returns copies, so the pair stays valid when a refresh
// replaces the stored groups.
std::optional<std::pair<DictationChapterEntry, DictationTestEntry>> DictationWordListPanelState::find(
    int chapterIndex, int testIndex) const {
    const std::optional<DictationCorpusGroup> group = shownGroup();
    if (!group) {
        return std::nullopt;
    }
    for (const DictationChapterEntry& entry : group->chapters) {
        if (entry.chapterIndex != chapterIndex) {
            continue;
        }
        for (const DictationTestEntry& section : entry.tests) {
            if (section.testIndex == testIndex) {
                return std::make_pair(entry, section);
            }
        }
    }
    return std::nullopt;
}

void DictationWordListPanelState::toggleChapter(const QString& key) {
    if (m_controller) {
        m_controller->toggleChapterExpanded(key);
    }
}

void DictationWordListPanelState::toggleSection(int chapterIndex, int testIndex) {
    const auto found = find(chapterIndex, testIndex);
    if (!m_controller || !found) {
        return;
    }
    // A found section implies a shown group, and nothing between the two lookups changes the
    // stored groups, so the dereference has a value. The arguments are copied into the coroutine,
    // which runs on unawaited.
    startDetached(m_controller->toggleSectionSelection(*shownGroup(), found->first, found->second));
}

// Maps an action name from the view to a controller call for one section. The row is looked up
// afresh, so an action on a row that has since disappeared does nothing, and neither does an
// unknown name.
void DictationWordListPanelState::runAction(int chapterIndex, int testIndex, const QString& action) {
    const auto found = find(chapterIndex, testIndex);
    DictationWordListController* c = m_controller;
    if (!c || !found) {
        return;
    }
    const DictationCorpusGroup group = *shownGroup();
    const auto& [chapter, section] = *found;
    // Only a reference, but runSectionAction() takes the callback by value, so a configuration
    // replaced while the action runs does not affect it.
    const DictationWordListConfiguration& config = m_configuration;
    if (action == QLatin1String("practice")) {
        startDetached(c->selectTest(group, chapter, section));
    } else if (action == QLatin1String("listen")) {
        startDetached(c->playWords(group, chapter, section));
    } else if (action == QLatin1String("wordCardStudy")) {
        startDetached(c->runSectionAction(config.onWordCardStudy, group, chapter, section));
    } else if (action == QLatin1String("edit")) {
        startDetached(c->editTest(group, chapter, section));
    } else if (action == QLatin1String("recordSection")) {
        // Checked again here: the menu may have been built for an administrator.
        if (recordOffered()) {
            startDetached(c->runSectionAction(config.onRecordSection, group, chapter, section));
        }
    } else if (action == QLatin1String("clear")) {
        // The last argument is refreshList; clearing is the one action here that sets it, the
        // others keep the default of false.
        startDetached(c->runSectionAction(config.onClearSection, group, chapter, section, true));
    } else if (action == QLatin1String("export")) {
        startDetached(c->runSectionAction(config.onExportSection, group, chapter, section));
    } else if (action == QLatin1String("import")) {
        startDetached(c->runSectionAction(config.onImportSection, group, chapter, section));
    }
}

// Only the exact name "pdf" selects the PDF export; any other text means audio. The export covers
// the controller's ticked sections, with the shown book passed along.
void DictationWordListPanelState::exportWrongWords(const QString& action) {
    const std::optional<DictationCorpusGroup> group = shownGroup();
    if (!m_controller || !group) {
        return;
    }
    startDetached(m_controller->runWrongWordsExport(action == QLatin1String("pdf")
                                                        ? DictationWrongWordsExportAction::pdf
                                                        : DictationWrongWordsExportAction::audio,
                                                    *group));
}

}  // namespace corvanta
