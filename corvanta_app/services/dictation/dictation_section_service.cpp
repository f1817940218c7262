/*
 * Exports the open section as an encrypted file, reads such a file back, and writes a changed
 * section into the stored book. An import runs from the file dialog through a size check and
 * decodeSectionFile to withImportedPractice, which returns a merged copy and stores nothing; the
 * stored book changes only through replaceSection. The practice-record functions below keep their
 * text in app files, with the preference store as a fallback for reading. Their keys come from an
 * account scope token, which has to be checked again after a suspension, since the account may
 * have changed meanwhile.
 */
#include "services/dictation/dictation_section_service.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"
#include "services/backup/file_dialogs.h"
#include "services/backup/save_binary_file.h"
#include "services/dictation/dictation_corpus_loader_internal.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_file_store_io.h"
#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "services/utils/portable_file_name.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Takes a translation key, not a message. Being [[noreturn]], it lets the code after a failed
// check rely on the checked condition, such as `chapters` holding a value.
[[noreturn]] void fail(const char* key) {
    throw DictationSectionDataException::fromKey(key);
}

QStringList jsonFileFilters() {
    return {QStringLiteral("JSON (*.json)")};
}

QCoro::Task<std::optional<QString>> readString(const PracticeDataScopeToken& scope,
                                               QString key) {
    // The file wins over the preference, and a blank text in either place counts as absent.
    const std::optional<QString> file = co_await readAppFileString(key);
    if (file && !jsIsBlank(*file)) {
        co_return file;
    }
    const std::optional<QString> preference = appPreferenceStore().getString(key);
    if (preference && !jsIsBlank(*preference)) {
        // The read above may have suspended across an account change, so the value is moved only
        // while the scope is still current; it is returned in either case.
        if (scope.isCurrent()) {
            const bool moved = co_await writeAppFileString(key, *preference);
            // The preference goes only once the file is written, so a failed move leaves the text
            // where the next read finds it.
            if (moved) {
                appPreferenceStore().remove(key);
            }
        }
        co_return preference;
    }
    // The unscoped legacy list is not moved into the account: device-wide data is handed to no
    // account that signs in.
    co_return std::nullopt;
}

QCoro::Task<> writeString(QString key, QString text) {
    const bool written = co_await writeAppFileString(key, text);
    if (!written) {
        throw AppException(UiI18n::tr(QStringLiteral("sectionData.writeFailed"), {key}));
    }
    // Dropped after a successful write so that readString cannot fall back to an outdated copy.
    // When the write fails, the throw above keeps the preference.
    appPreferenceStore().remove(key);
}

QString practicedTestsKey(const PracticeDataScopeToken& scope) {
    return scope.keyFor(QString::fromLatin1(DictationSaveService::kPracticedTestsKey));
}

// The token is taken by value because readString holds it by reference across its own suspensions;
// the copy in this coroutine's frame outlives them. An empty result means the stored text is no
// record list.
QCoro::Task<std::optional<PracticeRecordList>> readRecordList(PracticeDataScopeToken scope) {
    const QString key = practicedTestsKey(scope);
    const std::optional<QString> text = co_await readString(scope, key);
    co_return PracticeRecordList::fromText(text.value_or(QString()));
}

}  // namespace

void DictationSectionDataService::dispose() {
    m_api->dispose();
}

QString DictationSectionDataService::exportFileName(const DictationSelection& selection) {
    const QString label = localizedSpecialCorpusLabel(selection.corpusName, selection.corpusLabel);
    // The chapter's own name comes first; the one carried by the section stands in when it is
    // empty.
    const QString chapter = selection.chapter.chapterName.isEmpty()
                                ? selection.test.chapterName
                                : selection.chapter.chapterName;
    return safeFileName(UiI18n::tr(QStringLiteral("backup.file.name.format"),
                                   {label, chapter, selection.test.name}));
}

QString DictationSectionDataService::safeFileName(const QString& name, bool windowsRules) {
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    // Each forbidden character turns into one underscore, so `a/b:c` becomes `a_b_c`. This comes
    // before portableFileName, which gets the byte limit and the Windows switch.
    const QString cleaned = portableFileName(QString(name).replace(unsafe, QStringLiteral("_")),
                                             kMaxFileNameBytes, windowsRules);
    return cleaned.isEmpty() ? UiI18n::tr(QStringLiteral("sectionData.filename")) : cleaned;
}

QCoro::Task<QString> DictationSectionDataService::exportSection(DictationSelection selection) {
    // Refused here because decodeSectionFile rejects a section without words, so such an export
    // could not be imported again.
    if (selection.test.wordsData.isEmpty()) {
        fail("current.small.section.practiceDataExport");
    }
    Json sectionJson = selection.test.toJson();
    const QString text = co_await m_api->encryptExportJsonAsync(std::move(sectionJson));
    const QString name = exportFileName(selection);
    co_return co_await saveBinaryFile(name, text.toUtf8());
}

QCoro::Task<std::optional<TestData>> DictationSectionDataService::importSection(
    DictationSelection selection) {
    // Held in a local so that the dialogs object stays alive while the coroutine waits for the
    // learner's choice.
    const std::shared_ptr<FileDialogs> dialogs = fileDialogs();
    const QString path = co_await dialogs->chooseOpenFile(QString(), jsonFileFilters());
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    QFile file(path);
    // Checked before reading: a huge file is refused without holding it in memory, and a FIFO
    // or a device, which would block the read or never end, is no file to import.
    const QFileInfo info(path);
    // A path that does not exist passes this check; opening it then fails, `bytes` stays empty,
    // and decodeSectionFile throws the same message.
    if ((info.exists() && !info.isFile()) || file.size() > kMaxImportFileBytes) {
        fail("common.read.chosen.jsonFile");
    }
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        // One byte more than the limit is requested, so a file that grew after the size check
        // yields 67108865 bytes against a limit of 67108864 and decodeSectionFile refuses it
        // instead of parsing a cut-off text.
        bytes = file.read(kMaxImportFileBytes + 1);
    }
    const TestData imported = co_await decodeSectionFile(std::move(bytes));
    co_return withImportedPractice(selection.test, imported);
}

