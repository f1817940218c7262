#include "services/sync/data_backup_service.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_payload_codec.h"
#include "services/backup/file_dialogs.h"
#include "services/backup/save_binary_file.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "services/utils/detached_task.h"
#include "services/utils/json_dump_changed.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

constexpr int kListLimit = 100;
constexpr int kShownLocalBackups = 5;
constexpr int kShownDailyBackups = 5;
constexpr qint64 kMillisecondsAbove = 100000000000LL;

void report(const SyncProgressCallback& onProgress, std::optional<double> progress,
            const char* key) {
    if (onProgress) {
        if (progress) {
            progress = std::clamp(*progress, 0.0, 1.0);
        }
        onProgress(progress, UiI18n::tr(QString::fromLatin1(key)));
    }
}

// The inner progress mapped onto [from, to]; no value stays no value.
SyncProgressCallback mapped(SyncProgressCallback onProgress, double from, double to) {
    return [onProgress = std::move(onProgress), from, to](std::optional<double> p, QString text) {
        if (!onProgress) {
            return;
        }
        if (p) {
            p = from + (to - from) * std::clamp(*p, 0.0, 1.0);
        }
        onProgress(p, std::move(text));
    };
}

QString nowSeconds() {
    return QString::number(clockSecsSinceEpoch());
}

QString jsonType(const Json& object) {
    return jsonString(jsonValueAt(object, "_corvanta_json_type"));
}

bool looksLikeArticle(const Json& object) {
    const QString type = jsTrim(jsonString(jsonValueAt(object, "type"))).toLower();
    if (type == u"article" || type == u"book") {
        return true;
    }
    if (jsonValueAt(object, "article_data").is_array() || object.contains("article")) {
        return true;
    }
    const Json& isArticle = jsonValueAt(object, "is_article");
    if (isArticle.is_boolean() && isArticle.get<bool>()) {
        return true;
    }
    const Json& chapters = jsonValueAt(object, "chapter_data");
    if (chapters.is_array()) {
        for (const Json& entry : chapters) {
            if (entry.is_object()) {
                const QString t = jsonString(jsonValueAt(entry, "type"));
                if (t == u"article" || t == u"book") {
                    return true;
                }
            }
        }
    }
    return false;
}

bool looksLikeChapter(const Json& object) {
    return jsonValueAt(object, "chapter_name").is_string() &&
           jsonValueAt(object, "chapter_data").is_array();
}

bool looksLikeSection(const Json& object) {
    return jsonValueAt(object, "words_data").is_array() && !object.contains("chapter_data");
}

std::optional<QString> taggedProblem(const QString& type) {
    if (type == u"section") {
        return QStringLiteral("import.small.data.fullPersonalLocation");
    }
    if (type == u"chapter") {
        return QStringLiteral("import.chapter.data.fullPersonalLocation");
    }
    if (type == u"article") {
        return QStringLiteral("import.article.data.fullPersonalLocation");
    }
    return std::nullopt;
}

std::optional<QString> shapeProblem(const Json& object) {
    if (looksLikeArticle(object)) {
        return QStringLiteral("import.article.data.fullPersonalLocation");
    }
    if (looksLikeChapter(object)) {
        return QStringLiteral("import.chapter.data.fullPersonalLocation");
    }
    if (looksLikeSection(object)) {
        return QStringLiteral("import.small.data.fullPersonalLocation");
    }
    return std::nullopt;
}

using practice_layout::chapterSectionsEntry;
using practice_layout::isMetadataKey;
using practice_layout::looksLikeCorpusBookValue;

bool absentOr(const Json& object, const char* key, bool (*is)(const Json&)) {
    const Json* value = jsonFind(object, key);
    return value == nullptr || value->is_null() || is(*value);
}

bool isText(const Json& value) {
    return value.is_string();
}

bool isList(const Json& value) {
    return value.is_array();
}

bool isMap(const Json& value) {
    return value.is_object();
}

bool isStamp(const Json& value) {
    return value.is_string() || value.is_number();
}

