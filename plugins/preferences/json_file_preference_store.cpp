#include "json_file_preference_store.h"

#include "file_writes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>
#include <cctype>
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

namespace {

// A member larger than this is dropped alone: nothing this program stores comes near it.
constexpr qsizetype kMaxMemberBytes = 16 * 1024 * 1024;

// Reads the top-level members of a damaged object one by one, so that a bad byte or a cut costs
// the member it is in, not the whole file.
class MemberScanner {
public:
    explicit MemberScanner(const QByteArray& bytes) : m_bytes(bytes) {}

    Json members() {
        Json found = Json::object();
        skipBlanks();
        if (!take('{')) {
            return found;
        }
        while (m_at < m_bytes.size()) {
            skipBlanks();
            if (take('}')) {
                break;
            }
            if (take(',')) {
                continue;
            }
            const qsizetype memberStart = m_at;
            if (!readMember(found) && !resync(memberStart + 1)) {
                break;
            }
        }
        return found;
    }

private:
    bool readMember(Json& found) {
        const qsizetype keyStart = m_at;
        if (!skipString()) {
            return false;
        }
        const Json key = parse(keyStart, m_at);
        skipBlanks();
        if (!key.is_string() || !take(':')) {
            return false;
        }
        skipBlanks();
        const qsizetype valueStart = m_at;
        int depth = 0;
        if (!skipValue(&depth)) {
            return false;
        }
        const qsizetype valueEnd = m_at;
        skipBlanks();
        const char next = m_at < m_bytes.size() ? m_bytes.at(m_at) : '\0';
        if (next != ',' && next != '}') {
            // A stray quote ended the value early: it is not what was stored.
            return resync(valueStart);
        }
        if (depth < kMaxDepth && valueEnd - valueStart <= kMaxMemberBytes) {
            Json value = parse(valueStart, valueEnd);
            if (value.is_discarded()) {
                // A damaged value may have run into the members after it: look again from here.
                return resync(valueStart);
            }
            found[key.get<std::string>()] = std::move(value);
        }
        return true;
    }

    // The file is written four spaces in, so the next top-level member starts at the next
    // line that holds a quote after exactly four spaces; strings never hold a raw line break.
    bool resync(qsizetype from) {
        const qsizetype next = m_bytes.indexOf("\n    \"", from);
        if (next < 0) {
            m_at = m_bytes.size();
            return false;
        }
        m_at = next + 5;
        return true;
    }

    Json parse(qsizetype from, qsizetype to) const {
        return Json::parse(m_bytes.cbegin() + from, m_bytes.cbegin() + to, nullptr, false);
    }

    bool skipString() {
        if (!take('"')) {
            return false;
        }
        while (m_at < m_bytes.size()) {
            const char c = m_bytes.at(m_at++);
            if (c == '\\') {
                ++m_at;
            } else if (c == '"') {
                return true;
            } else if (c == '\n') {
                return false;
            }
        }
        return false;
    }

    // Moves past one value, noting how deep it goes; false when the bytes end inside it.
    bool skipValue(int* deepest) {
        int depth = 0;
        while (m_at < m_bytes.size()) {
            const char c = m_bytes.at(m_at);
            if (c == '"') {
                if (!skipString()) {
                    return false;
                }
                if (depth == 0) {
                    return true;
                }
            } else if (c == '{' || c == '[') {
                *deepest = std::max(*deepest, ++depth);
                ++m_at;
            } else if (c == '}' || c == ']') {
                if (depth == 0) {
                    return true;
                }
                ++m_at;
                if (--depth == 0) {
                    return true;
                }
            } else if (depth == 0 && (c == ',' || std::isspace(static_cast<unsigned char>(c)))) {
                return true;
            } else {
                ++m_at;
            }
        }
        return false;
    }

    void skipBlanks() {
        while (m_at < m_bytes.size() && std::isspace(static_cast<unsigned char>(m_bytes.at(m_at)))) {
            ++m_at;
        }
    }

    bool take(char c) {
        if (m_at < m_bytes.size() && m_bytes.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

}  // namespace

JsonFilePreferenceStore::Json JsonFilePreferenceStore::readableMembers(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Json::object();
    }
    return MemberScanner(file.readAll()).members();
}

bool JsonFilePreferenceStore::restoreReadableMembers() {
    if (m_movedAsideTo.isEmpty()) {
        return false;
    }
    const Json members = readableMembers(m_movedAsideTo);
    if (members.empty()) {
        return false;
    }
    Json next = values();
    for (auto it = members.begin(); it != members.end(); ++it) {
        next[it.key()] = *it;
    }
    if (!persist(next, QStringLiteral("restoreReadableMembers"))) {
        return false;
    }
    replaceValues(std::move(next));
    return true;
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