TestData DictationSectionDataService::withImportedPractice(const TestData& current,
                                                           const TestData& imported) {
    // Starting from the open section keeps its name and every other field not assigned below; the
    // file supplies just the words and the practice state.
    TestData section = current;
    section.wordsData = imported.wordsData;
    // Counted from the list itself rather than taken from the file's own number, so the two agree.
    section.wordsNumber = imported.wordsData.size();
    section.recordTime = imported.recordTime;
    section.practice = imported.practice;
    section.correctRate = imported.correctRate;
    section.practicedIndex = imported.practicedIndex;
    section.practicedNumber = imported.practicedNumber;
    section.exclusiveFromRemember = imported.exclusiveFromRemember;
    return section;
}

// Works on copies and makes all its checks before building the new list, so a caller gets either a
// complete replacement or an exception. Indexes count from zero: with three chapters, 0 to 2 pass
// while -1 and 3 throw.
Json DictationSectionDataService::replacedChapters(const std::optional<Json>& stored,
                                                   int chapterIndex, int testIndex,
                                                   const Json& sectionJson) {
    const std::optional<Json> chapters =
        stored ? corpus_loader::listFromLegacyJson(*stored) : std::nullopt;
    if (!chapters || chapterIndex < 0 || chapterIndex >= static_cast<int>(chapters->size())) {
        fail("common.i.t.findWordUpdated");
    }
    const Json& chapter = (*chapters)[chapterIndex];
    if (!chapter.is_object()) {
        fail("data.section.invalid");
    }
    const Json sections = corpus_loader::sectionList(chapter);
    if (!sections.is_array() || testIndex < 0 || testIndex >= static_cast<int>(sections.size())) {
        fail("common.i.t.findSmallUpdate");
    }
    // The stored entry is the base that the new fields are written over; an entry that is no
    // object is replaced by an empty one first.
    Json section = sections[testIndex].is_object() ? sections[testIndex] : Json::object();
    jsonWriteOver(section, sectionJson);
    Json newSections = sections;
    newSections[testIndex] = std::move(section);
    Json newChapter = chapter;
    newChapter["chapter_data"] = std::move(newSections);
    Json newChapters = *chapters;
    newChapters[chapterIndex] = std::move(newChapter);
    return newChapters;
}

QCoro::Task<> DictationSectionDataService::replaceSection(DictationSelection selection,
                                                          TestData section) {
    // Shared between this coroutine and the updater, which is moved into the storage call, so the
    // flag lives as long as either needs it.
    auto ran = std::make_shared<bool>(false);
    // Read and written inside the write queue: a save of the book queued meanwhile is the one
    // this section is written into, and a failure writes nothing.
    PracticeDataStorage::Updater updater =
        [ran, chapterIndex = selection.chapterIndex, testIndex = selection.testIndex,
         json = section.toJson()](const std::optional<Json>& stored) -> std::optional<Json> {
        *ran = true;
        return replacedChapters(stored, chapterIndex, testIndex, json);
    };
    co_await m_storage.updateCorpusField(selection.corpusName, std::move(updater), true, true,
                                         true);
    // An updater that was not called replaced nothing; this is reported as a missing chapter
    // instead of passing for success.
    if (!*ran) {
        fail("common.i.t.findWordUpdated");
    }
}

QCoro::Task<QList<PracticeRecord>> DictationSaveService::loadPracticedRecords() {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return {};
    }
    try {
        const std::optional<PracticeRecordList> list =
            co_await readRecordList(PracticeDataScopeToken());
        // A stored text that is no list reads as no records, just as a failed read does below.
        co_return list ? list->records() : QList<PracticeRecord>();
    } catch (...) {
        co_return {};
    }
}

QCoro::Task<> DictationSaveService::deletePracticeDataForCorpus(QString corpusName,
                                                                QStringList sectionIds) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return;
    }
    // One token serves the whole call: the record list's key and the session keys are all derived
    // from it.
    const PracticeDataScopeToken scope;
    std::optional<PracticeRecordList> list;
    // A failed read only skips rewriting the record list; the sessions below are still deleted.
    try {
        list = co_await readRecordList(scope);
    } catch (...) {
    }
    // The read may have suspended across an account change, so the call stops before anything is
    // written or deleted.
    if (!scope.isCurrent()) {
        co_return;
    }
    // A stored text that is no list is left as it is rather than replaced by an empty one.
    if (list) {
        const QString key = practicedTestsKey(scope);
        const QString text =
            QString::fromStdString(jsonDump(list->withoutCorpus(corpusName).toJson()));
        // A failed write throws here, before the first session is deleted.
        co_await writeString(key, text);
    }
    for (const QString& id : std::as_const(sectionIds)) {
        // A blank id would otherwise build a key from little more than the prefix.
        if (jsIsBlank(id)) {
            continue;
        }
        // The account's own key, derived as account deletion derives it.
        const QString key = scope.keyFor(QString::fromLatin1(kSessionKeyPrefix) + id);
        // Both stores are cleared, so no copy of the session remains in the other one.
        co_await deleteAppFile(key);
        appPreferenceStore().remove(key);
    }
}

}  // namespace corvanta