// A section's words as the restore writes them: the answers keep their types.
bool sectionHasWrongTypes(const Json& section) {
    if (section.is_null()) {
        return false;
    }
    if (!section.is_object() || !absentOr(section, "words_data", isList)) {
        return true;
    }
    const Json* words = jsonFind(section, "words_data");
    for (const Json& word : words ? *words : Json::array()) {
        if (!word.is_null() && (!word.is_object() || !absentOr(word, "input_value", isText) ||
                                !absentOr(word, "input_history", isList))) {
            return true;
        }
    }
    return false;
}

// True when a value that the restore writes has a type its readers do not take (a chapter
// name that is a number, statistics that are text): such a backup would replace the answers
// with nothing. One pass over the values; the forms the store reads leniently (sections kept
// as JSON text) pass.
bool corpusHasWrongTypes(const Json& corpus) {
    if (!absentOr(corpus, "timestamp", isStamp) || !absentOr(corpus, "cloud_file_name", isText) ||
        !absentOr(corpus, "selected_corpus_name", isText) ||
        !absentOr(corpus, "learning_statistics", isMap) || !absentOr(corpus, "review_data", isMap)) {
        return true;
    }
    for (const auto& [key, value] : corpus.items()) {
        if (isMetadataKey(key) || !looksLikeCorpusBookValue(value)) {
            continue;
        }
        for (const Json& chapter : value) {
            if (chapter.is_null()) {
                continue;
            }
            if (!chapter.is_object() || !absentOr(chapter, "chapter_name", isText)) {
                return true;
            }
            const Json* sections = chapterSectionsEntry(chapter);
            if (sections == nullptr || !sections->is_array()) {
                continue;
            }
            for (const Json& section : *sections) {
                if (sectionHasWrongTypes(section)) {
                    return true;
                }
            }
        }
    }
    return false;
}

QString storedFormOnWorker(Json backupData) {
    return PracticePayloadCodec().encode(backupData);
}

}  // namespace

// What an export or a backup writes, kept without a copy of the data: either a decoded file
// as it is, or the stored data as a backup holds it (its own time stamp, no cloud file name,
// inside "corpus_data").
struct LocalBackupContent {
    std::shared_ptr<const Json> value;
    std::optional<Json> backupTimestamp;

    std::string jsonText() const {
        if (!backupTimestamp) {
            return jsonDump(*value);
        }
        const std::vector<JsonMemberChange> changes{{"timestamp", &*backupTimestamp},
                                                    {"cloud_file_name", nullptr}};
        return "{\"corpus_data\":" + jsonDumpChanged(*value, changes) + "}";
    }
};

namespace {

QString backupFormOnWorker(std::shared_ptr<const LocalBackupContent> content) {
    return PracticePayloadCodec().encodeJsonUtf8(content->jsonText());
}

QByteArray exportFormOnWorker(std::shared_ptr<const LocalBackupContent> content) {
    return BackendCrypto().encryptString(QString::fromStdString(content->jsonText())).toUtf8();
}

qint64 storedSizeOnWorker(Json backupData) {
    return PracticePayloadCodec().encode(backupData).toUtf8().size();
}

QString utf8OnWorker(QByteArray bytes) {
    return QString::fromUtf8(bytes);
}

bool holdsData(const std::shared_ptr<const Json>& stored) {
    return stored && stored->is_object() && !stored->empty();
}

Json wrapped(Json corpusData) {
    return Json{{"corpus_data", std::move(corpusData)}};
}

// The stored practice data and the time to stamp it with when it has no stamp.
struct LiveData {
    std::shared_ptr<const Json> stored;
    QString now;
};

// The live data as a backup holds it: a copy of all of it, made on a worker (a heavy learner's
// takes longer than a frame).
Json backupDataOnWorker(LiveData live) {
    Json copy = *live.stored;
    if (!copy.contains("timestamp") || copy["timestamp"].is_null()) {
        copy["timestamp"] = live.now.toStdString();
    }
    return wrapped(std::move(copy));
}

struct LiveDataFacts {
    qint64 sizeBytes = 0;
    qint64 seconds = 0;
};

// What the list shows of the live data: the size of its backup and its stamp. The copy is made,
// measured and let go of on the worker.
LiveDataFacts liveDataFactsOnWorker(LiveData live) {
    Json backup = backupDataOnWorker(std::move(live));
    const qint64 seconds =
        DataBackupService::timestampInSeconds(jsonValueAt(backup["corpus_data"], "timestamp"));
    return {storedSizeOnWorker(std::move(backup)), seconds};
}

// The live data's new stamp, and no cloud file: the data now differs from that file's.
Json restampFields(const QString& timestamp) {
    return Json{{"timestamp", timestamp.toStdString()}, {"cloud_file_name", std::string()}};
}

QString manualBackupName(const std::optional<QString>& email) {
    const QString trimmed = email ? jsTrim(*email) : QString();
    return UiI18n::tr(QStringLiteral("common.full.personal.dataBackupFilename"),
                      {trimmed.isEmpty() ? QString() : trimmed + QLatin1Char('_'), QString(),
                       backupDateName(clockNow())});
}

QString importedCopyName(const QString& pickedName) {
    return UiI18n::tr(QStringLiteral("common.introduction.value"),
                      {backupDateName(clockNow()), pickedName});
}

[[noreturn]] void fail(const char* key, const QStringList& args = {}) {
    throw DataBackupException::fromKey(QString::fromLatin1(key), args);
}

}  // namespace

