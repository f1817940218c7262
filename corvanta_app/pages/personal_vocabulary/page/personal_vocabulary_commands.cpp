// The commands of PersonalVocabularyController: the dialogs, the chapter and section changes, the
// files and the pages the vocabulary opens. A command that waits on a dialog keeps the record it
// acts on by its screen identity and finds it again afterwards, since a reload meanwhile (a
// download or a restore) may have put another chapter at the same index.

#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "pages/personal_vocabulary/page/personal_vocabulary_section_grid.h"
#include "pages/wrong_words/vocabulary_export_destination.h"
#include "pages/wrong_words/wrong_words_page_binding.h"
#include "router/app_router.h"
#include "services/backup/file_dialogs.h"
#include "services/personal_vocabulary/personal_chapter_file_service.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/qml_object_creation.h"

#include <QFile>
#include <QJSValue>
#include <QQmlComponent>
#include <QRegularExpression>

namespace corvanta {

namespace {

const QString kPersonalCorpus = QStringLiteral("personal_corpus");
const QUrl kDialogHost(
    QStringLiteral("qrc:/Corvanta/PersonalVocabularyPage/PersonalVocabularyDialogHost.qml"));

QString errorText(const std::exception& error) {
    return UserFacingErrorMessage::from(error);
}

// Creates the host object, takes the content and action components from its properties of the
// given names, and completes with the dialog's answer. The host stays in this coroutine's frame
// until then, because both components are read from it. Without a view or a host the answer is an
// invalid QVariant, which the callers treat like a cancelled dialog.
QCoro::Task<QVariant> showHostDialog(QQuickItem* view, QVariantMap properties, const char* content,
                                     const char* actions, QVariant title) {
    std::unique_ptr<QObject> host =
        view ? createQmlObjectFor(view, kDialogHost, properties) : nullptr;
    if (!host) {
        co_return QVariant();
    }
    AppDialogOptions options;
    options.title = std::move(title);
    options.content = host->property(content).value<QQmlComponent*>();
    options.actions = host->property(actions).value<QQmlComponent*>();
    co_return co_await showAppDialog(view, options);
}

}  // namespace

// Does nothing after disposal, so commands may call it after a wait without testing m_isDisposed
// themselves. They still have to check that the controller exists.
void PersonalVocabularyController::showSuccess(const QString& key, const QStringList& args) const {
    if (m_isDisposed) {
        return;
    }
    QList<UiI18nArg> values(args.begin(), args.end());
    AppInfoMessage::showSuccess(UiI18n::tr(key, values));
}

void PersonalVocabularyController::showError(const QString& key, const QStringList& args) const {
    if (m_isDisposed) {
        return;
    }
    QList<UiI18nArg> values(args.begin(), args.end());
    AppInfoMessage::showError(UiI18n::tr(key, values));
}

// Created on first use and then kept, so the imports, exports and the deduplication backup share
// one service.
PersonalChapterFileService& PersonalVocabularyController::chapterFileService() {
    if (!m_chapterFileService) {
        m_chapterFileService = m_environment.fileService();
    }
    return *m_chapterFileService;
}

// A confirm function set in the environment replaces the application's dialog. It gets the title,
// message and confirm label, but not the warning flag.
QCoro::Task<bool> PersonalVocabularyController::askConfirm(QString title, QString message,
                                                           QString confirmLabel, bool warning) {
    if (m_environment.confirm) {
        co_return co_await m_environment.confirm(title, message, confirmLabel);
    }
    co_return co_await showAppConfirm(m_view, AppDialogText(title), AppDialogText(message),
                                      confirmLabel, QStringLiteral("common.cancel"),
                                      warning ? QStringLiteral("warning") : QString());
}

QCoro::Task<bool> PersonalVocabularyController::showDeleteConfirm(QString title, QString message) {
    // One delete confirmation at a time, for chapters and sections together; the callers
    // checked the flag before.
    QPointer<PersonalVocabularyController> self(this);
    m_deleteInProgress = true;
    bool confirmed = false;
    try {
        confirmed = co_await askConfirm(title, message, QStringLiteral("common.delete"), true);
    } catch (...) {
        // A dialog that fails counts as a no, so nothing is deleted without an explicit answer.
        confirmed = false;
    }
    // The controller may have been destroyed while the dialog was open, and then there is no flag
    // left to clear.
    if (self) {
        m_deleteInProgress = false;
    }
    co_return self&& confirmed;
}

// Login comes first, so a signed-out learner is led to the login even when the index is out of
// range. A true result means the index may be used on chapters() until the next wait.
bool PersonalVocabularyController::signedInWithChapter(int chapterIndex) {
    return ensureLogin() && chapterIndex >= 0 && chapterIndex < chapterCount();
}

// Meant for the moment after a chapter was appended, when the last index is the new one. An empty
// vocabulary clears the selection.
void PersonalVocabularyController::selectLastChapter() {
    m_selectedChapterIndex =
        chapterCount() > 0 ? std::optional<int>(chapterCount() - 1) : std::nullopt;
    notifyListeners();
}

// Returns false as soon as the login was asked for and does not wait for it, so the command ends
// and has to be started again afterwards. The callback takes precedence over the router; with
// neither set only the false remains.
bool PersonalVocabularyController::ensureLogin() {
    if (m_user) {
        return true;
    }
    if (m_onLoginRequired) {
        m_onLoginRequired();
    } else if (m_router) {
        m_router->goToLoginForGuest();
    }
    return false;
}

// Completes with the entered name, or with no value when the dialog was cancelled or the name is
// blank. An environment function replaces the dialog, and its answer is passed on as it comes,
// without the trimming below.
QCoro::Task<std::optional<QString>> PersonalVocabularyController::showNameDialog(
    QString hint, QString label, QString title, QString initialValue) {
    PersonalVocabularyNameDialog dialog{title, hint, label, initialValue};
    if (m_environment.nameDialog) {
        co_return co_await m_environment.nameDialog(dialog);
    }
    QVariantMap properties;
    // An empty hint falls back to the label, so the field does not stand without a description.
    properties.insert(QStringLiteral("hint"), hint.isEmpty() ? label : hint);
    properties.insert(QStringLiteral("initialValue"), initialValue);
    const QVariant result = co_await showHostDialog(m_view, std::move(properties), "nameContent",
                                                    "nameActions", QVariant(UiI18n::tr(title)));
    // A cancelled dialog gives an invalid QVariant, whose string is empty, so cancelling and
    // entering only blanks end the same way.
    const QString name = jsTrim(result.toString());
    co_return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

QCoro::Task<> PersonalVocabularyController::showAddChapterDialog() {
    if (!ensureLogin()) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const std::optional<QString> name =
        co_await showNameDialog(QStringLiteral("common.enter.chapter.name"),
                                QStringLiteral("personalVocabulary.chapter.name"),
                                QStringLiteral("personalVocabulary.add.chapter"));
    if (!self || m_isDisposed || !name) {
        co_return;
    }
    // The new chapter carries the filter's tags, so it stays in view.
    QCoro::Task<> adding = m_manager->addChapter(*name, activeChapterTags());
    co_await std::move(adding);
    // Checked again, as the controller may have gone while the chapter was being added and the
    // selection below changes its members.
    if (!self || m_isDisposed) {
        co_return;
    }
    selectLastChapter();
}

QCoro::Task<> PersonalVocabularyController::showRenameChapterDialog(int chapterIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    // This reference may be used only up to the dialog: a reload during the wait can replace the
    // list behind it. Hence the identity is copied now, and the current name is handed over by
    // value.
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    const int identity = chapter.screenIdentity();
    const std::optional<QString> name = co_await showNameDialog(
        QStringLiteral("common.enter.chapter.name"),
        QStringLiteral("personalVocabulary.chapter.name"),
        QStringLiteral("personalVocabulary.rename.chapter"), chapter.chapterName);
    if (!self || m_isDisposed || !name) {
        co_return;
    }
    // If the chapter was removed while the dialog was open, there is nothing left to rename and
    // the command ends quietly.
    const int index = chapterIndexByIdentity(identity);
    if (index < 0) {
        co_return;
    }
    co_await m_manager->renameChapter(index, *name);
}

QCoro::Task<> PersonalVocabularyController::showDeleteChapterDialog(int chapterIndex) {
    // The flag is tested before the login, so a second delete request while a confirmation is open
    // has no effect at all.
    if (m_deleteInProgress || !signedInWithChapter(chapterIndex)) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const int identity = m_manager->chapters()[static_cast<size_t>(chapterIndex)].screenIdentity();
    const bool confirmed =
        co_await showDeleteConfirm(QStringLiteral("personalVocabulary.delete.chapter.title"),
                                   QStringLiteral("personalVocabulary.delete.chapter.confirm"));
    if (!self || m_isDisposed || !confirmed) {
        co_return;
    }
    const int index = chapterIndexByIdentity(identity);
    if (index < 0) {
        co_return;
    }
    // Taken before the deletion, so the last index is count - 1 here and count - 2 afterwards.
    const int count = chapterCount();
    // Moves the selection to where it belongs once the chapter is gone. With four chapters,
    // deleting 1 turns a selected 3 into 2; a selected 1 stays 1 and then means the following
    // chapter; deleting a selected 3 selects 2. A deleted only chapter leaves no selection.
    if (m_selectedChapterIndex) {
        const int selected = *m_selectedChapterIndex;
        if (selected > index) {
            m_selectedChapterIndex = selected - 1;
        } else if (selected == index) {
            if (count <= 1) {
                m_selectedChapterIndex.reset();
            } else if (index == count - 1) {
                m_selectedChapterIndex = count - 2;
            }
        }
    }
    // The deletion is not awaited, so listeners hear of the new selection without waiting for it
    // to finish. The index was looked up after the last wait and is still current here.
    startDetached(m_manager->deleteChapter(index));
    notifyListeners();
}

// Edits the tags of one chapter while m_tagEditing marks the dialog as open. The deferred flag is
// cleared at the start and read at the end, so a refresh noted in between is scheduled once, after
// the tags were written, rather than during the edit.
QCoro::Task<> PersonalVocabularyController::showEditChapterTagsDialog(int chapterIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    const int identity = chapter.screenIdentity();
    m_tagEditing = true;
    m_managerRefreshDeferred = false;
    // No value means the dialog was cancelled and the chapter stays as it is. An empty list is an
    // answer too, and takes all tags away.
    std::optional<QStringList> tags;
    try {
        if (m_environment.editTags) {
            tags = co_await m_environment.editTags(chapter.tags, allChapterTags());
        } else {
            QVariantMap properties;
            properties.insert(QStringLiteral("tags"), chapter.tags);
            properties.insert(QStringLiteral("suggestions"), allChapterTags());
            const QVariant result = co_await showHostDialog(
                m_view, std::move(properties), "tagContent", "tagActions",
                QVariant(UiI18n::tr(QStringLiteral("common.editing.label"))));
            if (result.isValid() && !result.isNull()) {
                // A JS object may come back wrapped.
                const QVariantMap answer = result.metaType() == QMetaType::fromType<QJSValue>()
                                               ? result.value<QJSValue>().toVariant().toMap()
                                               : result.toMap();
                // Text still in the field counts as well: chips "travel" with "food, work" typed
                // give three tags.
                tags = appendTypedChapterTags(answer.value(QStringLiteral("tags")).toStringList(),
                                              answer.value(QStringLiteral("typed")).toString());
            }
        }
        if (self && !m_isDisposed && tags) {
            // The chapter is looked up again, as its index may have changed while the dialog was
            // open.
            const int index = chapterIndexByIdentity(identity);
            if (index >= 0) {
                co_await m_manager->updateChapterTags(index, *tags);
            }
        }
    } catch (const std::exception& error) {
        // Handled here instead of being left to runCommand, so that the steps below still end the
        // editing state after a failed update.
        if (self) {
            AppInfoMessage::showError(errorText(error));
        }
    }
    if (!self) {
        co_return;
    }
    // Has to be reset before the refresh is scheduled, since the editing is over from here on.
    m_tagEditing = false;
    if (m_managerRefreshDeferred) {
        m_managerRefreshDeferred = false;
        // A disposed controller drops the noted refresh.
        if (!m_isDisposed) {
            scheduleManagerRefresh();
        }
    }
}

QCoro::Task<> PersonalVocabularyController::exportChapterJson(int chapterIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    try {
        const QString path = co_await chapterFileService().exportChapter(
            m_manager->chapters()[static_cast<size_t>(chapterIndex)]);
        // An empty path ends without a message, since no saved file was reported.
        if (self && !path.isEmpty()) {
            showSuccess(QStringLiteral("common.processing.result.saved"));
        }
    } catch (const std::exception& error) {
        // The error was copied out by the exception, but showError is a member and needs the
        // controller to be alive.
        if (self) {
            showError(QStringLiteral("export.failed.value"), {errorText(error)});
        }
    }
}

QCoro::Task<> PersonalVocabularyController::exportTestJson(int chapterIndex, int sectionIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    // The index comes from the view, so it is checked against the chapter's present sections
    // before use.
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(chapter.chapterData.size())) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    try {
        const QString path = co_await chapterFileService().exportTest(
            chapter, chapter.chapterData[static_cast<size_t>(sectionIndex)]);
        // As with chapters, an empty path gives no success message.
        if (self && !path.isEmpty()) {
            showSuccess(QStringLiteral("common.processing.result.saved"));
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(QStringLiteral("export.failed.value"), {errorText(error)});
        }
    }
}

// Lets the learner choose a JSON file and decodes it as chapters or as sections. Both kinds come
// back as chapters; for sections the caller takes them out. A cancelled choice gives an empty
// list, while a null byte array and decoding errors leave as exceptions for the callers to show.
QCoro::Task<std::vector<PersonalChapter>> PersonalVocabularyController::pickAndDecode(
    bool sections) {
    std::optional<QByteArray> bytes;
    if (m_environment.pickJsonFile) {
        bytes = co_await m_environment.pickJsonFile();
    } else {
        const QStringList filters{QStringLiteral("JSON (*.json)")};
        const QString path = co_await fileDialogs()->chooseOpenFile(
            UiI18n::tr(QStringLiteral("personalVocabulary.batch.import")), filters);
        // An empty path from the file dialog leaves bytes unset, which is the cancelled case
        // below.
        if (!path.isEmpty()) {
            bytes = readPersonalChapterImportFile(path);
        }
    }
    if (!bytes) {
        co_return {};
    }
    // A null array is told apart from an empty one: a chosen file without content is not null and
    // goes on to the decoder.
    if (bytes->isNull()) {
        throw std::runtime_error(
            UiI18n::tr(QStringLiteral("personalVocabulary.no.file.selected")).toStdString());
    }
    const QString text = QString::fromUtf8(*bytes);
    co_return co_await chapterFileService().decodeChapterContent(
        text, sections ? PersonalVocabularyJsonType::section : PersonalVocabularyJsonType::chapter);
}

QCoro::Task<> PersonalVocabularyController::showImportDialog() {
    if (!ensureLogin()) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    try {
        std::vector<PersonalChapter> chapters = co_await pickAndDecode(false);
        // Nothing picked or nothing decoded ends without a message.
        if (!self || m_isDisposed || chapters.empty()) {
            co_return;
        }
        co_await m_manager->addChapters(std::move(chapters));
        if (self) {
            showSuccess(QStringLiteral("personalVocabulary.import.success"));
        }
    } catch (const PersonalChapterFileException& error) {
        if (self) {
            // This exception brings a message of its own, which is shown as it stands; other
            // errors are set into the general import message below.
            AppInfoMessage::showError(error.message());
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(QStringLiteral("personalVocabulary.import.failed"),
                      {UserFacingErrorMessage::from(error)});
        }
    }
}

// Adds the sections of a picked file to an existing chapter. The chapter is remembered by identity
// before the file dialog, and found again after decoding.
QCoro::Task<> PersonalVocabularyController::showImportSectionDialog(int chapterIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const int identity = m_manager->chapters()[static_cast<size_t>(chapterIndex)].screenIdentity();
    try {
        std::vector<PersonalChapter> chapters = co_await pickAndDecode(true);
        if (!self || m_isDisposed || chapters.empty()) {
            co_return;
        }
        std::vector<PersonalTest> sections;
        // The sections of all decoded chapters are joined in file order, so two chapters with 2
        // and 3 sections give 5. The names of those chapters are not used.
        for (PersonalChapter& chapter : chapters) {
            for (PersonalTest& test : chapter.chapterData) {
                sections.push_back(std::move(test));
            }
        }
        if (sections.empty()) {
            throw PersonalChapterFileException::fromKey(
                "common.there.importable.smallSectionsDocument");
        }
        const int index = chapterIndexByIdentity(identity);
        // Unlike a rename, an import whose chapter has vanished is reported, through the handler
        // below, because the learner has already picked a file for it.
        if (index < 0) {
            throw PersonalChapterFileException::fromKey("current.chapter.longer.exists");
        }
        // Counted before the vector is moved into the manager, since its content may not be relied
        // on afterwards.
        const int count = static_cast<int>(sections.size());
        co_await m_manager->addTestsToChapter(index, std::move(sections));
        if (self) {
            showSuccess(QStringLiteral("common.small.part.successfulSmallPart"),
                        {QString::number(count)});
        }
    } catch (const PersonalChapterFileException& error) {
        if (self) {
            AppInfoMessage::showError(error.message());
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(QStringLiteral("personalVocabulary.import.failed"),
                      {UserFacingErrorMessage::from(error)});
        }
    }
}

// Collects words in the editor and saves them as a new chapter, or as a section of the target
// chapter when an index is given. The editor works on a scratch manager held in memory, with one
// chapter and one empty section, and is given the real manager as its destination. Closing the
// editor without saving therefore leaves the scratch content behind, not a half-filled chapter in
// the vocabulary.
QCoro::Task<> PersonalVocabularyController::showBatchImportWordsDialog(
    std::optional<int> targetChapterIndex) {
    if (!ensureLogin()) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    PersonalVocabularyEditorRequest request;
    auto scratch =
        std::make_shared<PersonalWordManager>(std::make_shared<InMemoryPersonalCorpusRepository>());
    QString chapterName;
    QString sectionName;
    // Only a new chapter needs a name from the learner; for an existing one the name is taken from
    // the list.
    if (!targetChapterIndex) {
        const std::optional<QString> name =
            co_await showNameDialog(QStringLiteral("common.enter.chapter.name"),
                                    QStringLiteral("personalVocabulary.chapter.name"),
                                    QStringLiteral("personalVocabulary.add.chapter"));
        if (!self || m_isDisposed || !name) {
            co_return;
        }
        chapterName = *name;
        sectionName = UiI18n::tr(QStringLiteral("common.imports.json"));
        request.pageId = QStringLiteral("vocabulary-chapter-import");
    } else {
        // Checked here because ensureLogin above says nothing about the index.
        if (*targetChapterIndex < 0 || *targetChapterIndex >= chapterCount()) {
            co_return;
        }
        chapterName = m_manager->chapters()[static_cast<size_t>(*targetChapterIndex)].chapterName;
        sectionName = UiI18n::tr(QStringLiteral("common.introduction.small.words"));
        request.pageId = QStringLiteral("vocabulary-section-import");
        request.destinationChapterIndex = targetChapterIndex;
    }
    // The chapter has to exist before the section can be put into index 0, so the two calls are
    // awaited in turn.
    co_await scratch->addChapter(chapterName, QStringList());
    co_await scratch->addTestToChapter(0, PersonalTest(sectionName, std::vector<PersonalWord>()));
    request.manager = scratch;
    // Passed as a bare pointer, so this field does not share ownership of the manager.
    request.destination = m_manager.get();
    request.openBatchAddDialog = true;
    request.user = m_user;
    bool saved = false;
    try {
        saved = co_await m_environment.openEditor(request);
    } catch (...) {
        if (self) {
            // Started detached because co_await is not allowed inside a catch handler. The drafts
            // are reloaded after a failure too, and the error then goes on to the caller.
            startDetached(loadImportDrafts());
        }
        throw;
    }
    if (!self || m_isDisposed) {
        co_return;
    }
    // Runs before the saved flag is looked at, so the list of drafts is brought up to date whether
    // or not the learner saved.
    co_await loadImportDrafts();
    if (!self || m_isDisposed || !saved) {
        co_return;
    }
    if (!targetChapterIndex) {
        // A new chapter is selected as the last one; a section import leaves the selection alone.
        selectLastChapter();
        showSuccess(QStringLiteral("common.multiple.words.savedPersonalDictionary"));
    } else {
        showSuccess(QStringLiteral("common.small.section.wordSavedChapter"));
    }
}

// Takes the draft by value, because the reload below may replace the list it came from.
QCoro::Task<> PersonalVocabularyController::discardImportDraft(
    PersonalVocabularyImportDraft draft) {
    QPointer<PersonalVocabularyController> self(this);
    co_await m_environment.drafts->remove(draft.accountIdentity, draft.id);
    // The removal is complete by now; only the reload needs the controller.
    if (self && !m_isDisposed) {
        co_await loadImportDrafts();
    }
}

// Opens the editor again on a stored draft. A chapter draft needs no destination chapter, whereas
// a section draft has to find its target first. The scratch manager only provides the named
// chapter and an empty section; the draft itself travels in the request.
QCoro::Task<> PersonalVocabularyController::openImportDraft(PersonalVocabularyImportDraft draft) {
    if (!ensureLogin()) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    PersonalVocabularyEditorRequest request;
    if (draft.isChapterDraft()) {
        request.pageId = QStringLiteral("vocabulary-chapter-import-draft");
    } else {
        const std::optional<int> target = resolveImportDraftTargetChapter(draft);
        // A section draft whose chapter no longer exists has nowhere to be saved, so the learner
        // is told and the draft is removed.
        if (!target) {
            showError(QStringLiteral("common.draft.chapter.notExistImport"));
            co_await discardImportDraft(draft);
            co_return;
        }
        request.pageId = QStringLiteral("vocabulary-section-import-draft");
        request.destinationChapterIndex = target;
    }
    auto scratch =
        std::make_shared<PersonalWordManager>(std::make_shared<InMemoryPersonalCorpusRepository>());
    co_await scratch->addChapter(
        draft.isChapterDraft() ? draft.chapterName : draft.targetChapterName, QStringList());
    co_await scratch->addTestToChapter(
        0, PersonalTest(draft.sectionName, std::vector<PersonalWord>()));
    request.manager = scratch;
    request.destination = m_manager.get();
    request.draft = draft;
    request.user = m_user;
    co_await m_environment.openEditor(request);
    // The drafts are reloaded after the editor closes, whatever its answer was.
    if (self && !m_isDisposed) {
        co_await loadImportDrafts();
    }
}

// Removes repeated words after a confirmation and a backup. With a tag filter active only the
// matching chapters are treated, and the question put to the learner differs accordingly.
QCoro::Task<> PersonalVocabularyController::showDeduplicateDialog() {
    if (!ensureLogin() || chapterCount() == 0) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const QString message = hasActiveTagFilter()
                                ? QStringLiteral("common.repeated.word.deletedSequenceTag")
                                : QStringLiteral("common.repeated.word.deletedOrderImplemented");
    const bool confirmed = co_await askConfirm(QStringLiteral("common.weight"), message,
                                               QStringLiteral("common.confirm"), false);
    if (!self || m_isDisposed || !confirmed) {
        co_return;
    }
    try {
        // The safety copy first: nothing is removed when it cannot be written.
        co_await chapterFileService().exportDeduplicationBackup(m_manager->chapters());
        // The backup may take a while, so the controller is checked again before anything is
        // removed.
        if (!self || m_isDisposed) {
            co_return;
        }
        // No value stands for the whole vocabulary. With a filter the list is always set, even if
        // it turns out empty, so that an empty match is not mistaken for all chapters.
        std::optional<std::vector<int>> indexes;
        if (hasActiveTagFilter()) {
            indexes.emplace();
            for (int index = 0; index < chapterCount(); ++index) {
                // Collected after the last wait, so the indexes fit the present list: if chapters
                // 1 and 3 of four match, the list is {1, 3}.
                if (chapterMatchesTag(m_manager->chapters()[static_cast<size_t>(index)])) {
                    indexes->push_back(index);
                }
            }
        }
        const PersonalVocabularyDeduplicationResult result =
            co_await m_manager->removeDuplicateWords(indexes);
        if (!self) {
            co_return;
        }
        // The longer message, with both counts, is used only when whole sections went too.
        if (result.removedSectionCount > 0) {
            showSuccess(QStringLiteral("common.go.success.removeRepeatedSection"),
                        {QString::number(result.removedWordCount),
                         QString::number(result.removedSectionCount)});
        } else {
            showSuccess(QStringLiteral("common.go.success.removeRepeatedBackup"),
                        {QString::number(result.removedWordCount)});
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(QStringLiteral("common.weight.fail.value"), {errorText(error)});
        }
    }
}

// Opens a tool page for the signed-in learner. An environment function replaces the page, and the
// login is required in both cases.
QCoro::Task<> PersonalVocabularyController::openChapterExportDestination(
    ToolDestination destination) {
    if (!ensureLogin()) {
        co_return;
    }
    if (m_environment.openExportDestination) {
        co_await m_environment.openExportDestination(destination);
        co_return;
    }
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    co_await corvanta::openChapterExportDestination(m_view, destination, m_user, m_router);
}

// Adds an empty section to a chapter and opens it in the editor right away. The chapter is looked
// up twice by identity, after the name dialog and after the add, because the list may change
// during either wait.
QCoro::Task<> PersonalVocabularyController::showAddSectionDialog(int chapterIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const int identity = m_manager->chapters()[static_cast<size_t>(chapterIndex)].screenIdentity();
    const std::optional<QString> name = co_await showNameDialog(
        QStringLiteral("personalVocabulary.section.name.hint"),
        QStringLiteral("personalVocabulary.section.name"), QStringLiteral("common.add.section"));
    if (!self || m_isDisposed || !name) {
        co_return;
    }
    const int index = chapterIndexByIdentity(identity);
    // The learner has just entered a name for this chapter, so its disappearance is reported
    // rather than passed over.
    if (index < 0) {
        showError(QStringLiteral("current.chapter.longer.exists"));
        co_return;
    }
    PersonalTest section(*name, std::vector<PersonalWord>());
    section.wordsNumber = 0;
    section.correctRate = 0;
    co_await m_manager->addTestToChapter(index, std::move(section));
    if (!self || m_isDisposed) {
        co_return;
    }
    const int current = chapterIndexByIdentity(identity);
    if (current >= 0) {
        // The new section is taken to be the last one of the chapter.
        const int last =
            static_cast<int>(
                m_manager->chapters()[static_cast<size_t>(current)].chapterData.size()) -
            1;
        co_await openTestAt(current, last);
    }
}

QCoro::Task<> PersonalVocabularyController::showRenameSectionDialog(int chapterIndex,
                                                                    int sectionIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    // Neither this reference nor the section's below may be used after the dialog; the two
    // identities stand in for them.
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(chapter.chapterData.size())) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const int chapterIdentity = chapter.screenIdentity();
    const PersonalTest& section = chapter.chapterData[static_cast<size_t>(sectionIndex)];
    const int sectionIdentity = section.screenIdentity();
    const std::optional<QString> name =
        co_await showNameDialog(QStringLiteral("personalVocabulary.section.name.hint"),
                                QStringLiteral("personalVocabulary.section.name"),
                                QStringLiteral("personalVocabulary.rename.section"), section.name);
    if (!self || m_isDisposed || !name) {
        co_return;
    }
    // Chapter and section are both searched for again, since either may have moved or gone. The
    // chapter index can be -1 when it is handed to the section lookup, as the test for both
    // follows only afterwards.
    const int index = chapterIndexByIdentity(chapterIdentity);
    const int test = sectionIndexByIdentity(index, sectionIdentity);
    if (index < 0 || test < 0) {
        co_return;
    }
    co_await m_manager->renameTest(index, test, *name);
}

