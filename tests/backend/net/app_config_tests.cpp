#include "services/backend/app_config.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace corvanta {
namespace {

QByteArray certificateText(const char* name) {
    QFile file(QStringLiteral(CORVANTA_TEST_CERT_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(AppConfigTest, TrustedCertificatesFollowTheFileWhenItChanges) {
    // GIVEN a CA file holding the test CA
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppConfig config;
    config.caCertificateFile = folder.filePath(QStringLiteral("trusted.pem"));
    const QByteArray ca = certificateText("ca.pem");
    const QByteArray server = certificateText("server.pem");
    ASSERT_FALSE(ca.isEmpty());
    ASSERT_FALSE(server.isEmpty());
    ASSERT_TRUE(write(config.caCertificateFile, ca));
    const QList<QSslCertificate> first = config.trustedCaCertificates();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(config.trustedCaCertificates(), first);

    // WHEN the file is replaced by another certificate and the CA
    ASSERT_TRUE(write(config.caCertificateFile, server + ca));
    // THEN both are read, the new one first
    const QList<QSslCertificate> second = config.trustedCaCertificates();
    ASSERT_EQ(second.size(), 2);
    EXPECT_NE(second.first(), first.first());
    EXPECT_EQ(second.last(), first.first());

    // AND a file gone or unreadable trusts nothing more
    ASSERT_TRUE(QFile::remove(config.caCertificateFile));
    EXPECT_TRUE(config.trustedCaCertificates().isEmpty());
    ASSERT_TRUE(write(config.caCertificateFile, "not a certificate"));
    EXPECT_TRUE(config.trustedCaCertificates().isEmpty());
}

}  // namespace
}  // namespace corvanta
