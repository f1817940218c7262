#include "project.h"

#include <QCoreApplication>
#include <QDir>

namespace velo {

namespace {

QString resolveFolder(const QString& folder) {
    if (QDir::isAbsolutePath(folder)) {
        return QDir::cleanPath(folder);
    }
    // Relative to the executable, not to the working directory, so that a start from anywhere
    // finds the module beside the program.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder);
}

}  // namespace

Project::Project(const QString& dataFolder) : m_dataFolder(resolveFolder(dataFolder)) {}

QString Project::assetsPath() const {
    return m_dataFolder + QStringLiteral("/assets");
}

QString Project::icuDataPath() const {
    return m_dataFolder + QStringLiteral("/icudtl.dat");
}

QString Project::modulePath() const {
    return m_dataFolder + QStringLiteral("/libapp.so");
}

void Project::setEntrypointArguments(std::vector<std::string> arguments) {
    m_arguments = std::move(arguments);
}

}  // namespace velo