DataBackupException DataBackupException::fromKey(const QString& key, const QStringList& args) {
    QList<UiI18nArg> values;
    for (const QString& arg : args) {
        values.append(arg);
    }
    return DataBackupException(UiI18n::tr(key, values));
}

DataBackupService::DataBackupService() : DataBackupService(Options{}) {}

DataBackupService::DataBackupService(Options options) : m_options(std::move(options)) {}

DataBackupService::~DataBackupService() {
    dispose();
}

void DataBackupService::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    if (m_sync) {
        m_sync->dispose();
    }
}

DailyBackupService& DataBackupService::dailyBackups() {
    if (!m_dailyBackups) {
        m_dailyBackups = m_options.sync.dailyBackups ? m_options.sync.dailyBackups
                                                     : std::make_shared<DailyBackupService>();
    }
    return *m_dailyBackups;
}

CloudPracticeDataSyncService& DataBackupService::sync() {
    if (!m_sync) {
        CloudPracticeDataSyncService::Options options = m_options.sync;
        dailyBackups();
        options.dailyBackups = m_dailyBackups;
        m_sync = std::make_unique<CloudPracticeDataSyncService>(std::move(options));
    }
    return *m_sync;
}

DecodedBackupContent DataBackupService::decodeBackupText(QString text) {
    DecodedBackupContent decoded;
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        decoded.failure = DecodedBackupContent::Failure::empty;
        return decoded;
    }
    if (trimmed.size() > kMaxBackupInputBytes) {
        decoded.failure = DecodedBackupContent::Failure::unparseable;
        return decoded;
    }
    const QByteArray utf8 = trimmed.toUtf8();
    if (utf8.size() <= kMaxBackupJsonBytes) {
        Json value = jsonParse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
        if (!value.is_discarded() && !value.is_null()) {
            decoded.value = std::move(value);
            return decoded;
        }
    }
    try {
        Json value = PracticePayloadCodec().decode(trimmed, kMaxBackupJsonBytes);
        if (!value.is_discarded() && !value.is_null()) {
            decoded.value = std::move(value);
            return decoded;
        }
    } catch (...) {
        // Neither JSON nor a payload it can read.
    }
    decoded.failure = DecodedBackupContent::Failure::unparseable;
    return decoded;
}

QCoro::Task<Json> DataBackupService::decodeBackupContent(QString text) {
    DecodedBackupContent decoded = co_await runBackgroundTask(&decodeBackupText, std::move(text));
    switch (decoded.failure) {
        case DecodedBackupContent::Failure::empty:
            fail("backup.file.empty");
        case DecodedBackupContent::Failure::unparseable:
            fail("common.unable.parse.backupFile");
        case DecodedBackupContent::Failure::none:
            break;
    }
    co_return std::move(decoded.value);
}

