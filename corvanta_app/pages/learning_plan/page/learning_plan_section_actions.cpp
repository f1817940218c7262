// The plan page controller's actions on one section: the editor, word cards, section files,
// clearing its records and the wrong-word export; and the review and hub-row entries.

#include "learning_plan_page_controller.h"

#include <QQuickItem>
#include <QDebug>

#include "auth/auth_session_scope.h"
#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/dictation/dictation_section_service.h"
#include "services/utils/detached_task.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"
#include "services/wrong_words/wrong_word_export_errors.h"
#include "widgets/app_dialogs.h"

namespace corvanta {

// Asks through the installed function when there is one, otherwise through the app's own dialog,
// and passes the answer on unchanged. The function is held by reference and read only before the
// first wait.
QCoro::Task<bool> learningPlanConfirm(const LearningPlanConfirm& custom, QQuickItem* context,
                                      AppDialogText title, AppDialogText message,
                                      QString confirmLabel) {
    if (custom) {
        QCoro::Task<bool> ask =
            custom(context, std::move(title), std::move(message), std::move(confirmLabel));
        co_return co_await std::move(ask);
    }
    QCoro::Task<bool> ask =
        showAppConfirm(context, std::move(title), std::move(message), std::move(confirmLabel));
    co_return co_await std::move(ask);
}

void LearningPlanPageController::pushPage(QObject* context, const QString& pageId,
                                          LearningPlanPageArguments arguments) {
    // An installed pusher takes over completely: the default below is not tried as well. A pusher
    // that builds only some pages has to hand the rest to pushPageByDefault itself.
    if (m_pushPage) {
        m_pushPage(context, pageId, std::move(arguments));
        return;
    }
    pushPageByDefault(pageId, std::move(arguments));
}

void LearningPlanPageController::pushPageByDefault(const QString& pageId,
                                                   LearningPlanPageArguments arguments) {
    // The type held in the arguments decides here, not the page id: word book arguments open that
    // page under whatever id came with them. The pointer refers into this call's own parameter, so
    // opening() has to be called before returning.
    if (const auto* pdf = std::get_if<PdfWordBookPageArguments>(&arguments)) {
        startDetached(openPdfWordBookPage(pageId, pdf->opening()));
        return;
    }
    qWarning().noquote() << "learning plan: no page for" << pageId;
}

// The returned function holds a copy of the flag and no pointer to the controller, so it still
// works once the page is gone. It also keeps the answer from when it was made: a later login does
// not turn a guest's function into a working one.
LearningPlanToolNavigation LearningPlanPageController::toolNavigation(bool userKnown) {
    return [known = userKnown](QObject*, ToolDestination tool) {
        if (known) {
            goToTool(tool);
        }
    };
}

void LearningPlanPageController::showTodayPlanMessage(QObject* context, const QString& message,
                                                      AppInfoMessageType type) const {
    // The context is only tested for null and not handed to the message. Callers that waited pass
    // a QPointer to the view, which has become null if the view was destroyed meanwhile.
    if (context) {
        AppInfoMessage::show(message, type);
    }
}

std::optional<TestData> LearningPlanPageController::sectionWithWordsForAction(
    QObject* context, const DictationSelection& selection) {
    // The login check comes first, so a guest is not told that the section has no words.
    if (!ensureAuthenticatedUser()) {
        return std::nullopt;
    }
    // The words are counted on the data the plan has stored when there is some, so a selection
    // with an empty word list can still pass.
    TestData test = sectionTestForAction(selection);
    if (test.wordsData.isEmpty()) {
        showTodayPlanMessage(context, UiI18n::tr(QStringLiteral("current.small.section.dataYetAgain")),
                             AppInfoMessageType::error);
        return std::nullopt;
    }
    return test;
}

void LearningPlanPageController::showActionFailure(QObject* context, const char* key,
                                                   const std::exception_ptr& failure) const {
    // The failure itself fills the message, which shows its user-facing text.
    showTodayPlanMessage(context, UiI18n::tr(QString::fromLatin1(key), {failure}),
                         AppInfoMessageType::error);
}

DictationSectionDataService& LearningPlanPageController::sectionDataService() {
    // Created on first use and then kept, so a page whose section files are handled by installed
    // functions does not build the service. The returned reference is valid as long as this
    // controller.
    if (!m_sectionDataService) {
        m_sectionDataService = std::make_unique<DictationSectionDataService>();
    }
    return *m_sectionDataService;
}

QCoro::Task<std::optional<TestData>> LearningPlanPageController::importSectionFile(
    DictationSelection selection) {
    // An installed function replaces the service for the whole import. An empty result from either
    // one goes back to importSelectedSection, which then saves nothing and shows no message.
    if (m_sectionFiles.importSection) {
        QCoro::Task<std::optional<TestData>> run = m_sectionFiles.importSection(std::move(selection));
        co_return co_await std::move(run);
    }
    QCoro::Task<std::optional<TestData>> run = sectionDataService().importSection(std::move(selection));
    co_return co_await std::move(run);
}

QCoro::Task<QString> LearningPlanPageController::exportSectionFile(DictationSelection selection) {
    // The result is the path of the saved file. exportSelectedSection takes a blank path to mean
    // that nothing was saved.
    if (m_sectionFiles.exportSection) {
        QCoro::Task<QString> run = m_sectionFiles.exportSection(std::move(selection));
        co_return co_await std::move(run);
    }
    QCoro::Task<QString> run = sectionDataService().exportSection(std::move(selection));
    co_return co_await std::move(run);
}

LearningPlanTodaySection LearningPlanPageController::todaySectionFromSelection(
    const DictationSelection& selection) const {
    LearningPlanTodaySection section;
    if (m_planController) {
        // The book is the plan's current one and is not looked up from the selection's corpus
        // name. Without a plan controller the field keeps its default.
        section.book = m_planController->currentBook();
    }
    const TestData& test = selection.test;
    section.chapterIndex = selection.chapterIndex;
    section.sectionIndex = selection.testIndex;
    section.chapterName = selection.chapter.chapterName;
    // An unnamed section gets a numbered title. Indexes count from zero, so testIndex 2 puts the
    // number 3 into the text.
    section.sectionName = test.name.isEmpty()
                              ? UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"),
                                           {selection.testIndex + 1})
                              : test.name;
    section.wordCount = static_cast<int>(test.totalWordCount());
    // Counts the words marked as practiced: 10 words with 4 marked give a wordCount of 10 and a
    // practicedCount of 4, provided totalWordCount() also counts 10.
    section.practicedCount = static_cast<int>(std::count_if(
        test.wordsData.begin(), test.wordsData.end(), [](const WordData& w) { return w.practiced; }));
    section.accuracy = test.displayCorrectRate();
    section.lastPracticeAt = parseLenientDateTime(test.recordTime);
    // Both completion flags copy the same practice mark. The record time is not compared with a
    // date here, so the two cannot differ for a section built from a selection.
    section.completed = test.practice;
    section.completedOnDate = test.practice;
    return section;
}