QCoro::Task<> PersonalVocabularyController::showDeleteSectionDialog(int chapterIndex,
                                                                    int sectionIndex) {
    // The flag is shared with the chapter deletion, so the two confirmations cannot be open
    // together.
    if (m_deleteInProgress || !signedInWithChapter(chapterIndex)) {
        co_return;
    }
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(chapter.chapterData.size())) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const int chapterIdentity = chapter.screenIdentity();
    const int sectionIdentity =
        chapter.chapterData[static_cast<size_t>(sectionIndex)].screenIdentity();
    const bool confirmed =
        co_await showDeleteConfirm(QStringLiteral("personalVocabulary.delete.section.title"),
                                   QStringLiteral("personalVocabulary.delete.section.confirm"));
    if (!self || m_isDisposed || !confirmed) {
        co_return;
    }
    const int index = chapterIndexByIdentity(chapterIdentity);
    const int test = sectionIndexByIdentity(index, sectionIdentity);
    // Either one missing means the section is already gone, and nothing is deleted in its place.
    if (index < 0 || test < 0) {
        co_return;
    }
    // Not awaited, as with chapters. The chapter selection needs no correction, because no chapter
    // index shifts.
    startDetached(m_manager->deleteTest(index, test));
    notifyListeners();
}

// Here the editor gets the vocabulary's own manager and the position of the section, in contrast
// to the imports, which give it a scratch manager and a destination.
QCoro::Task<> PersonalVocabularyController::openTestAt(int chapterIndex, int sectionIndex) {
    if (!ensureLogin()) {
        co_return;
    }
    PersonalVocabularyEditorRequest request;
    request.pageId = QStringLiteral("vocabulary-editor");
    request.manager = m_manager;
    request.chapterIndex = chapterIndex;
    request.testIndex = sectionIndex;
    request.user = m_user;
    co_await m_environment.openEditor(request);
}

