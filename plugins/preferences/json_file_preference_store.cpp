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
    m_writable = true;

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
        Json parsed = Json::parse(bytes.cbegin(), bytes.cend());
        if (parsed.is_object()) {
            replaceValues(std::move(parsed));
            return true;
        }
        problem = QStringLiteral("the top level is not a JSON object");
    } catch (const Json::exception& error) {
        problem = QString::fromUtf8(error.what());
    }

    const QString aside = moveDamagedFileAside();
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

QString JsonFilePreferenceStore::moveDamagedFileAside() const {
    const QString base = m_filePath + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int counter = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++counter) {
        target = base + QLatin1Char('-') + QString::number(counter);
    }
    return QFile::rename(m_filePath, target) ? target : QString();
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