TestData LearningPlanPageController::sectionTestForAction(const DictationSelection& selection) const {
    if (m_planController) {
        // The section built from the selection serves as the lookup key. Stored data wins over the
        // selection's own copy, which is used only when there is no plan controller or it finds
        // nothing.
        if (auto stored = m_planController->testDataForSection(todaySectionFromSelection(selection))) {
            return *stored;
        }
    }
    return selection.test;
}

DictationSelection LearningPlanPageController::selectionWithTest(const DictationSelection& selection,
                                                                 const TestData& test) {
    return selection.withTest(test);
}

QCoro::Task<> LearningPlanPageController::startReviewPlanDictation(QObject* context,
                                                                   ReviewCalendarRow row) {
    // The dictation can outlast this page, so the controller is watched through a QPointer and
    // members are reached through it after the wait.
    QPointer<LearningPlanPageController> self(this);
    if (!m_reviewLauncher) {
        m_reviewLauncher = std::make_unique<ReviewPlanDictationLauncher>();
    }
    QCoro::Task<> open =
        m_reviewLauncher->openSection(context, m_onRequireLogin, std::move(row), m_user);
    co_await std::move(open);
    // The null test has to come before m_disposed is read. A controller that still exists but was
    // disposed must not start a progress refresh either.
    if (!self || self->m_disposed) {
        co_return;
    }
    co_await self->refreshProgressAfterDictation();
}