// Starts a dictation of one section, through the environment's function if there is one, otherwise
// through a launcher owned by this controller.
QCoro::Task<> PersonalVocabularyController::startSectionDictation(int chapterIndex,
                                                                  int sectionIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    const QString label = m_manager->chapters()[static_cast<size_t>(chapterIndex)].chapterName;
    if (m_environment.startDictation) {
        co_await m_environment.startDictation(label, chapterIndex, sectionIndex);
        co_return;
    }
    // The launcher is created once and found again as a direct child on later calls. Being a
    // child, it is deleted together with the controller.
    auto* launcher = findChild<DictationLauncher*>(QString(), Qt::FindDirectChildrenOnly);
    if (!launcher) {
        launcher = new DictationLauncher(this);
    }
    DictationLaunchOptions options;
    options.chapterIndex = chapterIndex;
    options.testIndex = sectionIndex;
    options.isArticle = false;
    // Without a view the controller itself serves as the context object.
    co_await launcher->open(m_view ? static_cast<QObject*>(m_view.data()) : this, kPersonalCorpus,
                            label, options);
}

// Converts the words of one section into word cards by way of their JSON form. An index out of
// range gives an empty list.
QList<WordData> PersonalVocabularyController::wordCardWords(int chapterIndex,
                                                            int sectionIndex) const {
    QList<WordData> words;
    if (chapterIndex < 0 || chapterIndex >= chapterCount()) {
        return words;
    }
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(chapter.chapterData.size())) {
        return words;
    }
    const PersonalTest& test = chapter.chapterData[static_cast<size_t>(sectionIndex)];
    for (size_t index = 0; index < test.wordsData.size(); ++index) {
        const PersonalWord& word = test.wordsData[index];
        Json json = word.toJson();
        // The card's id is the word's own inputBoxId when that is set and not empty. Otherwise it
        // is put together from the names: the word "owl" in section "Birds" of chapter "Animals"
        // becomes "Animals-Birds-owl". Renaming the chapter or section thus changes such an id.
        json["id"] = (word.inputBoxId && !word.inputBoxId->isEmpty())
                         ? jsonFromString(*word.inputBoxId)
                         : jsonFromString(chapter.chapterName + QLatin1Char('-') + test.name +
                                          QLatin1Char('-') + word.word);
        try {
            // A word that cannot be converted is left out and the others remain. The second
            // argument is the position in the section, so it keeps its gaps: if word 1 of three
            // fails, 0 and 2 are passed.
            words.append(WordData::fromJson(json, static_cast<qint64>(index)));
        } catch (...) {
        }
    }
    return words;
}

