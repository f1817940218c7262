/*
 * Backs file-store tests with a temporary root that SetUp installs as the application-folder
 * override and TearDown clears, and that the path, listing and planting helpers look up again on
 * every call.
 */
#pragma once

#include "services/storage/app_directories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta::testing {

// Points the application folders at a fresh folder, so no test sees another's files.
class AppFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
    }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    QString storageDirectory() const {
        return AppDirectories::applicationSupport() + QStringLiteral("/practice_storage");
    }
    QString pathOf(const QString& fileName) const {
        return storageDirectory() + QLatin1Char('/') + fileName;
    }
    QStringList storedFileNames() const {
        // Hidden files count, so the empty key's ".json" is listed, while folders are left out.
        return QDir(storageDirectory()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    void givenFile(const QString& fileName, const QByteArray& content) const {
        QDir().mkpath(storageDirectory());
        QFile file(pathOf(fileName));
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_root;
};

}  // namespace corvanta::testing