std::optional<QString> DataBackupService::fullDataImportShapeProblem(const Json& value) {
    if (value.is_object()) {
        if (auto tagged = taggedProblem(jsonType(value))) {
            return tagged;
        }
        if (value.contains("corpus_data")) {
            const Json& corpus = value["corpus_data"];
            return corpus.is_object() && !corpusHasWrongTypes(corpus)
                       ? std::nullopt
                       : std::optional(QStringLiteral("common.full.personal.dataJsonInvalid"));
        }
        if (auto shaped = shapeProblem(value)) {
            return shaped;
        }
        return QStringLiteral("backup.files.lack.corpusData");
    }
    const QString wrongFile = QStringLiteral("select.full.personal.dataJsonFile");
    if (!value.is_array()) {
        return wrongFile;
    }
    for (const Json& element : value) {
        if (!element.is_object() || jsonValueAt(element, "_corvanta_json_type").is_null()) {
            continue;
        }
        const QString type = jsonType(element);
        if (auto tagged = taggedProblem(type)) {
            return tagged;
        }
        if (type == u"full_data") {
            return wrongFile;
        }
        break;
    }
    for (const auto& test : {&looksLikeArticle, &looksLikeChapter, &looksLikeSection}) {
        for (const Json& element : value) {
            if (element.is_object() && test(element)) {
                return shapeProblem(element);
            }
        }
    }
    return wrongFile;
}

void DataBackupService::validateFullDataImportShape(const Json& value) {
    if (const std::optional<QString> problem = fullDataImportShapeProblem(value)) {
        throw DataBackupException::fromKey(*problem);
    }
}

qint64 DataBackupService::timestampInSeconds(const Json& value) {
    bool ok = false;
    const qint64 number = jsTrim(jsonString(value)).toLongLong(&ok);
    if (!ok || number <= 0) {
        return 0;
    }
    return number > kMillisecondsAbove ? number / 1000 : number;
}

QCoro::Task<std::optional<Json>> DataBackupService::readBackupData() {
    std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    if (!holdsData(stored)) {
        co_return std::nullopt;
    }
    QCoro::Task<Json> copying =
        runBackgroundTask(&backupDataOnWorker, LiveData{std::move(stored), nowSeconds()});
    co_return co_await std::move(copying);
}

QCoro::Task<std::vector<LocalBackupFile>> DataBackupService::loadLocalBackups() {
    const std::vector<LocalBackupFile> files = co_await listLocalBackupFiles(kListLimit);
    std::vector<LocalBackupFile> restores;
    std::vector<LocalBackupFile> daily;
    std::vector<LocalBackupFile> others;
    for (const LocalBackupFile& file : files) {
        if (DailyBackupService::isCloudRestoreFile(file)) {
            restores.push_back(file);
        } else if (DailyBackupService::isDailyFile(file)) {
            if (daily.size() < std::size_t(kShownDailyBackups)) {
                daily.push_back(file);
            }
        } else {
            others.push_back(file);
        }
    }
    std::vector<LocalBackupFile> result;
    std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    const bool live = holdsData(stored);
    if (live) {
        QCoro::Task<LiveDataFacts> measuring =
            runBackgroundTask(&liveDataFactsOnWorker, LiveData{std::move(stored), nowSeconds()});
        const LiveDataFacts facts = co_await std::move(measuring);
        LocalBackupFile current;
        current.name = UiI18n::tr(QStringLiteral("current.account.data"));
        current.sizeBytes = facts.sizeBytes;
        const qint64 seconds = facts.seconds;
        current.modifiedAt = seconds >= 1 ? QDateTime::fromSecsSinceEpoch(seconds).toLocalTime()
                                          : clockNow();
        current.isCurrent = true;
        result.push_back(std::move(current));
    }
    for (const auto* group : {&restores, &daily, &others}) {
        for (const LocalBackupFile& file : *group) {
            if (result.size() - (live ? 1 : 0) >= std::size_t(kShownLocalBackups)) {
                break;
            }
            result.push_back(file);
        }
    }
    co_return result;
}

namespace {

std::vector<bool> damagedOnWorker(std::vector<LocalBackupFile> files) {
    std::vector<bool> damaged;
    damaged.reserve(files.size());
    for (const LocalBackupFile& file : files) {
        damaged.push_back(!file.isCurrent && DataBackupService::backupFileIsDamaged(file.path));
    }
    return damaged;
}

}  // namespace

bool DataBackupService::backupFileIsDamaged(const QString& path) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly) || input.size() > kMaxBackupInputBytes) {
        return true;
    }
    const QByteArray bytes = input.read(kMaxBackupInputBytes + 1);
    if (bytes.size() > kMaxBackupInputBytes) {
        return true;
    }
    const DecodedBackupContent decoded = decodeBackupText(QString::fromUtf8(bytes));
    return decoded.failure != DecodedBackupContent::Failure::none ||
           fullDataImportShapeProblem(decoded.value).has_value();
}