QCoro::Task<> PersonalVocabularyController::startWordCardStudy(int chapterIndex, int sectionIndex) {
    if (!signedInWithChapter(chapterIndex)) {
        co_return;
    }
    // Built before any wait, while the index checked above is still valid.
    QList<WordData> words = wordCardWords(chapterIndex, sectionIndex);
    if (m_environment.openWordCards) {
        co_await m_environment.openWordCards(std::move(words), chapterIndex, sectionIndex);
        co_return;
    }
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    DictationWordsCardRequest request;
    request.corpusName = kPersonalCorpus;
    request.corpusLabel = localizedSpecialCorpusLabel(
        kPersonalCorpus, UiI18n::tr(QStringLiteral("common.my.vocabulary")));
    request.chapterIndex = chapterIndex;
    request.chapterName = chapter.chapterName;
    request.testIndex = sectionIndex;
    // A section index out of range gives an empty name here and an empty word list above.
    request.testName =
        sectionIndex >= 0 && sectionIndex < static_cast<int>(chapter.chapterData.size())
            ? chapter.chapterData[static_cast<size_t>(sectionIndex)].name
            : QString();
    request.words = std::move(words);
    request.user = m_user;
    // Handed on so that a change of the user on the card page reaches the owner of this
    // controller.
    request.onUserUpdated = m_onUserUpdated;
    co_await pushDictationWordsCardPage(std::move(request));
}

