#include "about_agreements_content_state.h"
#include "services/backend/app_config.h"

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

// The notice has its five sections, is trimmed and ends with the support address; the licence
// list names FFmpeg under the LGPL v3.0, which the legalese credits too.
TEST(AboutAgreementsRules, theNoticeAndLicencesNameTheComponentsAndTheSupportAddress) {
    const QString notice = AboutAgreementsContentState::intellectualPropertyNotice();
    EXPECT_EQ(notice, notice.trimmed());
    EXPECT_TRUE(notice.endsWith(AppConfig::current().supportEmail));
    EXPECT_TRUE(notice.contains(QStringLiteral("FFmpeg")));
    bool ffmpeg = false;
    for (const QVariant& entry : AboutAgreementsContentState::components()) {
        const QVariantMap component = entry.toMap();
        EXPECT_FALSE(component.value(QStringLiteral("licence")).toString().isEmpty());
        ffmpeg = ffmpeg || (component.value(QStringLiteral("name")) == QStringLiteral("FFmpeg") &&
                            component.value(QStringLiteral("licence")).toString().contains(
                                QStringLiteral("Lesser General Public License v3.0")));
    }
    EXPECT_TRUE(ffmpeg);
    EXPECT_EQ(AboutAgreementsContentState::legalese().split(QLatin1Char('\n')).size(), 2);
}

}  // namespace
}  // namespace corvanta