QCoro::Task<std::vector<bool>> DataBackupService::findDamagedBackups(
    std::vector<LocalBackupFile> files) {
    QCoro::Task<std::vector<bool>> checking =
        runBackgroundTask(&damagedOnWorker, std::move(files));
    co_return co_await std::move(checking);
}

QCoro::Task<std::vector<PracticeDataFile>> DataBackupService::loadCloudHistory(LoginUser user) {
    co_return co_await sync().listCloudHistory(std::move(user));
}

QCoro::Task<QString> DataBackupService::exportLocalBackup(std::optional<QString> email,
                                                          SyncProgressCallback onProgress,
                                                          bool refreshDailyBackup,
                                                          std::optional<QString> timestamp) {
    QCoro::Task<MadeBackup> making =
        makeLocalBackup(std::move(email), std::move(onProgress), refreshDailyBackup,
                        std::move(timestamp));
    const MadeBackup made = co_await std::move(making);
    co_return made.path;
}

QCoro::Task<DataBackupService::MadeBackup> DataBackupService::makeLocalBackup(
    std::optional<QString> email, SyncProgressCallback onProgress, bool refreshDailyBackup,
    std::optional<QString> timestamp) {
    report(onProgress, 0.04, "loading.page.data");
    // The stored data itself, not a copy: the backup is written from it with its new stamp.
    const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    if (!holdsData(stored)) {
        fail("common.there.practice.exportData");
    }
    const QString stamp = timestamp ? *timestamp : QString::number(clockSecsSinceEpoch());
    // The live data takes the backup's stamp through the store; the backup is written from the
    // data as it was read above, with that stamp.
    PracticeDataStorage storage;
    co_await storage.saveFields(restampFields(stamp), /*notifyCloudSync=*/false,
                                /*touchTimestamp=*/false, /*notifyPracticeData=*/false);

    report(onProgress, 0.28, "common.being.produced");
    MadeBackup made;
    made.content = std::make_shared<const LocalBackupContent>(
        LocalBackupContent{stored, Json(stamp.toStdString())});
    const QString text = co_await runBackgroundTask(&backupFormOnWorker, made.content);

    const QString name = manualBackupName(email);

    report(onProgress, 0.76, "common.preservation");
    made.path = co_await saveBackupFile(name, text, backupTimestampDateTime(stamp));
    if (refreshDailyBackup) {
        Json corpus = *stored;
        corpus.erase("cloud_file_name");
        co_await dailyBackups().createOrUpdate(std::move(corpus), stamp);
    }
    report(onProgress, 1.0, "local.backup.exports.completed");
    co_return made;
}

QCoro::Task<QString> DataBackupService::readBackupText(const LocalBackupFile& file,
                                                       const char* noDataKey) {
    if (file.isCurrent) {
        std::optional<Json> live = co_await readBackupData();
        if (!live) {
            fail(noDataKey);
        }
        // Moved, not copied: the worker encodes it and lets it go.
        QCoro::Task<QString> encoding = runBackgroundTask(&storedFormOnWorker, std::move(*live));
        co_return co_await std::move(encoding);
    }
    try {
        co_return co_await readLocalBackupFile(file);
    } catch (const DataBackupException&) {
        throw;
    } catch (const BackupTooLarge&) {
        fail("common.unable.parse.backupFile");
    } catch (const std::exception& error) {
        const QString reason = dynamic_cast<const AppException*>(&error)
                                   ? static_cast<const AppException&>(error).userMessage()
                                   : QString::fromUtf8(error.what());
        fail("common.cannot.read.localBackupFormat", {file.name, reason});
    }
}

QCoro::Task<std::optional<QString>> DataBackupService::exportLocalBackupFile(
    LocalBackupFile file, SyncProgressCallback onProgress) {
    report(onProgress, 0.04, "loading.page.data");
    const QString text = co_await readBackupText(file, "common.there.practice.uploadData");
    Json decoded = co_await decodeBackupContent(text);
    auto content = std::make_shared<const LocalBackupContent>(
        LocalBackupContent{std::make_shared<const Json>(std::move(decoded)), std::nullopt});
    QCoro::Task<std::optional<QString>> saving =
        saveExport(file.name, std::move(content), std::move(onProgress));
    co_return co_await std::move(saving);
}