// The menus.

QCoro::Task<> PersonalVocabularyController::runCommand(QCoro::Task<> command) {
    // The last handler for a menu command: what the command did not catch itself is shown here. A
    // QCoro task starts when it is called and keeps its exception until it is awaited, so early
    // errors arrive here as well. The message is shown without using a member, which matters if
    // the controller went away meanwhile.
    try {
        co_await std::move(command);
    } catch (const std::exception& error) {
        AppInfoMessage::showError(errorText(error));
    }
}

// Maps the page menu's values to commands. Each runs detached inside runCommand, and an unknown
// value does nothing.
void PersonalVocabularyController::runPageAction(const QString& value) {
    if (value == QStringLiteral("new_empty")) {
        startDetached(runCommand(showAddChapterDialog()));
    } else if (value == QStringLiteral("batch_import_words")) {
        // No target index makes this the import into a new chapter.
        startDetached(runCommand(showBatchImportWordsDialog(std::nullopt)));
    } else if (value == QStringLiteral("import_json")) {
        startDetached(runCommand(showImportDialog()));
    } else if (value == QStringLiteral("deduplicate")) {
        startDetached(runCommand(showDeduplicateDialog()));
    }
}

void PersonalVocabularyController::openPendingWrongWords() {
    // With no pending words there is nothing to open, so the request is ignored.
    if (m_pendingWrongWordCount > 0) {
        startDetached(runCommand(openChapterExportDestination(ToolDestination::WrongWords)));
    }
}

