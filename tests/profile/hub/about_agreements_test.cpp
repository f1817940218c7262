#include "about_agreements_content_state.h"
#include "services/backend/app_config.h"
#include "l10n/uii18n.h"
#include "task_outcome.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace corvanta {
namespace {

// GIVEN the about view WHEN it starts THEN the version row reads v1.0.0 until the package
// information answers, then "v" and the running version; an unreadable answer keeps v1.0.0.
TEST(AboutAgreementsRules, theVersionTextFollowsThePackageInformation) {
    struct Case {
        std::optional<QString> version;
        const char* shown;
    };
    for (const Case& c : {Case{QStringLiteral("2.4.0"), "v2.4.0"}, Case{std::nullopt, "v1.0.0"}}) {
        AboutAgreementsContentState about;
        about.setVersionSource([&] { return c.version; });
        QSignalSpy changed(&about, &AboutAgreementsContentState::versionTextChanged);
        about.start();
        EXPECT_EQ(about.versionText(), QStringLiteral("v1.0.0"));
        if (c.version) {
            ASSERT_TRUE(changed.wait(2000));
        } else {
            QCoreApplication::processEvents();
            EXPECT_EQ(changed.count(), 0);
        }
        EXPECT_EQ(about.versionText(), QString::fromLatin1(c.shown));
    }
}

// The running application's own version, as the build stamps it.
TEST(AboutAgreementsRules, theDefaultSourceIsTheRunningVersion) {
    AboutAgreementsContentState about;
    QSignalSpy changed(&about, &AboutAgreementsContentState::versionTextChanged);
    about.start();
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_TRUE(about.versionText().startsWith(QStringLiteral("v")));
    EXPECT_NE(about.versionText(), QStringLiteral("v1.0.0"));
}

// The notice is in the interface's language, has its five sections, is trimmed and ends with the
// support address, and the legalese credits FFmpeg in its second line.
TEST(AboutAgreementsRules, theNoticeAndTheLegaleseNameFfmpegAndTheSupportAddress) {
    ASSERT_FALSE(
        test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}})).error);
    const QString notice = AboutAgreementsContentState::intellectualPropertyNotice();
    EXPECT_FALSE(notice.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
        << notice.toStdString();
    EXPECT_EQ(notice.count(QRegularExpression(QStringLiteral("(^|\\n)\\d\\. "))), 5);
    EXPECT_EQ(notice, notice.trimmed());
    EXPECT_TRUE(notice.endsWith(AppConfig::current().supportEmail));
    EXPECT_TRUE(notice.contains(QStringLiteral("FFmpeg")));
    const QStringList legalese = AboutAgreementsContentState::legalese().split(QLatin1Char('\n'));
    ASSERT_EQ(legalese.size(), 2);
    EXPECT_TRUE(legalese.at(1).contains(QStringLiteral("FFmpeg")));
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The Debian packages that hold the libraries the built module loads, found as the loader finds
// them; the module's own libraries belong to no package.
QSet<QString> packagesTheModuleLoads() {
    QStringList files;
    static const QRegularExpression resolved(QStringLiteral("=>\\s+(/\\S+)"));
    for (const QString& line : run(QStringLiteral("ldd"), {QStringLiteral(CORVANTA_APP_MODULE)})
                                   .split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = resolved.match(line);
        if (match.hasMatch() && !match.captured(1).startsWith(QStringLiteral(CORVANTA_BUILD_DIR))) {
            files << match.captured(1);
        }
    }
    QSet<QString> packages;
    for (const QString& file : files) {
        const QString real = QFileInfo(file).canonicalFilePath();
        QString owner;
        for (const QString& form : {file, real, QStringLiteral("/usr") + real, real.mid(4)}) {
            const QString answer = run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), form});
            if (!answer.isEmpty()) {
                owner = answer.section(QLatin1Char(':'), 0, 0).trimmed();
                break;
            }
        }
        EXPECT_FALSE(owner.isEmpty()) << "no package holds " << file.toStdString();
        // The sanitizer runtimes of the test build are not shipped.
        if (!owner.startsWith(QStringLiteral("libasan")) && !owner.startsWith(QStringLiteral("libubsan"))) {
            packages << owner;
        }
    }
    return packages;
}

// GIVEN the licence list made at build time THEN every Debian package the built module loads
// and every package bundled into the note editor has an entry with its licence text, and the
// programs and fonts it uses at run time have theirs.
TEST(AboutAgreementsRules, everyLinkedLibraryAndBundledPackageHasItsLicence) {
    QStringList names;
    const QVariantList components = AboutAgreementsContentState::components();
    for (int index = 0; index < components.size(); ++index) {
        const QString name = components.at(index).toMap().value(QStringLiteral("name")).toString();
        names << name;
        EXPECT_FALSE(AboutAgreementsContentState::licenceParagraphs(index).isEmpty()) << name.toStdString();
    }
    const QSet<QString> loaded = packagesTheModuleLoads();
    EXPECT_TRUE(loaded.contains(QStringLiteral("libqt6core6")));
    for (const QString& package : loaded) {
        EXPECT_TRUE(names.contains(package)) << "no licence for " << package.toStdString();
    }
    // OpenSSL's libcrypto is opened at run time by the crypto plug-in.
    for (const char* used : {"libssl3", "ffmpeg", "fonts-noto-cjk", "gstreamer1.0-plugins-good",
                             "nlohmann-json3-dev", "Lucide 1.62.0"}) {
        EXPECT_TRUE(names.contains(QLatin1String(used))) << used;
    }

    QFile lockFile(QStringLiteral(CORVANTA_NOTE_EDITOR_LOCK));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    const QJsonObject packages =
        QJsonDocument::fromJson(lockFile.readAll()).object().value(QStringLiteral("packages")).toObject();
    int bundled = 0;
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        const QJsonObject info = it.value().toObject();
        if (it.key().isEmpty() || info.value(QStringLiteral("dev")).toBool()) {
            continue;
        }
        const QString name = it.key().section(QStringLiteral("node_modules/"), -1);
        const QString entry = name + u' ' + info.value(QStringLiteral("version")).toString();
        EXPECT_TRUE(names.contains(entry)) << "no licence for " << entry.toStdString();
        ++bundled;
    }
    EXPECT_GT(bundled, 10);
    EXPECT_FALSE(names.contains(QStringLiteral("esbuild 0.24.2"))) << "a build tool is not shipped";

    // The word data of the demo word books, each with the notice its licence asks to keep.
    const std::pair<const char*, const char*> data[] = {
        {"WordNet 3.0 (demo word books)", "Princeton University"},
        {"CC-CEDICT 2019-05-27 (demo word books)",
         "Creative Commons Attribution-ShareAlike 4.0 International License"},
        {"FreeDict English-German (demo word books)", "FreeDict"},
        {"FreeDict German-English (demo word books)", "FreeDict"},
        {"The Devil's Dictionary (demo word books)", "Bierce"}};
    for (const auto& [name, notice] : data) {
        const qsizetype index = names.indexOf(QLatin1String(name));
        ASSERT_GE(index, 0) << "no licence for " << name;
        EXPECT_TRUE(AboutAgreementsContentState::licenceParagraphs(int(index))
                        .join(u'\n')
                        .contains(QLatin1String(notice)))
            << name;
        EXPECT_FALSE(
            components.at(index).toMap().value(QStringLiteral("licence")).toString().isEmpty())
            << name;
    }
}

}  // namespace
}  // namespace corvanta