QCoro::Task<> LearningPlanPageController::handlePlanHubTodaySectionAction(
    QObject* context, LearningPlanTodaySection section, PlanHubTodaySectionAction action) {
    // What the finished task means depends on the action. For a dictation it says only that the
    // dictation was started, and for the editor that the page was handed over, not that it was
    // closed.
    switch (action) {
        case PlanHubTodaySectionAction::dictation:
            // Not waited for: the hub stays responsive while the dictation runs.
            startDetached(startTodaySection(context, std::move(section)));
            co_return;
        case PlanHubTodaySectionAction::playWords:
            co_await listenToTodaySection(context, std::move(section));
            co_return;
        case PlanHubTodaySectionAction::editSection:
            co_await openTodaySectionEditor(context, std::move(section));
            co_return;
    }
}

QCoro::Task<> LearningPlanPageController::openTodaySectionEditor(QObject* context,
                                                                 LearningPlanTodaySection section) {
    // The account and the stored section are both read before the login check, so the editor
    // receives them as they were on entry.
    const std::optional<LoginUser> user = m_user;
    const std::optional<TestData> data =
        m_planController ? m_planController->testDataForSection(section) : std::nullopt;
    if (!ensureAuthenticatedUser()) {
        co_return;
    }
    // The editor works only on data the plan has stored. Unlike the file actions it does not fall
    // back to the selection's own words, so editSelectedSection also ends here when the plan finds
    // nothing.
    if (!data) {
        showTodayPlanMessage(context, UiI18n::tr(QStringLiteral("current.small.section.dataYetAgain")),
                             AppInfoMessageType::warn);
        co_return;
    }
    QPointer<LearningPlanController> plan = m_planController;
    SectionEditPageArguments arguments;
    arguments.section = *data;
    arguments.user = user;
    arguments.onUserUpdated = m_onUserUpdated;
    // The captures live in the function object and not in the coroutine's frame. They are read
    // before the wait; code added after it must not use them unless the function object is sure to
    // live that long.
    arguments.save = [plan, section](TestData edited) -> QCoro::Task<> {
        if (!plan) {
            // The plan controller can be destroyed while the editor is open. Throwing tells
            // whoever awaits the save that nothing was stored, where a plain return would look
            // like success.
            throw AppException(UiI18n::tr(QStringLiteral("local.practice.data.doesExist")));
        }
        QCoro::Task<> saving = plan->saveTodaySection(section, std::move(edited));
        co_await std::move(saving);
    };
    pushPage(context, QStringLiteral("learning-plan-section-editor"), std::move(arguments));
}

QCoro::Task<> LearningPlanPageController::editSelectedSection(QObject* context,
                                                              DictationSelection selection) {
    co_await openTodaySectionEditor(context, todaySectionFromSelection(selection));
}

QCoro::Task<> LearningPlanPageController::openWordCardStudy(QObject* context,
                                                            DictationSelection selection) {
    std::optional<LoginUser> user = m_user;
    // Guests may open the cards, so there is no login check here. A user of the session found for
    // the context takes precedence over the page's own copy, which may be missing.
    if (AuthSessionController* session = AuthSessionScope::maybeOf(context)) {
        if (session->currentUser()) {
            user = session->currentUser();
        }
    }
    WrongWordsSectionContext section;
    section.corpusName = selection.corpusName;
    section.chapterIndex = selection.chapterIndex;
    section.testIndex = selection.testIndex;
    section.corpusLabel = localizedSpecialCorpusLabel(selection.corpusName, selection.corpusLabel);
    section.chapterName = selection.chapter.chapterName;
    section.sectionName = selection.test.name;
    qint64 position = 0;
    for (const WordData& word : selection.test.wordsData) {
        // The copy shares the word's source map.
        WordData copy = word;
        // Numbers the words by their place in this section, replacing the index they had: three
        // words get 0, 1 and 2. The selection's own words keep their index, because only the copy
        // is changed.
        copy.originalIndex = position++;
        section.words.append(copy);
    }
    WrongWordsPageArguments arguments;
    arguments.navigateToTool = toolNavigation(user.has_value());
    arguments.user = std::move(user);
    arguments.onUserUpdated = m_onUserUpdated;
    arguments.section = std::move(section);
    pushPage(context, QStringLiteral("words-card"), std::move(arguments));
    // Nothing is awaited in this method, so this statement is what makes it a coroutine and gives
    // the caller a finished task.
    co_return;
}