void PersonalVocabularyController::runChapterAction(int chapterIndex, const QString& value,
                                                    bool masterPane) {
    // Handled before the login check, so this method asks for no account just to open a chapter.
    // With a master pane the chapter opens in place, otherwise on a page of its own if the
    // environment offers one.
    if (value == QStringLiteral("edit_sections")) {
        if (masterPane) {
            openChapter(chapterIndex);
        } else if (m_environment.openMobileChapter) {
            startDetached(m_environment.openMobileChapter(
                QStringLiteral("personal-vocabulary-chapter"), chapterIndex));
        }
        return;
    }
    // Covers the remaining actions at once; the commands check again for themselves, as they can
    // be called directly.
    if (!ensureLogin()) {
        return;
    }
    if (value == QStringLiteral("rename")) {
        startDetached(runCommand(showRenameChapterDialog(chapterIndex)));
    } else if (value == QStringLiteral("edit_tags")) {
        startDetached(runCommand(showEditChapterTagsDialog(chapterIndex)));
    } else if (value == QStringLiteral("export_pdf")) {
        startDetached(runCommand(openChapterExportDestination(ToolDestination::PdfWordBook)));
    } else if (value == QStringLiteral("export_audio")) {
        startDetached(runCommand(openChapterExportDestination(ToolDestination::WrongWordExport)));
    } else if (value == QStringLiteral("export")) {
        startDetached(runCommand(exportChapterJson(chapterIndex)));
    } else if (value == QStringLiteral("delete")) {
        startDetached(runCommand(showDeleteChapterDialog(chapterIndex)));
    }
}

