#include "json_file_preference_store.h"

#include "file_writes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <string>
#include <utility>

namespace corvanta {

namespace {

// The parser itself does not recurse, but copying and writing the value would, once per level:
// the limit the program's other JSON readers keep.
constexpr int kMaxDepth = 512;

struct TooDeep {};

using Json = PreferenceStoreBase::Json;

bool refuseDeepNesting(int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxDepth) {
        throw TooDeep{};
    }
    return true;
}

constexpr QFileDevice::Permissions kFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Like QDir::mkpath, but every folder it creates is private to the user.
bool makeFolder(const QString& path) {
    QStringList missing;
    QString current = QDir::cleanPath(path);
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) {
            break;
        }
        current = parent;
    }
    for (const QString& folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder, kFolderPermissions) && !QFileInfo(folder).isDir()) {
            return false;
        }
    }
    return QFileInfo(path).isDir();
}

}  // namespace

JsonFilePreferenceStore::JsonFilePreferenceStore(QString filePath)
    : m_filePath(std::move(filePath)) {
    reload();
}

QString JsonFilePreferenceStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.json");
}

bool JsonFilePreferenceStore::reload() {
    replaceValues(Json::object());
    m_lastLoadError.clear();
    m_movedAsideTo.clear();
    m_writable = true;
    // What a write killed before its rename left; never read, so it would only pile up.
    file_writes::removeStaleTemporaries(QFileInfo(m_filePath).path());

    QFile file(m_filePath);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_writable = false;
        return loadFailed(QStringLiteral("cannot read %1: %2").arg(m_filePath, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_writable = false;
        return loadFailed(QStringLiteral("cannot read %1: %2").arg(m_filePath, file.errorString()));
    }
    file.close();

    QString problem;
    try {
        Json parsed = Json::parse(bytes.cbegin(), bytes.cend(), &refuseDeepNesting);
        if (parsed.is_object()) {
            replaceValues(std::move(parsed));
            return true;
        }
        problem = QStringLiteral("the top level is not a JSON object");
    } catch (const Json::exception& error) {
        problem = QString::fromUtf8(error.what());
    } catch (const TooDeep&) {
        problem = QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth);
    }

    const QString aside = file_writes::moveAside(m_filePath);
    m_movedAsideTo = aside;
    if (aside.isEmpty()) {
        m_writable = false;
        return loadFailed(QStringLiteral("%1 is damaged (%2) and could not be moved aside")
                              .arg(m_filePath, problem));
    }
    return loadFailed(
        QStringLiteral("%1 is damaged (%2); it was moved to %3").arg(m_filePath, problem, aside));
}

bool JsonFilePreferenceStore::loadFailed(const QString& error) {
    m_lastLoadError = error;
    qWarning().noquote() << "Preferences:" << error;
    return false;
}

JsonFilePreferenceStore::Json JsonFilePreferenceStore::readableMembers(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Json::object();
    }
    const QByteArray bytes = file.readAll();
    // Too deep a value is dropped where it starts; the parser itself never recurses.
    const Json::parser_callback_t dropDeep = [](int depth, Json::parse_event_t event, Json&) {
        return !((event == Json::parse_event_t::object_start ||
                  event == Json::parse_event_t::array_start) &&
                 depth >= kMaxDepth);
    };
    const Json parsed = Json::parse(bytes.cbegin(), bytes.cend(), dropDeep, false);
    Json members = Json::object();
    if (parsed.is_object()) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            if (!it->is_discarded()) {
                members[it.key()] = *it;
            }
        }
    }
    return members;
}

bool JsonFilePreferenceStore::persist(const Json& values, const QString& operation) {
    if (!m_writable) {
        qWarning().noquote() << "Preferences: not writing" << m_filePath
                             << "over a file that could not be read";
        return false;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!makeFolder(folder)) {
        qWarning().noquote() << "Preferences: cannot create the folder" << folder;
        return false;
    }
    // Replacement keeps bad UTF-8 from throwing; a double keeps its ".0" so it reads back as one.
    const std::string text = values.dump(4, ' ', false, Json::error_handler_t::replace) + '\n';
    // The temporary file is created owner-only and renamed over the old one once on disk.
    QString error;
    const bool written = file_writes::replaceFile(
        m_filePath, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
        &error);
    if (!written) {
        qWarning().noquote() << "Preferences: cannot write" << m_filePath << "for" << operation
                             << "-" << error;
    }
    return written;
}

}  // namespace corvanta