QCoro::Task<std::optional<QString>> DataBackupService::saveExport(
    QString name, std::shared_ptr<const LocalBackupContent> content,
    SyncProgressCallback onProgress) {
    report(onProgress, 0.72, "select.backup.file.saveLocation");
    QString suggested = name;
    if (!suggested.toLower().endsWith(QStringLiteral(".json"))) {
        suggested += QStringLiteral(".json");
    }
    // The export is enciphered once the learner has chosen where it goes.
    std::function<QCoro::Task<QByteArray>()> exported = [content]() -> QCoro::Task<QByteArray> {
        QCoro::Task<QByteArray> enciphering = runBackgroundTask(&exportFormOnWorker, content);
        co_return co_await std::move(enciphering);
    };
    const QString path = co_await saveProducedBinaryFile(suggested, std::move(exported));
    if (jsTrim(path).isEmpty()) {
        report(onProgress, 1.0, "local.exports.been.cancelled");
        co_return std::nullopt;
    }
    report(onProgress, 1.0, "local.backup.exports.completed");
    co_return path;
}

QCoro::Task<std::optional<QString>> DataBackupService::backupAndDownload(
    std::optional<QString> email, SyncProgressCallback onProgress) {
    QCoro::Task<MadeBackup> making = makeLocalBackup(email, mapped(onProgress, 0.0, 0.65));
    const MadeBackup made = co_await std::move(making);
    LocalBackupFile file{made.path, made.path, 0, clockNow(), false};
    const std::vector<LocalBackupFile> files = co_await listLocalBackupFiles(kListLimit);
    for (const LocalBackupFile& listed : files) {
        if (listed.path == made.path) {
            file = listed;
            break;
        }
    }
    // The backup just written, from the data it was written from rather than read back.
    const SyncProgressCallback exportProgress = mapped(onProgress, 0.65, 1.0);
    report(exportProgress, 0.04, "loading.page.data");
    QCoro::Task<std::optional<QString>> saving =
        saveExport(file.name, made.content, exportProgress);
    co_return co_await std::move(saving);
}

QCoro::Task<> DataBackupService::saveCorpusData(Json data, std::optional<QString> email) {
    // The data no longer matches any cloud file, so the next sync must not take it for one.
    data.erase("cloud_file_name");
    if (m_options.prepareImmediateUpload) {
        co_await m_options.prepareImmediateUpload();
    }
    // Shared, not captured by value: the lock's function is copied, and each copy of the data
    // is a whole account's, made on the UI thread. The save takes it once, when it runs.
    auto owned = std::make_shared<Json>(std::move(data));
    auto save = [owned]() -> QCoro::Task<bool> {
        PracticeDataStorage storage;
        PracticeDataSaveOptions options;
        options.persistSyncMetadata = true;
        options.notifyCloudSync = true;
        options.touchTimestamp = false;
        QCoro::Task<bool> saving = storage.saveCorpusData(std::move(*owned), options);
        const bool written = co_await std::move(saving);
        if (written) {
            PracticeDataStorage::notifyCorpusDataReplaced();
        }
        co_return written;
    };
    const QString account = email ? jsTrim(*email) : QString();
    if (account.isEmpty()) {
        co_await save();
        co_return;
    }
    LoginUser user;
    user.email = account;
    const bool written = co_await CloudDataUploadService::runExclusive<bool>(save, user);
    // The store raises no local change for data saved with its own time stamp, so nothing
    // else would send it.
    if (written && m_options.uploadReplacedData) {
        startDetached(m_options.uploadReplacedData());
    }
}