QCoro::Task<> LearningPlanPageController::importSelectedSection(QObject* context,
                                                                DictationSelection selection) {
    QPointer<LearningPlanPageController> self(this);
    const QPointer<QObject> view(context);
    if (!ensureAuthenticatedUser()) {
        co_return;
    }
    // Fixed before the file is picked, so the import goes to the section chosen at the start even
    // if the plan's current book changes meanwhile.
    const LearningPlanTodaySection today = todaySectionFromSelection(selection);
    QPointer<LearningPlanController> plan = m_planController;
    try {
        QCoro::Task<std::optional<TestData>> picking =
            importSectionFile(selectionWithTest(selection, sectionTestForAction(selection)));
        const std::optional<TestData> imported = co_await std::move(picking);
        // No imported data ends the action without a message. The view, the page and the plan are
        // checked as well, since each may have gone while the file was being picked.
        if (!imported || !view || !self || !plan) {
            co_return;
        }
        QCoro::Task<> saving = plan->saveTodaySection(today, *imported);
        co_await std::move(saving);
        // Cleared only after the save has succeeded, and before the page is checked. The stored
        // words have changed even if the page has closed, and a cached corpus could still hold the
        // old ones.
        DictationCorpusLoader::clearCache();
        if (self && view) {
            self->showTodayPlanMessage(view, UiI18n::tr(QStringLiteral("common.small.data.imported")),
                                       AppInfoMessageType::success);
        }
    } catch (...) {
        if (self) {
            // Runs inside the handler because std::current_exception() gives the failure only
            // there. If the view is gone, its null pointer keeps the message from showing.
            self->showActionFailure(view, "import.json.failed", std::current_exception());
        }
    }
}

QCoro::Task<> LearningPlanPageController::exportSelectedSection(QObject* context,
                                                                DictationSelection selection) {
    QPointer<LearningPlanPageController> self(this);
    const QPointer<QObject> view(context);
    // Runs before the first wait and has already dealt with a guest or an empty section, so a
    // missing result needs no further message.
    const std::optional<TestData> found = sectionWithWordsForAction(context, selection);
    if (!found) {
        co_return;
    }
    const TestData test = *found;
    try {
        QCoro::Task<QString> saving = exportSectionFile(selectionWithTest(selection, test));
        const QString path = co_await std::move(saving);
        // A blank path ends the export quietly. The plan's data is only read here, so the corpus
        // cache is left alone, unlike after an import or a clear.
        if (self && view && !jsIsBlank(path)) {
            self->showTodayPlanMessage(
                view, UiI18n::tr(QStringLiteral("common.processing.result.saved")),
                AppInfoMessageType::success);
        }
    } catch (...) {
        if (self) {
            self->showActionFailure(view, "export.failed.value", std::current_exception());
        }
    }
}