void PersonalVocabularyController::runAddSectionAction(int chapterIndex, const QString& value) {
    if (!ensureLogin()) {
        return;
    }
    if (value == QStringLiteral("new_empty_section")) {
        startDetached(runCommand(showAddSectionDialog(chapterIndex)));
    } else if (value == QStringLiteral("batch_import_section_words")) {
        // The same command as in the page menu, but the given index turns it into a section
        // import.
        startDetached(runCommand(showBatchImportWordsDialog(chapterIndex)));
    } else if (value == QStringLiteral("import_section_json")) {
        startDetached(runCommand(showImportSectionDialog(chapterIndex)));
    }
}

// There is no login check here because every command reached from this method makes its own.
void PersonalVocabularyController::runSectionAction(int chapterIndex, int sectionIndex,
                                                    const QString& value) {
    if (value == QStringLiteral("edit_test")) {
        startDetached(runCommand(openTestAt(chapterIndex, sectionIndex)));
    } else if (value == QStringLiteral("dictate_test")) {
        startDetached(runCommand(startSectionDictation(chapterIndex, sectionIndex)));
    } else if (value == QStringLiteral("word_card_study")) {
        startDetached(runCommand(startWordCardStudy(chapterIndex, sectionIndex)));
    } else if (value == QStringLiteral("rename")) {
        startDetached(runCommand(showRenameSectionDialog(chapterIndex, sectionIndex)));
    } else if (value == QStringLiteral("export_pdf")) {
        startDetached(runCommand(openChapterExportDestination(ToolDestination::PdfWordBook)));
    } else if (value == QStringLiteral("export_audio")) {
        startDetached(runCommand(openChapterExportDestination(ToolDestination::WrongWordExport)));
    } else if (value == QStringLiteral("export_json")) {
        startDetached(runCommand(exportTestJson(chapterIndex, sectionIndex)));
    } else if (value == QStringLiteral("delete")) {
        startDetached(runCommand(showDeleteSectionDialog(chapterIndex, sectionIndex)));
    }
}

