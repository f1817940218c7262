/*
 * Writes personal chapters out as files and proposes their names. An export marks the JSON with
 * its type, has the backend API encode it, and passes name and text to a save function from the
 * options; reading goes straight to decodePersonalChapterContent. The coroutines copy the API
 * pointer and the save function out of the members before they first suspend and touch no member
 * afterwards, so a running export does not depend on this object staying alive. Keep that order
 * when adding a step.
 */
#include "services/personal_vocabulary/personal_chapter_file_service.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"
#include "services/backup/local_backup_files.h"
#include "services/backup/save_binary_file.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_directories.h"
#include "services/utils/portable_file_name.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDir>
#include <QRegularExpression>

namespace corvanta {

namespace {

[[noreturn]] void fail(const char* key) {
    throw PersonalChapterFileException::fromKey(key);
}

// An argument that cleans away to nothing (blank or dots only) adds nothing: the name is the
// template alone.
QString fileNameFrom(const char* key, const QList<UiI18nArg>& args) {
    const QString key16 = QString::fromLatin1(key);
    // Cleans the arguments one by one, because the finished template has text of its own and would
    // hide that they were empty. A chapter named "..." leaves nothing, so the template is filled
    // with blanks instead.
    bool anyText = false;
    for (const UiI18nArg& arg : args) {
        if (!PersonalChapterFileService::safeFileName(arg.text()).isEmpty()) {
            anyText = true;
        }
    }
    // As many blanks as arguments, so that the template's places are filled with nothing rather
    // than left standing.
    QList<UiI18nArg> blanks;
    for (qsizetype i = 0; i < args.size(); ++i) {
        blanks.append(QString());
    }
    const QString named =
        anyText ? PersonalChapterFileService::safeFileName(UiI18n::tr(key16, args)) : QString();
    // The blank form also steps in when the filled template itself cleans away to nothing.
    return named.isEmpty() ? PersonalChapterFileService::safeFileName(UiI18n::tr(key16, blanks))
                           : named;
}

// Both texts are taken by value, so the coroutine owns them while it is suspended.
QCoro::Task<QString> saveInBackupFolder(QString fileName, QString content) {
    co_return co_await saveBackupFile(std::move(fileName), std::move(content));
}

}  // namespace

// Fills in what the caller left unset: an API of its own, the save functions and the clock.
// Afterwards the pointer and the three functions are set, and the methods use them without
// checking.
PersonalChapterFileService::PersonalChapterFileService(std::shared_ptr<BackendApi> api,
                                                       Options options)
    : m_api(api ? std::move(api) : std::make_shared<BackendApi>()), m_options(std::move(options)) {
    if (!m_options.saveFile) {
        m_options.saveFile = &saveBinaryFile;
    }
    if (!m_options.saveBackupFile) {
        m_options.saveBackupFile = &saveInBackupFolder;
    }
    if (!m_options.today) {
        m_options.today = [] { return clockToday(); };
    }
}

// Replaces reserved and control characters first, one underscore for each, then collapses white
// space and trims, and last applies the portable-name rules and the byte limit. "Unit 1: a/b"
// becomes "Unit 1_ a_b". A tab is a control character here, so it turns into an underscore and not
// a space.
QString PersonalChapterFileService::safeFileName(const QString& name) {
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    const QString replaced = QString(name).replace(reserved, QStringLiteral("_"));
    return portableFileName(jsTrim(jsReplaceWhiteSpaceRuns(replaced, QLatin1Char(' '))),
                            kMaxFileNameBytes, /*windowsRules=*/true);
}

QString PersonalChapterFileService::chapterFileName(const PersonalChapter& chapter) {
    return fileNameFrom("personalVocabulary.chapter.filename", {chapter.chapterName});
}

QString PersonalChapterFileService::testFileName(const PersonalChapter& chapter,
                                                 const PersonalTest& test) {
    return fileNameFrom("personalVocabulary.section.filename", {chapter.chapterName, test.name});
}

// Pads to fixed widths, so month 3 is written "03" and names sort by day.
QString PersonalChapterFileService::backupFileName(const QDate& day) {
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(day.year(), 4, 10, QLatin1Char('0'))
                             .arg(day.month(), 2, 10, QLatin1Char('0'))
                             .arg(day.day(), 2, 10, QLatin1Char('0'));
    return fileNameFrom("personalVocabulary.full.backup.filename", {date});
}

// A blank name is refused before any encoding starts. The file name is made from the chapter's own
// copy after the encoding, with a static method that needs no member.
QCoro::Task<QString> PersonalChapterFileService::exportChapter(PersonalChapter chapter) {
    if (jsIsBlank(chapter.chapterName)) {
        fail("common.enter.chapter.name");
    }
    const std::shared_ptr<BackendApi> api = m_api;
    const auto saveFile = m_options.saveFile;
    const QString text = co_await api->encryptExportJsonAsync(
        withJsonType(chapter.toJson(), PersonalVocabularyJsonType::chapter));
    co_return co_await saveFile(chapterFileName(chapter), text.toUtf8());
}

QCoro::Task<QString> PersonalChapterFileService::exportTest(PersonalChapter chapter,
                                                            PersonalTest test) {
    if (jsIsBlank(chapter.chapterName)) {
        fail("common.enter.chapter.name");
    }
    // A new record: none of the chapter's other stored keys go into a one-section file.
    PersonalChapter single({test}, chapter.chapterName);
    single.tags = chapter.tags;
    single.index = chapter.index;
    // Count and rate are taken from the one section, not from the chapter: a section of 30 words
    // out of a chapter of 200 is written with 30.
    single.chapterWordsNumber = int(test.wordsData.size());
    single.chapterCorrectRate = test.correctRate;
    const std::shared_ptr<BackendApi> api = m_api;
    const auto saveFile = m_options.saveFile;
    const QString text = co_await api->encryptExportJsonAsync(
        withJsonType(single.toJson(), PersonalVocabularyJsonType::section));
    // The name is built from the original chapter and section, so it shows both.
    co_return co_await saveFile(testFileName(chapter, test), text.toUtf8());
}

// Marks the chapters one by one as full data, so each item of the list carries its own type. No
// dialog is involved, and an empty vector still writes a file with an empty list.
QCoro::Task<QString> PersonalChapterFileService::exportDeduplicationBackup(
    std::vector<PersonalChapter> chapters) {
    Json list = Json::array();
    for (const PersonalChapter& chapter : chapters) {
        list.push_back(withJsonType(chapter.toJson(), PersonalVocabularyJsonType::fullData));
    }
    const std::shared_ptr<BackendApi> api = m_api;
    const auto saveBackupFile = m_options.saveBackupFile;
    // Taken before the first suspension, so the name carries the day the backup began and
    // `m_options` is not needed later.
    const QString name = backupFileName(m_options.today());
    const QString text = co_await api->encryptBackupJsonAsync(std::move(list));
    co_return co_await saveBackupFile(name, text);
}

QCoro::Task<std::vector<PersonalChapter>> PersonalChapterFileService::decodeChapterContent(
    QString content, PersonalVocabularyJsonType expectedType) {
    // The decoder takes the API by reference; this local pointer keeps it alive until the decoder
    // is done.
    const std::shared_ptr<BackendApi> api = m_api;
    co_return co_await decodePersonalChapterContent(*api, std::move(content), expectedType);
}

}  // namespace corvanta