QCoro::Task<> LearningPlanPageController::clearSelectedSection(QObject* context,
                                                               DictationSelection selection) {
    QPointer<LearningPlanPageController> self(this);
    const QPointer<QObject> view(context);
    const std::optional<TestData> found = sectionWithWordsForAction(context, selection);
    if (!found) {
        co_return;
    }
    const TestData test = *found;
    // Taken before the question is asked, so the clear applies to the section the learner was
    // asked about even if the current book changes while the dialog is open.
    const LearningPlanTodaySection today = todaySectionFromSelection(selection);
    QCoro::Task<bool> asking = learningPlanConfirm(
        m_confirm, qobject_cast<QQuickItem*>(context),
        QStringLiteral("common.clear.section.records"),
        QStringLiteral("common.clear.practice.dataConfirmation"),
        QStringLiteral("common.determine.emptiness"));
    const bool confirmed = co_await std::move(asking);
    // The dialog may stay open for long, so everything is checked again after it. The plan
    // controller is read through self only now, once the page is known to exist.
    if (!confirmed || !view || !self || !self->m_planController) {
        co_return;
    }
    QPointer<LearningPlanController> plan = self->m_planController;
    try {
        // The section's words are written back in the form clearPracticeState() returns. The extra
        // argument marks the write as a clear, where an import uses the default kind.
        QCoro::Task<> saving =
            plan->saveTodaySection(today, test.clearPracticeState(), LearningPlanSectionWrite::cleared);
        co_await std::move(saving);
        DictationCorpusLoader::clearCache();
        if (self && view) {
            self->showTodayPlanMessage(view, UiI18n::tr(QStringLiteral("common.small.record.empty")),
                                       AppInfoMessageType::success);
        }
    } catch (...) {
        if (self) {
            self->showActionFailure(view, "common.short.part.failedValue", std::current_exception());
        }
    }
}

QCoro::Task<> LearningPlanPageController::exportSelectedWrongWords(
    QObject* context, LearningPlanWrongWordExportRequest request) {
    QPointer<LearningPlanPageController> self(this);
    const QPointer<QObject> view(context);
    // An empty request ends here without a message. The PDF branch relies on this, because it
    // takes the first entry of the list built from the selections.
    if (!ensureAuthenticatedUser() || request.selections.isEmpty()) {
        co_return;
    }
    if (request.action == DictationWrongWordsExportAction::pdf) {
        // The page arguments carry the account itself, so the user has to be present in addition
        // to the login check. That is also why the tool navigation below can be given true.
        if (!m_user) {
            co_return;
        }
        PdfWordBookPageArguments arguments;
        arguments.user = m_user;
        arguments.navigateToTool = toolNavigation(true);
        for (const DictationSelection& selection : request.selections) {
            arguments.selections.append(
                {selection.corpusName, selection.chapterIndex, selection.testIndex});
        }
        // Each selection became one entry in the same order, so three chosen sections give three
        // entries and the page starts on the first one.
        arguments.initialSelection = arguments.selections.first();
        arguments.wrongWordsOnly = true;
        arguments.layout = PdfWordBookLayout::dictationTable;
        pushPage(context, QStringLiteral("learning-plan-wrong-word-pdf"), std::move(arguments));
        co_return;
    }
    WrongWordExportSelection exportSelection =
        WrongWordExportDataService::selectionOf(request.selections);
    // Each audio export has its own service, held in the coroutine's frame. It therefore lasts
    // through the wait even if the page is destroyed.
    std::unique_ptr<WrongWordExportService> service =
        m_makeWrongWordExportService ? m_makeWrongWordExportService()
                                     : std::make_unique<WrongWordExportService>();
    std::exception_ptr cancelled;
    try {
        QCoro::Task<WrongWordAudioExportResult> exporting = service->exportAudioSelection(
            std::move(exportSelection), request.onProgress, request.cancellation);
        const WrongWordAudioExportResult result = co_await std::move(exporting);
        // A dismissed save dialog saved nothing: no success to report.
        if (const auto message = wrongWordAudioExportedMessage(result); self && view && message) {
            self->showTodayPlanMessage(view, *message, AppInfoMessageType::success);
        }
    } catch (const WrongWordExportCancelledException&) {
        // Kept for later instead of rethrown here, so that the service is closed first.
        cancelled = std::current_exception();
    } catch (...) {
        if (self) {
            self->showActionFailure(view, "export.failed.value", std::current_exception());
        }
    }
    // Reached after a success, a failure or a cancellation, because both handlers let the method
    // continue. It uses only the local service, so the page need not exist any more.
    service->close();
    if (cancelled) {
        // Only a cancellation reaches the awaiting caller, as the original exception. Other export
        // failures were turned into a message above, and the task then completes normally.
        std::rethrow_exception(cancelled);
    }
}

}  // namespace corvanta