QCoro::Task<QString> DataBackupService::applyLocalBackup(std::optional<QString> email,
                                                         LocalBackupFile file,
                                                         SyncProgressCallback onProgress) {
    report(onProgress, 0.04, "loading.page.data");
    const QString text = co_await readBackupText(file, "common.there.practice.uploadData");
    report(onProgress, 0.15, "common.processing");
    Json decoded = co_await decodeBackupContent(text);
    report(onProgress, 0.25, "data.backup.being.tested");
    validateFullDataImportShape(decoded);
    Json copy = std::move(decoded["corpus_data"]);
    if (!copy.is_object()) {
        fail("backup.files.lack.corpusData");
    }
    QCoro::Task<std::shared_ptr<const Json>> reading = PracticeDataStorage::readCorpusData();
    if (holdsData(co_await std::move(reading))) {
        report(onProgress, 0.35, "common.exporting.and.downloadingBackup");
        // A cancelled save dialog leaves the manual backup in the folder and goes on.
        co_await backupAndDownload(email, mapped(onProgress, 0.35, 0.8));
    }
    report(onProgress, 0.85, "loading.page.data");
    copy["timestamp"] = nowSeconds().toStdString();
    co_await saveCorpusData(std::move(copy), email);
    report(onProgress, 1.0, "common.successfully.loaded.backupData");
    co_return file.name;
}

QCoro::Task<> DataBackupService::importLocalBackup(SyncProgressCallback onProgress) {
    report(onProgress, 0.02, "common.we.selecting.localBackupFiles");
    const QString title = UiI18n::tr(QStringLiteral("local.import"));
    const QStringList filters(QStringLiteral("JSON (*.json)"));
    const QString picked = co_await fileDialogs()->chooseOpenFile(title, filters);
    if (jsTrim(picked).isEmpty()) {
        report(onProgress, 1.0, "common.selected.local.backupFiles");
        co_return;
    }
    QFile input(picked);
    if (!input.open(QIODevice::ReadOnly)) {
        fail("common.unable.read.contentsSelectedFile");
    }
    if (input.size() > kMaxBackupInputBytes) {
        fail("common.unable.parse.backupFile");
    }
    QByteArray bytes = input.read(kMaxBackupInputBytes + 1);
    if (bytes.isEmpty()) {
        fail("common.unable.read.contentsSelectedFile");
    }
    if (bytes.size() > kMaxBackupInputBytes) {
        fail("common.unable.parse.backupFile");
    }
    const QString pickedName = QFileInfo(picked).fileName();

    report(onProgress, 0.16, "loading.page.data");
    const QString text = co_await runBackgroundTask(&utf8OnWorker, std::move(bytes));
    report(onProgress, 0.38, "common.processing");
    const Json decoded = co_await decodeBackupContent(text);
    report(onProgress, 0.54, "data.backup.being.tested");
    validateFullDataImportShape(decoded);
    Json copy = decoded["corpus_data"];
    const QString stamp = nowSeconds();
    copy["timestamp"] = stamp.toStdString();
    copy.erase("cloud_file_name");
    const QString stored = co_await runBackgroundTask(&storedFormOnWorker, wrapped(copy));

    report(onProgress, 0.68, "common.preservation");
    const QString name = importedCopyName(pickedName);
    co_await saveBackupBytesFile(name, stored.toUtf8(), backupTimestampDateTime(stamp));

    report(onProgress, 0.84, "common.we.writing.localData");
    co_await saveCorpusData(std::move(copy), PracticeDataAccountScope::boundEmail());
    report(onProgress, 1.0, "local.data.imports.completed");
}

QCoro::Task<> DataBackupService::deleteLocalBackup(LocalBackupFile file) {
    if (file.isCurrent) {
        fail("current.account.data.realTimeDeleted");
    }
    if (jsTrim(file.path).isEmpty()) {
        fail("local.backup.file.routeInvalid");
    }
    co_await deleteLocalBackupFile(std::move(file));
}

QCoro::Task<CloudDataUploadResult> DataBackupService::uploadCloudBackupResult(
    SyncProgressCallback onProgress, QString timestamp, QString message, QString savingMessage,
    LoginUser user) {
    if (!PracticeDataStorage::isActiveAccount(user.email)) {
        fail("current.login.account.changedOldCancelled");
    }
    co_return co_await sync().uploadCurrentData(std::move(user), std::move(onProgress),
                                                std::move(timestamp), std::move(message),
                                                std::move(savingMessage));
}

QCoro::Task<> DataBackupService::downloadCloudBackup(PracticeDataFile file,
                                                     SyncProgressCallback onProgress,
                                                     LoginUser user) {
    if (!PracticeDataStorage::isActiveAccount(user.email)) {
        fail("current.login.account.changedOldCancelled");
    }
    co_await sync().downloadCloudFile(std::move(user), std::move(file), std::move(onProgress));
}

}  // namespace corvanta