// The iterator points into m_importDrafts and is valid only until the drafts are loaded again, so
// it must not be kept across a wait.
std::vector<PersonalVocabularyImportDraft>::const_iterator PersonalVocabularyController::findDraft(
    const QString& id) const {
    return std::find_if(m_importDrafts.begin(), m_importDrafts.end(),
                        [&](const PersonalVocabularyImportDraft& draft) { return draft.id == id; });
}

void PersonalVocabularyController::runDraftAction(const QString& draftId, bool discard) {
    const auto found = findDraft(draftId);
    // The view may still show a draft that has been removed since; its id is then ignored.
    if (found == m_importDrafts.end()) {
        return;
    }
    // Both commands take the draft by value, so they keep their copy when the list is reloaded
    // while they run.
    if (discard) {
        startDetached(runCommand(discardImportDraft(*found)));
    } else {
        startDetached(runCommand(openImportDraft(*found)));
    }
}

// The section grid's data.

QVariantMap PersonalVocabularyController::chapterSummary(int chapterIndex) const {
    // An index that is no longer valid gives an empty map instead of an error, as the view may ask
    // while the list changes.
    if (chapterIndex < 0 || chapterIndex >= chapterCount()) {
        return {};
    }
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    return {{QStringLiteral("name"), chapter.chapterName},
            {QStringLiteral("identity"), chapter.screenIdentity()},
            {QStringLiteral("sectionCount"), static_cast<int>(chapter.chapterData.size())},
            {QStringLiteral("wordCount"), chapter.chapterWordsNumber}};
}

QVariantList PersonalVocabularyController::sectionTiles(int chapterIndex) const {
    QVariantList tiles;
    if (chapterIndex < 0 || chapterIndex >= chapterCount()) {
        return tiles;
    }
    const PersonalChapter& chapter = m_manager->chapters()[static_cast<size_t>(chapterIndex)];
    for (size_t index = 0; index < chapter.chapterData.size(); ++index) {
        const PersonalTest& test = chapter.chapterData[index];
        // Only the name is lowered here, so m_searchQuery has to be in lower case already for a
        // match. An empty query lets all sections through.
        if (!m_searchQuery.isEmpty() && !jsToLowerCase(test.name).contains(m_searchQuery)) {
            continue;
        }
        tiles.append(QVariantMap{
            {QStringLiteral("sectionIndex"), static_cast<int>(index)},
            {QStringLiteral("identity"), test.screenIdentity()},
            {QStringLiteral("name"), test.name},
            {QStringLiteral("wordCount"), static_cast<int>(test.wordsData.size())},
            {QStringLiteral("episode"),
             personalVocabularyEpisodeLabel(test.index, static_cast<int>(index))},
            {QStringLiteral("cover"),
             personalVocabularySectionCoverAssetFor(test.screenIdentity())},
        });
    }
    return tiles;
}

QVariantList PersonalVocabularyController::sectionDraftTiles(int chapterIndex) const {
    QVariantList tiles;
    // Each tile carries the draft's id, which runDraftAction looks up again, so the order of the
    // tiles does not matter to the actions.
    for (const PersonalVocabularyImportDraft& draft : importDraftsForChapter(chapterIndex)) {
        tiles.append(QVariantMap{
            {QStringLiteral("id"), draft.id},
            {QStringLiteral("name"), jsTrim(draft.sectionName).isEmpty()
                                         ? UiI18n::tr(QStringLiteral("common.unnamed.section"))
                                         : draft.sectionName},
            {QStringLiteral("wordCount"), draft.wordCount()},
        });
    }
    return tiles;
}

// Adds the typed text to the chips, split at the ASCII comma and at the full-width one. The parts
// are trimmed and blank ones skipped, so "a, ,b" adds "a" and "b". Repeated tags are not removed
// here.
QStringList appendTypedChapterTags(QStringList chips, const QString& typed) {
    static const QRegularExpression separators(QStringLiteral("[,\uFF0C]"));
    for (const QString& part : typed.split(separators)) {
        const QString tag = jsTrim(part);
        if (!tag.isEmpty()) {
            chips << tag;
        }
    }
    return chips;
}

}  // namespace corvanta
